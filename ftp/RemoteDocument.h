// Documents opened from the FTP pane: their link to the server, and the opening
// of a remote file as an editor document.
#pragma once

#include "core/FileOperations.h"
#include "editor/RemoteDocumentInfo.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpProfile.h"

#include <cstdint>
#include <memory>

class FtpConnection;
class FtpSession;
class PanFTP;
class wxDocTemplate;
class wxDocument;

// The link of a remote document: the FTP session it shares with the pane, and
// its own copy of the profile it was opened with (later changes to the profile
// do not reach it). Reading and saving go through the session's worker; the
// pane need not exist.
class RealRemoteDocumentInfo : public RemoteDocumentInfo {
public:
    RealRemoteDocumentInfo(std::shared_ptr<FtpSession> session, const TalFtpProfile& profile);

    // The session, when its connection serves the document's server
    // (reconnected when it died and automatic reconnection is on); otherwise the
    // user is asked whether to reconnect the session to the document's server.
    // Null when there is no connection.
    FtpSession* GetConnection();

    bool ReadRemoteFile(const wxString& remotePath, std::string& bytes, wxString& error) override;
    bool WriteRemoteFile(const wxString& remotePath, const std::string& bytes, wxString& error) override;
    bool WasCancelled() const override { return m_cancelled; }
    wxString GetServerName() const override;
    wxString DisplayPath(const wxString& remotePath) const override;

    const TalFtpProfile& GetProfile() const { return m_profile; }
    FtpSession& GetSession() const { return *m_session; }
    // The last read could not confirm that the whole file arrived.
    bool WasLastReadUnconfirmed() const { return m_unconfirmed; }

private:
    std::shared_ptr<FtpSession> m_session;
    std::uint64_t m_connectionId = 0;  // the connection last used (ids are never reused)
    TalFtpProfile m_profile;
    bool m_unconfirmed = false;
    bool m_toldInPlace = false;
    FtpFileStamp m_stamp;  // the file as the last read or save left it on the server
    bool m_cancelled = false;
};

// What a failed save tells the user: why it failed (a lost link as such, naming
// the file) and what became of the server's copy.
wxString DescribeFailedSave(const wxString& remotePath, const FtpError& failure, const FtpSaveReport& report);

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
    // Over the session's connection (none: every request fails).
    explicit FtpFileOperations(FtpSession* session) : m_session(session) {}

    Lookup FindFile(const wxString& remotePath) override;
    bool RenameFile(const wxString& from, const wxString& to) override;
    bool RemoveFile(const wxString& remotePath) override;

    bool Failed() const { return m_failed; }

private:
    FtpSession* m_session;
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
