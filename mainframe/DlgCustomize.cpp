/*
 * Builds the Customize dialog's three notebook pages and keeps them in step with the frame, which
 * holds every toolbar's name, visibility and list of controls. The menu categories are read once,
 * when the dialog is made. The toolbar list, the target choice and the button list are filled
 * again from the frame's ToolbarList() after each change. An edit copies a toolbar's controls,
 * changes the copy and hands it to the frame through ChangeControls, then shows the frame's
 * result. m_barIds maps rows of both the toolbar list and the target choice to toolbar ids.
 * m_pressed, m_dragging and m_pressAt carry a drag from the commands list to its drop.
 */
#include "mainframe/DlgCustomize.h"

#include "controls/SmallDialogs.h"
#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/MessageBoxes.h"
#include "mainframe/MainFrame.h"

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <tinyxml.h>

#include <algorithm>

namespace {

// Items of the menus that stand for a list the program fills (recent files,
// favourites, snippets, the toolbars): no button can carry them.
bool IsListItem(int command)
{
    // Each range is inclusive at both ends; the last test covers every id from the first toolbar
    // toggle to the last toolbar button as one span.
    return (command >= cmd::ID_FILE_MRU_FIRST && command <= cmd::ID_FILE_MRU_LAST) ||
           (command >= cmd::ID_FAVORITE_FIRST && command <= cmd::ID_FAVORITE_LAST) ||
           (command >= cmd::ID_SNIPPET_ITEM_FIRST && command <= cmd::ID_SNIPPET_ITEM_LAST) ||
           (command >= cmd::ID_TOOLBAR_TOGGLE_FIRST && command <= cmd::ID_TOOLBAR_BUTTON_LAST);
}

// Walks the menu depth first, so a submenu's commands join the same category in menu order.
void CollectCommands(wxMenu* menu, std::vector<DlgCustomize::CommandEntry>& commands)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            CollectCommands(sub, commands);
            continue;
        }
        const int command = WxIdToCommand(item->GetId());
        // Skips items whose id maps to no positive command, items that stand for a filled list,
        // and commands FindCommand does not know.
        if (command <= 0 || IsListItem(command) || !FindCommand(command))
            continue;
        // A command reached from two menu items is listed once, under the label of the first item
        // found.
        if (std::any_of(commands.begin(), commands.end(), [&](const auto& c) { return c.id == command; }))
            continue;
        commands.push_back({item->GetItemLabelText(), command});
    }
}

// How a toolbar's entry reads in its list of buttons.
wxString ButtonText(int id)
{
    // A control id of 0 is a separator, and the fixed location label and combo boxes get fixed
    // texts, because they have no menu text.
    switch (id) {
    case 0: return "----";
    case TOOL_LABEL_LOCATION: return "Location:";
    case TOOL_ADDRESS_COMBO: return "(Address box)";
    case TOOL_INC_SEARCH_COMBO: return "(Incremental Search box)";
    default: break;
    }
    const CommandInfo* info = FindCommand(id);
    // An id FindCommand does not know shows as its number, so 1234 reads "1234".
    if (!info)
        return wxString::Format("%d", id);
    wxString text = wxString::FromUTF8(info->text);
    // Every ampersand is dropped, so a mnemonic such as "&Open" reads "Open".
    text.Replace("&", "");
    return text;
}

}  // namespace

