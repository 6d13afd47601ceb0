// Cut and copy in an editor window feed the Clipboard Monitor pane.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"
#include "mainframe/PanClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>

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

    // The pane starts hidden and is made only when first shown; what was copied
    // before is listed then, the last text selected and shown.
    ASSERT_EQ(Frame()->m_panClipboard, nullptr);
    view->GetCtrl().SetSel(0, 5);
    EditCommand(cmd::ID_EDIT_COPY);
    view->GetCtrl().SetSel(6, 10);
    EditCommand(cmd::ID_EDIT_COPY);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(Frame()->m_panClipboard, nullptr);
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsShown());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntry(0), "alpha");
    EXPECT_EQ(pane->GetEntryLabel(0), "alpha");
    EXPECT_EQ(pane->GetEntry(1), "beta");
    EXPECT_EQ(pane->GetSelectedRow(), 1);
    EXPECT_EQ(pane->GetShownText(), "beta");

    // Once shown, the same text copied again is still not repeated.
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    // Hidden again, the pane keeps its window and goes on recording.
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    EXPECT_EQ(Frame()->m_panClipboard, pane);
    view->GetCtrl().SetSel(0, 5);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 3u);
    wxCommandEvent deleteAll(wxEVT_MENU, PanClipboard::ID_DELETE_ALL);
    pane->ProcessWindowEvent(deleteAll);
    ASSERT_EQ(pane->GetEntryCount(), 0u);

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

namespace {
wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}
void PutClipboardText(const wxString& text)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}
}  // namespace

TEST_F(ClipboardHistoryTest, PickedTextsGoBackOnTheClipboardAndPaste)
{
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("p.txt", "one two\nthree\n")));
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);
    wxListCtrl* list = pane->GetList();
    // Shown from the View menu, the pane has the keyboard: back to the text.
    view->GetStc()->SetFocus();
    qtest::PumpEvents();
    view->GetCtrl().SetSel(0, 3);
    EditCommand(cmd::ID_EDIT_COPY);
    view->GetCtrl().SetSel(4, 13);  // two lines: listed by the first
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntryLabel(1), "two");
    EXPECT_EQ(pane->GetShownText(), "two\nthree");

    // Another program's text is not recorded, and stays until the user picks a row.
    PutClipboardText("theirs");
    EXPECT_EQ(pane->GetEntryCount(), 2u);
    auto pick = [&](long row, wxEventType type) {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(type, list->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
        qtest::PumpEvents();
    };
    EXPECT_EQ(ClipboardText(), "theirs");
    pick(0, wxEVT_LIST_ITEM_SELECTED);
    EXPECT_EQ(ClipboardText(), "one");
    EXPECT_EQ(pane->GetShownText(), "one");

    // A double click pastes at the caret of the active editor window.
    view->GetCtrl().SetSel(0, 0);
    pick(1, wxEVT_LIST_ITEM_ACTIVATED);
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "two\nthreeone two\nthree\n");

    // Delete takes the row out; the clipboard keeps its text.
    wxCommandEvent del(wxEVT_MENU, PanClipboard::ID_DELETE);
    pane->ProcessWindowEvent(del);
    EXPECT_EQ(pane->GetEntryCount(), 1u);
    EXPECT_EQ(pane->GetEntry(0), "one");
    EXPECT_EQ(ClipboardText(), "two\nthree");

    // Enable switches the monitor off: copies still work, unrecorded.
    wxCommandEvent enable(wxEVT_MENU, PanClipboard::ID_ENABLE);
    pane->ProcessWindowEvent(enable);
    EXPECT_FALSE(GetAppSettings()->clipboard);
    view->GetCtrl().SetSel(0, 2);
    EditCommand(cmd::ID_EDIT_COPY);
    EXPECT_EQ(ClipboardText(), "tw");
    EXPECT_EQ(pane->GetEntryCount(), 1u);
    wxCommandEvent all(wxEVT_MENU, PanClipboard::ID_DELETE_ALL);
    pane->ProcessWindowEvent(all);
    EXPECT_EQ(pane->GetEntryCount(), 0u);
    EXPECT_EQ(pane->GetShownText(), "");
}
