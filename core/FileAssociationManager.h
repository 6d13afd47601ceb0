// Makes the editor the handler of file extensions for the current user.
//
// This header is the interface the settings and the file-association options work
// against; the desktop-specific store implements it and is installed at start-up.
// Until one is installed, GetFileAssociationManager gives a manager that reports
// nothing as associated and changes nothing.
#pragma once

#include <wx/string.h>

#include <memory>

class FileAssociationManager {
public:
    virtual ~FileAssociationManager() = default;

    // True when files with `extension` (".txt") open with the editor for `verb`.
    virtual bool IsAssociated(const wxString& extension, const wxString& verb) = 0;
    // Makes the editor the extension's handler for the verb; true on success.
    virtual bool Associate(const wxString& extension, const wxString& verb, bool backup) = 0;
    // Removes what Associate wrote, putting back the previous handler.
    virtual bool Unassociate(const wxString& extension) = 0;
    // The name the store keeps the extension's association under. Extensions of
    // one name are associated and unassociated together (".cc", ".cpp" and ".cxx"
    // are one file type on the desktop); here each extension is its own.
    virtual wxString AssociationName(const wxString& extension) { return extension; }

    // The file manager's entry that opens any file with the editor: created (on) or
    // removed (off); true on success. The do-nothing manager has no such entry.
    virtual bool RegisterShellOpenWith(bool on) { (void)on; return true; }
    // True when that entry exists and opens files with this executable.
    virtual bool IsShellOpenWithRegistered() { return false; }
    // Why the last operation failed; empty after one that succeeded.
    virtual wxString GetLastError() const { return wxString(); }

    // The file class name ("QuEditor.File") and its description ("Quillet Editor
    // File"); empty until start-up names them.
    void SetProgId(const wxString& progId) { m_progId = progId; }
    const wxString& GetProgId() const { return m_progId; }
    void SetDescription(const wxString& description) { m_description = description; }
    const wxString& GetDescription() const { return m_description; }

private:
    wxString m_progId;
    wxString m_description;
};

// The process-wide manager.
FileAssociationManager* GetFileAssociationManager();
// Installs the manager (or, with null, the do-nothing one); returns the previous one.
std::unique_ptr<FileAssociationManager> SetFileAssociationManager(std::unique_ptr<FileAssociationManager> manager);
// Installs the desktop's association store (DesktopAssociations) unless a manager
// other than the do-nothing one is installed already.
void InstallDesktopFileAssociations();
