// Keystrokes in a large C document that is coloured and folded to its end, at
// the top, in the middle and at the end, in an editor view against the
// packaged control alone (its own C lexer and folder). A keystroke is timed
// from the key event to the typed line styled and folded again, with the
// notifications it raises. Three keys are timed: a character, Enter (a new
// line) and Backspace joining that line to the one above.
//
// Both controls hold the document at once and the rounds alternate between
// them, so that a change in the machine's load falls on both sides alike. Each
// round gives one ratio (median of the editor's keys over median of the
// control's); the ratios are printed as min / median / max over the rounds.
//   QUILLET_BENCH_TYPING_MB      size of the generated document in MB (default 100)
//   QUILLET_BENCH_TYPING_ROUNDS  rounds per place (default 9)
//   QUILLET_BENCH_TYPING_KEYS    keys of each kind per round (default 15)
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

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

void Pump() {
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending()) loop->Dispatch();
}

enum Kind { kChar, kEnter, kBack, kKinds };
const char* const kKindNames[kKinds] = {"character", "Enter", "Backspace"};

// One key as the toolkit delivers it, timed until the next paint's styling of
// the caret line is done.
double PressKey(wxStyledTextCtrl* stc, Kind kind) {
    const auto t0 = Clock::now();
    // Key-down first, as the toolkit sends it; a key it does not consume is
    // followed by its character.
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
    wxTheApp->ProcessPendingEvents();
    // What the next paint does: style the caret line again.
    const int line = stc->LineFromPosition(stc->GetCurrentPos());
    stc->Colourise(stc->PositionFromLine(line), stc->PositionFromLine(line + 1));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    Pump();
    return ms;
}

// The first empty line at or after `line` (the generated text has one after
// every function), or the last line.
int EmptyLineFrom(wxStyledTextCtrl* stc, int line) {
    const int count = stc->GetLineCount();
    for (; line < count - 1; ++line)
        if (stc->GetLineEndPosition(line) == stc->PositionFromLine(line)) return line;
    return count - 1;
}

// The caret to the start of `line` and the keyboard focus to the control.
void Place(wxStyledTextCtrl* stc, int line) {
    stc->GotoPos(stc->PositionFromLine(line));
    stc->SetFocus();
    Pump();
}

// One round at `line` in both controls: `keys` times Enter, Backspace joining
// the new line back, and a character, each key pressed in one control and then
// in the other (the order alternating), so that both meet the same machine.
void Round(wxStyledTextCtrl* const (&stc)[2], int line, int keys, std::vector<double> (&out)[2][kKinds]) {
    for (auto& side : out)
        for (auto& v : side) v.clear();
    for (wxStyledTextCtrl* c : stc) Place(c, line);
    for (int i = 0; i < keys; ++i) {
        for (int kind : {kEnter, kBack, kChar}) {
            for (int n = 0; n < 2; ++n) {
                const int side = (i + n) % 2;
                wxStyledTextCtrl* c = stc[side];
                if (wxWindow::FindFocus() != c) {
                    c->SetFocus();
                    Pump();
                }
                const int length = c->GetLength();
                out[side][kind].push_back(PressKey(c, static_cast<Kind>(kind)));
                if (kind == kBack && c->GetLength() != length - 1) {
                    std::fprintf(stderr, "Enter and Backspace did not give the text back\n");
                    std::exit(1);
                }
            }
        }
    }
    // The typed characters go again, untimed, so that every round finds the
    // same text.
    for (wxStyledTextCtrl* c : stc) {
        c->DeleteRange(c->PositionFromLine(line), keys);
        Pump();
    }
}

struct Figures {
    std::vector<double> own[kKinds], packaged[kKinds], ratio[kKinds];
};

void Print(const char* place, const Figures& f) {
    for (int k = 0; k < kKinds; ++k) {
        std::vector<double> r = f.ratio[k];
        std::sort(r.begin(), r.end());
        std::printf("%-7s %-9s  editor %.3f ms  control %.3f ms  ratio min %.2f median %.2f max %.2f\n", place,
                    kKindNames[k], bench::Median(f.own[k]), bench::Median(f.packaged[k]), r.front(), bench::Median(r), r.back());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    bench::LoadShippedLanguageFiles();
    wxDocManager* manager = bench::MakeEditorDocManager();
    const auto envInt = bench::EnvCount;
    const size_t mb = static_cast<size_t>(envInt("QUILLET_BENCH_TYPING_MB", 100));
    const int rounds = static_cast<int>(envInt("QUILLET_BENCH_TYPING_ROUNDS", 9));
    const int keys = static_cast<int>(envInt("QUILLET_BENCH_TYPING_KEYS", 15));
    const std::string path = MakeFile(mb);

    // The packaged control alone.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "packaged", wxDefaultPosition, wxSize(1000, 800));
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    frame->Show();
    {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        stc->AddTextRaw(bytes.data(), static_cast<int>(bytes.size()));
    }
    stc->SetLexer(wxSTC_LEX_CPP);
    stc->SetProperty("fold", "1");
    stc->Colourise(0, -1);
    stc->EmptyUndoBuffer();

    // The editor's view of the same file, styled and folded to the end.
    wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    auto* view = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr;
    if (!view) return 1;
    view->GetCtrl().SendMessage(4003 /* colourise */, 0, -1);
    wxStyledTextCtrl* own = view->GetStc();
    Pump();

    std::printf("keystrokes in a styled and folded %zu MB C document (%d lines), %d rounds of %d keys each\n", mb,
                stc->GetLineCount(), rounds, keys);
    std::printf("goal: editor median <= 1 ms and ratio editor / control <= 2\n");
    const struct {
        const char* name;
        double at;
    } places[] = {{"top", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    for (const auto& place : places) {
        // The same line in both: the documents are alike up to this point.
        const int line = EmptyLineFrom(stc, static_cast<int>(place.at * (stc->GetLineCount() - 1)));
        Figures f;
        wxStyledTextCtrl* const both[2] = {own, stc};
        // One round untimed: the caret, the line data and the caches move there.
        std::vector<double> times[2][kKinds];
        Round(both, line, 3, times);
        for (int r = 0; r < rounds; ++r) {
            Round(both, line, keys, times);
            for (int k = 0; k < kKinds; ++k) {
                f.own[k].insert(f.own[k].end(), times[0][k].begin(), times[0][k].end());
                f.packaged[k].insert(f.packaged[k].end(), times[1][k].begin(), times[1][k].end());
                f.ratio[k].push_back(bench::Median(times[0][k]) / bench::Median(times[1][k]));
                if (std::getenv("QUILLET_BENCH_TYPING_TRACE"))
                    std::fprintf(stderr, "round %d %s %s: editor %.3f control %.3f\n", r, place.name, kKindNames[k],
                                 bench::Median(times[0][k]), bench::Median(times[1][k]));
            }
        }
        Print(place.name, f);
    }
    frame->Destroy();
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    Pump();
    delete manager;
    std::error_code ec;
    fs::remove(path, ec);
    return 0;
}
