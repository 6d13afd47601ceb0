// Going from document to document with the keys a window of documents has by
// itself, and what opening and closing many documents must keep right: an
// open file found again under another name, the Open File pane's rows, the
// document tabs' measured widths.
#include "tests/mainframe/AppFixture.h"
#include "tests/mainframe/XServerWindows.h"

#include "app/SingleInstance.h"
#include "core/CommandIds.h"
#include "editor/DocEnumeration.h"
#include "editor/ChildFrame.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/DocumentTabs.h"
#include "mainframe/PanOpenedDoc.h"
#include "platform/KeyInput.h"
#include "platform/LocalSocket.h"
#include "platform/TabPages.h"
#include "platform/WindowTeardown.h"

#include <wx/aui/auibook.h>
#include <wx/aui/tabmdi.h>
#include <wx/listctrl.h>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

wxString ActiveTitle()
{
    wxAuiMDIChildFrame* child = GetMainFrame()->GetActiveChild();
    return child ? child->GetTitle() : wxString();
}

}  // namespace

class ManyDocumentsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
    }
    wxDocument* Open(const std::string& name)
    {
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile(name, "text of " + name + "\n")));
        qtest::PumpEvents();
        return doc;
    }
    wxWindow* ActiveEditor()
    {
        auto* child = dynamic_cast<CChildFrame*>(Frame()->GetActiveChild());
        auto* view = child ? wxDynamicCast(child->GetView(), CQuilletEditorView) : nullptr;
        return view ? view->GetStc() : nullptr;
    }
    // A key typed into the active document, through the toolkit's key handling.
    void PressInDocument(int key, int modifiers)
    {
        wxWindow* editor = ActiveEditor();
        ASSERT_NE(editor, nullptr);
        editor->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(editor, key, modifiers));
        qtest::PumpEvents();
    }
    // Whether the front document's tab, at the end of a row longer than its
    // bar, comes into view once the bar is drawn with all its tabs.
    ::testing::AssertionResult FrontTabComesIntoView()
    {
        wxAuiTabCtrl* bar = nullptr;
        int index = 0;
        auto* tabs = dynamic_cast<wxAuiNotebook*>(Frame()->GetClientWindow());
        if (!tabs || !tabs->FindTab(Frame()->GetActiveChild(), &bar, &index))
            return ::testing::AssertionFailure() << "no front tab";
        const bool shown = qtest::PumpUntil(
            [&] {
                bar->Update();
                wxClientDC dc(bar);
                return bar->GetTabOffset() > 0 && bar->IsTabVisible(index, static_cast<int>(bar->GetTabOffset()), &dc, bar);
            },
            10);
        if (shown)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the front tab " << index << " of " << bar->GetPageCount()
                                             << " is out of view (the first in view: " << bar->GetTabOffset() << ")";
    }
    // Waits until the main window has the X input focus and has drawn nothing
    // for a while: an activation that comes late brings the theme's own
    // animations, and what earlier changes left to draw is drawn by then.
    ::testing::AssertionResult WindowIsQuiet()
    {
        auto focused = [&] { return xwin::HasInputFocus(Frame()) && Frame()->IsActive(); };
        // A window manager gives the focus by itself; without one the window
        // has it only where the pointer or an earlier test left it.
        if (!qtest::PumpUntil(focused, xwin::WindowManagerRuns() ? 30 : 2)) {
            Frame()->Raise();
            xwin::GiveInputFocus(Frame());
        }
        if (!qtest::PumpUntil(focused, 30))
            return ::testing::AssertionFailure() << "the window never had the input focus";
        using Clock = std::chrono::steady_clock;
        size_t drawn = platform::CountFramesDrawn(Frame());
        Clock::time_point since = Clock::now();
        const bool quiet = qtest::PumpUntil(
            [&] {
                const size_t now = platform::CountFramesDrawn(Frame());
                if (now != drawn) {
                    drawn = now;
                    since = Clock::now();
                }
                return Clock::now() - since >= std::chrono::milliseconds(300);
            },
            30);
        if (quiet)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window went on drawing";
    }
    size_t TabMeasures() const
    {
        size_t count = 0;
        for (wxWindow* child : Frame()->GetClientWindow()->GetChildren()) {
            if (auto* tabs = wxDynamicCast(child, wxAuiTabCtrl)) {
                if (auto* art = dynamic_cast<ChildFrameTabArt*>(tabs->GetArtProvider()))
                    count += art->GetMeasureCount();
            }
        }
        return count;
    }
};

