// The docking panes sit in groups: Explorer with Open File, Outline and FTP at
// the left, Search with Bookmarks at the bottom, each group one docked window
// whose tabs (at its bottom) are its shown panes; the Clipboard Monitor docks
// alone at the right. A tab's pane gets its window when the tab is first selected.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "mainframe/PanExplorer.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/PanOutline.h"
#include "mainframe/TovPanBookmark.h"
#include "search/PanOutputSearch.h"
#include "ftp/PanFTP.h"
#include "mainframe/PaneTabBook.h"

#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>

namespace {

const int kExplorer = cmd::ID_PANE_ID_EXPLORER;
const int kOpenFile = cmd::ID_PANE_ID_OPEN_FILE;
const int kOutline = cmd::ID_PANE_ID_OUTLINE;
const int kFtp = cmd::ID_PANE_ID_FTP;
const int kSearch = cmd::ID_PANE_ID_SEARCH;
const int kBookmarks = cmd::ID_PANE_ID_BOOKMARKS;
const int kClipboard = cmd::ID_PANE_ID_CLIPBOARD;

}  // namespace

class PaneGroupsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        qtest::PumpEvents();
    }
    bool MenuChecked(int id)
    {
        wxUpdateUIEvent update(CommandToWxId(id));
        Frame()->ProcessWindowEvent(update);
        return update.GetChecked();
    }
    // The texts of a group's tabs, in order.
    std::vector<wxString> Tabs(int paneId) const
    {
        std::vector<wxString> tabs;
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        for (size_t i = 0; group && group->book && i < group->book->GetPageCount(); ++i)
            tabs.push_back(group->book->GetPageText(i));
        return tabs;
    }
    wxString SelectedTab(int paneId) const
    {
        PaneGroup* group = Frame()->FindPaneGroup(paneId);
        if (!group || !group->book || group->book->GetSelection() == wxNOT_FOUND)
            return wxString();
        return group->book->GetPageText(group->book->GetSelection());
    }
    // A click on the close button of the caption of the pane's group.
    void ClickCaptionClose(int paneId)
    {
        wxAuiPaneInfo* info = Frame()->FindPane(paneId);
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->IsShown() && info->HasCaption() && info->HasCloseButton());
        wxAuiDockArt* art = Frame()->GetDockingPaneManager().GetArtProvider();
        const int caption = art->GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
        const int border = art->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
        const int button = art->GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
        // The caption runs above the docked window, its close button at its right end.
        const wxRect r = info->window->GetRect();
        const wxPoint at = Frame()->ClientToScreen(wxPoint(r.GetRight() - border - button / 2 - 1, r.y - caption / 2));
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        // Apart from an earlier click by more than the double-click time.
        qtest::PumpUntil([] { return false; }, 0.5);
        mouse.MouseClick();
        qtest::PumpUntil([] { return false; }, 0.2);
    }
};

