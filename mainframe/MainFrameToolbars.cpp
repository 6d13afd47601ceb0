// The toolbars as the user arranges them: shown or hidden (View > Toolbars),
// their buttons (the Customize dialog and each toolbar's drop-down), and the
// user's own toolbars.
#include "mainframe/MainFrame.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "mainframe/DlgCustomize.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>

#include <algorithm>
#include <climits>

namespace {

const ToolbarDef* FindToolbarDef(int id)
{
    for (const auto& def : MainToolbars()) {
        if (def.id == id)
            return &def;
    }
    return nullptr;
}

// The label a button of the toolbar shows in a menu.
wxString CommandLabel(int id)
{
    // An unknown command gives an empty label, which callers take as "leave it out".
    const CommandInfo* info = FindCommand(id);
    if (!info)
        return wxString();
    wxString label = wxString::FromUTF8(info->text);
    // The mnemonic markers are dropped instead of doubled, so "&Find" shows as "Find".
    label.Replace("&", "");
    return label;
}

}  // namespace

std::vector<ToolbarLayout> CMainFrame::ToolbarList()
{
    std::vector<ToolbarLayout> list;
    for (wxAuiToolBar* tb : m_toolbars) {
        ToolbarLayout entry;
        entry.id = tb->GetId();
        entry.user = m_userToolbarNames.count(entry.id) != 0;
        entry.name = entry.user ? m_userToolbarNames[entry.id] : tb->GetName();
        entry.controls = m_toolbarControls[entry.id];
        list.push_back(std::move(entry));
    }
    return list;
}

wxAuiToolBar* CMainFrame::ToolbarById(int id) const
{
    for (wxAuiToolBar* tb : m_toolbars) {
        if (tb->GetId() == id)
            return tb;
    }
    return nullptr;
}

bool CMainFrame::IsToolbarShown(int id)
{
    wxAuiToolBar* tb = ToolbarById(id);
    if (!tb)
        return false;
    // In full screen mode a toolbar counts as shown when it comes back afterwards.
    if (m_fullScreen)
        return std::count(m_fullScreenToolbars.begin(), m_fullScreenToolbars.end(), id) != 0;
    wxAuiPaneInfo& info = m_mgr.GetPane(tb);
    return info.IsOk() && info.IsShown();
}

void CMainFrame::ShowToolbar(int id, bool show)
{
    wxAuiToolBar* tb = ToolbarById(id);
    if (!tb)
        return;
    // In full screen mode only the return list changes, without duplicates; the toolbar appears
    // when full screen ends.
    if (m_fullScreen) {
        auto at = std::find(m_fullScreenToolbars.begin(), m_fullScreenToolbars.end(), id);
        if (show && at == m_fullScreenToolbars.end())
            m_fullScreenToolbars.push_back(id);
        else if (!show && at != m_fullScreenToolbars.end())
            m_fullScreenToolbars.erase(at);
        return;
    }
    wxAuiPaneInfo& info = m_mgr.GetPane(tb);
    // Nothing to do when the pane is unknown or already in the asked state, which saves a layout
    // update.
    if (!info.IsOk() || info.IsShown() == show)
        return;
    info.Show(show);
    m_mgr.Update();
}

int CMainFrame::CreateUserToolbar(const wxString& name, int id, const std::vector<int>& controls)
{
    const int last = kFirstUserToolbarId + kMaxUserToolbars - 1;
    // Returns 0 for an empty name, when all user toolbar slots are taken, or when another user
    // toolbar has the name.
    if (name.empty() || static_cast<int>(m_userToolbarNames.size()) >= kMaxUserToolbars)
        return 0;
    for (const auto& [otherId, otherName] : m_userToolbarNames) {
        if (otherName == name)
            return 0;
    }
    // An id outside the user range or already taken is replaced by the lowest free one: with the
    // first two user ids taken, it becomes kFirstUserToolbarId + 2; the limit checked above
    // ensures one is free within the range.
    if (id < kFirstUserToolbarId || id > last || m_userToolbarNames.count(id)) {
        id = kFirstUserToolbarId;
        while (m_userToolbarNames.count(id))
            ++id;
    }
    // Only the commands a button can carry.
    std::vector<int> buttons;
    // Keeps zeros and positive ids of known commands; negative ids and unknown commands are
    // dropped.
    for (int command : controls) {
        if (command == 0 || (command > 0 && FindCommand(command)))
            buttons.push_back(command);
    }
    const ToolbarDef def{"", id, {}};
    wxAuiToolBar* tb = CreateToolbar(def, buttons);
    tb->SetName(UserToolbarPaneName(id));
    m_toolbars.push_back(tb);
    m_userToolbarNames[id] = name;
    // The pane is added docked at the top under the user's name.
    m_mgr.AddPane(tb, wxAuiPaneInfo().Name(UserToolbarPaneName(id)).Caption(name).ToolbarPane().Top());
    return id;
}

