/*
 * Builds and runs two modal dialogs laid out in dialog units. The favourites dialog fills an
 * editable list from the app settings, edits the rows with its buttons and writes them back on OK;
 * Reload from Saved refills the list from the settings. The permissions dialog maps a
 * ten-character permission string to nine check boxes, shows the rebuilt string as the boxes
 * change, and keeps it on Change. Each DoModal creates its controls on first use only. OK and
 * Change run a step through BindConfirm, and that step can keep the dialog open.
 */
#include "controls/EditDialogs.h"

#include "controls/TovListBox.h"
#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr int kStretch = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;  // 15
constexpr int kBottomRight = ANCHOR_RIGHT | ANCHOR_BOTTOM;                        // 12
constexpr int kTopRightWide = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM;         // 13

// Anything but wxID_OK, such as a close, becomes wxID_CANCEL.
int RunAsModal(TovDialog& dialog)
{
    return dialog.RunDialog() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

// Binds a button to a step that may refuse to close the dialog.
template <typename F>
void BindConfirm(wxDialog* dialog, wxButton* button, F step)
{
    // The event is not skipped, so the dialog's default OK handling never runs: the dialog ends
    // with wxID_OK only when step returns true, and stays open otherwise.
    button->Bind(wxEVT_BUTTON, [dialog, step](wxCommandEvent&) {
        if (step() && dialog->IsModal())
            dialog->EndModal(wxID_OK);
    });
}

}  // namespace

// ---------------------------------------------------------------------------
// DlgEditFavorite

DlgEditFavorite::DlgEditFavorite()
{
    SetHelpTopic("Favorites.html");
}

bool DlgEditFavorite::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Edit Favorites"))
        return false;
    SetHelpTopic("Favorites.html");
    m_list = new TovQEditorListBox(this);
    auto* addFolder = new wxButton(this, wxID_ANY, "Add Folder");
    auto* addFile = new wxButton(this, wxID_ANY, "Add File");
    auto* remove = new wxButton(this, wxID_ANY, "Remove");
    auto* up = new wxButton(this, wxID_ANY, "Up");
    auto* down = new wxButton(this, wxID_ANY, "Down");
    auto* newRow = new wxButton(this, wxID_ANY, "New");
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    auto* reload = new wxButton(this, wxID_ANY, "Reload from Saved");
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();

    SetClientSizeDlu(300, 150);
    PlaceControlDlu(m_list, 4, 4, 238, 120, kStretch);
    PlaceControlDlu(addFolder, 246, 4, 50, 14, kTopRightWide);
    wxButton* column[] = {addFile, remove, up, down, newRow};
    for (int i = 0; i < 5; ++i)
        PlaceControlDlu(column[i], 246, 20 + 16 * i, 50, 14, kBottomRight);
    PlaceControlDlu(separator, 0, 128, 300, 1, kBottomRight);
    PlaceControlDlu(ok, 190, 132, 50, 14, kBottomRight);
    PlaceControlDlu(cancel, 246, 132, 50, 14, kBottomRight);
    PlaceControlDlu(reload, 4, 132, 70, 14, kBottomRight);

    addFolder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddFolder(); });
    addFile->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddFile(); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnUp(); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDown(); });
    newRow->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    reload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReload(); });
    BindConfirm(this, ok, [this] { return Confirm(); });
    m_list->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        UpdateTooltip(event.GetPosition());
        event.Skip();
    });
    m_list->SetToolTip("Listbox");
    FillList();
    return true;
}

void DlgEditFavorite::FillList()
{
    m_list->Clear();
    for (const wxString& favorite : GetAppSettings()->favorites) {
        // Entries are trimmed of surrounding blanks, and entries left empty are skipped.
        const wxString text = wxString(favorite).Trim(true).Trim(false);
        if (!text.empty())
            m_list->Append(text);
    }
}

void DlgEditFavorite::OnAddFolder()
{
    wxDirDialog dialog(this, "Select Folder", GetNearestExistingFolder(GetMyDocumentsAppFolder()),
                       wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() == wxID_OK)
        m_list->Append(platform::ChosenFolderPath(dialog));
}

