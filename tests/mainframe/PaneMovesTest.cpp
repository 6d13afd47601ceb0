// The user arranges the docking panes with the mouse on the real main frame: a
// tab dragged out of its group floats its pane alone, a pane let go on another
// group's tabs or caption joins that group, a floating group takes clicks, and
// the layout file keeps the arrangement across a restart. The tab strip also
// has a keyboard road.
#include "tests/mainframe/AppFixture.h"
#include "tests/mainframe/XServerWindows.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanOutline.h"
#include "mainframe/PaneTabBook.h"
#include "mainframe/TovPanBookmark.h"
#include "search/PanOutputSearch.h"

#include <wx/aui/auibar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

const int kMovedExplorer = cmd::ID_PANE_ID_EXPLORER;
const int kMovedOpenFile = cmd::ID_PANE_ID_OPEN_FILE;
const int kMovedOutline = cmd::ID_PANE_ID_OUTLINE;
const int kMovedFtp = cmd::ID_PANE_ID_FTP;
const int kMovedSearch = cmd::ID_PANE_ID_SEARCH;
const int kMovedBookmarks = cmd::ID_PANE_ID_BOOKMARKS;

}  // namespace

class PaneMovesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 5.0);
        qtest::PumpUntil([] { return false; }, 0.3);
    }
    void MenuCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, CommandToWxId(id));
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    std::vector<int> Members(int paneId) const
    {
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        return group ? group->members : std::vector<int>();
    }
    std::vector<wxString> Tabs(int paneId) const
    {
        std::vector<wxString> tabs;
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        for (size_t i = 0; group && i < group->book->GetPageCount(); ++i)
            tabs.push_back(group->book->GetPageText(i));
        return tabs;
    }
    bool Floating(int paneId) const
    {
        wxAuiPaneInfo* info = Frame()->FindPane(paneId);
        return info && info->IsFloating() && info->IsShown();
    }
    // The middle of a pane's tab, on the screen.
    wxPoint TabPoint(int paneId) const
    {
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        if (!group)
            return wxDefaultPosition;
        const int index = group->book->FindPage(Frame()->PanePage(paneId));
        const std::vector<PaneTabBook::TabPlace> tabs = group->book->TabPlaces();
        if (index == wxNOT_FOUND || index >= static_cast<int>(tabs.size()))
            return wxDefaultPosition;
        const wxRect& r = tabs[index].rect;
        return group->book->GetTabStrip()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }
    // A point on the caption of the pane's group (a floating group's caption is
    // its frame's title bar), away from the close button and from the side
    // group's tabs above the bottom group's caption.
    wxPoint CaptionPoint(int paneId) const
    {
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        wxAuiPaneInfo* info = Frame()->FindPane(paneId);
        const wxRect book = group->book->GetScreenRect();
        if (info->IsFloating() && info->frame) {
            const wxRect frame = info->frame->GetScreenRect();
            return wxPoint(book.x + book.width * 2 / 3, frame.y + std::max(2, (book.y - frame.y) / 2));
        }
        const int caption = Frame()->GetDockingPaneManager().GetArtProvider()->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        return wxPoint(book.x + book.width * 2 / 3, book.y - caption / 2 - 1);
    }
    // A drag with the real pointer, in steps, the events handled between them.
    static void Drag(const wxPoint& from, const wxPoint& to)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(from);
        qtest::PumpUntil([] { return false; }, 0.2);
        mouse.MouseDown();
        qtest::PumpUntil([] { return false; }, 0.1);
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            mouse.MouseMove(from + wxPoint((to.x - from.x) * i / steps, (to.y - from.y) * i / steps));
            qtest::PumpUntil([] { return false; }, 0.05);
        }
        qtest::PumpUntil([] { return false; }, 0.2);
        mouse.MouseUp();
        qtest::PumpUntil([] { return false; }, 0.4);
    }
    static void Click(const wxPoint& at)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        // Apart from an earlier click by more than the double-click time.
        qtest::PumpUntil([] { return false; }, 0.6);
        mouse.MouseClick();
        qtest::PumpUntil([] { return false; }, 0.2);
    }
    wxPoint DocumentPoint() const
    {
        const wxRect r = Frame()->GetClientWindow()->GetScreenRect();
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Only the selected page of every group shows: a page left shown behind
    // it would take the clicks meant for it.
    void ExpectOnlySelectedPagesShown()
    {
        for (int id : Frame()->GetPaneIds()) {
            PaneGroup* group = Frame()->FindPaneGroup(id);
            ASSERT_NE(group, nullptr) << id;
            for (size_t i = 0; i < group->book->GetPageCount(); ++i)
                EXPECT_EQ(group->book->GetPage(i)->IsShown(), static_cast<int>(i) == group->book->GetSelection())
                    << group->name << " page " << i;
        }
    }
    // A real click on the Explorer tree's "File System" item selects it.
    void ClickTreeItem()
    {
        ASSERT_NE(Frame()->m_panExplorer, nullptr);
        wxTreeCtrl* tree = Frame()->m_panExplorer->GetDirectory()->GetTree();
        ASSERT_TRUE(qtest::PumpUntil([tree] { return tree->IsShownOnScreen(); }, 3.0));
        wxTreeItemIdValue cookie;
        wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
        wxTreeItemId target;
        for (; item.IsOk(); item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            if (!tree->IsSelected(item))
                target = item;
        }
        ASSERT_TRUE(target.IsOk());
        wxRect r;
        ASSERT_TRUE(tree->GetBoundingRect(target, r, true));
        Click(tree->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2)));
        EXPECT_TRUE(qtest::PumpUntil([&] { return tree->IsSelected(target); }, 3.0)) << "the tree took no click";
    }
};

