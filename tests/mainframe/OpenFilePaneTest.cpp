// The Open File pane on the real frame: rows follow the windows, a double click
// activates, the context commands act on the selected rows, and finding an open
// file matches its exact path only.
#include "tests/mainframe/AppFixture.h"

#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "mainframe/PanOpenedDoc.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>

#include <algorithm>

class OpenFilePaneTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        // The pane's tab sits behind the Explorer's until it is clicked.
        ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
        pane = Frame()->m_panOpenedDoc;
        for (const char* name : {"one.c", "two.c", "three.c"})
            docs.push_back(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile(name, name))));
        qtest::PumpEvents();
    }
    void PaneCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(pane);
        pane->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    void DoubleClick(long row)
    {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, pane->GetList()->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(pane->GetList());
        pane->GetList()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }

    PanOpenedDoc* pane = nullptr;
    std::vector<wxDocument*> docs;
};

TEST_F(OpenFilePaneTest, ListsActivatesAndClosesDocuments)
{
    EXPECT_EQ(pane->GetListedTitles(), wxArrayString(3, std::vector<wxString>{"one.c", "two.c", "three.c"}.data()));
    DoubleClick(0);
    EXPECT_EQ(GetActiveChildDocument(), docs[0]);

    pane->SelectRows({1});
    PaneCommand(PanOpenedDoc::ID_ACTIVATE);
    EXPECT_EQ(GetActiveChildDocument(), docs[1]);
    PaneCommand(PanOpenedDoc::ID_CLOSE);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(pane->GetListedTitles(), wxArrayString(2, std::vector<wxString>{"one.c", "three.c"}.data()));

    pane->SelectRows({1});
    PaneCommand(PanOpenedDoc::ID_CLOSE_OTHERS);
    ASSERT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Documents()[0], docs[2]);
}

TEST_F(OpenFilePaneTest, ARowOfAClosedWindowIsNeverUsed)
{
    // Closed behind the pane's back: the row is stale until the next idle time.
    docs[0]->GetDocumentManager()->CloseDocument(docs[0], true);
    pane->SelectRows({0, 1});
    wxCommandEvent close(wxEVT_MENU, PanOpenedDoc::ID_CLOSE);
    pane->ProcessWindowEvent(close);  // only the window still open closes
    qtest::PumpEvents();
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_EQ(pane->GetListedTitles(), wxArrayString(1, std::vector<wxString>{"three.c"}.data()));
}

TEST_F(OpenFilePaneTest, CloseOthersWithEveryRowSelectedClosesNothing)
{
    pane->SelectRows({0, 1, 2});
    PaneCommand(PanOpenedDoc::ID_CLOSE_OTHERS);
    EXPECT_EQ(Documents().size(), 3u);
}

TEST_F(OpenFilePaneTest, FindDocumentMatchesTheExactPathOnly)
{
    const wxString path = docs[1]->GetFilename();
    EXPECT_EQ(pane->FindDocument(path, false), docs[1]);
    EXPECT_EQ(pane->FindDocument(path.Upper(), false), nullptr);
    // A file of the same name elsewhere, or a bare title, is another file.
    EXPECT_EQ(pane->FindDocument(wxString::FromUTF8(Path("other/two.c")), false), nullptr);
    EXPECT_EQ(pane->FindDocument("two.c", false), nullptr);
    wxDocument* untitled = m_app->NewDocument();
    qtest::PumpEvents();
    EXPECT_EQ(pane->FindDocument(untitled->GetTitle(), false), nullptr);

    EXPECT_EQ(pane->FindDocument(path, true), docs[1]);
    qtest::PumpEvents();
    EXPECT_EQ(GetActiveChildDocument(), docs[1]);
}

TEST_F(OpenFilePaneTest, CopyFilePathLeavesTheLastSelectedRowsPath)
{
    pane->SelectRows({0, 2});
    PaneCommand(PanOpenedDoc::ID_COPY_PATH);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    EXPECT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    EXPECT_EQ(data.GetText(), docs[2]->GetFilename());
}

// Close Others asks only about the windows it closes: a modified untitled
// document selected to stay keeps its text, the one not selected is asked about.
TEST_F(OpenFilePaneTest, CloseOthersKeepsTheSelectedUntitledDocumentsUnasked)
{
    auto typeInto = [](wxDocument* doc, const char* text) {
        wxDynamicCast(doc, TovDoc)->GetTovView()->GetStc()->AddText(text);
    };
    wxDocument* kept = m_app->NewDocument();
    wxDocument* dropped = m_app->NewDocument();
    qtest::PumpEvents();
    typeInto(kept, "keep this");
    typeInto(dropped, "drop this");
    pane->RebuildList();
    // A modified document's row carries the "*" of its window caption.
    const wxArrayString titles = pane->GetListedTitles();
    const int keptRow = titles.Index(kept->GetUserReadableName() + "*");
    const int droppedRow = titles.Index(dropped->GetUserReadableName() + "*");
    ASSERT_GE(keptRow, 0);
    ASSERT_GE(droppedRow, 0);

    const wxString droppedQuestion = "Save file: " + dropped->GetUserReadableName() + "?";
    pane->SelectRows({0, keptRow});
    m_box.answer = 1;  // "Don't Save", for the one it asks about
    PaneCommand(PanOpenedDoc::ID_CLOSE_OTHERS);
    EXPECT_EQ(m_box.questions, std::vector<wxString>{droppedQuestion});
    const std::vector<wxDocument*> open = Documents();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_NE(std::find(open.begin(), open.end(), docs[0]), open.end());
    ASSERT_NE(std::find(open.begin(), open.end(), kept), open.end());
    EXPECT_EQ(wxDynamicCast(kept, TovDoc)->GetTovView()->GetCtrl().GetTextBytes(), "keep this");
}
