// A file's bytes as a document is made of them: the encoding detected on the
// first block, decoded in the editor's blocks, then saved unchanged. Saving must
// give back the very bytes that were read (an empty text without a kept half unit
// writes nothing at all, not even the byte-order mark). The component's bytes
// leave it for the clipboard as UTF-8 (lone surrogates kept) that holds every
// character of the bytes that already was UTF-8.
#include "editor/Encoding.h"
#include "editor/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

namespace {

// UTF-8 as the component holds it: shortest forms up to U+10FFFF, surrogates
// (a UCS-2 file's lone ones) allowed.
bool IsUtf8WithSurrogates(const std::string& s)
{
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        uint32_t u = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            u = u << 6 | (c & 0x3F);
        }
        if ((n == 3 && u < 0x800) || (n == 4 && (u < 0x10000 || u > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    const std::string bytes = fuzz::Bytes(data, size);
    std::string text;
    TextLoadInfo info;
    DecodeTextBytes(bytes.data(), bytes.size(), [&](const char* p, size_t n) {
        text.append(p, n);
        return true;
    }, info);
    FUZZ_CHECK(info.encoding >= 0 && info.encoding < kEncodingCount);

    std::string saved;
    const TextSaveResult result = EncodeText(text.data(), text.size(), info.encoding, info.oddByte, saved);
    FUZZ_CHECK(result.ok);
    const std::string mark(reinterpret_cast<const char*>(ByteOrderMark(info.encoding)),
                           static_cast<size_t>(ByteOrderMarkLength(info.encoding)));
    if (text.empty() && info.oddByte < 0 && bytes == mark)
        FUZZ_CHECK(saved.empty());
    else
        FUZZ_CHECK(saved == bytes);

    // The same text read block by block from a file, as the view reads it.
    const std::string path = fuzz::WriteSandboxFile("document", bytes);
    std::string fromFile;
    TextLoadInfo fileInfo;
    std::string error;
    FUZZ_CHECK(ReadTextFile(path, [&](const char* p, size_t n) {
        fromFile.append(p, n);
        return true;
    }, fileInfo, &error));
    FUZZ_CHECK(fromFile == text);
    FUZZ_CHECK(fileInfo.encoding == info.encoding && fileInfo.oddByte == info.oddByte);

    // The watch on line lengths sees the same lines whatever blocks the text
    // comes in (a CR LF pair may be cut between two).
    const size_t limit = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]) % 40;
    size_t run = 0, longest = 0;
    for (char c : text) {
        run = c == '\n' || c == '\r' ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    LineLengthWatch watch(limit);
    for (size_t at = 0, step = 1; at < text.size() && watch.Feed(text.data() + at, std::min(step, text.size() - at));
         at += step, step = step * 2 % 7 + 1) {
    }
    FUZZ_CHECK(watch.Exceeded() == (longest > limit));

    // The clipboard's text, of the raw bytes and of the decoded text alike.
    for (const std::string* in : {&bytes, static_cast<const std::string*>(&text)}) {
        const std::string out = ComponentBytesToText(in->data(), in->size());
        FUZZ_CHECK(IsUtf8WithSurrogates(out));
        if (IsUtf8WithSurrogates(*in))
            FUZZ_CHECK(out == *in);
    }
    return 0;
}