// Ctrl+Tab, Ctrl+F6 and Ctrl+PageDown go forward through the documents in tab
// order, with Shift (or PageUp) backwards, round the ends; the text typed into
// the documents stays as it was.
TEST_F(ManyDocumentsTest, KeysCycleTheDocuments)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt"})
        ASSERT_NE(Open(name), nullptr);
    ASSERT_EQ(ActiveTitle(), "c.txt");
    struct Case {
        const char* what;
        int key;
        int modifiers;
        const char* expected;  // the active document after the key
    };
    const Case cases[] = {
        {"Ctrl+Tab round the end", WXK_TAB, wxMOD_CONTROL, "a.txt"},
        {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, "b.txt"},
        {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, "a.txt"},
        {"Ctrl+Shift+Tab round the start", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, "c.txt"},
        {"Ctrl+F6", WXK_F6, wxMOD_CONTROL, "a.txt"},
        {"Ctrl+Shift+F6", WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT, "c.txt"},
        {"Ctrl+PageDown", WXK_PAGEDOWN, wxMOD_CONTROL, "a.txt"},
        {"Ctrl+PageDown again", WXK_PAGEDOWN, wxMOD_CONTROL, "b.txt"},
        {"Ctrl+PageUp", WXK_PAGEUP, wxMOD_CONTROL, "a.txt"},
    };
    for (const Case& c : cases) {
        PressInDocument(c.key, c.modifiers);
        EXPECT_EQ(ActiveTitle(), c.expected) << c.what;
        // The keyboard goes on to the document brought to the front.
        EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor()) << c.what;
    }
    for (wxDocument* doc : Documents()) {
        auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetCtrl().GetTextBytes(), ("text of " + doc->GetFilename().AfterLast('/') + "\n").utf8_string())
            << "the keys typed nothing into " << doc->GetFilename();
        EXPECT_FALSE(doc->IsModified());
    }
    // The keys are the frame's own: the shortcut table does not list them.
    for (const ShortcutEntry& entry : Frame()->GetShortcutManager().GetTable()) {
        const bool ctrlOnly = (entry.flags & (ACCEL_FCONTROL | ACCEL_FALT)) == ACCEL_FCONTROL;
        EXPECT_FALSE(ctrlOnly && (entry.key == 0x09 || entry.key == 0x75 || entry.key == 0x21 || entry.key == 0x22))
            << "command " << entry.command << " has a document-cycling key";
    }
}

// A key the user gave a command in the shortcut table runs that command; a
// pane with the keyboard focus keeps the keys.
TEST_F(ManyDocumentsTest, CycleKeysGiveWayToUserShortcutsAndPanes)
{
    for (const char* name : {"a.txt", "b.txt"})
        ASSERT_NE(Open(name), nullptr);
    CShortcutManager& shortcuts = Frame()->GetShortcutManager();
    std::vector<ShortcutEntry> table = shortcuts.GetTable();
    table.push_back(ShortcutFromWx(wxACCEL_CTRL, WXK_PAGEDOWN, cmd::ID_FILE_NEW));
    shortcuts.SetTable(table);
    qtest::PumpEvents();
    PressInDocument(WXK_PAGEDOWN, wxMOD_CONTROL);
    EXPECT_EQ(Documents().size(), 3u) << "Ctrl+PageDown ran the command the user gave it";

    const wxString before = ActiveTitle();
    Frame()->ShowPane(cmd::ID_PANE_ID_OPEN_FILE);
    qtest::PumpEvents();
    wxListCtrl* list = Frame()->m_panOpenedDoc ? Frame()->m_panOpenedDoc->GetList() : nullptr;
    ASSERT_NE(list, nullptr);
    list->SetFocus();
    ASSERT_TRUE(platform::SendKeyPress(list, WXK_F6, wxMOD_CONTROL));
    qtest::PumpEvents();
    EXPECT_EQ(ActiveTitle(), before) << "Ctrl+F6 in a pane changed the document";
}

