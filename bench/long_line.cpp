// Opening a file that is one very long line (minified JSON): the longest time
// the window goes without answering, from the open until the document is
// painted and idle, in the real main window (the open run as the File > Open
// road runs it, from the event loop), against the component's own load of the
// same bytes: a bare wxStyledTextCtrl given the file through its loader, shown
// and painted. A 10 ms timer on the event loop measures the answering: the
// largest gap between two of its ticks is the longest the window could not
// have answered a key. Also printed: the time until done and the memory the
// open added at its peak, per byte of the long line.
//
// A third side switches the opened file (in the hex view) to the text view
// through View > Switch to Text View, answered Continue, until it is painted:
// the component's layout of the line, with the resident memory and the address
// space it took at their peaks, per byte of the line, and then the share of a
// core the editor takes at rest with the caret at the line's end, against the
// same with a short document in front.
//
// Each open runs in a process of its own (this program with --side), so that
// the peak memory is the open's own and an open that never ends is stopped
// after a time limit and shown as "> limit".
//   QUILLET_BENCH_LINE_MB     sizes of the line in MB (default "8,100")
//   QUILLET_BENCH_LINE_RUNS   runs of each side, alternating (default 3)
//   QUILLET_BENCH_LINE_LIMIT  seconds an open may take (default 120)
//   QUILLET_BENCH_LINE_REST_MB  MB of short lines after the long one (default 0):
//                               the part of the text view's memory that goes
//                               with the text rather than with the line
#include "BenchSupport.h"

#include "core/CommandIds.h"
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
#include <poll.h>
#include <time.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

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

// The message an open shows is acknowledged at once (it is counted); a
// question gets `answer`.
class CountingPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return answer; }
    void Report(const wxString&, const wxString&, long) override { ++reports; }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
    int reports = 0;
    int answer = wxID_NO;
};

