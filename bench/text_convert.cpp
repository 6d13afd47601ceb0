// Text conversions over a file-sized buffer (the search engine decodes every file
// it reads), against wx's own UTF-8 decoder measured in the same run.
//
// Goal: valid UTF-8 and windows-1252 decode within 2x the baseline; a buffer with
// scattered invalid bytes in a multi-byte code page stays within 20x.
#include "core/TextConvert.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/string.h>

#include <string>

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

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