int CMainFrame::AddUserToolbar(const wxString& name)
{
    // Built-in toolbar names are checked here; CreateUserToolbar checks the user toolbars' names.
    for (wxAuiToolBar* tb : m_toolbars) {
        if (!m_userToolbarNames.count(tb->GetId()) && tb->GetName() == name)
            return 0;
    }
    // Id 0 lies outside the user range, so the lowest free id is chosen.
    const int id = CreateUserToolbar(name, 0, {});
    if (!id)
        return 0;
    // At the end of the second row of toolbars.
    int pos = 0;
    wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
    // The new toolbar goes after the last one in the top dock's row 1: with toolbars there at
    // positions 0 and 250, pos becomes 251; an empty row gives 0.
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& other = panes.Item(i);
        if (other.IsToolbar() && other.IsDocked() && other.dock_direction == wxAUI_DOCK_TOP && other.dock_row == 1)
            pos = std::max(pos, other.dock_pos + 1);
    }
    m_mgr.GetPane(UserToolbarPaneName(id)).Top().Layer(10).Row(1).Position(pos).Show();
    m_mgr.Update();
    RebuildToolbarsMenu();
    return id;
}

bool CMainFrame::RenameUserToolbar(int id, const wxString& name)
{
    auto found = m_userToolbarNames.find(id);
    if (found == m_userToolbarNames.end() || name.empty())
        return false;
    // A name must differ from every other toolbar's, built-in or user.
    for (wxAuiToolBar* tb : m_toolbars) {
        const bool user = m_userToolbarNames.count(tb->GetId()) != 0;
        if (tb->GetId() != id && (user ? m_userToolbarNames[tb->GetId()] : tb->GetName()) == name)
            return false;
    }
    found->second = name;
    m_mgr.GetPane(UserToolbarPaneName(id)).Caption(name);
    m_mgr.Update();
    RebuildToolbarsMenu();
    return true;
}

void CMainFrame::DeleteUserToolbar(int id)
{
    if (!m_userToolbarNames.count(id))
        return;
    wxAuiToolBar* tb = ToolbarById(id);
    // The id is removed from every list before the window goes, and the pane is detached before
    // the toolbar is destroyed.
    m_userToolbarNames.erase(id);
    m_toolbarControls.erase(id);
    m_fullScreenToolbars.erase(std::remove(m_fullScreenToolbars.begin(), m_fullScreenToolbars.end(), id),
                               m_fullScreenToolbars.end());
    if (tb) {
        m_toolbars.erase(std::find(m_toolbars.begin(), m_toolbars.end(), tb));
        m_mgr.DetachPane(tb);
        tb->Destroy();
    }
    m_mgr.Update();
    RebuildToolbarsMenu();
}

std::vector<int> CMainFrame::DefaultToolbarControls(int id) const
{
    const ToolbarDef* def = FindToolbarDef(id);
    // A copy of the built-in defaults; a user toolbar gets an empty list.
    return def ? def->commands : std::vector<int>();
}

void CMainFrame::SetToolbarControls(int id, const std::vector<int>& controls)
{
    wxAuiToolBar* tb = ToolbarById(id);
    if (!tb)
        return;
    wxAuiPaneInfo& info = m_mgr.GetPane(tb);
    // The toolbar's length along its row before the refill, or -1 when it isn't docked.
    const int laid = info.IsOk() && info.IsDocked() ? AlongRow(info, tb->GetSize()) : -1;
    FillToolbar(tb, controls);
    m_toolbarControls[id] = controls;
    if (info.IsOk()) {
        FitToolbarPane(info);
        // The toolbars after it in its row keep their distance to its end.
        if (laid >= 0)
            MoveToolbarsAfter(info, AlongRow(info, info.best_size) - laid);
    }
    m_mgr.Update();
}

