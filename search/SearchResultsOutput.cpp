/*
 * Formats one Find in Files hit as a row of the results pane. It decodes the hit line's stored
 * bytes and escapes control characters in the displayed path.
 */
#include "search/SearchResultsOutput.h"

#include "core/TextConvert.h"
#include "platform/FileNames.h"

namespace {

wxString EscapeControlCharacters(const wxString& path) {
    wxString out;
    for (wxString::const_iterator it = path.begin(); it != path.end(); ++it) {
        const wxUniChar c = *it;
        const unsigned v = c.GetValue();
        // Line breaks and tabs become backslash escapes; other C0 controls and DEL become a hex
        // escape, such as \x1B.
        if (v == '\n') out += "\\n";
        else if (v == '\r') out += "\\r";
        else if (v == '\t') out += "\\t";
        else if (v < 0x20 || v == 0x7F) out += wxString::Format("\\x%02X", v);
        else out += c;
    }
    return out;
}

}  // namespace

wxString FormatSearchHitRow(const SearchFileHits& file, const SearchHit& hit) {
    // The row text is the stretch at textOffset and textLength in the file's shared text buffer.
    const wxString text = MultiByteBufferToCString(65001, file.text.data() + hit.textOffset, hit.textLength);
    return wxString::Format("\"%s\"(%d,%d):", EscapeControlCharacters(platform::DisplayPath(file.path)), hit.line + 1, hit.column + 1) + text;
}
