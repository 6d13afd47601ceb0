// The toolbars as the user arranges them, driven through the real main frame
// with the pointer and keys: the Customize dialog (Advanced menu) puts commands
// of the menu's categories on a toolbar by its button and by a drag, takes them
// off, makes a toolbar of the user's own; the layout file keeps it all across a
// restart and View > Restore Default Layout > Toolbars undoes it. View >
// Toolbars shows and hides each toolbar, a toolbar's drop-down arrow offers
// "Add or Remove Buttons" and "Customize...", and full screen mode hides the
// menu bar and toolbars until Escape.
#include "tests/mainframe/AppFixture.h"

#include "controls/SmallDialogs.h"
#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "mainframe/DlgCustomize.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <climits>
#include <cstdio>
#include <map>

namespace {

std::vector<int> Defaults(int toolbarId)
{
    for (const auto& def : MainToolbars()) {
        if (def.id == toolbarId)
            return def.commands;
    }
    return {};
}

// The commands of a toolbar as it shows them, in order (0 for a separator,
// -1 for a box or label).
std::vector<int> ShownButtons(wxAuiToolBar* tb)
{
    std::vector<int> ids;
    for (size_t i = 0; tb && i < tb->GetToolCount(); ++i) {
        wxAuiToolBarItem* item = tb->FindToolByIndex(static_cast<int>(i));
        if (item->GetKind() == wxITEM_SEPARATOR)
            ids.push_back(0);
        else if (item->GetKind() == wxITEM_NORMAL || item->GetKind() == wxITEM_CHECK)
            ids.push_back(WxIdToCommand(item->GetId()));
        else
            ids.push_back(-1);
    }
    return ids;
}

bool Has(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

class CustomizeTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 10.0));
        qtest::PumpEvents();
    }
    void TearDown() override
    {
        TovDialog::SetDialogRunner({});
        AppTest::TearDown();
    }
    void MenuCommand(int wxId)
    {
        wxCommandEvent command(wxEVT_MENU, wxId);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    wxAuiToolBar* Bar(int id) const { return Frame()->ToolbarById(id); }
    bool Shown(int id) { return Frame()->GetDockingPaneManager().GetPane(Bar(id)).IsShown(); }
    // A real click at `at` (client coordinates of `window`; its middle by default).
    static void Click(wxWindow* window, wxPoint at = wxDefaultPosition)
    {
        if (at == wxDefaultPosition)
            at = wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2);
        wxUIActionSimulator mouse;
        mouse.MouseMove(window->ClientToScreen(at));
        qtest::PumpEvents();
        mouse.MouseClick();
        qtest::PumpEvents();
    }
    // A point on row `row` of the list, found by asking the list itself.
    static wxPoint RowPoint(wxListBox* list, int row)
    {
        const wxSize size = list->GetClientSize();
        for (int y = 1; y < size.y; ++y) {
            if (list->HitTest(wxPoint(size.x / 3, y)) == row)
                return wxPoint(size.x / 3, y + 3);
        }
        return wxDefaultPosition;
    }
    static void ChooseCategory(DlgCustomize& dialog, const wxString& name)
    {
        wxListBox* categories = dialog.GetCategoryList();
        const int at = categories->FindString(name);
        ASSERT_NE(at, wxNOT_FOUND) << name;
        Click(categories, RowPoint(categories, at));
        ASSERT_TRUE(qtest::PumpUntil([&] { return categories->GetSelection() == at; }, 5.0));
    }
    static void ChooseCommand(DlgCustomize& dialog, int command)
    {
        const auto& categories = dialog.GetCategories();
        const auto& commands = categories[static_cast<size_t>(dialog.GetCategoryList()->GetSelection())].commands;
        int row = -1;
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].id == command)
                row = static_cast<int>(i);
        }
        ASSERT_GE(row, 0) << command;
        Click(dialog.GetCommandList(), RowPoint(dialog.GetCommandList(), row));
        ASSERT_TRUE(qtest::PumpUntil([&] { return dialog.ChosenCommand() == command; }, 5.0));
    }
    static void ChooseTarget(DlgCustomize& dialog, const wxString& name)
    {
        const int at = dialog.GetTargetChoice()->FindString(name);
        ASSERT_NE(at, wxNOT_FOUND) << name;
        dialog.GetTargetChoice()->SetSelection(at);
        wxCommandEvent choice(wxEVT_CHOICE, dialog.GetTargetChoice()->GetId());
        choice.SetEventObject(dialog.GetTargetChoice());
        choice.SetInt(at);
        dialog.GetTargetChoice()->ProcessWindowEvent(choice);
    }
    // Runs Customize from the Advanced menu with `steps` on the shown dialog;
    // the input box of New and Rename answers `name`.
    void Customize(const std::function<void(DlgCustomize&)>& steps, const wxString& name = wxString())
    {
        bool ran = false;
        TovDialog::SetDialogRunner([&](TovDialog& dialog) {
            if (auto* input = dynamic_cast<DlgInputBox*>(&dialog)) {
                input->GetEdit()->SetValue(name);
                return input->Confirm() ? wxID_OK : wxID_CANCEL;
            }
            auto* customize = dynamic_cast<DlgCustomize*>(&dialog);
            if (!customize)
                return wxID_CANCEL;
            ran = true;
            EXPECT_EQ(customize->GetParent(), Frame());
            customize->CentreOnParent();
            customize->Show();
            EXPECT_TRUE(qtest::PumpUntil([&] { return customize->IsShownOnScreen(); }, 10.0));
            qtest::PumpEvents();
            steps(*customize);
            customize->Hide();
            return wxID_CANCEL;
        });
        ASSERT_NE(Frame()->GetMenuBar()->FindItem(CommandToWxId(cmd::ID_CUSTOMIZE)), nullptr);
        MenuCommand(CommandToWxId(cmd::ID_CUSTOMIZE));
        TovDialog::SetDialogRunner({});
        EXPECT_TRUE(ran);
    }
    // The item of View > Toolbars named `name`.
    wxMenuItem* ToolbarsMenuItem(const wxString& name)
    {
        wxMenuBar* bar = Frame()->GetMenuBar();
        wxMenu* view = bar->GetMenu(static_cast<size_t>(bar->FindMenu("View")));
        for (wxMenuItem* item : view->GetMenuItems()) {
            if (item->GetSubMenu() && item->GetItemLabel() == "T&oolbars") {
                for (wxMenuItem* sub : item->GetSubMenu()->GetMenuItems()) {
                    if (sub->GetItemLabelText() == name)
                        return sub;
                }
            }
        }
        return nullptr;
    }
    bool MenuChecked(wxMenuItem* item)
    {
        wxUpdateUIEvent update(item->GetId());
        Frame()->ProcessWindowEvent(update);
        return update.GetChecked();
    }
};

