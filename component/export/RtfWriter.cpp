/*
 * Writes styled text as RTF and reads RTF back as plain UTF-8 text. RtfBuilder must be used in
 * order: Header builds the font and colour tables and a seven-word definition per defined style;
 * Body walks a range, writing at each style change only the control words that differ from the
 * last definition; Finish closes the group and flushes the stream. Selections call Body once per
 * range, whole documents once over all the text. RtfToText is a separate reader that keeps group
 * state on a stack to skip destinations and Unicode fallback characters.
 */
#include "component/export/RtfWriter.h"

#include "component/export/Utf8.h"
#include "core/TextConvert.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace exporter {

namespace {

std::string Format(const char* fmt, int value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

// Only ASCII letters are folded; other bytes must match exactly.
bool EqualNoCaseAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Index of `value` in the table (ASCII case ignored), -1 when missing.
int Find(const std::vector<std::string>& table, const std::string& value) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (EqualNoCaseAscii(table[i], value)) return static_cast<int>(i);
    }
    return -1;
}

// A face name inside the font table: braces and backslashes are escaped and the
// entry terminator ';' cannot appear in it.
std::string EscapeFontName(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == ';') continue;
        if (c == '{' || c == '}' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string FontEntry(int index, unsigned charset, const std::string& name) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "{\\f%d\\fnil\\fcharset%u ", index, charset);
    return buf + EscapeFontName(name) + ";}";
}

// Splits a style definition into its seven control words (missing ones are empty).
void SplitWords(const std::string& def, std::string words[7]) {
    for (int i = 0; i < 7; ++i) words[i].clear();
    size_t pos = 0;
    for (int i = 0; i < 7 && pos < def.size(); ++i) {
        size_t next = def.find('\\', pos + 1);
        if (next == std::string::npos) next = def.size();
        words[i] = def.substr(pos, next - pos);
        pos = next;
    }
}

void AppendUnicodeEscape(std::string& out, uint32_t cp) {
    auto unit = [&out](uint32_t u) {
        int signedUnit = u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
        out += Format("\\u%d?", signedUnit);
    };
    if (cp > 0xFFFF) {
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(cp);
    }
}

class RtfBuilder {
public:
    // m_out aliases the stream's buffer, so whatever is written is what Piece and Finish measure
    // and flush.
    RtfBuilder(const StyledDocument& doc, bool wholeDocument, ExportStream& stream)
        : m_doc(doc), m_whole(wholeDocument), m_stream(stream), m_out(stream.out) {
        m_tabs = doc.PropertyInt("export.rtf.tabs", 0);
        m_tabWidth = doc.EffectiveTabWidth();
    }

