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
    std::string text;                 // the document's bytes (the component holds UTF-8)
    std::string styles;               // one style byte per byte of text
    std::vector<int> foldLevels;      // fold level word of every line
    int tabWidth = 4;                 // 0 is read as 4
    ExportStyle style[kStyleCount];
    std::map<std::string, std::string> properties;

    int Length() const { return static_cast<int>(text.size()); }
    // The byte at pos; 0 outside the text.
    char CharAt(int pos) const;
    // The style at pos (7 bits); 0 outside the text, as the component answers.
    int StyleAt(int pos) const;
    // Integer lexer property; `def` when it is not set or not a number.
    int PropertyInt(const std::string& name, int def) const;
    int LineFromPosition(int pos) const;
    // Fold level word of a line; 1024 (depth 0, no flags) outside the document.
    int FoldLevel(int line) const;
    int EffectiveTabWidth() const { return tabWidth > 0 ? tabWidth : 4; }

private:
    mutable std::vector<int> m_lineStarts;
};

// Colour value as "#rrggbb" (lower-case hex).
std::string ColourText(uint32_t colour);

// Reads the whole document of a component after colouring it completely. A style
// counts as defined when the language's style file marked it so on the control.
StyledDocument ReadStyledDocument(CScintillaCtrl& ctrl);

}  // namespace exporter