// A file already open is found again whatever name it is opened by: the same
// path, the path through "..", a link to it.
TEST_F(ManyDocumentsTest, AnOpenFileIsFoundUnderEveryName)
{
    wxDocument* first = Open("dir/a.txt");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Open("other.txt"), nullptr);
    const std::string path = first->GetFilename().utf8_string();
    ASSERT_EQ(::symlink(path.c_str(), Path("link.txt").c_str()), 0);
    ASSERT_EQ(::link(path.c_str(), Path("hard.txt").c_str()), 0);
    const std::string names[] = {path, Path("dir/../dir/a.txt"), Path("link.txt"), Path("hard.txt")};
    for (const std::string& name : names) {
        EXPECT_EQ(m_app->OpenDocumentFile(wxString::FromUTF8(name)), first) << name;
        EXPECT_EQ(Documents().size(), 2u) << name;
    }
    // A document saved under another name is found by that name and by its
    // other links; a new file in its old place is another document.
    ASSERT_EQ(std::rename(path.c_str(), Path("renamed.txt").c_str()), 0);
    first->SetFilename(wxString::FromUTF8(Path("renamed.txt")));
    EXPECT_EQ(m_app->OpenDocumentFile(wxString::FromUTF8(Path("renamed.txt"))), first);
    EXPECT_EQ(m_app->OpenDocumentFile(wxString::FromUTF8(Path("hard.txt"))), first);
    WriteFile("dir/a.txt", "a new file\n");
    wxDocument* again = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    EXPECT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(Documents().size(), 3u);
    // A new document given its first name is found by it; a document closed
    // is not found any more.
    wxDocument* untitled = m_app->GetDocManager()->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(untitled, nullptr);
    WriteFile("named.txt", "");
    untitled->SetFilename(wxString::FromUTF8(Path("named.txt")));
    EXPECT_EQ(m_app->OpenDocumentFile(wxString::FromUTF8(Path("named.txt"))), untitled);
    ASSERT_TRUE(first->Close());
    first->DeleteAllViews();
    qtest::PumpEvents();
    wxDocument* reopened = m_app->OpenDocumentFile(wxString::FromUTF8(Path("hard.txt")));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetFilename(), wxString::FromUTF8(Path("hard.txt")));
    EXPECT_EQ(Documents().size(), 4u);
}

// The Open File pane lists the windows in tab order as documents are opened
// and closed anywhere in the row, and rows selected before stay selected.
TEST_F(ManyDocumentsTest, OpenFilePaneFollowsOpensAndCloses)
{
    std::vector<wxDocument*> docs;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        docs.push_back(Open(name));
    Frame()->ShowPane(cmd::ID_PANE_ID_OPEN_FILE);
    qtest::PumpEvents();
    PanOpenedDoc* pane = Frame()->m_panOpenedDoc;
    ASSERT_NE(pane, nullptr);
    pane->RebuildList();
    pane->SelectRows({3});  // d.txt
    auto listed = [&] {
        wxString all;
        for (const wxString& title : pane->GetListedTitles())
            all += title + " ";
        return all.Trim();
    };
    EXPECT_EQ(listed(), "a.txt b.txt c.txt d.txt e.txt");
    docs[1]->Close();
    docs[1]->DeleteAllViews();
    qtest::PumpEvents();
    EXPECT_EQ(listed(), "a.txt c.txt d.txt e.txt");
    EXPECT_EQ(pane->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2) << "d.txt stays selected";
    docs[0]->Close();
    docs[0]->DeleteAllViews();
    ASSERT_NE(Open("f.txt"), nullptr);
    pane->RebuildList();
    EXPECT_EQ(listed(), "c.txt d.txt e.txt f.txt");
    EXPECT_EQ(pane->GetList()->GetItemCount(), 4);
    EXPECT_EQ(pane->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1) << "d.txt stays selected";
}

