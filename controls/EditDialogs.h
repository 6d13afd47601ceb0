// Dialogs that edit one small piece of data each: the favourite files and
// folders, the Unix permissions of a remote file.
#pragma once

#include "controls/TovDialog.h"

#include <array>

class TovQEditorListBox;
class wxCheckBox;
class wxStaticText;

// "Edit Favorites": the settings' list of favourite paths, edited on a copy and
// stored on OK.
class DlgEditFavorite : public TovDialog {
public:
    DlgEditFavorite();

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);

    // The buttons.
    void OnAddFolder();
    void OnAddFile();
    void OnRemove();
    void OnUp();
    void OnDown();
    void OnNew();
    void OnReload();
    // Stores the rows (first of equal ones only) as the favourites; true.
    bool Confirm();

    TovQEditorListBox* GetList() const { return m_list; }
    // The row whose path the tooltip shows for the mouse at `point` (list client
    // coordinates), -1 below the last row.
    int UpdateTooltip(const wxPoint& point);
    const wxString& GetTooltipText() const { return m_tipText; }

private:
    void FillList();

    TovQEditorListBox* m_list = nullptr;
    int m_lastTipRow = -1;
    wxString m_tipText;
};

// "Permissions - <file>": nine check boxes over a permission string such as
// "-rw-r--r--"; "Change" gives the new string.
class DlgChmod : public TovDialog {
public:
    DlgChmod(const wxString& permissions, const wxString& fileName);

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);

    // Rebuilds the string from the boxes (the entry type is kept).
    void OnCheckChanged();
    bool Confirm();

    const wxString& GetPermissions() const { return m_permissions; }
    wxCheckBox* GetBox(int k) const { return m_boxes[k]; }
    wxString GetShownText() const;

private:
    wxString m_permissions;
    wxString m_fileName;
    std::array<wxCheckBox*, 9> m_boxes{};
    wxStaticText* m_text = nullptr;
};
