#include "search/SearchDocument.h"

#include "editor/TextFile.h"
#include "editor/TovView.h"

#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum : int { SCI_GETCOLUMN = 2129, SCI_GETREADONLY = 2140, SCI_GETTABWIDTH = 2121, SCI_GETLINECOUNT = 2154 };

bool IsLineEndAt(const component::ByteSource& src, int pos) {
    const unsigned char c = src.At(pos);
    return c == '\n' || c == '\r';
}

// Line ends in [from, to): LF, CR LF (counted at its LF) and a lone CR.
int CountLineEnds(const component::ByteSource& src, int from, int to) {
    const auto* p = reinterpret_cast<const unsigned char*>(src.data);
    int n = 0;
    for (int i = from; i < to; ++i) {
        const unsigned char c = p[i];
        n += (c == '\n') | (c == '\r' && src.At(i + 1) != '\n');
    }
    return n;
}

int StartOfLineAt(const component::ByteSource& src, int pos) {
    while (pos > 0 && !IsLineEndAt(src, pos - 1)) --pos;
    return pos;
}

int EndOfLineAt(const component::ByteSource& src, int pos) {
    const void* hit = nullptr;
    // Most text has LF ends: look for the nearer of LF and CR.
    if (pos < src.length) {
        const char* base = src.data + pos;
        const size_t n = static_cast<size_t>(src.length - pos);
        const void* lf = std::memchr(base, '\n', n);
        const void* cr = std::memchr(base, '\r', lf ? static_cast<size_t>(static_cast<const char*>(lf) - base) : n);
        hit = cr ? cr : lf;
    }
    return hit ? static_cast<int>(static_cast<const char*>(hit) - src.data) : src.length;
}

// Position after the line end that starts at pos (CR LF counts as one).
int AfterLineEnd(const component::ByteSource& src, int pos) {
    if (src.At(pos) == '\r' && src.At(pos + 1) == '\n') return pos + 2;
    return pos + 1;
}

// What a file's bytes hold: binary data by the folder walk's text test (a
// UCS-2 mark makes the file text; otherwise, after a UTF-8 mark, any byte 0-8
// or 14-31 makes it binary), and whether any byte is above 127. One pass in
// 16-byte vectors: this runs over every byte of every file searched.
struct ByteScan {
    bool binary = false;
    bool highBytes = false;
};

ByteScan ScanBytes(const std::string& bytes) {
    typedef unsigned char Vec __attribute__((vector_size(16)));
    ByteScan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    const bool ucs2 = n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE));
    size_t i = (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ? 3 : 0;
    Vec bad = {};
    Vec high = {};
    const Vec nine = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    const Vec fourteen = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
    const Vec eighteen = {18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18, 18};
    for (; i + 16 <= n; i += 16) {
        Vec v;
        std::memcpy(&v, p + i, 16);
        bad |= (Vec)((v < nine) | ((Vec)(v - fourteen) < eighteen));
        high |= v;
    }
    unsigned tailBad = 0, tailHigh = 0;
    for (; i < n; ++i) {
        tailBad |= (p[i] < 9) | (static_cast<unsigned char>(p[i] - 14) < 18);
        tailHigh |= p[i];
    }
    for (int k = 0; k < 16; ++k) {
        tailBad |= bad[k];
        tailHigh |= high[k];
    }
    scan.binary = !ucs2 && tailBad != 0;
    scan.highBytes = (tailHigh & 0x80) != 0 || ucs2;
    return scan;
}

// The buffer the last temporary document gave back: files are read into it,
// so that searching many files allocates (and clears) memory once, not per file.
std::string& SpareBuffer() {
    static std::string spare;
    return spare;
}

void GiveBack(std::string& bytes) {
    if (bytes.capacity() > SpareBuffer().capacity()) SpareBuffer().swap(bytes);
}

// Reads a regular file whole. Never opens anything else, and never blocks on a
// FIFO that replaced the file between the folder walk and now.
bool ReadRegularFile(const std::string& path, std::string& bytes, struct stat& st, int& err) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        err = S_ISREG(st.st_mode) ? errno : EINVAL;
        ::close(fd);
        return false;
    }
    if (st.st_size > 0x7FFFFFF0) {   // beyond what a document can hold
        err = EFBIG;
        ::close(fd);
        return false;
    }
    bytes.swap(SpareBuffer());
    // Growing only: the bytes beyond the old size are the only ones cleared.
    if (bytes.size() < static_cast<size_t>(st.st_size) + 1) bytes.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() + 65536);   // the file grew
        const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    ::close(fd);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// SearchDocument

int SearchDocument::LineFromPosition(int pos) {
    const component::ByteSource src = GetByteSource();
    pos = std::clamp(pos, 0, src.length);
    if (m_cacheData != src.data || m_cacheLength != src.length || m_cachePos > src.length) {
        m_cacheData = src.data;
        m_cacheLength = src.length;
        m_cachePos = 0;
        m_cacheLine = 0;
    }
    if (pos >= m_cachePos)
        m_cacheLine += CountLineEnds(src, m_cachePos, pos);
    else
        m_cacheLine -= CountLineEnds(src, pos, m_cachePos);
    // A position between CR and LF belongs to the line the CR ends.
    m_cachePos = pos;
    return m_cacheLine;
}

