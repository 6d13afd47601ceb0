// A snapshot of a document with its styles, as the exporters and the RTF writer
// read it: the text bytes (UTF-8), one style byte per text byte, the fold level of
// every line, the tab width, the 128 style records and the lexer properties.
//
// The writers work on this record only, so they can be driven without a window;
// ReadStyledDocument fills it from a live editing component.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CScintillaCtrl;

namespace exporter {

constexpr int kStyleCount = 128;
constexpr int kStyleDefault = 32;

// One style as the writers use it. Colours are 0x00BBGGRR values; 0 (pure black)
// counts as "not set" wherever the writers pick a colour.
struct ExportStyle {
    bool defined = false;      // the language's style file gives this style
    bool visible = true;
    bool fontCreated = true;   // the component has a font for it (HTML writes the face only then)
    std::string font;          // face name, UTF-8; empty: none
    int size = 10;             // points
    uint32_t fore = 0;
    uint32_t back = 0xFFFFFF;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int characterSet = 1;
};

struct StyledDocument {
    // The document's bytes (the component holds UTF-8) and one style byte per
    // byte, from position `windowStart` on: the whole document, or for one read
    // in pieces (ReadStyledDocumentInPieces) the piece the writers are at,
    // refilled by `refill` as they go on through the document.
    mutable std::string text;
    mutable std::string styles;
    mutable int windowStart = 0;
    int length = -1;                  // the document's length; -1: that of `text`
    // Fills `text` and `styles` with the document from `start` on: at least 16
    // bytes, or the rest of the document when that is less.
    std::function<void(int start, std::string& text, std::string& styles)> refill;
    std::vector<int> foldLevels;      // fold level word of every line
    int tabWidth = 4;                 // 0 is read as 4
    ExportStyle style[kStyleCount];
    std::map<std::string, std::string> properties;
    // The character for each byte value that starts no UTF-8 character (256
    // entries); without one such a byte reads as U+FFFD.
    const uint32_t* strayBytes = nullptr;

    int Length() const { return length >= 0 ? length : static_cast<int>(text.size()); }
    // The byte at pos; 0 outside the text.
    char CharAt(int pos) const {
        const size_t k = static_cast<size_t>(pos - windowStart);
        return pos >= windowStart && k < text.size() ? text[k] : CharOutsideWindow(pos);
    }
    // The style at pos (7 bits); 0 outside the text, as the component answers.
    int StyleAt(int pos) const {
        const size_t k = static_cast<size_t>(pos - windowStart);
        return pos >= windowStart && k < styles.size() ? static_cast<unsigned char>(styles[k]) & 0x7F
                                                       : StyleOutsideWindow(pos);
    }
    // The character that starts at pos (see DecodeUtf8).
    uint32_t DecodeAt(int pos, size_t& length) const;
    // Integer lexer property; `def` when it is not set or not a number.
    int PropertyInt(const std::string& name, int def) const;
    int LineFromPosition(int pos) const;
    // Fold level word of a line; 1024 (depth 0, no flags) outside the document.
    int FoldLevel(int line) const;
    int EffectiveTabWidth() const { return tabWidth > 0 ? tabWidth : 4; }

private:
    // Moves the window so that it holds pos .. pos + count - 1 (as far as the
    // document goes).
    void Reach(int pos, int count) const;
    char CharOutsideWindow(int pos) const;
    int StyleOutsideWindow(int pos) const;

    mutable std::vector<int> m_lineStarts;
};

// Colour value as "#rrggbb" (lower-case hex).
std::string ColourText(uint32_t colour);

// Reads the whole document of a component after colouring it completely. A style
// counts as defined when the language's style file marked it so on the control.
StyledDocument ReadStyledDocument(CScintillaCtrl& ctrl);

// The bytes of a document held at once when it is read in pieces.
constexpr int kDocumentPieceBytes = 1 << 20;

// The same record, but the text and styles are read from the component a piece
// of `pieceBytes` at a time as the writers reach them; the document must not
// change while it is written. Nothing is coloured here (ColourDocument).
// A document in an 8-bit code page is read whole.
StyledDocument ReadStyledDocumentInPieces(CScintillaCtrl& ctrl, int pieceBytes = kDocumentPieceBytes);

// Colours the whole document as SCI_COLOURISE from 0 to the end does, a
// stretch of whole lines at a time; `progress` (done, total bytes) is called
// after each and stops the colouring when it returns false. False when stopped.
bool ColourDocument(CScintillaCtrl& ctrl, const std::function<bool(int done, int total)>& progress);

}  // namespace exporter
