// The road a user waits for when opening a large C file: from the open command
// until the view is shown with its first screen styled, and until the window is
// idle (the whole file coloured and folded in idle time), against a floor
// program that hands the same bytes to the component's loader and shows them.
// Also the memory held after the open, per byte of the file, at the first
// screen and once the whole file is coloured and folded; the latter against a
// bare control holding the same file coloured and folded by the packaged C
// lexer (the peer, measured in the same run).
//   QUILLET_BENCH_OPEN_MB    size of the generated file in MB (default 100)
//   QUILLET_BENCH_OPEN_IDLE  0 skips the open until idle (and the memory figure once idle)
//   QUILLET_BENCH_OPEN_RUNS  timed runs of each side (default 5)
//   QUILLET_BENCH_OPEN_IDLE_RUNS  opens until idle, with the memory figures (default 3)
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// C source with functions, blocks, comments, strings and preprocessor lines.
std::string MakeFile(size_t megabytes) {
    return bench::GeneratedFile("quillet-bench-open-" + std::to_string(megabytes) + ".c", megabytes, [](int n) {
        std::string text;
        const std::string id = std::to_string(n);
        text += "/* Computes the value of item " + id + " from its inputs (café, naïve).\n   The result is cached. */\n";
        text += "#define LIMIT_" + id + " (" + id + " * 4 + 1)\n";
        text += "static int compute_" + id + "(const struct item *it, int count)\n{\n";
        text += "    int total = 0;\n";
        text += "    for (int i = 0; i < count; ++i) {\n";
        text += "        if (it[i].flags & 0x" + std::to_string(n % 97) + ") {\n";
        text += "            total += it[i].value * LIMIT_" + id + ";  // weighted\n";
        text += "        } else {\n";
        text += "            printf(\"skipping %d in item " + id + "\\n\", i);\n";
        text += "        }\n    }\n    return total;\n}\n\n";
        return text;
    });
}

// Memory figures are differences of the resident size; what earlier opens left
// in the heap's free lists is handed back first, so that it is not reused and
// hidden from the next figure.
size_t ResidentBytesBefore() {
    malloc_trim(0);
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * 4096;
}

size_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * 4096;
}

void Pump() {
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending()) loop->Dispatch();
}

// Lets closed windows go: they are deleted in idle time, with their text.
void Settle() {
    for (int i = 0; i < 3; ++i) {
        Pump();
        wxTheApp->ProcessIdle();
    }
}

// Runs the event loop until `done` or a time-out; true when done.
bool PumpUntil(const std::function<bool()>& done, double seconds, bool idle = false) {
    const auto t0 = Clock::now();
    while (!done()) {
        if (Since(t0) > seconds) return false;
        Pump();
        if (idle) wxTheApp->ProcessIdle();
    }
    return true;
}

// Counts paints of a control.
struct PaintWatch {
    int paints = 0;
    void Watch(wxStyledTextCtrl* stc) { stc->Bind(wxEVT_STC_PAINTED, [this](wxStyledTextEvent& e) { ++paints; e.Skip(); }); }
};

double FloorOpen(const std::string& path, size_t* memory) {
    const size_t before = ResidentBytesBefore();
    const auto t0 = Clock::now();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "floor", wxDefaultPosition, wxSize(1000, 800));
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    PaintWatch watch;
    watch.Watch(stc);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    auto* loader = reinterpret_cast<BenchLoader*>(stc->CreateLoader(static_cast<int>(fs::file_size(path))));
    std::vector<char> buf(1u << 20);
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;) loader->AddData(buf.data(), static_cast<int>(n));
    std::fclose(f);
    void* doc = loader->ConvertToDocument();
    stc->SetDocPointer(doc);
    stc->ReleaseDocument(doc);
    frame->Show();
    PumpUntil([&] { return watch.paints > 0; }, 60);
    const double t = Since(t0);
    if (memory) *memory = ResidentBytes() - before;
    frame->Destroy();
    Settle();
    return t;
}

// The peer of the memory once styled: a bare control reading the same bytes
// through the loader, coloured and folded to the end by the packaged C lexer
// with its own folding on. The bytes held per file byte.
double PeerStyledMemory(const std::string& path) {
    const size_t before = ResidentBytesBefore();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "peer", wxDefaultPosition, wxSize(1000, 800));
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    auto* loader = reinterpret_cast<BenchLoader*>(stc->CreateLoader(static_cast<int>(fs::file_size(path))));
    std::vector<char> buf(1u << 20);
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;) loader->AddData(buf.data(), static_cast<int>(n));
    std::fclose(f);
    void* doc = loader->ConvertToDocument();
    stc->SetDocPointer(doc);
    stc->ReleaseDocument(doc);
    stc->SetLexer(wxSTC_LEX_CPP);
    stc->SetProperty("fold", "1");
    stc->SetProperty("fold.comment", "1");
    stc->SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    stc->SetMarginMask(2, wxSTC_MASK_FOLDERS);
    stc->SetMarginWidth(2, 16);
    frame->Show();
    Settle();
    stc->Colourise(0, -1);
    Settle();
    const double bytes = static_cast<double>(ResidentBytes() - before) / static_cast<double>(fs::file_size(path));
    frame->Destroy();
    Settle();
    return bytes;
}

struct EditorTimes {
    double shown = 0, idle = 0;
    size_t memoryShown = 0, memory = 0, foldStore = 0;
    int lines = 1;
    bool styledAll = false;
};

