/*
 * Builds, reads and compares FTP account records. The port is kept as decimal text: GetPortNumber
 * reads it with ReadDecimalInt, GetEffectivePort falls back to 21 outside 1 to 65535, and
 * IsSameServer compares host, user and that effective port.
 */
#include "ftp/FtpProfile.h"

#include <climits>
#include <cstdint>

TalFtpProfile::TalFtpProfile(const wxString& hostName, const wxString& userName, const wxString& password, int port,
                             bool passiveMode_, const wxString& defaultRemotePath, bool savePassword_,
                             const wxString& profileName)
    : savePassword(savePassword_),
      passiveMode(passiveMode_),
      m_profileName(profileName),
      m_hostName(hostName),
      m_userName(userName),
      m_password(password),
      m_defaultRemotePath(defaultRemotePath)
{
    // The connection-time form carries a 16-bit port number.
    SetPort(static_cast<std::uint16_t>(port));
}

void TalFtpProfile::SetPort(int number)
{
    // Zero stores the empty text, which reads back as 0 and so connects on 21.
    port = number == 0 ? wxString() : wxString::Format("%d", number);
}

int TalFtpProfile::GetPortNumber() const
{
    return ReadDecimalInt(port.utf8_str().data());
}

int TalFtpProfile::GetEffectivePort() const
{
    int number = GetPortNumber();
    // "0", "-5", "70000" and "abc" all give 21.
    return number > 0 && number <= 65535 ? number : 21;
}

bool TalFtpProfile::IsSameServer(const TalFtpProfile& other) const
{
    return m_hostName == other.m_hostName && m_userName == other.m_userName &&
           GetEffectivePort() == other.GetEffectivePort();
}

int ReadDecimalInt(const char* text)
{
    if (!text)
        return 0;
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    long long value = 0;
    while (*text >= '0' && *text <= '9') {
        // Past INT_MAX, digits are skipped but not added, so the long long cannot overflow and the
        // result is clamped below.
        if (value <= INT_MAX)
            value = value * 10 + (*text - '0');
        ++text;
    }
    if (negative)
        value = -value;
    // "-99999999999" gives INT_MIN, "99999999999" gives INT_MAX.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
