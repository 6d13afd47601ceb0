// user_accounts.xml: the saved FTP profiles and the history of connections.
//
//   <userAccounts format="1.0">
//     <ftpProfiles version="020502"> <ftpProfile .../> ... </ftpProfiles>
//     <ftpHistoryConnections version="020502"> <ftpHistoryConnection .../> ... </ftpHistoryConnections>
//   </userAccounts>
//
// Each save rewrites one section and leaves the rest of the file as it was. The
// file is private to its owner (0600, in the 0700 user data folder) and written
// atomically.
#pragma once

#include "ftp/FtpProfile.h"

#include <wx/string.h>

class TiXmlElement;

// Reads the history section (`history`) or the profiles section into `profiles`.
// False when the file is missing or unreadable; `profiles` is then unchanged. An
// unreadable file is kept aside as "user_accounts.xml.bad" and the user is told
// (or, with `error`, the text goes there).
bool LoadFtpProfiles(TalFtpProfileArray& profiles, bool history, wxString* error = nullptr);

// Rewrites one section from `profiles`. On failure "Failed to save ftp profiles to
// disk." is shown (or, with `error`, put there together with the cause) and the
// old file stays.
bool SaveFtpProfiles(const TalFtpProfileArray& profiles, bool history, wxString* error = nullptr);

// Appends one `ftpProfile` (or `ftpHistoryConnection`) element for `profile` to `parent`.
void WriteFtpProfileElement(const TalFtpProfile& profile, TiXmlElement* parent, bool history);
