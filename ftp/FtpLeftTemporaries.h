// The temporaries of uploads that could not be deleted, kept until the next
// login to their server.
//
// A save writes through a temporary beside the file (".<name>.<6 hex digits>.part")
// and deletes it when the upload fails. When the server is gone at that moment
// (stopped, unreachable), the temporary stays on it: it is then noted in the file
// "ftp-temporaries" of the user's state folder (host, port, user and path, never a
// password), and the next login to that server as that user deletes it.
//
// The file holds one line per temporary: host, port, user and path, separated by
// tabs; '%', tabs, line ends and the other control characters of a field are
// written as '%' and two hex digits. A line that does not read so is dropped.
#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

struct FtpLeftTemporary {
    wxString host;
    int port = 21;
    wxString user;
    wxString path;  // absolute remote path of the temporary

    bool operator==(const FtpLeftTemporary& other) const
    {
        return host == other.host && port == other.port && user == other.user && path == other.path;
    }
};

std::string FormatLeftTemporaries(const std::vector<FtpLeftTemporary>& temporaries);
std::vector<FtpLeftTemporary> ParseLeftTemporaries(const std::string& bytes);

// True for the name (not the path) of an upload's temporary. Only such files are
// ever deleted from the record, whatever the file says.
bool IsUploadTemporaryName(const wxString& name);

// Notes a temporary in the record (once). False when the record could not be written.
bool RememberLeftTemporary(const FtpLeftTemporary& temporary);
// The temporaries noted for a server and user that may be deleted (absolute paths
// of upload temporaries).
std::vector<FtpLeftTemporary> LeftTemporariesOf(const wxString& host, int port, const wxString& user);
// Takes the temporaries out of the record.
void ForgetLeftTemporaries(const std::vector<FtpLeftTemporary>& gone);
