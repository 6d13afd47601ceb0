// How a snippet's text is stored in the snippet files.
//
// The text sits in one CDATA section of its `Snippet` element. Two forms exist:
//
// - Escaped (files whose `Snippets` root carries escape="1"; what the editor
//   writes): a backslash is written "\\", a carriage return "\r", a line feed
//   "\n", and a ">" that would close the CDATA section after "]]" is written "\>".
//   Every other character, tabs included, stands as it is, so every text reads
//   back exactly as it was written.
// - Legacy (files without the mark, as older versions wrote them): "\r\n" stands
//   for a CR LF line break, "\t" for a tab and "&gt;" for ">"; everything else,
//   a lone "\n" or a backslash among them, is literal text.
#pragma once

#include <wx/string.h>

#include <string>

class TiXmlElement;

enum class SnippetTextForm { Legacy, Escaped };

// The root attribute (and its value) that marks a file written in the escaped form.
constexpr const char* kSnippetEscapeAttribute = "escape";
constexpr const char* kSnippetEscapeValue = "1";

// Stored (escaped) form of a snippet text, UTF-8.
std::string EncodeSnippetText(const wxString& text);
// The text a stored form stands for; `stored` is UTF-8.
wxString DecodeSnippetText(const std::string& stored, SnippetTextForm form);

// The same on UTF-8 bytes.
std::string EncodeSnippetTextUtf8(const std::string& text);
std::string DecodeSnippetTextUtf8(const std::string& stored, SnippetTextForm form);

// The form of a snippet file, from its root element.
SnippetTextForm SnippetTextFormOf(const TiXmlElement& root);
// Marks a root element as holding escaped texts (the writer calls this).
void MarkSnippetTextForm(TiXmlElement& root);
