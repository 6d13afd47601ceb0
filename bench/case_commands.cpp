// The five case commands of the Format menu on a whole document, run as the
// menu runs them (a menu event to the view on a selection of the whole text, so
// no question is asked), until the changed text is painted, against the floor:
// one pass over the same text that builds the new text and replaces the whole
// text once with the component's modification notifications masked. Documents
// of 1, 10 and 100 MB with non-ASCII letters; each command alternates with the
// floor, and the ratio of each pair is printed as min / median / max.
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

namespace {

std::string MakeText(size_t size) {
    const std::string line =
        "int caf\xC3\xA9_count = 0; // the stra\xC3\x9F" "e of \xC3\xA9" "clair. next sentence here. A B c\n";
    std::string text;
    text.reserve(size + line.size());
    while (text.size() < size) text += line;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1000, 760));
    auto* view = new CQuilletEditorView;
    view->CreateControl(frame);
    frame->Show();
    const std::vector<bench::MenuCommand> commands = {
        {"Upper case", cmd::ID_UPPER_CASE}, {"Lower case", cmd::ID_LOWER_CASE},
        {"Capitalize", cmd::ID_CAPITALIZE}, {"Sentensize", cmd::ID_SENTENSIZE},
        {"Invert case", cmd::ID_INVERT_CASE},
    };
    bench::RunMenuCommands(*view, commands, "case commands on the whole text", "QUILLET_BENCH_CASE", MakeText, true);
    delete view;
    frame->Destroy();
    bench::PrintPeakMemory();
    wxEntryCleanup();
    return 0;
}
