#include "search/SearchDocument.h"

#include "editor/TextFile.h"
#include "editor/TovView.h"
#include "platform/FileNames.h"

#include <wx/log.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace {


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
// or 14-31 makes it binary), and whether any byte after a UTF-8 mark is above
// 127. One pass in 16-byte vectors: this runs over every byte of every file
// searched.
struct ByteScan {
    bool binary = false;
    bool highBytes = false;
};

ByteScan ScanBytes(const char* data, size_t n) {
    typedef unsigned char Vec __attribute__((vector_size(16)));
    ByteScan scan;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        scan.highBytes = true;
        return scan;
    }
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
    scan.binary = tailBad != 0;
    scan.highBytes = (tailHigh & 0x80) != 0;
    return scan;
}

// The buffer the last temporary document of this thread gave back: files are
// read into it, so that searching many files allocates (and clears) memory
// once, not per file. One per thread: Find in Files reads on several.
std::string& SpareBuffer() {
    thread_local std::string spare;
    return spare;
}

// Past this size a buffer is not kept for the next file: each searching
// thread would otherwise hold the largest file it met until the search ends.
constexpr size_t kLargestSpare = 8u << 20;

void GiveBack(std::string& bytes) {
    if (bytes.capacity() > kLargestSpare) {
        std::string().swap(bytes);
        return;
    }
    if (bytes.capacity() > SpareBuffer().capacity()) SpareBuffer().swap(bytes);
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
    // The line's own start (a position between CR and LF still belongs to the
    // line the CR ends); counting stops at its end.
    const int start = LineStart(LineFromPosition(pos));
    int end = start;
    while (end < pos && src.At(end) != '\r' && src.At(end) != '\n')
        ++end;
    if (end == start)
        return 0;
    return component::AdvanceColumn(0, src.data + start, static_cast<std::size_t>(end - start), GetTabWidth(),
                                    src.IsUtf8());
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

// ---------------------------------------------------------------------------
// ReadBudget

bool ReadBudget::Take(std::uint64_t bytes, const std::atomic<bool>* cancel) {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_used > 0 && m_used + bytes > m_limit) {
        if (cancel && cancel->load()) return false;
        m_room.wait_for(lock, std::chrono::milliseconds(50));
    }
    m_used += bytes;
    return true;
}

void ReadBudget::Give(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_used -= std::min(bytes, m_used);
    }
    m_room.notify_all();
}

TemporaryDocument::~TemporaryDocument() { ReleaseText(); }

void TemporaryDocument::ReleaseText() {
    ForgetRememberedLine();
    GiveBack(m_text);
    m_text.clear();   // (what GiveBack handed over holds the bytes of an earlier file)
    if (m_budget) m_budget->Give(m_budgetTaken);
    m_budget = nullptr;
    m_budgetTaken = 0;
}

bool TemporaryDocument::InsertString(int pos, const char* bytes, int length) {
    if (m_readOnly || pos < 0 || pos > static_cast<int>(m_text.size()) || length < 0) return false;
    ForgetRememberedLine();
    m_text.insert(static_cast<size_t>(pos), bytes, static_cast<size_t>(length));
    return true;
}

bool TemporaryDocument::DeleteChars(int pos, int length) {
    if (m_readOnly || pos < 0 || length < 0 || pos + length > static_cast<int>(m_text.size())) return false;
    ForgetRememberedLine();
    m_text.erase(static_cast<size_t>(pos), static_cast<size_t>(length));
    return true;
}

bool TemporaryDocument::SetText(std::string text) {
    if (m_readOnly) return false;
    ForgetRememberedLine();
    m_text = std::move(text);
    return true;
}

