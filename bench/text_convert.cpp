// Text conversions over a file-sized buffer (the search engine decodes every file
// it reads), against wx's own UTF-8 decoder measured in the same run.
//
// Goal: valid UTF-8 and windows-1252 decode within 2x the baseline; a buffer with
// scattered invalid bytes in a multi-byte code page stays within 20x.
#include "BenchSupport.h"
#include "core/TextConvert.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/string.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr size_t kSize = 8 << 20;

std::string MakeUtf8()
{
    std::string s;
    const std::string line = "int main() { return 0; } // caf\xC3\xA9 \xE4\xB8\xAD\n";
    while (s.size() < kSize)
        s += line;
    return s;
}

std::string MakeShiftJis(bool withInvalid)
{
    std::string s;
    const std::string line = "x = \x93\xFA\x96\x7B; // text\n";
    size_t n = 0;
    while (s.size() < kSize / 4) {
        s += line;
        if (withInvalid && ++n % 64 == 0)
            s += "\x81 ";  // a lead byte without its trail byte
    }
    return s;
}

void BM_Baseline_wxFromUTF8(benchmark::State& state)
{
    std::string s = MakeUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(wxString::FromUTF8(s.data(), s.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_Utf8BufferToCString(benchmark::State& state)
{
    std::string s = MakeUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(Utf8BufferToCString(s.data(), s.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_Ansi1252(benchmark::State& state)
{
    std::string s = MakeUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(MultiByteBufferToCString(CP_ANSI, s.data(), s.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_ShiftJis(benchmark::State& state)
{
    std::string s = MakeShiftJis(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(MultiByteBufferToCString(932, s.data(), s.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_EncodeUtf8(benchmark::State& state)
{
    wxString text = Utf8BufferToCString(MakeUtf8().data(), kSize);
    for (auto _ : state)
        benchmark::DoNotOptimize(CStringToUtf8(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kSize));
}

}  // namespace

BENCHMARK(BM_Baseline_wxFromUTF8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8BufferToCString)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ansi1252)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShiftJis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond);

// Each conversion alternates with the baseline on a buffer of the same size.
void PrintRatios()
{
    auto ms = [](const std::function<void()>& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    const std::string utf8 = MakeUtf8();
    const std::string sjis = MakeShiftJis(true);
    const std::string sjisBaseline = utf8.substr(0, sjis.size());
    struct Row {
        const char* name;
        const std::string* text;
        std::function<void(const std::string&)> convert;
        double goal;
    } rows[] = {
        {"UTF-8 decode", &utf8, [](const std::string& s) { benchmark::DoNotOptimize(Utf8BufferToCString(s.data(), s.size())); }, 2},
        {"windows-1252 decode", &utf8,
         [](const std::string& s) { benchmark::DoNotOptimize(MultiByteBufferToCString(CP_ANSI, s.data(), s.size())); }, 2},
        {"Shift-JIS with invalid bytes", &sjis,
         [](const std::string& s) { benchmark::DoNotOptimize(MultiByteBufferToCString(932, s.data(), s.size())); }, 20},
    };
    std::printf("\nreference: wx's own UTF-8 decoder (wxString::FromUTF8) on a buffer of the same size, "
                "10 alternating runs\n");
    for (const Row& row : rows) {
        const std::string& base = row.text == &sjis ? sjisBaseline : utf8;
        std::vector<double> ratios;
        for (int i = 0; i < 10; ++i) {
            double a = 0, b = 0;
            auto ours = [&] { a = ms([&] { row.convert(*row.text); }); };
            auto baseline = [&] { b = ms([&] { benchmark::DoNotOptimize(wxString::FromUTF8(base.data(), base.size())); }); };
            if (i % 2) {
                baseline();
                ours();
            } else {
                ours();
                baseline();
            }
            ratios.push_back(a / b);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("%-30s ratio min %.2f median %.2f max %.2f (goal <= %.0f)\n", row.name, ratios.front(),
                    ratios[ratios.size() / 2], ratios.back(), row.goal);
    }
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    bench::PrintPeakMemory();
    benchmark::Shutdown();
    return 0;
}
