// Opening a file that is one very long line (minified JSON): the longest time
// the window goes without answering, from the open until the document is
// painted and idle, in the real main window (the open run as the File > Open
// road runs it, from the event loop), against the component's own load of the
// same bytes: a bare wxStyledTextCtrl given the file through its loader, shown
// and painted. A 10 ms timer on the event loop measures the answering: the
// largest gap between two of its ticks is the longest the window could not
// have answered a key. Also printed: the time until done and the most memory
// held meanwhile, per byte of the file.
//   QUILLET_BENCH_LINE_MB    sizes of the line in MB (default "8,100")
//   QUILLET_BENCH_LINE_RUNS  runs of each side, alternating (default 3)
#include "BenchSupport.h"

#include "core/MessageBoxes.h"
#include "editor/DocumentPrompt.h"
#include "editor/HexView.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <malloc.h>
#include <unistd.h>

QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

size_t ResidentBytes()
{
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// The size question is answered Yes (the user wants the file); nothing else
// is expected to ask.
class YesBox : public IMessageBox {
public:
    int Ask(const wxString&, const wxString&, long, const std::vector<wxString>&) override { return 0; }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }
};

// The message an open shows is acknowledged at once (it is counted).
class CountingPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_NO; }
    void Report(const wxString&, const wxString&, long) override { ++reports; }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
    int reports = 0;
};

// One line of minified JSON records with varied numbers and names.
std::string MakeLine(size_t megabytes)
{
    const fs::path path = fs::temp_directory_path() / ("quillet-bench-line-" + std::to_string(megabytes) + ".json");
    const size_t bytes = megabytes << 20;
    std::error_code ec;
    if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes)
        return path.string();
    std::string text;
    text.reserve(bytes + 128);
    text += "[";
    unsigned x = 12345;
    while (text.size() < bytes - 1) {
        x = x * 1103515245u + 12345u;
        char record[96];
        std::snprintf(record, sizeof record, "{\"id\":%u,\"name\":\"item%x\",\"value\":%u.%02u,\"ok\":%s},",
                      x % 100000, (x >> 8) & 0xFFFF, (x >> 4) % 997, (x >> 16) % 100, x & 1 ? "true" : "false");
        text += record;
    }
    text.resize(bytes - 1);
    text += "]";
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

// Runs the event loop with a 10 ms timer until `done`; the largest gap between
// two ticks (or the last tick and the end) is the longest the loop did not run.
struct Answering {
    double longestGap = 0;  // seconds
    double total = 0;       // seconds until done
    size_t peakResident = 0;
};

Answering RunUntil(const std::function<void()>& start, const std::function<bool()>& done, double limit)
{
    Answering a;
    // What earlier runs freed goes back to the system first, so that it is
    // not reused unseen.
    malloc_trim(0);
    const size_t before = ResidentBytes();
    wxTimer timer;
    Clock::time_point last = Clock::now();
    auto tick = [&] {
        const Clock::time_point now = Clock::now();
        a.longestGap = std::max(a.longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
        a.peakResident = std::max(a.peakResident, ResidentBytes() - std::min(before, ResidentBytes()));
    };
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { tick(); });
    timer.Start(10);
    const Clock::time_point t0 = Clock::now();
    last = t0;
    wxTheApp->CallAfter(start);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        while (loop->Pending())
            loop->Dispatch();
        const bool moreIdle = wxTheApp->ProcessIdle();
        if (!moreIdle && done())
            break;
        if (Since(t0) > limit) {
            std::printf("  (not done after %.0f s)\n", limit);
            break;
        }
        if (!moreIdle)
            wxMilliSleep(1);
    }
    tick();
    timer.Stop();
    a.total = Since(t0);
    return a;
}

// The component's own load: the loader, the document attached, the control
// shown and painted.
Answering Floor(const std::string& path)
{
    wxFrame* frame = nullptr;
    int paints = 0;
    Answering a = RunUntil(
        [&] {
            frame = new wxFrame(nullptr, wxID_ANY, "floor", wxDefaultPosition, wxSize(1000, 760));
            auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
            stc->Bind(wxEVT_STC_PAINTED, [&](wxStyledTextEvent& e) {
                ++paints;
                e.Skip();
            });
            std::FILE* f = std::fopen(path.c_str(), "rb");
            auto* loader = reinterpret_cast<BenchLoader*>(stc->CreateLoader(static_cast<int>(fs::file_size(path))));
            std::vector<char> buf(1u << 20);
            for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
                loader->AddData(buf.data(), static_cast<int>(n));
            std::fclose(f);
            void* doc = loader->ConvertToDocument();
            stc->SetDocPointer(doc);
            stc->ReleaseDocument(doc);
            frame->Show();
        },
        [&] { return paints > 0; }, 1800);
    if (frame)
        frame->Destroy();
    bench::RunningEditor::Pump();
    return a;
}

