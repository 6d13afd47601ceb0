// What the FTP pane needs of the window around it. The pane works with a default
// that uses plain wx windows; the main frame (or a test) may hand it its own.
#pragma once

#include <wx/string.h>

class TalFtpProfile;
class wxDocument;
class wxDocTemplate;
class wxWindow;

class IFtpPaneHost {
public:
    virtual ~IFtpPaneHost() = default;

    // Pane 0 of the main window's status bar.
    virtual void SetStatusText(const wxString& text) = 0;
    // A pane command begins: the message an earlier command left goes, as for
    // a menu command, also the one the bar keeps to show again once the help
    // of a tool or menu item under the pointer goes.
    virtual void ClearStatusText() = 0;
    // The caption of the docking pane that holds `pane`.
    virtual void SetPaneTitle(wxWindow* pane, const wxString& title) = 0;
    // Shows the docking pane that holds `pane` (in its group, when panes sit in
    // groups), as the View menu does.
    virtual void ShowPane(wxWindow* pane) = 0;
    // The input box with `caption`: `text` in and out; `password` hides the typed
    // characters. False when cancelled.
    virtual bool AskText(const wxString& caption, const wxString& prompt, bool password, wxString& text) = 0;
    // A new name for an entry (a name only: no folder part). `name` in and out.
    // False when cancelled.
    virtual bool AskName(const wxString& caption, wxString& name) = 0;
    // New permissions for `name`, shown and returned as "-rwxr-xr-x". False when
    // cancelled.
    virtual bool AskPermissions(const wxString& name, wxString& permissions) = 0;
    // The local file to save a download to, or empty when cancelled.
    virtual wxString AskSavePath(const wxString& fileName) = 0;
    // The open document of `path` (its window brought to the front with
    // `activate`), or null.
    virtual wxDocument* FindDocument(const wxString& path, bool activate) = 0;
    // The open document of `remotePath` on `server` (same host, effective port
    // and user), or null. Documents are never told apart by their titles.
    virtual wxDocument* FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                           bool activate) = 0;
    // The list of open documents changed (names or paths).
    virtual void DocumentsChanged() = 0;
    // The template remote files open with: the application's first one, or null.
    virtual wxDocTemplate* GetRemoteTemplate() = 0;
};

// The host used when none was set: the top window's status bar and docking
// manager, plain wx dialogs over the top window, the documents of the document
// manager and its first template.
class DefaultFtpPaneHost : public IFtpPaneHost {
public:
    void SetStatusText(const wxString& text) override;
    void ClearStatusText() override;
    void SetPaneTitle(wxWindow* pane, const wxString& title) override;
    void ShowPane(wxWindow* pane) override;
    bool AskText(const wxString& caption, const wxString& prompt, bool password, wxString& text) override;
    bool AskName(const wxString& caption, wxString& name) override;
    bool AskPermissions(const wxString& name, wxString& permissions) override;
    wxString AskSavePath(const wxString& fileName) override;
    wxDocument* FindDocument(const wxString& path, bool activate) override;
    wxDocument* FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                   bool activate) override;
    void DocumentsChanged() override {}
    wxDocTemplate* GetRemoteTemplate() override;
};

IFtpPaneHost& GetDefaultFtpPaneHost();
