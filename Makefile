# Quillet Editor: `make run` and `make test` do everything on a fresh Debian machine.
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
ARGS ?=
JOBS ?= $(shell nproc)

PACKAGES = cmake ninja-build g++ pkg-config ccache \
  libwxgtk3.2-dev libtinyxml-dev libpcre2-dev libcurl4-openssl-dev nettle-dev libglib2.0-dev \
  universal-ctags libgtest-dev libbenchmark-dev \
  xvfb xauth openbox python3 python3-pyftpdlib poppler-utils libxml2-utils

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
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

bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@for b in $(BUILD)/bin/bench_*; do \
	  echo "== $$b"; \
	  if [ -z "$$DISPLAY" ]; then xvfb-run -a $$b; else $$b; fi; \
	done

clean:
	rm -rf $(BUILD)