DlgCustomize::DlgCustomize(CMainFrame* frame) : TovDialog(frame, wxID_ANY, "Customize"), m_frame(frame)
{
    // Must run before the category list is filled further down, because that fill reads
    // m_categories.
    ReadCategories();
    m_book = new wxNotebook(this, wxID_ANY);

    // Toolbars
    auto* bars = new wxPanel(m_book);
    m_barList = new wxCheckListBox(bars, wxID_ANY);
    m_new = new wxButton(bars, wxID_ANY, "&New...");
    m_rename = new wxButton(bars, wxID_ANY, "&Rename...");
    m_delete = new wxButton(bars, wxID_ANY, "&Delete");
    m_reset = new wxButton(bars, wxID_ANY, "R&eset");
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        for (wxButton* b : {m_new, m_rename, m_delete, m_reset})
            column->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* list = new wxBoxSizer(wxVERTICAL);
        list->Add(new wxStaticText(bars, wxID_ANY, "Tool&bars:"), 0, wxBOTTOM, 2);
        list->Add(m_barList, 1, wxEXPAND);
        row->Add(list, 1, wxEXPAND | wxALL, 6);
        row->Add(column, 0, wxTOP | wxRIGHT, 6);
        bars->SetSizer(row);
    }
    m_book->AddPage(bars, "Toolbars");

    // Commands
    auto* commands = new wxPanel(m_book);
    m_categoryList = new wxListBox(commands, wxID_ANY, wxDefaultPosition, wxSize(120, 220));
    m_commandList = new wxListBox(commands, wxID_ANY, wxDefaultPosition, wxSize(200, 220));
    m_target = new wxChoice(commands, wxID_ANY);
    m_buttonList = new wxListBox(commands, wxID_ANY, wxDefaultPosition, wxSize(180, 190));
    m_add = new wxButton(commands, wxID_ANY, "&Add >>");
    m_remove = new wxButton(commands, wxID_ANY, "&Remove");
    m_up = new wxButton(commands, wxID_ANY, "Move &Up");
    m_down = new wxButton(commands, wxID_ANY, "Move Do&wn");
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        auto* c1 = new wxBoxSizer(wxVERTICAL);
        c1->Add(new wxStaticText(commands, wxID_ANY, "Ca&tegories:"), 0, wxBOTTOM, 2);
        c1->Add(m_categoryList, 1, wxEXPAND);
        auto* c2 = new wxBoxSizer(wxVERTICAL);
        c2->Add(new wxStaticText(commands, wxID_ANY, "Co&mmands:"), 0, wxBOTTOM, 2);
        c2->Add(m_commandList, 1, wxEXPAND);
        auto* c3 = new wxBoxSizer(wxVERTICAL);
        c3->AddStretchSpacer();
        c3->Add(m_add, 0, wxEXPAND);
        c3->AddStretchSpacer();
        auto* c4 = new wxBoxSizer(wxVERTICAL);
        c4->Add(new wxStaticText(commands, wxID_ANY, "Tool&bar:"), 0, wxBOTTOM, 2);
        c4->Add(m_target, 0, wxEXPAND | wxBOTTOM, 4);
        c4->Add(m_buttonList, 1, wxEXPAND | wxBOTTOM, 4);
        auto* moves = new wxBoxSizer(wxHORIZONTAL);
        for (wxButton* b : {m_remove, m_up, m_down})
            moves->Add(b, 1, wxRIGHT, 2);
        c4->Add(moves, 0, wxEXPAND);
        row->Add(c1, 0, wxEXPAND | wxALL, 6);
        row->Add(c2, 1, wxEXPAND | wxTOP | wxBOTTOM, 6);
        row->Add(c3, 0, wxEXPAND | wxALL, 6);
        row->Add(c4, 1, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
        commands->SetSizer(row);
    }
    m_book->AddPage(commands, "Commands");

    // Options
    auto* options = new wxPanel(m_book);
    m_customization = new wxCheckBox(options, wxID_ANY, "Toolbar C&ustomization");
    m_customization->SetValue(GetAppSettings()->customizeToolbar);
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(m_customization, 0, wxALL, 6);
        column->Add(new wxStaticText(options, wxID_ANY, "Enable customisation of tool bars"), 0,
                    wxLEFT | wxRIGHT, 24);
        options->SetSizer(column);
    }
    m_book->AddPage(options, "Options");

    // The Close button carries wxID_CANCEL and is the escape id, so both it and Esc end the
    // dialog; every change has already reached the frame.
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    SetEscapeId(wxID_CANCEL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_book, 1, wxEXPAND | wxALL, 6);
    top->Add(close, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(top);

    // The toolbar list is filled before FillButtons because FillButtons reads the target choice
    // and m_barIds through TargetToolbar().
    FillToolbarList();
    m_categoryList->Set(wxArrayString());
    for (const Category& category : m_categories)
        m_categoryList->Append(category.name);
    if (!m_categories.empty())
        m_categoryList->SetSelection(0);
    FillCommands();
    FillButtons();

    // event.GetInt() is the row whose box was toggled; the toolbar is shown or hidden on the frame
    // at once.
    m_barList->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
        const int row = event.GetInt();
        if (row >= 0 && static_cast<size_t>(row) < m_barIds.size())
            m_frame->ShowToolbar(m_barIds[static_cast<size_t>(row)], m_barList->IsChecked(static_cast<unsigned>(row)));
    });
    m_barList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_rename->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRename(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); });
    m_categoryList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillCommands(); });
    m_commandList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // A double-click passes -1, so AddCommand appends the command at the end of the target
    // toolbar.
    m_commandList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { AddCommand(TargetToolbar(), -1); });
    m_target->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { FillButtons(); });
    m_buttonList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    // Inserts before the selected button; with no selection GetSelection() gives -1 and the
    // command goes at the end.
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddCommand(TargetToolbar(), m_buttonList->GetSelection()); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const int at = m_buttonList->GetSelection();
        const int id = TargetToolbar();
        std::vector<int> controls = ControlsOf(id);
        // Controls with a negative id are fixed on the toolbar and cannot be removed.
        if (at < 0 || static_cast<size_t>(at) >= controls.size() || controls[static_cast<size_t>(at)] < 0)
            return;
        controls.erase(controls.begin() + at);
        // The selection stays at the same row, or moves to the new last row. With 3 buttons and
        // row 2 removed, 2 are left and row 1 is selected; removing the only button passes -1, so
        // nothing is selected.
        ChangeControls(id, controls, std::min(at, static_cast<int>(controls.size()) - 1));
    });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveButton(-1); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MoveButton(1); });
    m_customization->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        CAppSettings* settings = GetAppSettings();
        settings->customizeToolbar = m_customization->GetValue();
        m_frame->ApplyToolbarCustomization(settings->customizeToolbar);
        // Stored with the other options, as the configuration dialog stores it.
        wxString error;
        // When BuildOptionsElement gives nothing, nothing is saved and no error is shown.
        if (auto options = settings->BuildOptionsElement(); options && !SaveSettingsElement(*options, &error))
            GetMessageBox().Report(error, wxICON_ERROR);
    });
    // One handler takes press, motion and release; it lets the list handle them too, so clicks
    // still select rows.
    m_commandList->Bind(wxEVT_LEFT_DOWN, &DlgCustomize::OnCommandMouse, this);
    m_commandList->Bind(wxEVT_MOTION, &DlgCustomize::OnCommandMouse, this);
    m_commandList->Bind(wxEVT_LEFT_UP, &DlgCustomize::OnCommandMouse, this);
    // Losing the mouse capture ends any drag without a drop, and the next release then finds
    // m_dragging false.
    m_commandList->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        m_dragging = false;
        m_pressed = false;
        m_commandList->SetCursor(wxNullCursor);
    });
    UpdateButtons();
}

