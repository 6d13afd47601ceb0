/*
 * Links editor documents to files on an FTP server. OpenRemoteDocument attaches a
 * RealRemoteDocumentInfo to a new document; its reads and writes get a usable session through
 * GetConnection, which may reconnect or ask the user, and then run the transfer on the session as
 * a lambda over the FtpConnection. The info keeps the file's stamp from the last read or save so
 * that a later save can tell whether someone else changed the file. It also notes a read whose
 * length could not be confirmed, which makes the document read-only. FtpFileOperations adapts the
 * session to the shared file dialogs, and SaveDocumentToFtp uploads a copy of any document.
 */
#include "ftp/RemoteDocument.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "editor/ChildFrame.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/PanFTP.h"
#include "ftp/FtpSession.h"

#include <wx/docview.h>
#include <wx/stc/stc.h>

#include <algorithm>

// For a cancelled save the reason is left out and only the state of the server's copy remains. A
// lost link with an untouched copy gives two lines: the lost-connection sentence, then "The file
// on the server was kept as it was."
wxString DescribeFailedSave(const wxString& remotePath, const FtpError& failure, const FtpSaveReport& report)
{
    const wxString shown = RemoteDisplayName(remotePath);
    wxString text;
    if (IsConnectionLost(failure))
        text = "The connection to the FTP server was lost while \"" + shown + "\" was being saved.";
    else if (failure.code == ftperr::kCancelled)
        text = wxString();
    else
        text = DescribeFtpFailure(wxString(), wxString(), failure);
    wxString copy;
    switch (report.serverCopy) {
    case FtpSaveReport::ServerCopy::Untouched:
        copy = "The file on the server was kept as it was.";
        break;
    case FtpSaveReport::ServerCopy::PutBack:
        copy = "The file on the server was written in place; its old text was put back.";
        break;
    case FtpSaveReport::ServerCopy::Incomplete:
        copy = report.keptAt.empty()
                   ? wxString("The file on the server is now incomplete, and its old text could not be kept.")
                   : "The file on the server is now incomplete; the old text is kept at " + report.keptAt + ".";
        break;
    }
    return text.empty() ? copy : text + "\n" + copy;
}

// The connection id is taken at construction, or 0 when the session or its connection is missing.
// In that case the first GetConnection cannot match by id and falls back to comparing servers.
RealRemoteDocumentInfo::RealRemoteDocumentInfo(std::shared_ptr<FtpSession> session, const TalFtpProfile& profile)
    : m_session(std::move(session)),
      m_connectionId(m_session && m_session->GetConnection() ? m_session->GetConnection()->GetId() : 0),
      m_profile(profile)
{
}

FtpSession* RealRemoteDocumentInfo::GetConnection()
{
    // A busy session gives null at once, without any question to the user.
    if (!m_session || m_session->IsBusy())
        return nullptr;
    FtpSession& session = *m_session;
    if (FtpConnection* connection = session.GetConnection()) {
        const TalFtpProfile& current = session.GetCurrentProfile();
        // The connection serves the document when it is the same connection with the same profile
        // name as last used, or when it reaches the same server. Either way the id is stored, so
        // that the next call matches by id.
        bool serves = (connection->GetId() == m_connectionId &&
                       current.GetProfileName() == m_profile.GetProfileName()) ||
                      current.IsSameServer(m_profile);
        if (serves) {
            m_connectionId = connection->GetId();
            // A dead link is reconnected only when automatic reconnection is on. A cancelled
            // session or a failed reconnect gives null without asking, and the id is read again
            // after reconnecting.
            if (session.GetAutoReconnect() && !IsConnectionAlive(session)) {
                if (session.WasCancelled() || !ReconnectFtp(session, true))
                    return nullptr;
                m_connectionId = session.GetConnection()->GetId();
            }
            return &session;
        }
    }
    // Reached when the session has no connection or serves another server. Ask returns the index
    // of the chosen button, so anything but 0 ("Reconnect") gives null. Otherwise the shared
    // session is disconnected and connected to this document's profile, which also changes the
    // server of the pane that shares it.
    if (GetMessageBox().Ask("The document's connection closed. Reconnect?", wxString(), wxICON_QUESTION,
                            {"Reconnect", "Cancel"}) != 0)
        return nullptr;
    DisconnectFtp(session, false);
    if (!ConnectFtpProfile(session, m_profile, true, false, false))
        return nullptr;
    m_connectionId = session.GetConnection()->GetId();
    return &session;
}

