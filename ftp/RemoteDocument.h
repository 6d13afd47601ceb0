// Documents opened from the FTP pane: their link to the server, and the opening
// of a remote file as an editor document.
#pragma once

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

// Opens `remotePath` of the pane's server as a document of `docTemplate`, or
// activates the document already open for it. Null when it cannot be read (the
// failure is shown).
wxDocument* OpenRemoteDocument(wxDocTemplate* docTemplate, const wxString& remotePath, bool makeVisible,
                               bool readOnly, const TalFtpProfile& profile, PanFTP* pane);

// "Save to FTP...": asks for a path on the connected server (the current folder
// joined with the document's file name is offered) and uploads a copy of the
// document there in its own encoding. The document itself does not change.
bool SaveDocumentToFtp(PanFTP* pane, wxDocument* document);