// A document tab is measured when its title is new, not again for every tab
// added, drawn or brought into view; a renamed tab is measured for its new
// title and drawn at its new width.
TEST_F(ManyDocumentsTest, TabsAreMeasuredOncePerTitle)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Open("first" + std::to_string(i) + ".c"), nullptr);
    Frame()->Update();
    const size_t before = TabMeasures();
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Open("second" + std::to_string(i) + ".c"), nullptr);
    for (int i = 0; i < 10; ++i) {
        wxCommandEvent next(wxEVT_MENU, cmd::ID_NEXT_WINDOW);
        Frame()->ProcessWindowEvent(next);
        qtest::PumpEvents();
        Frame()->Update();
    }
    // A new tab's title, with its close button, active and not: a few sizes each.
    EXPECT_LE(TabMeasures() - before, 30u * 4 + 10u * 2);

    wxAuiMDIChildFrame* child = Frame()->GetActiveChild();
    ASSERT_NE(child, nullptr);
    auto* book = Frame()->GetClientWindow();
    wxAuiTabCtrl* tabs = nullptr;
    int index = -1;
    ASSERT_TRUE(book->FindTab(child, &tabs, &index));
    const int widthBefore = tabs->GetPage(static_cast<size_t>(index)).rect.width;
    child->SetTitle("a much longer title than any other tab has.c");
    qtest::PumpEvents();
    tabs->Refresh();
    tabs->Update();
    const wxAuiNotebookPage& page = tabs->GetPage(static_cast<size_t>(index));
    EXPECT_EQ(page.caption, "a much longer title than any other tab has.c");
    EXPECT_GT(page.rect.width, widthBefore + 50) << "the tab is drawn at its new title's width";
}

// Close All of thousands of documents: the documents' native windows let go of
// their links to the display before any of them is destroyed (each link left
// would be searched for among those of every window still open when its
// window is destroyed).
TEST_F(ManyDocumentsTest, ClosedDocumentsLetGoOfTheDisplayBeforeTheirWindowsGo)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(Open("linked" + std::to_string(i) + ".c"), nullptr);
    Frame()->Update();
    // Each document's frame and its text control, which its view destroys
    // before the frame goes.
    std::vector<wxWindow*> frames;
    for (wxWindow* page : Frame()->GetClientWindow()->GetChildren()) {
        if (auto* child = dynamic_cast<CChildFrame*>(page)) {
            frames.push_back(child);
            auto* view = wxDynamicCast(child->GetView(), CQuilletEditorView);
            ASSERT_NE(view, nullptr);
            frames.push_back(view->GetStc());
        }
    }
    ASSERT_EQ(frames.size(), 8u);
    size_t linkedBefore = 0;
    for (wxWindow* frame : frames)
        linkedBefore += platform::CountDisplayLinks(frame);
    ASSERT_GT(linkedBefore, 0u) << "the toolkit links native windows to the display";

    std::vector<size_t> linkedAtDeletion;
    for (wxWindow* frame : frames)
        frame->Bind(wxEVT_DESTROY, [frame, &linkedAtDeletion](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == frame)
                linkedAtDeletion.push_back(platform::CountDisplayLinks(frame));
        });
    wxCommandEvent closeAll(wxEVT_MENU, cmd::ID_FILE_CLOSE_ALL);
    Frame()->ProcessWindowEvent(closeAll);
    qtest::PumpUntil([&] { return linkedAtDeletion.size() >= frames.size(); }, 30);
    ASSERT_EQ(linkedAtDeletion.size(), frames.size());
    for (size_t linked : linkedAtDeletion)
        EXPECT_EQ(linked, 0u);
}

// Close All takes the tabs out without bringing each next one to the front on
// the way (which activated its document, laid the tabs out and drew the bar
// over every tab left, once per document closed); it ends as closing them one
// by one ends, and the tabs take new documents after it.
TEST_F(ManyDocumentsTest, CloseAllBringsNoTabToTheFrontOnTheWay)
{
    for (int i = 0; i < 12; ++i)
        ASSERT_NE(Open("many" + std::to_string(i) + ".c"), nullptr);
    Frame()->ShowPane(cmd::ID_PANE_ID_OPEN_FILE);
    auto* tabs = dynamic_cast<DocumentTabs*>(Frame()->GetClientWindow());
    ASSERT_NE(tabs, nullptr);
    // The front tab in the middle: tabs before and after it go.
    tabs->SetSelection(5);
    qtest::PumpEvents();
    Frame()->Update();
    ASSERT_EQ(ActiveTitle(), "many5.c");
    ASSERT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 12u);

    std::vector<wxWindow*> pages;
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        pages.push_back(tabs->GetPage(i));
    size_t destroyed = 0;
    for (wxWindow* page : pages)
        page->Bind(wxEVT_DESTROY, [page, &destroyed](wxWindowDestroyEvent& event) {
            event.Skip();
            destroyed += event.GetEventObject() == page;
        });
    int deactivated = 0;
    pages[5]->Bind(wxEVT_ACTIVATE, [&deactivated](wxActivateEvent& event) {
        event.Skip();
        deactivated += !event.GetActive();
    });
    const size_t selectionsBefore = tabs->GetSelectionChanges();
    wxCommandEvent closeAll(wxEVT_MENU, cmd::ID_FILE_CLOSE_ALL);
    Frame()->ProcessWindowEvent(closeAll);
    for (int i = 0; i < 100 && destroyed < pages.size(); ++i)
        qtest::PumpEvents();

    EXPECT_EQ(tabs->GetSelectionChanges() - selectionsBefore, 0u) << "a tab was brought to the front on the way";
    EXPECT_EQ(destroyed, pages.size());
    EXPECT_EQ(deactivated, 1) << "the front document is told it is no longer in front";
    EXPECT_EQ(tabs->GetPageCount(), 0u);
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(Frame()->GetActiveChild(), nullptr);
    EXPECT_TRUE(Frame()->m_panOpenedDoc->GetListedTitles().empty());

    ASSERT_NE(Open("after.c"), nullptr);
    Frame()->Update();
    EXPECT_EQ(tabs->GetPageCount(), 1u);
    EXPECT_EQ(ActiveTitle(), "after.c");
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 1u);
    EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor()) << "the new document has the keyboard";
}

