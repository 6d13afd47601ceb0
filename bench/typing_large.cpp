// Keystrokes in a large C document that is coloured and folded to its end, at
// the top, in the middle and at the end: the running editor (its main window
// with the document's tab, status bar, toolbars and idle work) against a bare
// wxStyledTextCtrl with the packaged C++ lexer and folding in a frame of its
// own. A key is timed from its key event until the next idle time has been
// handled and the window painted, each side's own: the processor time the
// program spends on it, which a busy machine disturbs less than wall time.
// Three keys: a character, Enter (a new line) and Backspace joining that line
// back.
//
// Both windows hold the document at once and each key goes to one and then the
// other, the order alternating, so that a change in the machine's load falls
// on both sides alike. Each round gives one ratio per key (median of the
// editor's keys over median of the bare control's); the ratios are printed as
// min / median / max over the rounds.
//
// The two windows stand side by side: the screen must be about 2040 pixels
// wide (make bench starts its display so).
//
// `bench_typing_large --bare FILE` is the bare control as a program of its own,
// for measuring both sides as whole processes (keys sent by the X server).
//   QUILLET_BENCH_TYPING_MB      size of the generated document in MB (default 100)
//   QUILLET_BENCH_TYPING_ROUNDS  rounds per place (default 9)
//   QUILLET_BENCH_TYPING_KEYS    keys of each kind per round (default 15)
#include "BenchSupport.h"

#include "app/QuilletEditorApp.h"
#include "core/MessageBoxes.h"
#include "mainframe/MainFrame.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string MakeFile(size_t megabytes) {
    return bench::GeneratedFile("quillet-bench-typing-" + std::to_string(megabytes) + ".c", megabytes, [](int n) {
        std::string text;
        const std::string id = std::to_string(n);
        text += "/* Computes the value of item " + id + ".\n   The result is cached. */\n";
        text += "static int compute_" + id + "(const struct item *it, int count)\n{\n";
        text += "    int total = 0;\n    for (int i = 0; i < count; ++i) {\n";
        text += "        if (it[i].flags & 3) {\n            total += it[i].value;  // weighted\n";
        text += "        } else {\n            printf(\"skip %d\\n\", i);\n        }\n    }\n    return total;\n}\n\n";
        return text;
    });
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bare control as the reference program: the file in a
// wxStyledTextCtrl with the packaged C++ lexer and folding.
wxStyledTextCtrl* BareControl(wxFrame* frame, const std::string& bytes) {
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    stc->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    stc->SetLexer(wxSTC_LEX_CPP);
    stc->SetProperty("fold", "1");
    stc->SetMarginType(2, wxSTC_MARGIN_SYMBOL);
    stc->SetMarginMask(2, wxSTC_MASK_FOLDERS);
    stc->SetMarginWidth(2, 16);
    stc->Colourise(0, -1);
    stc->EmptyUndoBuffer();
    stc->GotoPos(0);
    return stc;
}

class BareApp : public wxApp {
public:
    bool OnInit() override {
        if (argc < 3) return false;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxDefaultPosition, wxSize(1000, 760));
        wxStyledTextCtrl* stc = BareControl(frame, ReadAll(argv[2].ToStdString()));
        frame->Show();
        stc->SetFocus();
        return true;
    }
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Events already queued (deferred calls, the component's notifications).
void Pump() {
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending()) loop->Dispatch();
}

// One side of the comparison: a top-level window with its control, and whether
// the application's own idle work belongs to it (the editor's does).
struct Side {
    wxFrame* frame;
    wxStyledTextCtrl* stc;
    bool appIdle;
};

// What follows a key on one side until the program would wait again: queued
// events, idle time for that window (and the application, for the editor)
// until nobody asks for more, and the paint of everything the key changed.
void Settle(const Side& side) {
    Pump();
    for (int round = 0; round < 10; ++round) {
        wxIdleEvent idle;
        bool more = false;
        if (side.appIdle) {
            idle.SetEventObject(wxTheApp);
            wxTheApp->ProcessEvent(idle);
            more = idle.MoreRequested();
        }
        wxIdleEvent windows;
        more = side.frame->SendIdleEvents(windows) || more;
        Pump();
        if (!more) break;
    }
    side.frame->Update();
    Pump();
}

