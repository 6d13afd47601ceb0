// The Shortcut Mapper: every command of the main menu by menu, with its key, and
// the Assigning Hotkey dialog that changes the key of one command in the live
// shortcut table. Changes take effect at once; the frame saves the table with
// its shortcut profile when it closes.
#pragma once

#include "controls/ShortcutManager.h"
#include "controls/ModalRunnerHook.h"
#include "controls/TovDialog.h"

#include <wx/textctrl.h>

#include <functional>
#include <vector>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxMenu;
class wxMenuBar;

// One command or pop-up of a menu.
struct KeyMapperControl {
    int id = 0;
    wxString caption;  // as the menu has it, mnemonic included
    bool popup = false;
};

struct KeyMapperCategory {
    wxString title;
    std::vector<KeyMapperControl> controls;
};

// Every single "&" removed, "&&" becoming "&".
wxString StripMnemonic(const wxString& text);

class DlgKeyMapper : public TovDialog, public ModalRunnerHook<DlgKeyMapper> {
public:
    explicit DlgKeyMapper(CShortcutManager& shortcuts);

    // A top-level menu title (without "&") that gives no category.
    void AddExcludedMenu(const wxString& title) { m_excluded.push_back(title); }
    // One category per top-level menu with a submenu; false without a menu bar.
    bool LoadCategoriesFromMenu(const wxMenuBar* menuBar);
    const std::vector<KeyMapperCategory>& GetCategories() const { return m_categories; }

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);

    // Shows the commands of the selected category.
    void FillCommandList();
    // Selects a category row (as a click does) and fills the command list.
    void SelectCategory(int row);
    // The Assigning Hotkey dialog for the command of `row` (a double-click).
    void AssignKey(int row);
    // Restore to Default, after asking.
    void OnRestoreDefaults();

    wxListCtrl* GetCategoryList() const { return m_categoryList; }
    wxListCtrl* GetCommandList() const { return m_commandList; }
    // The command id of a row of the command list.
    int CommandOfRow(int row) const;

private:
    void AddCategoryFromMenu(const wxString& title, const wxMenu* menu);
    int SelectedCategory() const;

    CShortcutManager& m_shortcuts;
    std::vector<KeyMapperCategory> m_categories;
    std::vector<wxString> m_excluded;
    std::vector<KeyMapperControl> m_rows;  // the command list's rows
    wxListCtrl* m_categoryList = nullptr;
    wxListCtrl* m_commandList = nullptr;
    wxButton* m_restore = nullptr;
};

// The new-key box: records the key combination pressed in it.
class CKeyAssignCtrl : public wxTextCtrl {
public:
    CKeyAssignCtrl(wxWindow* parent, wxWindowID id);
    const ShortcutEntry& GetShortcut() const { return m_entry; }
    void SetShortcut(const ShortcutEntry& entry);

private:
    void OnKeyDown(wxKeyEvent& event);
    ShortcutEntry m_entry;
};

class DlgKeyAssign : public TovDialog, public ModalRunnerHook<DlgKeyAssign> {
public:
    DlgKeyAssign(CShortcutManager& shortcuts, const KeyMapperControl& control, const wxString& existingKey);

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);

    // OK: assigns the new key (none: the command loses its keys) and closes,
    // unless the user leaves a conflict open.
    void OnOK();

    wxTextCtrl* GetExistingKeyBox() const { return m_existing; }
    CKeyAssignCtrl* GetNewKeyBox() const { return m_newKey; }

private:
    CShortcutManager& m_shortcuts;
    KeyMapperControl m_control;
    wxString m_existingText;
    wxTextCtrl* m_existing = nullptr;
    CKeyAssignCtrl* m_newKey = nullptr;
};
