// The record of one FTP account, used for the saved profiles, the connection
// history and the copy a remote document keeps of the profile it came from.
#pragma once

#include <wx/string.h>

#include <vector>

class TalFtpProfile {
public:
    TalFtpProfile() = default;
    // The form the FTP pane records a connection with; the last working folder is empty.
    TalFtpProfile(const wxString& hostName, const wxString& userName, const wxString& password, int port,
                  bool passiveMode, const wxString& defaultRemotePath, bool savePassword,
                  const wxString& profileName);

    wxString GetProfileName() const { return m_profileName; }
    wxString GetHostName() const { return m_hostName; }
    wxString GetUserName() const { return m_userName; }
    wxString GetPassword() const { return m_password; }
    wxString GetDefaultRemotePath() const { return m_defaultRemotePath; }
    wxString GetLastWorkingDir() const { return m_lastWorkingDir; }

    void SetProfileName(const wxString& text) { m_profileName = text; }
    void SetHostName(const wxString& text) { m_hostName = text; }
    void SetUserName(const wxString& text) { m_userName = text; }
    void SetPassword(const wxString& text) { m_password = text; }
    void SetDefaultRemotePath(const wxString& text) { m_defaultRemotePath = text; }
    void SetLastWorkingDir(const wxString& text) { m_lastWorkingDir = text; }

    // Non-zero: its decimal text (a minus sign kept); 0: the empty text.
    void SetPort(int port);
    // The port text read as a decimal number (leading blanks and a sign accepted,
    // reading stops at the first non-digit); the empty text gives 0.
    int GetPortNumber() const;
    // The port a connection really uses: the protocol's 21 when none (or no valid
    // one) is given.
    int GetEffectivePort() const;

    // Same host, same effective port and same user (exact comparisons): a
    // connection to one serves the other.
    bool IsSameServer(const TalFtpProfile& other) const;

    // The port as decimal text; empty when none was given.
    wxString port;
    bool savePassword = true;
    bool passiveMode = false;

private:
    wxString m_profileName;
    wxString m_hostName;
    wxString m_userName;
    wxString m_password;   // plain text in memory; only the stored copy is enciphered
    wxString m_defaultRemotePath;
    wxString m_lastWorkingDir;
};

using TalFtpProfileArray = std::vector<TalFtpProfile>;

// Reads a decimal integer the way the stored files expect: leading blanks and a
// sign accepted, reading stops at the first non-digit, no digits give 0. Values
// beyond the range of int are clamped.
int ReadDecimalInt(const char* text);
