/*
 * Edits the collection of FTP profiles in a dialog: a name list on the left and the shown
 * profile's fields on the right. Each list row is sorted by name and carries the index of its
 * profile in m_profiles; m_current is the index whose fields are shown, and StoreFields must
 * succeed before the selection may leave it. In-place renames arrive as label-edit events, are
 * recorded in m_edit and are applied later through CallAfter in ApplyName, which rebuilds the
 * rows. The flags m_loading, m_finishing, m_deleting and m_adding stop the handlers from reacting
 * to changes the dialog makes itself. Apply writes the profiles back and saves them when they were
 * modified; Connect applies the changes, then either ends the modal loop or connects the pane.
 */
#include "ftp/DlgFtpProfiles.h"
#include "ftp/FtpPaneHost.h"

#include "core/MessageBoxes.h"
#include "ftp/PanFTP.h"
#include "ftp/ProfileStore.h"

#include <wx/aui/aui.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {
// Window ids must stay below 32768 here, so the controls get ids of their own.
enum {
    ID_PROFILE_LIST = wxID_HIGHEST + 1,
    ID_ADD,
    ID_COPY,
    ID_DELETE,
    ID_RENAME,
    ID_HOST,
    ID_PORT,
    ID_USER,
    ID_PASSWORD,
    ID_PATH,
    ID_PASSIVE,
    ID_CONNECT,
    ID_SAVE_PASSWORD,
};
}  // namespace

// One profile shared by every instance of the dialog; it holds the profile Connect chose, so it
// outlives the dialog and is read by ConnectPane.
TalFtpProfile& DlgFtpProfiles::ConnectionProfile()
{
    static TalFtpProfile profile;
    return profile;
}