int DlgCustomize::DoModal()
{
    return RunDialog();
}

// Makes one category per top-level menu, even a menu with no usable commands. With no menu bar
// there are no categories, and the category list stays empty.
void DlgCustomize::ReadCategories()
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    if (!bar)
        return;
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        Category category;
        category.name = bar->GetMenuLabelText(i);
        CollectCommands(bar->GetMenu(i), category.commands);
        m_categories.push_back(std::move(category));
    }
}

// The old selection rows are kept, clamped to the new row count. Before the first fill they are -1
// and clamp to row 0. When the last of 5 toolbars is deleted, row 4 becomes row 3.
void DlgCustomize::FillToolbarList()
{
    const int selected = m_barList->GetSelection();
    const int target = m_target->GetSelection();
    m_barIds.clear();
    m_barList->Clear();
    m_target->Clear();
    // One loop fills m_barIds, the check list and the target choice, so row i of each names the
    // same toolbar.
    for (const ToolbarLayout& tb : m_frame->ToolbarList()) {
        m_barIds.push_back(tb.id);
        const unsigned row = m_barList->Append(tb.name);
        m_barList->Check(row, m_frame->IsToolbarShown(tb.id));
        m_target->Append(tb.name);
    }
    const int rows = static_cast<int>(m_barIds.size());
    if (rows > 0) {
        m_barList->SetSelection(std::clamp(selected, 0, rows - 1));
        m_target->SetSelection(std::clamp(target, 0, rows - 1));
    }
}