wxString RealRemoteDocumentInfo::DisplayPath(const wxString& remotePath) const
{
    return RemoteDisplayName(remotePath);
}

wxString RealRemoteDocumentInfo::GetServerName() const
{
    // An empty user name shows as anonymous and a port of 0 or less as 21. User "bob", host "h"
    // and port 0 give "bob@h:21".
    wxString user = m_profile.GetUserName().empty() ? wxString("anonymous") : m_profile.GetUserName();
    int port = m_profile.GetPortNumber();
    return wxString::Format("%s@%s:%d", user, m_profile.GetHostName(), port > 0 ? port : 21);
}

bool RealRemoteDocumentInfo::ReadRemoteFile(const wxString& remotePath, std::string& bytes, wxString& error)
{
    // Both flags are reset first, so they describe only this read, even when it fails before any
    // transfer.
    m_unconfirmed = false;
    m_cancelled = false;
    FtpSession* session = GetConnection();
    if (!session) {
        error = "The connection to the FTP server is closed.";
        return false;
    }
    bool confirmed = false;
    FtpFileStamp stamp;
    if (!session->Run("Opening " + RemoteDisplayName(remotePath),
                      [remotePath, &bytes, &confirmed, &stamp](FtpConnection& connection) {
                          // The stamp is fetched right after the read. When it cannot be had, an
                          // unknown stamp is kept, which turns off the change check at the next
                          // save. The error is reset so that a failed stamp query does not stay as
                          // the connection's last error.
                          if (!connection.ReadFile(remotePath, bytes, &confirmed))
                              return false;
                          // What the file is now, to tell at the next save whether
                          // someone else wrote it meanwhile.
                          if (!connection.GetStamp(remotePath, stamp))
                              stamp = FtpFileStamp();
                          connection.SetError(ftperr::kNone, wxString());
                          return true;
                      })) {
        m_cancelled = session->WasCancelled();
        error = DescribeFtpFailure("The file \"" + RemoteDisplayName(remotePath) + "\" could not be opened.",
                                   remotePath, session->GetConnection()->LastError());
        return false;
    }
    // `confirmed` stays false when the server gave no length; the flag set here makes
    // OpenRemoteDocument open the document read-only.
    if (!confirmed) {
        // Nothing told how long the file is: a cut transfer would look the same.
        m_unconfirmed = true;
        GetMessageBox().Report("The server did not tell the length of \"" + RemoteDisplayName(remotePath) +
                                   "\", so it cannot be told whether all of it arrived. The document may be "
                                   "incomplete; it is opened read-only.",
                               wxICON_WARNING);
    }
    // m_stamp changes only after a successful read; a failed read keeps the earlier stamp.
    m_stamp = stamp;
    return true;
}