TEST_F(CustomizeTest, CommandsPutOnAndTakenOffToolbarsStayAcrossARestartUntilTheDefaultsComeBack)
{
    const int file = cmd::ID_TOOLBAR_FILE;
    const int edit = cmd::ID_TOOLBAR_EDIT;
    Customize([&](DlgCustomize& dialog) {
        // The categories are the main menu's, with the commands of each.
        std::vector<wxString> names;
        for (const auto& category : dialog.GetCategories())
            names.push_back(category.name);
        EXPECT_EQ(names, (std::vector<wxString>{"File", "Edit", "Search", "View", "Format", "Language", "Advanced",
                                                "Window", "Help"}));
        dialog.GetBook()->SetSelection(1);
        qtest::PumpEvents();

        // Select All onto the File toolbar with the Add button.
        ChooseCategory(dialog, "Edit");
        ChooseCommand(dialog, cmd::ID_EDIT_SELECT_ALL);
        ChooseTarget(dialog, "File");
        Click(dialog.GetAddButton());
        ASSERT_TRUE(qtest::PumpUntil([&] { return Has(ShownButtons(Bar(file)), cmd::ID_EDIT_SELECT_ALL); }, 5.0));

        // Print off the File toolbar with the Remove button.
        const std::vector<int> shown = ShownButtons(Bar(file));
        const int print = static_cast<int>(std::find(shown.begin(), shown.end(), cmd::ID_FILE_PRINT) - shown.begin());
        Click(dialog.GetButtonList(), RowPoint(dialog.GetButtonList(), print));
        ASSERT_TRUE(qtest::PumpUntil([&] { return dialog.GetButtonList()->GetSelection() == print; }, 5.0));
        Click(dialog.GetRemoveButton());
        ASSERT_TRUE(qtest::PumpUntil([&] { return !Has(ShownButtons(Bar(file)), cmd::ID_FILE_PRINT); }, 5.0));

        // Copy to RTF dragged onto the Edit toolbar's first button lands before it.
        ChooseCommand(dialog, cmd::ID_COPY_RTF);
        wxUIActionSimulator mouse;
        wxListBox* commands = dialog.GetCommandList();
        const wxPoint from = commands->ClientToScreen(RowPoint(commands, commands->GetSelection()));
        wxSizerItem* first = Bar(edit)->FindToolByIndex(0)->GetSizerItem();
        ASSERT_NE(first, nullptr);
        const wxPoint to = Bar(edit)->ClientToScreen(first->GetRect().GetPosition() + wxPoint(3, first->GetRect().height / 2));
        mouse.MouseMove(from);
        // Apart from the click that chose it by more than the double-click time.
        qtest::PumpUntil([] { return false; }, 0.8);
        mouse.MouseDown();
        qtest::PumpEvents();
        for (int step = 1; step <= 10; ++step) {
            mouse.MouseMove(from + (to - from) * step / 10);
            qtest::PumpEvents();
        }
        mouse.MouseUp();
        ASSERT_TRUE(qtest::PumpUntil([&] { return Has(ShownButtons(Bar(edit)), cmd::ID_COPY_RTF); }, 5.0));
        EXPECT_EQ(ShownButtons(Bar(edit)).front(), cmd::ID_COPY_RTF);
    });
    std::vector<int> fileButtons = Defaults(file);
    fileButtons.erase(std::find(fileButtons.begin(), fileButtons.end(), cmd::ID_FILE_PRINT));
    fileButtons.push_back(cmd::ID_EDIT_SELECT_ALL);
    EXPECT_EQ(ShownButtons(Bar(file)), fileButtons);

    // A second start reads them from the layout file.
    Exit();
    ASSERT_TRUE(Start());
    qtest::PumpEvents();
    EXPECT_EQ(ShownButtons(Bar(file)), fileButtons);
    EXPECT_EQ(ShownButtons(Bar(edit)).front(), cmd::ID_COPY_RTF);

    // View > Restore Default Layout > Toolbars.
    ASSERT_NE(Frame()->GetMenuBar()->FindItem(CommandToWxId(cmd::ID_RESTORE_TOOLBARS)), nullptr);
    MenuCommand(CommandToWxId(cmd::ID_RESTORE_TOOLBARS));
    EXPECT_EQ(ShownButtons(Bar(file)), Defaults(file));
    EXPECT_EQ(ShownButtons(Bar(edit)), Defaults(edit));
    Exit();
    WindowLayout saved;
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), saved));
    for (const auto& tb : saved.toolbars)
        EXPECT_EQ(tb.controls, Defaults(tb.id)) << tb.name;
}

