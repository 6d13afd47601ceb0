// Cut and copy in an editor window feed the Clipboard Monitor pane.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"
#include "mainframe/PanClipboard.h"

class ClipboardHistoryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\" clipboard=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    // The Edit command as the menu sends it to the main frame.
    void EditCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
};

TEST_F(ClipboardHistoryTest, CutAndCopyAreRecordedOncePerDistinctText)
{
    ASSERT_TRUE(GetAppSettings()->clipboard);
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("a.txt", "alpha beta\ngamma\n")));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);

    view->GetCtrl().SetSel(6, 10);
    EditCommand(cmd::ID_EDIT_COPY);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 1u);
    EXPECT_EQ(pane->GetEntry(0), "beta");

    // Nothing selected: the whole line, cut.
    view->GetCtrl().SetSel(12, 12);
    EditCommand(cmd::ID_EDIT_CUT);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntry(1), "gamma\n");
    EXPECT_EQ(pane->GetEntryLabel(1), "gamma");
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "alpha beta\n");
}