int CMainFrame::AlongRow(const wxAuiPaneInfo& info, const wxSize& size)
{
    // Height for toolbars docked left or right, width for the others.
    return info.dock_direction == wxAUI_DOCK_LEFT || info.dock_direction == wxAUI_DOCK_RIGHT ? size.y : size.x;
}

void CMainFrame::FitToolbarPane(wxAuiPaneInfo& info)
{
    auto* tb = wxDynamicCast(info.window, wxAuiToolBar);
    if (!tb)
        return;
    // The docking manager keeps the size a toolbar had when it came in: it
    // takes the size of its buttons now. A minimum of its own would make it
    // share out the row's free room with the documents' area, and draw it
    // stretched. What the toolbar last measured of itself may be of the
    // buttons it had before.
    tb->InvalidateBestSize();
    info.BestSize(tb->GetBestSize()).MinSize(wxDefaultSize).MaxSize(wxDefaultSize);
    // A floating toolbar drops its remembered floating size and its frame is resized to the new
    // buttons.
    if (info.IsFloating()) {
        info.FloatingSize(wxDefaultSize);
        if (info.frame)
            info.frame->SetClientSize(tb->GetBestSize());
    }
}

void CMainFrame::MoveToolbarsAfter(const wxAuiPaneInfo& info, int by)
{
    // Moves the docked toolbars of the same direction, layer and row that lie after this one.
    if (!by || !info.IsDocked())
        return;
    // A row of toolbars places each at a distance from the row's start; one
    // pushed onto the one before it is put after it by the docking manager.
    wxAuiPaneInfoArray& panes = m_mgr.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiPaneInfo& other = panes.Item(i);
        if (other.window != info.window && other.IsToolbar() && other.IsDocked() &&
            other.dock_direction == info.dock_direction && other.dock_layer == info.dock_layer &&
            other.dock_row == info.dock_row && other.dock_pos > info.dock_pos)
            other.dock_pos = static_cast<int>(
                std::clamp(static_cast<long long>(other.dock_pos) + by, 0LL, static_cast<long long>(INT_MAX)));
    }
}

void CMainFrame::RebuildToolbarsMenu()
{
    if (!m_toolbarsMenu)
        return;
    while (m_toolbarsMenu->GetMenuItemCount() > 0)
        m_toolbarsMenu->Destroy(m_toolbarsMenu->FindItemByPosition(0));
    // Each toolbar's check item id is ID_TOOLBAR_TOGGLE_FIRST plus its position in ToolbarList;
    // toolbars beyond the id range get no item.
    int index = 0;
    for (const ToolbarLayout& tb : ToolbarList()) {
        if (cmd::ID_TOOLBAR_TOGGLE_FIRST + index > cmd::ID_TOOLBAR_TOGGLE_LAST)
            break;
        wxString caption = tb.name;
        caption.Replace("&", "&&");
        m_toolbarsMenu->AppendCheckItem(CommandToWxId(cmd::ID_TOOLBAR_TOGGLE_FIRST + index++), caption);
    }
}

void CMainFrame::ToggleToolbarButton(int toolbarId, int command)
{
    if (!ToolbarById(toolbarId) || command <= 0)
        return;
    std::vector<int> controls = m_toolbarControls[toolbarId];
    auto at = std::find(controls.begin(), controls.end(), command);
    if (at != controls.end()) {
        // A button already present is removed wherever it occurs.
        controls.erase(std::remove(controls.begin(), controls.end(), command), controls.end());
    } else {
        // Before the first default button after it that the toolbar still has.
        const std::vector<int> defaults = DefaultToolbarControls(toolbarId);
        auto place = std::find(defaults.begin(), defaults.end(), command);
        auto insertAt = controls.end();
        // With defaults [A, B, 0, C] and controls [A, C], adding B skips the 0, finds C and gives
        // [A, B, C]; a command not among the defaults goes to the end.
        for (auto next = place == defaults.end() ? place : place + 1; next != defaults.end(); ++next) {
            if (*next > 0 && (insertAt = std::find(controls.begin(), controls.end(), *next)) != controls.end())
                break;
        }
        controls.insert(insertAt, command);
    }
    SetToolbarControls(toolbarId, controls);
    // Each toggle is saved at once.
    SaveLayout();
}