// Ctrl+F6 through every document: the page brought to the front and the one
// it replaces change places without any page being hidden to the toolkit's
// styling (which made it style every page after it again, and walk all of
// them on every frame, however many documents were open), and the switch is
// drawn in a frame or two rather than in a third of a second of scroll bars
// easing into their look.
TEST_F(ManyDocumentsTest, ASwitchChangesTwoPagesAndDrawsOnce)
{
    // Long enough to show their scroll bars.
    std::string text;
    for (int line = 0; line < 300; ++line)
        text += "int value" + std::to_string(line) + " = " + std::to_string(line) + ";\n";
    for (int i = 0; i < 12; ++i) {
        const std::string name = "page" + std::to_string(i) + ".c";
        ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile(name, text))), nullptr);
    }
    qtest::PumpEvents();
    auto* tabs = Frame()->GetClientWindow();
    ASSERT_EQ(tabs->GetPageCount(), 12u);
    platform::CountFramesDrawn(Frame());
    for (size_t step = 0; step < 13; ++step) {
        const wxString before = ActiveTitle();
        PressInDocument(WXK_F6, wxMOD_CONTROL);
        ASSERT_TRUE(qtest::PumpUntil([&] { return ActiveTitle() != before; })) << "step " << step;
        wxWindow* front = Frame()->GetActiveChild();
        for (size_t i = 0; i < tabs->GetPageCount(); ++i) {
            wxWindow* page = tabs->GetPage(i);
            EXPECT_EQ(page->IsShown(), page == front) << "step " << step << ", page " << i;
            EXPECT_TRUE(platform::IsPageStyledAsShown(page)) << "step " << step << ", page " << i;
        }
        EXPECT_TRUE(front->IsShownOnScreen()) << "step " << step;
        EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor()) << "step " << step;
    }
    // The frames drawn over the half second after a switch: the switch's own
    // and a few more (the caret), not one for every step of an animation
    // (the window must be active for the theme to animate: this part counts
    // in the run under a window manager).
    ASSERT_TRUE(WindowIsQuiet());
    const size_t frames = platform::CountFramesDrawn(Frame());
    PressInDocument(WXK_F6, wxMOD_CONTROL);
    const wxLongLong start = wxGetLocalTimeMillis();
    while (wxGetLocalTimeMillis() - start < 500)
        qtest::PumpEvents(1);
    EXPECT_LE(platform::CountFramesDrawn(Frame()) - frames, 5u) << "frames drawn for one switch";
}

