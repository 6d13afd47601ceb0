#include "component/export/StyledDocument.h"

#include "component/ScintillaCtrl.h"
#include "component/export/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace exporter {

void StyledDocument::Reach(int pos, int count) const {
    if (!refill || pos < 0 || pos >= Length()) return;
    const int end = std::min(pos + count, Length());
    if (pos >= windowStart && end <= windowStart + static_cast<int>(text.size())) return;
    // The writers go forward; a few bytes behind stay at hand all the same.
    windowStart = std::max(0, pos - 8);
    refill(windowStart, text, styles);
}

char StyledDocument::CharOutsideWindow(int pos) const {
    if (pos < 0 || pos >= Length()) return '\0';
    Reach(pos, 1);
    const size_t k = static_cast<size_t>(pos - windowStart);
    return pos >= windowStart && k < text.size() ? text[k] : '\0';
}

int StyledDocument::StyleOutsideWindow(int pos) const {
    if (pos < 0 || pos >= Length()) return 0;
    Reach(pos, 1);
    const size_t k = static_cast<size_t>(pos - windowStart);
    return pos >= windowStart && k < styles.size() ? static_cast<unsigned char>(styles[k]) & 0x7F : 0;
}

uint32_t StyledDocument::DecodeAt(int pos, size_t& length) const {
    Reach(pos, 4);
    if (pos < windowStart || pos - windowStart >= static_cast<int>(text.size())) {
        length = 1;
        return 0xFFFD;
    }
    const size_t at = static_cast<size_t>(pos - windowStart);
    const uint32_t cp = DecodeUtf8(text, at, length);
    if (cp != 0xFFFD || length != 1 || !strayBytes) return cp;
    const auto byte = [&](size_t k) { return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0; };
    // A lone surrogate kept from a UCS-2 file stays the one character it is.
    if (byte(0) == 0xED && byte(1) >= 0xA0 && byte(1) <= 0xBF && (byte(2) & 0xC0) == 0x80) {
        length = 3;
        return 0xD000u | (static_cast<uint32_t>(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    return strayBytes[byte(0)];
}

int StyledDocument::PropertyInt(const std::string& name, int def) const {
    auto it = properties.find(name);
    if (it == properties.end() || it->second.empty()) return def;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str()) return def;
    return static_cast<int>(v);
}

int StyledDocument::LineFromPosition(int pos) const {
    if (m_lineStarts.empty()) {
        m_lineStarts.push_back(0);
        const int n = Length();
        for (int i = 0; i < n; ++i) {
            char c = text[static_cast<size_t>(i)];
            if (c == '\r' && i + 1 < n && text[static_cast<size_t>(i) + 1] == '\n') ++i;
            if (c == '\r' || c == '\n') m_lineStarts.push_back(i + 1);
        }
    }
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), pos);
    return static_cast<int>(it - m_lineStarts.begin()) - 1;
}

int StyledDocument::FoldLevel(int line) const {
    if (line < 0 || line >= static_cast<int>(foldLevels.size())) return 1024;
    return foldLevels[static_cast<size_t>(line)];
}

std::string ColourText(uint32_t colour) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return buf;
}

namespace {


// The component's text-range record (character range and the caller's buffer).
struct TextRange {
    long cpMin;
    long cpMax;
    char* text;
};

const char* const kProperties[] = {
    "export.rtf.tabs", "export.html.wysiwyg", "export.html.tabs", "export.html.folding",
    "tabsize", "export.xml.collapse.spaces", "export.xml.collapse.lines",
};

// A document held in an 8-bit code page: the writers read UTF-8, so each byte is
// converted and its style repeated over the bytes of its character.
void RecodeToUtf8(CScintillaCtrl& ctrl, StyledDocument& doc) {
    std::string table[128];
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        table[b - 0x80] = ctrl.CodePageToWide(&byte, 1).utf8_string();
        if (table[b - 0x80].empty()) table[b - 0x80] = "\xef\xbf\xbd";
    }
    std::string text, styles;
    text.reserve(doc.text.size());
    styles.reserve(doc.text.size());
    for (size_t i = 0; i < doc.text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(doc.text[i]);
        if (b < 0x80) {
            text += doc.text[i];
            styles += doc.styles[i];
        } else {
            text += table[b - 0x80];
            styles.append(table[b - 0x80].size(), doc.styles[i]);
        }
    }
    doc.text.swap(text);
    doc.styles.swap(styles);
}

// The component's bytes and styles of start .. end - 1.
void ReadStyledRange(CScintillaCtrl& ctrl, int start, int end, std::string& text, std::string& styles) {
    const size_t count = static_cast<size_t>(std::max(0, end - start));
    // The styled text comes as byte and style interleaved, with two closing NULs.
    std::vector<char> cells(2 * count + 2, '\0');
    TextRange range{start, end, cells.data()};
    ctrl.Call(SCI_GETSTYLEDTEXT, 0, reinterpret_cast<sptr_t>(&range));
    text.resize(count);
    styles.resize(count);
    for (size_t i = 0; i < count; ++i) {
        text[i] = cells[2 * i];
        styles[i] = cells[2 * i + 1];
    }
}

