// File > Print of page 1 of a large C file: what the user waits for once he has
// typed "1" into the print dialog (the margins' check the command makes before
// the dialog, the layout of the pages the job prints, page 1 drawn), against the
// floor of the same road for a one-page file of the same lines, where there is
// nothing else to lay out. Each side starts from an uncoloured document.
//   QUILLET_BENCH_PRINT_MB    size of the generated file in MB (default 100)
//   QUILLET_BENCH_PRINT_RUNS  runs of each side (default 5)
#include "BenchSupport.h"

#include "editor/PrintDocument.h"

#include <wx/dcmemory.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string Unit(int n) {
    const std::string id = std::to_string(n);
    return "/* Computes item " + id + ". */\nstatic int compute_" + id +
           "(const struct item *it, int count)\n{\n    int total = 0;\n    for (int i = 0; i < count; ++i)\n"
           "        total += it[i].value * " + id + ";\n    return total;\n}\n\n";
}

// Page 1 as a print job of page 1 prints it, on an A4 page at 72 dots per inch.
double PrintPageOne(CScintillaCtrl& ctrl) {
    ctrl.Call(SCI_STARTSTYLING, 0, 0);   // nothing coloured yet
    const auto t0 = Clock::now();
    editor::CQuilletPrintout printout(ctrl, "bench.c", "");
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(595, 842);
    printout.SetPaperRectPixels(wxRect(0, 0, 595, 842));
    wxBitmap page(595, 842, 24);
    wxMemoryDC dc(page);
    printout.SetDC(&dc);
    if (!printout.LayOutPages(1) || !printout.TextFits() || !printout.OnPrintPage(1)) std::fprintf(stderr, "page 1 not printed\n");
    printout.SetDC(nullptr);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path sandbox =
        bench::Sandbox("print", "<settings><displays><view openblankdoc=\"0\" /></displays></settings>\n");
    if (!bench::StartWx(argc, argv)) return 1;
    const size_t megabytes = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_PRINT_MB", 100));
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_PRINT_RUNS", 5));
    const std::string big = bench::GeneratedFile("quillet-bench-print-" + std::to_string(megabytes) + ".c", megabytes, Unit);
    std::string onePage;
    for (int n = 0; onePage.size() < 1500; ++n) onePage += Unit(n);
    const std::string small = (sandbox / "one_page.c").string();
    std::ofstream(small, std::ios::binary) << onePage;
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        bench::RunningEditor editor;
        if (!editor.Start()) return 1;
        GetAppSettings()->openFileSizeLimit = 0x7FFFFFFF;
        auto open = [&](const std::string& path) -> CQuilletEditorView* {
            wxDocument* doc = editor.App().OpenDocumentFile(wxString::FromUTF8(path));
            auto* view = doc ? dynamic_cast<CQuilletEditorView*>(doc->GetFirstView()) : nullptr;
            if (view) view->GetCtrl().Call(SCI_SETIDLESTYLING, 0);   // colour only what is asked for
            return view;
        };
        CQuilletEditorView* bigView = open(big);
        CQuilletEditorView* smallView = open(small);
        if (!bigView || !smallView) {
            std::fprintf(stderr, "the files did not open\n");
            return 1;
        }
        bench::RunningEditor::Pump();
        std::printf("Page 1 of a %zu MB C file (%d lines) laid out and drawn as a print job of page 1, %d alternating runs\n",
                    megabytes, bigView->GetCtrl().GetLineCount(), runs);
        std::printf("floor: the same for a one-page file of the same lines\n");
        std::vector<double> bigSeconds, smallSeconds, ratio;
        for (int r = 0; r < runs; ++r) {
            double b = 0, s = 0;
            if (r % 2 == 0) {
                b = PrintPageOne(bigView->GetCtrl());
                s = PrintPageOne(smallView->GetCtrl());
            } else {
                s = PrintPageOne(smallView->GetCtrl());
                b = PrintPageOne(bigView->GetCtrl());
            }
            bigSeconds.push_back(b);
            smallSeconds.push_back(s);
            ratio.push_back(b / s);
        }
        const bench::Spread b = bench::Stats(bigSeconds), s = bench::Stats(smallSeconds), q = bench::Stats(ratio);
        std::printf("page 1 of %zu MB: min %8.1f median %8.1f max %8.1f ms\n", megabytes, b.min * 1000, b.median * 1000,
                    b.max * 1000);
        std::printf("page 1 of 1 page: min %8.1f median %8.1f max %8.1f ms\n", s.min * 1000, s.median * 1000,
                    s.max * 1000);
        std::printf("ratio: min %.2f median %.2f max %.2f\n", q.min, q.median, q.max);
        if (q.median > 3) result = 1;
        editor.Stop();
    }
    fs::remove_all(sandbox);
    bench::PrintPeakMemory();
    return result;
}
