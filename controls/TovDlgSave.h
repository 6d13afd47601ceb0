// "Save Files": which of the documents about to close should be saved. One row
// per document, all checked at first; each row's tooltip is the document's full
// path. The caller saves the checked rows and marks the others not to be saved.
#pragma once

#include "controls/TovDialog.h"

#include <vector>

class wxCheckListBox;

class TovDlgSave : public TovDialog {
public:
    TovDlgSave();

    // The rows, in the order they are listed: the texts and the full paths
    // (empty for a document without one). Set before Create.
    void SetRows(const std::vector<wxString>& titles, const std::vector<wxString>& paths);

    bool Create(wxWindow* parent);
    // wxID_OK with the checks in GetChecked ("Discard All" clears them all), or
    // wxID_CANCEL.
    int DoModal(wxWindow* parent);

    // What the buttons run.
    void SelectAll();
    void DeselectAll();
    void DiscardAll();
    bool Confirm();

    const std::vector<bool>& GetChecked() const { return m_checked; }
    wxCheckListBox* GetList() const { return m_list; }

    // The tooltip for the mouse at `point` (list client coordinates): the path of
    // the row under it, empty below the last row. Returns the row, or -1.
    int UpdateTooltip(const wxPoint& point);
    const wxString& GetTooltipText() const { return m_tipText; }

private:
    std::vector<wxString> m_titles;
    std::vector<wxString> m_paths;
    std::vector<bool> m_checked;
    wxCheckListBox* m_list = nullptr;
    int m_lastTipRow = -1;
    wxString m_tipText;
};

// The Save Files dialog over the main window (what the save-before-close walk
// runs): returns wxID_OK with `checked` set per row, or wxID_CANCEL.
int ShowSaveFilesDialog(const std::vector<wxString>& titles, const std::vector<wxString>& paths,
                       std::vector<bool>& checked);
