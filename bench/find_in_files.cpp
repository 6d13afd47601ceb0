// Find in Files on the user's road, against `rg` and `grep -rn` on the same
// tree: from pressing Find All in the Search dialog of the real main window
// until the Search pane says the search is done (its summary row is there and
// drawn), every hit in the pane's store. The floors are the two command-line
// tools run in the same benchmark with the same literal, matching case, their
// output read through a pipe (a tool writing to /dev/null may stop at its
// first match).
//
// The tree (by default 520 MB in 20,000 source-like files in nested folders)
// is generated once into the user's cache folder and reused. Two searches: a
// rare literal (20 hits) and "typedef" (48,000 hits, one per line). Runs of
// the three alternate, after a warm-up run of each; min / median / max of each
// and the ratios of the medians are printed. Goals: the rare literal within
// 1.2 times `rg`, the 48,000 hits within 2 times `rg`.
//   QUILLET_BENCH_RUNS        runs per side (default 7, at least 5)
//   QUILLET_BENCH_TREE_MB     size of the tree in MB (default 520)
//   QUILLET_BENCH_TREE_FILES  number of files (default 20000)
//   QUILLET_BENCH_MANY        also ";" (millions of hits), once, with the memory
//                             the editor held at its height
#include "BenchSupport.h"

#include "app/QuilletEditorApp.h"
#include "core/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "search/PanOutputSearch.h"
#include "search/SearchTxtUtil.h"
#include "search/TovDlgFindBase.h"
#include "search/TovDlgFindText.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kRare = "needle_in_haystack";
const char* const kCommon = "typedef";
const long kCommonHits = 48000;

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

std::string PeakMemory() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return line.substr(6);
    return "?";
}

// The tree, made once: every file a few kilobytes of C-like text; "typedef"
// on 48,000 lines spread over the files, the rare literal in every 1000th.
fs::path TreeFolder(long megabytes, long files) {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const fs::path base = cache && *cache ? fs::path(cache)
                          : std::getenv("HOME")  ? fs::path(std::getenv("HOME")) / ".cache"
                                                 : fs::temp_directory_path();
    const std::string name = "find-tree-" + std::to_string(megabytes) + "mb-" + std::to_string(files);
    const fs::path root = base / "quillet-bench" / name;
    if (fs::exists(root / ".complete")) return root;
    std::printf("generating %ld MB in %ld files under %s (kept for later runs)\n", megabytes, files, root.c_str());
    std::error_code ec;
    fs::remove_all(root, ec);
    const std::string lines[] = {
        "    int value = compute(other, \"text\"); // a comment 12345\n",
        "\tif (count > limit) { return max(first, second); }\n",
        "/* A longer comment line that talks about nothing in particular at all. */\n",
        "static const char* names[] = {\"alpha\", \"beta\", \"gamma\", \"delta\"};\n",
        "    for (size_t i = 0; i < length; ++i) total += buffer[i] * weight;\n",
    };
    const size_t fileSize = static_cast<size_t>(megabytes) * (1 << 20) / static_cast<size_t>(files);
    long typedefsLeft = kCommonHits;
    for (long i = 0; i < files; ++i) {
        const fs::path dir = root / ("mod" + std::to_string(i % 20)) / ("part" + std::to_string(i % 13)) /
                             ("unit" + std::to_string(i % 7));
        fs::create_directories(dir);
        // The typedef lines of this file: an even share of what is left.
        const long share = typedefsLeft / (files - i);
        typedefsLeft -= share;
        std::string text = "// file " + std::to_string(i) + "\n";
        for (long t = 0; t < share; ++t) text += "typedef struct node" + std::to_string(t) + " node_t;\n";
        if (i % 1000 == 0) text += "int needle_in_haystack = 1;\n";
        for (size_t k = 0; text.size() < fileSize; ++k) text += lines[(k + static_cast<size_t>(i)) % 5];
        std::ofstream(dir / ("file" + std::to_string(i) + ".c"), std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::ofstream(root / ".complete") << megabytes << " " << files << "\n";
    return root;
}

// Runs a tool and counts the lines it prints; the seconds until it ended.
double RunTool(const std::vector<std::string>& args, long& lines) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const double t0 = Now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    lines = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t k = 0; k < n; ++k) lines += buf[k] == '\n';
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double t = Now() - t0;
    return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? t : -1;
}