enum Kind { kChar, kEnter, kBack, kKinds };
const char* const kKindNames[kKinds] = {"character", "Enter", "Backspace"};

// One key as the toolkit delivers it, then the side settled; processor time.
double PressKey(const Side& side, Kind kind) {
    wxStyledTextCtrl* stc = side.stc;
    const double t0 = CpuMs();
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = kind == kChar ? int('X') : kind == kEnter ? int(WXK_RETURN) : int(WXK_BACK);
    down.SetEventObject(stc);
    if (!stc->GetEventHandler()->ProcessEvent(down) || down.GetSkipped()) {
        wxKeyEvent ch(wxEVT_CHAR);
        ch.m_keyCode = kind == kChar ? int('x') : down.m_keyCode;
        ch.m_uniChar = kind == kChar ? 'x' : kind == kEnter ? '\r' : '\b';
        ch.SetEventObject(stc);
        stc->GetEventHandler()->ProcessEvent(ch);
    }
    Settle(side);
    return CpuMs() - t0;
}

// The first empty line at or after `line` (the generated text has one after
// every function), or the last line.
int EmptyLineFrom(wxStyledTextCtrl* stc, int line) {
    const int count = stc->GetLineCount();
    for (; line < count - 1; ++line)
        if (stc->GetLineEndPosition(line) == stc->PositionFromLine(line)) return line;
    return count - 1;
}

void Place(const Side& side, int line) {
    side.stc->GotoPos(side.stc->PositionFromLine(line));
    side.stc->SetFocus();
    Settle(side);
}

// One round at `line`: `keys` times Enter, Backspace joining the new line back,
// and a character, each key pressed on one side and then on the other.
void Round(const Side (&sides)[2], int line, int keys, std::vector<double> (&out)[2][kKinds]) {
    for (auto& side : out)
        for (auto& v : side) v.clear();
    for (const Side& s : sides) Place(s, line);
    for (int i = 0; i < keys; ++i) {
        for (int kind : {kEnter, kBack, kChar}) {
            for (int n = 0; n < 2; ++n) {
                const int index = (i + n) % 2;
                const Side& s = sides[index];
                if (wxWindow::FindFocus() != s.stc) {
                    s.stc->SetFocus();
                    Settle(s);
                }
                const int length = s.stc->GetLength();
                out[index][kind].push_back(PressKey(s, static_cast<Kind>(kind)));
                if (kind == kBack && s.stc->GetLength() != length - 1) {
                    std::fprintf(stderr, "Enter and Backspace did not give the text back\n");
                    std::exit(1);
                }
            }
        }
    }
    // The typed characters go again, untimed, so that every round finds the
    // same text.
    for (const Side& s : sides) {
        s.stc->DeleteRange(s.stc->PositionFromLine(line), keys);
        Settle(s);
    }
}

struct Figures {
    std::vector<double> own[kKinds], bare[kKinds], ratio[kKinds];
};

void Print(const char* place, const Figures& f) {
    for (int k = 0; k < kKinds; ++k) {
        const bench::Spread r = bench::Stats(f.ratio[k]);
        std::printf("%-7s %-9s  editor %.3f ms  bare %.3f ms  ratio min %.2f median %.2f max %.2f (goal <= 1.2)\n",
                    place, kKindNames[k], bench::Median(f.own[k]), bench::Median(f.bare[k]), r.min, r.median, r.max);
    }
}

// Answers the question before opening a file over the size limit.
class YesBox : public IMessageBox {
public:
    int Ask(const wxString&, const wxString&, long, const std::vector<wxString>&) override { return 0; }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override {
        return wxID_CANCEL;
    }
};

