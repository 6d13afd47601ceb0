// Many documents at once: the real application (main window, panes, document
// template) opening N small C files, as the command line opens them at start
// and as a running instance opens the list a second start hands over (the
// message sent to its socket), then Window > Next Window and Close All with the
// N documents open, each run as the menu runs it, until the window is painted
// and idle. Each is timed against a floor run alternately in the same program:
// the same files read and loaded into bare wxStyledTextCtrl documents in a
// loop, the last one shown in a control (a switch: another of the N documents
// put into the control and painted; Close All: the N documents released). Also
// printed, for scale: the same files in a native notebook with one bare
// wxStyledTextCtrl per page, the last one selected.
//
// Goals: opening costs linear time (the time per document at 1,000 and 3,000
// documents within 1.5 times that at 100), a hand-over costs what the command
// line costs, a switch and a Close All per document do not grow with the
// number of documents open.
//
// The memory left behind is measured in a process of its own for each count
// (this program run with --memory N): resident memory after the start, after
// opening N documents and after Close All once the event loop is idle.
//
//   QUILLET_BENCH_COUNTS  document counts (default "100,1000,3000")
//   QUILLET_BENCH_RUNS    runs of each side at counts up to 1,000 (default 3;
//                         one run above 1,000)
//   QUILLET_BENCH_PANES   "shown" (default) or "hidden": the docking panes
//   QUILLET_BENCH_MEMORY  "0" skips the memory figures
//   QUILLET_BENCH_SWITCHES  Next Window commands timed (default 20)
#include "BenchSupport.h"

#include "app/QuilletEditorApp.h"
#include "app/SingleInstance.h"
#include "core/CommandIds.h"
#include "core/MessageBoxes.h"
#include "editor/DocEnumeration.h"
#include "editor/DocumentPrompt.h"
#include "mainframe/MainFrame.h"
#include "platform/LocalSocket.h"
#include "platform/Memory.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

// As in the editor: the toolkit's small objects come from the system allocator.
QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR

namespace fs = std::filesystem;

namespace {

// Answers nothing: no question is expected, and none may wait for a person.
class NoAnswers : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override
    {
        std::fprintf(stderr, "unexpected question: %s\n", text.utf8_str().data());
        return -1;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }
};

class NoPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_NO; }
    void Report(const wxString& message, const wxString&, long) override
    {
        std::fprintf(stderr, "report: %s\n", message.utf8_str().data());
    }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

double Since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

size_t ResidentBytes()
{
    std::ifstream status("/proc/self/statm");
    size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Runs the event loop until nothing is pending and no window asks for more idle
// time (at most `rounds` rounds), then paints what is still to be painted.
void Settle(wxWindow* window, int rounds = 50)
{
    for (int i = 0; i < rounds; ++i) {
        wxTheApp->ProcessPendingEvents();
        bool had = false;
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending()) {
                loop->Dispatch();
                had = true;
            }
        }
        const bool more = wxTheApp->ProcessIdle();
        if (!had && !more && !wxTheApp->HasPendingEvents())
            break;
    }
    if (window)
        window->Update();
}

// N small C files, made once.
std::vector<wxString> MakeFiles(const fs::path& folder, size_t count)
{
    fs::create_directories(folder);
    std::vector<wxString> paths;
    for (size_t i = 0; i < count; ++i) {
        const fs::path path = folder / ("file" + std::to_string(i) + ".c");
        if (!fs::exists(path)) {
            std::ofstream out(path);
            for (int k = 0; k < 4; ++k)
                out << "/* file " << i << " */\n#include <stdio.h>\n\nstatic int value" << i << " = " << i
                    << ";\n\nint function" << i << "(int x)\n{\n    if (x > value" << i << ")\n        return x - value"
                    << i << ";\n    return x + " << i << ";\n}\n";
        }
        paths.push_back(wxString::FromUTF8(path.string()));
    }
    return paths;
}