TEST_F(PaneGroupsTest, TheDefaultLayoutGroupsThePanesAsTabsWithTheExplorerSelected)
{
    PaneGroup* left = Frame()->FindPaneGroup(kExplorer);
    PaneGroup* bottom = Frame()->FindPaneGroup(kSearch);
    ASSERT_TRUE(left && left->book && bottom && bottom->book);
    for (int id : {kOpenFile, kOutline, kFtp})
        EXPECT_EQ(Frame()->FindPaneGroup(id), left) << id;
    EXPECT_EQ(Frame()->FindPaneGroup(kBookmarks), bottom);
    EXPECT_EQ(Frame()->FindPane(kExplorer)->dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(Frame()->FindPane(kSearch)->dock_direction, wxAUI_DOCK_BOTTOM);
    // The tabs run along the bottom of the group, below the selected pane.
    const wxRect strip = left->book->GetTabStrip()->GetRect();
    EXPECT_EQ(strip.GetBottom() + 1, left->book->GetClientSize().GetHeight());
    EXPECT_EQ(strip.width, left->book->GetClientSize().GetWidth());
    EXPECT_LE(Frame()->m_panExplorer->GetRect().GetBottom(), strip.y);

    // FTP is a closed member of the Explorer's group.
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline"}));
    EXPECT_EQ(left->members, (std::vector<int>{kExplorer, kOpenFile, kOutline, kFtp}));
    EXPECT_TRUE(Frame()->IsPaneClosed(kFtp));
    EXPECT_EQ(SelectedTab(kExplorer), "Explorer");
    EXPECT_EQ(Frame()->FindPane(kExplorer)->caption, "Explorer");
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Search", "Bookmarks"}));
    EXPECT_EQ(SelectedTab(kSearch), "Search");
    EXPECT_EQ(Frame()->FindPane(kSearch)->caption, "Search");

    // The Clipboard Monitor docks alone, closed.
    EXPECT_FALSE(Frame()->FindPaneGroup(kClipboard)->book->GetTabStrip()->IsShown());
    EXPECT_NE(Frame()->FindPane(kClipboard), Frame()->FindPane(kExplorer));
    EXPECT_TRUE(Frame()->IsPaneClosed(kClipboard));

    // Only the selected tabs have their window; the Explorer's shows.
    ASSERT_NE(Frame()->m_panExplorer, nullptr);
    EXPECT_TRUE(Frame()->m_panExplorer->IsShownOnScreen());
    EXPECT_TRUE(Frame()->IsPaneSelected(kExplorer));
    EXPECT_EQ(Frame()->m_panOpenedDoc, nullptr);
    EXPECT_EQ(Frame()->m_panOutline, nullptr);
    EXPECT_EQ(Frame()->m_panBookmark, nullptr);
    EXPECT_EQ(Frame()->m_panFTP, nullptr);

    // A click on a tab never selected makes its pane's window, in the tab's place.
    {
        const std::vector<PaneTabBook::TabPlace> tabs = left->book->TabPlaces();
        ASSERT_EQ(tabs.size(), 3u);
        EXPECT_EQ(tabs[1].title, "Open File");
        wxUIActionSimulator mouse;
        mouse.MouseMove(left->book->GetTabStrip()->ClientToScreen(tabs[1].rect.GetPosition() + wxPoint(tabs[1].rect.width / 2, tabs[1].rect.height / 2)));
        mouse.MouseClick();
        ASSERT_TRUE(qtest::PumpUntil([&] { return left->book->GetSelection() == 1; }, 3.0));
    }
    ASSERT_NE(Frame()->m_panOpenedDoc, nullptr);
    EXPECT_TRUE(Frame()->m_panOpenedDoc->IsShownOnScreen());
    EXPECT_FALSE(Frame()->m_panExplorer->IsShownOnScreen());
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline"}));
    EXPECT_EQ(SelectedTab(kExplorer), "Open File");
    EXPECT_EQ(Frame()->FindPane(kExplorer)->caption, "Open File");
    // Sized in the toolkit's next layout pass, before it is drawn.
    EXPECT_TRUE(qtest::PumpUntil([this] { return Frame()->m_panOpenedDoc->GetSize().GetHeight() > 50; }, 2.0));
    EXPECT_EQ(Frame()->m_panOutline, nullptr);

    // Restore Default Layout > Docking Panes selects the Explorer again.
    MenuCommand(cmd::ID_RESTORE_PANES);
    EXPECT_EQ(SelectedTab(kExplorer), "Explorer");
    EXPECT_TRUE(Frame()->m_panExplorer->IsShownOnScreen());
}

// Every tab of a group shows at the group's default width and when it is
// wide, each title whole: no tab is scrolled away.
TEST_F(PaneGroupsTest, EveryTabOfTheLeftGroupShowsAtItsDefaultWidthAndWholeWhenWide)
{
    PaneGroup* left = Frame()->FindPaneGroup(kExplorer);
    ASSERT_TRUE(left && left->book);
    const std::vector<std::string> titles = {"Explorer", "Open File", "Outline"};
    std::vector<PaneTabBook::TabPlace> places;
    auto placesLaidOut = [&](int leastWidth) {
        return qtest::PumpUntil(
            [&] {
                places = left->book->TabPlaces();
                // The toolkit lays the tabs out after the group takes its width.
                const int width = left->book->GetSize().GetWidth();
                return width >= leastWidth && places.size() == titles.size() &&
                       places.back().rect.GetRight() > width / 2;
            },
            3.0);
    };
    for (int wide : {0, 1}) {
        SCOPED_TRACE(wide ? "a wide group" : "the default width");
        if (wide) {
            Frame()->FindPane(kExplorer)->MinSize(600, -1);
            Frame()->GetDockingPaneManager().Update();
        }
        const int leastWidth = wide ? 600 : 150;
        EXPECT_TRUE(placesLaidOut(leastWidth)) << places.size() << " of the tabs show";
        const int width = left->book->GetSize().GetWidth();
        if (!wide) {
            EXPECT_LE(width, 330);
        }
        ASSERT_EQ(places.size(), titles.size());
        int end = 0;
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(titles[i]);
            EXPECT_EQ(places[i].title, titles[i]);
            EXPECT_GE(places[i].rect.x, end);
            EXPECT_GT(places[i].rect.width, 10);
            EXPECT_LE(places[i].rect.GetRight() + 1, width);
            EXPECT_EQ(places[i].shortened, places[i].shown != places[i].title);
            // The default width already shows the titles whole.
            EXPECT_FALSE(places[i].shortened) << "shortened in a group " << width << " px wide";
            end = places[i].rect.GetRight() + 1;
        }
    }
}