// One line of minified JSON records with varied numbers and names.
std::string MakeLine(size_t megabytes)
{
    const char* rest = std::getenv("QUILLET_BENCH_LINE_REST_MB");
    const size_t restBytes = static_cast<size_t>(rest ? std::max(0L, std::atol(rest)) : 0L) << 20;
    const fs::path path = fs::temp_directory_path() /
                          ("quillet-bench-line-" + std::to_string(::getpid()) + "-" + std::to_string(megabytes) + "-" +
                           std::to_string(restBytes >> 20) + ".json");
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
    // Short lines after it, as many bytes as asked.
    for (size_t end = text.size() + restBytes; text.size() < end;) {
        x = x * 1103515245u + 12345u;
        char record[96];
        std::snprintf(record, sizeof record, "\n{\"id\":%u,\"name\":\"item%x\",\"value\":%u}", x % 100000,
                      (x >> 8) & 0xFFFF, (x >> 4) % 997);
        text += record;
    }
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

// Runs the event loop with a 10 ms timer until `done`; the largest gap between
// two ticks (or the last tick and the end) is the longest the loop did not run.
struct Answering {
    double longestGap = 0;  // seconds
    double total = 0;       // seconds until done
};

Answering RunUntil(const std::function<void()>& start, const std::function<bool()>& done, double limit)
{
    Answering a;
    wxTimer timer;
    Clock::time_point last = Clock::now();
    auto tick = [&] {
        const Clock::time_point now = Clock::now();
        a.longestGap = std::max(a.longestGap, std::chrono::duration<double>(now - last).count());
        last = now;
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

// A field of this process's memory (VmRSS, VmHWM, VmSize, VmPeak), in bytes.
size_t StatusBytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return static_cast<size_t>(std::atol(line.c_str() + key.size())) * 1024;
    return 0;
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

// The share of a core the main thread takes while the event loop runs
// `seconds` with nothing to do but what the windows do at rest (the caret's
// blink, the idle updates).
double RestShare(double seconds)
{
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    const Clock::time_point t0 = Clock::now();
    wxEventLoop rest;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { rest.Exit(); });
    stop.StartOnce(static_cast<int>(seconds * 1000));
    rest.Run();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    const double cpu = static_cast<double>(c1.tv_sec - c0.tv_sec) + static_cast<double>(c1.tv_nsec - c0.tv_nsec) / 1e9;
    return cpu / Since(t0);
}

// The file opened by the editor (in the hex view, its line being too long),
// then View > Switch to Text View answered Continue, from the event loop until
// the text view is painted and idle. `before` is the resident memory and the
// address space when the command is given; the peak counts from there. Then
// the share of a core taken at rest, with the caret at the line's end (`rest`)
// and with a short document in front (`shortRest`).
Answering SwitchToText(bench::RunningEditor& editor, const std::string& path, CountingPrompt& prompt, bool& hex,
                       size_t& before, size_t& spaceBefore, double& rest, double& shortRest)
{
    wxDocument* doc = editor.App().OpenDocumentFile(wxString::FromUTF8(path));
    bench::RunningEditor::Pump();
    hex = doc && wxDynamicCast(doc->GetFirstView(), CHexView);
    prompt.answer = wxID_YES;
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    before = StatusBytes("VmRSS");
    spaceBefore = StatusBytes("VmSize");
    auto painted = std::make_shared<int>(0);
    wxWindow* watched = nullptr;
    const int reportsBefore = prompt.reports;
    Answering a = RunUntil(
        [&] {
            wxCommandEvent command(wxEVT_MENU, cmd::ID_SWITCH_HEX_VIEW);
            GetMainFrame()->ProcessWindowEvent(command);
        },
        [&] {
            auto* text = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr;
            // Refused (with a message), the file stays in the hex view.
            if (!text)
                return !doc || !hex || prompt.reports > reportsBefore;
            if (watched != text->GetStc()) {
                watched = text->GetStc();
                watched->Bind(wxEVT_PAINT, [painted](wxPaintEvent& e) {
                    ++*painted;
                    e.Skip();
                });
                watched->Refresh();
            }
            return *painted > 0;
        },
        1800);
    hex = doc && wxDynamicCast(doc->GetFirstView(), CHexView);
    if (auto* text = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr) {
        // At rest with the caret at the line's end, then with a short document
        // in front.
        text->GetStc()->GotoPos(text->GetStc()->GetLineEndPosition(0));
        rest = RestShare(3);
        const fs::path small = fs::path(path).parent_path() / ("quillet-bench-line-short-" + std::to_string(::getpid()));
        std::ofstream(small) << "[1]\n";
        if (wxDocument* shortDoc = editor.App().OpenDocumentFile(wxString::FromUTF8(small.string()))) {
            bench::RunningEditor::Pump();
            shortRest = RestShare(3);
            shortDoc->GetDocumentManager()->CloseDocument(shortDoc, true);
        }
        fs::remove(small);
    }
    if (doc) {
        doc->Modify(false);
        doc->GetDocumentManager()->CloseDocument(doc, true);
    }
    bench::RunningEditor::Pump();
    return a;
}


// One side's figures of one open; `finished` false when it was stopped at the limit.
struct Figures {
    bool finished = false;
    double gap = 0, total = 0, memory = 0, space = 0;  // s, s, bytes, bytes of address space
    double rest = 0, shortRest = 0;                     // shares of a core at rest (text side)
    bool hex = false;
    int reports = 0;
};

// Runs this program with --side in a process of its own; stops it at `limit`.
Figures RunSide(const char* self, const char* side, const std::string& path, double limit)
{
    Figures f;
    int out[2];
    if (::pipe(out) != 0)
        return f;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(self, self, "--side", side, path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    const Clock::time_point t0 = Clock::now();
    for (;;) {
        const double left = limit - Since(t0);
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(std::min(left, 1.0) * 1000)) <= 0)
            continue;
        char buf[512];
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(out[0]);
    // A side stopped at the limit had no time to remove its home.
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("quillet-bench-line-" + std::to_string(child)), ec);
    const size_t at = text.find("RESULT ");
    if (at != std::string::npos) {
        int hex = 0;
        if (std::sscanf(text.c_str() + at, "RESULT %lf %lf %lf %d %d %lf %lf %lf", &f.gap, &f.total, &f.memory, &hex,
                        &f.reports, &f.space, &f.rest, &f.shortRest) == 8) {
            f.finished = true;
            f.hex = hex != 0;
        }
    }
    if (!f.finished)
        f.gap = f.total = limit;
    return f;
}

void Report(const char* what, const std::vector<double>& v, double scale, const char* unit, bool cut)
{
    const bench::Spread s = bench::Stats(v);
    std::printf("  %-40s %s%9.2f / %9.2f / %9.2f %s\n", what, cut ? ">" : " ", s.min * scale, s.median * scale,
                s.max * scale, unit);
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


// One open in this process: prints "RESULT gap total memory hex reports".
int RunOneSide(int argc, char** argv, const std::string& side, const std::string& path)
{
    const fs::path home = MakeHome();
    if (!bench::StartWx(argc > 0 ? 1 : 0, argv))
        return 1;
    int rc = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        YesBox box;
        CountingPrompt prompt;
        SetMessageBox(&box);
        SetDocumentPrompt(&prompt);
        bench::RunningEditor editor;
        if (side != "floor" && !editor.Start()) {
            rc = 1;
        } else {
            // The first window's own costs (fonts, theme) are not counted.
            if (side == "floor") {
                const fs::path small = fs::temp_directory_path() / ("quillet-bench-line-small-" + std::to_string(::getpid()));
                std::ofstream(small) << "[1]";
                Floor(small.string());
                fs::remove(small);
            }
            malloc_trim(0);
            size_t before = StatusBytes("VmRSS");
            size_t spaceBefore = StatusBytes("VmSize");
            bool hex = false;
            double rest = 0, shortRest = 0;
            const Answering a = side == "floor"
                                    ? Floor(path)
                                    : side == "text"
                                          ? SwitchToText(editor, path, prompt, hex, before, spaceBefore, rest, shortRest)
                                          : Editor(editor, path, prompt, hex);
            const size_t peak = StatusBytes("VmHWM");
            const size_t spacePeak = StatusBytes("VmPeak");
            std::printf("RESULT %.6f %.6f %.0f %d %d %.0f %.6f %.6f\n", a.longestGap, a.total,
                        static_cast<double>(peak > before ? peak - before : 0), hex ? 1 : 0, prompt.reports,
                        static_cast<double>(spacePeak > spaceBefore ? spacePeak - spaceBefore : 0), rest, shortRest);
            std::fflush(stdout);
            if (side != "floor")
                editor.Stop();
        }
        SetDocumentPrompt(nullptr);
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--side")
        return RunOneSide(argc, argv, argv[2], argv[3]);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<size_t> sizes;
    {
        const char* env = std::getenv("QUILLET_BENCH_LINE_MB");
        std::stringstream list(env && *env ? env : "8,100");
        for (std::string item; std::getline(list, item, ',');)
            if (std::atol(item.c_str()) > 0)
                sizes.push_back(static_cast<size_t>(std::atol(item.c_str())));
    }
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_LINE_RUNS", 3));
    const double limit = static_cast<double>(bench::EnvCount("QUILLET_BENCH_LINE_LIMIT", 120));
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::printf("open a file of one line (minified JSON), %d alternating runs (min / median / max), each open in a "
                "process of its own, stopped after %.0f s (\">\": at least one run stopped)\n",
                runs, limit);
    std::printf("reference: the component's own load (loader, bare wxStyledTextCtrl shown and painted)\n");
    std::printf("goal: the editor's longest gap under 1 s, its memory within the reference's\n");
    for (size_t mb : sizes) {
        const std::string path = MakeLine(mb);
        const double bytes = static_cast<double>(mb << 20);
        // What one side's runs give: the longest gap, the time, the memory per byte.
        struct Side {
            explicit Side(const char* n) : name(n) {}
            const char* name;
            std::vector<double> gap, time, memory, space, rest, shortRest;
            bool cut = false;
        };
        Side floorSide("floor"), editorSide("editor"), textSide("text");
        bool hex = false;
        int reports = 0;
        bool textRefused = false;  // the switch to text stayed in the hex view, with a message
        for (int run = 0; run < runs; ++run) {
            auto runSide = [&](Side& side) {
                const Figures f = RunSide(self.c_str(), side.name, path, limit);
                side.cut = side.cut || !f.finished;
                side.gap.push_back(f.gap);
                side.time.push_back(f.total);
                if (f.finished) {
                    side.memory.push_back(f.memory / bytes);
                    side.space.push_back(f.space / bytes);
                    side.rest.push_back(f.rest);
                    side.shortRest.push_back(f.shortRest);
                }
                return f;
            };
            auto floorRun = [&] { runSide(floorSide); };
            auto editorRun = [&] {
                const Figures e = runSide(editorSide);
                hex = e.hex;
                reports = e.reports;
            };
            auto textRun = [&] {
                const Figures f = runSide(textSide);
                textRefused = f.finished && f.hex;
            };
            if (run % 2) {
                textRun();
                editorRun();
                floorRun();
            } else {
                floorRun();
                editorRun();
                textRun();
            }
        }
        std::printf("%zu MB line: the editor showed it in the %s view (%d message)\n", mb, hex ? "hex" : "text",
                    reports);
        Report("floor, longest gap", floorSide.gap, 1000, "ms", floorSide.cut);
        Report("editor, longest gap", editorSide.gap, 1000, "ms", editorSide.cut);
        std::vector<double> ratios;
        for (size_t i = 0; i < editorSide.gap.size() && i < floorSide.gap.size(); ++i)
            ratios.push_back(editorSide.gap[i] / floorSide.gap[i]);
        Report("ratio of the longest gaps, editor / floor", ratios, 1, floorSide.cut ? "(floor cut: at most)" : "", false);
        Report("floor, until painted", floorSide.time, 1000, "ms", floorSide.cut);
        Report("editor, until painted and idle", editorSide.time, 1000, "ms", editorSide.cut);
        if (!floorSide.memory.empty())
            Report("floor, peak memory added per file byte", floorSide.memory, 1, "B/B", false);
        if (!editorSide.memory.empty())
            Report("editor, peak memory added per file byte", editorSide.memory, 1, "B/B", false);
        if (textRefused)
            std::printf("  switched to text: refused, with a message (not enough memory)\n");
        Report("switched to text, longest gap", textSide.gap, 1000, "ms", textSide.cut);
        Report("switched to text, until painted and idle", textSide.time, 1000, "ms", textSide.cut);
        if (!textSide.memory.empty()) {
            Report("switched to text, peak memory per line byte", textSide.memory, 1, "B/B", false);
            Report("switched to text, address space per line byte", textSide.space, 1, "B/B", false);
            if (!textRefused) {
                Report("at rest, caret at the line's end", textSide.rest, 100, "% of a core", false);
                Report("at rest, a short document in front", textSide.shortRest, 100, "% of a core", false);
            }
        }
        fs::remove(path);
    }
    return 0;
}