std::string ReadAll(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The private HOME the editor writes its settings to, with the settings a user
// who keeps one instance has: every start hands its files to the running one.
void WriteSettings(const fs::path& home, bool panesShown)
{
    const fs::path folder = home / ".config" / "Quillet Editor";
    fs::create_directories(folder);
    std::ofstream(folder / "settings.xml")
        << "<settings>\n  <options><systemGeneral singleInstance=\"1\" saveLastOpenDocs=\"0\" openblankdoc=\"0\" />"
           "</options>\n  <displays><view hideAllPanes=\""
        << (panesShown ? 0 : 1) << "\" /></displays>\n</settings>\n";
}

fs::path MakeHome(const std::string& name)
{
    const fs::path home = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    return home;
}

// The editor's application object, started and ended the way the executable
// does it, while this program's own application object stays wxTheApp.
class Editor {
public:
    explicit Editor(const std::vector<wxString>& args)
    {
        wxAppConsole* own = wxAppConsole::GetInstance();
        m_app = new CQuilletEditorApp;
        wxAppConsole::SetInstance(own);
        wxArrayString list;
        for (const wxString& a : args)
            list.push_back(a);
        m_app->SetCommandLine(list);
        m_ok = m_app->InitInstance();
        if (m_ok)
            Settle(GetMainFrame());
    }
    ~Editor()
    {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->Close();
            Settle(nullptr);
            if ((frame = GetMainFrame()) != nullptr) {
                frame->Destroy();
                Settle(nullptr);
            }
        }
        m_app->ExitInstance();
        wxAppConsole* own = wxAppConsole::GetInstance();
        delete m_app;
        wxAppConsole::SetInstance(own);
    }
    bool Ok() const { return m_ok; }
    CQuilletEditorApp* App() const { return m_app; }

private:
    CQuilletEditorApp* m_app = nullptr;
    bool m_ok = false;
};

size_t DocumentCount()
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    return docs.size();
}

void MenuCommand(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(GetMainFrame());
    GetMainFrame()->ProcessWindowEvent(event);
}

// Waits (running the event loop) until `done`, at most `seconds`.
bool SettleUntil(const std::function<bool()>& done, double seconds)
{
    const auto t0 = std::chrono::steady_clock::now();
    while (!done()) {
        if (Since(t0) > seconds)
            return false;
        Settle(nullptr, 1);
    }
    return true;
}

// The floor: one bare control and N documents built with the component's loader.
struct Floor {
    wxFrame* frame = nullptr;
    wxStyledTextCtrl* stc = nullptr;
    std::vector<void*> docs;

    Floor()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "floor", wxDefaultPosition, wxSize(1000, 760));
        stc = new wxStyledTextCtrl(frame, wxID_ANY);
        frame->Show();
        Settle(frame);
    }
    ~Floor()
    {
        Release();
        frame->Destroy();
        Settle(nullptr);
    }
    void Open(const std::vector<wxString>& paths)
    {
        for (const wxString& path : paths) {
            std::string bytes = ReadAll(path);
            auto* loader = reinterpret_cast<BenchLoader*>(stc->CreateLoader(static_cast<int>(bytes.size())));
            loader->AddData(bytes.data(), static_cast<int>(bytes.size()));
            void* doc = loader->ConvertToDocument();
            stc->SetDocPointer(doc);  // the control holds it too
            docs.push_back(doc);
        }
        Settle(frame);
    }
    void Show(size_t index)
    {
        stc->SetDocPointer(docs[index % docs.size()]);
        stc->Update();
    }
    void Release()
    {
        stc->SetDocPointer(nullptr);
        for (void* doc : docs)
            stc->ReleaseDocument(doc);
        docs.clear();
        Settle(frame);
    }
};

// For scale: a native notebook, one bare control per file.
double NotebookOpen(const std::vector<wxString>& paths)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "notebook", wxDefaultPosition, wxSize(1000, 760));
    auto* book = new wxNotebook(frame, wxID_ANY);
    frame->Show();
    Settle(frame);
    const auto t0 = std::chrono::steady_clock::now();
    for (const wxString& path : paths) {
        auto* stc = new wxStyledTextCtrl(book, wxID_ANY);
        const std::string bytes = ReadAll(path);
        stc->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
        book->AddPage(stc, path.AfterLast('/'), true);
    }
    Settle(frame);
    const double seconds = Since(t0);
    frame->Destroy();
    Settle(nullptr);
    return seconds;
}

struct Figures {
    std::vector<double> editor, floor, ratio;
    void Add(double e, double f)
    {
        editor.push_back(e);
        floor.push_back(f);
        ratio.push_back(e / f);
    }
};

void Print(const char* what, size_t count, const Figures& f, double perUnit, const char* unit)
{
    const bench::Spread e = bench::Stats(f.editor), fl = bench::Stats(f.floor), r = bench::Stats(f.ratio);
    std::printf("%5zu docs  %-22s editor min %9.1f median %9.1f max %9.1f ms (%7.3f ms per %s)  floor median %8.1f ms  "
                "ratio min %.1f median %.1f max %.1f\n",
                count, what, e.min * 1000, e.median * 1000, e.max * 1000, e.median * 1000 / perUnit, unit,
                fl.median * 1000, r.min, r.median, r.max);
}

