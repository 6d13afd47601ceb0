// Find in Files on the user's road, against `rg` and `grep -rn` on the same
// tree: from pressing Find All in the Search dialog of the real main window
// until the Search pane says the search is done (its summary row is there and
// drawn), every hit in the pane's store. The floors are the two command-line
// tools run in the same benchmark with the same literal, matching case, their
// output read through a pipe (a tool writing to /dev/null may stop at its
// first match).
//
// The tree is a real one where the system has it: a copy of the system headers
// (/usr/include) and of the Python standard library (/usr/lib/python3.*), made
// once into the user's cache folder and reused. Its file sizes, folder depth,
// binary files (compiled Python) and hits per file are those of real source:
// "typedef" (tens of thousands of hits, most in a few headers) and a rare
// literal planted in one text file in 500 (about 20 hits). Links are not
// copied (neither the editor's folder search nor `rg` follows them). Without
// those folders (or with QUILLET_BENCH_TREE=generated) a tree is generated
// instead (by default 520 MB in 20,000 files in nested folders): most files a
// few kilobytes, a few of several megabytes, some binary data, some Latin-1
// text and some UTF-8 with a mark, "typedef" on 48,000 lines and the rare
// literal in every 1000th file. Runs of the three alternate, after a warm-up
// run of each; min / median / max of each and the ratios of the medians are
// printed, with the memory the editor held at its height during each search.
// Goals: the rare literal within 1.2 times `rg`, "typedef" within 2 times `rg`.
//
// Then the memory of a search over large files (four binary files of zeros and
// four text files of QUILLET_BENCH_LARGE_MB each, 64 by default) with one
// thread and with one per core: what a search holds at its height should not
// grow with the number of threads.
//   QUILLET_BENCH_RUNS        runs per side (default 7, at least 5)
//   QUILLET_BENCH_TREE        "generated": the generated tree even where the real one can be had
//   QUILLET_BENCH_TREE_MB     size of the generated tree in MB (default 520)
//   QUILLET_BENCH_TREE_FILES  number of files of the generated tree (default 20000)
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
#include <cstring>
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

// The memory held now, in MB.
long ResidentMb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / (1 << 20);
}

// The height of the memory held since the last call (the kernel's high-water
// mark is set back to what is held now), in MB.
long PeakSinceLastMb() {
    long peak = 0;
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) peak = std::atol(line.c_str() + 6) / 1024;
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

fs::path CacheBase() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    return (cache && *cache ? fs::path(cache)
            : std::getenv("HOME") ? fs::path(std::getenv("HOME")) / ".cache"
                                  : fs::temp_directory_path()) / "quillet-bench";
}

// The real tree, copied once: the system headers and the Python standard
// library, regular files only, the rare literal added to one text file in
// 500. Empty when the system has neither folder.
fs::path RealTree(long& megabytes, long& files) {
    std::vector<fs::path> sources;
    std::error_code ec;
    if (fs::is_directory("/usr/include", ec)) sources.push_back("/usr/include");
    for (const auto& entry : fs::directory_iterator("/usr/lib", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("python3.", 0) == 0 && fs::exists(entry.path() / "os.py", ec))
            sources.push_back(entry.path());
    }
    if (sources.empty()) return fs::path();
    const fs::path root = CacheBase() / "find-tree-system";
    if (!fs::exists(root / ".complete")) {
        std::printf("copying");
        for (const fs::path& src : sources) std::printf(" %s", src.c_str());
        std::printf(" to %s (kept for later runs)\n", root.c_str());
        fs::remove_all(root, ec);
        long textFiles = 0;
        for (const fs::path& src : sources) {
            const fs::path target = root / src.filename();
            fs::create_directories(target);
            for (auto it = fs::recursive_directory_iterator(src, fs::directory_options::skip_permission_denied, ec);
                 it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (ec) break;
                const fs::path to = target / fs::relative(it->path(), src, ec);
                if (it->is_symlink(ec)) {
                    it.disable_recursion_pending();
                    continue;
                }
                if (it->is_directory(ec)) {
                    fs::create_directories(to, ec);
                    continue;
                }
                if (!it->is_regular_file(ec)) continue;
                fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
                const std::string ext = to.extension().string();
                if ((ext == ".h" || ext == ".py") && textFiles++ % 500 == 0)
                    std::ofstream(to, std::ios::app) << "\n/* needle_in_haystack */\n";
            }
        }
        std::ofstream(root / ".complete") << "copied\n";
    }
    megabytes = 0;
    files = 0;
    uintmax_t bytes = 0;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().filename() != ".complete") {
            bytes += it->file_size(ec);
            ++files;
        }
    megabytes = static_cast<long>(bytes >> 20);
    return root;
}

