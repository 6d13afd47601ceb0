/*
 * Edits file associations through a working copy of the settings' groups held in m_groups. A
 * sorted list box shows the group names, each carrying a pointer to its group. The list control
 * shows the selected group's types, one row per type, each row holding a raw pointer to its type
 * plus a drop-down for the action. Check events and drop-down picks write straight into those
 * types; m_ready is false while the page fills or resyncs rows itself. ApplySettings reconciles
 * the working copy with FileAssociationManager, replaces the settings' groups with a fresh copy
 * and updates the check boxes to what the manager reports.
 */
#include "options/DlgOptionsFileAssociation.h"

#include "core/AppSettings.h"
#include "core/FileAssociationManager.h"
#include "core/MessageBoxes.h"
#include "controls/DlgNewFileAssociation.h"
#include "controls/TovListBox.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <map>
#include <set>

DlgOptionsFileAssociation::DlgOptionsFileAssociation()
{
    SetTitle("File Association");
    SetHelpTopic("ConfigFileAsso.html");
}

bool DlgOptionsFileAssociation::Create(wxWindow* parent, const wxRect& rect)
{
    if (!DlgOptionsBase::Create(parent, rect))
        return false;
    // Because the box sorts its entries, an entry's index need not match the group's index in
    // m_groups; SelectedGroup therefore uses each entry's client data, not its index.
    m_groupList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                wxLB_SINGLE | wxLB_SORT);
    m_list = new TovFileAssociationListCtrl(this, wxID_ANY);
    m_list->EnableCheckBoxes(true);
    // The check box stands at the left of each row; the action is picked in the
    // row's own drop-down, which the list keeps over column 1.
    m_list->InsertColumn(0, "Extension", wxLIST_FORMAT_LEFT, 110);
    m_list->InsertColumn(1, "Action", wxLIST_FORMAT_LEFT, 90);
    auto* add = new wxButton(this, wxID_ANY, "Add");
    auto* remove = new wxButton(this, wxID_ANY, "Remove");
    auto* selectAll = new wxButton(this, wxID_ANY, "Select All");
    auto* clearAll = new wxButton(this, wxID_ANY, "Disselect All");

    // A gap of 4 dialog units is converted to pixels; the buttons are spaced by half of it.
    const int gap = ConvertDialogToPixels(wxSize(4, 4)).x;
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {add, remove, selectAll, clearAll})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, gap / 2);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_groupList, 2, wxEXPAND | wxRIGHT, gap);
    row->Add(m_list, 5, wxEXPAND | wxRIGHT, gap);
    row->Add(buttons, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 1, wxEXPAND | wxALL, gap);
    SetSizer(top);

    m_groupList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelectedGroup(); });
    // While m_ready is false, any check event is dropped, so a type keeps its own enable flag
    // while rows are being rebuilt.
    auto onCheck = [this](wxListEvent& event) {
        if (!m_ready)
            return;
        // A row without item data is ignored.
        if (auto* type = reinterpret_cast<TalFileType*>(m_list->GetItemData(event.GetIndex())))
            type->enable = m_list->IsItemChecked(event.GetIndex());
    };
    m_list->Bind(wxEVT_LIST_ITEM_CHECKED, onCheck);
    m_list->Bind(wxEVT_LIST_ITEM_UNCHECKED, onCheck);
    // A row's drop-down changed: its type takes the action, the row is marked and
    // the list takes the focus.
    m_list->Bind(EVT_COMBO_SELCHANGED, [this](wxCommandEvent& event) {
        // The row index comes in the event's integer; an index outside the list yields no type and
        // the event does nothing.
        const int row = event.GetInt();
        if (auto* type = row >= 0 && row < m_list->GetItemCount()
                             ? reinterpret_cast<TalFileType*>(m_list->GetItemData(row))
                             : nullptr) {
            type->action = event.GetString();
            SelectRow(row);
            m_list->SetFocus();
        }
    });
    // The drop-downs follow their cells when the list scrolls or is sized.
    auto reposition = [this] { CallAfter([this] { m_list->RepositionComboBoxes(); }); };
    m_list->Bind(wxEVT_SIZE, [reposition](wxSizeEvent& event) {
        event.Skip();
        reposition();
    });
    m_list->Bind(wxEVT_LIST_COL_END_DRAG, [reposition](wxListEvent& event) {
        event.Skip();
        reposition();
    });
    // The rows scroll in an inner window of the list.
    const wxEventTypeTag<wxScrollWinEvent> scrolls[] = {
        wxEVT_SCROLLWIN_TOP,    wxEVT_SCROLLWIN_BOTTOM,   wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};
    // Only the children that exist at this moment get the scroll and wheel bindings.
    for (wxWindow* inner : m_list->GetChildren()) {
        for (const auto& type : scrolls) {
            inner->Bind(type, [reposition](wxScrollWinEvent& event) {
                event.Skip();
                reposition();
            });
        }
        inner->Bind(wxEVT_MOUSEWHEEL, [reposition](wxMouseEvent& event) {
            event.Skip();
            reposition();
        });
    }
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    selectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(true); });
    clearAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CheckAll(false); });

    // The page starts from the settings' groups.
    LoadGroups(GetAppSettings()->fileAssoGroups);
    Layout();
    return true;
}