void DlgCustomize::FillCommands()
{
    m_commandList->Clear();
    const int category = m_categoryList->GetSelection();
    if (category < 0 || static_cast<size_t>(category) >= m_categories.size())
        return;
    for (const CommandEntry& entry : m_categories[static_cast<size_t>(category)].commands)
        m_commandList->Append(entry.text);
    UpdateButtons();
}

// Row i of the button list is control i of the target toolbar. Removal, moves and drops rely on
// this to index the controls vector.
void DlgCustomize::FillButtons()
{
    const int selected = m_buttonList->GetSelection();
    m_buttonList->Clear();
    const int id = TargetToolbar();
    for (const ToolbarLayout& tb : m_frame->ToolbarList()) {
        if (tb.id != id)
            continue;
        for (int control : tb.controls)
            m_buttonList->Append(ButtonText(control));
    }
    // The previous selection is kept by row number if the new list is long enough.
    if (selected >= 0 && static_cast<unsigned>(selected) < m_buttonList->GetCount())
        m_buttonList->SetSelection(selected);
    UpdateButtons();
}

int DlgCustomize::TargetToolbar() const
{
    // Checks m_target because UpdateButtons can call this before the Commands page exists; 0 means
    // no toolbar.
    const int at = m_target ? m_target->GetSelection() : -1;
    return at >= 0 && static_cast<size_t>(at) < m_barIds.size() ? m_barIds[static_cast<size_t>(at)] : 0;
}

int DlgCustomize::ChosenCommand() const
{
    const int category = m_categoryList->GetSelection();
    const int at = m_commandList->GetSelection();
    if (category < 0 || at < 0 || static_cast<size_t>(category) >= m_categories.size())
        return 0;
    const auto& commands = m_categories[static_cast<size_t>(category)].commands;
    // Rows of the commands list follow the category's commands in order, so the row number indexes
    // them directly; 0 means no command.
    return static_cast<size_t>(at) < commands.size() ? commands[static_cast<size_t>(at)].id : 0;
}

void DlgCustomize::UpdateButtons()
{
    // UpdateButtons can run before the controls are made; m_up is among the last buttons created.
    if (!m_up)
        return;
    const int bar = m_barList->GetSelection();
    // Only toolbars with ids from kFirstUserToolbarId up are the user's own, and only those can be
    // renamed or deleted.
    const bool user = bar >= 0 && static_cast<size_t>(bar) < m_barIds.size() &&
                      m_barIds[static_cast<size_t>(bar)] >= CMainFrame::kFirstUserToolbarId;
    m_rename->Enable(user);
    m_delete->Enable(user);
    m_reset->Enable(bar >= 0);
    m_add->Enable(ChosenCommand() != 0 && TargetToolbar() != 0);
    const int at = m_buttonList->GetSelection();
    const int count = static_cast<int>(m_buttonList->GetCount());
    bool fixed = false;
    for (const ToolbarLayout& tb : m_frame->ToolbarList()) {
        // Looks up whether the selected control is fixed (negative), which makes Remove
        // unavailable.
        if (tb.id == TargetToolbar() && at >= 0 && static_cast<size_t>(at) < tb.controls.size())
            fixed = tb.controls[static_cast<size_t>(at)] < 0;
    }
    m_remove->Enable(at >= 0 && !fixed);
    m_up->Enable(at > 0);
    // Moving down needs a row below: with 3 buttons and row 2 selected, Down is disabled.
    m_down->Enable(at >= 0 && at + 1 < count);
}