// The editor's open of the file, from the event loop, until its view (text or
// hex) is painted and idle.
Answering Editor(bench::RunningEditor& editor, const std::string& path, CountingPrompt& prompt, bool& hex)
{
    wxDocument* doc = nullptr;
    bool opened = false;
    auto painted = std::make_shared<int>(0);
    Answering a = RunUntil(
        [&] {
            doc = editor.App().OpenDocumentFile(wxString::FromUTF8(path));
            opened = true;
            wxView* view = doc ? doc->GetFirstView() : nullptr;
            wxWindow* window = nullptr;
            if (auto* hexView = wxDynamicCast(view, CHexView))
                window = hexView->GetCanvas();
            else if (auto* text = dynamic_cast<CScintillaView*>(view))
                window = text->GetStc();
            if (window) {
                window->Bind(wxEVT_PAINT, [painted](wxPaintEvent& e) {
                    ++*painted;
                    e.Skip();
                });
                window->Refresh();
            }
        },
        [&] { return opened && (!doc || *painted > 0); }, 1800);
    hex = doc && wxDynamicCast(doc->GetFirstView(), CHexView);
    if (doc) {
        doc->Modify(false);
        doc->GetDocumentManager()->CloseDocument(doc, true);
    }
    bench::RunningEditor::Pump();
    (void)prompt;
    return a;
}

void Report(const char* what, const std::vector<double>& v, double scale, const char* unit)
{
    const bench::Spread s = bench::Stats(v);
    std::printf("  %-40s %9.2f / %9.2f / %9.2f %s\n", what, s.min * scale, s.median * scale, s.max * scale, unit);
}

fs::path MakeHome()
{
    const fs::path home = fs::temp_directory_path() / ("quillet-bench-line-" + std::to_string(::getpid()));
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    const fs::path folder = home / ".config" / "Quillet Editor";
    fs::create_directories(folder);
    std::ofstream(folder / "settings.xml")
        << "<settings>\n  <options><systemGeneral singleInstance=\"0\" saveLastOpenDocs=\"0\" openblankdoc=\"0\" "
           "openFileSizeLimit=\"2000000\" /></options>\n  <displays><view hideAllPanes=\"1\" /></displays>\n"
           "</settings>\n";
    return home;
}

}  // namespace

int main(int argc, char** argv)
{
    const fs::path home = MakeHome();
    if (!bench::StartWx(argc, argv))
        return 1;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    YesBox box;
    CountingPrompt prompt;
    SetMessageBox(&box);
    SetDocumentPrompt(&prompt);
    bench::RunningEditor editor;
    if (!editor.Start()) {
        std::fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    std::vector<size_t> sizes;
    {
        const char* env = std::getenv("QUILLET_BENCH_LINE_MB");
        std::stringstream list(env && *env ? env : "8,100");
        for (std::string item; std::getline(list, item, ',');)
            if (std::atol(item.c_str()) > 0)
                sizes.push_back(static_cast<size_t>(std::atol(item.c_str())));
    }
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_LINE_RUNS", 3));
    std::printf("open a file of one line (minified JSON), %d alternating runs (min / median / max)\n", runs);
    std::printf("reference: the component's own load (loader, bare wxStyledTextCtrl shown and painted)\n");
    std::printf("goal: the editor's longest gap under 1 s, its memory within the reference's\n");
    for (size_t mb : sizes) {
        const std::string path = MakeLine(mb);
        const double bytes = static_cast<double>(fs::file_size(path));
        std::vector<double> floorGap, floorTime, floorMemory, gap, time, memory;
        bool hex = false;
        const int reportsBefore = prompt.reports;
        for (int run = 0; run < runs; ++run) {
            auto floorRun = [&] {
                const Answering f = Floor(path);
                floorGap.push_back(f.longestGap);
                floorTime.push_back(f.total);
                floorMemory.push_back(f.peakResident / bytes);
            };
            auto editorRun = [&] {
                const Answering e = Editor(editor, path, prompt, hex);
                gap.push_back(e.longestGap);
                time.push_back(e.total);
                memory.push_back(e.peakResident / bytes);
            };
            if (run % 2) {
                editorRun();
                floorRun();
            } else {
                floorRun();
                editorRun();
            }
        }
        std::printf("%zu MB line: the editor showed it in the %s view (%d messages)\n", mb, hex ? "hex" : "text",
                    prompt.reports - reportsBefore);
        Report("floor, longest gap", floorGap, 1000, "ms");
        Report("editor, longest gap", gap, 1000, "ms");
        Report("floor, until painted", floorTime, 1000, "ms");
        Report("editor, until painted and idle", time, 1000, "ms");
        Report("floor, most memory per file byte", floorMemory, 1, "B/B");
        Report("editor, most memory per file byte", memory, 1, "B/B");
        fs::remove(path);
    }
    bench::PrintPeakMemory();
    editor.Stop();
    SetDocumentPrompt(nullptr);
    std::error_code ec;
    fs::remove_all(home, ec);
    return 0;
}
