# Quillet Editor: `make run` and `make test` do everything on a fresh Debian machine.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=
JOBS ?= $(shell nproc)

PACKAGES = cmake ninja-build g++ pkg-config ccache \
  libwxgtk3.2-dev libtinyxml-dev libpcre2-dev libcurl4-openssl-dev nettle-dev libglib2.0-dev libgtk-3-dev \
  universal-ctags libgtest-dev libbenchmark-dev \
  xvfb xauth openbox xdotool python3 python3-pyftpdlib poppler-utils libxml2-utils ripgrep \
  clang libclang-rt-14-dev lld \
  $(PEER_LIBRARIES)
# The libraries of the FTP servers the tests unpack from their Debian packages
# (apt-get download does not bring what a package depends on): Pure-FTPd's,
# then ProFTPD's, then vsftpd's.
PEER_LIBRARIES = libsodium23 libcap2 libssl3 libpam0g libcrypt1 \
  libmemcached11 libmemcachedutil2 libhiredis0.14 libacl1 libpcre2-posix3 libaudit1 libcap-ng0 \
  libwrap0
# What `make bench` needs besides: the peer the many-documents benchmark is
# timed against.
BENCH_PACKAGES = geany

.PHONY: all deps configure build run test sanitize bench fuzz clean

all: build

deps:
	@missing=""; for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing </dev/null; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quillet_editor $(ARGS)

test: build
	@if [ -z "$$DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	else \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS); \
	fi

# The whole test suite with the address and undefined-behaviour sanitizers
# (clang, in its own folder); CI runs it after `make test`. Any report fails
# the run, also one from a process a test starts (the reports are written to
# $(SAN_BUILD)/reports and shown at the end). The deliberate casts that UBSan
# would report are listed, with the reason, in tests/ubsan.supp (an ignore list
# given to the compiler). Leaks are not
# looked for: the toolkit's own allocations kept until exit would bury ours.
SAN_BUILD ?= build-sanitize
SAN_REPORTS = $(CURDIR)/$(SAN_BUILD)/reports

sanitize: deps
	@test -f $(SAN_BUILD)/build.ninja || cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_SANITIZE=ON
	cmake --build $(SAN_BUILD) -j $(JOBS)
	@rm -rf $(SAN_REPORTS); mkdir -p $(SAN_REPORTS); \
	export ASAN_OPTIONS=detect_leaks=0:halt_on_error=1:log_path=$(SAN_REPORTS)/asan; \
	export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:log_path=$(SAN_REPORTS)/ubsan; \
	status=0; \
	if [ -z "$$DISPLAY" ]; then \
	  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) || status=1; \
	else \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) || status=1; \
	fi; \
	for r in $(SAN_REPORTS)/*; do \
	  [ -f "$$r" ] || continue; echo "== sanitizer report $$r"; cat "$$r"; status=1; \
	done; \
	exit $$status

bench: EXTRA_PACKAGES = $(BENCH_PACKAGES)
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bin/bench_*; do \
	  echo "== $$b"; \
	  if [ -z "$$DISPLAY" ]; then xvfb-run -a -s "-screen 0 2560x1080x24" $$b; else $$b; fi; \
	done

# A short libFuzzer run of every target in tests/fuzz (not part of `make test`):
# the tree is built with clang and the sanitizers in its own folder; inputs of
# new coverage collect in $(FUZZ_BUILD)/corpus, what a run finds lands in
# $(FUZZ_BUILD)/artifacts and belongs in the target's corpus once the fault is
# mended. (The large regression inputs are replayed whole by `make test`.)
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 5

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLET_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@mkdir -p $(FUZZ_BUILD)/artifacts; failed=""; \
	for target in $(FUZZ_BUILD)/bin/fuzz_*; do \
	  name=$${target##*/fuzz_}; work=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$work; \
	  echo "== $$name"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -max_len=16384 -timeout=30 -rss_limit_mb=4096 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- $$work tests/fuzz/corpus/$$name \
	    || failed="$$failed $$name"; \
	done; \
	if [ -n "$$failed" ]; then echo "Findings in:$$failed (see $(FUZZ_BUILD)/artifacts)"; exit 1; fi

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SAN_BUILD)