// Resident memory of a fresh start, with N documents open and after Close All,
// in this process (run as a child of the benchmark).
int MeasureMemory(size_t count, const fs::path& files)
{
    const std::vector<wxString> paths = MakeFiles(files, count);
    Editor editor({});
    if (!editor.Ok())
        return 1;
    malloc_trim(0);
    const size_t fresh = ResidentBytes();
    const size_t freshInUse = mallinfo2().uordblks;
    editor.App()->OpenDocumentFile(paths.front());  // the first document's one-time costs
    MenuCommand(cmd::ID_FILE_CLOSE_ALL);
    Settle(GetMainFrame());
    for (const wxString& path : paths)
        editor.App()->OpenDocumentFile(path);
    Settle(GetMainFrame());
    const size_t open = ResidentBytes();
    MenuCommand(cmd::ID_FILE_CLOSE_ALL);
    SettleUntil([] { return DocumentCount() == 0; }, 600);
    Settle(GetMainFrame());
    const size_t closed = ResidentBytes();
    const size_t closedInUse = mallinfo2().uordblks;
    malloc_trim(0);
    const size_t trimmed = ResidentBytes();
    std::printf("%zu %zu %zu %zu %zu %zu\n", fresh, open, closed, trimmed, freshInUse, closedInUse);
    return 0;
}

std::string ProgramPath()
{
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void PrintMemory(size_t count)
{
    // Run as the editor runs: its executable starts with the toolkit's small
    // objects in the system allocator (the choice is read when loading).
    const std::string command = ProgramPath() + " --memory " + std::to_string(count);
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return;
    size_t fresh = 0, open = 0, closed = 0, trimmed = 0, freshInUse = 0, closedInUse = 0;
    const int got =
        std::fscanf(pipe, "%zu %zu %zu %zu %zu %zu", &fresh, &open, &closed, &trimmed, &freshInUse, &closedInUse);
    ::pclose(pipe);
    if (got != 6) {
        std::printf("%5zu docs  memory: the measuring process failed\n", count);
        return;
    }
    const double mb = 1048576.0;
    std::printf("%5zu docs  resident memory: fresh start %.1f MB, %zu documents open %.1f MB, after Close All %.1f MB "
                "(%.1f MB above the fresh start; goal: within 10 MB); handed back by malloc_trim after that: %.1f MB "
                "more; allocated and not freed: %.1f MB more than at the fresh start\n",
                count, fresh / mb, count, open / mb, closed / mb,
                (static_cast<double>(closed) - static_cast<double>(fresh)) / mb,
                (static_cast<double>(closed) - static_cast<double>(trimmed)) / mb,
                (static_cast<double>(closedInUse) - static_cast<double>(freshInUse)) / mb);
}

}  // namespace

