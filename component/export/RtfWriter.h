// Rich Text Format writer and reader.
//
// The writer renders a range of a styled document as RTF coloured like the styles
// on screen: a font table (entry 0 is "Courier New"), a colour table (entries 0
// and 1 are the default style's foreground and background), then the text with
// the control words of each style written only where they change. Characters
// outside ASCII are written as Unicode escapes (\uN?), so other programs show them
// whatever their code page.
//
// The reader turns such RTF back into plain UTF-8 text.
#pragma once

#include "component/export/ExportStream.h"
#include "component/export/StyledDocument.h"

#include <string>
#include <vector>

namespace exporter {

struct RtfRange {
    int start = 0;
    int end = 0;
};

// RTF of a selection, as copy to the clipboard places it: every defined style
// 0-127 gets a definition. With `paragraphAfterEachRange` (a rectangular block)
// each range ends with a paragraph mark.
std::string BuildRtfSelection(const StyledDocument& doc, const std::vector<RtfRange>& ranges,
                              bool paragraphAfterEachRange = false);

// RTF of the whole document, as the file export writes it: definitions for the
// defined styles 0-31; styles above 32 are written like style 0, style 32 has none.
// Line ends are single LF bytes; the file writer turns them into CR LF.
std::string BuildRtfDocument(const StyledDocument& doc);
// The same into `stream`; false when the stream stopped the writer.
bool WriteRtfDocument(const StyledDocument& doc, ExportStream& stream);

// Appends the plain text of `rtf` (NUL-terminated, starting with "{\rtf") to `out`
// as UTF-8. Braces open and close groups; groups starting with "\*" and the font,
// colour, style and information tables (and pictures) are skipped. Line ends in
// the RTF source are no text. Control words are dropped except: \par and \line
// keep the line ends that follow them (a line feed when none follows), \tab gives
// a TAB, \uN (with \ucN fallback skipping), \'hh (windows-1252) and a few named
// characters give their characters.
void RtfToText(const char* rtf, std::string& out);

}  // namespace exporter