TEST_F(CustomizeTest, AToolbarOfTheUsersOwnIsMadeShownRenamedKeptAndDeleted)
{
    int mine = 0;
    Customize(
        [&](DlgCustomize& dialog) {
            Click(dialog.GetNewButton());
            ASSERT_TRUE(qtest::PumpUntil([&] { return dialog.GetToolbarList()->FindString("Mine") != wxNOT_FOUND; }, 5.0));
            for (const ToolbarLayout& tb : Frame()->ToolbarList()) {
                if (tb.name == "Mine")
                    mine = tb.id;
            }
            ASSERT_NE(Bar(mine), nullptr);
            EXPECT_TRUE(Shown(mine));
            EXPECT_TRUE(dialog.GetRenameButton()->IsEnabled());
            // A default toolbar cannot be renamed or deleted.
            dialog.GetToolbarList()->SetSelection(0);
            wxCommandEvent pick(wxEVT_LISTBOX, dialog.GetToolbarList()->GetId());
            pick.SetEventObject(dialog.GetToolbarList());
            dialog.GetToolbarList()->ProcessWindowEvent(pick);
            EXPECT_FALSE(dialog.GetRenameButton()->IsEnabled());
            EXPECT_FALSE(dialog.GetDeleteButton()->IsEnabled());

            dialog.GetBook()->SetSelection(1);
            qtest::PumpEvents();
            ChooseCategory(dialog, "Search");
            ChooseCommand(dialog, cmd::ID_GOTO_LINE);
            ChooseTarget(dialog, "Mine");
            Click(dialog.GetAddButton());
            ASSERT_TRUE(qtest::PumpUntil([&] { return Has(ShownButtons(Bar(mine)), cmd::ID_GOTO_LINE); }, 5.0));
        },
        "Mine");
    ASSERT_NE(ToolbarsMenuItem("Mine"), nullptr);
    EXPECT_TRUE(MenuChecked(ToolbarsMenuItem("Mine")));

    Exit();
    ASSERT_TRUE(Start());
    qtest::PumpEvents();
    ASSERT_NE(Bar(mine), nullptr);
    EXPECT_EQ(ShownButtons(Bar(mine)), std::vector<int>{cmd::ID_GOTO_LINE});
    EXPECT_EQ(Frame()->GetDockingPaneManager().GetPane(Bar(mine)).caption, "Mine");

    // Renamed, then deleted.
    Customize(
        [&](DlgCustomize& dialog) {
            wxCheckListBox* list = dialog.GetToolbarList();
            const int row = list->FindString("Mine");
            ASSERT_NE(row, wxNOT_FOUND);
            list->SetSelection(row);
            wxCommandEvent pick(wxEVT_LISTBOX, list->GetId());
            pick.SetEventObject(list);
            list->ProcessWindowEvent(pick);
            Click(dialog.GetRenameButton());
            ASSERT_TRUE(qtest::PumpUntil([&] { return list->FindString("Tools") != wxNOT_FOUND; }, 5.0));
            EXPECT_EQ(Frame()->GetDockingPaneManager().GetPane(Bar(mine)).caption, "Tools");
            EXPECT_NE(ToolbarsMenuItem("Tools"), nullptr);
            Click(dialog.GetDeleteButton());
            ASSERT_TRUE(qtest::PumpUntil([&] { return list->FindString("Tools") == wxNOT_FOUND; }, 5.0));
        },
        "Tools");
    EXPECT_EQ(Bar(mine), nullptr);
    EXPECT_EQ(ToolbarsMenuItem("Tools"), nullptr);
    Exit();
    WindowLayout saved;
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), saved));
    for (const auto& tb : saved.toolbars)
        EXPECT_FALSE(tb.user) << tb.name;
}

