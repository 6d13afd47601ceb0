#include "ftp/PasswordCipher.h"

#include "core/AppSettings.h"
#include "core/TextConvert.h"

#include <nettle/arcfour.h>
#include <nettle/md5.h>

#include <vector>

namespace {

// One enciphering context: the key is derived anew for every call, so the RC4
// key stream always starts at its beginning.
class FtpPasswordCipher {
public:
    explicit FtpPasswordCipher(const std::string& passPhrase)
    {
        md5_ctx hash;
        md5_init(&hash);
        md5_update(&hash, passPhrase.size(), reinterpret_cast<const uint8_t*>(passPhrase.data()));
        uint8_t key[MD5_DIGEST_SIZE];
        md5_digest(&hash, sizeof key, key);
        arcfour_set_key(&m_state, sizeof key, key);
    }
    ~FtpPasswordCipher()
    {
        // The key schedule is key material: do not leave it on the stack.
        volatile uint8_t* p = reinterpret_cast<volatile uint8_t*>(&m_state);
        for (size_t i = 0; i < sizeof m_state; ++i)
            p[i] = 0;
    }

    // RC4 is its own inverse.
    void Crypt(std::vector<uint8_t>& bytes)
    {
        if (!bytes.empty())
            arcfour_crypt(&m_state, bytes.size(), bytes.data(), bytes.data());
    }

private:
    arcfour_ctx m_state;
};

int DigitValue(unsigned char ch)
{
    // Lenient on purpose: any character gives some value, as the stored format's
    // reader always did.
    if (ch <= '9')
        return ch - '0';
    return (ch | 0x20) - 'a' + 10;
}

}  // namespace

std::string GetPasswordPassPhrase()
{
    return std::string(GetAppSettings()->ftpPasswordKey.utf8_str());
}

std::string EncryptPassword(const wxString& password, const std::string& passPhrase)
{
    std::string utf8 = CStringToUtf8(password);
    if (utf8.empty())
        return std::string();
    std::vector<uint8_t> bytes(utf8.begin(), utf8.end());
    FtpPasswordCipher(passPhrase).Crypt(bytes);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

wxString DecryptPassword(const std::string& hexText, const std::string& passPhrase)
{
    size_t m = hexText.size();
    if (m < 2)
        return wxString();
    std::vector<uint8_t> bytes(m / 2);
    for (size_t i = 0; i + 1 < m; i += 2) {
        int high = DigitValue(static_cast<unsigned char>(hexText[i]));
        int low = DigitValue(static_cast<unsigned char>(hexText[i + 1])) & 0x0F;
        bytes[i / 2] = static_cast<uint8_t>((16 * high + low) & 0xFF);
    }
    FtpPasswordCipher(passPhrase).Crypt(bytes);
    return Utf8BufferToCString(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string EncryptPassword(const wxString& password)
{
    return EncryptPassword(password, GetPasswordPassPhrase());
}

wxString DecryptPassword(const std::string& hexText)
{
    return DecryptPassword(hexText, GetPasswordPassPhrase());
}
