/*
 * Implements list and combo controls. TovListBox edits a row in place through CLBEditorWnd, which
 * takes the row out of the list while it is edited and puts the trimmed text back at the same
 * index on commit; each side clears the other's pointer when it goes first, and the list's idle
 * flag is false from OnNew until the editor closes. TovQEditorListBox adds a context menu for
 * browse, add, new and copy. TovComboBox measures its drop-down from its longest item,
 * TovFtpLocationCombo turns Enter and Escape into OK and Cancel button events for its parent, and
 * TovFileAssociationListCtrl keeps an Open/Edit choice over the second column of rows.
 */
#include "controls/TovListBox.h"

#include "core/CommandIds.h"
#include "core/FileTypes.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "res/ResStrings.h"
#include "platform/FileNames.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dirdlg.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

wxDEFINE_EVENT(EVT_COMBO_SELCHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_LISTBOX_EDIT_COMMIT, wxCommandEvent);

// ---------------------------------------------------------------------------
// CLBEditorWnd

CLBEditorWnd::CLBEditorWnd(TovListBox* listBox) : m_listBox(listBox) {}

CLBEditorWnd::~CLBEditorWnd()
{
    // Reports its end only to a list it is still attached to; Close and the list's destructor
    // clear m_listBox first, so after them nothing is reported.
    if (m_listBox)
        m_listBox->EditorGone(this);
}

bool CLBEditorWnd::StartEdit(int row)
{
    // The row must exist. checkPaths is copied here, so a change to it during an edit has no
    // effect on that edit.
    if (!m_listBox || row < 0 || row >= static_cast<int>(m_listBox->GetCount()))
        return false;
    m_row = row;
    m_checkPath = m_listBox->checkPaths;
    wxRect rect = m_listBox->GetRowRect(row);
    rect.Inflate(1);
    // The editor stands on the list's parent, over the row.
    wxWindow* host = m_listBox->GetParent();
    // Moves the row rectangle from the list's client coordinates into the parent's: with the list
    // at (10,20), a client origin of (2,2) and a row top of 60, the editor's top is 60 - 1 + 22 =
    // 81.
    rect.Offset(m_listBox->GetPosition() + m_listBox->GetClientAreaOrigin());
    if (!wxTextCtrl::Create(host, wxID_ANY, m_listBox->GetString(row), rect.GetPosition(), rect.GetSize(),
                            wxBORDER_SIMPLE | wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB))
        return false;
    SetFont(m_listBox->GetFont());
    Raise();
    SetFocus();
    SelectAll();
    // Scrolls to the end so a long path shows its last part.
    ShowPosition(GetLastPosition());
    // Deleted only after Create has read the row's text; the editor covers the place where the row
    // was.
    m_listBox->Delete(row);
    Bind(wxEVT_CHAR_HOOK, &CLBEditorWnd::OnCharHook, this);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Commit(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        wxWindow* next = event.GetWindow();
        // Decided once the focus has settled, never inside the focus change.
        CallAfter([this, next] { OnFocusLost(next); });
    });
    return true;
}

void CLBEditorWnd::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // Escape empties the text, and an empty commit inserts nothing, so the edited row is
        // dropped; a row added by OnNew is removed this way.
        Clear();
        Commit();
        return;
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        Commit();
        return;
    default:
        event.Skip();
    }
}

void CLBEditorWnd::Commit()
{
    // m_committing keeps out a second call made during this one (Enter may arrive through both the
    // char hook and the text-enter event), and m_closed keeps out any call after the editor has
    // closed.
    if (m_committing || m_closed)
        return;
    m_committing = true;
    const wxString text = wxString(GetValue()).Trim(true).Trim(false);
    // With path checking, a text that is not an existing path keeps the editor open with the
    // focus; an empty text is never checked.
    if (m_checkPath && !text.empty() && !FileExists(text)) {
        SetFocus();
        m_committing = false;
        return;
    }
    if (m_listBox && !text.empty()) {
        // Clamped to the end when the list has shrunk meanwhile: row 5 in a list of 3 rows is
        // inserted at index 3.
        const int row = std::min(m_row, static_cast<int>(m_listBox->GetCount()));
        m_listBox->Insert(text, row);
        m_listBox->SetSelection(row);
    }
    // Kept because Close clears m_listBox; the commit event goes out after Close, whether or not a
    // row was inserted, so its handlers see the editor gone and idle true.
    TovListBox* list = m_listBox;
    Close();
    if (list) {
        wxCommandEvent committed(EVT_LISTBOX_EDIT_COMMIT, list->GetId());
        committed.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(committed);
    }
}