TEST_F(CustomizeTest, TheToolbarsListAndTheViewMenuShowAndHideEachToolbar)
{
    const int format = cmd::ID_TOOLBAR_FORMAT;
    wxMenuItem* item = ToolbarsMenuItem("Format");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsCheckable());
    EXPECT_TRUE(MenuChecked(item));
    MenuCommand(item->GetId());
    EXPECT_FALSE(Shown(format));
    EXPECT_FALSE(MenuChecked(item));

    // The dialog's list shows it unchecked; a click on its box shows it again.
    Customize([&](DlgCustomize& dialog) {
        wxCheckListBox* list = dialog.GetToolbarList();
        const int row = list->FindString("Format");
        ASSERT_NE(row, wxNOT_FOUND);
        EXPECT_FALSE(list->IsChecked(static_cast<unsigned>(row)));
        for (unsigned i = 0; i < list->GetCount(); ++i)
            EXPECT_EQ(list->IsChecked(i), static_cast<int>(i) != row) << i;
        list->Check(static_cast<unsigned>(row), true);
        wxCommandEvent check(wxEVT_CHECKLISTBOX, list->GetId());
        check.SetEventObject(list);
        check.SetInt(row);
        list->ProcessWindowEvent(check);
        EXPECT_TRUE(Shown(format));
    });
    EXPECT_TRUE(MenuChecked(item));
    MenuCommand(item->GetId());
    MenuCommand(CommandToWxId(cmd::ID_RESTORE_TOOLBARS));
    EXPECT_TRUE(Shown(format));
}

// The drop-down arrow at a toolbar's end, there while "Toolbar Customization"
// is on: its menu's "Add or Remove Buttons" lists the default buttons, checked,
// and takes one off and puts it back at its place; "Customize..." opens the dialog.
TEST_F(CustomizeTest, TheToolbarsDropDownAddsOrRemovesDefaultButtonsAndOpensCustomize)
{
    wxAuiToolBar* file = Bar(cmd::ID_TOOLBAR_FILE);
    ASSERT_TRUE(file->GetOverflowVisible());
    std::vector<wxString> items;
    std::vector<wxString> buttons;
    std::vector<bool> checked;
    auto record = [&](wxMenuEvent& event) {
        event.Skip();
        wxMenu* menu = event.GetMenu();
        if (!menu || !items.empty())
            return;
        for (wxMenuItem* item : menu->GetMenuItems()) {
            items.push_back(item->GetItemLabelText());
            if (wxMenu* sub = item->GetSubMenu()) {
                for (wxMenuItem* button : sub->GetMenuItems()) {
                    buttons.push_back(button->GetItemLabelText());
                    checked.push_back(button->IsChecked());
                }
            }
        }
    };
    file->Bind(wxEVT_MENU_OPEN, record);
    auto openArrow = [&](std::vector<int> keys) {
        items.clear();
        buttons.clear();
        checked.clear();
        const int size = file->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
        wxUIActionSimulator sim;
        // The keys go to the menu once it has taken the keyboard.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (int key : keys) {
                sim.Char(key);
                wxMilliSleep(100);
            }
        });
        timer.StartOnce(800);
        Click(file, wxPoint(file->GetClientSize().x - size / 2 - 1, file->GetClientSize().y / 2));
        qtest::PumpUntil([&] { return !timer.IsRunning(); }, 10.0);
        qtest::PumpEvents();
    };
    // Up from the end: "Add or Remove Buttons", its first entry (New).
    openArrow({WXK_UP, WXK_UP, WXK_RIGHT, WXK_RETURN});
    ASSERT_TRUE(qtest::PumpUntil([&] { return !Has(ShownButtons(file), cmd::ID_FILE_NEW); }, 10.0));
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], "Add or Remove Buttons");
    EXPECT_EQ(items.back(), "Customize...");
    EXPECT_EQ(buttons, (std::vector<wxString>{"New", "Open...", "Save", "Save All", "Close", "Print..."}));
    EXPECT_EQ(checked, std::vector<bool>(6, true));

    // Back in its first place.
    openArrow({WXK_UP, WXK_UP, WXK_RIGHT, WXK_RETURN});
    ASSERT_TRUE(qtest::PumpUntil([&] { return Has(ShownButtons(file), cmd::ID_FILE_NEW); }, 10.0));
    EXPECT_EQ(checked.front(), false);
    EXPECT_EQ(ShownButtons(file), Defaults(cmd::ID_TOOLBAR_FILE));

    bool opened = false;
    TovDialog::SetDialogRunner([&](TovDialog& dialog) {
        opened = opened || dynamic_cast<DlgCustomize*>(&dialog) != nullptr;
        return wxID_CANCEL;
    });
    openArrow({WXK_UP, WXK_RETURN});
    EXPECT_TRUE(qtest::PumpUntil([&] { return opened; }, 10.0));
    TovDialog::SetDialogRunner({});
    file->Unbind(wxEVT_MENU_OPEN, record);

    // Switched off on the dialog's Options page: no arrow, and the setting stored.
    Customize([&](DlgCustomize& dialog) {
        dialog.GetBook()->SetSelection(2);
        qtest::PumpEvents();
        ASSERT_TRUE(dialog.GetCustomizationCheck()->GetValue());
        Click(dialog.GetCustomizationCheck(), wxPoint(8, dialog.GetCustomizationCheck()->GetClientSize().y / 2));
        ASSERT_TRUE(qtest::PumpUntil([&] { return !dialog.GetCustomizationCheck()->GetValue(); }, 5.0));
    });
    EXPECT_FALSE(GetAppSettings()->customizeToolbar);
    EXPECT_FALSE(file->GetOverflowVisible());
    EXPECT_NE(ReadFile(UserFile("settings.xml")).find("customizeToolbar=\"0\""), std::string::npos);
}