// m_profiles starts from the saved profiles; only Apply writes it back to them.
DlgFtpProfiles::DlgFtpProfiles(wxWindow* parent, PanFTP* pane)
    : TovDialog(parent, wxID_ANY, "FTP Profile Manager"), m_pane(pane), m_profiles(PanFTP::SavedProfiles())
{
    SetHelpTopic("FTPManager.html");
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, "&Saved profiles:"), 0, wxBOTTOM, 4);
    // wxLC_EDIT_LABELS allows in-place renaming; single selection matches the single m_current.
    m_list = new wxListCtrl(this, ID_PROFILE_LIST, wxDefaultPosition, wxSize(180, 200),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_EDIT_LABELS);
    m_list->InsertColumn(0, "Name", wxLIST_FORMAT_LEFT, 160);
    left->Add(m_list, 1, wxEXPAND);
    auto* listButtons = new wxBoxSizer(wxHORIZONTAL);
    listButtons->Add(new wxButton(this, ID_ADD, "&Add"), 0, wxRIGHT, 4);
    listButtons->Add(m_copyButton = new wxButton(this, ID_COPY, "Cop&y"), 0, wxRIGHT, 4);
    listButtons->Add(m_deleteButton = new wxButton(this, ID_DELETE, "&Delete"), 0, wxRIGHT, 4);
    listButtons->Add(m_renameButton = new wxButton(this, ID_RENAME, "&Rename"));
    left->Add(listButtons, 0, wxTOP, 4);

    auto* box = new wxStaticBoxSizer(wxVERTICAL, this);
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    // Adds a label and a text control to the box's grid and returns the text control.
    auto field = [&](const wxString& label, wxWindowID id, long style) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(box->GetStaticBox(), id, wxString(), wxDefaultPosition, wxSize(180, -1), style);
        grid->Add(edit, 1, wxEXPAND);
        return edit;
    };
    m_host = field("&Host:", ID_HOST, 0);
    m_port = field("&Port:", ID_PORT, 0);
    // Digits only, at most 5 of them; StoreFields still checks that the value lies in 1..65535.
    m_port->SetValidator(wxTextValidator(wxFILTER_DIGITS));
    m_port->SetMaxLength(5);
    // A click or Tab into the number selects it, so that typing replaces it.
    m_port->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Deferred until the focus event has been handled; the pointer is captured by value.
        m_port->CallAfter([port = m_port] { port->SelectAll(); });
    });
    m_user = field("&User name:", ID_USER, 0);
    m_password = field("Pass&word:", ID_PASSWORD, wxTE_PASSWORD);
    grid->AddSpacer(0);
    grid->Add(m_savePassword = new wxCheckBox(box->GetStaticBox(), ID_SAVE_PASSWORD, "Save password"));
    m_path = field("De&fault path:", ID_PATH, 0);
    grid->AddSpacer(0);
    grid->Add(m_passive = new wxCheckBox(box->GetStaticBox(), ID_PASSIVE, "Passive mode"));
    box->Add(grid, 1, wxEXPAND | wxALL, 4);
    box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, "(Hint: leaves fields blank to use default values)"), 0,
             wxALL, 4);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(left, 1, wxEXPAND | wxALL, 6);
    top->Add(box, 1, wxEXPAND | wxALL, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_connectButton = new wxButton(this, ID_CONNECT, "Co&nnect"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(all);
    // Enter presses Connect.
    m_connectButton->SetDefault();
    // Checked by default; LoadFields replaces this with the shown profile's own setting.
    m_savePassword->SetValue(true);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Add(); }, ID_ADD);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Copy(); }, ID_COPY);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Delete(); }, ID_DELETE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Rename(); }, ID_RENAME);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Connect(); }, ID_CONNECT);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // A failed Apply (for example a bad port) keeps the dialog open.
        if (Apply())
            EndModal(wxID_OK);
    }, wxID_OK);
    // Cancel drops a rename under way with everything else.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // The recorded rename is discarded, and m_finishing makes OnEndLabelEdit ignore the cancel
        // notice; Skip then lets the default handling close the dialog.
        m_edit = LabelEdit();
        m_finishing = true;
        if (m_list->GetEditControl())
            m_list->EndEditLabel(true);
        m_finishing = false;
        event.Skip();
    }, wxID_CANCEL);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &DlgFtpProfiles::OnSelected, this);
    m_list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &DlgFtpProfiles::OnBeginLabelEdit, this);
    m_list->Bind(wxEVT_LIST_END_LABEL_EDIT, &DlgFtpProfiles::OnEndLabelEdit, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { Connect(); });
    for (wxTextCtrl* edit : {m_host, m_port, m_user, m_password, m_path})
        edit->Bind(wxEVT_TEXT, &DlgFtpProfiles::OnFieldChanged, this);
    m_passive->Bind(wxEVT_CHECKBOX, &DlgFtpProfiles::OnFieldChanged, this);
    m_savePassword->Bind(wxEVT_CHECKBOX, &DlgFtpProfiles::OnSavePasswordClicked, this);

    // FillList selects the first row when no profile is current.
    FillList();
    UpdateControlStates();
}

void DlgFtpProfiles::FillList()
{
    // Rows never go from under a rename box: it would end on a row that is gone.
    if (m_list->GetEditControl()) {
        // Marked inactive and ended with m_finishing set, so the resulting end notice is ignored;
        // the caller's m_finishing is restored, because ApplyName calls FillList with it already
        // set.
        m_edit.active = false;
        const bool finishing = m_finishing;
        m_finishing = true;
        m_list->EndEditLabel(true);
        m_finishing = finishing;
    }
    m_list->Freeze();
    m_list->DeleteAllItems();
    // Rows sort by name; each row's data is its profile's index in the array.
    std::vector<size_t> order(m_profiles.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // A stable sort, so names that are equal ignoring case keep their array order: "b", "A", "a"
    // at indices 0, 1, 2 are listed as A(1), a(2), b(0).
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return m_profiles[a].GetProfileName().CmpNoCase(m_profiles[b].GetProfileName()) < 0;
    });
    for (size_t i : order) {
        long row = m_list->InsertItem(m_list->GetItemCount(), m_profiles[i].GetProfileName());
        m_list->SetItemData(row, static_cast<long>(i));
    }
    m_list->Thaw();
    // Only when nothing is current; ApplyName and Delete clear m_current before calling FillList
    // so that a row is selected again.
    if (m_list->GetItemCount() > 0 && m_current < 0)
        SelectRow(0);
}