// Going to the next document visits the windows of the documents on screen at
// idle time, not those of every document open behind the other tabs: their
// text controls and views get no idle event, the front one still does (the
// occurrence marker and the wrap setting run there), and a tab behind still
// takes the colour of its document's state.
TEST_F(ManyDocumentsTest, DocumentsBehindTheirTabsGetNoIdleWork)
{
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(Open("idle" + std::to_string(i) + ".c"), nullptr);
    Frame()->Update();
    struct Counted {
        CChildFrame* frame;
        int controlIdle = 0;
        int viewIdle = 0;
    };
    std::vector<Counted> counted;
    auto* tabs = Frame()->GetClientWindow();
    for (size_t i = 0; i < tabs->GetPageCount(); ++i)
        counted.push_back({dynamic_cast<CChildFrame*>(tabs->GetPage(i))});
    for (Counted& c : counted) {
        ASSERT_NE(c.frame, nullptr);
        auto* view = wxDynamicCast(c.frame->GetView(), CQuilletEditorView);
        ASSERT_NE(view, nullptr);
        view->GetStc()->Bind(wxEVT_IDLE, [&c](wxIdleEvent& event) {
            event.Skip();
            ++c.controlIdle;
        });
        view->Bind(wxEVT_IDLE, [&c](wxIdleEvent& event) {
            event.Skip();
            ++c.viewIdle;
        });
    }
    // From the last tab round to the third: the documents 3 to 18 stay behind.
    for (int i = 0; i < 3; ++i) {
        wxCommandEvent next(wxEVT_MENU, cmd::ID_NEXT_WINDOW);
        Frame()->ProcessWindowEvent(next);
        for (int k = 0; k < 5; ++k)
            qtest::PumpEvents();
        Frame()->Update();
        ASSERT_EQ(Frame()->GetActiveChild(), counted[static_cast<size_t>(i)].frame);
        EXPECT_GT(counted[static_cast<size_t>(i)].controlIdle, 0) << "the front document " << i;
        EXPECT_GT(counted[static_cast<size_t>(i)].viewIdle, 0) << "the front document " << i;
    }
    for (size_t i = 3; i + 1 < counted.size(); ++i) {
        EXPECT_EQ(counted[i].controlIdle, 0) << "document " << i << " behind its tab";
        EXPECT_EQ(counted[i].viewIdle, 0) << "document " << i << " behind its tab";
    }

    // A document behind its tab made read-only: its tab, drawn beside the
    // front one, takes the colour.
    CChildFrame* behind = counted[3].frame;
    const wxColour before = behind->GetTabColor();
    auto* behindView = wxDynamicCast(behind->GetView(), CQuilletEditorView);
    ASSERT_NE(behindView, nullptr);
    behindView->Send(SCI_SETREADONLY, 1);
    ASSERT_NE(behind->GetTabColor(), before);
    for (int k = 0; k < 5; ++k)
        qtest::PumpEvents();
    EXPECT_EQ(behind->GetShownTabColour(), behind->GetTabColor());
}

// Coming back to the program checks every document's file with one list of
// the documents, not one list per document; an idle moment and a switch of
// document make no list of the documents and no rows of the Open File pane,
// which still follows a document renamed.
TEST_F(ManyDocumentsTest, ActivationAndIdleDoNotWalkEveryDocumentPerDocument)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 30; ++i) {
        paths.push_back(Path("walk" + std::to_string(i) + ".c"));
        ASSERT_NE(Open("walk" + std::to_string(i) + ".c"), nullptr);
    }
    Frame()->ShowPane(cmd::ID_PANE_ID_OPEN_FILE);
    qtest::PumpEvents();
    PanOpenedDoc* pane = Frame()->m_panOpenedDoc;
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetListedTitles().size(), 30u);

    // Two files gone meanwhile: each is told, the others are checked too.
    std::remove(paths.front().c_str());
    std::remove(paths.back().c_str());
    size_t walks = GetDocumentListWalks();
    wxActivateEvent activate(wxEVT_ACTIVATE, true, Frame()->GetId());
    activate.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(activate);
    ASSERT_TRUE(qtest::PumpUntil([this] { return !Frame()->IsCheckingFiles(); }));
    EXPECT_EQ(m_prompt.reports.size(), 2u);
    EXPECT_LE(GetDocumentListWalks() - walks, 2u) << "lists of the documents made for one activation of 30";

    walks = GetDocumentListWalks();
    const size_t rows = pane->GetRowWalks();
    for (int i = 0; i < 3; ++i) {
        wxCommandEvent next(wxEVT_MENU, cmd::ID_NEXT_WINDOW);
        Frame()->ProcessWindowEvent(next);
        for (int k = 0; k < 5; ++k) {
            qtest::PumpEvents();
            m_app->RunIdleWork();  // what the application does at each idle moment
        }
    }
    EXPECT_EQ(GetDocumentListWalks() - walks, 0u) << "lists of the documents made by switches and idle time";
    EXPECT_EQ(pane->GetRowWalks() - rows, 0u) << "rows made again with no window opened, closed or renamed";

    // A document renamed: its row follows at idle time.
    auto* child = Frame()->GetActiveChild();
    ASSERT_NE(child, nullptr);
    child->SetTitle("renamed.c");
    qtest::PumpEvents();
    const wxArrayString titles = pane->GetListedTitles();
    EXPECT_NE(titles.Index("renamed.c"), wxNOT_FOUND);
}