void CMainFrame::OnToolbarOverflow(wxAuiToolBarEvent& event)
{
    auto* tb = wxDynamicCast(event.GetEventObject(), wxAuiToolBar);
    if (!tb) {
        event.Skip();
        return;
    }
    const int toolbarId = tb->GetId();
    wxMenu menu;
    // The buttons that found no room on the toolbar.
    bool hidden = false;
    // The first part of the menu offers the buttons that don't fit, normal and check buttons with
    // a known label only.
    for (size_t i = 0; i < tb->GetToolCount(); ++i) {
        wxAuiToolBarItem* item = tb->FindToolByIndex(static_cast<int>(i));
        if (!item || tb->GetToolFitsByIndex(static_cast<int>(i)))
            continue;
        if (item->GetKind() == wxITEM_NORMAL || item->GetKind() == wxITEM_CHECK) {
            if (const wxString label = CommandLabel(WxIdToCommand(item->GetId())); !label.empty()) {
                menu.Append(item->GetId(), label);
                hidden = true;
            }
        }
    }
    if (hidden)
        menu.AppendSeparator();
    // The toolbar's default buttons (a user toolbar's own), checked while it has them.
    const std::vector<int>& current = m_toolbarControls[toolbarId];
    std::vector<int> offered;
    // A user toolbar offers the buttons it has, a built-in one its defaults; duplicates are
    // skipped and the list stops when the menu ids run out.
    for (int id : m_userToolbarNames.count(toolbarId) ? current : DefaultToolbarControls(toolbarId)) {
        if (id > 0 && FindCommand(id) && std::count(offered.begin(), offered.end(), id) == 0 &&
            cmd::ID_TOOLBAR_BUTTON_FIRST + static_cast<int>(offered.size()) <= cmd::ID_TOOLBAR_BUTTON_LAST)
            offered.push_back(id);
    }
    auto* buttons = new wxMenu;
    for (size_t k = 0; k < offered.size(); ++k) {
        buttons->AppendCheckItem(CommandToWxId(cmd::ID_TOOLBAR_BUTTON_FIRST + static_cast<int>(k)), CommandLabel(offered[k]))
            ->Check(std::count(current.begin(), current.end(), offered[k]) != 0);
    }
    menu.AppendSubMenu(buttons, "Add or Remove Buttons");
    menu.Append(CommandToWxId(cmd::ID_CUSTOMIZE), "Customize...");
    // Blocks until the popup menu closes and gives the chosen id, or wxID_NONE when nothing was
    // chosen.
    const int chosen = tb->GetPopupMenuSelectionFromUser(menu);
    const int chosenCommand = chosen == wxID_NONE ? wxID_NONE : WxIdToCommand(chosen);
    // The toolbar's own mouse handler is still running: what changes or
    // removes toolbars runs after it.
    if (chosenCommand >= cmd::ID_TOOLBAR_BUTTON_FIRST &&
        chosenCommand < cmd::ID_TOOLBAR_BUTTON_FIRST + static_cast<int>(offered.size())) {
        // The menu id's offset from ID_TOOLBAR_BUTTON_FIRST indexes offered.
        const int command = offered[static_cast<size_t>(chosenCommand - cmd::ID_TOOLBAR_BUTTON_FIRST)];
        CallAfter([this, toolbarId, command] { ToggleToolbarButton(toolbarId, command); });
    } else if (chosenCommand == cmd::ID_CUSTOMIZE) {
        CallAfter([this] { OnCustomize(); });
    } else if (chosen != wxID_NONE) {
        // A hidden button's item is sent to the frame as a menu event, as a click on the button
        // would.
        CallAfter([this, chosen] {
            wxCommandEvent command(wxEVT_MENU, chosen);
            command.SetEventObject(this);
            ProcessWindowEvent(command);
        });
    }
}

void CMainFrame::OnCustomize()
{
    DlgCustomize dialog(this);
    // The layout is saved after the modal dialog closes, whatever was changed in it.
    dialog.DoModal();
    SaveLayout();
}