// The group floated from its caption right after Restore Default Layout >
// Docking Panes takes clicks on its tabs and in its panes.
TEST_F(PaneMovesTest, AFloatedGroupTakesClicks)
{
    MenuCommand(cmd::ID_RESTORE_PANES);
    qtest::PumpUntil([] { return false; }, 0.3);
    ExpectOnlySelectedPagesShown();
    Drag(CaptionPoint(kMovedExplorer), DocumentPoint());
    ASSERT_TRUE(qtest::PumpUntil([this] { return Floating(kMovedExplorer); }, 5.0));
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->FindPaneGroup(kMovedExplorer)->book->IsShownOnScreen(); }, 5.0));
    qtest::PumpUntil([] { return false; }, 0.5);
    PaneGroup* group = Frame()->FindPaneGroup(kMovedExplorer);
    Click(TabPoint(kMovedOpenFile));
    EXPECT_TRUE(qtest::PumpUntil([&] { return group->selected == kMovedOpenFile; }, 3.0)) << "the tab took no click";
    Click(TabPoint(kMovedExplorer));
    EXPECT_TRUE(qtest::PumpUntil([&] { return group->selected == kMovedExplorer; }, 3.0));
    ExpectOnlySelectedPagesShown();
    ClickTreeItem();
}

// The bottom group floated by its caption, with Bookmarks selected before or
// after: the pane's toolbar down its left edge shows whole above the tabs.
TEST_F(PaneMovesTest, AFloatedGroupShowsItsPanesToolbarWhole)
{
    for (bool selectedBefore : {true, false}) {
        SCOPED_TRACE(selectedBefore ? "selected before" : "selected after");
        MenuCommand(cmd::ID_RESTORE_PANES);
        ASSERT_TRUE(SelectPaneTab(selectedBefore ? kMovedBookmarks : kMovedSearch));
        Drag(CaptionPoint(kMovedSearch), DocumentPoint());
        ASSERT_TRUE(qtest::PumpUntil([this] { return Floating(kMovedBookmarks); }, 5.0));
        PaneGroup* group = Frame()->FindPaneGroup(kMovedBookmarks);
        ASSERT_TRUE(qtest::PumpUntil([&] { return group->book->IsShownOnScreen(); }, 5.0));
        if (!selectedBefore)
            Click(TabPoint(kMovedBookmarks));
        auto* pane = dynamic_cast<TovPanBookmark*>(Frame()->PanePage(kMovedBookmarks));
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(qtest::PumpUntil([&] { return pane->IsShownOnScreen(); }, 5.0));
        wxAuiToolBar* tb = pane->GetToolBar();
        wxAuiToolBarItem* last = tb->FindToolByIndex(static_cast<int>(tb->GetToolCount()) - 1);
        ASSERT_NE(last, nullptr);
        const wxRect strip = group->book->GetTabStrip()->GetScreenRect();
        EXPECT_TRUE(qtest::PumpUntil(
            [&] {
                return tb->GetToolFitsByIndex(static_cast<int>(tb->GetToolCount()) - 1) &&
                       tb->GetScreenRect().GetBottom() < group->book->GetTabStrip()->GetScreenRect().GetTop();
            },
            5.0))
            << "last button " << tb->GetToolRect(last->GetId()).GetBottom() << " in a toolbar of "
            << tb->GetClientSize().y << " px, tabs " << strip.y - tb->GetScreenRect().y << " px below its top";
    }
}