TEST_F(PaneGroupsTest, ViewCommandsAndTheCaptionCloseButtonActOnOneTab)
{
    // Shown from the View menu, FTP joins its group as its last tab, selected.
    EXPECT_FALSE(MenuChecked(cmd::ID_PANE_FTP));
    MenuCommand(cmd::ID_PANE_FTP);
    EXPECT_TRUE(MenuChecked(cmd::ID_PANE_FTP));
    EXPECT_EQ(Tabs(kFtp), (std::vector<wxString>{"Explorer", "Open File", "Outline", "FTP"}));
    EXPECT_EQ(SelectedTab(kFtp), "FTP");
    EXPECT_EQ(Frame()->FindPane(kFtp)->caption, "FTP");
    ASSERT_NE(Frame()->m_panFTP, nullptr);
    EXPECT_TRUE(Frame()->m_panFTP->IsShownOnScreen());

    // The caption's close button closes the selected tab only; its neighbour
    // is selected and gets its window.
    ClickCaptionClose(kFtp);
    EXPECT_TRUE(Frame()->IsPaneClosed(kFtp));
    EXPECT_FALSE(MenuChecked(cmd::ID_PANE_FTP));
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline"}));
    EXPECT_EQ(SelectedTab(kExplorer), "Outline");
    EXPECT_EQ(Frame()->FindPane(kExplorer)->caption, "Outline");
    ASSERT_NE(Frame()->m_panOutline, nullptr);
    EXPECT_TRUE(Frame()->m_panOutline->IsShownOnScreen());
    for (int id : {kExplorer, kOpenFile, kOutline})
        EXPECT_FALSE(Frame()->IsPaneClosed(id)) << id;

    // A View command on a pane with a tab closes it; the group stays.
    MenuCommand(cmd::ID_PANE_OUTLINE);
    EXPECT_TRUE(Frame()->IsPaneClosed(kOutline));
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File"}));
    EXPECT_TRUE(Frame()->FindPane(kExplorer)->IsShown());

    // Closing the last tab of a group hides the group.
    ClickCaptionClose(kSearch);
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Bookmarks"}));
    EXPECT_EQ(Frame()->FindPane(kSearch)->caption, "Bookmarks");
    // A pane alone in its group shows no tab and takes the group's whole height.
    {
        PaneTabBook* book = Frame()->FindPaneGroup(kBookmarks)->book;
        EXPECT_FALSE(book->GetTabStrip()->IsShown());
        EXPECT_TRUE(book->TabPlaces().empty());
        ASSERT_NE(Frame()->m_panBookmark, nullptr);
        EXPECT_EQ(Frame()->m_panBookmark->GetSize(), book->GetClientSize());
    }
    ClickCaptionClose(kBookmarks);
    EXPECT_TRUE(Frame()->IsPaneClosed(kBookmarks));
    EXPECT_FALSE(Frame()->FindPane(kSearch)->IsShown());

    // Shown again, Search comes back in its place in the tab order, alone.
    MenuCommand(cmd::ID_PANE_SEARCH);
    EXPECT_TRUE(Frame()->FindPane(kSearch)->IsShown());
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Search"}));
    EXPECT_TRUE(Frame()->m_panOutputSearch->IsShownOnScreen());

    // The Clipboard Monitor's own close button closes it.
    MenuCommand(cmd::ID_PANE_CLIPBOARD);
    ASSERT_NE(Frame()->m_panClipboard, nullptr);
    EXPECT_TRUE(Frame()->m_panClipboard->IsShownOnScreen());
    ClickCaptionClose(kClipboard);
    EXPECT_TRUE(Frame()->IsPaneClosed(kClipboard));
    EXPECT_FALSE(Frame()->m_panClipboard->IsShownOnScreen());
}

