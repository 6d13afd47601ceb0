// A dialog with a tree of page titles on the left and one page at a time on the
// right, a bold caption above the page and OK, Cancel and Apply below. Pages are
// child panels derived from DlgWizardPane; a subclass creates them, adds them
// with AddPage and owns them.
#pragma once

#include "controls/TovDialog.h"

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <vector>

class wxButton;
class wxStaticText;

class DlgWizardPane : public wxPanel {
public:
    DlgWizardPane() = default;
    bool Create(wxWindow* parent, const wxString& title, const wxRect& rect = wxRect());

    // The window that receives the OK and Cancel commands that reach the page;
    // without one the page ignores them (it never ends the dialog itself).
    void SetHostWindow(wxWindow* host) { m_host = host; }
    wxWindow* GetHostWindow() const { return m_host; }

    const wxString& GetHelpTopic() const { return m_helpTopic; }
    void SetHelpTopic(const wxString& topic) { m_helpTopic = topic; }

protected:
    virtual void OnOK();
    virtual void OnCancel();

private:
    void OnButton(wxCommandEvent& event);

    wxWindow* m_host = nullptr;
    wxString m_helpTopic = "Welcome.html";
};

class DlgWizard2 : public TovDialog {
public:
    DlgWizard2() = default;
    // Creates the window and its controls (the OnInitDialog step of the layout).
    bool Create(wxWindow* parent, const wxString& title);

    // Appends `page` (a child window of this dialog carrying its title as its
    // label) under `parent` (an invalid item: the tree root). Returns the new item.
    wxTreeItemId AddPage(const wxTreeItemId& parent, DlgWizardPane* page);
    // Hides every page and shows this one on the page frame.
    void ShowPage(DlgWizardPane* page);

    // The page of a tree item, or null.
    DlgWizardPane* PageOfItem(const wxTreeItemId& item) const;
    // The page of the selected item, or of its first child when it has none.
    DlgWizardPane* SelectedPage() const;

    const std::vector<DlgWizardPane*>& GetPages() const { return m_pages; }
    wxTreeCtrl* GetTree() const { return m_tree; }
    wxStaticText* GetCaption() const { return m_caption; }
    wxButton* GetApplyButton() const { return m_apply; }
    wxButton* GetRestoreButton() const { return m_restore; }
    wxButton* GetReloadButton() const { return m_reload; }
    // The rectangle every page is shown in (client pixels).
    wxRect GetPageFrameRect() const;

    // The help topic F1 opens: the selected page's, else the dialog's own.
    wxString CurrentHelpTopic() const;
    bool ShowHelp() override;

    // Apply button; the base only says so.
    virtual void Apply();
    // Restore to Default button; nothing in the base.
    virtual void RestoreDefaults() {}
    // Tree selection changed.
    virtual void ShowSelectedPage();

protected:
    std::vector<DlgWizardPane*> m_pages;  // not owned
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_caption = nullptr;
    wxWindow* m_pageFrame = nullptr;
    CSeparator* m_separator = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_cancel = nullptr;
    wxButton* m_restore = nullptr;
    wxButton* m_reload = nullptr;
};