// A group floated by a drag of its docked caption, or a pane by a drag of its
// tab, is drawn opaque, and stays so once its title bar has moved it and a
// click has gone into it: the screen shows the ground of the Search pane's
// list as the list draws it, as it shows it docked, not a blend of it with
// what lies behind the floating window.
TEST_F(PaneMovesTest, AFloatedPaneIsDrawnOpaque)
{
    const bool managed = xwin::WindowManagerRuns();
    // The most common colour of the lower half of the Search pane's list.
    auto ground = [this] {
        auto* pane = dynamic_cast<PanOutputSearch*>(Frame()->PanePage(kMovedSearch));
        if (!pane || !pane->GetResultsList()->IsShownOnScreen())
            return wxColour();
        wxRect page = pane->GetResultsList()->GetScreenRect();
        page.Deflate(6, 6);
        page.height /= 2;
        page.y += page.height;
        std::map<unsigned long, int> counts;
        for (const wxColour& c : xwin::ScreenPixels(page))
            ++counts[c.GetRGB()];
        if (counts.empty())
            return wxColour();
        const auto most = std::max_element(counts.begin(), counts.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
        wxColour colour;
        colour.SetRGB(static_cast<wxUint32>(most->first));
        return colour;
    };
    auto describe = [](const wxColour& c) { return c.IsOk() ? c.GetAsString(wxC2S_CSS_SYNTAX).ToStdString() : "none"; };
    for (bool byCaption : {true, false}) {
        SCOPED_TRACE(byCaption ? "floated by the group's caption" : "floated by the pane's tab");
        MenuCommand(cmd::ID_RESTORE_PANES);
        ASSERT_TRUE(SelectPaneTab(kMovedSearch));
        auto* pane = dynamic_cast<PanOutputSearch*>(Frame()->PanePage(kMovedSearch));
        ASSERT_NE(pane, nullptr);
        const wxColour docked = pane->GetResultsList()->GetBackgroundColour();
        wxColour shown;
        ASSERT_TRUE(qtest::PumpUntil([&] { return (shown = ground()) == docked; }, 5.0))
            << "docked: the list's ground " << describe(docked) << ", on the screen " << describe(shown);
        Drag(byCaption ? CaptionPoint(kMovedSearch) : TabPoint(kMovedSearch), DocumentPoint());
        ASSERT_TRUE(qtest::PumpUntil([this] { return Floating(kMovedSearch); }, 5.0));
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->PanePage(kMovedSearch)->IsShownOnScreen(); }, 5.0));
        wxColour floating;
        EXPECT_TRUE(qtest::PumpUntil([&] { return (floating = ground()) == docked; }, 5.0))
            << "docked " << describe(docked) << ", floating " << describe(floating);
        // Moved by its title bar (the window manager's), then clicked.
        if (managed) {
            const wxPoint from = CaptionPoint(kMovedSearch);
            Drag(from, from + wxPoint(-60, -40));
        }
        const wxRect page = Frame()->PanePage(kMovedSearch)->GetScreenRect();
        Click(wxPoint(page.x + page.width / 2, page.y + page.height * 3 / 4));
        EXPECT_TRUE(qtest::PumpUntil([&] { return (floating = ground()) == docked; }, 5.0))
            << "after a move and a click: docked " << describe(docked) << ", floating " << describe(floating);
    }
}

