// The dialog base's layout pass, the layout file's reader, and the command
// tables the menus and toolbars are built from.
#include "core/CommandIds.h"
#include "mainframe/LayoutFile.h"
#include "controls/TovDialog.h"
#include "tests/support/TestSupport.h"

#include <wx/button.h>

#include <memory>

namespace {

// One row of the anchor table: the flags handed to PlaceControl and the rectangle the control must
// have once the dialog grows from 200 by 100 to 230 by 120.
struct AnchorCase {
    int flags;
    wxRect expected;  // after +30 x +20 from (10, 10, 50, 20)
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dialog = new TovDialog(nullptr, wxID_ANY, "layout");
        // The tests measure every later size change from this first size, 200 by 100.
        m_dialog->LayoutControls(200, 100);
    }
    // Destroy is the wx way to end a top-level window; the controls added by the tests are its
    // children and go with it.
    void TearDown() override { m_dialog->Destroy(); }
    // The button is only a child window here; it enters the layout list when PlaceControl is
    // called on it.
    wxButton* AddButton() { return new wxButton(m_dialog, wxID_ANY, "b"); }

    TovDialog* m_dialog = nullptr;
};

}  // namespace

TEST_F(DialogTest, ControlsFollowTheSizeChangeByTheirAnchors)
{
    // With dx = 30 and dy = 20: left plus right widens 50 to 80, top plus bottom heightens 20 to
    // 40, bottom alone moves y from 10 to 30, right alone moves x from 10 to 40.
    const AnchorCase cases[] = {
        {ANCHOR_LEFT | ANCHOR_TOP, {10, 10, 50, 20}},
        {ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM, {10, 10, 80, 40}},
        {ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM, {10, 10, 50, 40}},
        {ANCHOR_LEFT | ANCHOR_BOTTOM, {10, 30, 50, 20}},
        {ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM, {10, 30, 80, 20}},
        {ANCHOR_RIGHT | ANCHOR_BOTTOM, {40, 30, 50, 20}},
    };
    // Index i here matches entry i of the layout list, since each placement in this loop adds one
    // entry in order.
    std::vector<wxButton*> buttons;
    for (const auto& c : cases) {
        buttons.push_back(AddButton());
        m_dialog->PlaceControl(buttons.back(), 10, 10, 50, 20, c.flags);
    }
    m_dialog->LayoutControls(230, 120);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Both the stored rectangle and the real window rectangle are checked, so a pass that
        // updates only one of them fails.
        EXPECT_EQ(m_dialog->GetLayoutList()[i].rect, cases[i].expected) << "flags " << cases[i].flags;
        EXPECT_EQ(buttons[i]->GetRect(), cases[i].expected) << "flags " << cases[i].flags;
    }
    // Back to the first size: every control back to its first rectangle.
    m_dialog->LayoutControls(200, 100);
    // The way back must give every rectangle exactly, with no drift left over from the larger
    // size.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(m_dialog->GetLayoutList()[i].rect, wxRect(10, 10, 50, 20)) << "flags " << cases[i].flags;
}