TEST_F(PaneGroupsTest, HideAllPanesClosesEveryTabAndTheWayBackRestoresThem)
{
    MenuCommand(cmd::ID_PANE_FTP);
    ASSERT_TRUE(SelectPaneTab(kBookmarks));
    MenuCommand(cmd::ID_HIDE_ALL_PANES);
    EXPECT_TRUE(GetAppSettings()->hideAllPanes);
    for (int id : Frame()->GetPaneIds())
        EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
    EXPECT_FALSE(Frame()->FindPane(kExplorer)->IsShown());
    EXPECT_FALSE(Frame()->FindPane(kSearch)->IsShown());

    MenuCommand(cmd::ID_HIDE_ALL_PANES);
    EXPECT_FALSE(GetAppSettings()->hideAllPanes);
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline", "FTP"}));
    EXPECT_EQ(SelectedTab(kExplorer), "FTP");
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Search", "Bookmarks"}));
    EXPECT_EQ(SelectedTab(kSearch), "Bookmarks");
    EXPECT_TRUE(Frame()->m_panBookmark->IsShownOnScreen());

    // With all hidden, a pane shown from the View menu joins its group alone
    // and ends the hidden state.
    MenuCommand(cmd::ID_HIDE_ALL_PANES);
    MenuCommand(cmd::ID_PANE_OUTLINE);
    EXPECT_FALSE(GetAppSettings()->hideAllPanes);
    EXPECT_EQ(Tabs(kOutline), (std::vector<wxString>{"Outline"}));
    EXPECT_TRUE(Frame()->IsPaneClosed(kExplorer));
    EXPECT_TRUE(Frame()->IsPaneClosed(kSearch));
}

