// Start-up to the shown main window, measured as whole processes: the editor
// (quillet_editor beside this program, with QUILLET_EXIT_WHEN_IDLE set) against
// a bare wx program that shows a frame with one wxStyledTextCtrl (this program
// run with --bare). Each writes "shown" once its window is shown and the event
// loop is idle, then quits; the time from spawning the process to that line is
// what a user waits for. Runs alternate, after two warm-up runs of each; the
// ratios of the pairs of runs are printed as min / median / max (goal: at most
// 1.5 with the default panes shown). The editor is timed twice: as installed
// ("Hide All Panes") and with the default panes shown.
//
// This program keeps its own connection to the display for the whole run: a
// virtual X server resets when its last client leaves, and every program
// started after a reset pays for probing the display again (GL and the rest),
// which would fall on whichever side happens to start first.
//   QUILLET_BENCH_RUNS   runs per side (default 15)
//   QUILLET_BENCH_PANES  "hidden" or "shown": only that start
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class BareApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "baseline", wxDefaultPosition, wxSize(1000, 760));
        auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
        stc->SetText("int main(void)\n{\n    return 0;\n}\n");
        frame->Show();
        Bind(wxEVT_IDLE, [this, frame](wxIdleEvent& event) {
            event.Skip();
            if (m_done) return;
            m_done = true;
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            CallAfter([frame] { frame->Close(); });
        });
        return true;
    }

private:
    bool m_done = false;
};

std::string ProgramDir() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? fs::path(std::string(buf, static_cast<size_t>(n))).parent_path().string() : ".";
}

// Seconds from spawning `argv` until it writes "shown"; -1 when it never does.
double TimeToShown(const std::vector<std::string>& args, bool editor) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        if (editor) ::setenv("QUILLET_EXIT_WHEN_IDLE", "1", 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string got;
    double seconds = -1;
    char buf[256];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) {
        got.append(buf, static_cast<size_t>(n));
        if (seconds < 0 && got.find("shown\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare") {
        wxApp::SetInstance(new BareApp);
        return wxEntry(argc, argv);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!bench::StartWx(argc, argv)) return 1;  // holds the display
    // A private HOME: the editor writes its settings and layout there.
    const fs::path home = fs::temp_directory_path() / ("quillet-bench-startup-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config" / "Quillet Editor");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    const std::string dir = ProgramDir();
    const std::vector<std::string> editor = {dir + "/quillet_editor"};
    const std::vector<std::string> bare = {dir + "/bench_startup", "--bare"};
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_RUNS", 15));
    const char* only = std::getenv("QUILLET_BENCH_PANES");
    int failed = 0;
    for (const bool panesHidden : {true, false}) {
        if (only && *only && std::string(only) != (panesHidden ? "hidden" : "shown")) continue;
        std::ofstream(home / ".config" / "Quillet Editor" / "settings.xml")
            << "<settings><displays><view hideAllPanes=\"" << (panesHidden ? 1 : 0)
            << "\" /></displays></settings>\n";
        // The first runs fill the file cache and write the editor's first settings.
        for (int r = 0; r < 2; ++r) {
            TimeToShown(bare, false);
            TimeToShown(editor, true);
        }
        std::vector<double> e, b, ratios;
        for (int r = 0; r < runs; ++r) {
            // Which side goes first alternates, so that neither always follows the other.
            if (r % 2) {
                e.push_back(TimeToShown(editor, true));
                b.push_back(TimeToShown(bare, false));
            } else {
                b.push_back(TimeToShown(bare, false));
                e.push_back(TimeToShown(editor, true));
            }
            ratios.push_back(e.back() / b.back());
        }
        if (std::find(e.begin(), e.end(), -1.0) != e.end() || std::find(b.begin(), b.end(), -1.0) != b.end()) {
            std::fprintf(stderr, "a program never reported its window shown\n");
            ++failed;
            continue;
        }
        const bench::Spread se = bench::Stats(e), sb = bench::Stats(b), sr = bench::Stats(ratios);
        std::printf("Start-up to the shown, idle main window, %s, %d alternating runs each\n",
                    panesHidden ? "as installed (all panes hidden)" : "default panes shown", runs);
        std::printf("reference: a bare wx program showing a frame with one wxStyledTextCtrl, as a whole process\n");
        std::printf("editor    min %.1f  median %.1f  max %.1f ms\n", se.min * 1000, se.median * 1000, se.max * 1000);
        std::printf("bare wx   min %.1f  median %.1f  max %.1f ms\n", sb.min * 1000, sb.median * 1000, sb.max * 1000);
        std::printf("editor / bare ratio of pairs: min %.2f median %.2f max %.2f (goal <= 1.5)\n", sr.min, sr.median,
                    sr.max);
    }
    bench::PrintPeakMemory();
    std::error_code ec;
    fs::remove_all(home, ec);
    return failed ? 1 : 0;
}
