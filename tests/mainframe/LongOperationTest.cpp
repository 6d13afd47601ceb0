// Long opens, reloads and conversions in the real application: the progress in
// the status bar with its Cancel button, what a cancel leaves behind, and
// closing windows while the work runs. The work shows its progress at once
// here; the step hook acts as the user at the moment the window's events are
// processed.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "editor/Encoding.h"
#include "editor/LongOperation.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "mainframe/TovStatusBar.h"
#include "platform/TextCase.h"

#include <wx/filehistory.h>
#include <wx/stc/stc.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {


// Lines enough for several read blocks and several conversion steps.
// Comments: no tags for the outline to list.
std::string BigText(const char* eol, size_t bytes, const std::string& line = "// a line of text, long enough")
{
    std::string text;
    text.reserve(bytes + 64);
    while (text.size() < bytes)
        text += line + eol;
    return text;
}

class LongOperationTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        GetAppSettings()->openFileSizeLimit = 1 << 20;
        LongOperation::SetShowDelay(0, 0);
    }
    void TearDown() override
    {
        LongOperation::SetShowDelay(500);
        LongOperation::SetStepHook(nullptr);
        AppTest::TearDown();
    }

    // The File > Open command with this file chosen.
    void OpenByMenu(const std::string& path)
    {
        m_box.openPaths = {wxString::FromUTF8(path)};
        Command(cmd::ID_FILE_OPEN);
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    // What the user does the first time the progress shows; later steps record
    // only what the status bar showed.
    void OnFirstStep(std::function<void()> action)
    {
        m_steps = 0;
        LongOperation::SetStepHook([this, action](LongOperation&) {
            TovStatusBar* bar = Frame()->GetTovStatusBar();
            m_shownText = bar->GetStatusText(0);
            m_cancelShown = bar->GetCancelButton() != nullptr;
            if (m_steps++ == 0 && action)
                action();
        });
    }
    void ClickCancel()
    {
        wxWindow* button = Frame()->GetTovStatusBar()->GetCancelButton();
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    }
    // The document being opened, while it opens.
    wxDocument* OpeningDocument() const
    {
        wxList& docs = wxDocManager::GetDocumentManager()->GetDocuments();
        return docs.empty() ? nullptr : static_cast<wxDocument*>(docs.GetLast()->GetData());
    }
    bool InRecentLists(const std::string& path) const
    {
        for (wxFileHistory* list : {m_app->GetRecentFileList(), wxDocManager::GetDocumentManager()->GetFileHistory()}) {
            for (size_t i = 0; list && i < list->GetCount(); ++i)
                if (list->GetHistoryFile(i) == wxString::FromUTF8(path))
                    return true;
        }
        return false;
    }
    std::string Text(wxDocument* doc) const
    {
        auto* view = wxDynamicCast(doc, TovDoc)->GetTovView();
        wxCharBuffer raw = view->GetStc()->GetTextRaw();
        return std::string(raw.data(), raw.length());
    }

    int m_steps = 0;
    wxString m_shownText;
    bool m_cancelShown = false;
};

TEST_F(LongOperationTest, CancelledOpenLeavesNoTabNoRecentEntryAndNoMessage)
{
    const std::string path = WriteFile("big.c", BigText("\n", 3 << 19));
    OnFirstStep([this] { ClickCancel(); });
    OpenByMenu(path);

    EXPECT_EQ(m_steps, 1);
    // The first step comes after the first block, where detection looks.
    EXPECT_EQ(m_shownText, "Opening big.c... 0%");
    EXPECT_TRUE(m_cancelShown);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame()->GetClientWindow()->GetPageCount(), 0u);
    EXPECT_FALSE(InRecentLists(path));
    EXPECT_TRUE(m_prompt.reports.empty());
    EXPECT_TRUE(m_box.questions.empty());
    // The bar is clear again, and the file opens whole the next time.
    EXPECT_EQ(Frame()->GetTovStatusBar()->GetStatusText(0), "");
    EXPECT_EQ(Frame()->GetTovStatusBar()->GetCancelButton(), nullptr);
    LongOperation::SetStepHook(nullptr);
    OpenByMenu(path);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Text(Documents()[0]).size(), std::filesystem::file_size(path));
}

struct CloseCase {
    const char* name;
    std::function<void(wxDocument*)> close;
};

class CloseDuringOpenTest : public LongOperationTest, public ::testing::WithParamInterface<CloseCase> {};

