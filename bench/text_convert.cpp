// Decoding a file's bytes into the UTF-8 the component holds, as an editor view
// decodes every file it reads (DecodeTextBytes: the encoding detected on the
// first block, then that encoding's decoder over the whole buffer, each decoded
// block appended to the text the view hands to the component), against a floor
// in the same run: the same bytes copied into a text of the same size in one
// go, with no decoding at all. A UTF-8 file needs no decoding (its bytes are
// handed on), so its ratio shows what detection and the hand-over cost beyond a
// copy; a windows-1252 file is decoded byte by byte. wx's own UTF-8 decoder on a
// buffer of the same size is printed beside them as a peer. A file with bytes
// that are not UTF-8 is read as windows-1252 (multi-byte legacy code pages are
// not offered).
//
// Goal: a UTF-8 and a windows-1252 file decode within 2x wx's decoder.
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

// What a view takes in: the decoded text, block by block, appended to the text
// it hands to the component.
size_t Decode(const std::string& bytes)
{
    TextLoadInfo info;
    std::string text;
    DecodeTextBytes(bytes.data(), bytes.size(), [&](const char* utf8, size_t n) {
        text.append(utf8, n);
        return true;
    }, info);
    benchmark::DoNotOptimize(text.data());
    return text.size();
}

// The floor: the bytes copied into a text of the same size.
size_t Copy(const std::string& bytes)
{
    std::string text;
    text.append(bytes.data(), bytes.size());
    benchmark::DoNotOptimize(text.data());
    return text.size();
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

// Each decode alternates with the floor (a copy of the bytes) and wx's decoder
// on a buffer of the same size; false when a buffer was not read in the
// encoding it was made in.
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
    const int runs = 11;
    std::printf("\nroad: DecodeTextBytes with every block appended to the text a view keeps; floor: the same bytes "
                "copied into a text in one go; peer: wx's own UTF-8 decoder (wxString::FromUTF8) on a buffer of the "
                "same size; %d alternating runs (min / median / max)\n", runs);
    for (const Row& row : rows) {
        TextLoadInfo info;
        DecodeTextBytes(row.text->data(), row.text->size(), [](const char*, size_t) { return true; }, info);
        if (info.encoding != row.encoding) {
            std::printf("%-20s FAILED: read as encoding %d, not %d\n", row.name, info.encoding, row.encoding);
            failed = true;
            continue;
        }
        const std::string base = utf8.substr(0, row.text->size());
        std::vector<double> ours, floors, peers, toFloor, toPeer;
        for (int i = 0; i < runs; ++i) {
            double a = 0, f = 0, p = 0;
            const std::function<void()> sides[3] = {
                [&] { a = ms([&] { benchmark::DoNotOptimize(Decode(*row.text)); }); },
                [&] { f = ms([&] { benchmark::DoNotOptimize(Copy(*row.text)); }); },
                [&] { p = ms([&] { benchmark::DoNotOptimize(wxString::FromUTF8(base.data(), base.size())); }); },
            };
            // The order turns from run to run.
            for (int k = 0; k < 3; ++k) sides[(k + i) % 3]();
            ours.push_back(a);
            floors.push_back(f);
            peers.push_back(p);
            toFloor.push_back(a / f);
            toPeer.push_back(a / p);
        }
        const bench::Spread o = bench::Stats(ours), f = bench::Stats(floors), p = bench::Stats(peers),
                            rf = bench::Stats(toFloor), rp = bench::Stats(toPeer);
        std::printf("%-20s decode %.2f / %.2f / %.2f ms, copy %.2f / %.2f / %.2f ms, wx %.2f / %.2f / %.2f ms\n",
                    row.name, o.min, o.median, o.max, f.min, f.median, f.max, p.min, p.median, p.max);
        std::printf("%-20s ratio to the copy min %.2f median %.2f max %.2f; ratio to wx's decoder min %.3f "
                    "median %.3f max %.3f (goal <= %.0f)\n",
                    "", rf.min, rf.median, rf.max, rp.min, rp.median, rp.max, row.goal);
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
