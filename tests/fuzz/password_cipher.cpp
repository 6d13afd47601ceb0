// A stored FTP password from user_accounts.xml, read by the password cipher; and
// any password the user types comes back from its stored form unchanged.
#include "core/TextConvert.h"
#include "ftp/PasswordCipher.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    // The first byte splits the input into a pass phrase and the text.
    const size_t split = size ? std::min<size_t>(data[0], size - 1) : 0;
    const std::string phrase = size ? bytes.substr(1, split) : std::string();
    const std::string rest = size ? bytes.substr(1 + split) : std::string();

    DecryptPassword(rest, phrase);

    // A password is text the user typed: valid UTF-8 without zero bytes (wx's
    // reader also takes encoded surrogates, which no keyboard gives).
    const wxString password = wxString::FromUTF8(rest.data(), rest.size());
    if (password.empty() || rest.find('\0') != std::string::npos || CStringToUtf8(password) != rest)
        return 0;
    const std::string stored = EncryptPassword(password, phrase);
    FUZZ_CHECK(stored.find_first_not_of("0123456789ABCDEF") == std::string::npos);
    FUZZ_CHECK(DecryptPassword(stored, phrase) == password);
    return 0;
}
