// Small reusable list and combo controls of the dialogs and panes: a list box
// whose entries can be typed in place, moved, browsed and copied; the combo
// base whose drop-down fits its items; the FTP pane's location combo; and a
// report list whose rows carry a drop-down of shell actions.
#pragma once

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/event.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <vector>

class wxMenu;
class TalFileType;

// Sent (as a command event, propagating to the parents) by a row combo of the
// association list with the row in GetInt(), and by the location combo with 0,
// when the user picks an entry.
wxDECLARE_EVENT(EVT_COMBO_SELCHANGED, wxCommandEvent);
// Sent by a list box after its in-place editor committed an entry.
wxDECLARE_EVENT(EVT_LISTBOX_EDIT_COMMIT, wxCommandEvent);

class TovListBox;

// The in-place editor that a list box opens over an entry being typed. It stands
// on the list box's parent, over the entry's row, and the entry is taken out of
// the list until the commit puts the typed text back.
class CLBEditorWnd : public wxTextCtrl {
public:
    explicit CLBEditorWnd(TovListBox* listBox);
    ~CLBEditorWnd() override;

    // Starts editing row `row` (0 to count - 1); false, and nothing is created,
    // for any other row.
    bool StartEdit(int row);
    // Takes the trimmed text into the list at the row (an empty text drops the
    // entry); with path checking a text that names nothing on disk is refused
    // and the editor keeps the focus. Then the editor goes away.
    void Commit();
    // Closes without putting anything back.
    void Discard();
    // The focus went to `next` (may be null): a tree drops the entry, the
    // dialog's Cancel button cancels the dialog, anything else commits.
    void OnFocusLost(wxWindow* next);

    int GetRow() const { return m_row; }
    bool IsClosed() const { return m_closed; }

private:
    void OnCharHook(wxKeyEvent& event);
    void Close();
    friend class TovListBox;

    int m_row = -1;
    TovListBox* m_listBox;
    bool m_committing = false;
    bool m_checkPath = true;
    bool m_closed = false;
};

class TovListBox : public wxListBox {
public:
    TovListBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxLB_SINGLE);
    ~TovListBox() override;

    // False while an entry added with New is being typed.
    bool idle = true;
    // A typed entry must name an existing file or folder.
    bool checkPaths = true;

    // Appends the text and, when no editor is open, starts typing it in place.
    void AddAndEditItem(const wxString& text);
    void MoveSelectedUp();
    void MoveSelectedDown();
    void ForgetEditor() { m_editor = nullptr; }
    // The editor is going away with its window (the dialog closes).
    void EditorGone(CLBEditorWnd* editor)
    {
        if (m_editor == editor)
            m_editor = nullptr;
    }
    CLBEditorWnd* GetEditor() const { return m_editor; }

    // The rectangle of a row in the list's client coordinates.
    wxRect GetRowRect(int row) const;

    // The context-menu commands.
    void OnBrowse();
    void OnAdd();
    void OnNew();
    // The selected entry onto the clipboard; false (after telling the user) when
    // the clipboard refused it.
    bool OnCopy();

    // Right-button selection: the row nearest the point, or none outside.
    void SelectAt(const wxPoint& point);

protected:
    CLBEditorWnd* m_editor = nullptr;

private:
    void OnRightDown(wxMouseEvent& event);
};

// The list box with the context menu "Browse", "Add", "New", "Copy".
class TovQEditorListBox : public TovListBox {
public:
    TovQEditorListBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxLB_SINGLE);

    // The menu as shown (the caller deletes it); Browse and Copy only with a selection.
    wxMenu* CreateContextMenu();
    // Runs one of the menu's commands.
    void RunCommand(int id);

    // The menu's own item ids: the choice comes back from the menu itself and
    // never travels as a command, so they cannot meet the program's commands.
    enum : int { ID_BROWSE = 1, ID_ADD, ID_NEW, ID_COPY };

private:
    void OnContextMenu(wxContextMenuEvent& event);
};

// The combo base of the dialogs: remembers its longest item, and its drop-down
// shows up to ten items and is as wide as that item.
class TovComboBox : public wxComboBox {
public:
    TovComboBox(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxString(),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // The longest text added so far; never shortened when items go.
    const wxString& GetLongestText() const { return m_longest; }
    // Measures the drop-down for the current items (at most ten rows high, at
    // least as wide as the control); `extraWidth` pixels are added to the text.
    void FitDropDown(int extraWidth = 10);
    int GetDropDownRows() const { return m_dropRows; }
    int GetDropDownWidth() const { return m_dropWidth; }

protected:
    // Added to the longest text's width when the list drops down.
    int m_extraWidth = 10;

    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void** clientData,
                      wxClientDataType type) override;

private:
    wxString m_longest;
    int m_dropRows = 0;
    int m_dropWidth = 0;
};

// The location combo of the FTP pane: Enter sends wxID_OK to the owner, Escape
// closes the list or sends wxID_CANCEL, a picked entry sends EVT_COMBO_SELCHANGED.
class TovFtpLocationCombo : public TovComboBox {
public:
    TovFtpLocationCombo(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& value = wxString(),
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // What the keys run; true when the key was taken.
    bool HandleKey(int keyCode);
    bool IsListShown() const { return m_listShown; }

private:
    void SendToOwner(wxEventType type, int id, int row);
    bool m_listShown = false;
};

// The drop-down of one row of the association list: "Open" and "Edit".
class ComboBoxItem : public wxChoice {
public:
    ComboBoxItem(wxWindow* parent, int row, const wxPoint& pos, const wxSize& size);
    int row;
    int column = 1;
};

// A report list whose rows carry a drop-down of the shell actions ("Open",
// "Edit") in column 1. Each row's item data is its TalFileType record.
class TovFileAssociationListCtrl : public wxListCtrl {
public:
    TovFileAssociationListCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize);
    ~TovFileAssociationListCtrl() override;

    void AddRowComboBox(int row);
    ComboBoxItem* FindRowComboBox(int row) const;
    void RepositionComboBoxes();
    // Deletes the row; the remaining combos show the rows they stand on.
    bool DeleteRow(long row);
    bool DeleteAllRows();
    size_t GetComboCount() const { return m_combos.size(); }

private:
    TalFileType* RowType(int row) const;
    std::vector<ComboBoxItem*> m_combos;
};
