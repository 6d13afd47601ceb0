// Keys typed on the real main frame reach the control that has the keyboard
// focus: the frame's shortcuts for editing commands act on a focused text box or
// pane list, never on the document behind it. Every key here goes through the
// toolkit's own key handling (window key hooks, the shortcut table, the
// control), as a typed key does.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/AddressComboBox.h"
#include "mainframe/ControlComboBoxIncSearch.h"
#include "mainframe/TovPanBookmark.h"
#include "platform/KeyInput.h"

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

const char kText[] = "alpha\nbeta\ngamma\n";
// The document as the tests leave it: the file's text and one edit that Undo
// in the document would take back.
const char kEdited[] = "alpha\nbeta\ngamma\ndelta\n";

}  // namespace

class KeyRoutingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        Frame()->ShowPane(cmd::ID_PANE_ID_BOOKMARKS);
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("doc.txt", kText)));
        ASSERT_NE(doc, nullptr);
        view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
        ASSERT_NE(view, nullptr);
        qtest::PumpEvents();
        view->GetStc()->AppendText("delta\n");
        // A bookmark on the first line: cutting the whole text would take it away.
        view->GetStc()->GotoPos(0);
        FrameCommand(cmd::ID_TOGGLE_BOOKMARK);
        ASSERT_EQ(Frame()->m_bookmarkList.size(), 1u);
    }

    void FrameCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    // A key typed while `focus` has the keyboard focus. Nothing runs between
    // giving the focus and the key: on a display shared with other programs the
    // focus could be gone again.
    void Press(wxWindow* focus, int key, int modifiers = 0)
    {
        focus->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(focus, key, modifiers));
    }
    std::string DocumentText() const { return view->GetCtrl().GetTextBytes(); }
    // The document as it must stay: its text, its bookmark and its marker.
    void ExpectDocumentUntouched(const std::string& where)
    {
        qtest::PumpEvents();
        EXPECT_EQ(DocumentText(), kEdited) << where;
        EXPECT_EQ(Frame()->m_bookmarkList.size(), 1u) << where;
        EXPECT_NE(view->GetStc()->MarkerGet(0) & 2, 0) << where;
        EXPECT_EQ(view->GetStc()->GetSelectionStart(), view->GetStc()->GetSelectionEnd()) << where;
    }

    CQuilletEditorView* view = nullptr;
};

// Select All, Cut and Undo typed in each text box of the frame edit that box.
TEST_F(KeyRoutingTest, EditingKeysInATextBoxEditTheBox)
{
    struct Box {
        const char* name;
        std::function<wxTextEntry*(CMainFrame*)> open;  // gives the box its text, returns it
    };
    const Box boxes[] = {
        {"address box",
         [](CMainFrame* frame) -> wxTextEntry* {
             CAddressComboBox* box = frame->GetAddressCombo();
             box->ChangeValue("/tmp/somewhere");
             return box;
         }},
        {"incremental-search box",
         [](CMainFrame* frame) -> wxTextEntry* {
             CControlComboBoxIncSearch* box = frame->GetIncSearchBox();
             box->ChangeValue("beta");
             return box;
         }},
        {"bookmark rename cell",
         [](CMainFrame* frame) -> wxTextEntry* {
             TovPanBookmark* pane = frame->m_panBookmark;
             pane->SelectRow(0);
             wxCommandEvent rename(wxEVT_MENU, TovPanBookmark::ID_RENAME);
             pane->ProcessWindowEvent(rename);
             wxGrid* grid = pane->GetGrid();
             if (!grid->IsCellEditControlEnabled())
                 return nullptr;
             wxGridCellEditor* editor = grid->GetCellEditor(0, 0);
             auto* edit = wxDynamicCast(editor->GetWindow(), wxTextCtrl);
             editor->DecRef();
             return edit;
         }},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        wxTextEntry* entry = box.open(Frame());
        ASSERT_NE(entry, nullptr);
        auto* window = dynamic_cast<wxWindow*>(entry);
        const wxString before = entry->GetValue();
        ASSERT_FALSE(before.empty());

        entry->SetInsertionPointEnd();
        Press(window, 'A', wxMOD_CONTROL);
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        EXPECT_EQ(to, static_cast<long>(before.length()));
        Press(window, 'Z', wxMOD_CONTROL);
        Press(window, 'X', wxMOD_CONTROL);
        EXPECT_EQ(entry->GetValue(), "");
        ExpectDocumentUntouched(box.name);
    }
}