// The fold level word of every line.
void ReadFoldLevels(CScintillaCtrl& ctrl, StyledDocument& doc) {
    const int lines = static_cast<int>(ctrl.Call(SCI_GETLINECOUNT));
    doc.foldLevels.resize(static_cast<size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        doc.foldLevels[static_cast<size_t>(line)] = static_cast<int>(ctrl.Call(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
    }
}

// Everything but the text, its styles and its fold levels.
void ReadDocumentAttributes(CScintillaCtrl& ctrl, StyledDocument& doc) {
    doc.tabWidth = static_cast<int>(ctrl.Call(SCI_GETTABWIDTH));
    for (int s = 0; s < kStyleCount; ++s) {
        const uptr_t style = static_cast<uptr_t>(s);
        ExportStyle& st = doc.style[s];
        st.defined = ctrl.IsStyleDefined(s);
        st.visible = ctrl.Call(SCI_STYLEGETVISIBLE, style) != 0;
        const sptr_t fontLength = ctrl.Call(SCI_STYLEGETFONT, style, 0);
        if (fontLength > 0) {
            std::vector<char> face(static_cast<size_t>(fontLength) + 1, '\0');
            ctrl.Call(SCI_STYLEGETFONT, style, reinterpret_cast<sptr_t>(face.data()));
            st.font = face.data();
        }
        st.fontCreated = !st.font.empty();
        st.size = static_cast<int>(ctrl.Call(SCI_STYLEGETSIZE, style));
        st.fore = static_cast<uint32_t>(ctrl.Call(SCI_STYLEGETFORE, style)) & 0xFFFFFF;
        st.back = static_cast<uint32_t>(ctrl.Call(SCI_STYLEGETBACK, style)) & 0xFFFFFF;
        st.bold = ctrl.Call(SCI_STYLEGETBOLD, style) != 0;
        st.italic = ctrl.Call(SCI_STYLEGETITALIC, style) != 0;
        st.underline = ctrl.Call(SCI_STYLEGETUNDERLINE, style) != 0;
        st.characterSet = static_cast<int>(ctrl.Call(SCI_STYLEGETCHARACTERSET, style));
    }
    for (const char* name : kProperties) {
        const uptr_t key = reinterpret_cast<uptr_t>(name);
        const sptr_t valueLength = ctrl.Call(SCI_GETPROPERTY, key, 0);
        if (valueLength <= 0) continue;
        std::vector<char> value(static_cast<size_t>(valueLength) + 1, '\0');
        ctrl.Call(SCI_GETPROPERTY, key, reinterpret_cast<sptr_t>(value.data()));
        doc.properties[name] = value.data();
    }
}

// The whole text and styles, in UTF-8.
void ReadWholeText(CScintillaCtrl& ctrl, StyledDocument& doc) {
    ReadStyledRange(ctrl, 0, static_cast<int>(ctrl.Call(SCI_GETLENGTH)), doc.text, doc.styles);
    if (ctrl.GetCodePage() != 65001) RecodeToUtf8(ctrl, doc);
}

}  // namespace

StyledDocument ReadStyledDocument(CScintillaCtrl& ctrl) {
    StyledDocument doc;
    ctrl.Call(SCI_COLOURISE, 0, -1);
    ReadWholeText(ctrl, doc);
    ReadFoldLevels(ctrl, doc);
    ReadDocumentAttributes(ctrl, doc);
    return doc;
}

StyledDocument ReadStyledDocumentInPieces(CScintillaCtrl& ctrl, int pieceBytes) {
    StyledDocument doc;
    ReadDocumentAttributes(ctrl, doc);
    // Only a folding HTML page reads the fold levels (a call per line).
    if (doc.PropertyInt("export.html.folding", 0) != 0) ReadFoldLevels(ctrl, doc);
    if (ctrl.GetCodePage() != 65001) {
        ReadWholeText(ctrl, doc);
        return doc;
    }
    const int length = static_cast<int>(ctrl.Call(SCI_GETLENGTH));
    const int piece = std::max(pieceBytes, 16);
    doc.length = length;
    doc.windowStart = length;   // nothing read yet
    doc.refill = [&ctrl, length, piece](int start, std::string& text, std::string& styles) {
        ReadStyledRange(ctrl, start, std::min(length, start + piece), text, styles);
    };
    return doc;
}

bool ColourDocument(CScintillaCtrl& ctrl, const std::function<bool(int done, int total)>& progress) {
    const int length = static_cast<int>(ctrl.Call(SCI_GETLENGTH));
    // Whole lines, as the component colours in idle time: every stretch goes on
    // from the state the lexer left at the end of the one before.
    const int stretch = kDocumentPieceBytes / 4;
    int done = 0;
    do {
        int end = length;
        if (length - done > stretch) {
            const sptr_t line = ctrl.Call(SCI_LINEFROMPOSITION, static_cast<uptr_t>(done + stretch));
            end = static_cast<int>(ctrl.Call(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line + 1)));
            if (end <= done || end > length) end = length;
        }
        ctrl.Call(SCI_COLOURISE, static_cast<uptr_t>(done), end == length ? -1 : end);
        done = end;
        if (progress && !progress(done, length)) return false;
    } while (done < length);
    return true;
}

}  // namespace exporter