TEST_F(CustomizeTest, FullScreenHidesTheMenuBarAndToolbarsAndEscapeBringsBackWhatWasShown)
{
    MenuCommand(ToolbarsMenuItem("Format")->GetId());  // hidden before: stays hidden
    ASSERT_FALSE(Shown(cmd::ID_TOOLBAR_FORMAT));
    const wxSize before = Frame()->GetSize();
    MenuCommand(CommandToWxId(cmd::ID_FULL_SCREEN));
    ASSERT_TRUE(Frame()->IsFullScreen());
    EXPECT_FALSE(Frame()->GetMenuBar()->IsShown());
    EXPECT_FALSE(Frame()->GetStatusBar()->IsShown());
    for (const ToolbarLayout& tb : Frame()->ToolbarList())
        EXPECT_FALSE(Shown(tb.id)) << tb.name;
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->GetSize() != before; }, 10.0));

    Frame()->Raise();
    Frame()->SetFocus();
    qtest::PumpEvents();
    wxUIActionSimulator keys;
    ASSERT_TRUE(qtest::PumpUntil(
        [&] {
            keys.Char(WXK_ESCAPE);
            return qtest::PumpUntil([&] { return !Frame()->IsFullScreen(); }, 1.0);
        },
        10.0));
    EXPECT_TRUE(Frame()->GetMenuBar()->IsShown());
    EXPECT_TRUE(Frame()->GetStatusBar()->IsShown());
    for (const ToolbarLayout& tb : Frame()->ToolbarList())
        EXPECT_EQ(Shown(tb.id), tb.id != cmd::ID_TOOLBAR_FORMAT) << tb.name;
}

// User toolbars as a layout file written by hand or by a faulty program may
// hold them: only the commands a button can carry, no second toolbar under a
// taken id or name, no second address or search box.
TEST_F(CustomizeTest, AHandWrittenLayoutGivesUserToolbarsOnlyWhatTheyCanCarry)
{
    Exit();
    const std::string perspective =
        "layout2|name=Documents;caption=;state=768;dir=5;layer=0;row=0;pos=0;prop=100000;bestw=-1;besth=-1;"
        "minw=-1;minh=-1;maxw=-1;maxh=-1;floatx=-1;floaty=-1;floatw=-1;floath=-1|";
    WriteFile(GetLayoutFilePath().utf8_string(),
              "<Layout><CommandBars>"
              "<ToolBar name=\"Mine\" id=\"1001\" user=\"1\" controls=\"10099 -2 0 99999 -3\"/>"
              "<ToolBar name=\"Twice\" id=\"1001\" user=\"1\" controls=\"10100\"/>"
              "<ToolBar name=\"Mine\" id=\"1002\" user=\"1\" controls=\"10100\"/>"
              "<ToolBar name=\"Far\" id=\"-5\" user=\"1\" controls=\"\"/>"
              "</CommandBars><DockingPane perspective=\"" + perspective + "\"/></Layout>");
    ASSERT_TRUE(Start());
    qtest::PumpEvents();
    std::vector<wxString> names;
    for (const ToolbarLayout& tb : Frame()->ToolbarList()) {
        if (tb.user)
            names.push_back(tb.name);
    }
    EXPECT_EQ(names, (std::vector<wxString>{"Mine", "Twice", "Far"}));
    // The separator is kept, and drawn once a button follows it.
    EXPECT_EQ(Frame()->ToolbarList()[MainToolbars().size()].controls, (std::vector<int>{cmd::ID_RESTORE_TOOLBARS, 0}));
    EXPECT_EQ(ShownButtons(Bar(1001)), std::vector<int>{cmd::ID_RESTORE_TOOLBARS});
    EXPECT_EQ(Frame()->GetDockingPaneManager().GetPane(Bar(1001)).caption, "Mine");
    for (const ToolbarLayout& tb : Frame()->ToolbarList()) {
        if (tb.name == "Twice" || tb.name == "Far") {
            EXPECT_GE(tb.id, CMainFrame::kFirstUserToolbarId) << tb.name;
            EXPECT_NE(tb.id, 1001) << tb.name;
            EXPECT_EQ(Frame()->GetDockingPaneManager().GetPane(Bar(tb.id)).caption, tb.name);
        }
    }
    EXPECT_EQ(Frame()->GetAddressCombo()->GetParent(), Bar(cmd::ID_TOOLBAR_ADDRESS));
}