void DlgCustomize::OnNew()
{
    // Suggests a number one past the count of user toolbars: with 6 toolbars of which 4 are main
    // toolbars, it offers "Custom 3".
    int n = static_cast<int>(m_barIds.size()) - static_cast<int>(MainToolbars().size()) + 1;
    wxString name = wxString::Format("Custom %d", n);
    DlgInputBox input("New Toolbar", "Toolbar name:", name, false, false);
    if (input.DoModal(this) != wxID_OK)
        return;
    name = input.GetText().Strip(wxString::both);
    if (name.empty())
        return;
    const int id = m_frame->AddUserToolbar(name);
    // AddUserToolbar gives 0 when the name is already taken.
    if (!id) {
        GetMessageBox().Report("A toolbar named \"" + name + "\" already exists.");
        return;
    }
    FillToolbarList();
    const auto at = std::find(m_barIds.begin(), m_barIds.end(), id);
    // Selects the new toolbar in both the toolbar list and the target choice, so the Commands page
    // works on it next.
    m_barList->SetSelection(static_cast<int>(at - m_barIds.begin()));
    m_target->SetSelection(static_cast<int>(at - m_barIds.begin()));
    FillButtons();
}

bool DlgCustomize::ControlsOf(int toolbarId, std::vector<int>* controls) const
{
    for (const ToolbarLayout& tb : m_frame->ToolbarList()) {
        if (tb.id == toolbarId) {
            *controls = tb.controls;
            return true;
        }
    }
    return false;
}

std::vector<int> DlgCustomize::ControlsOf(int toolbarId) const
{
    std::vector<int> controls;
    ControlsOf(toolbarId, &controls);
    return controls;
}

int DlgCustomize::SelectedToolbar() const
{
    const int row = m_barList->GetSelection();
    if (row < 0 || static_cast<size_t>(row) >= m_barIds.size())
        return 0;
    return m_barIds[static_cast<size_t>(row)];
}

void DlgCustomize::OnRename()
{
    const int id = SelectedToolbar();
    if (!id)
        return;
    // The box opens with the toolbar's current name.
    DlgInputBox input("Rename Toolbar", "Toolbar name:", m_barList->GetStringSelection(), false, true);
    if (input.DoModal(this) != wxID_OK)
        return;
    const wxString name = input.GetText().Strip(wxString::both);
    // A false result from RenameUserToolbar is reported as a name clash.
    if (!m_frame->RenameUserToolbar(id, name)) {
        GetMessageBox().Report("A toolbar named \"" + name + "\" already exists.");
        return;
    }
    FillToolbarList();
}

void DlgCustomize::OnDelete()
{
    const int id = SelectedToolbar();
    if (!id)
        return;
    m_frame->DeleteUserToolbar(id);
    FillToolbarList();
    // Both lists are filled again, because the target choice may have named the deleted toolbar.
    FillButtons();
}

void DlgCustomize::OnReset()
{
    const int id = SelectedToolbar();
    if (!id)
        return;
    // Replaces the toolbar's controls with the frame's defaults for that id.
    m_frame->SetToolbarControls(id, m_frame->DefaultToolbarControls(id));
    FillButtons();
}

void DlgCustomize::ChangeControls(int toolbarId, const std::vector<int>& controls, int select)
{
    m_frame->SetToolbarControls(toolbarId, controls);
    // FillButtons restores the old selection row; the requested selection then replaces it, and
    // the buttons' state is checked again for it.
    FillButtons();
    if (select >= 0 && static_cast<unsigned>(select) < m_buttonList->GetCount())
        m_buttonList->SetSelection(select);
    UpdateButtons();
}

void DlgCustomize::AddCommand(int toolbarId, int index)
{
    const int command = ChosenCommand();
    if (!command || !toolbarId)
        return;
    std::vector<int> controls;
    if (!ControlsOf(toolbarId, &controls))
        return;
    // An index of -1, or one past the end, appends. With 4 controls, index 7 becomes 4.
    if (index < 0 || static_cast<size_t>(index) > controls.size())
        index = static_cast<int>(controls.size());
    controls.insert(controls.begin() + index, command);
    if (toolbarId != TargetToolbar()) {
        // Dropped on another toolbar than the list shows: the list follows it.
        const auto at = std::find(m_barIds.begin(), m_barIds.end(), toolbarId);
        m_target->SetSelection(static_cast<int>(at - m_barIds.begin()));
    }
    // Nothing checks whether the command is already on the toolbar, so the same command can be
    // added twice.
    ChangeControls(toolbarId, controls, index);
}