bool RealRemoteDocumentInfo::WriteRemoteFile(const wxString& remotePath, const std::string& bytes, wxString& error)
{
    m_cancelled = false;
    FtpSession* session = GetConnection();
    if (!session) {
        error = "The connection to the FTP server is closed.";
        return false;
    }
    // Uploaded under a temporary name and renamed over the file: a broken upload
    // never leaves the server with half a file, and the file keeps its mode. A
    // file someone else wrote since it was read or saved is not replaced
    // without a question.
    FtpSaveReport report;
    // The change check is used only when a stamp is known. The loop uploads at most twice. The
    // first try compares the server's file with `expected`; when that fails with kChangedOnServer
    // and the user agrees to overwrite, the second try runs without the check. Success, a cancel,
    // a lost connection or any other error leaves the loop at once.
    bool checkStamp = m_stamp.known;
    bool ok = false;
    for (;;) {
        // The lambda takes the expected stamp by reference, so it is copied for each attempt.
        const FtpFileStamp expected = m_stamp;
        ok = session->Run("Saving " + RemoteDisplayName(remotePath),
                          [remotePath, &bytes, &report, &expected, checkStamp](FtpConnection& connection) {
                              return connection.PutFileReplacing(remotePath, bytes, &report,
                                                                 checkStamp ? &expected : nullptr);
                          });
        if (ok || !checkStamp || session->WasCancelled() || !session->GetConnection() ||
            session->GetConnection()->LastError().code != ftperr::kChangedOnServer)
            break;
        // Declining counts as cancelled, so the caller can tell it from a failure; the server's
        // file is not touched.
        if (!AskOverwriteOutsideChange(RemoteDisplayName(remotePath))) {
            m_cancelled = true;
            error = "\"" + RemoteDisplayName(remotePath) + "\" was changed on the server; it was kept as it was.";
            return false;
        }
        checkStamp = false;
    }
    if (!ok) {
        // When the save put the old text back, the report's stamp describes what the server now
        // holds and replaces the remembered one; otherwise the remembered stamp stays.
        m_cancelled = session->WasCancelled();
        // The old text the save put back is what the editor last wrote there.
        if (report.serverCopy == FtpSaveReport::ServerCopy::PutBack && report.stamp.known)
            m_stamp = report.stamp;
        // The connection can be gone after a failed run, so a default error is used then.
        const FtpError failure = session->GetConnection() ? session->GetConnection()->LastError() : FtpError();
        error = DescribeFailedSave(remotePath, failure, report);
        return false;
    }
    // After success the stamp describes the file just written, so the next save checks against
    // this save and not against the original read.
    m_stamp = report.stamp;
    const wxString inPlace = report.inPlace;
    // A successful save clears an error still shown in the status bar from an earlier failure.
    if (session->IsErrorShown()) {
        session->SetErrorShown(false);
        session->Host().SetStatusText(wxString());
    }
    if (!inPlace.empty()) {
        const wxString text = "\"" + RemoteDisplayName(remotePath) + "\" was written in place: " + inPlace + ".";
        session->Host().SetStatusText(text);
        // The longer explanation appears once per document; later in-place saves only update the
        // status bar.
        if (!m_toldInPlace) {
            m_toldInPlace = true;
            GetMessageBox().Report(text + "\nAn interrupted save can leave the file incomplete on the server.",
                                   wxICON_INFORMATION);
        }
    }
    // The pane need not exist; when it does and shows the file's folder, its listing is refreshed.
    if (PanFTP* pane = session->GetPane())
        pane->RefreshIfInCurrentFolder(remotePath, nullptr);
    return true;
}

RealRemoteDocumentInfo* GetRemoteDocumentInfo(wxDocument* doc)
{
    // Only TovDoc documents carry remote info. Any other document, or a TovDoc whose info is not a
    // RealRemoteDocumentInfo, gives null.
    auto* tov = wxDynamicCast(doc, TovDoc);
    return tov ? dynamic_cast<RealRemoteDocumentInfo*>(tov->GetRemoteInfo()) : nullptr;
}

bool IsRemoteDocumentOf(wxDocument* doc, const TalFtpProfile& server, const wxString& remotePath)
{
    RealRemoteDocumentInfo* info = GetRemoteDocumentInfo(doc);
    // An empty path never matches, even against a remote document whose file name is empty.
    return info && !remotePath.empty() && doc->GetFilename() == remotePath &&
           info->GetProfile().IsSameServer(server);
}

