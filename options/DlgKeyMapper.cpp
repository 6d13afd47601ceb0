/*
 * Builds the Shortcut Mapper and its key-assignment dialog on the live shortcut table.
 * LoadCategoriesFromMenu turns each top-level menu into a category of commands, and it must run
 * before Create, which lists those categories. Selecting a category refills the command list, and
 * m_rows mirrors that list row by row. Activating a row opens DlgKeyAssign, whose OnOK rewrites
 * the table through the shortcut manager before the mapper refills its list from it.
 * CKeyAssignCtrl records the pressed key combination that OnOK reads back.
 */
#include "options/DlgKeyMapper.h"

#include "core/CommandIds.h"
#include "core/MessageBoxes.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace {



// The recent-file commands.
bool IsRecentFileCommand(int id)
{
    // The bounds are exclusive, so ids 36115 through 36146 match, 32 in all; FillCommandList hides
    // these commands.
    return id > 36114 && id < 36147;
}

wxString MenuItemCaption(const wxMenuItem* item)
{
    // The label without the shortcut part the menu shows after a tab.
    return item->GetItemLabel().BeforeFirst('\t');
}

}  // namespace

// Walks the text once: a lone "&" is dropped, and "&&" gives one "&" and skips its second
// character, so "&File && Edit" becomes "File & Edit" and a trailing "&" vanishes.
wxString StripMnemonic(const wxString& text)
{
    wxString out;
    out.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.length() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

// ---------------------------------------------------------------------------


DlgKeyMapper::DlgKeyMapper(CShortcutManager& shortcuts) : m_shortcuts(shortcuts)
{
    SetHelpTopic("ShortcutMap.html");
}

bool DlgKeyMapper::LoadCategoriesFromMenu(const wxMenuBar* menuBar)
{
    // Without a menu bar no category is added and the caller learns it through the false result.
    if (!menuBar)
        return false;
    for (size_t i = 0; i < menuBar->GetMenuCount(); ++i) {
        const wxString text = menuBar->GetMenuLabel(i);
        if (text.empty())
            continue;
        const wxString title = StripMnemonic(text);
        // Titles are compared after stripping mnemonics, so excluded names are given without "&".
        if (std::find(m_excluded.begin(), m_excluded.end(), title) != m_excluded.end())
            continue;
        if (const wxMenu* menu = menuBar->GetMenu(i))
            AddCategoryFromMenu(title, menu);
    }
    return true;
}

void DlgKeyMapper::AddCategoryFromMenu(const wxString& title, const wxMenu* menu)
{
    KeyMapperCategory* category = nullptr;
    // The search does not stop at the first hit, so with equal titles the last matching category
    // is used; menus of the same title merge into one category.
    for (KeyMapperCategory& existing : m_categories) {
        if (existing.title == title)
            category = &existing;
    }
    if (!category) {
        m_categories.push_back({title, {}});
        category = &m_categories.back();
    }
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        // A pop-up whose converted id is 0 is skipped with its whole submenu, because the
        // flattening below is never reached.
        KeyMapperControl control{WxIdToCommand(item->GetId()), MenuItemCaption(item), item->IsSubMenu()};
        if (control.id == 0)
            continue;
        category->controls.push_back(control);
        // One level of pop-ups is flattened into the category; the pop-up itself stays.
        if (control.popup) {
            // Items of this submenu are added even when their id is 0 and deeper pop-ups are added
            // as entries without their items; FillCommandList filters both out later.
            for (const wxMenuItem* inner : item->GetSubMenu()->GetMenuItems()) {
                if (inner->IsSeparator())
                    continue;
                category->controls.push_back(
                    {WxIdToCommand(inner->GetId()), MenuItemCaption(inner), inner->IsSubMenu()});
            }
        }
    }
}

