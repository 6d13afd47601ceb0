// Regular-expression search over a 100 MB document: our search over the
// control's bytes against PCRE2 JIT over a plain buffer holding the same text,
// the two alternating (the component's own target search is timed once, for
// information: it is no floor).
//
// Goal: for a rare literal and a simple class pattern, within 2x of PCRE2 JIT
// over the raw buffer.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "BenchSupport.h"
#include "component/ScintillaCtrl.h"

#include <benchmark/benchmark.h>
#include <pcre2.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// The filler grows by whole lines until it reaches at least this many bytes (100 MiB), so the text
// ends slightly past it.
const int kSize = 100 << 20;

struct Pattern {
    const char* name;
    const char* regex;
};
// Indexed by the benchmarks' argument: Arg(0) is the literal and Arg(1) is the class. Neither
// pattern occurs in the filler line, so each first match lies in the appended last line and every
// search scans the whole text.
const Pattern kPatterns[] = {{"rare literal", "needle_in_haystack"}, {"class", "Q[0-9]+z"}};

wxFrame* g_frame = nullptr;
CScintillaCtrl* g_ctrl = nullptr;
std::string g_text;

// Builds the text and control on the first call only, guarded by g_ctrl. Each benchmark calls it
// before its timed loop, so that cost falls outside the timings.
void Setup() {
    if (g_ctrl)
        return;
    const std::string line = "    int value = compute(other, \"text\"); // comment 12345\n";
    g_text.reserve(kSize + line.size());
    while (g_text.size() < static_cast<size_t>(kSize))
        g_text += line;
    g_text += "needle_in_haystack Q2024z\n";
    g_frame = new wxFrame(nullptr, wxID_ANY, "bench");
    g_ctrl = new CScintillaCtrl;
    g_ctrl->Create(g_frame);
    // With undo collection off, loading 100 MB through SetText records no undo action.
    g_ctrl->SendMessage(SCI_SETUNDOCOLLECTION, 0);
    g_ctrl->SetText(g_text);
}

// Searches case-sensitively from 0 to the end of the document and returns the start of the first
// match. The match length is discarded.
int Ours(const char* regex) {
    int length = 0;
    return g_ctrl->FindText(0, g_ctrl->GetLength(), regex, component::SEARCH_REGEXP | component::SEARCH_MATCHCASE,
                            &length);
}

// The component's own search, as the packaged control answers it.
int Component(const char* regex) {
    // The target spans the whole document, so SearchInTarget returns the first match start or -1,
    // comparable to the other two.
    wxStyledTextCtrl* stc = g_ctrl->GetControl();
    stc->SetSearchFlags(wxSTC_FIND_REGEXP | wxSTC_FIND_MATCHCASE);
    stc->SetTargetStart(0);
    stc->SetTargetEnd(stc->GetLength());
    return stc->SearchInTarget(regex);
}

// Compiles and JIT-compiles on every call, so compilation is part of each timing. Returns the byte
// offset of the first match start, or -1 when pcre2_match reports no match.
int RawPcre(const char* regex) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(regex), PCRE2_ZERO_TERMINATED, PCRE2_MULTILINE,
                                     &error, &offset, nullptr);
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* md = pcre2_match_data_create_from_pattern(code, nullptr);
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(g_text.data()), g_text.size(), 0, 0, md, nullptr);
    const int pos = rc > 0 ? static_cast<int>(pcre2_get_ovector_pointer(md)[0]) : -1;
    pcre2_match_data_free(md);
    pcre2_code_free(code);
    return pos;
}

void BM_Ours(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(Ours(kPatterns[state.range(0)].regex));
}
void BM_Component(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(Component(kPatterns[state.range(0)].regex));
}
void BM_RawPcre2Jit(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(RawPcre(kPatterns[state.range(0)].regex));
}

// The component search runs once; the two compared sides run three iterations each.
BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Component)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawPcre2Jit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Stores f's return value in result and returns the elapsed seconds.
double Timed(const std::function<int()>& f, int& result) {
    const auto start = std::chrono::steady_clock::now();
    result = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintRatios() {
    Setup();
    const int runs = 5;
    std::printf("\n100 MB document, %d alternating runs each\n", runs);
    std::printf("reference: PCRE2 with JIT matching the same text in a plain buffer\n");
    for (const Pattern& p : kPatterns) {
        int a = 0, c = 0;
        // Side a is ours and side b is raw PCRE2. The variables a and c keep the match positions
        // from the last run of each side, and both are byte offsets from 0, so they can be
        // compared directly.
        const bench::Paired pair = bench::Alternate(
            runs, [&] { return Timed([&] { return Ours(p.regex); }, a); },
            [&] { return Timed([&] { return RawPcre(p.regex); }, c); });
        const bench::Spread r = bench::Stats(pair.ratio);
        std::printf("%-13s ours %7.1f ms  raw PCRE2 JIT %7.1f ms  ratio min %.2f median %.2f max %.2f (goal <= 2)%s\n",
                    p.name, bench::Median(pair.a) * 1000, bench::Median(pair.b) * 1000, r.min, r.median, r.max,
                    a == c ? "" : "  POSITIONS DIFFER");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);   // takes its own options out first
    // An application instance must exist and be initialised before Setup can create the frame and
    // control.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    delete g_ctrl;
    if (g_frame)
        g_frame->Destroy();
    bench::PrintPeakMemory();
    wxEntryCleanup();
    return 0;
}