int SearchDocument::LineStart(int line) {
    if (line <= 0) return 0;
    const component::ByteSource src = GetByteSource();
    // Walk from the remembered line when it is near, else from the start.
    int current = LineFromPosition(m_cacheData == src.data ? m_cachePos : 0);
    // (A position between CR and LF belongs to the line the CR ends.)
    int p = m_cachePos;
    if (p > 0 && src.At(p - 1) == '\r' && src.At(p) == '\n') --p;
    p = StartOfLineAt(src, p);
    if (line < current / 2) {
        current = 0;
        p = 0;
    }
    while (current < line) {
        const int end = EndOfLineAt(src, p);
        if (end >= src.length) return src.length;   // at or past the line count
        p = AfterLineEnd(src, end);
        ++current;
    }
    while (current > line) {
        // p starts a line after a line end: step over it to the line before.
        int q = p - 1;
        if (src.At(q) == '\n' && q > 0 && src.At(q - 1) == '\r') --q;
        p = StartOfLineAt(src, q);
        --current;
    }
    m_cachePos = p;
    m_cacheLine = line;
    return p;
}

int SearchDocument::LineEnd(int line) {
    const component::ByteSource src = GetByteSource();
    if (line < 0) return EndOfLineAt(src, 0);
    return EndOfLineAt(src, LineStart(line));
}