int main(int argc, char** argv)
{
    const bool memoryChild = argc > 2 && std::string(argv[1]) == "--memory";
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path files = fs::temp_directory_path() / "quillet-bench-many";
    const fs::path home = MakeHome(memoryChild ? "quillet-bench-many-memory" : "quillet-bench-many");
    const char* panes = std::getenv("QUILLET_BENCH_PANES");
    const bool panesShown = !(panes && std::string(panes) == "hidden");
    WriteSettings(home, panesShown);
    if (!bench::StartWx(memoryChild ? 1 : argc, argv))
        return 1;
    NoAnswers box;
    NoPrompt prompt;
    SetMessageBox(&box);
    SetDocumentPrompt(&prompt);
    if (memoryChild) {
        const int rc = MeasureMemory(static_cast<size_t>(std::atol(argv[2])), files);
        std::error_code ec;
        fs::remove_all(home, ec);
        return rc;
    }

    std::vector<size_t> counts;
    {
        const char* env = std::getenv("QUILLET_BENCH_COUNTS");
        std::stringstream list(env && *env ? env : "100,1000,3000");
        for (std::string item; std::getline(list, item, ',');)
            if (std::atol(item.c_str()) > 0)
                counts.push_back(static_cast<size_t>(std::atol(item.c_str())));
    }
    const int runsSmall = static_cast<int>(bench::EnvCount("QUILLET_BENCH_RUNS", 3));
    const size_t switches = static_cast<size_t>(std::max(1L, bench::EnvCount("QUILLET_BENCH_SWITCHES", 20)));
    std::printf("Many documents: small C files opened, switched and closed in the real main window (%s), against "
                "bare wxStyledTextCtrl documents loaded in a loop and shown in one control\n",
                panesShown ? "default panes shown" : "all panes hidden");
    int failed = 0;
    double perDocFirst[2] = {0, 0};
    for (size_t count : counts) {
        const std::vector<wxString> paths = MakeFiles(files, count);
        const int runs = count > 1000 ? 1 : runsSmall;
        Figures cmdline, handover, next, closeAll;
        double startNone = 0;
        for (int r = 0; r < runs; ++r) {
            // The floor's run goes first in every other round.
            const bool floorFirst = r % 2 == 1;
            double floorOpen = 0, floorSwitch = 0, floorClose = 0;
            auto runFloor = [&] {
                malloc_trim(0);
                Floor floor;
                auto t0 = std::chrono::steady_clock::now();
                floor.Open(paths);
                floorOpen = Since(t0);
                t0 = std::chrono::steady_clock::now();
                for (int i = 1; i <= 20; ++i)
                    floor.Show(count - 1 + i);
                floorSwitch = Since(t0) / 20;
                t0 = std::chrono::steady_clock::now();
                floor.Release();
                floorClose = Since(t0);
            };
            if (floorFirst)
                runFloor();
            // From the command line: the whole start with the N files named.
            malloc_trim(0);
            {
                auto t0 = std::chrono::steady_clock::now();
                Editor none({});
                startNone = Since(t0);
            }
            double cmdSeconds = 0, handSeconds = 0, nextSeconds = 0, closeSeconds = 0;
            {
                malloc_trim(0);
                auto t0 = std::chrono::steady_clock::now();
                Editor editor(paths);
                cmdSeconds = Since(t0);
                if (!editor.Ok() || DocumentCount() != count) {
                    std::fprintf(stderr, "the command line opened %zu of %zu documents\n", DocumentCount(), count);
                    ++failed;
                }
            }
            {
                // Handed over: the running instance receives the list a second start sends.
                malloc_trim(0);
                Editor editor({});
                const std::string message = SingleInstance::BuildMessage(paths, wxString());
                const std::string socket = SingleInstance::SocketPath().utf8_string();
                std::atomic<bool> sent{false};
                auto t0 = std::chrono::steady_clock::now();
                std::thread sender([&] {
                    platform::SendToLocalServer(socket, message, 600000);
                    sent = true;
                });
                const bool all = SettleUntil([&] { return sent && DocumentCount() == count; }, 1800);
                Settle(GetMainFrame());
                handSeconds = Since(t0);
                sender.join();
                if (!all) {
                    std::fprintf(stderr, "the hand-over opened %zu of %zu documents\n", DocumentCount(), count);
                    ++failed;
                }
                // Window > Next Window, twenty times (or as many as asked).
                t0 = std::chrono::steady_clock::now();
                for (size_t i = 0; i < switches; ++i) {
                    MenuCommand(cmd::ID_NEXT_WINDOW);
                    Settle(GetMainFrame());
                }
                nextSeconds = Since(t0) / static_cast<double>(switches);
                t0 = std::chrono::steady_clock::now();
                MenuCommand(cmd::ID_FILE_CLOSE_ALL);
                SettleUntil([] { return DocumentCount() == 0; }, 1800);
                Settle(GetMainFrame());
                closeSeconds = Since(t0);
            }
            if (!floorFirst)
                runFloor();
            cmdline.Add(cmdSeconds, floorOpen);
            handover.Add(handSeconds, floorOpen);
            next.Add(nextSeconds, floorSwitch);
            closeAll.Add(closeSeconds, floorClose);
        }
        std::printf("%5zu docs  start with no file %.1f ms; native notebook of bare controls %.1f ms\n", count,
                    startNone * 1000, NotebookOpen(paths) * 1000);
        Print("command line", count, cmdline, static_cast<double>(count), "doc");
        Print("hand-over", count, handover, static_cast<double>(count), "doc");
        Print("Next Window", count, next, 1, "switch");
        Print("Close All", count, closeAll, static_cast<double>(count), "doc");
        const double perDoc[2] = {bench::Median(cmdline.editor) / count, bench::Median(handover.editor) / count};
        if (perDocFirst[0] == 0) {
            perDocFirst[0] = perDoc[0];
            perDocFirst[1] = perDoc[1];
        } else {
            std::printf("%5zu docs  time per document against the first count: command line %.2f, hand-over %.2f "
                        "(goal <= 1.5); hand-over / command line %.2f (goal <= 1.2)\n",
                        count, perDoc[0] / perDocFirst[0], perDoc[1] / perDocFirst[1],
                        bench::Median(handover.editor) / bench::Median(cmdline.editor));
        }
    }
    const char* memory = std::getenv("QUILLET_BENCH_MEMORY");
    if (!(memory && std::string(memory) == "0")) {
        for (size_t count : counts)
            PrintMemory(count);
    }
    bench::PrintPeakMemory();
    std::error_code ec;
    fs::remove_all(home, ec);
    return failed ? 1 : 0;
}
