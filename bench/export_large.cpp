// File > Export of a large C file on the user's road after the file dialog
// (the export with its report, as the command runs it), in each format: the
// time until the file is written, the longest time the window went without
// handling its events meanwhile, and the memory the export added at its peak
// above the open document. The floor is the document's bytes written to a
// file through the atomic writer in blocks.
//   QUILLET_BENCH_EXPORT_MB    size of the generated file in MB (default 52)
//   QUILLET_BENCH_EXPORT_RUNS  runs of each side (default 3)
#include "BenchSupport.h"

#include "component/export/ExportFile.h"
#include "editor/ExportCommands.h"
#include "editor/LongOperation.h"
#include "platform/AtomicFile.h"

#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds elapsed on the steady clock since t0, as a fraction.
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// Scans /proc/self/status for the first line that begins with the field name (its colon included)
// and parses the kilobyte count after it; atol skips the padding before the number. Returns -1
// when no line matches.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

// Starts the kernel's high-water mark of the resident size afresh.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Generates a C file of the given size from a numbered function block repeated with n. Each block
// carries a non-ASCII letter in its comment, so the exporters meet multibyte UTF-8. The returned
// string is opened as the document's path.
std::string MakeFile(size_t megabytes) {
    return bench::GeneratedFile("quillet-bench-export-" + std::to_string(megabytes) + ".c", megabytes, [](int n) {
        const std::string id = std::to_string(n);
        return "/* Computes item " + id + " (café). */\nstatic int compute_" + id +
               "(const struct item *it, int count)\n{\n    int total = 0;\n    for (int i = 0; i < count; ++i) {\n"
               "        total += it[i].value * " + id + ";  // weighted\n    }\n"
               "    printf(\"item %d\\n\", total);\n    return total;\n}\n\n";
    });
}

// The result of one measured side of a run, in seconds and MB.
struct Run {
    double seconds = 0;
    double blocked = 0;   // longest stretch without the window's events handled
    double peakMb = 0;    // high-water mark above the resident size before
};

