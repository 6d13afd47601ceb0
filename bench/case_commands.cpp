// The five case commands of the Format menu on a whole document, run as the
// menu runs them (a menu event to the view, nothing selected, the question
// answered yes), until the changed text is painted and the idle work it left
// is done, against the floor: one pass over the same text that builds the new
// text and replaces the whole text once with the component's modification
// notifications masked, painted, idle work done. The road, the text (source
// lines with letters outside ASCII) and the floor are those of the
// whole-document commands benchmark, so that To Upper Case reads the same in
// both. Documents of 1, 10 and 100 MB; each command alternates with the floor,
// and the ratio of each pair is printed as min / median / max.
// Goal: each within 3 times the floor.
//   QUILLET_BENCH_CASE_MB    size of the largest document (default 100)
//   QUILLET_BENCH_CASE_RUNS  runs of each side (default 3)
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
        {"Upper case", cmd::ID_UPPER_CASE}, {"Lower case", cmd::ID_LOWER_CASE},
        {"Capitalize", cmd::ID_CAPITALIZE}, {"Sentensize", cmd::ID_SENTENSIZE},
        {"Invert case", cmd::ID_INVERT_CASE},
    };
    bench::RunMenuCommands(*view, commands, "case commands on the whole text", "QUILLET_BENCH_CASE", bench::SourceText,
                            false);
    delete view;
    frame->Destroy();
    SetDocumentPrompt(nullptr);
    bench::PrintPeakMemory();
    wxEntryCleanup();
    return 0;
}
