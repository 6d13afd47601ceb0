#include "editor/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Cause(const std::string& what, const std::string& path, int err) {
    return what + " \"" + path + "\": " + std::strerror(err);
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Reads up to `size` bytes; returns the count, or -1 on a read error.
long ReadBlock(std::FILE* f, char* buf, size_t size) {
    size_t got = 0;
    while (got < size) {
        size_t n = std::fread(buf + got, 1, size - got, f);
        got += n;
        if (n == 0) {
            if (std::ferror(f)) {
                if (errno == EINTR) {
                    std::clearerr(f);
                    continue;
                }
                return -1;
            }
            break;
        }
    }
    return static_cast<long>(got);
}

// Runs the first block through detection and the check; starts the decoder.
bool StartDecoding(const char* block, size_t length, TextLoadInfo& info, const FirstBlockCheck& check, int& markLength) {
    int code = kEncodingAnsi;
    markLength = DetectEncoding(length, reinterpret_cast<const unsigned char*>(block), code);
    info.encoding = code;
    if (check && !check(block, length, code)) {
        info.refused = true;
        return false;
    }
    return true;
}

}  // namespace

bool ReadTextFile(const std::string& path, const TextSink& sink, TextLoadInfo& info, std::string* error,
                  const FirstBlockCheck& check) {
    info = TextLoadInfo();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        if (error) *error = Cause("Cannot open", path, errno);
        return false;
    }
    // Not cleared: a small file touches only the first pages of the block.
    std::unique_ptr<char[]> block(new char[kReadBlockSize]);
    char* const buf = block.get();
    long n = ReadBlock(file.get(), buf, kFirstBlockSize);
    if (n == static_cast<long>(kFirstBlockSize)) {
        // A character cut by the end of the block is read on to its end.
        const size_t missing = Utf8BytesMissingAtEnd(reinterpret_cast<const unsigned char*>(buf), kFirstBlockSize);
        const long more = missing > 0 ? ReadBlock(file.get(), buf + n, missing) : 0;
        n = more < 0 ? more : n + more;
    }
    if (n < 0) {
        if (error) *error = Cause("Cannot read", path, errno);
        return false;
    }
    int markLength = 0;
    if (!StartDecoding(buf, static_cast<size_t>(n), info, check, markLength)) return true;

    FileTextDecoder decoder;
    int code = info.encoding;
    while (n > 0) {
        info.fileSize += static_cast<uint64_t>(n);
        size_t out = DecodeFileText(decoder, code, markLength, static_cast<size_t>(n), buf);
        if (out > 0 && !sink(decoder.output, out)) {
            if (error) *error = "Cannot load \"" + path + "\": the editor refused the text";
            return false;
        }
        n = ReadBlock(file.get(), buf, kReadBlockSize);
        if (n < 0) {
            if (error) *error = Cause("Cannot read", path, errno);
            return false;
        }
    }
    size_t out = FinishFileText(decoder);
    if (out > 0 && !sink(decoder.output, out)) {
        if (error) *error = "Cannot load \"" + path + "\": the editor refused the text";
        return false;
    }
    info.oddByte = decoder.oddByte;
    return true;
}

void DecodeTextBytes(const char* bytes, size_t length, const TextSink& sink, TextLoadInfo& info) {
    info = TextLoadInfo();
    info.fileSize = length;
    int markLength = 0;
    size_t sample = std::min(length, kFirstBlockSize);
    if (sample < length) {
        const size_t missing = Utf8BytesMissingAtEnd(reinterpret_cast<const unsigned char*>(bytes), sample);
        sample += std::min(missing, length - sample);
    }
    StartDecoding(bytes, sample, info, FirstBlockCheck(), markLength);
    FileTextDecoder decoder;
    size_t out = DecodeFileText(decoder, info.encoding, markLength, length, bytes);
    if (out > 0) sink(decoder.output, out);
    out = FinishFileText(decoder);
    if (out > 0) sink(decoder.output, out);
    info.oddByte = decoder.oddByte;
}

namespace {

// Encodes the text block by block and hands each encoded block to `put`.
TextSaveResult EncodeBlocks(const char* utf8, size_t length, int encoding, int oddByte,
                            const std::function<bool(const char*, size_t)>& put) {
    TextSaveResult result;
    bool unicode16 = encoding == kEncodingUcs2BigEndian || encoding == kEncodingUcs2LittleEndian;
    if (length == 0) {
        // An empty text writes nothing, not even a byte-order mark, unless a UCS-2
        // file's odd last byte is to be kept: it follows the mark, as it did.
        if (unicode16 && oddByte >= 0) {
            std::string out(reinterpret_cast<const char*>(ByteOrderMark(encoding)),
                            static_cast<size_t>(ByteOrderMarkLength(encoding)));
            out.push_back(static_cast<char>(oddByte));
            if (!put(out.data(), out.size())) result.ok = false;
        }
        return result;
    }
    if (encoding == kEncodingUtf8NoMark || (encoding == kEncodingUtf8 && length > 0)) {
        // The component's bytes go out as they are, without a copy.
        if (encoding == kEncodingUtf8 && !put(reinterpret_cast<const char*>(ByteOrderMark(kEncodingUtf8)), 3)) {
            result.ok = false;
            return result;
        }
        if (!put(utf8, length)) result.ok = false;
        return result;
    }
    FileTextEncoder encoder;
    StartFileText(encoder, encoding);
    std::string out;
    const size_t kBlock = 1 << 20;
    for (size_t off = 0; off < length; off += kBlock) {
        out.clear();
        if (!EncodeFileText(encoder, std::min(kBlock, length - off), utf8 + off, out)) break;
        if (!out.empty() && !put(out.data(), out.size())) {
            result.ok = false;
            return result;
        }
    }
    out.clear();
    if (encoder.failed || !FinishEncodeFileText(encoder, out)) {
        result.ok = false;
        result.unencodable = true;
        result.badOffset = encoder.failedOffset;
        return result;
    }
    if (unicode16 && oddByte >= 0) out.push_back(static_cast<char>(oddByte));
    if (!out.empty() && !put(out.data(), out.size())) result.ok = false;
    return result;
}

}  // namespace

