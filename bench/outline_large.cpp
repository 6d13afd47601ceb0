// The Outline pane on a large markup file, on the user's road: the pane's
// Refresh button with the document active, until the element tree is shown
// whole. Printed: the time until the tree is shown, the longest time the
// window went without answering meanwhile (one dispatch of the event loop),
// and the memory the shown tree holds, per element of the file. The floor is
// the same road over a file of the same size whose elements lie inside a
// comment (one element shown): the copy written and read back and the parse,
// without the tree.
//   QUILLET_BENCH_OUTLINE_ELEMENTS  flat elements in the file (default 1000000)
//   QUILLET_BENCH_OUTLINE_RUNS      runs of each side (default 3)
#include "BenchSupport.h"

#include "core/CommandIds.h"
#include "mainframe/PanOutline.h"

#include <wx/evtloop.h>
#include <wx/toolbar.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

std::string WriteXml(const std::string& name, long elements, bool commented) {
    const fs::path path = fs::temp_directory_path() / name;
    // One element a line: a line of megabytes costs the editing component's
    // layout far more than any outline.
    std::string text = commented ? "<r/>\n<!--\n" : "<r>\n";
    text.reserve(static_cast<size_t>(elements) * 5 + 16);
    for (long i = 0; i < elements; ++i) text += "<a/>\n";
    text += commented ? "-->\n" : "</r>\n";
    std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return path.string();
}

int CountItems(wxTreeCtrl* tree, const wxTreeItemId& item) {
    int n = 0;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        n += 1 + CountItems(tree, child);
    return n;
}

struct Run {
    double shown = 0;      // seconds until the tree is shown whole
    double longest = 0;    // longest single dispatch meanwhile
    double kb = 0;         // resident memory added by the shown tree
    int items = 0;
};

// The Refresh button of the pane, then the event loop until the tree is whole.
Run Refresh(PanOutline& pane) {
    Run run;
    pane.ShowEmpty(false);
    platform::ReturnFreedMemory();
    bench::RunningEditor::Pump();
    const long before = ResidentKb();
    wxToolBar* bar = pane.GetToolBar();
    wxCommandEvent click(wxEVT_TOOL, CommandToWxId(cmd::ID_REFRESH_OUTLINE));
    click.SetEventObject(bar);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    const auto t0 = Clock::now();
    bar->ProcessWindowEvent(click);
    run.longest = Since(t0);
    while (pane.GetMode() != PanOutline::MODE_XML || pane.IsBuilding()) {
        const auto t = Clock::now();
        wxTheApp->ProcessPendingEvents();
        if (loop->Pending()) loop->Dispatch();
        wxTheApp->ProcessIdle();
        run.longest = std::max(run.longest, Since(t));
        if (Since(t0) > 600) break;
        if (!loop->Pending()) ::usleep(200);
    }
    run.shown = Since(t0);
    run.kb = static_cast<double>(ResidentKb() - before);
    run.items = CountItems(pane.GetTree(), pane.GetTree()->GetRootItem());
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path sandbox = bench::Sandbox(
        "outline", "<settings><displays><view hideAllPanes=\"0\" openblankdoc=\"0\" /></displays></settings>\n");
    if (!bench::StartWx(argc, argv)) return 1;
    const long elements = bench::EnvCount("QUILLET_BENCH_OUTLINE_ELEMENTS", 1000000);
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_OUTLINE_RUNS", 3));
    const std::string flat = WriteXml("quillet-bench-outline-flat.xml", elements, false);
    const std::string floorFile = WriteXml("quillet-bench-outline-floor.xml", elements, true);
    int result = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        bench::RunningEditor editor;
        if (!editor.Start()) return 1;
        GetAppSettings()->openFileSizeLimit = 0x7FFFFFFF;
        CMainFrame* frame = GetMainFrame();
        frame->ShowPane(cmd::ID_PANE_ID_OUTLINE);
        bench::RunningEditor::Pump();
        PanOutline* pane = frame->m_panOutline;
        wxDocument* flatDoc = editor.App().OpenDocumentFile(wxString::FromUTF8(flat));
        wxDocument* floorDoc = editor.App().OpenDocumentFile(wxString::FromUTF8(floorFile));
        bench::RunningEditor::Pump();
        if (!pane || !flatDoc || !floorDoc) {
            std::fprintf(stderr, "the pane or the files are missing\n");
            return 1;
        }
        auto show = [&](wxDocument* doc) {
            doc->GetFirstView()->Activate(true);
            if (auto* child = dynamic_cast<wxWindow*>(doc->GetDocumentWindow())) child->SetFocus();
            bench::RunningEditor::Pump();
        };
        std::printf("Outline Refresh of %ld flat elements (%.1f MB) until the tree is shown, %d alternating runs each\n",
                    elements, static_cast<double>(fs::file_size(flat)) / (1 << 20), runs);
        std::printf("floor: the same road over a file of the same size with the elements inside a comment\n");
        std::vector<double> shown, floorShown, longest, floorLongest, bytes;
        Run last, lastFloor;
        for (int r = 0; r < runs; ++r) {
            for (int side = 0; side < 2; ++side) {
                const bool measured = (side == 0) == (r % 2 == 0);
                show(measured ? flatDoc : floorDoc);
                const Run run = Refresh(*pane);
                if (measured) {
                    shown.push_back(run.shown);
                    longest.push_back(run.longest);
                    bytes.push_back(run.kb * 1024 / static_cast<double>(elements));
                    last = run;
                } else {
                    floorShown.push_back(run.shown);
                    floorLongest.push_back(run.longest);
                    lastFloor = run;
                }
            }
        }
        const bench::Spread s = bench::Stats(shown), fs_ = bench::Stats(floorShown), l = bench::Stats(longest),
                            fl = bench::Stats(floorLongest), b = bench::Stats(bytes);
        std::printf("shown whole:      min %8.1f median %8.1f max %8.1f ms  (floor median %.1f ms)\n", s.min * 1000,
                    s.median * 1000, s.max * 1000, fs_.median * 1000);
        std::printf("window blocked:   min %8.1f median %8.1f max %8.1f ms  (floor median %.1f ms)\n", l.min * 1000,
                    l.median * 1000, l.max * 1000, fl.median * 1000);
        std::printf("memory added:     min %8.1f median %8.1f max %8.1f bytes per element of the file "
                    "(%.1f MB; floor %.1f MB)\n",
                    b.min, b.median, b.max, last.kb / 1024, lastFloor.kb / 1024);
        std::printf("items shown: %d (floor %d)\n", last.items, lastFloor.items);
        if (last.items == 0) result = 1;
        pane->ShowEmpty(false);
        editor.Stop();
    }
    fs::remove(flat);
    fs::remove(floorFile);
    fs::remove_all(sandbox);
    bench::PrintPeakMemory();
    return result;
}