void DlgEditFavorite::OnAddFile()
{
    wxFileDialog dialog(this, wxFileSelectorPromptStr, GetAppSettings()->GetInitialDialogFolder(), wxString(),
                        "(*.*)|*", wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return;
    for (const wxString& path : platform::ChosenFilePaths(dialog))
        m_list->Append(path);
}

void DlgEditFavorite::OnRemove()
{
    const int row = m_list->GetSelection();
    if (row == wxNOT_FOUND)
        return;
    m_list->Delete(row);
    // The row that moved into the deleted index is selected, so repeated Remove walks down the
    // list. Deleting the last of three rows (row 2) leaves a count of 2 and no selection.
    if (row < static_cast<int>(m_list->GetCount()))
        m_list->SetSelection(row);
}

void DlgEditFavorite::OnUp() { m_list->MoveSelectedUp(); }

void DlgEditFavorite::OnDown() { m_list->MoveSelectedDown(); }

void DlgEditFavorite::OnNew() { m_list->OnNew(); }

void DlgEditFavorite::OnReload() { FillList(); }

bool DlgEditFavorite::Confirm()
{
    // A row still being typed is taken (or refused) first.
    if (CLBEditorWnd* editor = m_list->GetEditor()) {
        // Commit either takes the typed text into its row or refuses it. An editor still open
        // afterwards means it refused, so the dialog stays open.
        editor->Commit();
        if (m_list->GetEditor())
            return false;
    }
    std::vector<wxString>& favorites = GetAppSettings()->favorites;
    // The settings list is replaced outright in row order, keeping the first of equal rows: A, B,
    // A stores A, B. Cancel does not reach here, so the settings stay as they were.
    favorites.clear();
    for (unsigned i = 0; i < m_list->GetCount(); ++i) {
        const wxString text = m_list->GetString(i);
        if (std::find(favorites.begin(), favorites.end(), text) == favorites.end())
            favorites.push_back(text);
    }
    return true;
}

int DlgEditFavorite::UpdateTooltip(const wxPoint& point)
{
    const int row = m_list->HitTest(point);
    if (row == wxNOT_FOUND) {
        m_lastTipRow = -1;
        if (!m_tipText.empty()) {
            m_tipText.clear();
            m_list->SetToolTip(m_tipText);
        }
        return -1;
    }
    // m_lastTipRow makes the tooltip be set only when the pointer enters another row. Off the
    // rows, the tip is emptied once and the cache is reset, so returning to the same row sets it
    // again.
    if (row != m_lastTipRow) {
        m_lastTipRow = row;
        m_tipText = m_list->GetString(row);
        m_list->SetToolTip(m_tipText);
    }
    return row;
}

int DlgEditFavorite::DoModal(wxWindow* parent)
{
    // m_list marks a finished Create, so later calls reuse the controls and their rows; a failed
    // Create gives wxID_CANCEL.
    if (!m_list && !Create(parent))
        return wxID_CANCEL;
    return RunAsModal(*this);
}

// ---------------------------------------------------------------------------
// DlgChmod

DlgChmod::DlgChmod(const wxString& permissions, const wxString& fileName)
    : m_permissions(permissions), m_fileName(fileName)
{
}

bool DlgChmod::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Permissions - " + m_fileName))
        return false;
    // The listing reader pads the string to ten characters; a shorter one is
    // padded here so that every box has its character.
    while (m_permissions.length() < 10)
        m_permissions += '-';
    const char* groups[] = {"owner", "group", "other users"};
    const char* rights[] = {"read", "write", "execute"};
    SetClientSizeDlu(166, 92);
    for (int g = 0; g < 3; ++g) {
        auto* box = new wxStaticBox(this, wxID_ANY, groups[g]);
        PlaceControlDlu(box, 4 + 54 * g, 4, 50, 58, kStretch);
        for (int i = 0; i < 3; ++i) {
            auto* check = new wxCheckBox(this, wxID_ANY, rights[i]);
            PlaceControlDlu(check, 8 + 54 * g, 16 + 14 * i, 42, 10, kStretch);
            // Box k covers string index k+1, since index 0 is the entry type. In "-rw-r--r--",
            // group read (g=1, i=0) is k=3 and reads index 4, 'r', so it starts checked; any
            // character but '-' checks its box.
            const int k = g * 3 + i;
            m_boxes[k] = check;
            check->SetValue(m_permissions[k + 1] != '-');
            check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckChanged(); });
        }
    }
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    // The label holds the edited string. m_permissions changes only in Confirm, so after Cancel it
    // is the given string, padded.
    m_text = new wxStaticText(this, wxID_ANY, m_permissions);
    auto* change = new wxButton(this, wxID_OK, "Change");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    change->SetDefault();
    PlaceControlDlu(separator, 4, 62, 158, 12, kStretch);
    PlaceControlDlu(m_text, 4, 76, 50, 14, kStretch);
    PlaceControlDlu(change, 58, 74, 50, 14, kStretch);
    PlaceControlDlu(cancel, 112, 74, 50, 14, kStretch);
    BindConfirm(this, change, [this] { return Confirm(); });
    return true;
}

void DlgChmod::OnCheckChanged()
{
    // The entry type is kept. k % 3 picks r, w or x for a checked box, and '-' otherwise: with '-'
    // as entry type and only owner read and write checked, the text is "-rw-------".
    wxString text = m_permissions.Left(1);
    for (int k = 0; k < 9; ++k)
        text += m_boxes[k]->GetValue() ? wxString("rwx")[k % 3] : wxUniChar('-');
    m_text->SetLabel(text);
}

wxString DlgChmod::GetShownText() const
{
    // Before Create there is no label, so the stored string is returned.
    return m_text ? m_text->GetLabel() : m_permissions;
}

bool DlgChmod::Confirm()
{
    m_permissions = GetShownText();
    return true;
}

int DlgChmod::DoModal(wxWindow* parent)
{
    // m_text marks a finished Create, so the boxes are built only once; a failed Create gives
    // wxID_CANCEL.
    if (!m_text && !Create(parent))
        return wxID_CANCEL;
    return RunAsModal(*this);
}