// Files named on the command line: the last is in front, and its tab is in
// view at the end of the row (the bar was not yet drawn with them when it
// came to the front, and took it as being in view). The documents behind
// their tabs have made no scroll bars yet; one brought to the front shows
// them, and they follow its text.
TEST_F(ManyDocumentsTest, TheFrontTabIsInViewAfterAStartWithManyFiles)
{
    Exit();
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    std::string text;
    for (int line = 0; line < 300; ++line)
        text += "int a_rather_long_name_for_a_value_on_line_" + std::to_string(line) + " = " + std::to_string(line) + ";\n";
    std::vector<wxString> args;
    for (int i = 0; i < 40; ++i)
        args.push_back(wxString::FromUTF8(WriteFile("start" + std::to_string(i) + ".c", text)));
    ASSERT_TRUE(Start(args));
    Frame()->SetSize(600, 500);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return ActiveTitle() == "start39.c"; }));
    EXPECT_TRUE(FrontTabComesIntoView());
    // The window narrowed, and then the bar alone, as when its size comes
    // from the toolkit after the window's: the front tab stays in view.
    Frame()->SetSize(520, 500);
    EXPECT_TRUE(FrontTabComesIntoView());
    {
        wxAuiTabCtrl* bar = nullptr;
        int index = 0;
        auto* notebook = dynamic_cast<wxAuiNotebook*>(Frame()->GetClientWindow());
        ASSERT_TRUE(notebook && notebook->FindTab(Frame()->GetActiveChild(), &bar, &index));
        bar->SetSize(bar->GetSize().x - 150, bar->GetSize().y);
        EXPECT_TRUE(FrontTabComesIntoView());
    }

    // The first took the empty tab row's front place as it opened.
    auto* tabs = Frame()->GetClientWindow();
    for (size_t i = 1; i + 1 < tabs->GetPageCount(); ++i) {
        auto* frame = dynamic_cast<CChildFrame*>(tabs->GetPage(i));
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->GetParentScrollBar(true)->IsMade()) << "behind its tab: " << frame->GetTitle();
        EXPECT_FALSE(frame->GetParentScrollBar(false)->IsMade()) << "behind its tab: " << frame->GetTitle();
    }
    PressInDocument(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_EQ(ActiveTitle(), "start38.c");
    auto* front = dynamic_cast<CChildFrame*>(Frame()->GetActiveChild());
    ParentScrollBar* vbar = front->GetParentScrollBar(true);
    ParentScrollBar* hbar = front->GetParentScrollBar(false);
    ASSERT_TRUE(qtest::PumpUntil([&] { return vbar->IsShown() && hbar->IsShown(); }, 10));
    EXPECT_TRUE(vbar->IsShownOnScreen());
    EXPECT_GT(vbar->GetSize().y, 100);
    EXPECT_EQ(vbar->GetThumbPosition(), 0);
    PressInDocument(WXK_END, wxMOD_CONTROL);
    EXPECT_TRUE(qtest::PumpUntil([&] { return vbar->GetThumbPosition() > 200; }, 10)) << vbar->GetThumbPosition();
}