bool DlgKeyMapper::Create(wxWindow* parent)
{
    if (!TovDialog::Create(parent, wxID_ANY, "Shortcut Mapper"))
        return false;
    // Both lists share single selection and wxWANTS_CHARS; only the command list adds grid rules.
    const long listStyle = wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SIMPLE | wxWANTS_CHARS;
    m_categoryList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, listStyle);
    m_commandList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   listStyle | wxLC_HRULES | wxLC_VRULES);
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    auto* close = new wxButton(this, wxID_OK, "Close");
    m_restore = new wxButton(this, wxID_ANY, "Restore to Default");

    // All placement is in dialog units on a 300 by 150 client area; the anchors let both lists
    // grow with the dialog while the buttons stay on the bottom edge.
    SetClientSizeDlu(300, 150);
    const int all = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    PlaceControlDlu(m_categoryList, 4, 4, 70, 116, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    PlaceControlDlu(m_commandList, 78, 4, 218, 116, all);
    PlaceControlDlu(separator, 4, 120, 292, 12, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(close, 246, 132, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_restore, 4, 132, 80, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);

    m_categoryList->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 100);
    m_commandList->InsertColumn(0, "Command", wxLIST_FORMAT_LEFT, 170);
    // The key column takes what the list's width leaves after 190 pixels, at least 60: a list 400
    // pixels wide gives 210, one of 220 pixels gives 60.
    m_commandList->InsertColumn(1, "Key", wxLIST_FORMAT_LEFT, std::max(60, m_commandList->GetSize().x - 190));

    for (size_t i = 0; i < m_categories.size(); ++i)
        m_categoryList->InsertItem(static_cast<long>(i), m_categories[i].title);
    // The first category is selected before the handlers are bound, so the command list is filled
    // by the explicit call that follows.
    if (!m_categories.empty())
        m_categoryList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    FillCommandList();

    m_categoryList->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { FillCommandList(); });
    m_commandList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { AssignKey(event.GetIndex()); });
    m_restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRestoreDefaults(); });
    return true;
}

int DlgKeyMapper::DoModal(wxWindow* parent)
{
    // The window is created only on the first call; a failed Create reports wxID_CANCEL without
    // running anything.
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    return RunModal(*this);
}