// Runs events until `done`.
void PumpUntil(const std::function<bool()>& done) {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done()) {
        wxTheApp->ProcessPendingEvents();
        if (loop && loop->Pending())
            loop->Dispatch();
        else
            loop ? (void)loop->DispatchTimeout(1) : std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PumpAll() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (loop && loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

// The search engine alone, its results counted and dropped: what the road
// costs beyond it is the pane's.
class CountingOutput : public ISearchResultsOutput {
public:
    long hits = 0;
    void BeginSearchResults(const wxString&, std::function<void()>) override { hits = 0; }
    void AddSearchHits(std::unique_ptr<SearchFileHits> h) override { hits += static_cast<long>(h->hits.size()); }
    void ShowSearchProgress(long, long) override {}
    void EndSearchResults(const wxString&) override {}
};

double EngineAlone(const fs::path& root, const char* text, long& hits) {
    SearchTxtUtil engine;
    CountingOutput output;
    engine.SetResultsPane(&output);
    SearchOptions o;
    o.findWhat = wxString::FromUTF8(text);
    o.matchCase = 1;
    o.scope = SEARCH_SCOPE_FOLDER;
    o.lookIn = wxString::FromUTF8(root.string());
    o.includeSubfolders = 1;
    engine.SetOptions(o);
    const double t0 = Now();
    engine.SetFolderTarget(o.lookIn, true);
    engine.FindInFiles();
    hits = output.hits;
    return Now() - t0;
}

class Road {
public:
    explicit Road(const fs::path& root) : m_root(root) {}

    bool Start() {
        wxAppConsole* benchApp = wxAppConsole::GetInstance();
        m_app = new CQuilletEditorApp;
        wxAppConsole::SetInstance(benchApp);
        m_app->SetCommandLine(wxArrayString());
        if (!m_app->InitInstance() || !GetMainFrame()) return false;
        GetMainFrame()->SetSize(1000, 760);
        GetMainFrame()->Show();
        PumpAll();
        return true;
    }

    void Stop() {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->Close();
            PumpAll();
        }
        if (CMainFrame* frame = GetMainFrame()) {
            frame->Destroy();
            PumpAll();
        }
        m_app->ExitInstance();
        wxAppConsole* benchApp = wxAppConsole::GetInstance();
        delete m_app;
        wxAppConsole::SetInstance(benchApp);
    }

    // The Find All command until the pane's summary is drawn.
    double FindAll(const char* text, long& hits) {
        CMainFrame* frame = GetMainFrame();
        wxCommandEvent find(wxEVT_MENU, cmd::ID_FIND);
        find.SetEventObject(frame);
        frame->ProcessWindowEvent(find);
        PumpAll();
        auto* page = dynamic_cast<DlgFindText*>(frame->GetFindDialog()->GetPage(0));
        page->FindWhatBox()->ChangeValue(wxString::FromUTF8(text));
        page->OnFindWhatChanged();
        page->LookInBox()->ChangeValue(wxString::FromUTF8(m_root.string()));
        page->OnLookInKillFocus();
        page->IncludeSubfoldersBox()->SetValue(true);
        page->MatchCaseBox()->SetValue(true);
        PumpAll();

        const double t0 = Now();
        page->OnFindAll();
        PanOutputSearch* pane = frame->m_panOutputSearch;
        PumpUntil([pane] { return pane && !pane->IsSearchRunning(); });
        pane->GetResultsList()->Update();   // the rows on screen and the summary drawn
        const double t = Now() - t0;
        hits = pane->GetRowCount() - 2;
        PumpAll();
        return t;
    }

private:
    fs::path m_root;
    CQuilletEditorApp* m_app = nullptr;
};

void PrintSide(const char* name, const std::vector<double>& runs) {
    const bench::Spread s = bench::Stats(runs);
    std::printf("  %-22s min %8.1f  median %8.1f  max %8.1f ms\n", name, s.min * 1000, s.median * 1000, s.max * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = std::max(5L, bench::EnvCount("QUILLET_BENCH_RUNS", 7));
    const long megabytes = bench::EnvCount("QUILLET_BENCH_TREE_MB", 520);
    const long files = bench::EnvCount("QUILLET_BENCH_TREE_FILES", 20000);
    const fs::path root = TreeFolder(megabytes, files);

    // The editor runs in a sandbox of its own (settings, history, caches).
    const fs::path sandbox = fs::temp_directory_path() / ("quillet-bench-fif-" + std::to_string(::getpid()));
    fs::create_directories(sandbox);
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::setenv(var, (sandbox / var).c_str(), 1);

    if (!bench::StartWx(argc, argv)) return 1;
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        Road road(root);
        if (!road.Start()) {
            std::fprintf(stderr, "the editor did not start\n");
            return 1;
        }
        std::printf("reference: rg and grep -rn over the same tree, their output read through a pipe, alternating "
                    "with Find All in the Search dialog until the pane's summary shows\n");
        std::printf("tree: %s (%ld MB, %ld files); %u cores; load average before: %s\n", root.c_str(), megabytes,
                    files, std::thread::hardware_concurrency(), LoadAverage().c_str());
        struct Case {
            const char* label;
            const char* text;
            double goal;
        };
        for (const Case& c : {Case{"rare literal", kRare, 1.2}, Case{"48,000 hits", kCommon, 2.0}}) {
            const std::vector<std::string> rg = {"rg", "-n", "-F", "--no-config", "-j",
                                                 std::to_string(std::thread::hardware_concurrency()), c.text,
                                                 root.string()};
            const std::vector<std::string> grep = {"grep", "-rn", "-F", c.text, root.string()};
            std::vector<double> ours, engineRuns, rgRuns, grepRuns;
            long hits = 0, engineHits = 0, rgLines = 0, grepLines = 0;
            // Warm-up: the tree in the page cache, the pane made.
            road.FindAll(c.text, hits);
            RunTool(rg, rgLines);
            RunTool(grep, grepLines);
            for (long r = 0; r < runs; ++r) {
                // The order turns from run to run.
                for (int k = 0; k < 4; ++k) {
                    switch ((k + r) % 4) {
                    case 0: ours.push_back(road.FindAll(c.text, hits)); break;
                    case 1: rgRuns.push_back(RunTool(rg, rgLines)); break;
                    case 2: grepRuns.push_back(RunTool(grep, grepLines)); break;
                    default: engineRuns.push_back(EngineAlone(root, c.text, engineHits)); break;
                    }
                }
            }
            std::printf("%s (\"%s\"): pane %ld hits, rg %ld lines, grep %ld lines%s\n", c.label, c.text, hits,
                        rgLines, grepLines, hits == rgLines && hits == grepLines ? "" : "  (COUNTS DIFFER)");
            PrintSide("Find All to summary", ours);
            PrintSide("(the engine alone)", engineRuns);
            PrintSide("rg", rgRuns);
            PrintSide("grep -rn", grepRuns);
            const double m = bench::Median(ours);
            std::printf("  ratio to rg %.2f (goal <= %.1f), ratio to grep -rn %.2f\n", m / bench::Median(rgRuns),
                        c.goal, m / bench::Median(grepRuns));
            if (hits != rgLines || engineHits != hits) result = 2;
        }
        if (std::getenv("QUILLET_BENCH_MANY")) {
            long hits = 0, rgLines = 0;
            const double ours = road.FindAll(";", hits);
            const double rg = RunTool({"rg", "-n", "-F", "--no-config", ";", root.string()}, rgLines);
            std::printf("\";\": pane %ld hits in %.1f ms, rg %ld lines in %.1f ms; the editor's peak memory %s\n", hits,
                        ours * 1000, rgLines, rg * 1000, PeakMemory().c_str());
        }
        std::printf("load average after: %s\n", LoadAverage().c_str());
        road.Stop();
    }
    std::error_code ec;
    fs::remove_all(sandbox, ec);
    wxEntryCleanup();
    return result;
}