// The front tab brought into view at idle time before its bar is drawn again:
// the bar's last drawing had it out of view, and so measured it without its
// close button. Placed by that measure, the tab, drawn with its button, may
// not fit; the check goes on until a drawing shows it in view. Tried at a
// range of bar widths, for the room left at the end of the row to fall short
// of the button at some of them.
TEST_F(ManyDocumentsTest, TheFrontTabIsInViewWhenItsBarIsDrawnAfterTheIdleCheck)
{
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Open("tab" + std::to_string(i) + ".c"), nullptr);
    Frame()->SetSize(900, 600);
    ASSERT_TRUE(FrontTabComesIntoView());
    wxAuiTabCtrl* bar = nullptr;
    int index = 0;
    auto* notebook = dynamic_cast<wxAuiNotebook*>(Frame()->GetClientWindow());
    ASSERT_TRUE(notebook && notebook->FindTab(Frame()->GetActiveChild(), &bar, &index));
    ASSERT_EQ(index, 29);
    for (int width = 700; width < 760; width += 4) {
        // The first document in front, drawn at this width: the last tab is
        // out of view.
        wxCommandEvent next(wxEVT_MENU, cmd::ID_NEXT_WINDOW);
        Frame()->ProcessWindowEvent(next);
        ASSERT_EQ(notebook->GetSelection(), 0);
        const int before = bar->GetSize().x;
        Frame()->SetSize(width, 600);
        ASSERT_TRUE(qtest::PumpUntil([&] { return bar->GetSize().x != before; }, 10));
        qtest::PumpEvents();
        bar->Update();
        // Back to the last, and an idle round before anything is drawn.
        wxCommandEvent previous(wxEVT_MENU, cmd::ID_PREVIOUS_WINDOW);
        Frame()->ProcessWindowEvent(previous);
        ASSERT_EQ(notebook->GetSelection(), 29);
        wxTheApp->ProcessIdle();
        ASSERT_TRUE(FrontTabComesIntoView()) << "the bar " << bar->GetSize().x << " wide";
    }
}

// A second start hands over many files (the list a running editor receives on
// its socket): they go in behind the front tab, and only the last comes to
// the front, once, with the keyboard; the Open File pane and the title show
// them all at the end. Documents never brought to the front hold their text,
// are saved by Save All and are closed by Close All, which asks about them.
class ManyFilesAtOnceTest : public ManyDocumentsTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\" singleInstance=\"1\"");
        ASSERT_TRUE(Start());
        Frame()->SetSize(1000, 760);
        Frame()->Show();
        qtest::PumpEvents();
    }
};

TEST_F(ManyFilesAtOnceTest, AHandedOverListBringsOnlyItsLastFileToTheFront)
{
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("front.c", "int front;\n"))), nullptr);
    qtest::PumpEvents();
    Frame()->ShowPane(cmd::ID_PANE_ID_OPEN_FILE);
    auto* tabs = dynamic_cast<DocumentTabs*>(Frame()->GetClientWindow());
    ASSERT_NE(tabs, nullptr);
    std::vector<wxString> paths;
    for (int i = 0; i < 25; ++i)
        paths.push_back(
            wxString::FromUTF8(WriteFile("list" + std::to_string(i) + ".c", "int list" + std::to_string(i) + ";\n")));
    const size_t selections = tabs->GetSelectionChanges();
    ASSERT_EQ(platform::SendToLocalServer(SingleInstance::SocketPath().utf8_string(),
                                          SingleInstance::BuildMessage(paths, wxString())),
              platform::SendResult::Delivered);
    ASSERT_TRUE(qtest::PumpUntil([&] { return Documents().size() == 26u && ActiveTitle() == "list24.c"; }));
    for (int k = 0; k < 5; ++k)
        qtest::PumpEvents();

    EXPECT_EQ(tabs->GetSelectionChanges() - selections, 1u) << "tabs brought to the front on the way";
    EXPECT_TRUE(FrontTabComesIntoView());
    EXPECT_EQ(wxWindow::FindFocus(), ActiveEditor());
    EXPECT_TRUE(Frame()->GetTitle().EndsWith("list24.c")) << Frame()->GetTitle();
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 26u);
    EXPECT_EQ(tabs->GetPageCount(), 26u);

    // A document that never came to the front: its text, a change, Save All.
    wxDocument* hidden = nullptr;
    for (wxDocument* doc : Documents())
        if (doc->GetFilename().EndsWith("list3.c"))
            hidden = doc;
    ASSERT_NE(hidden, nullptr);
    auto* view = wxDynamicCast(hidden->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "int list3;\n");
    view->GetStc()->AppendText("int more;\n");
    EXPECT_TRUE(hidden->IsModified());
    wxCommandEvent saveAll(wxEVT_MENU, cmd::ID_FILE_SAVE_ALL);
    Frame()->ProcessWindowEvent(saveAll);
    qtest::PumpEvents();
    EXPECT_EQ(ReadFile(Path("list3.c")), "int list3;\nint more;\n");
    EXPECT_FALSE(hidden->IsModified());
}
