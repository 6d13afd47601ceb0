// Small UTF-8 helpers shared by the writers.
#pragma once

#include <cstdint>
#include <string>

namespace exporter {

// Decodes the character that starts at text[pos]. Sets `length` to the bytes it
// takes (at least 1). A malformed or truncated sequence gives U+FFFD for its
// first byte only, so the scan goes on with the next byte.
uint32_t DecodeUtf8(const std::string& text, size_t pos, size_t& length);

void AppendUtf8(std::string& out, uint32_t codePoint);

// Text cells the character takes in a fixed-pitch font, as the editor lays it
// out: 2 for the wide characters of East Asian scripts and for emoji, else 1.
int CharacterCells(uint32_t codePoint);

// Whether XML 1.0 can hold the character at all.
bool IsLegalXmlChar(uint32_t codePoint);

// Text escaped for XML or HTML element content and attribute values: markup
// characters become entities (the apostrophe as `apostrophe`), characters XML
// cannot hold become U+FFFD.
std::string EscapeMarkup(const std::string& text, const char* apostrophe);

}  // namespace exporter