void CLBEditorWnd::Discard()
{
    if (!m_closed)
        Close();
}

void CLBEditorWnd::Close()
{
    // The list is told before hiding, so by the time the editor leaves the screen the list no
    // longer refers to it.
    m_closed = true;
    if (m_listBox) {
        m_listBox->idle = true;
        m_listBox->ForgetEditor();
        m_listBox = nullptr;
    }
    Hide();
    // Destroyed once the event that closed it is over; a dialog that goes first
    // takes the editor (and this pending call) with it.
    CallAfter([this] { Destroy(); });
}

void CLBEditorWnd::OnFocusLost(wxWindow* next)
{
    // Runs from CallAfter, so the editor may have closed or begun committing since the focus left.
    if (m_closed || m_committing)
        return;
    if (next && next == this)
        return;
    // Focus moving into a tree control drops the edit without a commit event.
    if (wxDynamicCast(next, wxTreeCtrl)) {
        Discard();
        return;
    }
    // The focus went to the dialog's Cancel button: the edit is dropped and the button's click
    // event is sent to the button directly.
    if (next && next->GetId() == wxID_CANCEL && wxDynamicCast(next, wxButton)) {
        // The dialog's Cancel: nothing is added and the dialog closes.
        wxWindow* dialog = wxGetTopLevelParent(next);
        Discard();
        if (dialog) {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(next);
            next->GetEventHandler()->ProcessEvent(cancel);
        }
        return;
    }
    // Any other destination, including a null window, commits.
    Commit();
}

// ---------------------------------------------------------------------------
// TovListBox

TovListBox::TovListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxListBox(parent, id, pos, size, 0, nullptr, style)
{
    Bind(wxEVT_RIGHT_DOWN, &TovListBox::OnRightDown, this);
}

TovListBox::~TovListBox()
{
    // The editor stands on the list's parent, which destroys it.
    if (m_editor) {
        // Marks the editor closed and detached, so its later commit, focus and Destroy calls do
        // nothing against this list, and its destructor reports nothing.
        m_editor->m_listBox = nullptr;
        m_editor->m_closed = true;
        m_editor->Hide();
    }
}

// The height is found by hit testing down the first pixel column from y = 1 until the row changes:
// when the result first differs at y = 17, the height is 16. An empty list, or a first row
// reaching the bottom, uses the character height plus 6. Rows are counted from the top visible
// row, so a row scrolled above it gets a negative top.
wxRect TovListBox::GetRowRect(int row) const
{
    const wxSize client = GetClientSize();
    // The row height: where the row under the first pixel row ends.
    int height = GetCharHeight() + 6;
    const int first = HitTest(wxPoint(2, 1));
    if (first != wxNOT_FOUND) {
        for (int y = 2; y < client.y; ++y) {
            if (HitTest(wxPoint(2, y)) != first) {
                height = y - 1;
                break;
            }
        }
    }
    const int top = GetTopItem() == wxNOT_FOUND ? 0 : GetTopItem();
    return wxRect(0, (row - top) * height, client.x, height);
}

void TovListBox::AddAndEditItem(const wxString& text)
{
    // The row is appended even when an editor is already active; only the edit is skipped then.
    const int row = Append(text);
    if (m_editor)
        return;
    auto* editor = new CLBEditorWnd(this);
    // m_editor is set only after a successful start; a failed start deletes the editor and leaves
    // the appended row.
    if (!editor->StartEdit(row)) {
        delete editor;
        return;
    }
    m_editor = editor;
}

void TovListBox::MoveSelectedUp()
{
    const int row = GetSelection();
    // No selection and the first row do nothing; otherwise the text is deleted and reinserted one
    // place up and stays selected.
    if (row == wxNOT_FOUND || row == 0)
        return;
    const wxString text = GetString(row);
    Delete(row);
    Insert(text, row - 1);
    SetSelection(row - 1);
}

void TovListBox::MoveSelectedDown()
{
    const int row = GetSelection();
    // No selection and the last row do nothing; otherwise the text is deleted and reinserted one
    // place down and stays selected.
    if (row == wxNOT_FOUND || row + 1 >= static_cast<int>(GetCount()))
        return;
    const wxString text = GetString(row);
    Delete(row);
    Insert(text, row + 1);
    SetSelection(row + 1);
}