// "Views Icon" on (the default): the selected tab of each group shows its
// pane's picture on the screen, also in a group made again (after a restart
// from the layout file, after Hide All Panes ends, after a tab is dragged out
// of it), without anything else drawing the tabs again.
TEST_F(PaneMovesTest, TheSelectedTabOfAGroupMadeAgainShowsItsPicture)
{
    ASSERT_TRUE(GetAppSettings()->showPanesIcon);
    auto expectPictures = [this] {
        int groups = 0;
        std::set<PaneGroup*> seen;
        for (int id : Frame()->GetPaneIds()) {
            PaneGroup* group = Frame()->FindPaneGroup(id);
            if (!group || !seen.insert(group).second || !group->book->GetTabStrip()->IsShownOnScreen())
                continue;
            ++groups;
            const std::vector<PaneTabBook::TabPlace> tabs = group->book->TabPlaces();
            const int selected = group->book->GetSelection();
            ASSERT_TRUE(selected >= 0 && selected < static_cast<int>(tabs.size())) << group->name;
            const PaneTabBook::TabPlace& tab = tabs[static_cast<size_t>(selected)];
            ASSERT_FALSE(tab.iconRect.IsEmpty()) << tab.title;
            const wxRect at(group->book->GetTabStrip()->ClientToScreen(tab.iconRect.GetTopLeft()), tab.iconRect.GetSize());
            size_t colours = 0;
            EXPECT_TRUE(qtest::PumpUntil(
                [&] {
                    std::set<unsigned long> shown;
                    for (const wxColour& c : xwin::ScreenPixels(at))
                        shown.insert(c.GetRGB());
                    colours = shown.size();
                    return colours > 2;
                },
                5.0))
                << tab.title << ": " << colours << " colours where its picture stands";
        }
        EXPECT_GE(groups, 2);
    };
    {
        SCOPED_TRACE("after a restart");
        ASSERT_TRUE(SelectPaneTab(kMovedOutline));
        ASSERT_TRUE(SelectPaneTab(kMovedBookmarks));
        Exit();
        ASSERT_TRUE(StartShownWithPanes());
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 5.0));
        expectPictures();
    }
    {
        SCOPED_TRACE("after Hide All Panes ends in a run that started with it");
        Exit();
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        Frame()->SetSize(1000, 760);
        Frame()->Show();
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 5.0));
        MenuCommand(cmd::ID_HIDE_ALL_PANES);
        ASSERT_TRUE(qtest::PumpUntil([this] { return !Frame()->IsPaneClosed(kMovedExplorer); }, 5.0));
        expectPictures();
    }
    {
        SCOPED_TRACE("after the selected tab is dragged out");
        const int selected = Frame()->FindPaneGroup(kMovedExplorer)->selected;
        Drag(TabPoint(selected), DocumentPoint());
        ASSERT_TRUE(qtest::PumpUntil([&] { return Floating(selected); }, 5.0));
        expectPictures();
    }
}

// Bookmarks floated alone by its tab, its window then made as small as it
// goes: the group keeps its least size inside the window's title bar and
// borders, and its least size holds the pane's toolbar, every button whole.
TEST_F(PaneMovesTest, AFloatingBookmarksGroupAtItsSmallestKeepsItsToolbar)
{
    ASSERT_TRUE(SelectPaneTab(kMovedBookmarks));
    Drag(TabPoint(kMovedBookmarks), DocumentPoint());
    ASSERT_TRUE(qtest::PumpUntil([this] { return Floating(kMovedBookmarks); }, 5.0));
    auto* pane = dynamic_cast<TovPanBookmark*>(Frame()->PanePage(kMovedBookmarks));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(qtest::PumpUntil([&] { return pane->IsShownOnScreen(); }, 5.0));
    wxAuiPaneInfo* info = Frame()->FindPane(kMovedBookmarks);
    ASSERT_NE(info->frame, nullptr);
    wxAuiToolBar* tb = pane->GetToolBar();
    EXPECT_GE(info->min_size.y, tb->GetBestSize().y);
    // Tall first, so that the shrink shows.
    wxWindow* frame = info->frame;
    const int width = frame->GetSize().x;
    frame->SetSize(width, 500);
    ASSERT_TRUE(qtest::PumpUntil([&] { return frame->GetSize().y == 500; }, 5.0));
    frame->SetSize(width, 1);
    ASSERT_TRUE(qtest::PumpUntil([&] { return frame->GetSize().y < 500; }, 5.0));
    wxWindow* group = Frame()->FindPaneGroup(kMovedBookmarks)->book;
    const int last = static_cast<int>(tb->GetToolCount()) - 1;
    EXPECT_TRUE(qtest::PumpUntil(
        [&] {
            return group->GetSize().y >= info->min_size.y && tb->GetToolFitsByIndex(last) &&
                   tb->GetToolRect(tb->FindToolByIndex(last)->GetId()).GetBottom() < tb->GetClientSize().y &&
                   tb->GetRect().GetBottom() < pane->GetClientSize().y;
        },
        5.0))
        << "window " << frame->GetSize().y << " px, group " << group->GetSize().y << " px of at least "
        << info->min_size.y << ", toolbar " << tb->GetClientSize().y << " px, its last button's bottom at "
        << tb->GetToolRect(tb->FindToolByIndex(last)->GetId()).GetBottom();
}

