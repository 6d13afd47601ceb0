// Page headers and footers of printed documents: three sections each (left,
// centre, right) whose texts may hold "%P" (page number), "%f" (the document's full
// path, or its title when unsaved), "%n" (its title) and the C library's date and
// time codes.
#pragma once

#include "core/AppSettings.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <ctime>

class wxDC;

namespace editor {

struct PrintPlaceholderValues {
    int page = 1;
    wxString fullPath;   // empty for a document never saved
    wxString title;
    std::tm when{};      // local time of printing
};

// Expands the placeholders of a header or footer text. The date and time codes
// are formatted first and the document values inserted after, so a "%" in a path
// or title is printed as it is. A "%" followed by a character that is no code (or
// ending the text) stops the expansion there: the codes before it are replaced,
// the rest is printed as written and no date formatting is done.
wxString ExpandPrintPlaceholders(const wxString& text, const PrintPlaceholderValues& values);

using PrintHeaderItems = std::array<PrintHeaderItem, 3>;

// Draws the header (or footer) band at the top (bottom) of `page` and narrows
// `printable` so the text is laid out below (above) it, in the logical units of
// `dc`. Without `draw` only `printable` is narrowed (for laying out pages).
void DrawPrintHeader(wxDC& dc, const PrintHeaderItems& items, const PrintPlaceholderValues& values,
                     const wxRect& page, wxRect& printable, bool draw = true);
void DrawPrintFooter(wxDC& dc, const PrintHeaderItems& items, const PrintPlaceholderValues& values,
                     const wxRect& page, wxRect& printable, bool draw = true);

// A margin in thousandths of an inch as device units at `dotsPerInch`.
int MarginToDevice(int thousandthsOfInch, int dotsPerInch);

}  // namespace editor