EditorTimes EditorOpen(wxDocManager* manager, const std::string& path, bool untilIdle) {
    EditorTimes r;
    const size_t before = ResidentBytesBefore();
    const auto t0 = Clock::now();
    wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    auto* view = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr;
    if (!view) return r;
    wxStyledTextCtrl* stc = view->GetStc();
    if (stc->GetLexer() == wxSTC_LEX_NULL) std::printf("warning: the file got no lexer\n");
    PaintWatch watch;
    watch.Watch(stc);
    PumpUntil([&] { return watch.paints > 0; }, 60);
    r.shown = Since(t0);
    r.lines = stc->GetLineCount();
    r.memoryShown = ResidentBytes() - before;
    if (untilIdle) {
        r.styledAll = PumpUntil([&] { return stc->GetEndStyled() >= stc->GetLength(); }, 600, true);
        r.idle = Since(t0);
        r.memory = ResidentBytes() - before;
        r.foldStore = view->GetCtrl().FoldData().MemoryBytes();
    }
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    Settle();
    return r;
}

void Report(const char* what, const std::vector<double>& v, double scale, const char* unit, const char* goal = "") {
    const bench::Spread s = bench::Stats(v);
    std::printf("%-36s %8.2f / %8.2f / %8.2f %s %s\n", what, s.min * scale, s.median * scale, s.max * scale, unit, goal);
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    bench::LoadShippedLanguageFiles();
    wxDocManager* manager = bench::MakeEditorDocManager();
    const size_t mb = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_OPEN_MB", 100));
    const std::string path = MakeFile(mb);
    const double bytes = static_cast<double>(fs::file_size(path));

    // A small file first, so that the first window's own costs (fonts, theme)
    // are not counted; then memory, one open each until idle.
    const fs::path small = fs::temp_directory_path() / "quillet-bench-open-small.c";
    std::ofstream(small) << "int main(void) { return 0; }\n";
    EditorOpen(manager, small.string(), true);
    FloorOpen(small.string(), nullptr);
    fs::remove(small);
    const char* idleEnv = std::getenv("QUILLET_BENCH_OPEN_IDLE");
    const bool untilIdle = !(idleEnv && std::string(idleEnv) == "0");
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_OPEN_RUNS", 5));

    // The page cache holds the file before anything is timed: one untimed open
    // of each kind.
    FloorOpen(path, nullptr);
    EditorOpen(manager, path, false);

    // Memory first, while the heap holds nothing of earlier large opens: the
    // editor at its first screen and once idle (everything styled), the floor
    // once shown; and the time until idle.
    const int idleRuns = untilIdle ? static_cast<int>(bench::EnvCount("QUILLET_BENCH_OPEN_IDLE_RUNS", 3)) : 1;
    std::vector<double> idle, memoryShown, memoryIdle, floorMemory, foldStore, peerMemory, peerRatio;
    bool styledAll = true;
    int lines = 1;
    for (int run = 0; run < idleRuns; ++run) {
        const EditorTimes full = EditorOpen(manager, path, untilIdle);
        size_t floorBytes = 0;
        FloorOpen(path, &floorBytes);
        memoryShown.push_back(full.memoryShown / bytes);
        floorMemory.push_back(floorBytes / bytes);
        if (!untilIdle) continue;
        styledAll = styledAll && full.styledAll;
        idle.push_back(full.idle);
        memoryIdle.push_back(full.memory / bytes);
        peerMemory.push_back(PeerStyledMemory(path));
        peerRatio.push_back(memoryIdle.back() / peerMemory.back());
        foldStore.push_back(full.foldStore / bytes);
        lines = full.lines;
    }

    // Runs alternate floor and editor, so that both see the same machine state;
    // each run takes the better of two opens of each side (a run is not spoilt
    // by one pause of a busy machine) and gives one ratio.
    std::vector<double> floors, shown, ratios;
    for (int run = 0; run < runs; ++run) {
        double f = 1e9, e = 1e9;
        for (int attempt = 0; attempt < 2; ++attempt) {
            f = std::min(f, FloorOpen(path, nullptr));
            e = std::min(e, EditorOpen(manager, path, false).shown);
        }
        floors.push_back(f);
        shown.push_back(e);
        ratios.push_back(e / f);
    }
    std::printf("open %zu MB C file, wall time, %d alternating runs (min / median / max)\n", mb, runs);
    std::printf("reference: the component's loader reading the file into a control, shown and painted\n");
    Report("floor (loader, shown and painted)", floors, 1000, "ms");
    Report("editor, first screen shown", shown, 1000, "ms");
    Report("ratio first screen / floor", ratios, 1, "", "(goal <= 1.3)");
    const double medianFloor = bench::Median(floors);
    if (untilIdle) {
        std::vector<double> idleRatios;
        for (double t : idle) idleRatios.push_back(t / medianFloor);
        std::printf("until idle, %d runs%s\n", idleRuns, styledAll ? "" : " (all styled NOT reached)");
        Report("editor, until idle (all styled)", idle, 1000, "ms");
        Report("ratio until idle / floor", idleRatios, 1, "");
    }
    std::printf("memory per file byte, %d runs\n", idleRuns);
    Report("floor, shown", floorMemory, 1, "B/B");
    Report("editor, first screen", memoryShown, 1, "B/B", "(goal <= 2.5)");
    if (untilIdle) {
        Report("editor, once all styled", memoryIdle, 1, "B/B", "(goal <= 2.5)");
        Report("peer: bare control, packaged lexer", peerMemory, 1, "B/B");
        Report("ratio editor / peer, once styled", peerRatio, 1, "");
        // What styling adds is per line: the component's fold levels, the
        // packaged lexer's own line states, and our fold store.
        Report("  of which our per-line fold store", foldStore, 1, "B/B");
        std::printf("  (%d lines, %.1f file bytes per line)\n", lines, bytes / lines);
    }
    bench::PrintPeakMemory();
    delete manager;
    fs::remove(path);
    return 0;
}
