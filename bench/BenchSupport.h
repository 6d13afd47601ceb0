// What the benchmarks share: starting wx, the editor's document template and
// shipped language files, the component's loader interface, and the figures
// (median, min / median / max) they print.
#pragma once

#include "app/QuilletEditorApp.h"
#include "core/AppSettings.h"
#include "core/LanguageFiles.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/MainFrame.h"
#include "platform/Memory.h"

#include <unistd.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The component's loader interface (create-loader message); outside any unnamed
// namespace so that the compiler cannot conclude that nothing implements it.
class BenchLoader {
public:
    virtual int Release() = 0;
    virtual int AddData(char* data, int length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~BenchLoader() = default;
};

namespace bench {

// Starts wx with a plain application object; false (with a message) when there
// is no display. Output is line-buffered so that a long run shows its progress.
inline bool StartWx(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start wx (is there a display?)\n");
        return false;
    }
    return true;
}

// A positive whole number from the environment, or the fallback.
// Points HOME and the XDG folders into a fresh folder of its own, so that the
// editor started afterwards reads and writes nothing of the user's; with a
// settings text, that is the editor's settings file there.
inline std::filesystem::path Sandbox(const std::string& name, const char* settingsXml = nullptr) {
    namespace fs = std::filesystem;
    const fs::path sandbox = fs::temp_directory_path() / ("quillet-bench-" + name + "-" + std::to_string(::getpid()));
    fs::create_directories(sandbox / "XDG_CONFIG_HOME" / "Quillet Editor");
    for (const char* var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        ::setenv(var, (sandbox / var).c_str(), 1);
    if (settingsXml) std::ofstream(sandbox / "XDG_CONFIG_HOME" / "Quillet Editor" / "settings.xml") << settingsXml;
    return sandbox;
}

inline long EnvCount(const char* name, long fallback) {
    const char* env = std::getenv(name);
    return env && *env ? std::max(1L, std::atol(env)) : fallback;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

inline Spread Stats(const std::vector<double>& v) {
    Spread s;
    if (v.empty()) return s;
    s.min = *std::min_element(v.begin(), v.end());
    s.max = *std::max_element(v.begin(), v.end());
    s.median = Median(v);
    return s;
}

// The most memory the process has held so far (the kernel's high-water mark,
// VmHWM), in MB; -1 when it cannot be read.
inline long PeakMemoryMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6) / 1024;
    return -1;
}

// The line every benchmark ends with.
inline void PrintPeakMemory() { std::printf("peak memory: %ld MB (VmHWM)\n", PeakMemoryMb()); }

// The editor's own application object and main window inside a benchmark
// (which runs under a plain wx application and an event loop of its own): the
// road a user takes, with the settings of the sandbox the benchmark set up.
class RunningEditor {
public:
    bool Start() {
        wxAppConsole* benchApp = wxAppConsole::GetInstance();
        m_app = new CQuilletEditorApp;
        wxAppConsole::SetInstance(benchApp);
        m_app->SetCommandLine(wxArrayString());
        if (!m_app->InitInstance() || !GetMainFrame()) {
            std::fprintf(stderr, "the editor did not start\n");
            return false;
        }
        GetMainFrame()->SetSize(1000, 760);
        GetMainFrame()->Show();
        Pump();
        return true;
    }
    void Stop() {
        if (CMainFrame* frame = GetMainFrame()) {
            frame->Close();
            Pump();
        }
        if (CMainFrame* frame = GetMainFrame()) {
            frame->Destroy();
            Pump();
        }
        m_app->ExitInstance();
        wxAppConsole* benchApp = wxAppConsole::GetInstance();
        delete m_app;
        wxAppConsole::SetInstance(benchApp);
    }
    CQuilletEditorApp& App() { return *m_app; }
    // Pending events, the window system's events and idle work, a few rounds.
    static void Pump() {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        for (int round = 0; round < 3; ++round) {
            wxTheApp->ProcessPendingEvents();
            while (loop && loop->Pending()) loop->Dispatch();
            wxTheApp->ProcessIdle();
        }
    }

private:
    CQuilletEditorApp* m_app = nullptr;
};

// Until the window is done with what an event left: pending events, the window
// system's events and idle work, until no idle handler asks for more (at most
// `seconds`).
inline void UntilIdle(double seconds = 60) {
    const auto t0 = std::chrono::steady_clock::now();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (;;) {
        wxTheApp->ProcessPendingEvents();
        while (loop && loop->Pending()) loop->Dispatch();
        const bool more = wxTheApp->ProcessIdle();
        if ((!more && !wxTheApp->HasPendingEvents() && !(loop && loop->Pending())) ||
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() > seconds)
            return;
    }
}

// The floor of a command that changes the whole text: the document's bytes
// read, the new text built from them in one pass by `build`, and the whole
// text replaced once with every modification notification of the component
// masked (nothing is reported, so nothing is turned into strings), then the
// control painted and the idle work done. Returns seconds of wall time.
inline double MaskedOnePass(wxStyledTextCtrl& stc, const std::function<std::string(const char*, size_t)>& build) {
    const auto t0 = std::chrono::steady_clock::now();
    const int length = stc.GetLength();
    const std::string out = build(stc.GetCharacterPointer(), static_cast<size_t>(length));
    const int mask = stc.GetModEventMask();
    stc.SetModEventMask(0);
    stc.SetTargetStart(0);
    stc.SetTargetEnd(length);
    stc.ReplaceTargetRaw(out.data(), static_cast<int>(out.size()));
    stc.SetModEventMask(mask);
    stc.Update();
    UntilIdle();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Source-like text for the commands that change a whole document: tab and
// space indentation, trailing blanks, runs of blank lines, and letters outside
// ASCII in comments and strings (as a user's files have them).
inline std::string SourceText(size_t bytes) {
    const std::string chunk =
        "\tint value = compute(other, \"caf\xC3\xA9\");   \n"
        "\t\tif (value > 0) {\t\n"
        "        return value * 2;  \n"
        "\n"
        "\n"
        "    }\n"
        "\n"
        "// the stra\xC3\x9F" "e of \xC3\xA9" "clair. next sentence here. A B c\n";
    std::string text;
    text.reserve(bytes + chunk.size());
    while (text.size() < bytes) text += chunk;
    return text;
}

// ASCII letters to upper case, the pass most floors build.
inline std::string UpperPass(const char* text, size_t length) {
    std::string out(text, length);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

// Runs `a` and `b` `runs` times each, alternating which goes first, and gives
// their times and the ratio a / b of each pair. Each run starts with the
// memory the last one freed handed back to the system: a run that follows a
// run of its own side (the order alternates) would otherwise find its large
// buffers already mapped and skip the page faults every other run pays.
struct Paired {
    std::vector<double> a, b, ratio;
};
inline Paired Alternate(int runs, const std::function<double()>& a, const std::function<double()>& b) {
    Paired p;
    auto run = [](const std::function<double()>& side) {
        platform::ReturnFreedMemory();
        return side();
    };
    for (int r = 0; r < runs; ++r) {
        if (r % 2) {
            p.b.push_back(run(b));
            p.a.push_back(run(a));
        } else {
            p.a.push_back(run(a));
            p.b.push_back(run(b));
        }
        p.ratio.push_back(p.a.back() / p.b.back());
    }
    return p;
}

// Answers every question yes (a whole-document command's "Convert whole
// document...?").
class YesPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_YES; }
    void Report(const wxString&, const wxString&, long) override {}
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

// A menu command of the view that changes the whole text.
struct MenuCommand {
    const char* name;
    int id;
};

// Runs each menu command on documents of 1, 10 and `largest` MB made by
// `makeText` (`selectAll`: on a selection of the whole text, otherwise with
// nothing selected), timed from the menu event until the changed text is
// painted and the idle work it left is done, alternating with the floor: one
// pass building the new text (ASCII letters to upper case) and replacing the
// whole text once with the component's modification notifications masked,
// painted, idle work done. Prints one line per size and command with the ratio
// as min / median / max.
//   <envPrefix>_MB    size of the largest document (default 100)
//   <envPrefix>_RUNS  runs of each side (default 3)
inline void RunMenuCommands(CQuilletEditorView& view, const std::vector<MenuCommand>& commands, const char* what,
                            const std::string& envPrefix, const std::function<std::string(size_t)>& makeText,
                            bool selectAll) {
    CScintillaCtrl& ctrl = view.GetCtrl();
    wxStyledTextCtrl& stc = *view.GetStc();
    const size_t largest = static_cast<size_t>(EnvCount((envPrefix + "_MB").c_str(), 100));
    const int runs = static_cast<int>(EnvCount((envPrefix + "_RUNS").c_str(), 3));
    std::vector<size_t> sizes;
    for (size_t mb : {size_t(1), size_t(10), size_t(100)})
        if (mb < largest) sizes.push_back(mb);
    sizes.push_back(largest);
    std::printf("%s, %d alternating runs each\n", what, runs);
    std::printf("road: the menu command on %s, until the text is painted and the idle work is done\n",
                selectAll ? "a selection of the whole text" : "the whole document (nothing selected, asked and agreed)");
    std::printf("reference: one pass building the new text (ASCII letters to upper case) and replacing the whole "
                "text once with the component's modification notifications masked, on the same text, painted, "
                "idle work done\n");
    auto load = [&](const std::string& text) {
        ctrl.SetText(text);
        ctrl.SendMessage(SCI_EMPTYUNDOBUFFER);
        ctrl.SendMessage(SCI_GOTOPOS, 0);
        if (selectAll) ctrl.SetSel(0, ctrl.GetLength());
        stc.Update();
        UntilIdle();
    };
    for (size_t mb : sizes) {
        const std::string text = makeText(mb << 20);
        for (const MenuCommand& c : commands) {
            const Paired p = Alternate(
                runs,
                [&] {
                    load(text);
                    const auto t0 = std::chrono::steady_clock::now();
                    wxCommandEvent event(wxEVT_MENU, c.id);
                    view.ProcessEvent(event);
                    wxTheApp->ProcessPendingEvents();
                    stc.Update();
                    UntilIdle();
                    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                },
                [&] {
                    load(text);
                    return MaskedOnePass(stc, UpperPass);
                });
            const Spread t = Stats(p.a), f = Stats(p.b), r = Stats(p.ratio);
            std::printf("%4zu MB  %-30s %8.1f ms  %7.1f ms per MB  floor %8.1f ms  ratio min %.2f median %.2f max %.2f "
                        "(goal <= 3)\n",
                        mb, c.name, t.median * 1000, t.median * 1000 / mb, f.median * 1000, r.min, r.median, r.max);
        }
    }
}

// The shipped style.xml and keywords.xml beside the binary, as the editor loads
// them at start-up.
inline void LoadShippedLanguageFiles() {
    const std::string dir = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
    langdata::LoadLexerStylesFrom(*GetAppSettings(), wxString::FromUTF8(dir + "style.xml"), false);
    langdata::LoadKeywordsFrom(*GetAppSettings(), wxString::FromUTF8(dir + "keywords.xml"));
}

// A file of at least `megabytes` MB in the temporary folder, made of unit(0),
// unit(1), ...; kept between runs and made again only when it is too short.
inline std::string GeneratedFile(const std::string& name, size_t megabytes,
                                 const std::function<std::string(int)>& unit) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    const size_t bytes = megabytes << 20;
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) >= bytes) return path.string();
    std::string text;
    text.reserve(bytes + 4096);
    for (int n = 0; text.size() < bytes; ++n) text += unit(n);
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

// A document manager with the editor's document and view for every file.
inline wxDocManager* MakeEditorDocManager() {
    auto* manager = new wxDocManager;
    new wxDocTemplate(manager, "All", "*", "", "", "Text", "Editor", wxCLASSINFO(CQuilletEditorDoc),
                      wxCLASSINFO(CQuilletEditorView));
    return manager;
}

}  // namespace bench
