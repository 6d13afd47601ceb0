#include "ftp/RemoteDocument.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "editor/ChildFrame.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "ftp/FtpConnection.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/PanFTP.h"

#include <wx/docview.h>
#include <wx/stc/stc.h>

#include <algorithm>

RealRemoteDocumentInfo::RealRemoteDocumentInfo(PanFTP* pane, const TalFtpProfile& profile)
    : m_pane(pane), m_connectionId(pane && pane->GetConnection() ? pane->GetConnection()->GetId() : 0),
      m_profile(profile)
{
}

FtpConnection* RealRemoteDocumentInfo::GetConnection()
{
    if (!m_pane)
        return nullptr;
    if (FtpConnection* connection = m_pane->GetConnection()) {
        const TalFtpProfile& current = m_pane->GetCurrentProfile();
        bool serves = (connection->GetId() == m_connectionId &&
                       current.GetProfileName() == m_profile.GetProfileName()) ||
                      current.IsSameServer(m_profile);
        if (serves) {
            m_connectionId = connection->GetId();
            if (m_pane->GetAutoReconnect() && !IsConnectionAlive(m_pane)) {
                if (!ReconnectFtp(m_pane, true))
                    return nullptr;
                m_connectionId = m_pane->GetConnection()->GetId();
            }
            return m_pane->GetConnection();
        }
    }
    if (GetMessageBox().Ask("The document's connection closed. Reconnect?", wxString(), wxICON_QUESTION,
                            {"Reconnect", "Cancel"}) != 0)
        return nullptr;
    DisconnectFtp(m_pane, false);
    if (!ConnectFtpProfile(m_pane, m_profile, true, false, false))
        return nullptr;
    m_connectionId = m_pane->GetConnection()->GetId();
    return m_pane->GetConnection();
}

bool RealRemoteDocumentInfo::ReadRemoteFile(const wxString& remotePath, std::string& bytes, wxString& error)
{
    FtpConnection* connection = GetConnection();
    if (!connection) {
        error = "The connection to the FTP server is closed.";
        return false;
    }
    if (!connection->ReadFile(remotePath, bytes)) {
        error = connection->LastError().message;
        return false;
    }
    return true;
}

bool RealRemoteDocumentInfo::WriteRemoteFile(const wxString& remotePath, const std::string& bytes, wxString& error)
{
    FtpConnection* connection = GetConnection();
    if (!connection) {
        error = "The connection to the FTP server is closed.";
        return false;
    }
    // Uploaded under a temporary name and renamed over the file: a broken upload
    // never leaves the server with half a file.
    if (!connection->PutFileReplacing(remotePath, bytes)) {
        error = connection->LastError().message;
        return false;
    }
    m_pane->RefreshIfInCurrentFolder(remotePath, nullptr);
    return true;
}

wxDocument* OpenRemoteDocument(wxDocTemplate* docTemplate, const wxString& remotePath, bool makeVisible,
                               bool readOnly, const TalFtpProfile& profile, PanFTP* pane)
{
    (void)makeVisible;  // a new document's window always shows
    if (wxDocument* open = pane->Host().FindDocument(remotePath, true))
        return open;
    wxDocument* doc = docTemplate ? docTemplate->CreateDocument(wxString(), 0) : nullptr;
    auto* tovDoc = wxDynamicCast(doc, TovDoc);
    if (!tovDoc) {
        if (doc)
            doc->DeleteAllViews();
        GetMessageBox().Report("Failed to create empty document.", wxICON_ERROR);
        return nullptr;
    }
    tovDoc->SetRemoteInfo(std::make_shared<RealRemoteDocumentInfo>(pane, profile));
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
    if (readOnly) {
        if (TovView* view = tovDoc->GetTovView()) {
            if (view->GetStc())
                view->GetStc()->SetReadOnly(true);
        }
    }
    // A binary file shows in the hex view, as a local one does.
    if (tovDoc->IsBinary() && GetAppSettings()->OpenHexViewForBinary)
        ShowDocumentInHexView(tovDoc);
    pane->Host().DocumentsChanged();
    return tovDoc;
}

bool SaveDocumentToFtp(PanFTP* pane, wxDocument* document)
{
    auto* doc = wxDynamicCast(document, TovDoc);
    if (!pane || !pane->IsConnected()) {
        GetMessageBox().Report("FTP not connected.", wxICON_WARNING);
        return false;
    }
    if (!doc || !doc->GetTovView())
        return false;
    wxString source = doc->GetFilename().empty() ? doc->GetTitle() : doc->GetFilename();
    wxString path = JoinRemotePath(source.AfterLast('/'), pane->GetCurrentFolder());
    if (!pane->Host().AskText("Enter file path on FTP:", false, path))
        return false;
    if (!path.StartsWith("/")) {
        GetMessageBox().Report("Absolute file path is required", wxICON_WARNING);
        return false;
    }
    std::string bytes;
    wxString error;
    if (!doc->GetTovView()->EncodeDocument(bytes, &error)) {
        GetMessageBox().Report(error, wxICON_ERROR);
        return false;
    }
    wxBusyCursor wait;
    if (!EnsureFtpConnection(pane))
        return false;
    wxString folder = path.BeforeLast('/');
    std::vector<wxString> names;
    if (pane->GetConnection()->ListNames(folder.empty() ? wxString("/") : folder, names) &&
        std::find(names.begin(), names.end(), path.AfterLast('/')) != names.end()) {
        if (GetMessageBox().Ask("The file already exist. Overwrites it?", wxString(), wxICON_QUESTION,
                                {"Overwrite", "Cancel"}) != 0)
            return false;
        if (!EnsureFtpConnection(pane))
            return false;
    }
    FtpConnection* connection = pane->GetConnection();
    if (!connection->PutFileReplacing(path, bytes)) {
        FtpError failure = connection->LastError();
        ReportFtpFailure(pane, "Failed to save file \"" + path + "\" to FTP server.", &failure);
        return false;
    }
    pane->RefreshIfInCurrentFolder(path, nullptr);
    pane->Host().SetStatusText("File saved to FTP server as \"" + path + "\".");
    return true;
}
