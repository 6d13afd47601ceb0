// Replace All in an open document, as the Replace dialog runs it (the search
// engine with the document as its target), from the command until the replaced
// text is painted, against the floor: one pass over the same document that
// builds the new text and replaces the whole text once with the component's
// modification notifications masked. Documents of 1, 10 and 100 MB; the two
// sides alternate, and the ratio of each pair is printed as min / median / max.
// Goal: within 3 times the floor.
//   QUILLET_BENCH_REPLACE_MB    size of the largest document (default 100)
//   QUILLET_BENCH_REPLACE_RUNS  runs of each side (default 5)
#include "BenchSupport.h"
#include "component/ScintillaCtrl.h"
#include "search/SearchTxtUtil.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Source-like lines with a match about every 60 bytes.
std::string MakeFile(size_t megabytes) {
    return bench::GeneratedFile("quillet-bench-replace-" + std::to_string(megabytes) + ".txt", megabytes, [](int) {
        return std::string("    int value = compute(other, \"text\"); // comment 12345\n");
    });
}

std::string ReplaceEvery(const char* text, size_t length, const std::string& from, const std::string& to) {
    std::string out;
    out.reserve(length + length / 4);
    const std::string_view all(text, length);
    size_t at = 0;
    for (size_t hit; (hit = all.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
        out.append(all.substr(at, hit - at));
        out += to;
    }
    out.append(all.substr(at));
    return out;
}

void Pump() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    wxDocManager* manager = bench::MakeEditorDocManager();
    const size_t largest = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_REPLACE_MB", 100));
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_REPLACE_RUNS", 5));
    std::vector<size_t> sizes;
    for (size_t mb : {size_t(1), size_t(10), size_t(100)})
        if (mb < largest) sizes.push_back(mb);
    sizes.push_back(largest);
    std::printf("Replace All of \"compute\" by \"evaluate_now\" in an open document, %d alternating runs each\n", runs);
    std::printf("reference: one pass building the new text and replacing the whole text once with the component's "
                "modification notifications masked, on the same document, painted\n");
    for (size_t mb : sizes) {
        const std::string path = MakeFile(mb);
        wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
        auto* view = doc ? dynamic_cast<TovView*>(doc->GetFirstView()) : nullptr;
        if (!view) return 1;
        wxStyledTextCtrl& stc = *view->GetStc();
        const std::string original = view->GetCtrl().GetTextBytes();
        auto reset = [&] {
            view->GetCtrl().SetText(original);
            stc.EmptyUndoBuffer();
            stc.SetSavePoint();
            Pump();
        };
        int count = 0;
        const bench::Paired p = bench::Alternate(
            runs,
            [&] {
                reset();
                SearchTxtUtil engine;
                SearchOptions o;
                o.findWhat = "compute";
                o.replaceWith = "evaluate_now";
                o.matchCase = 1;
                engine.SetOptions(o);
                engine.AddViewTarget(view);
                const auto start = std::chrono::steady_clock::now();
                count = engine.ReplaceAllTargets(wxString(), true);
                Pump();
                stc.Update();
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            },
            [&] {
                reset();
                return bench::MaskedOnePass(stc, [](const char* text, size_t length) {
                    return ReplaceEvery(text, length, "compute", "evaluate_now");
                });
            });
        const bench::Spread ours = bench::Stats(p.a), floor = bench::Stats(p.b), ratio = bench::Stats(p.ratio);
        std::printf("%4zu MB  %8d replaced  ours %8.1f ms (%6.1f ms per MB)  floor %8.1f ms  "
                    "ratio min %.2f median %.2f max %.2f (goal <= 3)\n",
                    mb, count, ours.median * 1000, ours.median * 1000 / mb, floor.median * 1000, ratio.min,
                    ratio.median, ratio.max);
        doc->Modify(false);
        manager->CloseDocument(doc, true);
        wxTheApp->ProcessPendingEvents();
    }
    delete manager;
    wxEntryCleanup();
    return 0;
}