// Closing what the open works on cancels it; nothing is destroyed under the
// read, and the closed tab does not come back.
TEST_P(CloseDuringOpenTest, CancelsTheOpenWithoutHarm)
{
    const std::string path = WriteFile("big.c", BigText("\n", 3 << 19));
    OnFirstStep([this] { GetParam().close(OpeningDocument()); });
    OpenByMenu(path);
    qtest::PumpEvents();
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame()->GetClientWindow()->GetPageCount(), 0u);
    EXPECT_FALSE(InRecentLists(path));
    EXPECT_TRUE(m_prompt.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Closes, CloseDuringOpenTest,
    ::testing::Values(CloseCase{"TabCloseBox", [](wxDocument* doc) { doc->GetFirstView()->GetFrame()->Close(); }},
                      CloseCase{"DocumentClose", [](wxDocument* doc) { doc->Close(); }},
                      CloseCase{"EscapeKey",
                                [](wxDocument* doc) {
                                    wxKeyEvent key(wxEVT_KEY_DOWN);
                                    key.m_keyCode = WXK_ESCAPE;
                                    wxWindow* stc = wxDynamicCast(doc, TovDoc)->GetTovView()->GetStc();
                                    key.SetEventObject(stc);
                                    stc->ProcessWindowEvent(key);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LongOperationTest, ClosingTheMainWindowDuringAnOpenClosesItAfterwards)
{
    const std::string path = WriteFile("big.c", BigText("\n", 3 << 19));
    OnFirstStep([this] { Frame()->Close(); });
    OpenByMenu(path);
    qtest::PumpEvents();
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_FALSE(InRecentLists(path));
}

TEST_F(LongOperationTest, CancelledReloadLeavesTheDocumentAsItWas)
{
    const std::string path = WriteFile("big.c", BigText("\n", 3 << 19));
    GetAppSettings()->autoRefresh = true;
    OpenByMenu(path);
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = wxDynamicCast(Documents()[0], CQuilletEditorDoc);
    const std::string before = Text(doc);

    const std::string changed = BigText("\n", 3 << 19) + "// added outside\n";
    WriteFile("big.c", changed);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    OnFirstStep([this] { ClickCancel(); });
    doc->CheckExternalModification();
    EXPECT_EQ(m_steps, 1);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_TRUE(Text(doc) == before);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(m_prompt.reports.empty());

    // The next check reloads to the end and takes the new text; once the text
    // is being replaced, Cancel is gone.
    OnFirstStep(nullptr);
    doc->CheckExternalModification();
    EXPECT_GT(m_steps, 1);
    EXPECT_TRUE(m_shownText.StartsWith("Reloading big.c... ")) << m_shownText;
    EXPECT_FALSE(m_cancelShown);
    EXPECT_TRUE(Text(doc) == changed);
    EXPECT_FALSE(doc->IsModified());
}

// Many short lines: several slices of the conversion.
TEST_F(LongOperationTest, LineEndConversionCompletesOrLeavesTheTextUntouched)
{
    const std::string original = BigText("\r\n", 600000, "ab");
    const std::string path = WriteFile("dos.c", original);
    OpenByMenu(path);
    ASSERT_EQ(Documents().size(), 1u);
    wxDocument* doc = Documents()[0];
    TovView* view = wxDynamicCast(doc, TovDoc)->GetTovView();
    ASSERT_EQ(view->Send(SCI_GETEOLMODE), kEolCrLf);
    const int lines = view->GetStc()->GetLineCount();
    // Marked lines (bookmarks) around and inside the runs that are replaced.
    const std::vector<int> marked = {0, 1, 5, 6, 40000, 70001, lines - 2, lines - 1};
    for (int line : marked)
        view->Send(SCI_MARKERADD, line, 1);
    auto markedLines = [&] {
        std::vector<int> found;
        for (int line = static_cast<int>(view->Send(SCI_MARKERNEXT, 0, -1)); line >= 0;
             line = static_cast<int>(view->Send(SCI_MARKERNEXT, line + 1, -1)))
            found.push_back(line);
        return found;
    };

    // Cancelled after a slice was converted: text, line ends, mode and
    // bookmarks are as before.
    m_steps = 0;
    LongOperation::SetStepHook([&](LongOperation&) {
        m_shownText = Frame()->GetTovStatusBar()->GetStatusText(0);
        if (++m_steps == 2)
            ClickCancel();
    });
    Command(cmd::ID_EOL_UNIX);
    EXPECT_EQ(m_steps, 2);
    EXPECT_TRUE(m_shownText.StartsWith("Converting line ends... ")) << m_shownText;
    EXPECT_TRUE(Text(doc) == original);
    EXPECT_EQ(view->Send(SCI_GETEOLMODE), kEolCrLf);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(markedLines(), marked);

    // Run to the end: every line end converted, the bookmarks on their lines,
    // and one undo step brings the old line ends back.
    LongOperation::SetStepHook(nullptr);
    Command(cmd::ID_EOL_UNIX);
    std::string unix = original;
    unix.erase(std::remove(unix.begin(), unix.end(), '\r'), unix.end());
    EXPECT_TRUE(Text(doc) == unix);
    EXPECT_EQ(view->Send(SCI_GETEOLMODE), kEolLf);
    EXPECT_EQ(markedLines(), marked);
    view->Send(SCI_UNDO);
    EXPECT_TRUE(Text(doc) == original);
}

struct EolCase {
    const char* text;
    int command;
    const char* converted;
};

class LineEndTableTest : public LongOperationTest, public ::testing::WithParamInterface<EolCase> {};

// Every kind of line end to another; runs of empty lines must not join when a
// line end becomes a lone "\r" or stops being one.
TEST_P(LineEndTableTest, ConvertsEveryLineEnd)
{
    const EolCase& c = GetParam();
    const std::string path = WriteFile("lines.c", c.text);
    OpenByMenu(path);
    ASSERT_EQ(Documents().size(), 1u);
    // A bookmark on the third line: the second line's end is changed alone.
    TovView* view = wxDynamicCast(Documents()[0], TovDoc)->GetTovView();
    view->Send(SCI_MARKERADD, 2, 1);
    Command(c.command);
    EXPECT_EQ(Text(Documents()[0]), c.converted);
    EXPECT_EQ(view->Send(SCI_MARKERNEXT, 0, -1), 2);
    EXPECT_EQ(view->Send(SCI_MARKERNEXT, 3, -1), -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineEndTableTest,
                         ::testing::Values(EolCase{"a\n\n\nb\n\nc\n", cmd::ID_EOL_MAC, "a\r\r\rb\r\rc\r"},
                                           EolCase{"a\n\n\nb\n\nc", cmd::ID_EOL_DOS, "a\r\n\r\n\r\nb\r\n\r\nc"},
                                           EolCase{"a\r\r\rb\r\rc\r", cmd::ID_EOL_UNIX, "a\n\n\nb\n\nc\n"},
                                           EolCase{"a\r\r\rb\r", cmd::ID_EOL_DOS, "a\r\n\r\n\r\nb\r\n"},
                                           EolCase{"a\r\n\r\nb\r\n", cmd::ID_EOL_MAC, "a\r\rb\r"},
                                           EolCase{"a\r\n\r\nb\r\n", cmd::ID_EOL_UNIX, "a\n\nb\n"},
                                           // Mixed: lone "\r" before empty lines.
                                           EolCase{"a\r\n\r\r\nb\n\rc", cmd::ID_EOL_UNIX, "a\n\n\nb\n\nc"},
                                           EolCase{"a\r\n\r\r\nb\n\rc", cmd::ID_EOL_MAC, "a\r\r\rb\r\rc"},
                                           EolCase{"a\r\n\r\r\nb\n\rc", cmd::ID_EOL_DOS,
                                                   "a\r\n\r\n\r\nb\r\n\r\nc"}));

struct CommandCase {
    const char* name;
    int command;
    const char* caption;
};

class CancelledCommandTest : public LongOperationTest, public ::testing::WithParamInterface<CommandCase> {};

// The whole-document line commands can be cancelled until they change the
// text; run to the end they do change it.
TEST_P(CancelledCommandTest, LeavesTheTextUntouched)
{
    const CommandCase& c = GetParam();
    const std::string original = BigText("\n", 200000, "        x \t\n        y  \n\n");
    OpenByMenu(WriteFile("lines.c", original));
    ASSERT_EQ(Documents().size(), 1u);
    wxDocument* doc = Documents()[0];
    OnFirstStep([this] { ClickCancel(); });
    Command(c.command);
    EXPECT_EQ(m_steps, 1);
    EXPECT_TRUE(m_shownText.StartsWith(c.caption)) << m_shownText;
    EXPECT_TRUE(Text(doc) == original);
    EXPECT_FALSE(doc->IsModified());

    LongOperation::SetStepHook(nullptr);
    Command(c.command);
    EXPECT_TRUE(Text(doc) != original);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CancelledCommandTest,
    ::testing::Values(CommandCase{"TrimSpaces", cmd::ID_TRIM_TRAILING_SPACES, "Trimming trailing spaces... "},
                      CommandCase{"TrimTabs", cmd::ID_TRIM_TRAILING_TABS, "Trimming trailing tabs... "},
                      CommandCase{"BlankLines", cmd::ID_REMOVE_BLANK_LINE, "Removing blank lines... "},
                      CommandCase{"DuplicateBlankLines", cmd::ID_REMOVE_DUPLICATE_BLANK_LINE,
                                  "Removing blank lines... "},
                      CommandCase{"LeadingTabs", cmd::ID_SPACES_TO_LEADING_TAB,
                                  "Converting leading spaces to tabs... "}),
    [](const auto& info) { return std::string(info.param.name); });


// The check that the text fits the ANSI code page runs before anything
// changes; cancelled, it asks nothing and changes nothing.
TEST_F(LongOperationTest, CancelledAnsiCheckLeavesTheEncoding)
{
    OpenByMenu(WriteFile("text.c", BigText("\n", 3 << 20, "// caf\xC3\xA9 and more text")));
    ASSERT_EQ(Documents().size(), 1u);
    auto* doc = wxDynamicCast(Documents()[0], TovDoc);
    const int encoding = doc->GetTovView()->GetEncoding();
    OnFirstStep([this] { ClickCancel(); });
    Command(cmd::ID_ENCODING_ANSI);
    EXPECT_EQ(m_steps, 1);
    EXPECT_TRUE(m_shownText.StartsWith("Checking the text for ANSI... ")) << m_shownText;
    EXPECT_TRUE(m_prompt.questions.empty());
    EXPECT_EQ(doc->GetTovView()->GetEncoding(), encoding);
    EXPECT_FALSE(doc->IsModified());

    // Not cancelled, the check passes and the question comes.
    LongOperation::SetStepHook(nullptr);
    m_prompt.answer = wxID_YES;
    Command(cmd::ID_ENCODING_ANSI);
    EXPECT_EQ(m_prompt.questions.size(), 1u);
    EXPECT_EQ(doc->GetTovView()->GetEncoding(), kEncodingAnsi);
}

// A call deferred to the event loop (which may edit the text) waits until the
// work is done, then runs.
TEST_F(LongOperationTest, DeferredCallsWaitUntilTheWorkIsDone)
{
    const std::string path = WriteFile("big.c", BigText("\n", 3 << 20));
    bool ran = false, ranDuring = false;
    m_steps = 0;
    LongOperation::SetStepHook([&](LongOperation&) {
        if (m_steps++ == 0)
            Frame()->CallAfter([&] { ran = true; });
        ranDuring = ranDuring || ran;
    });
    OpenByMenu(path);
    EXPECT_GT(m_steps, 1);
    EXPECT_FALSE(ranDuring);
    EXPECT_TRUE(ran);
    EXPECT_EQ(Documents().size(), 1u);
}

// An operation inside another (a conversion inside an open) that shows its
// progress while the outer one never did: a close request held meanwhile is
// honoured once the outer operation ends.
TEST_F(LongOperationTest, ACloseHeldByAnInnerOperationIsHonouredWhenTheOuterEnds)
{
    OnFirstStep([this] { Frame()->Close(); });
    {
        LongOperation outer("Opening", true);
        {
            LongOperation inner("Converting", true);
            EXPECT_FALSE(inner.Step(1, 2));
        }
        EXPECT_FALSE(outer.IsShown());
    }
    EXPECT_TRUE(qtest::PumpUntil([this] { return Frame() == nullptr; }, 10));
}

struct CaseCase {
    const char* name;
    int command;
    platform::CaseChange change;
};

class LongCaseChangeTest : public LongOperationTest, public ::testing::WithParamInterface<CaseCase> {};

// A case change of a long document goes a part at a time: cancelled it leaves
// the text, run to the end it gives what one change of the whole text gives,
// words and sentences across the parts included.
TEST_P(LongCaseChangeTest, CancelsOrMatchesOneWholeChange)
{
    const CaseCase& c = GetParam();
    const std::string original = BigText("\n", 3 << 20, "the end of a sentence.\nand the Next one, \xC3\xA9t\xC3\xA9 ok.");
    OpenByMenu(WriteFile("words.txt", original));
    ASSERT_EQ(Documents().size(), 1u);
    wxDocument* doc = Documents()[0];
    m_prompt.answer = wxID_YES;
    OnFirstStep([this] { ClickCancel(); });
    Command(c.command);
    EXPECT_EQ(m_steps, 1);
    EXPECT_TRUE(m_shownText.StartsWith("Changing case... ")) << m_shownText;
    EXPECT_TRUE(Text(doc) == original);
    EXPECT_FALSE(doc->IsModified());

    LongOperation::SetStepHook(nullptr);
    Command(c.command);
    bool afterPeriod = false;
    EXPECT_TRUE(Text(doc) == platform::ChangeCase(original, c.change, &afterPeriod));
}

INSTANTIATE_TEST_SUITE_P(Changes, LongCaseChangeTest,
                         ::testing::Values(CaseCase{"Upper", cmd::ID_UPPER_CASE, platform::CaseChange::Upper},
                                           CaseCase{"Lower", cmd::ID_LOWER_CASE, platform::CaseChange::Lower},
                                           CaseCase{"Capitalize", cmd::ID_CAPITALIZE, platform::CaseChange::Capitalize},
                                           CaseCase{"Sentence", cmd::ID_SENTENSIZE, platform::CaseChange::Sentence},
                                           CaseCase{"Invert", cmd::ID_INVERT_CASE, platform::CaseChange::Invert}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