// Drags of a tab or a floating group's caption, and where the pane ends up.
TEST_F(PaneMovesTest, PanesLeaveJoinAndFloatByDrags)
{
    enum class From { Tab, Caption };
    enum class To { Documents, BottomTabs, BottomCaption };
    struct Move {
        const char* what;
        int pane;
        From from;
        To to;
        std::vector<int> leftGroup;    // the Explorer's group afterwards
        std::vector<int> bottomGroup;  // the Search group afterwards
        bool floats;                   // the moved pane floats afterwards
    };
    const std::vector<Move> moves = {
        {"Outline's tab into the documents", kMovedOutline, From::Tab, To::Documents,
         {kMovedExplorer, kMovedOpenFile, kMovedFtp}, {kMovedSearch, kMovedBookmarks}, true},
        {"the floating Outline onto the bottom tabs", kMovedOutline, From::Caption, To::BottomTabs,
         {kMovedExplorer, kMovedOpenFile, kMovedFtp}, {kMovedSearch, kMovedBookmarks, kMovedOutline}, false},
        {"Open File's tab onto the bottom group's caption", kMovedOpenFile, From::Tab, To::BottomCaption,
         {kMovedExplorer, kMovedFtp}, {kMovedSearch, kMovedBookmarks, kMovedOutline, kMovedOpenFile}, false},
        {"Bookmarks' tab into the documents", kMovedBookmarks, From::Tab, To::Documents,
         {kMovedExplorer, kMovedFtp}, {kMovedSearch, kMovedOutline, kMovedOpenFile}, true},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        const wxPoint from = move.from == From::Tab ? TabPoint(move.pane) : CaptionPoint(move.pane);
        ASSERT_NE(from, wxDefaultPosition);
        wxPoint to = DocumentPoint();
        if (move.to == To::BottomTabs)
            to = TabPoint(kMovedSearch);
        else if (move.to == To::BottomCaption)
            to = CaptionPoint(kMovedSearch);
        const size_t groups = Frame()->GetPaneGroupCount();
        Drag(from, to);
        EXPECT_TRUE(qtest::PumpUntil([&] { return Members(kMovedSearch) == move.bottomGroup; }, 5.0));
        EXPECT_EQ(Members(kMovedExplorer), move.leftGroup);
        EXPECT_EQ(Members(kMovedSearch), move.bottomGroup);
        EXPECT_EQ(Floating(move.pane), move.floats);
        if (move.floats) {
            // Alone in a group of its own: no tab.
            EXPECT_EQ(Members(move.pane), std::vector<int>{move.pane});
            EXPECT_EQ(Frame()->GetPaneGroupCount(), groups + 1);
            EXPECT_FALSE(Frame()->FindPaneGroup(move.pane)->book->GetTabStrip()->IsShown());
            EXPECT_EQ(Frame()->FindPane(move.pane)->caption, Tabs(move.pane).front());
        } else {
            // Joined as the selected, last tab; a floating group left empty is gone.
            EXPECT_EQ(Frame()->FindPaneGroup(move.pane)->selected, move.pane);
            EXPECT_EQ(Tabs(move.pane).back(), Frame()->FindPaneGroup(move.pane)->book->GetPageText(
                                                  Frame()->FindPaneGroup(move.pane)->book->GetSelection()));
        }
        ExpectOnlySelectedPagesShown();
    }

    // The layout file keeps the groups, their order and the floating pane
    // across a restart, the floating group above the main window.
    const wxPoint floatingAt = Frame()->FindPane(kMovedBookmarks)->frame->GetPosition();
    Exit();
    WindowLayout saved;
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), saved));
    ASSERT_TRUE(StartShownWithPanes());
    qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 5.0);
    EXPECT_EQ(Members(kMovedExplorer), (std::vector<int>{kMovedExplorer, kMovedFtp}));
    EXPECT_EQ(Members(kMovedSearch), (std::vector<int>{kMovedSearch, kMovedOutline, kMovedOpenFile}));
    EXPECT_EQ(Members(kMovedBookmarks), std::vector<int>{kMovedBookmarks});
    EXPECT_EQ(Frame()->FindPaneGroup(kMovedSearch)->selected, kMovedOpenFile);
    ASSERT_TRUE(Floating(kMovedBookmarks));
    ASSERT_NE(Frame()->FindPane(kMovedBookmarks)->frame, nullptr);
    EXPECT_LE(std::abs(Frame()->FindPane(kMovedBookmarks)->frame->GetPosition().x - floatingAt.x), 40);
    EXPECT_LE(std::abs(Frame()->FindPane(kMovedBookmarks)->frame->GetPosition().y - floatingAt.y), 40);
    const std::string floatingTitle = Frame()->FindPane(kMovedBookmarks)->frame->GetTitle().utf8_string();
    const std::string frameTitle = Frame()->GetTitle().utf8_string();
    EXPECT_TRUE(qtest::PumpUntil(
        [&] {
            return xwin::StackingPlace(floatingTitle) > xwin::StackingPlace(frameTitle) &&
                   xwin::StackingPlace(frameTitle) >= 0;
        },
        5.0))
        << "the floating group lies behind the main window";

    // Restore Default Layout > Docking Panes brings the default groups back.
    MenuCommand(cmd::ID_RESTORE_PANES);
    EXPECT_EQ(Members(kMovedExplorer), (std::vector<int>{kMovedExplorer, kMovedOpenFile, kMovedOutline, kMovedFtp}));
    EXPECT_EQ(Members(kMovedSearch), (std::vector<int>{kMovedSearch, kMovedBookmarks}));
    EXPECT_EQ(Frame()->GetPaneGroupCount(), 3u);
    EXPECT_FALSE(Floating(kMovedBookmarks));
    ExpectOnlySelectedPagesShown();
}