void TovListBox::SelectAt(const wxPoint& point)
{
    // Ignored while a new row is being edited.
    if (!idle)
        return;
    const wxSize client = GetClientSize();
    // A point outside the client area clears the selection; blank space below the last row selects
    // the last row.
    if (point.x < 0 || point.y < 0 || point.x >= client.x || point.y >= client.y) {
        SetSelection(wxNOT_FOUND);
        return;
    }
    const int row = HitTest(point);
    if (row != wxNOT_FOUND)
        SetSelection(row);
    else if (GetCount() > 0)
        SetSelection(static_cast<int>(GetCount()) - 1);
}

void TovListBox::OnRightDown(wxMouseEvent& event)
{
    SelectAt(event.GetPosition());
    // Skip lets the default right-click handling, and the context menu, follow the selection
    // change.
    event.Skip();
}

void TovListBox::OnBrowse()
{
    const int row = GetSelection();
    if (row == wxNOT_FOUND)
        return;
    const wxString path = GetString(row);
    // A folder opens itself, anything else opens its containing folder; nothing happens when
    // FileExists rejects the path.
    if (FileExists(path))
        wxLaunchDefaultApplication(wxDirExists(path) ? path : GetPathFolder(path));
}

void TovListBox::OnAdd()
{
    wxDirDialog dialog(wxGetTopLevelParent(this), LoadResString(IDS_SELECT_FOLDER), GetExecutableFolder(),
                       wxDD_DEFAULT_STYLE);
    // Appended without editing or a duplicate check, so a folder already listed is added again.
    if (dialog.ShowModal() == wxID_OK)
        Append(platform::ChosenFolderPath(dialog));
}

void TovListBox::OnNew()
{
    // The selection is cleared first; the new row starts with the executable folder as its text.
    SetSelection(wxNOT_FOUND);
    AddAndEditItem(GetExecutableFolder());
    // Set after the edit starts: right clicks and the context menu are ignored until the editor's
    // Close sets idle back to true.
    idle = false;
}

bool TovListBox::OnCopy()
{
    const int row = GetSelection();
    if (row == wxNOT_FOUND)
        return false;
    const wxString text = GetString(row);
    // Rows of blanks only are not copied. A clipboard that cannot be opened fails silently; a
    // failed SetData reports an error.
    if (wxString(text).Trim(true).Trim(false).empty())
        return false;
    wxClipboardLocker locker;
    if (!locker)
        return false;
    if (!wxTheClipboard->SetData(new wxTextDataObject(text))) {
        GetMessageBox().Report(LoadResString(IDS_CLIPBOARD_SET_FAILED), wxICON_ERROR);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// TovQEditorListBox

TovQEditorListBox::TovQEditorListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : TovListBox(parent, id, pos, size, style)
{
    Bind(wxEVT_CONTEXT_MENU, &TovQEditorListBox::OnContextMenu, this);
}

wxMenu* TovQEditorListBox::CreateContextMenu()
{
    auto* menu = new wxMenu;
    // Browse and Copy are disabled without a selection; the command ids are mapped to wx ids here
    // and mapped back in OnContextMenu.
    const bool selected = GetSelection() != wxNOT_FOUND;
    menu->Append(CommandToWxId(ID_BROWSE), "Browse")->Enable(selected);
    menu->AppendSeparator();
    menu->Append(CommandToWxId(ID_ADD), "Add");
    menu->Append(CommandToWxId(ID_NEW), "New");
    menu->AppendSeparator();
    menu->Append(CommandToWxId(ID_COPY), "Copy")->Enable(selected);
    return menu;
}

void TovQEditorListBox::RunCommand(int id)
{
    switch (id) {
    case ID_BROWSE: OnBrowse(); break;
    case ID_ADD: OnAdd(); break;
    case ID_NEW: OnNew(); break;
    case ID_COPY: OnCopy(); break;
    default: break;
    }
}

void TovQEditorListBox::OnContextMenu(wxContextMenuEvent&)
{
    if (!idle)
        return;
    std::unique_ptr<wxMenu> menu(CreateContextMenu());
    // The unique_ptr owns the menu; a dismissed menu gives wxID_NONE, and a chosen command runs
    // directly, not through a menu event.
    const int chosen = GetPopupMenuSelectionFromUser(*menu);
    if (chosen != wxID_NONE)
        RunCommand(WxIdToCommand(chosen));
}

// ---------------------------------------------------------------------------
// TovComboBox

TovComboBox::TovComboBox(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                         const wxSize& size, long style)
    : wxComboBox(parent, id, value, pos, size, 0, nullptr, style)
{
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        // The drop-down's rows and width are measured again each time it opens.
        FitDropDown(m_extraWidth);
        event.Skip();
    });
}