IFtpFileConnection::Lookup FtpFileOperations::FindFile(const wxString& remotePath)
{
    // "/a/b.txt" gives folder "/a" and name "b.txt"; "/b.txt" gives an empty folder, which becomes
    // "/". The name must match an entry of the folder's listing exactly.
    wxString folder = remotePath.BeforeLast('/');
    if (folder.empty())
        folder = "/";
    const wxString name = remotePath.AfterLast('/');
    std::vector<wxString> names;
    // A missing session and a failed listing both give Failed and set m_failed.
    if (!m_session || !m_session->Run("Looking up " + RemoteDisplayName(remotePath),
                                      [folder, &names](FtpConnection& connection) {
                                          return connection.ListNames(folder, names);
                                      })) {
        m_failed = true;
        return Lookup::Failed;
    }
    return std::find(names.begin(), names.end(), name) != names.end() ? Lookup::Exists : Lookup::Missing;
}

bool FtpFileOperations::RenameFile(const wxString& from, const wxString& to)
{
    if (m_session && m_session->Run("Renaming " + RemoteDisplayName(from), [from, to](FtpConnection& connection) {
            return connection.Rename(from, to);
        }))
        return true;
    m_failed = true;
    return false;
}

bool FtpFileOperations::RemoveFile(const wxString& remotePath)
{
    if (m_session && m_session->Run("Deleting " + RemoteDisplayName(remotePath),
                                    [remotePath](FtpConnection& connection) {
                                        return connection.Remove(remotePath);
                                    }))
        return true;
    m_failed = true;
    return false;
}

wxDocument* OpenRemoteDocument(wxDocTemplate* docTemplate, const wxString& remotePath, bool makeVisible,
                               bool readOnly, const TalFtpProfile& profile, PanFTP* pane)
{
    (void)makeVisible;  // a new document's window always shows
    // A document already open for the same server and path is returned instead of reading the file
    // again.
    if (wxDocument* open = pane->Host().FindRemoteDocument(profile, remotePath, true))
        return open;
    wxDocument* doc = docTemplate ? docTemplate->CreateDocument(wxString(), 0) : nullptr;
    auto* tovDoc = wxDynamicCast(doc, TovDoc);
    if (!tovDoc) {
        if (doc)
            doc->DeleteAllViews();
        GetMessageBox().Report("Failed to create empty document.", wxICON_ERROR);
        return nullptr;
    }
    // The document shares the pane's session, so the pane and its documents use one connection.
    auto info = std::make_shared<RealRemoteDocumentInfo>(pane->GetSessionPtr(), profile);
    // The remote info and path are set before OnOpenDocument, so the open has them.
    tovDoc->SetRemoteInfo(info);
    tovDoc->SetPathName(remotePath, true);
    bool opened;
    {
        wxBusyCursor wait;
        opened = tovDoc->OnOpenDocument(remotePath);
    }
    if (!opened) {
        // The failure has been shown; the new window goes.
        tovDoc->Modify(false);
        tovDoc->DeleteAllViews();
        return nullptr;
    }
    // A file whose length could not be confirmed may be cut short: saving it back
    // would cut the server's copy too.
    if (readOnly || info->WasLastReadUnconfirmed()) {
        if (TovView* view = tovDoc->GetTovView()) {
            if (view->GetStc())
                view->GetStc()->SetReadOnly(true);
        }
    }
    // The new document is the active one, as an opened local file is: the status
    // bar and the commands follow it at once.
    if (wxView* view = tovDoc->GetFirstView())
        view->Activate(true);
    // A binary file shows in the hex view, as a local one does.
    if (tovDoc->OpensInHexView())
        ShowDocumentInHexView(tovDoc);
    // The host is told that the set of documents changed.
    pane->Host().DocumentsChanged();
    return tovDoc;
}

