// Renaming and deleting files for the file panes, local and on FTP servers, with
// the same questions and messages everywhere.
#pragma once

#include <wx/string.h>

// What the remote operations need of an FTP connection. The FTP pane's connection
// implements it; every call goes to the server (no cached listings).
class IFtpFileConnection {
public:
    enum class Lookup { Exists, Missing, Failed };

    virtual ~IFtpFileConnection() = default;
    virtual Lookup FindFile(const wxString& remotePath) = 0;
    // True when the server agreed.
    virtual bool RenameFile(const wxString& from, const wxString& to) = 0;
    virtual bool RemoveFile(const wxString& remotePath) = 0;
};

// Asks for a new name and renames the file. An existing file of the new name is
// never replaced without asking. Returns the new path, or empty when cancelled or
// when the rename failed (the failure is shown).
wxString RenameFileWithDialog(const wxString& path);

// "Move these N items to the Trash?"; true unless the user declined.
bool ConfirmRecycleItems(size_t count);

// Moves the file to the trash, asking first unless `quiet`. True when it was moved;
// a failure is shown.
bool RecycleFile(const wxString& path, bool quiet = false);

// Asks for a new name and renames the remote file. Empty when there is no
// connection, when cancelled, when the name did not change, when the name exists
// on the server (shown), or on any failure.
wxString RenameFtpFileWithDialog(IFtpFileConnection* connection, const wxString& remotePath);

// Asks, then removes the remote file. False without a connection (nothing shown),
// when cancelled, or when the server refused (shown).
bool DeleteFtpFile(IFtpFileConnection* connection, const wxString& remotePath);
