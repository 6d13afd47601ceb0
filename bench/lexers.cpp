// Colouring plus folding a 20 MB C++ file: the packaged C++ lexer with its own
// folding against the packaged colouriser followed by our C-family folder (which
// also records the per-line fold data). One run each; the ratio is printed.
#include "component/lexers/MemoryDocument.h"
#include "component/lexers/StcLexerHost.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char kChunk[] =
    "/* A block comment\n"
    "   over two lines */\n"
    "namespace demo {\n"
    "class Counter {\n"
    "public:\n"
    "    int Next() { return ++m_value; }  // next value\n"
    "    void Reset()\n"
    "    {\n"
    "        if (m_value > 0) {\n"
    "            m_value = 0;\n"
    "        } else {\n"
    "            m_value = -1; /* odd */\n"
    "        }\n"
    "        const char* s = \"text { with } braces\";\n"
    "    }\n"
    "private:\n"
    "    int m_value = 0;\n"
    "};\n"
    "}  // namespace demo\n"
    "\n";

const char kWords[] = "int char void return if else class public private namespace const";

std::string MakeText(size_t bytes) {
    std::string text;
    text.reserve(bytes + sizeof kChunk);
    while (text.size() < bytes) text += kChunk;
    return text;
}

double g_packagedSeconds = 0;
double g_oursSeconds = 0;

wxStyledTextCtrl* NewControl(wxFrame* frame, const std::string& text) {
    auto* stc = new wxStyledTextCtrl(frame, wxID_ANY);
    stc->SetText(wxString::FromUTF8(text));
    return stc;
}

void BM_PackagedCppLexerAndFolder(benchmark::State& state, wxFrame* frame, const std::string* text) {
    for (auto _ : state) {
        state.PauseTiming();
        wxStyledTextCtrl* stc = NewControl(frame, *text);
        stc->SetLexer(wxSTC_LEX_CPP);
        stc->SetKeyWords(0, kWords);
        stc->SetProperty("fold", "1");
        stc->SetProperty("fold.comment", "1");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        stc->Colourise(0, -1);
        g_packagedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        stc->Destroy();
        state.ResumeTiming();
    }
}

void BM_PackagedColouriserAndOurFolder(benchmark::State& state, wxFrame* frame, const std::string* text) {
    for (auto _ : state) {
        state.PauseTiming();
        wxStyledTextCtrl* stc = NewControl(frame, *text);
        lexers::StcLexerHost* host = lexers::AttachLexer(*stc, 3);
        host->SetKeyWords(0, kWords);
        host->SetProperty("fold.comment", "1");
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        host->StyleTo(-1);
        g_oursSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        stc->Destroy();
        state.ResumeTiming();
    }
}

// Where the time goes: the packaged colouriser alone, and our folder alone over
// a document in memory.
void BM_PackagedColouriserOnly(benchmark::State& state, wxFrame* frame, const std::string* text) {
    for (auto _ : state) {
        state.PauseTiming();
        wxStyledTextCtrl* stc = NewControl(frame, *text);
        stc->SetLexer(wxSTC_LEX_CPP);
        stc->SetKeyWords(0, kWords);
        stc->SetProperty("fold", "0");
        state.ResumeTiming();
        stc->Colourise(0, -1);
        state.PauseTiming();
        stc->Destroy();
        state.ResumeTiming();
    }
}

void BM_OurFolderInMemory(benchmark::State& state, wxFrame* frame, const std::string* text) {
    for (auto _ : state) {
        state.PauseTiming();
        wxStyledTextCtrl* stc = NewControl(frame, *text);
        lexers::StcLexerHost* host = lexers::AttachLexer(*stc, 3);
        host->SetKeyWords(0, kWords);
        host->StyleTo(-1);
        lexers::MemoryDocument doc(*text);
        std::vector<char> chars(text->size());
        host->Source().Read(0, static_cast<int>(text->size()), chars.data(), doc.MutableStyles().data());
        stc->Destroy();
        lexers::PropertySet props;
        props.Set("fold.comment", "1");
        std::vector<lexers::WordList> words(9);
        lexers::KeywordSets ptrs;
        for (auto& w : words) ptrs.push_back(&w);
        state.ResumeTiming();
        lexers::FoldDocumentRange(*lexers::FindLexerModule(3), doc, props, ptrs, 0, doc.Length());
    }
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx (is there a display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    // QUILLET_BENCH_MB changes the size (for profiling runs).
    const char* mb = std::getenv("QUILLET_BENCH_MB");
    const std::string text = MakeText((mb ? std::strtoul(mb, nullptr, 10) : 20u) << 20);

    benchmark::RegisterBenchmark("PackagedCppLexerAndFolder/20MB", BM_PackagedCppLexerAndFolder, frame, &text)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PackagedColouriserAndOurFolder/20MB", BM_PackagedColouriserAndOurFolder, frame, &text)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PackagedColouriserOnly/20MB", BM_PackagedColouriserOnly, frame, &text)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OurFolderInMemory/20MB", BM_OurFolderInMemory, frame, &text)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (g_packagedSeconds > 0 && g_oursSeconds > 0)
        std::printf("ours / packaged time ratio: %.2f (%.3f s vs %.3f s; at most 1.00 is the goal)\n",
                    g_oursSeconds / g_packagedSeconds, g_oursSeconds, g_packagedSeconds);
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}
