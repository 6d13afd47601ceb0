// The five case commands of the Format menu on a 1 MB document, run as the menu
// runs them (a menu event to the view) on a selection of the whole text, so no
// question is asked.
//
// Goal: every case command within 3x the upper-case command on the same text.
#include "BenchSupport.h"
#include "core/CommandIds.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

std::string MakeText(size_t size) {
    const std::string line =
        "int caf\xC3\xA9_count = 0; // the stra\xC3\x9F" "e of \xC3\xA9" "clair. next sentence here. A B c\n";
    std::string text;
    while (text.size() < size) text += line;
    return text;
}

std::map<std::string, double> g_seconds;

void BM_CaseCommand(benchmark::State& state, wxFrame* frame, const std::string* text, int id, std::string name) {
    auto* view = new CQuilletEditorView;
    view->CreateControl(frame);
    CScintillaCtrl& ctrl = view->GetCtrl();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ctrl.SetText(*text);
        ctrl.SendMessage(2015 /* SCI_EMPTYUNDOBUFFER */);
        ctrl.SetSel(0, ctrl.GetLength());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessEvent(event);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_seconds[name] = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text->size()));
    delete view;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    const std::string text = MakeText(1u << 20);
    const struct {
        const char* name;
        int id;
    } commands[] = {
        {"UpperCase", cmd::ID_UPPER_CASE}, {"LowerCase", cmd::ID_LOWER_CASE},
        {"Capitalize", cmd::ID_CAPITALIZE}, {"Sentensize", cmd::ID_SENTENSIZE},
        {"InvertCase", cmd::ID_INVERT_CASE},
    };
    for (const auto& c : commands) {
        benchmark::RegisterBenchmark((std::string(c.name) + "/1MB").c_str(), BM_CaseCommand, frame, &text, c.id,
                                     std::string(c.name))
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double upper = g_seconds["UpperCase"];
    if (upper > 0) {
        for (const auto& c : commands) {
            std::printf("%s / UpperCase time ratio: %.2f (at most 3.00 is the goal)\n", c.name,
                        g_seconds[c.name] / upper);
        }
    }
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