void DlgOptionsFileAssociation::LoadGroups(const std::vector<std::unique_ptr<TalFileAssoGroup>>& from)
{
    // Rows and list box entries are cleared first because they point into the groups that the
    // assignment to m_groups destroys.
    m_ready = false;
    m_list->DeleteAllRows();
    m_groupList->Clear();
    std::vector<std::unique_ptr<TalFileAssoGroup>> copy;
    for (const auto& group : from) {
        // Each group is copied into a new object owned by the working copy, so edits on the page
        // never reach the settings until Apply.
        auto working = std::make_unique<TalFileAssoGroup>();
        working->CopyFrom(*group);
        copy.push_back(std::move(working));
    }
    m_groups = std::move(copy);
    for (const auto& group : m_groups)
        m_groupList->Append(group->name, group.get());
    // With no groups nothing is selected, and ShowSelectedGroup shows an empty list.
    if (m_groupList->GetCount() > 0)
        m_groupList->SetSelection(0);
    ShowSelectedGroup();
}

TalFileAssoGroup* DlgOptionsFileAssociation::SelectedGroup() const
{
    // Returns null when no entry is selected; otherwise the group pointer stored at Append time.
    const int selection = m_groupList->GetSelection();
    if (selection == wxNOT_FOUND)
        return nullptr;
    return static_cast<TalFileAssoGroup*>(m_groupList->GetClientData(selection));
}

void DlgOptionsFileAssociation::SelectGroup(const wxString& name)
{
    // The match is case-sensitive; an unknown name leaves the current selection and rows as they
    // are.
    const int index = m_groupList->FindString(name, true);
    if (index != wxNOT_FOUND) {
        m_groupList->SetSelection(index);
        ShowSelectedGroup();
    }
}

void DlgOptionsFileAssociation::ShowSelectedGroup()
{
    // m_ready ends up true even when no group is selected.
    m_ready = false;
    m_list->DeleteAllRows();
    if (TalFileAssoGroup* group = SelectedGroup()) {
        for (const auto& type : group->types)
            AddRow(type.get());
        if (m_list->GetItemCount() > 0)
            SelectRow(0);
    }
    m_ready = true;
}

void DlgOptionsFileAssociation::AddRow(TalFileType* type)
{
    // The previous m_ready value is put back afterwards, so this works both during a rebuild,
    // where it is false, and from OnAdd, where it is true.
    const bool wasReady = m_ready;
    m_ready = false;
    const long row = m_list->InsertItem(m_list->GetItemCount(), type->extension);
    m_list->CheckItem(row, type->enable);
    // The row keeps a raw pointer into the working copy; it stays valid until the type is erased
    // or the groups are replaced.
    m_list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(type));
    m_list->AddRowComboBox(static_cast<int>(row));
    m_ready = wasReady;
}