// The generated tree, made once: C-like text in files of skewed sizes (most a few
// kilobytes, one in fifty several megabytes), one file in thirty binary data
// (bytes of every value, no hits), one in twenty Latin-1 text, one in twenty
// UTF-8 with a byte-order mark; "typedef" on 48,000 lines spread over the text
// files, the rare literal in every 1000th file.
fs::path TreeFolder(long megabytes, long files) {
    const std::string name = "find-tree-mixed-" + std::to_string(megabytes) + "mb-" + std::to_string(files);
    const fs::path root = CacheBase() / name;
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
    // Sizes: weights of a small file 1, of a large one 200; scaled so that
    // the tree has its size.
    const auto kindOf = [](long i) { return i % 30 == 7 ? 'b' : i % 20 == 3 ? 'l' : i % 20 == 11 ? 'u' : 't'; };
    const auto weightOf = [](long i) -> double { return i % 50 == 17 ? 200.0 : 0.25 + static_cast<double>((i * 7919) % 16) / 8; };
    double weights = 0;
    for (long i = 0; i < files; ++i) weights += weightOf(i);
    const double bytesPerWeight = static_cast<double>(megabytes) * (1 << 20) / weights;
    long textFiles = 0;
    for (long i = 0; i < files; ++i) textFiles += kindOf(i) != 'b';
    long typedefsLeft = kCommonHits, textFilesLeft = textFiles;
    unsigned noise = 12345;
    for (long i = 0; i < files; ++i) {
        const fs::path dir = root / ("mod" + std::to_string(i % 20)) / ("part" + std::to_string(i % 13)) /
                             ("unit" + std::to_string(i % 7));
        fs::create_directories(dir);
        const size_t fileSize = static_cast<size_t>(weightOf(i) * bytesPerWeight);
        const char kind = kindOf(i);
        std::string text;
        if (kind == 'b') {
            // Binary data: every byte value (no line of it holds a needle).
            text.resize(fileSize);
            for (char& c : text) {
                noise = noise * 1103515245u + 12345u;
                c = static_cast<char>((noise >> 16) % 90);
            }
            std::ofstream(dir / ("data" + std::to_string(i) + ".bin"), std::ios::binary)
                .write(text.data(), static_cast<std::streamsize>(text.size()));
            continue;
        }
        // The typedef lines of this file: an even share of what is left.
        const long share = typedefsLeft / textFilesLeft--;
        typedefsLeft -= share;
        if (kind == 'u') text = "\xEF\xBB\xBF// fichier \xC3\xA9" "crit en UTF-8\n";
        if (kind == 'l') text = "// fichier \xE9" "crit en Latin-1, \xE0 lire tel quel\n";
        text += "// file " + std::to_string(i) + "\n";
        for (long t = 0; t < share; ++t) text += "typedef struct node" + std::to_string(t) + " node_t;\n";
        if (i % 1000 == 0) text += "int needle_in_haystack = 1;\n";
        for (size_t k = 0; text.size() < fileSize; ++k) text += lines[(k + static_cast<size_t>(i)) % 5];
        std::ofstream(dir / ("file" + std::to_string(i) + (kind == 't' ? ".c" : ".h")), std::ios::binary)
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

// The occurrences of a literal in the tree, by `rg --count-matches` (untimed).
long Occurrences(const char* text, const fs::path& root) {
    const std::string command = std::string("rg --count-matches -F --no-config -- '") + text + "' '" + root.string() + "'";
    std::FILE* out = ::popen(command.c_str(), "r");
    if (!out) return -1;
    long total = 0;
    char line[8192];
    while (std::fgets(line, sizeof line, out)) {
        const char* colon = std::strrchr(line, ':');
        total += std::atol(colon ? colon + 1 : line);
    }
    ::pclose(out);
    return total;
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

void PumpAll() { bench::RunningEditor::Pump(); }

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

double EngineAlone(const fs::path& root, const char* text, long& hits, int threads = 0) {
    SearchTxtUtil engine;
    engine.SetSearchThreads(threads);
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

    bool Start() { return m_editor.Start(); }
    void Stop() { m_editor.Stop(); }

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
    bench::RunningEditor m_editor;
};

void PrintSide(const char* name, const std::vector<double>& runs) {
    const bench::Spread s = bench::Stats(runs);
    std::printf("  %-22s min %8.1f  median %8.1f  max %8.1f ms\n", name, s.min * 1000, s.median * 1000, s.max * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = std::max(5L, bench::EnvCount("QUILLET_BENCH_RUNS", 7));
    long megabytes = bench::EnvCount("QUILLET_BENCH_TREE_MB", 520);
    long files = bench::EnvCount("QUILLET_BENCH_TREE_FILES", 20000);
    // The cache folder is the user's, read before the sandbox replaces it.
    const char* treeChoice = std::getenv("QUILLET_BENCH_TREE");
    fs::path root;
    if (!(treeChoice && std::string(treeChoice) == "generated")) root = RealTree(megabytes, files);
    const bool real = !root.empty();
    if (!real) root = TreeFolder(megabytes, files);

    // The editor runs in a sandbox of its own (settings, history, caches).
    const fs::path sandbox = bench::Sandbox("fif");

    if (!bench::StartWx(argc, argv)) return 1;
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        Road road(root);
        if (!road.Start()) return 1;
        std::printf("reference: rg and grep -rn over the same tree, their output read through a pipe, alternating "
                    "with Find All in the Search dialog until the pane's summary shows\n");
        std::printf("tree: %s, %s (%ld MB, %ld files); %u cores; load average before: %s\n",
                    real ? "system headers and Python sources" : "generated", root.c_str(), megabytes, files,
                    std::thread::hardware_concurrency(), LoadAverage().c_str());
        struct Case {
            const char* label;
            const char* text;
            double goal;
        };
        for (const Case& c : {Case{"rare literal", kRare, 1.2}, Case{"many hits", kCommon, 2.0}}) {
            const std::vector<std::string> rg = {"rg", "-n", "-F", "--no-config", "-j",
                                                 std::to_string(std::thread::hardware_concurrency()), c.text,
                                                 root.string()};
            const std::vector<std::string> grep = {"grep", "-rn", "-F", c.text, root.string()};
            std::vector<double> ours, engineRuns, rgRuns, grepRuns;
            long hits = 0, engineHits = 0, rgLines = 0, grepLines = 0;
            // Warm-up: the tree in the page cache, the pane made.
            PeakSinceLastMb();
            const long before = ResidentMb();
            road.FindAll(c.text, hits);
            const long peak = PeakSinceLastMb();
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
            // The pane lists every occurrence, the tools every line: a line of a
            // real file may hold the text twice.
            const long occurrences = Occurrences(c.text, root);
            const bool countsAgree = hits == occurrences && rgLines == grepLines;
            std::printf("%s (\"%s\"): pane %ld hits, %ld occurrences (rg --count-matches); rg %ld lines, grep %ld "
                        "lines%s\n", c.label, c.text, hits, occurrences, rgLines, grepLines,
                        countsAgree ? "" : "  (COUNTS DIFFER)");
            PrintSide("Find All to summary", ours);
            PrintSide("(the engine alone)", engineRuns);
            PrintSide("rg", rgRuns);
            PrintSide("grep -rn", grepRuns);
            std::printf("  memory: %ld MB held before Find All, %ld MB at its height\n", before, peak);
            const double m = bench::Median(ours);
            std::printf("  ratio to rg %.2f (goal <= %.1f), ratio to grep -rn %.2f\n", m / bench::Median(rgRuns),
                        c.goal, m / bench::Median(grepRuns));
            // Each round ran every side once: its ratio is the least disturbed
            // by a change of the machine's load between rounds.
            std::vector<double> rounds;
            for (size_t r = 0; r < ours.size() && r < rgRuns.size(); ++r) rounds.push_back(ours[r] / rgRuns[r]);
            const bench::Spread rr = bench::Stats(rounds);
            std::printf("  ratio to rg of each round: min %.2f median %.2f max %.2f\n", rr.min, rr.median, rr.max);
            if (!countsAgree || engineHits != hits) result = 2;
        }
        if (std::getenv("QUILLET_BENCH_MANY")) {
            long hits = 0, rgLines = 0;
            const double ours = road.FindAll(";", hits);
            const double rg = RunTool({"rg", "-n", "-F", "--no-config", ";", root.string()}, rgLines);
            std::printf("\";\": pane %ld hits in %.1f ms, rg %ld lines in %.1f ms; the editor's peak memory %ld MB\n",
                        hits, ours * 1000, rgLines, rg * 1000, bench::PeakMemoryMb());
        }
        {
            // Large files: four of zeros, four of text.
            const long large = bench::EnvCount("QUILLET_BENCH_LARGE_MB", 64);
            const fs::path big = root.parent_path() / ("find-large-" + std::to_string(large) + "mb");
            if (!fs::exists(big / ".complete")) {
                fs::create_directories(big);
                const std::string zeros(1 << 20, '\0');
                std::string text;
                while (text.size() < (1u << 20)) text += "a line of text in a large file, nothing to find in it\n";
                text.resize(1 << 20);
                for (int f = 0; f < 4; ++f) {
                    std::ofstream z(big / ("zeros" + std::to_string(f) + ".dat"), std::ios::binary);
                    std::ofstream t(big / ("text" + std::to_string(f) + ".txt"), std::ios::binary);
                    for (long m = 0; m < large; ++m) {
                        z.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
                        t.write(text.data(), static_cast<std::streamsize>(text.size()));
                    }
                }
                std::ofstream(big / ".complete") << large << "\n";
            }
            std::printf("large files: 4 of zeros and 4 of text, %ld MB each\n", large);
            const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
            for (int threads : {1, cores, 1, cores}) {
                long found = 0;
                PeakSinceLastMb();
                const long before = ResidentMb();
                const double t = EngineAlone(big, kRare, found, threads);
                std::printf("  %2d thread(s): %8.1f ms, %ld MB held before, %ld MB at the height\n", threads, t * 1000,
                            before, PeakSinceLastMb());
            }
        }
        std::printf("load average after: %s\n", LoadAverage().c_str());
        road.Stop();
    }
    bench::PrintPeakMemory();
    std::error_code ec;
    fs::remove_all(sandbox, ec);
    wxEntryCleanup();
    return result;
}