TEST_F(DialogTest, PlacingAControlAgainKeepsOneEntry)
{
    // Plain windows: a button this small would be widened to its label.
    auto* a = new wxWindow(m_dialog, wxID_ANY);
    auto* b = new wxWindow(m_dialog, wxID_ANY);
    m_dialog->PlaceControl(a, 0, 0, 10, 10, ANCHOR_LEFT | ANCHOR_TOP);
    m_dialog->PlaceControl(b, 0, 20, 10, 10, ANCHOR_LEFT | ANCHOR_TOP);
    // Placing a again replaces its entry where it stands: it stays at index 0, takes the new
    // rectangle and flags, and the list keeps two entries.
    m_dialog->PlaceControl(a, 5, 5, 20, 20, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    ASSERT_EQ(m_dialog->GetLayoutList().size(), 2u);
    EXPECT_EQ(m_dialog->GetLayoutList()[0].control, a);
    EXPECT_EQ(m_dialog->GetLayoutList()[0].rect, wxRect(5, 5, 20, 20));
    EXPECT_EQ(m_dialog->GetLayoutList()[0].flags, ANCHOR_RIGHT | ANCHOR_BOTTOM);
}

TEST_F(DialogTest, ClientSizeInDialogUnitsAndDefaultHelpTopic)
{
    // The expected pixels come from ConvertDialogToPixels, so they follow the dialog's font;
    // events are pumped so the resize is done before the size is read.
    m_dialog->SetClientSizeDlu(250, 84);
    qtest::PumpEvents();
    EXPECT_EQ(m_dialog->GetClientSize(), m_dialog->ConvertDialogToPixels(wxSize(250, 84)));
    // No topic was set, so the default is expected.
    EXPECT_EQ(m_dialog->GetHelpTopic(), "Welcome.html");
}

TEST(SeparatorTest, CaptionGetsBlanksOnTheRuleSide)
{
    qtest::HiddenStc host;
    struct Case {
        long style;
        const char* expected;
    } cases[] = {{wxALIGN_CENTRE_HORIZONTAL, "  Files  "}, {wxALIGN_RIGHT, "  Files"}, {0, "Files  "}};
    for (const auto& c : cases) {
        CSeparator sep(host.Frame(), wxID_ANY, "Files", wxDefaultPosition, wxSize(200, 2), c.style);
        EXPECT_EQ(sep.DecoratedLabel(), c.expected);
    }
    // An empty caption gets no blanks.
    CSeparator empty(host.Frame(), wxID_ANY, "");
    EXPECT_EQ(empty.DecoratedLabel(), "");
}

class LayoutFileTest : public qtest::SandboxTest {};

TEST_F(LayoutFileTest, RoundTripKeepsToolbarsAndPerspective)
{
    WindowLayout layout;
    layout.toolbars.push_back({"File", 219, "name=File;dir=1;row=0", {57600, 0, 10186}});
    layout.dockingPerspective = "layout2|name=PaneGroup0;caption=Explorer;dir=4|";
    // Members and shown flags run in parallel, one flag per member id; selected names one of the
    // members.
    layout.groups.push_back({"PaneGroup0", {210, 204, 236, 238}, {true, true, false, false}, 204});
    layout.groups.push_back({"PaneGroup2", {241}, {false}, 241});
    std::string path = Path("cfg/layout_2.5.2.xml");
    ASSERT_TRUE(WriteLayoutFile(wxString::FromUTF8(path), layout));
    // The file is written as XML under a Layout root.
    EXPECT_EQ(ReadFile(path).find("<Layout>") != std::string::npos, true);

    WindowLayout back;
    ASSERT_TRUE(ReadLayoutFile(wxString::FromUTF8(path), back));
    ASSERT_EQ(back.toolbars.size(), 1u);
    EXPECT_EQ(back.toolbars[0].name, "File");
    EXPECT_EQ(back.toolbars[0].id, 219);
    EXPECT_EQ(back.toolbars[0].paneInfo, "name=File;dir=1;row=0");
    EXPECT_EQ(back.toolbars[0].controls, (std::vector<int>{57600, 0, 10186}));
    EXPECT_EQ(back.dockingPerspective, layout.dockingPerspective);
    EXPECT_TRUE(SameLayout(back, layout));
    ASSERT_EQ(back.groups.size(), 2u);
    EXPECT_EQ(back.groups[0].members, (std::vector<int>{210, 204, 236, 238}));
    EXPECT_EQ(back.groups[0].shown, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(back.groups[0].selected, 204);
    // Changing only the selected member must make SameLayout fail, so the selection is part of the
    // comparison.
    back.groups[0].selected = 210;
    EXPECT_FALSE(SameLayout(back, layout));
}

TEST_F(LayoutFileTest, FilesThatAreNotALayoutAreRefused)
{
    // Empty text, broken XML, a root other than Layout, and a Layout without a DockingPane
    // element.
    const char* bad[] = {"", "not xml at all <", "<Other><DockingPane perspective=\"x\"/></Other>",
                         "<Layout><CommandBars/></Layout>"};
    for (const char* text : bad) {
        std::string path = WriteFile("layout.xml", text);
        WindowLayout layout;
        layout.dockingPerspective = "kept";
        EXPECT_FALSE(ReadLayoutFile(wxString::FromUTF8(path), layout)) << text;
        // A refused file leaves the output untouched and the file on disk as it was.
        EXPECT_EQ(layout.dockingPerspective, "kept");
        EXPECT_EQ(ReadFile(path), text);
    }
    WindowLayout layout;
    EXPECT_FALSE(ReadLayoutFile(wxString::FromUTF8(Path("missing.xml")), layout));

    // Written before the panes were grouped: read, without groups, for its toolbars.
    ASSERT_TRUE(ReadLayoutFile(
        wxString::FromUTF8(WriteFile("layout.xml", "<Layout><CommandBars><ToolBar name=\"File\" controls=\"57600\"/>"
                                                   "</CommandBars><DockingPane perspective=\"layout2|name=Pane210;dir=4|\"/>"
                                                   "</Layout>")),
        layout));
    // A file without groups still reads, with an empty group list.
    EXPECT_TRUE(layout.groups.empty());
    ASSERT_EQ(layout.toolbars.size(), 1u);
    EXPECT_EQ(layout.toolbars[0].controls, (std::vector<int>{57600}));
}

TEST(CommandTableTest, EveryMenuToolbarAndShortcutCommandHasARow)
{
    for (const auto& row : MainMenuRows()) {
        // Rows with id 0 and rows that carry text are skipped; every other row must name a known
        // command.
        if (row.id != 0 && !row.text) {
            EXPECT_NE(FindCommand(row.id), nullptr) << "menu item " << row.id;
        }
    }
    for (const auto& bar : MainToolbars()) {
        for (int id : bar.commands) {
            // Ids of zero or below in a toolbar's list are skipped.
            if (id > 0) {
                EXPECT_NE(FindCommand(id), nullptr) << bar.name << " " << id;
            }
        }
    }
    // Every default shortcut must name a known command.
    for (const auto& acc : DefaultAccelerators())
        EXPECT_NE(FindCommand(acc.id), nullptr) << "shortcut for " << acc.id;
}
