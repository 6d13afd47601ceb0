// Decoding a file's bytes into the UTF-8 the component holds, as an editor view
// and the search engine decode every file they read (DecodeTextBytes: the
// encoding detected on the first block, then that encoding's decoder over the
// whole buffer), against wx's own UTF-8 decoder on a buffer of the same size,
// measured in the same run. A file with bytes that are not UTF-8 is read as
// windows-1252 (multi-byte legacy code pages are not offered).
//
// Goal: a UTF-8 and a windows-1252 file decode within 2x the baseline.
#include "BenchSupport.h"
#include "core/TextConvert.h"
#include "editor/TextFile.h"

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

// The same text as a windows-1252 file: every letter is one byte.
std::string MakeAnsi()
{
    std::string s;
    const std::string line = "int main() { return 0; } // caf\xE9 na\xEFve \xA9\n";
    while (s.size() < kSize)
        s += line;
    return s;
}

// What a view or the search takes in: the decoded text, block by block.
size_t Decode(const std::string& bytes)
{
    TextLoadInfo info;
    size_t decoded = 0;
    DecodeTextBytes(bytes.data(), bytes.size(), [&](const char* utf8, size_t n) {
        benchmark::DoNotOptimize(utf8);
        decoded += n;
        return true;
    }, info);
    return decoded;
}

void BM_Baseline_wxFromUTF8(benchmark::State& state)
{
    std::string s = MakeUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(wxString::FromUTF8(s.data(), s.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

void BM_DecodeFile(benchmark::State& state)
{
    const std::string s = state.range(0) ? MakeAnsi() : MakeUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(Decode(s));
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
BENCHMARK(BM_DecodeFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeUtf8)->Unit(benchmark::kMillisecond);

// Each decode alternates with the baseline on a buffer of the same size; false
// when a buffer was not read in the encoding it was made in.
bool PrintRatios()
{
    bool failed = false;
    auto ms = [](const std::function<void()>& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    };
    const std::string utf8 = MakeUtf8();
    const std::string ansi = MakeAnsi();
    struct Row {
        const char* name;
        const std::string* text;
        int encoding;  // what the first block must be taken for
        double goal;
    } rows[] = {
        {"UTF-8 file", &utf8, kEncodingUtf8NoMark, 2},
        {"windows-1252 file", &ansi, kEncodingAnsi, 2},
    };
    std::printf("\nreference: wx's own UTF-8 decoder (wxString::FromUTF8) on a buffer of the same size, "
                "10 alternating runs\n");
    for (const Row& row : rows) {
        TextLoadInfo info;
        DecodeTextBytes(row.text->data(), row.text->size(), [](const char*, size_t) { return true; }, info);
        if (info.encoding != row.encoding) {
            std::printf("%-30s FAILED: read as encoding %d, not %d\n", row.name, info.encoding, row.encoding);
            failed = true;
            continue;
        }
        const std::string base = utf8.substr(0, row.text->size());
        std::vector<double> ratios;
        for (int i = 0; i < 10; ++i) {
            double a = 0, b = 0;
            auto ours = [&] { a = ms([&] { benchmark::DoNotOptimize(Decode(*row.text)); }); };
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
    return !failed;
}

int main(int argc, char** argv)
{
    wxInitializer wx;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const bool ok = PrintRatios();
    bench::PrintPeakMemory();
    benchmark::Shutdown();
    return ok ? 0 : 1;
}