// After every change to a toolbar's buttons the toolbar is laid out at its
// buttons' width: it keeps no width of its own that would stretch it over
// the row and push the toolbars after it to the right, neither in this run
// nor after a restart, and Restore Default Layout > Toolbars puts every
// toolbar back as a first start has it.
TEST_F(CustomizeTest, AToolbarIsLaidOutAtItsButtonsWidthAfterEveryChange)
{
    Frame()->SetSize(1250, 760);
    wxAuiManager& mgr = Frame()->GetDockingPaneManager();
    std::map<int, std::string> firstStart;
    for (const ToolbarLayout& entry : Frame()->ToolbarList())
        firstStart[entry.id] = mgr.SavePaneInfo(mgr.GetPane(Bar(entry.id))).ToStdString();
    const int file = cmd::ID_TOOLBAR_FILE;

    auto fitsItsButtons = [&](const std::string& after) {
        SCOPED_TRACE(after);
        for (const ToolbarLayout& entry : Frame()->ToolbarList()) {
            wxAuiToolBar* tb = Bar(entry.id);
            const wxAuiPaneInfo& pane = Frame()->GetDockingPaneManager().GetPane(tb);
            ASSERT_TRUE(pane.IsOk()) << entry.name;
            if (!pane.IsShown() || !pane.IsDocked())
                continue;
            // What the toolbar measures of its buttons now, not what it kept.
            auto best = [tb] {
                tb->InvalidateBestSize();
                return tb->GetBestSize().x;
            };
            EXPECT_TRUE(qtest::PumpUntil([&] { return tb->GetSize().x == best(); }, 5.0))
                << entry.name << " drawn " << tb->GetSize().x << " px wide for " << best() << " px of buttons";
            EXPECT_EQ(pane.min_size, wxDefaultSize) << entry.name;
            // After the last button only the drop-down arrow and its margins: no
            // blank, and nothing cut off.
            wxAuiToolBarItem* last = tb->FindToolByIndex(static_cast<int>(tb->GetToolCount()) - 1);
            ASSERT_TRUE(last && last->GetSizerItem()) << entry.name;
            const int blank = tb->GetSize().x - last->GetSizerItem()->GetRect().GetRight() - 1;
            EXPECT_GE(blank, 0) << entry.name;
            EXPECT_LE(blank, tb->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE) + 8) << entry.name;
            // A separator only between two buttons.
            const std::vector<int> shown = ShownButtons(tb);
            for (size_t i = 0; i < shown.size(); ++i)
                EXPECT_FALSE(shown[i] == 0 && (i == 0 || i + 1 == shown.size() || shown[i - 1] == 0))
                    << entry.name << " item " << i;
        }
        // Each row of toolbars stays packed: between a toolbar and the next
        // only the docking manager's gripper and borders, as at a first start.
        std::vector<wxRect> bars;
        for (const ToolbarLayout& entry : Frame()->ToolbarList()) {
            if (Bar(entry.id)->IsShownOnScreen())
                bars.push_back(Bar(entry.id)->GetScreenRect());
        }
        for (const wxRect& bar : bars) {
            int next = INT_MAX;
            for (const wxRect& other : bars) {
                if (other.y == bar.y && other.x > bar.x)
                    next = std::min(next, other.x);
            }
            if (next != INT_MAX) {
                EXPECT_LE(next - bar.GetRight() - 1, 12) << "after the toolbar at " << bar.x << "," << bar.y;
            }
        }
    };
    // The drop-down's "Add or Remove Buttons", its `nth` entry (0: New).
    auto dropDownButton = [&](int nth) {
        wxAuiToolBar* tb = Bar(file);
        std::vector<int> keys = {WXK_UP, WXK_UP, WXK_RIGHT};
        keys.insert(keys.end(), static_cast<size_t>(nth), WXK_DOWN);
        keys.push_back(WXK_RETURN);
        const std::vector<int> before = ShownButtons(tb);
        const int size = tb->GetArtProvider()->GetElementSize(wxAUI_TBART_OVERFLOW_SIZE);
        wxUIActionSimulator sim;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (int key : keys) {
                sim.Char(key);
                wxMilliSleep(100);
            }
        });
        timer.StartOnce(800);
        Click(tb, wxPoint(tb->GetClientSize().x - size / 2 - 1, tb->GetClientSize().y / 2));
        EXPECT_TRUE(qtest::PumpUntil([&] { return ShownButtons(tb) != before; }, 10.0));
    };
    auto chooseToolbar = [](DlgCustomize& dialog, const wxString& name) {
        wxCheckListBox* list = dialog.GetToolbarList();
        list->SetSelection(list->FindString(name));
        wxCommandEvent pick(wxEVT_LISTBOX, list->GetId());
        pick.SetEventObject(list);
        list->ProcessWindowEvent(pick);
    };

    fitsItsButtons("first start");
    dropDownButton(5);  // Print off
    ASSERT_FALSE(Has(ShownButtons(Bar(file)), cmd::ID_FILE_PRINT));
    fitsItsButtons("Print taken off by the drop-down");
    dropDownButton(5);  // Print back
    ASSERT_TRUE(Has(ShownButtons(Bar(file)), cmd::ID_FILE_PRINT));
    fitsItsButtons("Print put back by the drop-down");

    Customize([&](DlgCustomize& dialog) {
        dialog.GetBook()->SetSelection(1);
        qtest::PumpEvents();
        ChooseCategory(dialog, "Edit");
        ChooseCommand(dialog, cmd::ID_EDIT_SELECT_ALL);
        ChooseTarget(dialog, "File");
        Click(dialog.GetAddButton());
        ASSERT_TRUE(qtest::PumpUntil([&] { return Has(ShownButtons(Bar(file)), cmd::ID_EDIT_SELECT_ALL); }, 5.0));
        fitsItsButtons("Select All added in Customize");
        Click(dialog.GetButtonList(), RowPoint(dialog.GetButtonList(), 0));
        ASSERT_TRUE(qtest::PumpUntil([&] { return dialog.GetButtonList()->GetSelection() == 0; }, 5.0));
        Click(dialog.GetRemoveButton());
        ASSERT_TRUE(qtest::PumpUntil([&] { return !Has(ShownButtons(Bar(file)), cmd::ID_FILE_NEW); }, 5.0));
        fitsItsButtons("New removed in Customize");
        dialog.GetBook()->SetSelection(0);
        qtest::PumpEvents();
        chooseToolbar(dialog, "File");
        Click(dialog.GetResetButton());
        ASSERT_TRUE(qtest::PumpUntil([&] { return ShownButtons(Bar(file)) == Defaults(file); }, 5.0));
        fitsItsButtons("File reset in Customize");
    });

    // A layout file written by the faulty build: the File toolbar with a
    // minimum width of its own and Print off.
    dropDownButton(5);
    Exit();
    std::string layout = ReadFile(GetLayoutFilePath().utf8_string());
    const size_t bestAt = layout.find("bestw=", layout.find("name=\"File\""));
    const size_t minEnd = layout.find(";minh=", bestAt);
    ASSERT_NE(minEnd, std::string::npos);
    layout.replace(bestAt, minEnd - bestAt, "bestw=174;besth=26;minw=174");
    // The Edit toolbar after it was pushed along by the stretch.
    const size_t editPos = layout.find(";pos=", layout.find("name=\"Edit\""));
    ASSERT_NE(editPos, std::string::npos);
    const size_t editPosEnd = layout.find(';', editPos + 1);
    const int pushed = std::stoi(layout.substr(editPos + 5, editPosEnd - editPos - 5)) + 300;
    layout.replace(editPos, editPosEnd - editPos, ";pos=" + std::to_string(pushed));
    WriteFile(GetLayoutFilePath().utf8_string(), layout);
    ASSERT_TRUE(Start());
    Frame()->SetSize(1250, 760);
    Frame()->Show();
    ASSERT_TRUE(qtest::PumpUntil([&] { return Frame()->IsShownOnScreen(); }, 10.0));
    wxAuiManager& again = Frame()->GetDockingPaneManager();
    ASSERT_FALSE(Has(ShownButtons(Bar(file)), cmd::ID_FILE_PRINT));
    fitsItsButtons("a layout file holding a minimum width read at start");

    MenuCommand(CommandToWxId(cmd::ID_RESTORE_TOOLBARS));
    fitsItsButtons("Restore Default Layout > Toolbars");
    for (const ToolbarLayout& entry : Frame()->ToolbarList())
        EXPECT_EQ(again.SavePaneInfo(again.GetPane(Bar(entry.id))).ToStdString(), firstStart[entry.id]);
    Exit();
    EXPECT_EQ(ReadFile(GetLayoutFilePath().utf8_string()).find("minw=174"), std::string::npos);
}

