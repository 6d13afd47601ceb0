/*
 * Converts snippet texts to and from their stored form, working on UTF-8 bytes, with wxString
 * wrappers around the byte functions, and reads or sets the root attribute that tells the two
 * forms apart. Readers call SnippetTextFormOf on the root and pass its result to the decoder;
 * writers call MarkSnippetTextForm and encode every text.
 */
#include "core/SnippetText.h"

#include "core/TextConvert.h"

#include <tinyxml.h>

namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skipping past the inserted text keeps it from being searched again: replacing "a" with
        // "aa" in "aa" gives "aaaa" and stops.
        pos += to.size();
    }
}

}  // namespace

std::string EncodeSnippetTextUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        // Only a ">" that directly follows "]]" in the output is escaped: "a]]>b" is stored as
        // "a]]\>b", and the decoder turns "\>" back into ">".
        case '>':
            // "]]>" would end the CDATA section that holds the text.
            if (out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0)
                out += "\\>";
            else
                out += '>';
            break;
        default: out += c; break;
        }
    }
    return out;
}

std::string DecodeSnippetTextUtf8(const std::string& stored, SnippetTextForm form)
{
    if (form == SnippetTextForm::Legacy) {
        // The replacements older versions made, in their order.
        std::string text = stored;
        ReplaceAll(text, "\\r\\n", "\r\n");
        ReplaceAll(text, "\\t", "\t");
        ReplaceAll(text, "&gt;", ">");
        return text;
    }
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        char c = stored[i];
        // A backslash as the very last byte has no partner and is copied as it is.
        if (c == '\\' && i + 1 < stored.size()) {
            char next = stored[i + 1];
            char decoded = 0;
            switch (next) {
            case '\\': decoded = '\\'; break;
            case 'r': decoded = '\r'; break;
            case 'n': decoded = '\n'; break;
            case 't': decoded = '\t'; break;
            case '>': decoded = '>'; break;
            default: break;
            }
            if (decoded) {
                out += decoded;
                ++i;
                continue;
            }
        }
        // A backslash before anything else (hand-edited files) stays as written.
        out += c;
    }
    return out;
}

std::string EncodeSnippetText(const wxString& text)
{
    return EncodeSnippetTextUtf8(CStringToUtf8(text));
}

wxString DecodeSnippetText(const std::string& stored, SnippetTextForm form)
{
    std::string bytes = DecodeSnippetTextUtf8(stored, form);
    return Utf8BufferToCString(bytes.data(), bytes.size());
}

// A missing attribute, or any value other than exactly kSnippetEscapeValue, means the legacy form.
SnippetTextForm SnippetTextFormOf(const TiXmlElement& root)
{
    const char* mark = root.Attribute(kSnippetEscapeAttribute);
    return mark && std::string(mark) == kSnippetEscapeValue ? SnippetTextForm::Escaped : SnippetTextForm::Legacy;
}

void MarkSnippetTextForm(TiXmlElement& root)
{
    root.SetAttribute(kSnippetEscapeAttribute, kSnippetEscapeValue);
}