void DlgCustomize::MoveButton(int by)
{
    const int at = m_buttonList->GetSelection();
    const int id = TargetToolbar();
    std::vector<int> controls = ControlsOf(id);
    const int to = at + by;
    // Does nothing at either end: row 0 moved up gives -1 and returns.
    if (at < 0 || to < 0 || static_cast<size_t>(at) >= controls.size() || static_cast<size_t>(to) >= controls.size())
        return;
    std::swap(controls[static_cast<size_t>(at)], controls[static_cast<size_t>(to)]);
    // The selection follows the moved button to its new row.
    ChangeControls(id, controls, to);
}

void DlgCustomize::OnCommandMouse(wxMouseEvent& event)
{
    // Skipped first, so the list box still selects rows and holds the mouse capture while the
    // button is down.
    event.Skip();
    if (event.GetEventType() == wxEVT_LEFT_DOWN) {
        m_pressed = true;
        m_pressAt = event.GetPosition();
        return;
    }
    if (event.GetEventType() == wxEVT_MOTION) {
        if (!m_pressed || m_dragging || !event.LeftIsDown())
            return;
        const wxPoint moved = event.GetPosition() - m_pressAt;
        // The pointer must move at least 6 pixels, counted as |dx| + |dy|, and a command must be
        // chosen. A move of (4, 3) sums to 7 and starts a drag; (2, 3) sums to 5 and does not.
        if (std::abs(moved.x) + std::abs(moved.y) < 6 || ChosenCommand() == 0)
            return;
        // The press already holds the pointer for the list until the release.
        m_dragging = true;
        m_commandList->SetCursor(wxCursor(wxCURSOR_HAND));
        return;
    }
    // Left button up.
    m_pressed = false;
    if (!m_dragging)
        return;
    m_dragging = false;
    m_commandList->SetCursor(wxNullCursor);
    // Positions come relative to the commands list, so they are turned into screen points to test
    // against other windows.
    DropCommandAt(m_commandList->ClientToScreen(event.GetPosition()));
}

void DlgCustomize::DropCommandAt(const wxPoint& screen)
{
    // Onto the list of the toolbar's buttons: before the row under the pointer.
    if (m_buttonList->GetScreenRect().Contains(screen)) {
        // Below the last row HitTest gives -1, so the command is appended.
        const int row = m_buttonList->HitTest(m_buttonList->ScreenToClient(screen));
        AddCommand(TargetToolbar(), row);
        return;
    }
    // Onto a toolbar of the frame: before the button under the pointer.
    wxWindow* under = wxFindWindowAtPoint(screen);
    // The pointer may be over a child of the toolbar, so the search climbs parents until it
    // reaches a toolbar or a top-level window.
    while (under && !wxDynamicCast(under, wxAuiToolBar) && !under->IsTopLevel())
        under = under->GetParent();
    for (const ToolbarLayout& entry : m_frame->ToolbarList()) {
        wxAuiToolBar* tb = m_frame->ToolbarById(entry.id);
        // Only a shown frame toolbar that is the window under the pointer takes the drop; a drop
        // anywhere else does nothing.
        if (!tb || tb != under || !tb->IsShownOnScreen())
            continue;
        const wxPoint at = tb->ScreenToClient(screen);
        int index = -1;
        for (size_t i = 0; i < tb->GetToolCount(); ++i) {
            wxAuiToolBarItem* item = tb->FindToolByIndex(static_cast<int>(i));
            wxSizerItem* place = item->GetSizerItem();
            const wxRect rect = place ? place->GetRect() : wxRect();
            // Inserts before the first tool whose midpoint lies right of the pointer. For a tool
            // at x 40 and 24 wide, the midpoint is 52, so a pointer at 50 goes before it and one
            // at 55 goes further on. Tools with an empty rect are passed over. Only x is compared.
            if (!rect.IsEmpty() && at.x < rect.x + rect.width / 2) {
                // Its place in the toolbar's list, where a separator not
                // drawn still counts.
                index = static_cast<int>(item->GetUserData());
                break;
            }
        }
        // When the pointer is past every midpoint, index stays -1 and the command is appended.
        AddCommand(entry.id, index);
        return;
    }
}