int TovComboBox::DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                               wxClientDataType type)
{
    for (unsigned i = 0; i < items.GetCount(); ++i) {
        // Longest by character count, not by pixels: "iiiii" wins over "MMM" even though it may be
        // narrower on screen.
        if (items[i].length() > m_longest.length())
            m_longest = items[i];
    }
    return wxComboBox::DoInsertItems(items, pos, clientData, type);
}

void TovComboBox::FitDropDown(int extraWidth)
{
    // At most 10 rows; the width is at least the client width, so with a client width of 120, text
    // of 200 and 20 extra the width is 220.
    m_dropRows = std::min(static_cast<int>(GetCount()), 10);
    int textWidth = 0, textHeight = 0;
    GetTextExtent(m_longest, &textWidth, &textHeight);
    m_dropWidth = std::max(GetClientSize().x, textWidth + extraWidth);
}

// ---------------------------------------------------------------------------
// TovFtpLocationCombo

TovFtpLocationCombo::TovFtpLocationCombo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                         const wxSize& size)
    : TovComboBox(parent, id, value, pos, size, wxTE_PROCESS_ENTER)
{
    Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        // The open and close events track the list's visibility, so Escape knows whether to close
        // the list or cancel.
        m_listShown = true;
        event.Skip();
    });
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        m_listShown = false;
        event.Skip();
    });
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
        // The parent gets the combo's id and an int of 0, not the selected index.
        SendToOwner(EVT_COMBO_SELCHANGED, GetId(), 0);
        event.Skip();
    });
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { HandleKey(WXK_RETURN); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!HandleKey(event.GetKeyCode()))
            event.Skip();
    });
}

void TovFtpLocationCombo::SendToOwner(wxEventType type, int id, int row)
{
    // The event is handled synchronously by the parent's handler; a combo without a parent sends
    // nothing.
    wxWindow* owner = GetParent();
    if (!owner)
        return;
    wxCommandEvent event(type, id);
    event.SetInt(row);
    event.SetEventObject(this);
    owner->GetEventHandler()->ProcessEvent(event);
}

bool TovFtpLocationCombo::HandleKey(int keyCode)
{
    // Enter closes an open list and then sends an OK click to the parent; Escape only closes an
    // open list, and sends Cancel when the list is closed. True means the key is used up and not
    // skipped.
    if (keyCode == WXK_RETURN || keyCode == WXK_NUMPAD_ENTER) {
        if (m_listShown)
            Dismiss();
        SendToOwner(wxEVT_BUTTON, wxID_OK, 0);
        return true;
    }
    if (keyCode == WXK_ESCAPE) {
        if (m_listShown)
            Dismiss();
        else
            SendToOwner(wxEVT_BUTTON, wxID_CANCEL, 0);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// TovFileAssociationListCtrl

ComboBoxItem::ComboBoxItem(wxWindow* parent, int row, const wxPoint& pos, const wxSize& size)
    : wxChoice(parent, wxID_ANY, pos, size), row(row)
{
    // These two texts are what SetStringSelection matches against a row's action.
    Append("Open");
    Append("Edit");
}

TovFileAssociationListCtrl::TovFileAssociationListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size)
    : wxListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_SINGLE_SEL)
{
    // Rows as high as a row's drop-down: the list takes its row height from its
    // small images, so it gets one blank image of that height (no row shows it).
    auto* probe = new wxChoice(this, wxID_ANY);
    // The probe is measured and destroyed at once; a height of 0 keeps the list's default row
    // height.
    const int height = probe->GetBestSize().y;
    probe->Destroy();
    if (height > 0) {
        auto* images = new wxImageList(1, height, true, 1);
        wxBitmap blank(1, height);
        blank.SetMask(new wxMask(blank, *wxBLACK));
        images->Add(blank);
        AssignImageList(images, wxIMAGE_LIST_SMALL);
    }
}

TovFileAssociationListCtrl::~TovFileAssociationListCtrl()
{
    for (ComboBoxItem* combo : m_combos)
        combo->Destroy();
    m_combos.clear();
}

