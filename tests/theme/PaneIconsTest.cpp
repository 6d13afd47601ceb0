// "Views Icon" (on unless the settings turn it off): each docking pane shows
// its picture on its tab, before its title, and on its group's caption while
// selected; off, neither shows one.
#include "tests/mainframe/AppFixture.h"
#include "tests/theme/Screen.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"

#include <set>

namespace {

// How many colours the screen shows in `rect` of `window` (client coordinates).
size_t ScreenColours(wxWindow* window, const wxRect& rect)
{
    const themetest::Pixels pixels = themetest::Grab(window, rect);
    std::set<unsigned long> colours;
    for (const wxColour& c : pixels.colours)
        colours.insert(c.GetRGB());
    return colours.size();
}

}  // namespace

class PaneIconsTest : public AppTest {
protected:
    void Start(bool icons)
    {
        WriteSettings(std::string("hideAllPanes=\"0\""), "openblankdoc=\"0\"");
        if (!icons) {
            // The switch is kept in its own element of settings.xml.
            std::string xml = ReadFile(UserFile("settings.xml"));
            xml.replace(xml.find("</options>"), 0, "<appearPane showPanesIcon=\"0\" />");
            WriteFile(UserFile("settings.xml"), xml);
        }
        ASSERT_TRUE(AppTest::Start());
        Frame()->SetSize(1000, 760);
        Frame()->Show();
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 10.0));
        ASSERT_EQ(GetAppSettings()->showPanesIcon, icons);
    }
    // Every shown tab of every group, with its pane, and the caption of each group.
    void ExpectPictures(bool shown)
    {
        int tabs = 0;
        for (int id : Frame()->GetPaneIds()) {
            PaneGroup* group = Frame()->FindPaneGroup(id);
            ASSERT_NE(group, nullptr);
            if (group->selected == id && !Frame()->IsPaneClosed(id)) {
                EXPECT_EQ(Frame()->FindPane(id)->icon.IsOk(), shown) << "caption of " << id;
            }
            const int index = group->book->FindPage(Frame()->PanePage(id));
            const std::vector<PaneTabBook::TabPlace> places = group->book->TabPlaces();
            if (index == wxNOT_FOUND || index >= static_cast<int>(places.size()))
                continue;
            ++tabs;
            const PaneTabBook::TabPlace& tab = places[static_cast<size_t>(index)];
            wxWindow* strip = group->book->GetTabStrip();
            EXPECT_EQ(tab.iconRect.IsEmpty(), !shown) << tab.title;
            if (!shown)
                continue;
            EXPECT_TRUE(tab.rect.Contains(tab.iconRect)) << tab.title;
            // Drawn: more than the tab's ground where the picture stands.
            EXPECT_TRUE(qtest::PumpUntil([&] { strip->Refresh();
                strip->Update();
                return ScreenColours(strip, tab.iconRect) > 2; }, 5.0))
                << tab.title;
        }
        EXPECT_GE(tabs, 5);
    }
};

TEST_F(PaneIconsTest, EachPaneShowsItsPictureOnItsTabAndCaption)
{
    Start(true);
    ExpectPictures(true);
    // Switched off, as the View page of the Configuration dialog applies it.
    GetAppSettings()->showPanesIcon = false;
    Frame()->ApplyPaneIcons();
    ExpectPictures(false);
}

TEST_F(PaneIconsTest, OffInTheSettingsNoPaneShowsOne)
{
    Start(false);
    ExpectPictures(false);
}
