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

#include <chrono>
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
    CScintillaCtrl& ctrl = view->GetCtrl();
    wxStyledTextCtrl& stc = *view->GetStc();
    const struct {
        const char* name;
        int id;
    } commands[] = {
        {"Upper case", cmd::ID_UPPER_CASE}, {"Lower case", cmd::ID_LOWER_CASE},
        {"Capitalize", cmd::ID_CAPITALIZE}, {"Sentensize", cmd::ID_SENTENSIZE},
        {"Invert case", cmd::ID_INVERT_CASE},
    };
    const size_t largest = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_CASE_MB", 100));
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_CASE_RUNS", 3));
    std::vector<size_t> sizes;
    for (size_t mb : {size_t(1), size_t(10), size_t(100)})
        if (mb < largest) sizes.push_back(mb);
    sizes.push_back(largest);
    std::printf("case commands on the whole text, %d alternating runs each\n", runs);
    std::printf("reference: one pass building the new text (ASCII letters to upper case) and replacing the whole "
                "text once with the component's modification notifications masked, on the same text, painted\n");
    auto load = [&](const std::string& text) {
        ctrl.SetText(text);
        ctrl.SendMessage(2015 /* SCI_EMPTYUNDOBUFFER */);
        wxTheApp->ProcessPendingEvents();
    };
    for (size_t mb : sizes) {
        const std::string text = MakeText(mb << 20);
        for (const auto& c : commands) {
            const bench::Paired p = bench::Alternate(
                runs,
                [&] {
                    load(text);
                    ctrl.SetSel(0, ctrl.GetLength());
                    const auto t0 = std::chrono::steady_clock::now();
                    wxCommandEvent event(wxEVT_MENU, c.id);
                    view->ProcessEvent(event);
                    wxTheApp->ProcessPendingEvents();
                    stc.Update();
                    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                },
                [&] {
                    load(text);
                    return bench::MaskedOnePass(stc, bench::UpperPass);
                });
            const bench::Spread t = bench::Stats(p.a), f = bench::Stats(p.b), r = bench::Stats(p.ratio);
            std::printf("%4zu MB  %-12s %8.1f ms  floor %8.1f ms  ratio min %.2f median %.2f max %.2f (goal <= 3)\n", mb,
                        c.name, t.median * 1000, f.median * 1000, r.min, r.median, r.max);
        }
    }
    delete view;
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
