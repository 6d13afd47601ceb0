// "Customize": the toolbars (shown or hidden, the user's own made, renamed,
// deleted, a toolbar reset to its default buttons), the main menu's commands by
// its categories to put on a toolbar (a button or a drag onto the toolbar's
// list or the toolbar itself) and the toolbar's buttons removed or reordered,
// and the toolbar options. Every change shows on the frame's toolbars at once.
#pragma once

#include "controls/TovDialog.h"

#include <vector>

class CMainFrame;
class wxButton;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;
class wxListBox;
class wxNotebook;

class DlgCustomize : public TovDialog {
public:
    explicit DlgCustomize(CMainFrame* frame);

    int DoModal();

    // One command of a category: the menu's text and the command id.
    struct CommandEntry {
        wxString text;
        int id = 0;
    };
    struct Category {
        wxString name;
        std::vector<CommandEntry> commands;
    };
    // The main menu's categories (its top-level menus) with the commands a
    // toolbar button can carry, read from the frame's menu bar.
    const std::vector<Category>& GetCategories() const { return m_categories; }

    wxNotebook* GetBook() const { return m_book; }
    wxCheckListBox* GetToolbarList() const { return m_barList; }
    wxButton* GetNewButton() const { return m_new; }
    wxButton* GetRenameButton() const { return m_rename; }
    wxButton* GetDeleteButton() const { return m_delete; }
    wxButton* GetResetButton() const { return m_reset; }
    wxListBox* GetCategoryList() const { return m_categoryList; }
    wxListBox* GetCommandList() const { return m_commandList; }
    wxChoice* GetTargetChoice() const { return m_target; }
    wxListBox* GetButtonList() const { return m_buttonList; }
    wxButton* GetAddButton() const { return m_add; }
    wxButton* GetRemoveButton() const { return m_remove; }
    wxButton* GetUpButton() const { return m_up; }
    wxButton* GetDownButton() const { return m_down; }
    wxCheckBox* GetCustomizationCheck() const { return m_customization; }

    // The toolbar the Commands page works on (its id), and the command chosen
    // in the commands list (0 for none).
    int TargetToolbar() const;
    int ChosenCommand() const;

private:
    void ReadCategories();
    void FillToolbarList();
    void FillTargets();
    void FillCommands();
    void FillButtons();
    void UpdateButtons();
    void OnNew();
    // The toolbar chosen in the list, 0 when none is.
    int SelectedToolbar() const;
    // The controls a toolbar holds now (false, or empty, when there is no such toolbar).
    bool ControlsOf(int toolbarId, std::vector<int>* controls) const;
    std::vector<int> ControlsOf(int toolbarId) const;
    void OnRename();
    void OnDelete();
    void OnReset();
    // Puts the chosen command on the target toolbar at `index` (the end for -1).
    void AddCommand(int toolbarId, int index);
    void MoveButton(int by);
    void ChangeControls(int toolbarId, const std::vector<int>& controls, int select);
    // The drag of a command out of the commands list.
    void OnCommandMouse(wxMouseEvent& event);
    void DropCommandAt(const wxPoint& screen);

    CMainFrame* m_frame;
    std::vector<Category> m_categories;
    std::vector<int> m_barIds;  // the toolbar list's rows (and the target choice's)
    wxNotebook* m_book = nullptr;
    wxCheckListBox* m_barList = nullptr;
    wxButton* m_new = nullptr;
    wxButton* m_rename = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_reset = nullptr;
    wxListBox* m_categoryList = nullptr;
    wxListBox* m_commandList = nullptr;
    wxChoice* m_target = nullptr;
    wxListBox* m_buttonList = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_remove = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxCheckBox* m_customization = nullptr;
    wxPoint m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};
