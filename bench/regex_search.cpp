// Regular-expression search over a 100 MB document: our search over the
// control's bytes, against the component's own target search and against
// PCRE2 JIT over a plain buffer, all measured in the same run.
//
// Goals: for a rare literal and a simple class pattern, at least 5x faster than
// SCI_SEARCHINTARGET on the same text, and within 2x of PCRE2 JIT over the
// raw buffer.
#define PCRE2_CODE_UNIT_WIDTH 8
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

const int kSize = 100 << 20;

struct Pattern {
    const char* name;
    const char* regex;
};
const Pattern kPatterns[] = {{"rare literal", "needle_in_haystack"}, {"class", "Q[0-9]+z"}};

wxFrame* g_frame = nullptr;
CScintillaCtrl* g_ctrl = nullptr;
std::string g_text;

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
    g_ctrl->SendMessage(2012 /* SCI_SETUNDOCOLLECTION */, 0);
    g_ctrl->SetText(g_text);
}

int Ours(const char* regex) {
    int length = 0;
    return g_ctrl->FindText(0, g_ctrl->GetLength(), regex, component::SEARCH_REGEXP | component::SEARCH_MATCHCASE,
                            &length);
}

// The component's own search, as the packaged control answers it.
int Component(const char* regex) {
    wxStyledTextCtrl* stc = g_ctrl->GetControl();
    stc->SetSearchFlags(wxSTC_FIND_REGEXP | wxSTC_FIND_MATCHCASE);
    stc->SetTargetStart(0);
    stc->SetTargetEnd(stc->GetLength());
    return stc->SearchInTarget(regex);
}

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

BENCHMARK(BM_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Component)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RawPcre2Jit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

double Best(const std::function<int()>& f, int runs, int& result) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        result = f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void PrintRatios() {
    Setup();
    std::printf("\nbest of runs, 100 MB document\n");
    for (const Pattern& p : kPatterns) {
        int a = 0, b = 0, c = 0;
        const double ours = Best([&] { return Ours(p.regex); }, 3, a);
        const double component = Best([&] { return Component(p.regex); }, 1, b);
        const double raw = Best([&] { return RawPcre(p.regex); }, 3, c);
        std::printf("%-13s ours %7.1f ms  component %8.1f ms  raw PCRE2 JIT %7.1f ms\n", p.name, ours * 1000,
                    component * 1000, raw * 1000);
        std::printf("              speed-up over component %.1fx (goal >= 5), ratio to raw %.2f (goal <= 2)%s\n",
                    component / ours, ours / raw, (a == b && a == c) ? "" : "  POSITIONS DIFFER");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);   // takes its own options out first
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintRatios();
    benchmark::Shutdown();
    delete g_ctrl;
    if (g_frame)
        g_frame->Destroy();
    wxEntryCleanup();
    return 0;
}
