// Find in Files over a generated folder tree, against `grep -r` on the same
// tree: what the user waits for from pressing Find All (the folder walk, every
// file read and searched, every hit line written to the results) until the
// summary line is there.
//
// Goal: a literal search over all files takes at most 1.5 times `grep -r`
// with a warm cache (the target tree is about 1 GB in 65,000 files; the
// default here is smaller so that `make bench` stays quick).
//   QUILLET_BENCH_TREE_MB     size of the tree in MB (default 64)
//   QUILLET_BENCH_TREE_FILES  number of files (default 4000)
#include "search/SearchTxtUtil.h"

#include <wx/app.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Results written as the Search pane receives them, kept in memory.
class MemoryOutput : public ISearchResultsOutput {
public:
    wxString text, buffer;
    size_t records = 0;
    void ClearSearchLines() override { records = 0; }
    void ClearText() override { text.clear(); }
    void AppendText(const wxString& t, int) override { text += t; }
    void AddSearchLine(int, const wxString&, int, int) override { ++records; }
    void BeginBuffer() override { buffer.clear(); }
    void AppendToBuffer(const wxString& t) override {
        buffer += t;
        if (buffer.length() > 4096) {
            AppendText(buffer, 0);
            buffer.clear();
        }
    }
    void FlushBuffer() override {
        AppendText(buffer, 0);
        buffer.clear();
    }
};

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::max(1L, std::atol(v)) : fallback;
}

// Source-like files in nested folders; every 50th file holds the needle once.
void BuildTree(const fs::path& root, long megabytes, long files) {
    const std::string lines[] = {
        "    int value = compute(other, \"text\"); // comment 12345\n",
        "\tif (count > limit) { return std::max(first, second); }\n",
        "/* A longer comment line that talks about nothing in particular at all. */\n",
        "static const char* names[] = {\"alpha\", \"beta\", \"gamma\", \"delta\"};\n",
    };
    const size_t fileSize = static_cast<size_t>(megabytes) * (1 << 20) / static_cast<size_t>(files);
    std::string body;
    for (size_t i = 0; body.size() < fileSize; ++i) body += lines[i % 4];
    for (long i = 0; i < files; ++i) {
        const fs::path dir = root / ("d" + std::to_string(i % 16)) / ("e" + std::to_string(i % 7));
        fs::create_directories(dir);
        std::ofstream out(dir / ("file" + std::to_string(i) + ".cpp"), std::ios::binary);
        if (i % 50 == 0) {
            const size_t half = body.size() / 2;
            out.write(body.data(), static_cast<std::streamsize>(half));
            out << "int needle_in_haystack = 1;\n";
            out.write(body.data() + half, static_cast<std::streamsize>(body.size() - half));
        } else {
            out.write(body.data(), static_cast<std::streamsize>(body.size()));
        }
    }
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int FindAll(const fs::path& root, bool matchCase) {
    SearchTxtUtil engine;
    MemoryOutput output;
    engine.SetResultsPane(&output);
    SearchOptions o;
    o.findWhat = "needle_in_haystack";
    o.matchCase = matchCase ? 1 : 0;
    o.scope = SEARCH_SCOPE_FOLDER;
    o.lookIn = wxString::FromUTF8(root.string());
    o.includeSubfolders = 1;
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, true);
    return engine.FindInFiles();
}

int Grep(const fs::path& root, bool matchCase) {
    const std::string command = std::string("grep -r -F -c ") + (matchCase ? "" : "-i ") +
                                "needle_in_haystack '" + root.string() + "' > /dev/null";
    const int rc = std::system(command.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

double Best(const std::function<void()>& f, int runs) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) best = std::min(best, Seconds(f));
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    const long megabytes = EnvNumber("QUILLET_BENCH_TREE_MB", 64);
    const long files = EnvNumber("QUILLET_BENCH_TREE_FILES", 4000);
    const fs::path root = fs::temp_directory_path() / ("quillet-bench-tree-" + std::to_string(::getpid()));
    std::printf("building a tree of %ld MB in %ld files under %s\n", megabytes, files, root.c_str());
    std::printf("reference: grep -r -F counting the same word in the same tree, 5 alternating runs\n");
    BuildTree(root, megabytes, files);

    for (const bool matchCase : {true, false}) {
        int hits = 0;
        hits = FindAll(root, matchCase);   // warm the cache
        Grep(root, matchCase);
        // The two alternate, so that a change in the machine's load falls on both.
        std::vector<double> ours, grep, ratios;
        for (int run = 0; run < 5; ++run) {
            double a = 0, b = 0;
            if (run % 2) {
                b = Best([&] { Grep(root, matchCase); }, 1);
                a = Best([&] { hits = FindAll(root, matchCase); }, 1);
            } else {
                a = Best([&] { hits = FindAll(root, matchCase); }, 1);
                b = Best([&] { Grep(root, matchCase); }, 1);
            }
            ours.push_back(a);
            grep.push_back(b);
            ratios.push_back(a / b);
        }
        for (auto* v : {&ours, &grep, &ratios}) std::sort(v->begin(), v->end());
        std::printf("%-16s find in files %8.1f ms (%d hits)  grep -r %8.1f ms  ratio min %.2f median %.2f max %.2f "
                    "(goal <= 1.5)\n",
                    matchCase ? "match case" : "ignore case", ours[2] * 1000, hits, grep[2] * 1000, ratios.front(),
                    ratios[2], ratios.back());
    }
    std::error_code ec;
    fs::remove_all(root, ec);
    wxEntryCleanup();
    return 0;
}