long DlgFtpProfiles::RowOfIndex(int index) const
{
    // Linear scan of the row data; -1 when no row holds the index.
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        if (static_cast<int>(m_list->GetItemData(row)) == index)
            return row;
    }
    return -1;
}

bool DlgFtpProfiles::SelectRow(long row)
{
    // Also catches the -1 that RowOfIndex returns for an unlisted index.
    if (row < 0 || row >= m_list->GetItemCount())
        return false;
    int index = static_cast<int>(m_list->GetItemData(row));
    // Leaving the shown profile requires storing its fields; when they are refused, the old row is
    // selected again and the move is refused. While deleting, the indices have shifted, so nothing
    // is stored.
    if (index != m_current && m_current >= 0 && !m_deleting && !StoreFields()) {
        long old = RowOfIndex(m_current);
        if (old >= 0)
            m_list->SetItemState(old, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        return false;
    }
    // Set before LoadFields, which reads from m_current.
    m_current = index;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    LoadFields();
    UpdateControlStates();
    return true;
}

void DlgFtpProfiles::OnSelected(wxListEvent& event)
{
    // Selections raised while fields are being loaded are ignored.
    if (m_loading)
        return;
    int index = static_cast<int>(m_list->GetItemData(event.GetIndex()));
    if (index == m_current)
        return;
    // The list has already moved its selection: settle it after the event, and
    // after the rename the click may have ended.
    CallAfter([this, index] {
        ApplyPendingEdit();
        // Checked again, because the deferred rename may have erased profiles in the meantime.
        if (index >= 0 && index < static_cast<int>(m_profiles.size()) && index != m_current)
            SelectRow(RowOfIndex(index));
    });
}

void DlgFtpProfiles::LoadFields()
{
    if (m_current < 0 || m_current >= static_cast<int>(m_profiles.size()))
        return;
    const TalFtpProfile& profile = m_profiles[m_current];
    // Marks the loading so the field-change handler does not count it as a user edit.
    m_loading = true;
    m_host->ChangeValue(profile.GetHostName());
    m_port->ChangeValue(profile.port);
    m_user->ChangeValue(profile.GetUserName());
    m_password->ChangeValue(profile.GetPassword());
    m_savePassword->SetValue(profile.savePassword);
    m_passive->SetValue(profile.passiveMode);
    m_path->ChangeValue(profile.GetDefaultRemotePath());
    m_loading = false;
}

bool DlgFtpProfiles::StoreFields()
{
    // With no profile shown there is nothing to store, and that counts as success.
    if (m_current < 0 || m_current >= static_cast<int>(m_profiles.size()))
        return true;
    wxString port = m_port->GetValue();
    // Example: a pasted "123456" is refused here, before the range check.
    if (port.length() > 5) {
        GetMessageBox().Report("Please enter no more than 5 characters.", wxICON_EXCLAMATION);
        m_port->SetFocus();
        return false;
    }
    if (!port.empty()) {
        long number = 0;
        // ToLong rejects non-numbers; "0" and "70000" fall outside the range. An empty port is
        // allowed and stored as empty.
        if (!port.ToLong(&number) || number < 1 || number > 65535) {
            GetMessageBox().Report("Please enter an integer between 1 and 65535.", wxICON_EXCLAMATION);
            m_port->SetFocus();
            return false;
        }
    }
    // A password without a user name is refused, and focus stays where it was.
    if (m_user->GetValue().empty() && !m_password->GetValue().empty()) {
        GetMessageBox().Report("Require empty password for empty user name", wxICON_EXCLAMATION);
        return false;
    }
    // Written only after every check has passed, so a refused store leaves the profile unchanged.
    TalFtpProfile& profile = m_profiles[m_current];
    profile.SetHostName(m_host->GetValue());
    profile.port = port;
    profile.SetUserName(m_user->GetValue());
    profile.SetPassword(m_password->GetValue());
    profile.savePassword = m_savePassword->GetValue();
    profile.passiveMode = m_passive->GetValue();
    profile.SetDefaultRemotePath(m_path->GetValue());
    return true;
}

void DlgFtpProfiles::UpdateControlStates()
{
    // Needs both a current profile and a selected row in the list.
    bool selected = m_current >= 0 && m_list->GetSelectedItemCount() > 0;
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_copyButton, m_deleteButton, m_renameButton, m_host, m_port,
                                                        m_user, m_savePassword, m_path, m_passive, m_connectButton})
        w->Enable(selected);
    // The password can be edited only while it is to be saved.
    m_password->Enable(selected && m_savePassword->GetValue());
}

