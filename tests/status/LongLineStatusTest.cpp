// A long line shown as text (View > Switch to Text View) in the running
// application: the status bar's idle updates cost what a short document's do,
// and its position pane follows keys on the line without counting it again.
#include "tests/mainframe/AppFixture.h"

#include "component/SciMessages.h"
#include "editor/HexView.h"
#include "editor/QuilletEditorView.h"
#include "editor/TextFile.h"
#include "mainframe/TovStatusBar.h"
#include "platform/KeyInput.h"

#include <wx/stc/stc.h>

#include <ctime>

namespace {

// The processor time this thread has used: the work it did, however busy the
// machine is.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class LongLineStatusTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    }
    wxString Pane(int id) const { return Frame()->GetTovStatusBar()->GetPaneTextById(id); }
    // What the position pane shows for the caret, by the component's own count.
    static wxString Expected(wxStyledTextCtrl* stc)
    {
        const int pos = stc->GetCurrentPos();
        return wxString::Format("ln %d, col %d, pos %d", stc->LineFromPosition(pos) + 1, stc->GetColumn(pos) + 1, pos);
    }
    // The main thread's work in one idle round, the least of a few (the
    // status bar is updated in every round).
    static double IdleRound()
    {
        double least = 1e9;
        for (int i = 0; i < 5; ++i) {
            const double t0 = ThreadSeconds();
            wxTheApp->ProcessIdle();
            least = std::min(least, ThreadSeconds() - t0);
        }
        return least;
    }
    // Waits until pending events are handled and the pane shows `stc`'s caret.
    bool Settle(wxStyledTextCtrl* stc)
    {
        return qtest::PumpUntil([&] { return Pane(cmd::ID_INDICATOR_POSITION) == Expected(stc); }, 120);
    }
};

// Text whose columns are not its byte positions: tabs and two-byte characters.
std::string MixedLine(size_t bytes)
{
    const std::string unit = "ab\tc\xC3\xA9xyz";
    std::string line;
    line.reserve(bytes + unit.size());
    while (line.size() < bytes)
        line += unit;
    return line;
}

}  // namespace

TEST_F(LongLineStatusTest, IdleRoundsAndKeysOnALongLineDoNotCountTheLine)
{
    // 4 MB: counting the line once takes many milliseconds of work.
    const std::string text = MixedLine(4 << 20) + "\n";
    const std::string path = WriteFile("long.txt", text);
    const std::string shortPath = WriteFile("short.txt", "ab\tc\xC3\xA9xyz\n");
    ASSERT_TRUE(Start());
    wxDocument* shortDoc = m_app->OpenDocumentFile(wxString::FromUTF8(shortPath));
    ASSERT_NE(shortDoc, nullptr);
    auto* shortView = wxDynamicCast(shortDoc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(shortView, nullptr);
    shortView->GetStc()->GotoPos(shortView->GetStc()->GetLineEndPosition(0));
    ASSERT_TRUE(Settle(shortView->GetStc()));
    const double shortRound = IdleRound();

    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(wxDynamicCast(doc->GetFirstView(), CHexView), nullptr);
    m_prompt.answer = wxID_YES;  // Continue
    MenuCommand(cmd::ID_SWITCH_HEX_VIEW);
    CQuilletEditorView* view = nullptr;
    ASSERT_TRUE(qtest::PumpUntil([&] { return (view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView)); }, 120));
    wxStyledTextCtrl* stc = view->GetStc();
    ASSERT_EQ(stc->GetLength(), static_cast<int>(text.size()));

    // At rest at the long line's end.
    platform::GiveFocus(stc);
    ASSERT_TRUE(qtest::PumpUntil([&] { return wxWindow::FindFocus() == stc; }, 30));
    ASSERT_TRUE(platform::SendKeyPress(stc, WXK_HOME, wxMOD_CONTROL));
    ASSERT_TRUE(platform::SendKeyPress(stc, WXK_END));
    ASSERT_EQ(stc->GetCurrentPos(), stc->GetLineEndPosition(0));
    ASSERT_TRUE(Settle(stc));
    // What counting the line once costs here (tens of milliseconds in the
    // release build, more with the sanitizers): a round may cost a short
    // document's round and a small part of that, never the count.
    double count = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double t0 = ThreadSeconds();
        EXPECT_GT(stc->GetColumn(stc->GetLineEndPosition(0)), 0);
        count = std::min(count, ThreadSeconds() - t0);
    }
    const double margin = count / 4;
    const double longRound = IdleRound();
    EXPECT_LT(longRound, shortRound + margin) << "idle round: long line " << longRound * 1000 << " ms, short document "
                                              << shortRound * 1000 << " ms, a count " << count * 1000 << " ms";

    // Keys that move the caret or change the line: the round that shows the
    // new column counts no more than a short stretch of the line.
    struct Key {
        const char* name;
        int code;
    };
    for (const Key& key : {Key{"Left", WXK_LEFT}, Key{"x", 'X'}, Key{"Backspace", WXK_BACK}, Key{"Home", WXK_HOME},
                           Key{"End", WXK_END}, Key{"Left again", WXK_LEFT}}) {
        const int before = stc->GetCurrentPos();
        ASSERT_TRUE(platform::SendKeyPress(stc, key.code)) << key.name;
        ASSERT_NE(stc->GetCurrentPos(), before) << key.name;
        const double t0 = ThreadSeconds();
        wxTheApp->ProcessIdle();
        const double round = ThreadSeconds() - t0;
        EXPECT_EQ(Pane(cmd::ID_INDICATOR_POSITION), Expected(stc)) << key.name;
        EXPECT_LT(round, shortRound + margin) << key.name << ": " << round * 1000 << " ms, a count " << count * 1000
                                              << " ms";
        ASSERT_TRUE(Settle(stc)) << key.name;
    }
}
