// File associations on a freedesktop desktop.
//
// The editor's desktop entry ("quillet_editor.desktop" in the user's applications
// folder) lists the MIME types it opens; the user's "mimeapps.list" names it as the
// default application of each associated type. The default an association replaced
// is kept in the list's group "<ProgID>_Backup" ("QuEditor.File_Backup") and put
// back when the association is removed. The "open with" entry for every file is
// the desktop entry offering itself for "application/octet-stream", the type every
// file type derives from.
//
// An extension is turned into a MIME type through the shared MIME database; an
// extension the database does not know gets a type of the editor's own
// ("text/x-quillet-editor-<ext>") in the user's MIME package "quillet-editor.xml".
//
// Everything is written inside the user's XDG folders, each file replaced
// atomically. A desktop entry has one command, so the verb of an association is
// accepted and has no effect of its own.
#pragma once

#include "core/FileAssociationManager.h"

#include <wx/string.h>

#include <string>

// One argument of a desktop entry's Exec line, quoted and escaped so that the
// entry's reader gives back exactly `argument`.
std::string QuoteDesktopExecArgument(const std::string& argument);
// False for text a line of a key file cannot carry (a line break, a zero byte).
bool FitsDesktopEntryLine(const std::string& text);

class DesktopAssociations : public FileAssociationManager {
public:
    // `executable`: the program the desktop entry runs; empty for the running one.
    explicit DesktopAssociations(const wxString& executable = wxString());

    bool IsAssociated(const wxString& extension, const wxString& verb) override;
    bool Associate(const wxString& extension, const wxString& verb, bool backup) override;
    bool Unassociate(const wxString& extension) override;
    // The extension's MIME type; the extension itself when it has none yet.
    wxString AssociationName(const wxString& extension) override;
    // Without messages (reading the settings brings the entry in line this way).
    bool RegisterShellOpenWith(bool on) override { return RegisterShellOpenWith(on, false); }
    // With `showErrors`, a failure is also shown in a message box.
    bool RegisterShellOpenWith(bool add, bool showErrors);
    bool IsShellOpenWithRegistered() override;
    wxString GetLastError() const override { return m_lastError; }

    // The desktop entry's command: the quoted executable and "%F".
    wxString GetCommand() const;
    // The MIME type of an extension (".txt"); with `create`, an unknown extension
    // gets the editor's own type. Empty when there is none (or it could not be made).
    wxString MimeTypeFor(const wxString& extension, bool create);

    static wxString DesktopEntryId();    // "quillet_editor.desktop"
    static wxString DesktopEntryPath();  // $XDG_DATA_HOME/applications/quillet_editor.desktop
    static wxString MimeAppsListPath();  // $XDG_CONFIG_HOME/mimeapps.list
    static wxString MimePackagePath();   // $XDG_DATA_HOME/mime/packages/quillet-editor.xml

    // Extensions that the files could not carry safely are refused.
    static bool IsValidExtension(const wxString& extension);

private:
    wxString BackupGroup() const;
    // Writes the desktop entry with `mimeType` among its types (the class of the
    // association); false with the cause in the last error.
    bool RegisterFileClass(const wxString& mimeType);
    // Rewrites the desktop entry with `addType` added to and `removeType` taken
    // from its associated types; `openWith` -1 keeps the "open with" switch, 0 and 1
    // set it. An entry left with nothing to offer is removed.
    bool UpdateDesktopEntry(const wxString& addType, const wxString& removeType, int openWith);
    bool Fail(const wxString& text, bool show);

    wxString m_executable;
    wxString m_lastError;
};