void DlgFtpProfiles::OnFieldChanged(wxCommandEvent& event)
{
    if (!m_loading)
        m_modified = true;
    event.Skip();
}

void DlgFtpProfiles::OnSavePasswordClicked(wxCommandEvent&)
{
    // Unchecking the box clears the password through ChangeValue, which raises no text event, so
    // the modification is marked here.
    m_modified = true;
    if (!m_savePassword->GetValue())
        m_password->ChangeValue(wxString());
    // The checkbox is disabled when nothing is selected, and then the password stays disabled too.
    m_password->Enable(m_savePassword->GetValue() && m_savePassword->IsEnabled());
}

void DlgFtpProfiles::AddAndName(const TalFtpProfile& profile, const wxString& rowText)
{
    m_list->SetFocus();
    // The shown profile must store first; on failure nothing is added.
    if (!StoreFields())
        return;
    // Appended last, so its index is size() - 1; together with m_adding, that index is how the
    // rename handlers recognise the profile being added.
    m_profiles.push_back(profile);
    int index = static_cast<int>(m_profiles.size()) - 1;
    // The new row goes at the bottom, unsorted, until a name is accepted and FillList sorts the
    // list again.
    long row = m_list->InsertItem(m_list->GetItemCount(), rowText);
    m_list->SetItemData(row, index);
    m_list->EnsureVisible(row);
    // Because it is an addition, accepting the offered text unchanged still counts as naming the
    // profile.
    m_oldName = rowText;
    m_adding = true;
    // The rename box opens only while the dialog is shown.
    if (IsShown())
        m_list->EditLabel(row);
}

void DlgFtpProfiles::Add()
{
    SettleLabelEdit();
    TalFtpProfile profile;
    profile.port = "21";
    AddAndName(profile, "New Profile");
}

void DlgFtpProfiles::Copy()
{
    SettleLabelEdit();
    // The fields are stored first, so the copy includes any edits not yet stored.
    if (m_current < 0 || !StoreFields())
        return;
    TalFtpProfile copy = m_profiles[m_current];
    wxString name = copy.GetProfileName();
    // The copy starts with no name; "X Copy" is only the text offered in the rename box, and a
    // copy left unnamed is dropped.
    copy.SetProfileName(wxString());
    AddAndName(copy, name + " Copy");
}

void DlgFtpProfiles::Rename()
{
    SettleLabelEdit();
    long row = RowOfIndex(m_current);
    if (row < 0)
        return;
    m_list->SetFocus();
    m_oldName = m_list->GetItemText(row);
    if (IsShown())
        m_list->EditLabel(row);
}

