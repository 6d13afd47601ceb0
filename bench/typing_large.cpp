// One keystroke in a large C document that is coloured and folded to its end,
// at the top and at the end, in an editor view against the packaged control
// alone (its own C lexer and folder). A keystroke is timed from the key event
// to the typed line styled and folded again, with the notifications it raises.
//   QUILLET_BENCH_TYPING_MB  size of the generated document in MB (default 100)
#include "core/AppSettings.h"
#include "core/LanguageFiles.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"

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
    const fs::path path = fs::temp_directory_path() / ("quillet-bench-typing-" + std::to_string(megabytes) + ".c");
    if (fs::exists(path) && fs::file_size(path) >= (megabytes << 20)) return path.string();
    std::string text;
    text.reserve((megabytes << 20) + 4096);
    for (int n = 0; text.size() < (megabytes << 20); ++n) {
        const std::string id = std::to_string(n);
        text += "/* Computes the value of item " + id + ".\n   The result is cached. */\n";
        text += "static int compute_" + id + "(const struct item *it, int count)\n{\n";
        text += "    int total = 0;\n    for (int i = 0; i < count; ++i) {\n";
        text += "        if (it[i].flags & 3) {\n            total += it[i].value;  // weighted\n";
        text += "        } else {\n            printf(\"skip %d\\n\", i);\n        }\n    }\n    return total;\n}\n\n";
    }
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

void Pump() {
    wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        while (loop->Pending()) loop->Dispatch();
}

// Median time of typing `count` characters at the caret, in milliseconds.
double TypeAt(wxStyledTextCtrl* stc, int pos, int count) {
    stc->GotoPos(pos);
    stc->SetFocus();
    Pump();
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = 'x';
        key.m_uniChar = 'x';
        key.SetEventObject(stc);
        stc->GetEventHandler()->ProcessEvent(key);
        wxTheApp->ProcessPendingEvents();
        // What the next paint does: style the typed line again.
        const int line = stc->LineFromPosition(stc->GetCurrentPos());
        stc->Colourise(stc->PositionFromLine(line), stc->PositionFromLine(line + 1));
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        Pump();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    const std::string dir = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    langdata::LoadLexerStylesFrom(*GetAppSettings(), wxString::FromUTF8(dir + "style.xml"), false);
    langdata::LoadKeywordsFrom(*GetAppSettings(), wxString::FromUTF8(dir + "keywords.xml"));
    auto* manager = new wxDocManager;
    new wxDocTemplate(manager, "All", "*", "", "", "Text", "Editor", wxCLASSINFO(CQuilletEditorDoc),
                      wxCLASSINFO(CQuilletEditorView));
    const char* env = std::getenv("QUILLET_BENCH_TYPING_MB");
    const size_t mb = env && *env ? std::max(1L, std::atol(env)) : 100;
    const std::string path = MakeFile(mb);
    const int keys = 41;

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
    const double packagedTop = TypeAt(stc, stc->PositionFromLine(5), keys);
    const double packagedEnd = TypeAt(stc, stc->GetLength(), keys);
    frame->Destroy();
    Pump();

    // The editor's view of the same file, styled and folded to the end.
    wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
    auto* view = doc ? dynamic_cast<CScintillaView*>(doc->GetFirstView()) : nullptr;
    if (!view) return 1;
    view->GetCtrl().SendMessage(4003 /* colourise */, 0, -1);
    Pump();
    const double ownTop = TypeAt(view->GetStc(), view->GetStc()->PositionFromLine(5), keys);
    const double ownEnd = TypeAt(view->GetStc(), view->GetStc()->GetLength(), keys);
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    Pump();

    std::printf("one keystroke in a styled and folded %zu MB C document, median of %d, ms\n", mb, keys);
    std::printf("at the top:  editor %.3f  packaged control %.3f  ratio %.2f (goal: <= 1 ms and <= 2)\n", ownTop,
                packagedTop, ownTop / packagedTop);
    std::printf("at the end:  editor %.3f  packaged control %.3f  ratio %.2f (goal: <= 1 ms and <= 2)\n", ownEnd,
                packagedEnd, ownEnd / packagedEnd);
    delete manager;
    fs::remove(path);
    return 0;
}
