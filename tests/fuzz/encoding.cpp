// A file's bytes as a document is made of them: the encoding detected on the
// first block, decoded in the editor's blocks, then saved unchanged. Saving must
// give back the very bytes that were read (an empty text without a kept half unit
// writes nothing at all, not even the byte-order mark).
#include "editor/Encoding.h"
#include "editor/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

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
    return 0;
}
