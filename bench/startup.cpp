// Start-up to a shown main window, with settings read, every language file loaded,
// the menu bar, toolbars, status bar and panes built and the layout applied, then
// shut-down. Baseline: a minimal wx program that shows one wxStyledTextCtrl in a
// frame. Goal: at most twice the baseline (the "ratio" counter).
#include "app/QuilletEditorApp.h"
#include "mainframe/MainFrame.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

double g_baselineSeconds = 0;

void Pump()
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending())
                loop->Dispatch();
        }
        wxTheApp->ProcessIdle();
    }
}

void ShowMinimalEditor()
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "baseline", wxDefaultPosition, wxSize(1000, 760));
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    stc->SetText("int main(void)\n{\n    return 0;\n}\n");
    frame->Show();
    frame->Update();
    Pump();
    frame->Destroy();
    Pump();
}

void StartAndStopEditor()
{
    wxAppConsole* host = wxAppConsole::GetInstance();
    auto* app = new CQuilletEditorApp;
    wxAppConsole::SetInstance(host);
    if (!app->InitInstance())
        std::fprintf(stderr, "start-up failed\n");
    Pump();
    if (CMainFrame* frame = GetMainFrame())
        frame->Close();
    Pump();
    app->ExitInstance();
    delete app;
    wxAppConsole::SetInstance(host);
}

void BM_MinimalStcFrame(benchmark::State& state)
{
    for (auto _ : state)
        ShowMinimalEditor();
}
BENCHMARK(BM_MinimalStcFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_EditorStartup(benchmark::State& state)
{
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        StartAndStopEditor();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (g_baselineSeconds > 0 && state.iterations() > 0)
        state.counters["ratio"] = seconds / static_cast<double>(state.iterations()) / g_baselineSeconds;
}
BENCHMARK(BM_EditorStartup)->Unit(benchmark::kMillisecond)->Iterations(10);

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    // A private HOME: the editor writes its settings and layout there.
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("quillet-bench-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config" / "Quillet Editor");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    // With the panes shown, as a user who keeps them open starts the editor.
    std::ofstream(home / ".config" / "Quillet Editor" / "settings.xml")
        << "<settings><displays><view hideAllPanes=\"0\" /></displays></settings>\n";

    // No assertion dialog may stop a timed run.
    wxDisableAsserts();
    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx: run under xvfb-run\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    int rc = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        // The baseline, measured first so that the editor's ratio can use it.
        ShowMinimalEditor();
        const int runs = 20;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < runs; ++i)
            ShowMinimalEditor();
        g_baselineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;

        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::error_code ec;
    fs::remove_all(home, ec);
    return rc;
}
