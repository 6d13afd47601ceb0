// The link of a document opened from an FTP server to the server it came from.
//
// The document reads and writes its file only through the link; the FTP layer
// implements it (and finds or restores the connection each time).
#pragma once

#include <wx/string.h>

#include <string>

class RemoteDocumentInfo {
public:
    virtual ~RemoteDocumentInfo() = default;

    // The whole remote file. False with a readable cause.
    virtual bool ReadRemoteFile(const wxString& remotePath, std::string& bytes, wxString& error) = 0;
    // Replaces the remote file with `bytes`; a failed upload leaves the old file.
    // False with a readable cause.
    virtual bool WriteRemoteFile(const wxString& remotePath, const std::string& bytes, wxString& error) = 0;
    // The last read or write failed because the user stopped it.
    virtual bool WasCancelled() const { return false; }
    // The server the file lives on, as the user knows it ("user@host:port").
    virtual wxString GetServerName() const { return wxString(); }
    // How the remote path is shown to the user (a name that is not UTF-8 has
    // bytes that are no text).
    virtual wxString DisplayPath(const wxString& remotePath) const { return remotePath; }
};
