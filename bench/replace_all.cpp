// Replace All in an open document on the user's road: the editor's main window,
// the Replace tab of the Search dialog filled in and left at its defaults (so
// the search ignores case), the Replace All button, and the box that reports
// the count (answered as soon as it shows), until the replaced text is
// painted. The floor: one pass over the same document that finds the text
// ignoring case, builds the new text and replaces the whole text once with the
// component's modification notifications masked. Documents of 1, 10 and 100
// MB; the two sides alternate, and the ratio of each pair is printed as
// min / median / max. Goal: within 3 times the floor.
//   QUILLET_BENCH_REPLACE_MB    size of the largest document (default 100)
//   QUILLET_BENCH_REPLACE_RUNS  runs of each side (default 5)
#include "BenchSupport.h"

#include "component/ScintillaCtrl.h"
#include "core/CommandIds.h"
#include "search/TovDlgFindBase.h"
#include "search/TovDlgReplace.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Source-like lines with a match about every 60 bytes.
std::string MakeFile(size_t megabytes) {
    return bench::GeneratedFile("quillet-bench-replace-" + std::to_string(megabytes) + ".txt", megabytes, [](int) {
        return std::string("    int value = compute(other, \"text\"); // comment 12345\n");
    });
}

// Every occurrence of `from` (lower-case ASCII), in any case, replaced by `to`.
std::string ReplaceEveryIgnoringCase(const char* text, size_t length, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(length + length / 4);
    const std::string_view all(text, length);
    const auto equalAt = [&](size_t at) {
        for (size_t k = 1; k < from.size(); ++k)
            if ((all[at + k] | 0x20) != from[k]) return false;
        return true;
    };
    size_t copied = 0;
    for (size_t at = 0; at + from.size() <= length; ++at) {
        if ((all[at] | 0x20) != from[0] || !equalAt(at)) continue;
        out.append(all.substr(copied, at - copied));
        out += to;
        at += from.size() - 1;
        copied = at + 1;
    }
    out.append(all.substr(copied));
    return out;
}

// Answers every modal box as soon as it shows, with its first button (the
// count box has only OK), as a user's click would.
class BoxAnswerer : public wxEventFilter {
public:
    BoxAnswerer() { wxEvtHandler::AddFilter(this); }
    ~BoxAnswerer() override { wxEvtHandler::RemoveFilter(this); }
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown()) {
            auto* box = wxDynamicCast(event.GetEventObject(), wxDialog);
            if (box && box->IsModal()) {
                ++answered;
                box->CallAfter([box] {
                    if (box->IsModal()) box->EndModal(0);
                });
            }
        }
        return Event_Skip;
    }
    int answered = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // The editor runs in a sandbox of its own (settings, history, caches).
    const fs::path sandbox = bench::Sandbox("replace");
    if (!bench::StartWx(argc, argv)) return 1;
    const size_t largest = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_REPLACE_MB", 100));
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_REPLACE_RUNS", 5));
    std::vector<size_t> sizes;
    for (size_t mb : {size_t(1), size_t(10), size_t(100)})
        if (mb < largest) sizes.push_back(mb);
    sizes.push_back(largest);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        bench::RunningEditor editor;
        if (!editor.Start()) return 1;
        CMainFrame* frame = GetMainFrame();
        BoxAnswerer answerer;
        std::printf("Replace All of \"compute\" by \"evaluate_now\" from the Search dialog (its defaults: case ignored) "
                    "in an open document until painted, the count box answered, %d alternating runs each\n", runs);
        std::printf("reference: one pass finding the text ignoring case, building the new text and replacing the "
                    "whole text once with the component's modification notifications masked, on the same document, "
                    "painted\n");
        for (size_t mb : sizes) {
            const std::string path = MakeFile(mb);
            wxDocument* doc = editor.App().OpenDocumentFile(wxString::FromUTF8(path));
            bench::RunningEditor::Pump();
            auto* view = doc ? dynamic_cast<CQuilletEditorView*>(doc->GetFirstView()) : nullptr;
            if (!view) {
                std::fprintf(stderr, "%s did not open\n", path.c_str());
                result = 1;
                break;
            }
            wxStyledTextCtrl& stc = *view->GetStc();
            const std::string original = view->GetCtrl().GetTextBytes();
            auto reset = [&] {
                view->GetCtrl().SetText(original);
                stc.EmptyUndoBuffer();
                stc.SetSavePoint();
                view->GetCtrl().SendMessage(SCI_GOTOPOS, 0);
                bench::RunningEditor::Pump();
            };
            size_t replacedLength = 0, floorLength = 0;
            const bench::Paired p = bench::Alternate(
                runs,
                [&] {
                    reset();
                    wxCommandEvent command(wxEVT_MENU, cmd::ID_REPLACE);
                    command.SetEventObject(frame);
                    frame->ProcessWindowEvent(command);
                    bench::RunningEditor::Pump();
                    auto* page = dynamic_cast<DlgReplace*>(frame->GetFindDialog()->GetPage(1));
                    page->FindWhatBox()->ChangeValue("compute");
                    page->ReplaceWithBox()->ChangeValue("evaluate_now");
                    page->OnFindWhatChanged();
                    bench::RunningEditor::Pump();
                    const int asked = answerer.answered;
                    const auto start = std::chrono::steady_clock::now();
                    page->OnReplaceAll();
                    bench::RunningEditor::Pump();
                    stc.Update();
                    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    if (answerer.answered != asked + 1 || page->MatchCaseBox()->GetValue()) result = 2;
                    replacedLength = static_cast<size_t>(stc.GetLength());
                    return t;
                },
                [&] {
                    reset();
                    const double t = bench::MaskedOnePass(stc, [](const char* text, size_t length) {
                        return ReplaceEveryIgnoringCase(text, length, "compute", "evaluate_now");
                    });
                    floorLength = static_cast<size_t>(stc.GetLength());
                    return t;
                });
            if (replacedLength != floorLength || replacedLength == original.size()) result = 2;
            const bench::Spread ours = bench::Stats(p.a), floor = bench::Stats(p.b), ratio = bench::Stats(p.ratio);
            std::printf("%4zu MB  ours %8.1f ms (%6.1f ms per MB)  floor %8.1f ms  "
                        "ratio min %.2f median %.2f max %.2f (goal <= 3)%s\n",
                        mb, ours.median * 1000, ours.median * 1000 / mb, floor.median * 1000, ratio.min, ratio.median,
                        ratio.max, result == 2 ? "  (THE ROAD DID NOT REPLACE AS THE FLOOR DID)" : "");
            doc->Modify(false);
            doc->GetDocumentManager()->CloseDocument(doc, true);
            bench::RunningEditor::Pump();
        }
        editor.Stop();
    }
    bench::PrintPeakMemory();
    std::error_code ec;
    fs::remove_all(sandbox, ec);
    wxEntryCleanup();
    return result;
}