// While every pane is hidden, a change to the toolbars outlives the run as it
// does with panes shown, and ending Hide All Panes still brings back the panes
// as they were when they were hidden.
TEST_F(CustomizeTest, ToolbarChangesWhilePanesAreHiddenAreKeptAndThePanesComeBackAsBefore)
{
    const int file = cmd::ID_TOOLBAR_FILE;
    const int format = cmd::ID_TOOLBAR_FORMAT;
    auto toggleOf = [](int paneId) {
        for (const PaneDef& pane : CMainFrame::PaneTable()) {
            if (pane.id == paneId)
                return pane.toggleCommand;
        }
        return 0;
    };
    auto row = [&](int toolbarId) { return Frame()->GetDockingPaneManager().GetPane(Bar(toolbarId)).dock_row; };
    // The File toolbar as Customize left it.
    std::vector<int> withoutPrint;
    // Where the Format toolbar was moved to.
    int movedToRow = -1;
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<void()> check;
    } cases[] = {
        {"Restore Default Layout > Toolbars after a Customize",
         [&] { MenuCommand(CommandToWxId(cmd::ID_RESTORE_TOOLBARS)); },
         [&] { EXPECT_EQ(ShownButtons(Bar(file)), Defaults(file)); }},
        {"a toolbar moved by its grip to another row",
         [&] {
             // The grip at the toolbar's start, dragged up to the free end of the first row.
             wxAuiToolBar* tb = Bar(format);
             const int before = row(format);
             ASSERT_NE(before, row(file));
             const wxPoint grip = tb->ClientToScreen(wxPoint(3, tb->GetClientSize().y / 2));
             const wxRect first = Bar(file)->GetScreenRect();
             const wxPoint to(Frame()->ClientToScreen(wxPoint(Frame()->GetClientSize().x - 20, 0)).x,
                              first.y + first.height / 2);
             wxUIActionSimulator mouse;
             mouse.MouseMove(grip);
             qtest::PumpEvents();
             mouse.MouseDown();
             qtest::PumpEvents();
             for (int step = 1; step <= 10; ++step) {
                 mouse.MouseMove(grip + (to - grip) * step / 10);
                 qtest::PumpEvents();
             }
             mouse.MouseUp();
             ASSERT_TRUE(qtest::PumpUntil([&] { return row(format) != before; }, 10.0));
             movedToRow = row(format);
             ASSERT_TRUE(Frame()->GetDockingPaneManager().GetPane(tb).IsDocked());
         },
         [&] {
             EXPECT_EQ(row(format), movedToRow);
             EXPECT_EQ(ShownButtons(Bar(file)), withoutPrint);
         }},
    };
    // A start with the window shown at its test size.
    const auto startShown = [this] {
        ASSERT_TRUE(Start());
        Frame()->SetSize(1000, 760);
        Frame()->Show();
        ASSERT_TRUE(qtest::PumpUntil([this] { return Frame()->IsShownOnScreen(); }, 10.0));
        qtest::PumpEvents();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!Frame()) {
            ASSERT_TRUE(StartShownWithPanes());
        }
        // Panes shown: the Clipboard shown, the Search pane closed, then all
        // of them hidden from the View menu.
        ASSERT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
        ASSERT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));
        MenuCommand(CommandToWxId(toggleOf(cmd::ID_PANE_ID_CLIPBOARD)));
        MenuCommand(CommandToWxId(toggleOf(cmd::ID_PANE_ID_SEARCH)));
        MenuCommand(CommandToWxId(cmd::ID_HIDE_ALL_PANES));
        ASSERT_TRUE(GetAppSettings()->hideAllPanes);
        Exit();

        // A run with the panes hidden: Print taken off the File toolbar, then the change.
        ASSERT_NO_FATAL_FAILURE(startShown());
        ASSERT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
        Customize([&](DlgCustomize& dialog) {
            dialog.GetBook()->SetSelection(1);
            qtest::PumpEvents();
            ChooseTarget(dialog, "File");
            const std::vector<int> shown = ShownButtons(Bar(file));
            const int print = static_cast<int>(std::find(shown.begin(), shown.end(), cmd::ID_FILE_PRINT) - shown.begin());
            // The page's list is laid out once the toolkit has given it its size.
            ASSERT_TRUE(qtest::PumpUntil([&] { return RowPoint(dialog.GetButtonList(), print) != wxDefaultPosition; }, 5.0));
            Click(dialog.GetButtonList(), RowPoint(dialog.GetButtonList(), print));
            ASSERT_TRUE(qtest::PumpUntil([&] { return dialog.GetButtonList()->GetSelection() == print; }, 5.0));
            Click(dialog.GetRemoveButton());
            ASSERT_TRUE(qtest::PumpUntil([&] { return !Has(ShownButtons(Bar(file)), cmd::ID_FILE_PRINT); }, 5.0));
        });
        withoutPrint = ShownButtons(Bar(file));
        c.change();
        Exit();

        ASSERT_NO_FATAL_FAILURE(startShown());
        c.check();
        for (int id : Frame()->GetPaneIds())
            EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
        MenuCommand(CommandToWxId(cmd::ID_HIDE_ALL_PANES));
        EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
        EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));
        EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_EXPLORER));
        c.check();
        Exit();
        // The next case starts as a first start does.
        std::remove(GetLayoutFilePath().utf8_str());
    }
}

