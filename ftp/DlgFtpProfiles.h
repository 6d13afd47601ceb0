// The FTP Profile Manager: adds, copies, deletes and renames the saved FTP
// profiles and edits their fields; OK keeps the list, Connect keeps it and
// connects the FTP pane with the selected profile.
#pragma once

#include "ftp/FtpProfile.h"

#include "controls/TovDialog.h"

class PanFTP;
class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class DlgFtpProfiles : public TovDialog {
public:
    // `pane` (may be null) is the pane Connect connects.
    DlgFtpProfiles(wxWindow* parent, PanFTP* pane);

    // ---- What the buttons do (also called by tests) ---------------------------------
    // Adds a profile waiting for its name (the row's label is being edited).
    void Add();
    void Copy();
    void Delete();
    void Rename();
    // Ends the label edit of `row`: `text` is the new name, or none when cancelled.
    void FinishLabelEdit(long row, const wxString* text);
    // Ends an in-place rename that is under way (keeping what was typed, as
    // Enter does) or that ended and waits to be applied, and applies it: every
    // button does this before it acts.
    void SettleLabelEdit();
    // OK: the fields are stored, the list replaces the saved profiles and is
    // written when it changed. False (the dialog stays) when a field is invalid.
    bool Apply();
    // Connect: Apply, then the pane connects with the selected profile.
    bool Connect();
    // Makes `row` the selected row, storing the fields of the profile shown first;
    // false when they are invalid (the old row stays selected).
    bool SelectRow(long row);

    const TalFtpProfileArray& GetWorkingProfiles() const { return m_profiles; }
    int GetCurrentIndex() const { return m_current; }
    bool IsModified() const { return m_modified; }
    wxListCtrl* GetList() const { return m_list; }
    wxTextCtrl* HostEdit() const { return m_host; }
    wxTextCtrl* PortEdit() const { return m_port; }
    wxTextCtrl* UserEdit() const { return m_user; }
    wxTextCtrl* PasswordEdit() const { return m_password; }
    wxTextCtrl* PathEdit() const { return m_path; }
    wxCheckBox* SavePasswordBox() const { return m_savePassword; }
    wxCheckBox* PassiveBox() const { return m_passive; }

    // The profile the last Connect used (kept for the life of the process).
    static TalFtpProfile& ConnectionProfile();

private:
    void FillList();
    long RowOfIndex(int index) const;
    void AddAndName(const TalFtpProfile& profile, const wxString& rowText);
    bool StoreFields();
    void LoadFields();
    void UpdateControlStates();
    void OnSelected(wxListEvent& event);
    void OnBeginLabelEdit(wxListEvent& event);
    void OnEndLabelEdit(wxListEvent& event);
    // A rename that ended, applied to the profile at `index`: `text` is the new
    // name, or none when it was cancelled.
    void ApplyName(int index, const wxString* text, bool adding, const wxString& oldName);
    void ApplyPendingEdit();
    void OnFieldChanged(wxCommandEvent& event);
    void OnSavePasswordClicked(wxCommandEvent& event);

    PanFTP* m_pane;
    TalFtpProfileArray m_profiles;
    int m_current = -1;
    bool m_adding = false;
    bool m_deleting = false;
    bool m_loading = false;
    bool m_finishing = false;
    bool m_modified = false;
    wxString m_oldName;
    // The in-place rename under way (active), or the one that ended and is
    // applied once the list has finished with it (pending). It is kept by the
    // profile's index: the rows are filled again when a name changes.
    struct LabelEdit {
        bool active = false;
        bool pending = false;
        int index = -1;
        bool adding = false;
        wxString oldName;
        bool cancelled = false;
        wxString text;
    };
    LabelEdit m_edit;

    wxListCtrl* m_list = nullptr;
    wxButton* m_copyButton = nullptr;
    wxButton* m_deleteButton = nullptr;
    wxButton* m_renameButton = nullptr;
    wxButton* m_connectButton = nullptr;
    wxTextCtrl* m_host = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxCheckBox* m_savePassword = nullptr;
    wxCheckBox* m_passive = nullptr;
};