TextSaveResult EncodeText(const char* utf8, size_t length, int encoding, int oddByte, std::string& out) {
    out.clear();
    TextSaveResult r = EncodeBlocks(utf8, length, encoding, oddByte, [&](const char* p, size_t n) {
        out.append(p, n);
        return true;
    });
    if (!r.ok) out.clear();
    return r;
}

TextSaveResult WriteTextFile(const std::string& path, const char* utf8, size_t length, int encoding, int oddByte) {
    TextSaveResult result;
    // Characters the encoding cannot hold are found before the file is touched,
    // so that a file written in place is never left half written.
    if (encoding != kEncodingUtf8 && encoding != kEncodingUtf8NoMark) {
        long long bad = FindUnencodable(utf8, length, encoding);
        if (bad >= 0) {
            result.ok = false;
            result.unencodable = true;
            result.badOffset = static_cast<uint64_t>(bad);
            int line = 0, column = 0;
            OffsetToLineColumn(utf8, length, result.badOffset, line, column);
            result.error = "Cannot save \"" + path + "\" as " + EncodingName(encoding) + ": the character at line " +
                           std::to_string(line) + ", column " + std::to_string(column) +
                           " cannot be stored in that encoding.";
            return result;
        }
    }
    platform::AtomicFileWriter writer;
    std::string error;
    if (!writer.Open(path, &error)) {
        result.ok = false;
        result.error = error;
        return result;
    }
    bool writeFailed = false;
    TextSaveResult enc = EncodeBlocks(utf8, length, encoding, oddByte, [&](const char* p, size_t n) {
        if (!writer.Write(p, n, &error)) {
            writeFailed = true;
            return false;
        }
        return true;
    });
    if (!enc.ok) {
        writer.Abort();
        result = enc;
        result.ok = false;
        if (!writeFailed && result.error.empty()) result.error = "Cannot save \"" + path + "\": the text cannot be stored in " + EncodingName(encoding);
        if (writeFailed) result.error = error;
        return result;
    }
    if (!writer.Commit(&error)) {
        result.ok = false;
        result.error = error;
    }
    return result;
}

void OffsetToLineColumn(const char* text, size_t length, uint64_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    for (size_t i = 0; i < length && i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n' || (c == '\r' && (i + 1 >= length || text[i + 1] != '\n'))) {
            ++line;
            column = 1;
        } else if (c != '\r' && (c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

bool LineLengthWatch::Feed(const char* text, size_t length) {
    const char* p = text;
    const char* const end = text + length;
    while (p < end && !m_exceeded) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        // Carriage returns end lines inside the stretch up to the next LF.
        for (const char* q = p;;) {
            const char* cr = static_cast<const char*>(std::memchr(q, '\r', static_cast<size_t>(stop - q)));
            m_run += static_cast<size_t>((cr ? cr : stop) - q);
            if (m_run > m_limit) {
                m_exceeded = true;
                break;
            }
            if (!cr) break;
            m_run = 0;
            q = cr + 1;
        }
        if (lf) m_run = 0;
        p = lf ? lf + 1 : end;
    }
    return !m_exceeded;
}

bool HasOverlongLine(const char* bytes, size_t length) {
    LineLengthWatch watch(kLongestTextLine);
    return !watch.Feed(bytes, length);
}

size_t LongestLineLength(const char* bytes, size_t length) {
    size_t longest = 0;
    const char* p = bytes;
    const char* end = bytes + length;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        for (const char* q = p;;) {
            const char* cr = static_cast<const char*>(std::memchr(q, '\r', static_cast<size_t>(stop - q)));
            longest = std::max(longest, static_cast<size_t>((cr ? cr : stop) - q));
            if (!cr) break;
            q = cr + 1;
        }
        p = lf ? lf + 1 : end;
    }
    return longest;
}

uint64_t TextViewMemory(size_t length) {
    // Measured with files switched from the hex view to the text view through
    // the menu command until painted (bench/long_line), as resident memory and
    // address space added at their peaks: a line of minified JSON took 11.0
    // bytes per byte of both at 8, 16, 32 and 64 MB alike (more per byte below
    // 8 MB, where the allocator's fixed reserves of tens of MB count: 11.2,
    // 32.5 and 17.8 of address space at 1, 2 and 4 MB); an 8 MB line followed
    // by 56 MB of short lines took 11.1 per byte of the whole text. The peak
    // is the text's way into the component (the decoded copy, the component's
    // text and styles, the toolkit's wide copy in the change notice); the
    // layout of the line that follows (its characters, styles and positions,
    // held whole) needs less than that, however long the line.
    constexpr double kPerByte = 11.5;
    // Besides: the new window and the allocator's reserves.
    constexpr uint64_t kFixed = 64u << 20;
    return kFixed + static_cast<uint64_t>(kPerByte * static_cast<double>(length));
}