int DlgOptionsFileAssociation::SelectedRow() const
{
    // Gives the first selected row, or -1 when none is selected.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void DlgOptionsFileAssociation::SelectRow(int row)
{
    // Sets both the selected and focused states on the row; other rows' states are not changed
    // here.
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

wxString DlgOptionsFileAssociation::GetRowAction(int row) const
{
    ComboBoxItem* combo = m_list->FindRowComboBox(row);
    // Gives an empty string when the row has no drop-down.
    return combo ? combo->GetStringSelection() : wxString();
}

int DlgOptionsFileAssociation::FindRow(const wxString& extension) const
{
    for (int i = 0; i < m_list->GetItemCount(); ++i) {
        // The comparison ignores case, so ".CPP" finds a row showing ".cpp"; the first match wins.
        if (m_list->GetItemText(i).CmpNoCase(extension) == 0)
            return i;
    }
    return -1;
}

void DlgOptionsFileAssociation::SetRowChecked(int row, bool checked)
{
    m_list->CheckItem(row, checked);
}

void DlgOptionsFileAssociation::SetRowAction(int row, const wxString& action)
{
    // As the user picks it in the row's drop-down.
    ComboBoxItem* combo = m_list->FindRowComboBox(row);
    // An action that is not among the drop-down's choices leaves the row unchanged, and no event
    // is sent.
    if (!combo || !combo->SetStringSelection(action))
        return;
    // A choice event is built and sent to the drop-down's own handler, so the same handling runs
    // as for a pick made by the user.
    wxCommandEvent picked(wxEVT_CHOICE, combo->GetId());
    picked.SetInt(combo->GetSelection());
    picked.SetString(action);
    picked.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(picked);
}

void DlgOptionsFileAssociation::CheckAll(bool checked)
{
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        m_list->CheckItem(i, checked);
}

void DlgOptionsFileAssociation::OnAdd()
{
    TalFileAssoGroup* group = SelectedGroup();
    if (!group)
        return;
    // The dialog is shown again after each duplicate warning, until the user cancels or enters an
    // extension not yet in this group.
    for (;;) {
        DlgNewFileAssociation dialog;
        if (dialog.DoModal(this) != wxID_OK)
            return;
        // Only the group on show is searched: another group may hold the same one.
        if (FindRow(dialog.m_extension) >= 0) {
            GetMessageBox().Report("Duplicated extension.", wxICON_WARNING);
            continue;
        }
        // The new type gets the action "Open", and its row's check box follows the type's enable
        // flag.
        TalFileType* type = group->AddType(dialog.m_extension, "Open", false);
        AddRow(type);
        SelectRow(m_list->GetItemCount() - 1);
        return;
    }
}

void DlgOptionsFileAssociation::OnRemove()
{
    const int row = SelectedRow();
    TalFileAssoGroup* group = SelectedGroup();
    if (row < 0 || !group)
        return;
    // The pointer is read before the row goes and before the erase destroys the type it points to.
    auto* type = reinterpret_cast<TalFileType*>(m_list->GetItemData(row));
    m_list->DeleteRow(row);
    // Only the working copy changes; Apply removes the association.
    for (auto it = group->types.begin(); it != group->types.end(); ++it) {
        if (it->get() == type) {
            group->types.erase(it);
            break;
        }
    }
    if (m_list->GetItemCount() > 0)
        SelectRow(std::min(row, m_list->GetItemCount() - 1));
}

void DlgOptionsFileAssociation::ResetItems()
{
    // The working copy starts again from the settings; the desktop is untouched.
    const wxString shown = m_groupList->GetStringSelection();
    LoadGroups(GetAppSettings()->fileAssoGroups);
    SelectGroup(shown);
}

void DlgOptionsFileAssociation::RestoreDefaults()
{
    // The defaults replace only the working copy; nothing reaches the manager or the settings
    // until Apply.
    const wxString shown = m_groupList->GetStringSelection();
    LoadGroups(DefaultFileAssociationGroups());
    SelectGroup(shown);
}

void DlgOptionsFileAssociation::ApplySettings()
{
    CAppSettings* settings = GetAppSettings();
    FileAssociationManager* manager = GetFileAssociationManager();
    // Without a manager, neither the settings nor the page change.
    if (!manager)
        return;

    // The store may keep several extensions under one name (one MIME type for
    // ".cc", ".cpp" and ".cxx"): a name stays associated while any checked row
    // asks for it, whatever the order of the rows.
    std::map<wxString, wxString> names;
    // Caches the manager's association name for each extension, so each extension is looked up at
    // most once per Apply.
    auto nameOf = [&](const wxString& extension) -> const wxString& {
        auto at = names.find(extension);
        if (at == names.end())
            at = names.emplace(extension, manager->AssociationName(extension)).first;
        return at->second;
    };
    std::set<wxString> wanted;
    // An old type whose extension or action no longer appears as a pair in the working copy counts
    // as having left it, so changing an action also releases the old association.
    std::set<std::pair<wxString, wxString>> kept;
    for (const auto& group : m_groups) {
        for (const auto& type : group->types) {
            kept.insert({type->extension, type->action});
            if (type->enable)
                wanted.insert(nameOf(type->extension));
        }
    }
    // An extension is unassociated only when no checked row wants its name and the manager reports
    // it associated with this type's action. For example, if ".cc" is unchecked but ".cpp" under
    // the same name is checked, ".cc" is left associated.
    auto release = [&](const TalFileType& type) {
        if (!wanted.count(nameOf(type.extension)) && manager->IsAssociated(type.extension, type.action))
            manager->Unassociate(type.extension);
    };

    // Types that left the working copy lose the association they had.
    for (const auto& group : settings->fileAssoGroups) {
        for (const auto& type : group->types) {
            if (!kept.count({type->extension, type->action}))
                release(*type);
        }
    }
    // A second copy is built for the settings, so the page keeps m_groups as its own.
    std::vector<std::unique_ptr<TalFileAssoGroup>> groups;
    for (const auto& group : m_groups) {
        auto copy = std::make_unique<TalFileAssoGroup>();
        copy->CopyFrom(*group);
        for (const auto& type : copy->types) {
            if (!type->enable)
                release(*type);
        }
        groups.push_back(std::move(copy));
    }
    // Unchecked rows first, so that none takes back what a checked row made.
    for (const auto& group : groups) {
        for (const auto& type : group->types) {
            // Associate is called only for checked types the manager does not already report as
            // associated.
            if (type->enable && !manager->IsAssociated(type->extension, type->action))
                manager->Associate(type->extension, type->action, false);
        }
    }
    // The settings and the page show what the store now holds: a row whose
    // type another row associated is on too, a failed one is off.
    for (const auto& group : groups) {
        for (const auto& type : group->types)
            type->enable = manager->IsAssociated(type->extension, type->action);
    }
    // The enable flags are copied back by index; the indices line up because the settings copy was
    // built from m_groups in the same order.
    for (size_t g = 0; g < groups.size() && g < m_groups.size(); ++g) {
        for (size_t t = 0; t < groups[g]->types.size() && t < m_groups[g]->types.size(); ++t)
            m_groups[g]->types[t]->enable = groups[g]->types[t]->enable;
    }
    // The old settings groups are destroyed here; rows point into m_groups, so they are not
    // affected.
    settings->fileAssoGroups = std::move(groups);
    if (m_list) {
        // m_ready is false so that these check changes are not fed back into the types.
        m_ready = false;
        for (int row = 0; row < m_list->GetItemCount(); ++row) {
            if (auto* type = reinterpret_cast<TalFileType*>(m_list->GetItemData(row)); type &&
                m_list->IsItemChecked(row) != type->enable)
                m_list->CheckItem(row, type->enable);
        }
        m_ready = true;
    }
}

bool DlgOptionsFileAssociation::SaveToXml(TiXmlElement& options)
{
    // Applying first means the element written next reflects what the manager holds; the method
    // always reports success.
    ApplySettings();
    GetAppSettings()->AppendOptionsChild(options, "fileAssociation");
    return true;
}