// A fresh set-up starts with every pane hidden and no layout file: a toolbar
// hidden from the View menu stays hidden at the next start, and ending Hide All
// Panes then shows the default panes.
TEST_F(CustomizeTest, OnAFreshSetUpAToolbarChangeIsKeptAndTheDefaultPanesComeBack)
{
    Exit();
    std::remove(UserFile("settings.xml").c_str());
    std::remove(GetLayoutFilePath().utf8_str());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetAppSettings()->hideAllPanes);
    wxMenuItem* item = ToolbarsMenuItem("Format");
    ASSERT_NE(item, nullptr);
    MenuCommand(item->GetId());
    ASSERT_FALSE(Shown(cmd::ID_TOOLBAR_FORMAT));
    Exit();

    ASSERT_TRUE(Start());
    EXPECT_FALSE(Shown(cmd::ID_TOOLBAR_FORMAT));
    EXPECT_TRUE(Shown(cmd::ID_TOOLBAR_FILE));
    for (int id : Frame()->GetPaneIds())
        EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
    MenuCommand(CommandToWxId(cmd::ID_HIDE_ALL_PANES));
    for (const PaneDef& pane : CMainFrame::PaneTable())
        EXPECT_EQ(Frame()->IsPaneClosed(pane.id), !pane.openByDefault) << pane.title;
    EXPECT_FALSE(Shown(cmd::ID_TOOLBAR_FORMAT));
}