    void Header() {
        const unsigned cs = static_cast<unsigned>(m_doc.style[0].characterSet);
        const ExportStyle& def = m_doc.style[kStyleDefault];
        m_out = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
        // Font 0 serves styles without a face; colours 0 and 1, the default style's fore and back,
        // serve styles whose colour is 0.
        m_fonts.push_back("Courier New");
        m_out += FontEntry(0, cs, "Courier New");
        m_colours.push_back(ColourText(def.fore));
        m_colours.push_back(ColourText(def.back));
        // A whole document defines only styles 0 to 31; a selection defines every index.
        const int lastDefined = m_whole ? 31 : kStyleCount - 1;
        for (int s = 0; s <= lastDefined; ++s) {
            const ExportStyle& st = m_doc.style[s];
            if (!st.defined) continue;
            std::string d;
            if (!st.font.empty()) {
                // Faces are shared ignoring ASCII case, and a new one is appended as it is met.
                int j = Find(m_fonts, st.font);
                if (j < 0) {
                    j = static_cast<int>(m_fonts.size());
                    m_fonts.push_back(st.font);
                    m_out += FontEntry(j, cs, st.font);
                }
                d += Format("\\f%d", j);
            } else {
                d += "\\f0";
            }
            // \fs counts half-points: size 10 becomes \fs20.
            d += Format("\\fs%d", st.size * 2);
            d += Format("\\cf%d", st.fore != 0 ? Colour(st.fore) : 0);
            d += Format("\\highlight%d", st.back != 0 ? Colour(st.back) : 1);
            d += st.bold ? "\\b" : "\\b0";
            d += st.italic ? "\\i" : "\\i0";
            d += st.underline ? "\\ul" : "\\ulnone";
            m_defs[s] = d;
        }
        // The colour table comes after the definitions because Colour added entries while they
        // were built. The text after each entry's first character is read as hex with red in the
        // high byte, so "#FF8000" gives \red255\green128\blue0.
        m_out += "}{\\colortbl";
        for (const std::string& c : m_colours) {
            unsigned long v = std::strtoul(c.c_str() + 1, nullptr, 16);
            char buf[64];
            std::snprintf(buf, sizeof buf, "\\red%lu\\green%lu\\blue%lu;", (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            m_out += buf;
        }
        m_out += "}\n";
        m_out += Format("\\f0\\fs%d\\cf0 ", def.size * 2);
        // The remembered size is the undoubled one, so the first change writes a size.
        m_last = Format("\\f0\\fs%d\\cf0\\highlight1\\b0\\i0", def.size);
    }

    bool Body(int start, int end) {
        end = std::min(end, m_doc.Length());
        int column = 0;
        bool prevCR = false;
        for (int p = start; p < end;) {
            // A stop returns false at once; m_current starts at -1, so the first character always
            // writes a style change.
            if (!m_stream.Piece(p)) return false;
            const int style = m_doc.StyleAt(p);
            if (style != m_current) {
                ChangeStyle(Definition(style));
                m_current = style;
            }
            const char ch = m_doc.CharAt(p);
            size_t len = 1;
            switch (ch) {
            case '\t':
                if (m_tabs != 0) {
                    m_out += "\\tab ";
                } else {
                    // Width 4 at column 1 gives 3 spaces; the column gains n - 1 here and 1 after
                    // the switch.
                    const int n = m_tabWidth - (column % m_tabWidth);
                    m_out.append(static_cast<size_t>(n), ' ');
                    column += n - 1;
                }
                break;
            case '\r':
                m_out += "\\par\n";
                column = -1;
                break;
            case '\n':
                if (!prevCR) m_out += "\\par\n";
                // The LF of a CR LF pair belongs to the same line end.
                column = -1;
                break;
            case '{':
            case '}':
            case '\\':
                m_out += '\\';
                m_out += ch;
                break;
            default:
                if (static_cast<unsigned char>(ch) >= 0x80) {
                    const uint32_t cp = m_doc.DecodeAt(p, len);
                    AppendUnicodeEscape(m_out, cp);
                    column += CharacterCells(cp) - 1;
                } else {
                    m_out += ch;
                }
                break;
            }
            ++column;
            prevCR = ch == '\r';
            p += static_cast<int>(len);
        }
        return true;
    }

    void Paragraph() { m_out += "\\par\n"; }

    bool Finish() {
        m_out += "}";
        return m_stream.Finish();
    }

private:
    int Colour(uint32_t value) {
        const std::string text = ColourText(value);
        int i = Find(m_colours, text);
        if (i < 0) {
            i = static_cast<int>(m_colours.size());
            m_colours.push_back(text);
        }
        return i;
    }

    // For a whole document the default style maps to an empty definition and styles above it to
    // style 0's. An empty definition writes nothing on a switch but empties m_last, so the next
    // change writes all of its words.
    const std::string& Definition(int style) const {
        static const std::string none;
        if (m_whole) {
            if (style == kStyleDefault) return none;
            if (style > kStyleDefault) return m_defs[0];
        }
        return m_defs[style];
    }

    // Words are compared position by position and only the new one's differing words written, plus
    // a space ending the last control word: from \b0 to \b with all else equal this writes "\b ".
    void ChangeStyle(const std::string& next) {
        std::string a[7], b[7];
        SplitWords(m_last, a);
        SplitWords(next, b);
        std::string change;
        for (int i = 0; i < 7; ++i) {
            if (a[i] != b[i]) change += b[i];
        }
        if (!change.empty()) {
            m_out += change;
            m_out += ' ';
        }
        m_last = next;
    }

    const StyledDocument& m_doc;
    const bool m_whole;
    int m_tabs = 0;
    int m_tabWidth = 4;
    std::vector<std::string> m_fonts;
    std::vector<std::string> m_colours;
    std::string m_defs[kStyleCount];
    std::string m_last;
    int m_current = -1;
    ExportStream& m_stream;
    std::string& m_out;
};

}  // namespace

std::string BuildRtfSelection(const StyledDocument& doc, const std::vector<RtfRange>& ranges,
                              bool paragraphAfterEachRange) {
    // This stream has no writer, so Body never stops and its result needs no check.
    ExportStream stream;
    RtfBuilder b(doc, false, stream);
    b.Header();
    for (const RtfRange& r : ranges) {
        b.Body(r.start, r.end);
        if (paragraphAfterEachRange) b.Paragraph();
    }
    b.Finish();
    return std::move(stream.out);
}

std::string BuildRtfDocument(const StyledDocument& doc) {
    ExportStream stream;
    WriteRtfDocument(doc, stream);
    return std::move(stream.out);
}

bool WriteRtfDocument(const StyledDocument& doc, ExportStream& stream) {
    RtfBuilder b(doc, true, stream);
    b.Header();
    // A stopped Body skips Finish, and false is returned.
    return b.Body(0, doc.Length()) && b.Finish();
}

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// windows-1252; a byte the code page leaves undefined is no character here.
uint32_t FromCp1252(unsigned char b) {
    const uint32_t c = Cp1252ToUnicode(b);
    return c >= 0x80 && c < 0xA0 ? 0xFFFD : c;
}

}  // namespace