// Explorer, Open File and FTP shown with FTP selected at the close: after the
// restart the Explorer, chosen by its tab, takes clicks at once.
TEST_F(PaneMovesTest, TheExplorerTakesClicksAfterARestart)
{
    MenuCommand(cmd::ID_PANE_OUTLINE);  // closed
    MenuCommand(cmd::ID_PANE_FTP);
    ASSERT_EQ(Tabs(kMovedExplorer), (std::vector<wxString>{"Explorer", "Open File", "FTP"}));
    Exit();
    ASSERT_TRUE(StartShownWithPanes());
    qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 5.0);
    qtest::PumpUntil([] { return false; }, 0.3);
    ASSERT_EQ(Frame()->FindPaneGroup(kMovedExplorer)->selected, kMovedFtp);
    Click(TabPoint(kMovedExplorer));
    ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->FindPaneGroup(kMovedExplorer)->selected == kMovedExplorer; }, 3.0));
    ExpectOnlySelectedPagesShown();
    ClickTreeItem();
}

// A pane's View command puts the keyboard on its tab; the arrow keys there,
// and Ctrl+Tab or Ctrl+PageDown anywhere in the group, go through its tabs.
TEST_F(PaneMovesTest, TheTabsHaveAKeyboardRoad)
{
    MenuCommand(cmd::ID_PANE_FTP);  // closed before: shown, selected, focused
    PaneGroup* group = Frame()->FindPaneGroup(kMovedFtp);
    wxWindow* strip = group->book->GetTabStrip();
    ASSERT_TRUE(qtest::PumpUntil([strip] { return wxWindow::FindFocus() == strip; }, 3.0));
    wxUIActionSimulator keys;
    struct Step {
        int key;
        int modifiers;
        int selected;
    };
    const std::vector<Step> steps = {
        {WXK_LEFT, wxMOD_NONE, kMovedOutline},
        {WXK_HOME, wxMOD_NONE, kMovedExplorer},
        {WXK_RIGHT, wxMOD_NONE, kMovedOpenFile},
        {WXK_TAB, wxMOD_CONTROL, kMovedOutline},
        {WXK_PAGEDOWN, wxMOD_CONTROL, kMovedFtp},
        {WXK_PAGEDOWN, wxMOD_CONTROL, kMovedExplorer},  // round to the first
        {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, kMovedFtp},
        {WXK_END, wxMOD_NONE, kMovedFtp},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        keys.Char(step.key, step.modifiers);
        EXPECT_TRUE(qtest::PumpUntil([&] { return group->selected == step.selected; }, 3.0))
            << "selected " << group->selected;
    }
    // Into the selected pane, and Ctrl+Tab from inside it.
    keys.Char(WXK_DOWN);
    ASSERT_TRUE(qtest::PumpUntil([strip] { return wxWindow::FindFocus() != strip; }, 3.0));
    wxWindow* inside = wxWindow::FindFocus();
    keys.Char(WXK_TAB, wxMOD_CONTROL);
    EXPECT_TRUE(qtest::PumpUntil([&] { return group->selected == kMovedExplorer; }, 3.0))
        << "focus was in " << (inside ? typeid(*inside).name() : "nothing") << ", in the group: "
        << (inside && group->book->IsDescendant(inside));

    // The default width shows every title whole.
    for (const PaneTabBook::TabPlace& tab : group->book->TabPlaces())
        EXPECT_FALSE(tab.shortened) << tab.title << " in " << group->book->GetSize().GetWidth() << " px";
}

