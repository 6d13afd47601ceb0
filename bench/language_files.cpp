// Start-up cost of the language files: style.xml, snippet.xml and keywords.xml of
// the program folder read into a fresh settings object. Goal: under 50 ms for all
// three. The baseline is parsing the same files with TinyXML alone.
#include "BenchSupport.h"
#include "core/AppSettings.h"
#include "core/LanguageFiles.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "platform/AtomicFile.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Builds the path of a file beside the program by appending its name to the program folder.
wxString Shipped(const char* name) { return GetProgramFolder() + name; }

// The baseline: each of the three files is read and parsed, but nothing from them goes into
// settings. DoNotOptimize on the root keeps the parse from being optimised away.
void ParseOnly()
{
    for (const char* name : {"style.xml", "snippet.xml", "keywords.xml"}) {
        std::string bytes;
        platform::ReadWholeFile(CStringToUtf8(Shipped(name)), bytes);
        TiXmlDocument doc;
        app::ParseXmlText(bytes, doc);
        benchmark::DoNotOptimize(doc.RootElement());
    }
}

// The same three files that ParseOnly reads, each loaded into the given settings object.
void LoadAll(CAppSettings& settings)
{
    langdata::LoadLexerStylesFrom(settings, Shipped("style.xml"), false);
    langdata::LoadSnippetsFrom(settings, "", Shipped("snippet.xml"), true);
    langdata::LoadKeywordsFrom(settings, Shipped("keywords.xml"));
}

void BM_ParseShippedFiles(benchmark::State& state)
{
    for (auto _ : state)
        ParseOnly();
}
BENCHMARK(BM_ParseShippedFiles)->Unit(benchmark::kMillisecond);

void BM_LoadShippedLanguageFiles(benchmark::State& state)
{
    for (auto _ : state) {
        // Building a fresh settings object is paused out of the timing, so each iteration times
        // only the three loads on an empty object.
        state.PauseTiming();
        auto settings = std::make_unique<CAppSettings>();
        state.ResumeTiming();
        LoadAll(*settings);
        // Reading one loaded field through DoNotOptimize keeps the compiler from dropping the
        // load.
        benchmark::DoNotOptimize(settings->lexers[3].styles[5].defined);
        // The teardown is also paused out, so freeing the loaded data is not counted.
        state.PauseTiming();
        settings.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadShippedLanguageFiles)->Unit(benchmark::kMillisecond);

// Returns the mean wall time of `work` in milliseconds over `runs` calls, so `runs` must be
// positive.
template <typename F>
double MeanMs(int runs, F&& work)
{
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    return total / runs;
}

}  // namespace

int main(int argc, char** argv)
{
    // Keep the user's folders out of it: the settings object makes its documents folder.
    char folder[] = "/tmp/bench_language_files_XXXXXX";
    // mkdtemp fills in the XXXXXX of `folder` in place. If it fails, the program exits with 1
    // before any environment variable is changed.
    if (!mkdtemp(folder))
        return 1;
    std::string root = folder;
    // These variables are set before wx and any settings object start, so every folder the
    // settings make lands under the temporary root.
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").c_str(), 1);

    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    // Initialize takes the benchmark flags out of argc/argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Each load alternates with a parse of the same files alone.
    std::vector<double> loads, parses, ratios;
    for (int i = 0; i < 20; ++i) {
        double load = 0, parse = 0;
        auto timeLoad = [&] {
            // The settings are built before MeanMs starts its clock and destroyed after it stops,
            // so only LoadAll is timed.
            CAppSettings settings;
            load = MeanMs(1, [&settings] { LoadAll(settings); });
        };
        auto timeParse = [&] { parse = MeanMs(1, ParseOnly); };
        // Odd rounds parse first and even rounds load first, so neither side always runs first.
        if (i % 2) {
            timeParse();
            timeLoad();
        } else {
            timeLoad();
            timeParse();
        }
        loads.push_back(load);
        parses.push_back(parse);
        // A parse time of zero gives a ratio of 0, which sorts to the front.
        ratios.push_back(parse > 0 ? load / parse : 0.0);
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(loads.begin(), loads.end());
    std::sort(parses.begin(), parses.end());
    // With 20 sorted entries, index 10 is the upper of the two middle values.
    const double load = loads[loads.size() / 2], parse = parses[parses.size() / 2];
    std::printf("reference: parsing the same shipped XML files with TinyXML alone\n");
    std::printf("language files: load %.2f ms (goal < 50 ms, %s), parse only %.2f ms, "
                "ratio min %.2f median %.2f max %.2f\n",
                load, load < 50 ? "met" : "MISSED", parse, ratios.front(), ratios[ratios.size() / 2], ratios.back());
    bench::PrintPeakMemory();
    benchmark::Shutdown();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(root, ignored);
    return 0;
}