int SearchDocument::GetColumn(int pos) {
    const component::ByteSource src = GetByteSource();
    pos = std::clamp(pos, 0, src.length);
    const int width = std::max(1, GetTabWidth());
    int column = 0;
    // The line's own start (a position between CR and LF still belongs to the
    // line the CR ends); counting stops at its end.
    for (int i = LineStart(LineFromPosition(pos)); i < pos; ++i) {
        const unsigned char c = src.At(i);
        if (c == '\r' || c == '\n')
            break;
        if (c == '\t')
            column = (column / width + 1) * width;
        else if (!src.IsUtf8() || (c & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

int SearchDocument::FindText(int minPos, int maxPos, const std::string& text, bool caseSensitive, bool wholeWord,
                             bool wordStart, bool regularExpression, int* length) {
    int dummy = 0;
    if (!length) length = &dummy;
    *length = 0;
    const component::ByteSource src = GetByteSource();
    int flags = 0;
    if (caseSensitive) flags |= component::SEARCH_MATCHCASE;
    if (wholeWord) flags |= component::SEARCH_WHOLEWORD;
    if (wordStart) flags |= component::SEARCH_WORDSTART;
    if (regularExpression) flags |= component::SEARCH_REGEXP;
    minPos = std::clamp(minPos, 0, src.length);
    maxPos = std::clamp(maxPos, 0, src.length);
    const int pos = GetSearcher().FindText(src, minPos, maxPos, text.data(), static_cast<int>(text.size()), flags,
                                           length);
    if (pos < 0) *length = 0;
    return pos;
}

bool SearchDocument::SubstituteByPosition(const std::string& replacement, std::string& result) {
    return GetSearcher().SubstituteByPosition(GetByteSource(), replacement.data(),
                                              static_cast<int>(replacement.size()), result);
}

// ---------------------------------------------------------------------------
// ViewSearchDocument

component::ByteSource ViewSearchDocument::GetByteSource() { return m_view.GetCtrl().GetByteSource(); }

component::DocumentSearch& ViewSearchDocument::GetSearcher() { return m_view.GetCtrl().GetDocumentSearch(); }

int ViewSearchDocument::GetTabWidth() { return static_cast<int>(m_view.GetCtrl().SendMessage(SCI_GETTABWIDTH)); }

bool ViewSearchDocument::IsReadOnly() const { return m_view.GetCtrl().SendMessage(SCI_GETREADONLY) != 0; }

int ViewSearchDocument::LineFromPosition(int pos) { return m_view.GetCtrl().LineFromPosition(pos); }

int ViewSearchDocument::LineStart(int line) {
    CScintillaCtrl& ctrl = m_view.GetCtrl();
    if (line <= 0) return 0;
    if (line >= ctrl.GetLineCount()) return ctrl.GetLength();
    return ctrl.PositionFromLine(line);
}

int ViewSearchDocument::LineEnd(int line) {
    CScintillaCtrl& ctrl = m_view.GetCtrl();
    if (line < 0) line = 0;
    if (line >= ctrl.GetLineCount()) return ctrl.GetLength();
    return ctrl.GetLineEndPosition(line);
}

int ViewSearchDocument::GetColumn(int pos) {
    return static_cast<int>(m_view.GetCtrl().SendMessage(SCI_GETCOLUMN, static_cast<uptr_t>(std::max(0, pos))));
}

// ---------------------------------------------------------------------------
// TemporaryDocument

TemporaryDocument::~TemporaryDocument() { GiveBack(m_text); }

bool TemporaryDocument::InsertString(int pos, const char* bytes, int length) {
    if (m_readOnly || pos < 0 || pos > static_cast<int>(m_text.size()) || length < 0) return false;
    m_text.insert(static_cast<size_t>(pos), bytes, static_cast<size_t>(length));
    return true;
}

bool TemporaryDocument::DeleteChars(int pos, int length) {
    if (m_readOnly || pos < 0 || length < 0 || pos + length > static_cast<int>(m_text.size())) return false;
    m_text.erase(static_cast<size_t>(pos), static_cast<size_t>(length));
    return true;
}

bool TemporaryDocument::SetText(std::string text) {
    if (m_readOnly) return false;
    m_text = std::move(text);
    return true;
}

void LoadFileIntoDocument(TemporaryDocument& document, const wxString& path) {
    document.m_path = path;
    document.m_read = false;
    document.m_isText = true;
    document.m_encoding = kEncodingAnsi;
    document.m_oddByte = -1;
    document.m_size = -1;
    const std::string file(path.utf8_str());
    std::string bytes;
    struct ReturnBuffer {
        std::string& b;
        ~ReturnBuffer() { GiveBack(b); }
    } returnBuffer{bytes};
    struct stat st {};
    int err = 0;
    if (!ReadRegularFile(file, bytes, st, err)) {
        wxLogDebug("%s(%s): %s", "Cannot open file", path, std::strerror(err));
        document.m_readOnly = true;
        return;
    }
    document.m_read = true;
    document.m_device = static_cast<uint64_t>(st.st_dev);
    document.m_inode = static_cast<uint64_t>(st.st_ino);
    document.m_size = static_cast<int64_t>(bytes.size());
    document.m_mtimeSec = static_cast<int64_t>(st.st_mtim.tv_sec);
    document.m_mtimeNsec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    const ByteScan scan = ScanBytes(bytes);
    if (scan.binary) {
        document.m_isText = false;
        document.m_readOnly = true;
        return;
    }
    if (bytes.size() > 0x7FFFFFF0u) {
        wxLogDebug("%s(%s): too large", "Cannot open file", path);
        document.m_read = false;
        document.m_readOnly = true;
        return;
    }
    // Decoded exactly as an editor view decodes the file. Text that decoding
    // leaves as it is (7-bit text, UTF-8 without a mark) is taken without a copy.
    // 7-bit text needs no detection: it has no mark and says nothing of UTF-8.
    int code = kEncodingAnsi;
    const size_t first = std::min(bytes.size(), kFirstBlockSize);
    if (scan.highBytes && first >= 2)
        DetectEncoding(first, reinterpret_cast<const unsigned char*>(bytes.data()), code);
    if (document.m_text.empty() && (code == kEncodingUtf8NoMark || !scan.highBytes)) {
        document.m_text.swap(bytes);
        document.m_encoding = code;
    } else {
        TextLoadInfo info;
        DecodeTextBytes(bytes.data(), bytes.size(), [&](const char* utf8, size_t n) {
            document.m_text.append(utf8, n);
            return true;
        }, info);
        document.m_encoding = info.encoding;
        document.m_oddByte = info.oddByte;
    }
    document.m_readOnly = true;
}

void PrepareTemporaryDocument(TemporaryDocument& document, const wxString& path, int tabWidth) {
    document.SetReadOnly(false);
    document.SetUndoCollection(false);
    if (!document.Text().empty()) document.DeleteChars(0, static_cast<int>(document.Text().size()));
    LoadFileIntoDocument(document, path);
    document.SetTabWidth(tabWidth);
}

bool WriteDocumentToFile(TemporaryDocument& document, const wxString& path, wxString* error) {
    const std::string file(path.utf8_str());
    if (!document.m_read || !document.m_isText) {
        if (error) *error = "\"" + path + "\" was not read";
        return false;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (error) *error = "\"" + path + "\": " + wxString::FromUTF8(std::strerror(errno));
        return false;
    }
    if (static_cast<uint64_t>(st.st_dev) != document.m_device || static_cast<uint64_t>(st.st_ino) != document.m_inode ||
        static_cast<int64_t>(st.st_size) != document.m_size ||
        static_cast<int64_t>(st.st_mtim.tv_sec) != document.m_mtimeSec ||
        static_cast<int64_t>(st.st_mtim.tv_nsec) != document.m_mtimeNsec) {
        if (error) *error = "\"" + path + "\" was changed on disk after it was searched";
        return false;
    }
    const TextSaveResult r =
        WriteTextFile(file, document.m_text.data(), document.m_text.size(), document.m_encoding, document.m_oddByte);
    if (!r.ok) {
        if (error) {
            if (r.unencodable)
                *error = "\"" + path + "\": the replacement holds a character its encoding cannot store";
            else
                *error = wxString::FromUTF8(r.error);
        }
        return false;
    }
    return true;
}
