// Opening and saving large files, against the component's own floor measured in
// the same run: reading the file and building a document with the component's
// loader, then attaching it to a view.
//
// Goals: a 100 MB UTF-8 file opens in at most 1.3x the floor with at most 2.5
// bytes of memory per file byte; UCS-2 and ANSI files in at most 2x; a save takes
// at most 1.3x one write + fsync of the same bytes.
#include "BenchSupport.h"
#include "editor/TextFile.h"
#include "platform/Memory.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const size_t kFileSize = 100u << 20;

fs::path Folder() {
    static fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / "quillet-bench-open";
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// 100 MB of source-like lines, in the given encoding.
std::string MakeFile(int encoding) {
    fs::path path = Folder() / ("file" + std::to_string(encoding) + ".txt");
    if (fs::exists(path) && fs::file_size(path) >= kFileSize) return path.string();
    std::string line = encoding == kEncodingAnsi ? "    int caf\xE9 = compute(value, \"text\"); // comment\r\n"
                                                 : "    int caf\xC3\xA9 = compute(value, \"text\"); // comment\r\n";
    std::string text;
    text.reserve(kFileSize + line.size());
    // The same text in every encoding as in the floor's file.
    while (text.size() < kFileSize) text += line;
    std::string bytes;
    if (encoding == kEncodingAnsi || encoding == kEncodingUtf8NoMark) {
        bytes.swap(text);
    } else {
        EncodeText(text.data(), text.size(), encoding, -1, bytes);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

size_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * 4096;
}

// Wall time: what the user waits for.
double WallSeconds(const std::function<void()>& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Fixture {
    wxFrame* frame = nullptr;
    wxStyledTextCtrl* stc = nullptr;
    wxDocManager* manager = nullptr;

    Fixture() {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
        stc = new wxStyledTextCtrl(frame, wxID_ANY);
        frame->Show();
        manager = bench::MakeEditorDocManager();
    }
};

Fixture& Fix() {
    static Fixture* f = new Fixture;
    return *f;
}

// The floor: read, build with the loader, attach.
void FloorOpen(const std::string& path) {
    wxStyledTextCtrl* stc = Fix().stc;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    auto* loader = reinterpret_cast<BenchLoader*>(stc->CreateLoader(static_cast<int>(fs::file_size(path))));
    std::vector<char> buf(16u << 20);
    for (;;) {
        size_t n = std::fread(buf.data(), 1, buf.size(), f);
        if (n == 0) break;
        loader->AddData(buf.data(), static_cast<int>(n));
    }
    std::fclose(f);
    void* doc = loader->ConvertToDocument();
    stc->SetDocPointer(doc);
    stc->ReleaseDocument(doc);
}

void FloorRelease() { Fix().stc->SetDocPointer(nullptr); }  // back to an empty document

// With `residentGrowth`: the memory the open added. The heap is trimmed first,
// as the main window trims it once documents are closed: memory that earlier
// runs freed but the allocator still holds would otherwise be counted before
// the open and reused by it, hiding part of what the open takes.
wxDocument* EditorOpen(const std::string& path, size_t* residentGrowth = nullptr) {
    if (residentGrowth) platform::ReturnFreedMemory();
    size_t before = ResidentBytes();
    wxDocument* doc = Fix().manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    if (residentGrowth) *residentGrowth = ResidentBytes() - before;
    return doc;
}

void Close(wxDocument* doc) {
    if (doc) Fix().manager->CloseDocument(doc, true);
    wxTheApp->ProcessPendingEvents();
}

void BM_FloorOpen(benchmark::State& state) {
    std::string path = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        FloorOpen(path);
        state.PauseTiming();
        FloorRelease();
        state.ResumeTiming();
    }
}

void BM_EditorOpen(benchmark::State& state) {
    std::string path = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        wxDocument* doc = EditorOpen(path);
        state.PauseTiming();
        Close(doc);
        state.ResumeTiming();
    }
}

void BM_WriteFsync(benchmark::State& state) {
    std::string text(kFileSize, 'x');
    std::string path = (Folder() / "raw.out").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fflush(f);
        fsync(fileno(f));
        std::fclose(f);
    }
}

void BM_EditorSave(benchmark::State& state) {
    std::string text(kFileSize, 'x');
    std::string path = (Folder() / "saved.out").string();
    for (auto _ : state) WriteTextFile(path, text.data(), text.size(), static_cast<int>(state.range(0)));
}

BENCHMARK(BM_FloorOpen)->Arg(kEncodingUtf8NoMark)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorOpen)->Arg(kEncodingUtf8NoMark)->Arg(kEncodingUcs2LittleEndian)->Arg(kEncodingAnsi)
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteFsync)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorSave)->Arg(kEncodingUtf8NoMark)->Arg(kEncodingUtf8)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ratios against the floor: each open alternates with a floor open of the same
// text, wall time (what the user waits for).
void PrintRatios() {
    std::string utf8 = MakeFile(kEncodingUtf8NoMark);
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_OPEN_RUNS", 5));
    std::printf("\nopening 100 MB of text, wall time, %d alternating runs each\n", runs);
    std::printf("reference: the component's loader reading the same text as UTF-8 and attaching it to a control\n");
    struct {
        const char* name;
        int encoding;
        double goal;
    } opens[] = {{"UTF-8", kEncodingUtf8NoMark, 1.3}, {"UCS-2", kEncodingUcs2LittleEndian, 2.0}, {"ANSI", kEncodingAnsi, 2.0}};
    for (auto& o : opens) {
        std::string path = MakeFile(o.encoding);
        const bench::Paired p = bench::Alternate(
            runs,
            [&] {
                wxDocument* doc = nullptr;
                const double t = WallSeconds([&] { doc = EditorOpen(path); });
                Close(doc);
                return t;
            },
            [&] {
                const double t = WallSeconds([&] { FloorOpen(utf8); });
                FloorRelease();
                return t;
            });
        const bench::Spread t = bench::Stats(p.a), f = bench::Stats(p.b), r = bench::Stats(p.ratio);
        std::printf("open %-6s %6.0f ms  floor %6.0f ms  ratio min %.2f median %.2f max %.2f (goal <= %.1f)\n", o.name,
                    t.median * 1000, f.median * 1000, r.min, r.median, r.max, o.goal);
    }
    size_t growth = 0;
    Close(EditorOpen(utf8, &growth));
    std::printf("open UTF-8 memory: %.2f bytes per file byte (goal <= 2.5)\n", double(growth) / fs::file_size(utf8));

    std::string text(kFileSize, 'x');
    std::string raw = (Folder() / "raw.out").string(), saved = (Folder() / "saved.out").string();
    const bench::Paired save = bench::Alternate(
        runs, [&] { return WallSeconds([&] { WriteTextFile(saved, text.data(), text.size(), kEncodingUtf8NoMark); }); },
        [&] {
            return WallSeconds([&] {
                std::FILE* f = std::fopen(raw.c_str(), "wb");
                std::fwrite(text.data(), 1, text.size(), f);
                std::fflush(f);
                fsync(fileno(f));
                std::fclose(f);
            });
        });
    const bench::Spread r = bench::Stats(save.ratio);
    std::printf("save UTF-8 %6.0f ms, reference: one write + fsync of the same bytes %6.0f ms, "
                "ratio min %.2f median %.2f max %.2f (goal <= 1.3)\n",
                bench::Median(save.a) * 1000, bench::Median(save.b) * 1000, r.min, r.median, r.max);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);  // takes its own options out of argv first
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    bench::PrintPeakMemory();
    benchmark::Shutdown();
    fs::remove_all(Folder());
    wxEntryCleanup();
    return 0;
}
