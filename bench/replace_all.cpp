// Replace All in an open document, from the command to the replaced text: the
// time per megabyte must stay flat as the document grows (the new text is built
// in one pass), not grow with the number of matches times the text.
//   QUILLET_BENCH_REPLACE_MB  size of the largest document (default 32)
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "search/SearchTxtUtil.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    auto* manager = new wxDocManager;
    new wxDocTemplate(manager, "All", "*", "", "", "Text", "Editor", wxCLASSINFO(CQuilletEditorDoc),
                      wxCLASSINFO(CQuilletEditorView));
    const char* env = std::getenv("QUILLET_BENCH_REPLACE_MB");
    const size_t largest = env && *env ? std::max(4L, std::atol(env)) : 32;
    std::printf("Replace All of \"compute\" by \"evaluate_now\" in an open document\n");
    for (size_t mb = largest / 16 ? largest / 16 : 1; mb <= largest; mb *= 4) {
        const std::string path = MakeFile(mb);
        double best = 1e9;
        int count = 0;
        for (int run = 0; run < 3; ++run) {
            wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT);
            auto* view = doc ? dynamic_cast<TovView*>(doc->GetFirstView()) : nullptr;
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
            doc->Modify(false);   // closing asks nothing
            manager->CloseDocument(doc, true);
            wxTheApp->ProcessPendingEvents();
        }
        std::printf("%4zu MB  %8d replaced  %8.1f ms  %6.1f ms per MB\n", mb, count, best * 1000, best * 1000 / mb);
        fs::remove(path);
    }
    delete manager;
    wxEntryCleanup();
    return 0;
}