TalFileType* TovFileAssociationListCtrl::RowType(int row) const
{
    // Each row's item data holds a TalFileType pointer; a row out of range gives null.
    if (row < 0 || row >= GetItemCount())
        return nullptr;
    return reinterpret_cast<TalFileType*>(GetItemData(row));
}

void TovFileAssociationListCtrl::AddRowComboBox(int row)
{
    wxRect cell;
    // The cell of column 1; when it cannot be read, a fallback of 80 pixels by the character
    // height plus 8.
    if (!GetSubItemRect(row, 1, cell))
        cell = wxRect(0, 0, 80, GetCharHeight() + 8);
    const int clientWidth = GetClientSize().x;
    // A cell starting outside the client area scrolls the list sideways and shifts the cell by the
    // same amount: a left of -30 scrolls by -30 and puts the cell at x = 0.
    if (cell.GetLeft() < 0 || cell.GetLeft() > clientWidth) {
        const int shift = cell.GetLeft() < 0 ? cell.GetLeft() : cell.GetLeft() - clientWidth;
        ScrollList(shift, 0);
        cell.x -= shift;
    }
    const int left = std::max(0, cell.GetLeft());
    // Clipped to the visible client area, at least 1 pixel wide.
    const int right = std::min(clientWidth, cell.GetLeft() + GetColumnWidth(1));
    auto* combo = new ComboBoxItem(this, row, wxPoint(left, cell.GetTop()), wxSize(std::max(1, right - left), -1));
    combo->SetFont(GetFont());
    TalFileType* type = RowType(row);
    // Starts at the row's action, or "Open" for a row without a type.
    combo->SetStringSelection(type ? type->action : wxString("Open"));
    combo->Bind(wxEVT_CHOICE, [this, combo](wxCommandEvent&) {
        // Reports the combo's row and chosen text as EVT_COMBO_SELCHANGED to the list's own
        // handlers.
        wxCommandEvent changed(EVT_COMBO_SELCHANGED, GetId());
        changed.SetInt(combo->row);
        changed.SetString(combo->GetStringSelection());
        changed.SetEventObject(this);
        GetEventHandler()->ProcessEvent(changed);
    });
    m_combos.push_back(combo);
}

ComboBoxItem* TovFileAssociationListCtrl::FindRowComboBox(int row) const
{
    // Linear search by the row each combo stores; null when no combo has that row.
    for (ComboBoxItem* combo : m_combos) {
        if (combo->row == row)
            return combo;
    }
    return nullptr;
}

void TovFileAssociationListCtrl::RepositionComboBoxes()
{
    const wxSize client = GetClientSize();
    // Rows scrolled under the column headings or below the list hide their combo.
    wxRect first;
    // The top of the first visible row: a combo whose cell starts above it has scrolled under the
    // headings and is hidden.
    const int rowsTop = GetItemCount() > 0 && GetItemRect(GetTopItem(), first) ? first.GetTop() : 0;
    for (ComboBoxItem* combo : m_combos) {
        wxRect cell;
        if (!GetSubItemRect(combo->row, 1, cell))
            continue;
        const int left = std::max(0, cell.GetLeft());
        const int right = std::min(client.x, cell.GetRight() + 1);
        const wxRect now = combo->GetRect();
        // Moved only when its left, right or top edge differs, so unchanged combos are not
        // resized; the height is the larger of the combo's best height and the cell's.
        if (now.GetLeft() != left || now.GetRight() + 1 != right || now.GetTop() != cell.GetTop())
            combo->SetSize(left, cell.GetTop(), std::max(1, right - left), std::max(combo->GetBestSize().y, cell.GetHeight()));
        combo->Show(cell.GetTop() >= rowsTop && cell.GetTop() < client.y && right > left);
    }
}

bool TovFileAssociationListCtrl::DeleteRow(long row)
{
    const bool deleted = DeleteItem(row);
    Refresh();
    if (m_combos.empty())
        return deleted;
    // Combos stay where they are; each now shows the row it stands on.
    for (ComboBoxItem* combo : m_combos) {
        if (TalFileType* type = RowType(combo->row))
            combo->SetStringSelection(type->action);
    }
    m_combos.back()->Destroy();
    m_combos.pop_back();
    return deleted;
}

bool TovFileAssociationListCtrl::DeleteAllRows()
{
    // The combos go before the items, so none is left standing over an emptied list.
    for (ComboBoxItem* combo : m_combos)
        combo->Destroy();
    m_combos.clear();
    return DeleteAllItems();
}