int DlgKeyMapper::SelectedCategory() const
{
    // Gives -1 when no category row is selected.
    return static_cast<int>(m_categoryList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void DlgKeyMapper::SelectCategory(int row)
{
    m_categoryList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    FillCommandList();
}

void DlgKeyMapper::FillCommandList()
{
    const int category = SelectedCategory();
    // With no valid selection the list and m_rows keep their previous contents.
    if (category < 0 || category >= static_cast<int>(m_categories.size()))
        return;
    m_commandList->DeleteAllItems();
    m_rows.clear();
    for (const KeyMapperControl& control : m_categories[category].controls) {
        // Pop-ups, id 0, recent-file commands and captions beginning with "ID_" are left out, so
        // rows and category entries differ in number.
        if (control.id == 0 || control.popup || IsRecentFileCommand(control.id) || control.caption.StartsWith("ID_"))
            continue;
        // Rows are inserted at m_rows.size(), keeping list row i and m_rows[i] the same command
        // for CommandOfRow and AssignKey.
        const long row = m_commandList->InsertItem(static_cast<long>(m_rows.size()), StripMnemonic(control.caption));
        m_commandList->SetItem(row, 1, m_shortcuts.FindKeyText(control.id));
        m_rows.push_back(control);
    }
    if (!m_rows.empty())
        m_commandList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

int DlgKeyMapper::CommandOfRow(int row) const
{
    // Any row outside the list gives 0, the id no listed row can have.
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row].id : 0;
}

void DlgKeyMapper::AssignKey(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // A copy, because FillCommandList below clears m_rows and a reference would then point at
    // nothing.
    const KeyMapperControl control = m_rows[row];
    {
        // The key dialog lives in this block so it is destroyed before the list is rebuilt; it
        // starts with the row's current key text from column 1.
        DlgKeyAssign dialog(m_shortcuts, control, m_commandList->GetItemText(row, 1));
        dialog.DoModal(this);
    }
    FillCommandList();
    m_commandList->SetFocus();
    // The refilled list can be shorter, so the same row is reselected only if it still exists.
    if (row < m_commandList->GetItemCount()) {
        m_commandList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                    wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        m_commandList->EnsureVisible(row);
    }
}

void DlgKeyMapper::OnRestoreDefaults()
{
    const wxString text =
        "Are you sure you want to reset the key assignments?  This action will remove all custom key "
        "assignments at the text level.";
    // Only the first button, "Reset", goes on; Cancel or closing the box leaves the table
    // unchanged.
    if (GetMessageBox().Ask(text, wxString(), wxICON_EXCLAMATION, {"Reset", "Cancel"}) != 0)
        return;
    m_shortcuts.ResetToOriginal();
    FillCommandList();
}

// ---------------------------------------------------------------------------

CKeyAssignCtrl::CKeyAssignCtrl(wxWindow* parent, wxWindowID id)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS)
{
    // Starts with key 0, the "no key" state that OnOK treats as removing the command's keys.
    m_entry = ShortcutFromWx(0, 0, 0);
    m_entry.key = 0;
    Bind(wxEVT_KEY_DOWN, &CKeyAssignCtrl::OnKeyDown, this);
    // Typed characters never reach the text: it only shows the recorded keys.
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
}

void CKeyAssignCtrl::SetShortcut(const ShortcutEntry& entry)
{
    m_entry = entry;
    ChangeValue(CShortcutManager::FormatKey(entry));
}

void CKeyAssignCtrl::OnKeyDown(wxKeyEvent& event)
{
    ShortcutEntry entry = ShortcutFromKeyEvent(event);
    // A key event that yields key 0 keeps the previously recorded combination.
    if (entry.key != 0)
        SetShortcut(entry);
}


DlgKeyAssign::DlgKeyAssign(CShortcutManager& shortcuts, const KeyMapperControl& control, const wxString& existingKey)
    : m_shortcuts(shortcuts), m_control(control), m_existingText(existingKey)
{
    SetHelpTopic("ShortcutMap.html");
}

bool DlgKeyAssign::Create(wxWindow* parent)
{
    // A fixed-layout dialog of 200 by 80 dialog units; every control gets all four anchors.
    if (!TovDialog::Create(parent, wxID_ANY, "Assigning Hotkey", wxDEFAULT_DIALOG_STYLE))
        return false;
    auto* group = new wxStaticBox(this, wxID_ANY, wxString());
    auto* existingLabel = new wxStaticText(this, wxID_ANY, "Existing Hotkey");
    auto* newLabel = new wxStaticText(this, wxID_ANY, "New Hotkey");
    m_existing = new wxTextCtrl(this, wxID_ANY, m_existingText, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_newKey = new CKeyAssignCtrl(this, wxID_ANY);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");

    SetClientSizeDlu(200, 80);
    const int flags = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;
    PlaceControlDlu(group, 4, 4, 192, 54, flags);
    PlaceControlDlu(existingLabel, 12, 16, 60, 14, flags);
    PlaceControlDlu(newLabel, 12, 36, 60, 14, flags);
    PlaceControlDlu(m_existing, 88, 16, 100, 14, flags);
    PlaceControlDlu(m_newKey, 88, 36, 100, 14, flags);
    PlaceControlDlu(ok, 92, 62, 50, 14, flags);
    PlaceControlDlu(cancel, 146, 62, 50, 14, flags);
    m_newKey->SetFocus();

    // OK goes through OnOK, which ends the dialog itself and can keep it open.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    return true;
}

int DlgKeyAssign::DoModal(wxWindow* parent)
{
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    return RunModal(*this);
}

void DlgKeyAssign::OnOK()
{
    ShortcutEntry entry = m_newKey->GetShortcut();
    entry.command = static_cast<std::uint16_t>(m_control.id);
    // A refused entry returns with the dialog still open and the table unchanged.
    if (!m_shortcuts.CanAdd(entry))
        return;

    std::vector<ShortcutEntry> table = m_shortcuts.GetTable();
    // Left at table.size() when there is no key, so the loop below keeps nothing and removes every
    // removable entry of the command.
    size_t keep = table.size();  // index of the new entry; none without a key
    if (entry.key != 0) {
        size_t found = table.size();
        for (size_t i = 0; i < table.size(); ++i) {
            // Setting ACCEL_FNOINVERT on both sides makes that flag irrelevant: two entries match
            // when their other flags and their key agree.
            if ((table[i].flags | ACCEL_FNOINVERT) == (entry.flags | ACCEL_FNOINVERT) && table[i].key == entry.key) {
                found = i;
                break;
            }
        }
        if (found < table.size() && table[found].command != entry.command) {
            // Both answers move the key to this command; closing the question
            // leaves everything as it is so that another key can be pressed.
            const int answer = GetMessageBox().Ask(
                "This shortcut is currently assigned.\nDo you want to re-assign this shortcut?", wxString(),
                wxICON_EXCLAMATION, {"Reassign", "Override"});
            // Either button gives 0 or 1 and goes on; only a negative answer, the closed box,
            // stops here.
            if (answer < 0)
                return;
        }
        // An entry with the same key is overwritten in place, so the key now belongs to this
        // command and the other command loses it; otherwise the entry is appended.
        if (found < table.size()) {
            table[found] = entry;
            keep = found;
        } else {
            table.push_back(entry);
            keep = table.size() - 1;
        }
        m_shortcuts.SetTable(table);
    }

    // Every other entry of the command goes; the last entry takes a removed one's
    // place and is examined in turn.
    for (size_t i = 0; i < table.size();) {
        // Swap-remove: with [A cmd 5, B cmd 7, C cmd 5] and keep 2, A is replaced by C, keep
        // follows to 0, the table becomes [C, B], and index 0 is checked again and kept.
        if (i != keep && table[i].command == entry.command && m_shortcuts.CanRemove(table[i])) {
            const size_t last = table.size() - 1;
            table[i] = table[last];
            if (keep == last)
                keep = i;
            table.pop_back();
            continue;
        }
        ++i;
    }
    // Written again after the removals; with a key the table was already written once above.
    m_shortcuts.SetTable(table);
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