bool SaveDocumentToFtp(PanFTP* pane, wxDocument* document)
{
    auto* doc = wxDynamicCast(document, TovDoc);
    // The connection check comes first, so a missing pane reports "FTP not connected."; a document
    // without a TovView fails without a message.
    if (!pane || !pane->IsConnected()) {
        GetMessageBox().Report("FTP not connected.", wxICON_WARNING);
        return false;
    }
    if (!doc || !doc->GetTovView())
        return false;
    FtpSession& session = pane->GetSession();
    // A document without a file name uses its title. The part after the last '/' is joined with
    // the pane's current folder to make the offered path.
    wxString source = doc->GetFilename().empty() ? doc->GetTitle() : doc->GetFilename();
    wxString path = JoinRemotePath(source.AfterLast('/'), pane->GetCurrentFolder());
    wxString typed = RemoteDisplayName(path);
    if (!pane->Host().AskText("FTP", "Enter file path on FTP:", false, typed))
        return false;
    // The offered text is the display form of the path, so the typed text replaces the path only
    // when the user changed it.
    if (typed != RemoteDisplayName(path))
        path = typed;
    if (!path.StartsWith("/")) {
        GetMessageBox().Report("Absolute file path is required", wxICON_WARNING);
        return false;
    }
    std::string bytes;
    wxString error;
    // Encoding happens before any network work, so an encoding failure never touches the server.
    if (!doc->GetTovView()->EncodeDocument(bytes, &error)) {
        GetMessageBox().Report(error, wxICON_ERROR);
        return false;
    }
    wxBusyCursor wait;
    if (!EnsureFtpConnection(pane))
        return false;
    wxString folder = path.BeforeLast('/');
    if (folder.empty())
        folder = "/";
    const wxString name = path.AfterLast('/');
    bool exists = false;
    // A listing failure other than kLimitReached does not stop the save: `exists` stays false and
    // no overwrite question is asked.
    bool listed = session.Run("Looking up " + RemoteDisplayName(path), [folder, name, &exists](FtpConnection& c) {
        std::vector<wxString> names;
        if (!c.ListNames(folder, names))
            return false;
        exists = std::find(names.begin(), names.end(), name) != names.end();
        return true;
    });
    if (session.WasCancelled())
        return false;
    // A folder whose listing is cut short cannot show that the name is free.
    if (!listed && session.GetConnection()->LastError().code == ftperr::kLimitReached) {
        FtpError failure = session.GetConnection()->LastError();
        ReportFtpFailure(pane, "Failed to save file \"" + RemoteDisplayName(path) + "\" to FTP server.", &failure);
        return false;
    }
    if (exists) {
        if (GetMessageBox().Ask("The file already exist. Overwrites it?", wxString(), wxICON_QUESTION,
                                {"Overwrite", "Cancel"}) != 0)
            return false;
        // The connection is checked again after the question, before the upload.
        if (!EnsureFtpConnection(pane))
            return false;
    }
    FtpSaveReport report;
    if (!session.Run("Saving " + RemoteDisplayName(path), [path, &bytes, &report](FtpConnection& connection) {
            // No stamp is passed, so the upload replaces the file without the change check; the
            // overwrite question is the only guard.
            return connection.PutFileReplacing(path, bytes, &report);
        })) {
        FtpError failure = session.GetConnection()->LastError();
        // The message is replaced by the full description, so ReportFtpFailure also tells what
        // became of the server's copy.
        failure.message = DescribeFailedSave(path, failure, report);
        ReportFtpFailure(pane, "Failed to save file \"" + RemoteDisplayName(path) + "\" to FTP server.", &failure);
        return false;
    }
    const wxString inPlace = report.inPlace;
    pane->RefreshIfInCurrentFolder(path, nullptr);
    pane->Host().SetStatusText("File saved to FTP server as \"" + RemoteDisplayName(path) + "\"." +
                               (inPlace.empty() ? wxString() : " It was written in place: " + inPlace + "."));
    return true;
}
