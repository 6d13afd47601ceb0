// The whole-document commands of the Format and Edit menus, run as the menu runs
// them (a menu event to the view, nothing selected, the question answered yes),
// against the floor: one pass that builds the new text and replaces the whole
// text once. Documents of 1 and 10 MB (and QUILLET_BENCH_DOC_MB, e.g. 100); the
// time per MB must stay flat, and each command within 2x the floor.
#include "BenchSupport.h"
#include "core/CommandIds.h"
#include "editor/DocumentPrompt.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class YesPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_YES; }
    void Report(const wxString&, const wxString&, long) override {}
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

// Source-like text with tab and space indentation, trailing blanks and runs of
// blank lines.
std::string MakeText(size_t bytes) {
    const std::string chunk =
        "\tint value = compute(other, \"text\");   \n"
        "\t\tif (value > 0) {\t\n"
        "        return value * 2;  \n"
        "\n"
        "\n"
        "    }\n"
        "\n"
        "// a comment line with words in it\n";
    std::string text;
    text.reserve(bytes + chunk.size());
    while (text.size() < bytes) text += chunk;
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (!bench::StartWx(argc, argv)) return 1;
    YesPrompt prompt;
    SetDocumentPrompt(&prompt);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    auto* view = new CQuilletEditorView;
    view->CreateControl(frame);
    CScintillaCtrl& ctrl = view->GetCtrl();

    const struct {
        const char* name;
        int id;
    } commands[] = {
        {"Tabs to spaces", cmd::ID_TAB_TO_SPACES},
        {"Spaces to tabs", cmd::ID_SPACES_TO_TAB},
        {"Leading spaces to tabs", cmd::ID_SPACES_TO_LEADING_TAB},
        {"Trim trailing spaces", cmd::ID_TRIM_TRAILING_SPACES},
        {"Trim trailing tabs", cmd::ID_TRIM_TRAILING_TABS},
        {"Remove blank lines", cmd::ID_REMOVE_BLANK_LINE},
        {"Remove duplicate blank lines", cmd::ID_REMOVE_DUPLICATE_BLANK_LINE},
        {"Upper case", cmd::ID_UPPER_CASE},
        {"Invert case", cmd::ID_INVERT_CASE},
        {"Line ends to Dos", cmd::ID_EOL_DOS},
    };
    std::vector<size_t> sizes = {1, 10};
    if (const char* mb = std::getenv("QUILLET_BENCH_DOC_MB"); mb && std::atoi(mb) > 10)
        sizes.push_back(static_cast<size_t>(std::atoi(mb)));
    constexpr int kRuns = 3;
    auto load = [&](const std::string& text) {
        ctrl.SetText(text);
        ctrl.SendMessage(2015 /* SCI_EMPTYUNDOBUFFER */);
        ctrl.SendMessage(2025 /* SCI_GOTOPOS */, 0);
    };
    for (size_t mb : sizes) {
        const std::string text = MakeText(mb << 20);
        // The floor: read the text, build the new text in one pass, replace once.
        std::vector<double> floor;
        for (int r = 0; r < kRuns; ++r) {
            load(text);
            const auto t0 = std::chrono::steady_clock::now();
            const component::ByteSource src = ctrl.GetByteSource();
            std::string out;
            out.reserve(static_cast<size_t>(src.length));
            for (int i = 0; i < src.length; ++i) {
                const char c = src.data[i];
                out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
            }
            ctrl.SendMessage(2190 /* SCI_SETTARGETSTART */, 0);
            ctrl.SendMessage(2192 /* SCI_SETTARGETEND */, static_cast<uptr_t>(src.length));
            ctrl.SendMessage(2194 /* SCI_REPLACETARGET */, out.size(), reinterpret_cast<sptr_t>(out.data()));
            floor.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        const double f = bench::Median(floor);
        std::printf("%4zu MB  one pass replacing the text once: %8.1f ms\n", mb, f * 1000);
        for (const auto& c : commands) {
            std::vector<double> times;
            for (int r = 0; r < kRuns; ++r) {
                load(text);
                const auto t0 = std::chrono::steady_clock::now();
                wxCommandEvent event(wxEVT_MENU, c.id);
                view->ProcessEvent(event);
                times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
            const double t = bench::Median(times);
            std::printf("%4zu MB  %-30s %8.1f ms  %7.1f ms per MB  command / one pass ratio: %.2f "
                        "(at most 2.00 is the goal)\n",
                        mb, c.name, t * 1000, t * 1000 / mb, t / f);
        }
    }
    delete view;
    frame->Destroy();
    SetDocumentPrompt(nullptr);
    wxEntryCleanup();
    return 0;
}