// A private HOME, so that the editor starts with its installed settings.
fs::path SandboxHome() {
    fs::path home = fs::temp_directory_path() / ("quillet-bench-typing-home-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config");
    fs::create_directories(home / "run");
    fs::permissions(home / "run", fs::perms::owner_all);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
    return home;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--bare") {
        wxApp::SetInstance(new BareApp);
        return wxEntry(argc, argv);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const fs::path home = SandboxHome();
    const size_t mb = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_TYPING_MB", 100));
    const int rounds = static_cast<int>(bench::EnvCount("QUILLET_BENCH_TYPING_ROUNDS", 9));
    const int keys = static_cast<int>(bench::EnvCount("QUILLET_BENCH_TYPING_KEYS", 15));
    const std::string path = MakeFile(mb);

    // The editor is the application, started as the program starts it.
    auto* app = new CQuilletEditorApp;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv) || !app->CallOnInit()) {
        std::fprintf(stderr, "cannot start the editor (is there a display?)\n");
        return 1;
    }
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    YesBox yes;
    SetMessageBox(&yes);
    wxDocument* doc = app->OpenDocumentFile(wxString::FromUTF8(path));
    auto* view = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr;
    CMainFrame* mainFrame = GetMainFrame();
    if (!view || !mainFrame) return 1;
    // The two windows side by side, so that neither covers the other (a
    // covered window would be painted again whenever the other one moves).
    mainFrame->SetSize(0, 0, 1000, 760);
    view->GetCtrl().SendMessage(SCI_COLOURISE, 0, -1);
    Pump();

    auto* bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(1010, 0), wxSize(1000, 760));
    wxStyledTextCtrl* bare = BareControl(bareFrame, ReadAll(path));
    bareFrame->Show();
    Settle({mainFrame, view->GetStc(), true});
    // The same area of text on both sides: the editor's control shares its
    // window with tabs, toolbars and the status bar.
    bareFrame->SetClientSize(view->GetStc()->GetSize());
    // In the editor's font, so that as many lines show on both sides.
    bare->StyleSetFont(wxSTC_STYLE_DEFAULT, view->GetStc()->StyleGetFont(wxSTC_STYLE_DEFAULT));
    bare->StyleClearAll();
    Pump();

    const Side sides[2] = {{mainFrame, view->GetStc(), true}, {bareFrame, bare, false}};
    std::printf("keystrokes in a styled and folded %zu MB C document (%d lines), %d rounds of %d keys each\n", mb,
                bare->GetLineCount(), rounds, keys);
    std::printf("reference: a bare wxStyledTextCtrl with the packaged C++ lexer and folding in a frame of its own; "
                "each side timed from the key event until its idle work is done and its window painted "
                "(processor time), the keys alternating between the sides\n");
    const struct {
        const char* name;
        double at;
    } places[] = {{"top", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    for (const auto& place : places) {
        const int line = place.at == 0.0 ? 0 : EmptyLineFrom(bare, static_cast<int>(place.at * (bare->GetLineCount() - 1)));
        Figures f;
        std::vector<double> times[2][kKinds];
        Round(sides, line, 3, times);  // untimed: the caret, line data and caches move there
        for (int r = 0; r < rounds; ++r) {
            Round(sides, line, keys, times);
            for (int k = 0; k < kKinds; ++k) {
                f.own[k].insert(f.own[k].end(), times[0][k].begin(), times[0][k].end());
                f.bare[k].insert(f.bare[k].end(), times[1][k].begin(), times[1][k].end());
                f.ratio[k].push_back(bench::Median(times[0][k]) / bench::Median(times[1][k]));
            }
        }
        Print(place.name, f);
    }
    SetMessageBox(nullptr);
    doc->Modify(false);
    bench::PrintPeakMemory();
    std::fflush(stdout);
    // The editor's shut-down (saving its session) is no part of the figures.
    std::error_code ec;
    fs::remove_all(home, ec);
    std::_Exit(0);
}