void LoadFileIntoDocument(TemporaryDocument& document, const wxString& path, ReadBudget* budget,
                          const std::atomic<bool>* cancel) {
    document.ForgetRememberedLine();
    document.m_path = path;
    document.m_read = false;
    document.m_isText = true;
    document.m_encoding = kEncodingAnsi;
    document.m_oddByte = -1;
    document.m_identity = platform::FileIdentity();
    const std::string file(platform::PathBytes(path));
    std::string bytes;
    bytes.swap(SpareBuffer());
    struct ReturnBuffer {
        std::string& b;
        ~ReturnBuffer() { GiveBack(b); }
    } returnBuffer{bytes};
    int err = 0;
    // Binary data is told by the first block: the rest of such a file is never read.
    bool binary = false, cancelled = false;
    const auto look = [&](const char* data, size_t n, std::uint64_t size) {
        binary = ScanBytes(data, n).binary;
        if (binary) return false;
        if (budget && size > n) {
            if (!budget->Take(size, cancel)) {
                cancelled = true;
                return false;
            }
            document.m_budget = budget;
            document.m_budgetTaken = size;
        }
        return true;
    };
    bool whole = true;
    if (!platform::ReadRegularFile(file, bytes, document.m_identity, err, kFirstBlockSize, look, &whole)) {
        wxLogDebug("%s(%s): %s", "Cannot open file", platform::DisplayPath(path), platform::ErrorText(err));
        document.m_readOnly = true;
        return;
    }
    document.m_read = !cancelled;
    if (binary || cancelled || !whole) {
        document.m_isText = !binary;
        document.m_readOnly = true;
        return;
    }
    // Past the first block only the high bytes matter (they ask for decoding).
    const ByteScan scan = ScanBytes(bytes.data(), bytes.size());
    // Decoded by the very function an editor view decodes a file with, so the
    // encoding (and the byte-order mark dropped) is the one the view would
    // find.
    TextLoadInfo info;
    if (!scan.highBytes) {
        // 7-bit text (a UTF-8 mark aside) reads the same in every encoding
        // but UCS-2: only its code is asked for, from the first block, on
        // which the encoding is decided; the text is taken without a copy.
        DecodeTextBytes(bytes.data(), std::min(bytes.size(), kFirstBlockSize),
                        [](const char*, size_t) { return true; }, info);
        const size_t mark = static_cast<size_t>(ByteOrderMarkLength(info.encoding));
        if (mark > 0 && bytes.compare(0, mark, reinterpret_cast<const char*>(ByteOrderMark(info.encoding)), mark) == 0)
            bytes.erase(0, mark);
        if (document.m_text.empty())
            document.m_text.swap(bytes);
        else
            document.m_text += bytes;
    } else {
        const char* begin = bytes.data();
        const char* end = begin + bytes.size();
        // UTF-8 comes back as a piece of the bytes read: taken without a copy too.
        bool handedOn = false;
        size_t markLength = 0;
        bool first = true;
        DecodeTextBytes(begin, bytes.size(), [&](const char* utf8, size_t n) {
            if (first && utf8 >= begin && utf8 + n == end) {
                handedOn = true;
                markLength = static_cast<size_t>(utf8 - begin);
            } else {
                if (handedOn) document.m_text.append(begin + markLength, end);
                handedOn = false;
                document.m_text.append(utf8, n);
            }
            first = false;
            return true;
        }, info);
        if (handedOn) {
            if (markLength > 0) bytes.erase(0, markLength);
            if (document.m_text.empty())
                document.m_text.swap(bytes);
            else
                document.m_text += bytes;
        }
    }
    document.m_encoding = info.encoding;
    document.m_oddByte = info.oddByte;
    document.m_readOnly = true;
}

void PrepareTemporaryDocument(TemporaryDocument& document, const wxString& path, int tabWidth, ReadBudget* budget,
                              const std::atomic<bool>* cancel) {
    document.SetReadOnly(false);
    document.SetUndoCollection(false);
    document.ReleaseText();
    LoadFileIntoDocument(document, path, budget, cancel);
    document.SetTabWidth(tabWidth);
}

bool WriteDocumentToFile(TemporaryDocument& document, const wxString& path, wxString* error) {
    const std::string file(platform::PathBytes(path));
    if (!document.m_read || !document.m_isText) {
        if (error) *error = "\"" + platform::DisplayPath(path) + "\" was not read";
        return false;
    }
    platform::FileIdentity now;
    int err = 0;
    if (!platform::GetFileIdentity(file, now, &err)) {
        if (error) *error = "\"" + platform::DisplayPath(path) + "\": " + wxString::FromUTF8(platform::ErrorText(err));
        return false;
    }
    if (now != document.m_identity) {
        if (error) *error = "\"" + platform::DisplayPath(path) + "\" was changed on disk after it was searched";
        return false;
    }
    const TextSaveResult r =
        WriteTextFile(file, document.m_text.data(), document.m_text.size(), document.m_encoding, document.m_oddByte);
    if (!r.ok) {
        if (error) {
            if (r.unencodable)
                *error = "\"" + platform::DisplayPath(path) + "\": the replacement holds a character its encoding cannot store";
            else
                *error = platform::DisplayText(r.error);
        }
        return false;
    }
    return true;
}
