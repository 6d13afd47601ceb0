// The cipher of the FTP passwords saved in user_accounts.xml.
//
// Stored form: RC4 over the password's UTF-8 bytes, the key being the 16-byte MD5
// digest of a pass phrase, written as two upper-case hexadecimal digits per byte.
// The key stream starts afresh for every password, so one password always gives the
// same text. The pass phrase is the setting ftpGeneral/ftpPasswordKey; its default
// is the phrase every earlier build used, so files written by them read back.
#pragma once

#include <wx/string.h>

#include <string>

// Hexadecimal cipher text of `password`; empty for an empty password.
std::string EncryptPassword(const wxString& password);
// The password of a stored text; empty for an empty text. Digits in either case
// decode alike; an odd last digit is ignored.
wxString DecryptPassword(const std::string& hexText);

// The same with an explicit pass phrase (its bytes as given, no terminating zero).
std::string EncryptPassword(const wxString& password, const std::string& passPhrase);
wxString DecryptPassword(const std::string& hexText, const std::string& passPhrase);

// The pass phrase in force: the setting's bytes.
std::string GetPasswordPassPhrase();