TEST_F(PaneGroupsTest, TheLayoutFileKeepsTheGroupsAndAnOlderFileGivesTheDefaults)
{
    MenuCommand(cmd::ID_PANE_FTP);
    ASSERT_TRUE(SelectPaneTab(kOutline));
    MenuCommand(cmd::ID_PANE_SEARCH);  // closes it: Bookmarks alone remains
    Exit();

    const std::string path = GetLayoutFilePath().utf8_string();
    WindowLayout saved;
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), saved));
    ASSERT_EQ(saved.groups.size(), 3u);
    EXPECT_EQ(saved.groups[0].members, (std::vector<int>{kExplorer, kOpenFile, kOutline, kFtp}));
    EXPECT_EQ(saved.groups[0].shown, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(saved.groups[0].selected, kOutline);
    EXPECT_EQ(saved.groups[1].shown, (std::vector<bool>{false, true}));

    ASSERT_TRUE(Start());
    qtest::PumpEvents();
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline", "FTP"}));
    EXPECT_EQ(SelectedTab(kExplorer), "Outline");
    EXPECT_EQ(Frame()->FindPane(kExplorer)->caption, "Outline");
    ASSERT_NE(Frame()->m_panOutline, nullptr);
    // The tabs behind the selected one wait for their click.
    EXPECT_EQ(Frame()->m_panExplorer, nullptr);
    EXPECT_EQ(Frame()->m_panFTP, nullptr);
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Bookmarks"}));
    EXPECT_TRUE(Frame()->IsPaneClosed(kSearch));
    Exit();

    // A file written before the panes were grouped: its toolbars as they were,
    // the panes in the default layout, and the next save writes the groups.
    WriteFile(path, "<Layout><CommandBars><ToolBar name=\"File\" controls=\"57600 10186\"/></CommandBars>"
                    "<DockingPane perspective=\"layout2|name=Documents;caption=;state=768;"
                    "dir=5;layer=0;row=0;pos=0;prop=100000;bestw=-1;besth=-1;minw=-1;minh=-1;maxw=-1;"
                    "maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|name=Pane210;caption=Explorer;"
                    "state=2044;dir=4;layer=0;row=0;pos=0;prop=200000;bestw=200;besth=200;minw=-1;minh=-1;"
                    "maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|\"/></Layout>");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Tabs(kExplorer), (std::vector<wxString>{"Explorer", "Open File", "Outline"}));
    EXPECT_EQ(SelectedTab(kExplorer), "Explorer");
    EXPECT_EQ(Tabs(kSearch), (std::vector<wxString>{"Search", "Bookmarks"}));
    auto* fileBar = dynamic_cast<wxAuiToolBar*>(Frame()->GetDockingPaneManager().GetPane("File").window);
    ASSERT_NE(fileBar, nullptr);
    EXPECT_EQ(fileBar->GetToolCount(), 2u);
    Exit();
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), saved));
    EXPECT_EQ(saved.groups.size(), 3u);
}

TEST_F(PaneGroupsTest, TheOutlineTabClickedAfterADocumentOpenedShowsItsOutline)
{
    GetAppSettings()->autoShow = true;
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("a.c", "int main(void) { return 0; }\n")));
    ASSERT_NE(doc, nullptr);
    qtest::PumpEvents();
    ASSERT_EQ(Frame()->m_panOutline, nullptr);

    ASSERT_TRUE(SelectPaneTab(kOutline));
    PanOutline* outline = Frame()->m_panOutline;
    ASSERT_NE(outline, nullptr);
    ASSERT_TRUE(qtest::PumpUntil([outline] { return outline->GetMode() == PanOutline::MODE_CTAGS; }, 5.0));
    wxTreeCtrl* tree = outline->GetTree();
    bool found = false;
    std::function<void(const wxTreeItemId&)> walk = [&](const wxTreeItemId& item) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            found = found || tree->GetItemText(child).Contains("main");
            walk(child);
        }
    };
    walk(tree->GetRootItem());
    EXPECT_TRUE(found);

    // Behind the Explorer's tab the outline waits; chosen again, it shows the
    // document that is active then.
    ASSERT_TRUE(SelectPaneTab(kExplorer));
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("b.c", "static int other(void) { return 1; }\n"))),
              nullptr);
    qtest::PumpUntil([] { return false; }, 0.3);
    auto shows = [&](const char* name) {
        found = false;
        std::function<void(const wxTreeItemId&)> look = [&](const wxTreeItemId& item) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie)) {
                found = found || tree->GetItemText(child).Contains(name);
                look(child);
            }
        };
        look(tree->GetRootItem());
        return found;
    };
    EXPECT_TRUE(shows("main"));
    ASSERT_TRUE(SelectPaneTab(kOutline));
    EXPECT_TRUE(qtest::PumpUntil([&] { return shows("other"); }, 5.0));
    EXPECT_FALSE(shows("main"));
}
