// Replace All in an open document, from the command to the replaced text,
// against the floor: one pass that builds the new text and replaces the whole
// text once, on the same document just opened. Documents of 1, 10 and 100 MB;
// the time per megabyte must stay flat as the document grows, and the ratio to
// the floor within 2.
//   QUILLET_BENCH_REPLACE_MB  size of the largest document (default 100)
#include "BenchSupport.h"
#include "component/ScintillaCtrl.h"
#include "search/SearchTxtUtil.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Source-like lines with a match about every 60 bytes.
std::string MakeFile(size_t megabytes) {
    const fs::path path = fs::temp_directory_path() / ("quillet-bench-replace-" + std::to_string(megabytes) + ".txt");
    const std::string line = "    int value = compute(other, \"text\"); // comment 12345\n";
    std::string text;
    while (text.size() < (megabytes << 20)) text += line;
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

// The floor: the document's text read once, the new text built in one pass,
// and the whole text replaced at once.
double FloorReplace(TovView& view, const std::string& from, const std::string& to) {
    wxStyledTextCtrl& ctrl = *view.GetCtrl().GetControl();
    const auto start = std::chrono::steady_clock::now();
    const int length = ctrl.GetLength();
    const char* text = ctrl.GetCharacterPointer();
    std::string out;
    out.reserve(static_cast<size_t>(length) + length / 4);
    size_t at = 0;
    const std::string_view all(text, static_cast<size_t>(length));
    for (size_t hit; (hit = all.find(from, at)) != std::string_view::npos; at = hit + from.size()) {
        out.append(all.substr(at, hit - at));
        out += to;
    }
    out.append(all.substr(at));
    ctrl.SetTargetStart(0);
    ctrl.SetTargetEnd(length);
    ctrl.ReplaceTargetRaw(out.data(), static_cast<int>(out.size()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    wxDocManager* manager = bench::MakeEditorDocManager();
    const size_t largest = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_REPLACE_MB", 100));
    std::vector<size_t> sizes;
    for (size_t mb : {size_t(1), size_t(10), size_t(100)})
        if (mb < largest) sizes.push_back(mb);
    sizes.push_back(largest);
    std::printf("Replace All of \"compute\" by \"evaluate_now\" in an open document, 3 runs (best)\n");
    for (size_t mb : sizes) {
        const std::string path = MakeFile(mb);
        auto open = [&]() -> TovView* {
            wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
            return doc ? dynamic_cast<TovView*>(doc->GetFirstView()) : nullptr;
        };
        auto close = [&](TovView* view) {
            wxDocument* doc = view->GetDocument();
            doc->Modify(false);  // closing asks nothing
            manager->CloseDocument(doc, true);
            wxTheApp->ProcessPendingEvents();
        };
        double best = 1e9, floor = 1e9;
        int count = 0;
        for (int run = 0; run < 3; ++run) {
            TovView* view = open();
            if (!view) return 1;
            floor = std::min(floor, FloorReplace(*view, "compute", "evaluate_now"));
            close(view);

            view = open();
            if (!view) return 1;
            SearchTxtUtil engine;
            SearchOptions o;
            o.findWhat = "compute";
            o.replaceWith = "evaluate_now";
            o.matchCase = 1;
            engine.SetOptions(o);
            engine.AddViewTarget(view);
            const auto start = std::chrono::steady_clock::now();
            count = engine.ReplaceAllTargets(wxString(), true);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            close(view);
        }
        std::printf("%4zu MB  %8d replaced  %8.1f ms  %6.1f ms per MB  floor %8.1f ms  ratio %.2f (goal <= 2)\n", mb,
                    count, best * 1000, best * 1000 / mb, floor * 1000, best / floor);
        fs::remove(path);
    }
    delete manager;
    wxEntryCleanup();
    return 0;
}
