// The whole-document commands of the Format and Edit menus, run as the menu runs
// them (a menu event to the view, nothing selected, the question answered yes),
// until the changed text is painted and the idle work it left is done, against
// the floor: one pass over the same document that builds the new text and
// replaces the whole text once with the component's modification notifications
// masked, painted, idle work done. The text is source lines with tab and space
// indentation, trailing blanks, runs of blank lines and letters outside ASCII,
// the same as the case commands benchmark's. Documents of 1, 10 and 100 MB;
// each command alternates with the floor, and the ratio of each pair is printed
// as min / median / max. Goal: each within 3 times the floor.
//   QUILLET_BENCH_DOC_MB    size of the largest document (default 100)
//   QUILLET_BENCH_DOC_RUNS  runs of each side (default 3)
#include "BenchSupport.h"
#include "core/CommandIds.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    bench::YesPrompt prompt;
    SetDocumentPrompt(&prompt);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 760));
    auto* view = new CQuilletEditorView;
    view->CreateControl(frame);
    frame->Show();
    const std::vector<bench::MenuCommand> commands = {
        {"Tabs to spaces", cmd::ID_TAB_TO_SPACES},
        {"Spaces to tabs", cmd::ID_SPACES_TO_TAB},
        {"Leading spaces to tabs", cmd::ID_SPACES_TO_LEADING_TAB},
        {"Trim trailing spaces", cmd::ID_TRIM_TRAILING_SPACES},
        {"Trim trailing tabs", cmd::ID_TRIM_TRAILING_TABS},
        {"Remove blank lines", cmd::ID_REMOVE_BLANK_LINE},
        {"Remove duplicate blank lines", cmd::ID_REMOVE_DUPLICATE_BLANK_LINE},
        {"Upper case", cmd::ID_UPPER_CASE},
        {"Invert case", cmd::ID_INVERT_CASE},
        {"Line ends to Dos", cmd::ID_EOL_DOS},
    };
    bench::RunMenuCommands(*view, commands, "whole-document commands", "QUILLET_BENCH_DOC", bench::SourceText, false);
    delete view;
    frame->Destroy();
    SetDocumentPrompt(nullptr);
    bench::PrintPeakMemory();
    wxEntryCleanup();
    return 0;
}