void DlgFtpProfiles::OnBeginLabelEdit(wxListEvent& event)
{
    // A rename that ended is applied before another one starts.
    if (m_edit.pending || event.GetIndex() < 0) {
        // While a rename is still waiting, or when no row is given, no new rename may start.
        event.Veto();
        return;
    }
    const int index = static_cast<int>(m_list->GetItemData(event.GetIndex()));
    m_edit = LabelEdit();
    m_edit.active = true;
    m_edit.index = index;
    // An edit counts as naming a new profile only for the last index while m_adding is set.
    m_edit.adding = m_adding && index == static_cast<int>(m_profiles.size()) - 1;
    m_edit.oldName = m_edit.adding ? m_oldName : m_list->GetItemText(event.GetIndex());
}

void DlgFtpProfiles::OnEndLabelEdit(wxListEvent& event)
{
    // The list never changes its own label: it is filled again from the profiles.
    event.Veto();
    // The list tells of one edit twice when its text is refused (the text, then
    // a cancel): the first notice counts.
    if (m_finishing || m_edit.pending)
        return;
    if (!m_edit.active) {
        // Ended without a beginning the dialog saw (the list's own doing).
        const long row = event.GetIndex();
        if (row < 0 || row >= m_list->GetItemCount())
            return;
        const int index = static_cast<int>(m_list->GetItemData(row));
        m_edit.index = index;
        m_edit.adding = m_adding && index == static_cast<int>(m_profiles.size()) - 1;
        m_edit.oldName = m_edit.adding ? m_oldName : m_list->GetItemText(row);
    }
    m_edit.active = false;
    // pending blocks a second notice and any new rename until ApplyPendingEdit runs.
    m_edit.pending = true;
    m_edit.cancelled = event.IsEditCancelled();
    m_edit.text = event.GetLabel();
    // The list is still busy with its rename box: the rows change after it.
    CallAfter([this] { ApplyPendingEdit(); });
}

void DlgFtpProfiles::ApplyPendingEdit()
{
    if (!m_edit.pending)
        return;
    // Copied and cleared before ApplyName runs, because ApplyName rebuilds the list and may
    // trigger further label events that read m_edit.
    LabelEdit edit = m_edit;
    m_edit = LabelEdit();
    // For a cancelled edit, no text is passed: a profile being added is dropped, and any other
    // profile keeps its name.
    ApplyName(edit.index, edit.cancelled ? nullptr : &edit.text, edit.adding, edit.oldName);
}

void DlgFtpProfiles::SettleLabelEdit()
{
    // Enter's way: what was typed is offered as the name.
    if (m_list->GetEditControl())
        m_list->EndEditLabel(false);
    if (m_list->GetEditControl()) {
        m_edit.active = false;
        m_finishing = true;
        m_list->EndEditLabel(true);
        m_finishing = false;
    }
    ApplyPendingEdit();
}

void DlgFtpProfiles::FinishLabelEdit(long row, const wxString* text)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // Applies a name to a row directly, working out whether it is an addition the same way the
    // label-edit handlers do.
    const int index = static_cast<int>(m_list->GetItemData(row));
    const bool adding = m_adding && index == static_cast<int>(m_profiles.size()) - 1;
    ApplyName(index, text, adding, adding ? m_oldName : m_list->GetItemText(row));
}