// A floating group dragged by its title bar straight to a side of the main
// window, just inside its left or right edge or onto the menu or status bar,
// docks at that side. The title bar is the window manager's.
TEST_F(PaneMovesTest, AFloatingGroupDocksAtEachEdge)
{
    // The run under openbox starts the manager beside the tests.
    const bool managed = wxGetenv("QUILLET_TEST_WINDOW_MANAGER") != nullptr;
    if (!qtest::PumpUntil([] { return xwin::WindowManagerRuns(); }, managed ? 20.0 : 0.0))
        GTEST_SKIP() << "a floating group is dragged by a window manager's title bar: run under openbox";
    struct Edge {
        const char* what;
        int direction;
    };
    const std::vector<Edge> edges = {
        {"left", wxAUI_DOCK_LEFT},
        {"right", wxAUI_DOCK_RIGHT},
        {"top", wxAUI_DOCK_TOP},
        {"bottom", wxAUI_DOCK_BOTTOM},
    };
    for (const Edge& edge : edges) {
        for (int inside : {10, 20}) {
            SCOPED_TRACE(std::string(edge.what) + " " + std::to_string(inside));
            MenuCommand(cmd::ID_RESTORE_PANES);
            Drag(CaptionPoint(kMovedSearch), DocumentPoint());
            ASSERT_TRUE(qtest::PumpUntil([this] { return Floating(kMovedSearch); }, 5.0));
            ASSERT_TRUE(qtest::PumpUntil(
                [this] { return Frame()->FindPaneGroup(kMovedSearch)->book->IsShownOnScreen(); }, 5.0));
            qtest::PumpUntil([] { return false; }, 0.3);
            // The window's client area on the screen; the menu bar lies above
            // it and the status bar below.
            const wxRect area(Frame()->ClientToScreen(wxPoint(0, 0)), Frame()->GetClientSize());
            const int middleY = area.y + area.height / 2;
            wxPoint to;
            if (edge.direction == wxAUI_DOCK_LEFT)
                to = wxPoint(area.x + inside, middleY);
            else if (edge.direction == wxAUI_DOCK_RIGHT)
                to = wxPoint(area.GetRight() - inside, middleY);
            else if (edge.direction == wxAUI_DOCK_TOP)
                to = wxPoint(area.x + area.width / 2, area.y - inside);
            else
                to = wxPoint(area.x + area.width / 2, area.GetBottom() + inside);
            Drag(CaptionPoint(kMovedSearch), to);
            EXPECT_TRUE(qtest::PumpUntil([this] { return !Floating(kMovedSearch); }, 5.0)) << "still floating";
            ASSERT_NE(Frame()->FindPane(kMovedSearch), nullptr);
            EXPECT_TRUE(Frame()->FindPane(kMovedSearch)->IsShown());
            EXPECT_EQ(Frame()->FindPane(kMovedSearch)->dock_direction, edge.direction);
        }
    }
}