namespace {

// Groups whose text is no part of the document: tables, document information,
// pictures and the like. Any group that starts with "\*" is skipped as well.
bool IsSkippedDestination(const std::string& word) {
    static const char* const kSkipped[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "listtable", "listoverridetable",
        "filetbl", "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "object",
    };
    for (const char* name : kSkipped) {
        if (word == name) return true;
    }
    return false;
}

}  // namespace

void RtfToText(const char* rtf, std::string& out) {
    // Appends to out; null input, or input not starting with "{\rtf" after blanks, adds nothing.
    if (!rtf) return;
    const char* p = rtf;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    if (std::strncmp(p, "{\\rtf", 5) != 0) return;  // not RTF: nothing this reader understands

    struct Group {
        bool skip;
        int unicodeSkip;  // \ucN: fallback characters after each \uN
    };
    std::vector<Group> groups;
    Group state{false, 1};
    bool groupStart = false;  // the next token is the first of a group
    int pendingSkip = 0;      // fallback characters still to drop
    uint32_t highSurrogate = 0;
    auto emit = [&](uint32_t cp) {
        if (state.skip) return;
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate = cp;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate) {
            cp = 0x10000 + ((highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
        }
        highSurrogate = 0;
        AppendUtf8(out, cp);
    };
    // text clears pending fallback characters, so a tab or paragraph mark ends the fallback early.
    auto text = [&](const char* bytes) {
        if (state.skip) return;
        pendingSkip = 0;
        out += bytes;
    };
    while (*p != '\0') {
        // first is true only for the token right after '{', where \* and destination words mark a
        // group to skip.
        const bool first = groupStart;
        groupStart = false;
        if (*p == '{') {
            groups.push_back(state);
            groupStart = true;
            pendingSkip = 0;
            ++p;
            continue;
        }
        if (*p == '}') {
            // An unbalanced closing brace (the end of a fragment) closes nothing.
            if (!groups.empty()) {
                state = groups.back();
                groups.pop_back();
            }
            pendingSkip = 0;
            ++p;
            continue;
        }
        if (*p == '\r' || *p == '\n') {  // line ends in RTF source are no text
            ++p;
            continue;
        }
        if (*p == '\\') {
            const char c = p[1];
            if (c == '\0') break;
            if (c == '\\' || c == '{' || c == '}') {
                const char literal[2] = {c, 0};
                if (pendingSkip > 0 && !state.skip) --pendingSkip;
                else text(literal);
                p += 2;
                continue;
            }
            // Without two hex digits, \' falls to the non-letter case below and both characters
            // are dropped.
            if (c == '\'' && HexValue(p[2]) >= 0 && HexValue(p[3]) >= 0) {
                emit(FromCp1252(static_cast<unsigned char>(HexValue(p[2]) * 16 + HexValue(p[3]))));
                p += 4;
                continue;
            }
            if (c == '*') {
                if (first) state.skip = true;
                p += 2;
                continue;
            }
            if (!IsAlpha(c)) {
                if (c == '~') emit(0xA0);
                else if (c == '_') emit('-');
                else if (c == '\r' || c == '\n') text("\n");  // an escaped line end is a paragraph
                p += 2;
                continue;
            }
            // A word is its letters, an optional parameter where '-' counts only before a digit,
            // and one delimiting space that is consumed; the value stops growing after seven
            // digits. Unknown words are read and ignored.
            const char* q = p + 1;
            std::string letters;
            while (IsAlpha(*q)) letters += *q++;
            const char* paramStart = q;
            bool negative = false;
            if (*q == '-' && IsDigit(q[1])) {
                negative = true;
                ++q;
            }
            long param = 0;
            bool hasParam = false;
            while (IsDigit(*q)) {
                hasParam = true;
                if (param < 1000000) param = param * 10 + (*q - '0');
                ++q;
            }
            if (!hasParam) q = paramStart;
            if (negative) param = -param;
            if (*q == ' ') ++q;
            p = q;
            if (first && IsSkippedDestination(letters)) state.skip = true;
            if (state.skip) continue;
            if (letters == "par" || letters == "line") {
                // The line ends after a paragraph mark are the document's own
                // (this editor writes them); without any, a line feed.
                const char* r = p;
                // "\par\r\n" yields CR LF, while "\par x" yields a single LF.
                std::string ends;
                while (*r == '\r' || *r == '\n') ends += *r++;
                text(ends.empty() ? "\n" : ends.c_str());
                p = r;
            } else if (letters == "u" && hasParam) {
                emit(static_cast<uint32_t>(param < 0 ? param + 0x10000 : param));
                pendingSkip = state.unicodeSkip;
            } else if (letters == "uc" && hasParam) {
                state.unicodeSkip = static_cast<int>(param);
            } else if (letters == "tab") {
                text("\t");
            } else if (letters == "emdash") {
                emit(0x2014);
            } else if (letters == "endash") {
                emit(0x2013);
            } else if (letters == "bullet") {
                emit(0x2022);
            } else if (letters == "lquote") {
                emit(0x2018);
            } else if (letters == "rquote") {
                emit(0x2019);
            } else if (letters == "ldblquote") {
                emit(0x201C);
            } else if (letters == "rdblquote") {
                emit(0x201D);
            } else if (letters == "bin" && hasParam) {
                // Binary data: its bytes are no text.
                for (long k = 0; k < param && *p; ++k) ++p;
            }
            continue;
        }
        // RTF is 7-bit; raw 8-bit bytes are kept when they form UTF-8 and read as
        // windows-1252 otherwise.
        size_t len = 1;
        uint32_t cp = static_cast<unsigned char>(*p);
        if (cp >= 0x80) {
            // At most four bytes are decoded; a failure that leaves len 1 reads the byte as
            // windows-1252 instead.
            const std::string rest(p, std::min<size_t>(4, std::strlen(p)));
            cp = DecodeUtf8(rest, 0, len);
            if (cp == 0xFFFD && len == 1) cp = FromCp1252(static_cast<unsigned char>(*p));
        }
        emit(cp);
        p += len;
    }
}

}  // namespace exporter