void DlgFtpProfiles::ApplyName(int index, const wxString* text, bool adding, const wxString& oldName)
{
    if (index < 0 || index >= static_cast<int>(m_profiles.size()))
        return;
    // Set for the whole call, so end-label notices raised while the list is rebuilt are ignored.
    m_finishing = true;
    // Renaming "Home" to "Home" changes nothing; for an addition, any text that is given counts as
    // a change.
    bool changed = text && (adding || *text != oldName);
    if (text && text->empty()) {
        GetMessageBox().Report("A profile must have a name.", wxICON_EXCLAMATION);
        changed = false;
    } else if (changed) {
        for (size_t i = 0; i < m_profiles.size(); ++i) {
            // The comparison is case-sensitive, so "home" and "Home" may both exist.
            if (static_cast<int>(i) != index && m_profiles[i].GetProfileName() == *text) {
                GetMessageBox().Report("A profile with same name exist.", wxICON_EXCLAMATION);
                changed = false;
                break;
            }
        }
    }
    if (changed) {
        m_profiles[index].SetProfileName(*text);
        m_modified = true;
        // A rename of the profile on show changes its name only: what the user
        // has typed (or unchecked) in its fields meanwhile stays there.
        const bool keepFields = !adding && index == m_current;
        if (adding)
            m_adding = false;
        if (!keepFields)
            m_current = -1;
        FillList();
        if (keepFields) {
            long renamed = RowOfIndex(index);
            m_list->SetItemState(renamed, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            m_list->EnsureVisible(renamed);
            UpdateControlStates();
        } else {
            // FillList selected the first row because m_current was cleared; this then moves the
            // selection to the renamed or added profile and loads its fields.
            SelectRow(RowOfIndex(index));
        }
    } else if (adding) {
        // A new or copied profile without a valid, unique name is dropped.
        m_deleting = true;
        m_profiles.erase(m_profiles.begin() + index);
        m_deleting = false;
        m_adding = false;
        // Example: erasing index 1 turns m_current 3 into 2, leaves 0 as 0, and makes 1 itself -1.
        int current = m_current == index ? -1 : m_current > index ? m_current - 1 : m_current;
        m_current = -1;
        FillList();
        if (current >= 0 && current < static_cast<int>(m_profiles.size()))
            SelectRow(RowOfIndex(current));
    }
    // Otherwise the old name stays: the list's label was never changed.
    m_finishing = false;
}

void DlgFtpProfiles::Delete()
{
    SettleLabelEdit();
    long row = RowOfIndex(m_current);
    if (row < 0)
        return;
    m_list->SetFocus();
    int index = m_current;
    m_deleting = true;
    m_profiles.erase(m_profiles.begin() + index);
    m_modified = true;
    // No profile is shown any more: nothing may be stored into another one.
    m_current = -1;
    // The fields are emptied under m_loading so that clearing them is not counted as an edit.
    m_loading = true;
    for (wxTextCtrl* edit : {m_host, m_port, m_user, m_password, m_path})
        edit->ChangeValue(wxString());
    m_loading = false;
    m_list->DeleteAllItems();
    FillList();
    m_deleting = false;
    if (m_list->GetItemCount() > 0)
        SelectRow(std::min<long>(row, m_list->GetItemCount() - 1));
    UpdateControlStates();
}

bool DlgFtpProfiles::Apply()
{
    // A pending rename is settled first; the profiles are written to storage only when something
    // was modified.
    SettleLabelEdit();
    if (!StoreFields())
        return false;
    PanFTP::SavedProfiles() = m_profiles;
    if (m_modified) {
        SaveFtpProfiles(m_profiles, false);
        m_modified = false;
    }
    return true;
}

bool DlgFtpProfiles::Connect()
{
    SettleLabelEdit();
    if (m_current < 0)
        return false;
    // The host field is checked as typed, before Apply stores it.
    if (m_host->GetValue().empty()) {
        GetMessageBox().Report("Host field cannot be empty", wxICON_EXCLAMATION);
        m_host->SetFocus();
        return false;
    }
    if (!Apply())
        return false;
    // Copied after Apply, so the copy includes the field edits.
    ConnectionProfile() = m_profiles[m_current];
    if (IsModal()) {
        // When modal, the dialog closes first and the flag records that the connection still has
        // to be made.
        m_connectPending = true;
        EndModal(wxID_OK);
        return true;
    }
    return ConnectPane();
}

bool DlgFtpProfiles::ConnectPane()
{
    // Clears the flag; without a pane, nothing is connected and the call returns true.
    m_connectPending = false;
    if (m_pane) {
        m_pane->Host().ShowPane(m_pane);
        // Shows the pane through its host, then connects it with the chosen profile.
        return ConnectFtpProfile(m_pane, ConnectionProfile(), false, false, false);
    }
    return true;
}