// Returns freed memory to the system and restarts the high-water mark, so that the peak reflects
// only the work. It then times the work while a LongOperation step hook records the longest gap
// between steps. For example, with 600000 kB resident before and a high-water mark of 700000 kB,
// peakMb is 100000 / 1024, about 97.7.
template <class Work>
Run Measure(Work work) {
    platform::ReturnFreedMemory();
    ResetPeak();
    const long before = StatusKb("VmRSS:");
    Run run;
    auto last = Clock::now();
    const auto t0 = last;
    // The hook captures run and last by reference, so it is cleared right after the work, before
    // both go out of scope.
    LongOperation::SetStepHook([&](LongOperation&) {
        run.blocked = std::max(run.blocked, Since(last));
        last = Clock::now();
    });
    work();
    LongOperation::SetStepHook(nullptr);
    run.seconds = Since(t0);
    // The stretch from the last step to the end also counts, so work with no steps reports its
    // whole time as blocked.
    run.blocked = std::max(run.blocked, Since(last));
    run.peakMb = static_cast<double>(StatusKb("VmHWM:") - before) / 1024;
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    // The sandbox settings turn off the blank document at start, so the only view is the opened
    // file.
    const fs::path sandbox =
        bench::Sandbox("export", "<settings><displays><view openblankdoc=\"0\" /></displays></settings>\n");
    if (!bench::StartWx(argc, argv)) return 1;
    const size_t megabytes = static_cast<size_t>(bench::EnvCount("QUILLET_BENCH_EXPORT_MB", 52));
    const int runs = static_cast<int>(bench::EnvCount("QUILLET_BENCH_EXPORT_RUNS", 3));
    const std::string source = MakeFile(megabytes);
    int result = 0;
    {
        // An active event loop lets the export and its report handle events. The enclosing block
        // destroys the editor and the loop before the sandbox is removed.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        bench::RunningEditor editor;
        if (!editor.Start()) return 1;
        // Lifts the open-size limit so that a file of tens of megabytes opens rather than being
        // refused.
        GetAppSettings()->openFileSizeLimit = 0x7FFFFFFF;
        wxDocument* doc = editor.App().OpenDocumentFile(wxString::FromUTF8(source));
        auto* view = doc ? dynamic_cast<CQuilletEditorView*>(doc->GetFirstView()) : nullptr;
        if (!view) {
            std::fprintf(stderr, "%s did not open\n", source.c_str());
            return 1;
        }
        // Lets opening finish before any timing starts.
        bench::RunningEditor::Pump();
        CScintillaCtrl& ctrl = view->GetCtrl();
        std::printf("Export of a %zu MB C file until written, %d alternating runs each\n", megabytes, runs);
        std::printf("floor: the document's bytes written through the atomic writer in 256 KB blocks\n");
        // Every format writes to the same target; the floor writes beside it to out.floor.
        const std::string target = (sandbox / "out").string();
        const struct {
            const char* name;
            exporter::ExportFormat format;
        } formats[] = {{"RTF", exporter::ExportFormat::Rtf},
                       {"HTML", exporter::ExportFormat::Html},
                       {"XML", exporter::ExportFormat::Xml}};
        for (const auto& f : formats) {
            std::vector<double> seconds, blocked, peak, floorSeconds, ratio;
            for (int r = 0; r < runs; ++r) {
                Run exported, plain;
                auto side = [&](bool measured) {
                    if (measured) {
                        exported = Measure([&] {
                            if (!editor::ExportAndReport(ctrl, f.format, wxString::FromUTF8(target))) result = 1;
                        });
                    } else {
                        plain = Measure([&] {
                            // The text is taken as one contiguous buffer, so the floor has no
                            // conversion cost, only the writes.
                            const char* text = static_cast<const char*>(view->GetStc()->GetCharacterPointer());
                            const size_t length = static_cast<size_t>(ctrl.GetLength());
                            platform::AtomicFileWriter file;
                            file.Open(target + ".floor");
                            // A 52 MB document (54525952 bytes) makes exactly 208 blocks of 256
                            // KB. Otherwise, the last block is the remainder.
                            for (size_t at = 0; at < length; at += 256 * 1024)
                                file.Write(text + at, std::min<size_t>(256 * 1024, length - at));
                            file.Commit();
                        });
                    }
                };
                // Even runs measure the export first and odd runs the floor first, so each side
                // leads in half the runs.
                side(r % 2 == 0);
                side(r % 2 != 0);
                seconds.push_back(exported.seconds);
                blocked.push_back(exported.blocked);
                peak.push_back(exported.peakMb);
                floorSeconds.push_back(plain.seconds);
                // The ratio is taken per run pair, from two measurements made back to back.
                ratio.push_back(exported.seconds / plain.seconds);
            }
            const bench::Spread s = bench::Stats(seconds), b = bench::Stats(blocked), p = bench::Stats(peak),
                                fl = bench::Stats(floorSeconds), q = bench::Stats(ratio);
            // The file size shown is read from the target after the last run, which is this
            // format's export.
            std::printf("%-4s written in min %7.1f median %7.1f max %7.1f ms (floor median %.1f ms, ratio median %.1f); "
                        "window blocked at most min %7.1f median %7.1f max %7.1f ms; peak memory added min %.0f median "
                        "%.0f max %.0f MB (file %.0f MB)\n",
                        f.name, s.min * 1000, s.median * 1000, s.max * 1000, fl.median * 1000, q.median,
                        b.min * 1000, b.median * 1000, b.max * 1000, p.min, p.median, p.max,
                        static_cast<double>(fs::file_size(target)) / (1 << 20));
        }
        editor.Stop();
    }
    // The result is 1 if any export reported failure.
    fs::remove_all(sandbox);
    bench::PrintPeakMemory();
    return result;
}
