// Documents opened from the FTP pane: their link to the server, and the opening
// of a remote file as an editor document.
#pragma once

#include "core/FileOperations.h"
#include "editor/RemoteDocumentInfo.h"
#include "ftp/FtpProfile.h"

#include <cstdint>

class FtpConnection;
class PanFTP;
class wxDocTemplate;
class wxDocument;

// The link of a remote document: the pane whose connection it borrows, and its
// own copy of the profile it was opened with (later changes to the profile do not
// reach it).
class RealRemoteDocumentInfo : public RemoteDocumentInfo {
public:
    RealRemoteDocumentInfo(PanFTP* pane, const TalFtpProfile& profile);

    // A live connection to the document's server: the pane's, when it serves this
    // server (reconnected when it died and the pane reconnects automatically);
    // otherwise the user is asked whether to reconnect the pane to the document's
    // server. Null when there is none.
    FtpConnection* GetConnection();

    bool ReadRemoteFile(const wxString& remotePath, std::string& bytes, wxString& error) override;
    bool WriteRemoteFile(const wxString& remotePath, const std::string& bytes, wxString& error) override;

    const TalFtpProfile& GetProfile() const { return m_profile; }

private:
    PanFTP* m_pane;
    std::uint64_t m_connectionId = 0;  // the connection last used (ids are never reused)
    TalFtpProfile m_profile;
};

// The server link of `doc` when it is a document opened from an FTP server.
RealRemoteDocumentInfo* GetRemoteDocumentInfo(wxDocument* doc);

// True when `doc` is the remote file `remotePath` on `server` (same host,
// effective port and user; the path compared exactly, as servers do).
bool IsRemoteDocumentOf(wxDocument* doc, const TalFtpProfile& server, const wxString& remotePath);

// The file operations of the shared dialogs over a live connection. Remembers
// whether the server failed a request, so that a refusal can be told from a
// cancelled dialog.
class FtpFileOperations : public IFtpFileConnection {
public:
    explicit FtpFileOperations(FtpConnection* connection) : m_connection(connection) {}

    Lookup FindFile(const wxString& remotePath) override;
    bool RenameFile(const wxString& from, const wxString& to) override;
    bool RemoveFile(const wxString& remotePath) override;

    bool Failed() const { return m_failed; }

private:
    FtpConnection* m_connection;
    bool m_failed = false;
};

// Opens `remotePath` of the pane's server as a document of `docTemplate`, or
// activates the document already open for it. Null when it cannot be read (the
// failure is shown).
wxDocument* OpenRemoteDocument(wxDocTemplate* docTemplate, const wxString& remotePath, bool makeVisible,
                               bool readOnly, const TalFtpProfile& profile, PanFTP* pane);

// "Save to FTP...": asks for a path on the connected server (the current folder
// joined with the document's file name is offered) and uploads a copy of the
// document there in its own encoding. The document itself does not change.
bool SaveDocumentToFtp(PanFTP* pane, wxDocument* document);
