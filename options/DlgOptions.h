// The configuration dialog: every option page in a tree, OK, Cancel and Apply,
// Restore to Default and Reload from Saved for the page on show, and Export and
// Import of the whole settings file.
#pragma once

#include "controls/ModalRunnerHook.h"

#include "options/DlgOptionsBase.h"
#include "options/DlgWizard2.h"

#include <functional>
#include <memory>

class CSettingsSnapshot;

class DlgOptions : public DlgWizard2, public ModalRunnerHook<DlgOptions> {
public:
    DlgOptions();
    ~DlgOptions() override;

    // "ftp" or "reformat" (case ignored) open on that page; anything else on the
    // first page.
    void SetStartPage(const wxString& name) { m_startPage = name; }

    // Creates the window, its pages and the tree, and selects the start page.
    bool Create(wxWindow* parent);
    // Creates the dialog when needed and runs it modally: wxID_OK or wxID_CANCEL.
    int DoModal(wxWindow* parent);

    // Asks every page to save and writes settings.xml; false when a page refused
    // (that page is shown) or the file could not be written (the user is told).
    bool SaveSettings();

    void OnOK();
    void OnCancel();
    void Apply() override;
    void RestoreDefaults() override;
    void ReloadFromSaved();
    void ShowSelectedPage() override;
    void OnExport();
    void OnImport();

    // The pages in tree order.
    const std::vector<DlgOptionsBase*>& GetOptionPages() const { return m_optionPages; }
    DlgOptionsBase* FindPage(const wxString& title) const;
    bool IsImported() const { return m_imported; }
    wxButton* GetExportButton() const { return m_export; }
    wxButton* GetImportButton() const { return m_import; }
    // The caption path of the selected page ("Appearance > Menu").
    wxString GetCaptionText() const;

    // Replaces the file dialogs of Export (save true) and Import; the answer is the
    // chosen path, empty when cancelled. Empty restores the real dialogs.
    using FileChooser = std::function<wxString(bool save, const wxString& folder)>;
    static void SetFileChooser(FileChooser chooser);

private:
    void AddOptionPage(DlgOptionsBase* page, const wxTreeItemId& parent, wxTreeItemId* item = nullptr);
    DlgOptionsBase* ActionPage() const;
    void ApplyToEditorViews();
    void FitPages();

    std::vector<DlgOptionsBase*> m_optionPages;
    wxString m_startPage;
    wxButton* m_export = nullptr;
    wxButton* m_import = nullptr;
    bool m_imported = false;
    // The settings object as it was before the first import of this run.
    std::unique_ptr<CSettingsSnapshot> m_beforeImport;
};
