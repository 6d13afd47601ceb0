/*
 * Expands the placeholder codes of header and footer texts and draws the three-section bands on a
 * print page. ExpandPrintPlaceholders splits a text into pieces: runs of literal text and date
 * codes, which wcsftime formats, and inserted page, path or title values, which are kept verbatim.
 * DrawBand expands and measures each of the three items in its own font, then draws them right to
 * left. It then draws a rule and moves the printable rectangle's edge clear of the band. The dc's
 * font and text colour are restored before it returns.
 */
#include "editor/PrintHeaders.h"

#include "platform/FileNames.h"

#include <wx/dc.h>
#include <wx/font.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace editor {

namespace {

bool IsDateCode(wxUniChar c) {
    static const wxString codes = "%ABHIMSUWXYZabcdjmpwxyz";
    return codes.Find(c) != wxNOT_FOUND;
}

// wcsftime of one run of text and date codes; no limit on the length of the result.
wxString FormatDate(const wxString& format, const std::tm& when) {
    if (format.empty()) return wxString();
    const std::wstring fmt = format.ToStdWstring();
    // wcsftime returns 0 both when the result does not fit and when it is empty, so the buffer is
    // retried at 256, 1024 and so on up to 1048576 characters, seven tries at most.
    for (size_t size = 256; size <= (1u << 20); size *= 4) {
        std::vector<wchar_t> buffer(size);
        const size_t n = std::wcsftime(buffer.data(), buffer.size(), fmt.c_str(), &when);
        if (n > 0) return wxString(buffer.data(), n);
    }
    return wxString();  // the codes formatted to nothing
}

struct Piece {
    bool value;      // an inserted document value, never formatted
    wxString text;
};

}  // namespace

wxString ExpandPrintPlaceholders(const wxString& text, const PrintPlaceholderValues& values) {
    if (text.empty()) return wxString();
    std::vector<Piece> pieces;
    wxString run;
    wxString rest;
    bool stopped = false;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = text[i];
        if (c != '%') {
            run += c;
            continue;
        }
        // A '%' ending the text reads as code 0, which takes the stop branch below.
        const wxUniChar code = i + 1 < length ? text[i + 1] : wxUniChar(0);
        if (code == 'P' || code == 'f' || code == 'n') {
            pieces.push_back({false, run});
            run.clear();
            wxString value;
            if (code == 'P') value = wxString::Format("%d", values.page);
            else if (code == 'f') value = values.fullPath.empty() ? values.title : platform::DisplayPath(values.fullPath);
            else value = values.title;
            pieces.push_back({true, value});
            ++i;
        } else if (code != 0 && IsDateCode(code)) {
            run += c;
            run += code;
            ++i;
        } else {
            stopped = true;
            // The rest is kept from the '%' itself, so it is printed exactly as written.
            rest = text.Mid(i);
            break;
        }
    }
    pieces.push_back({false, run});
    wxString out;
    // Once stopped, the runs before the stop are also output unformatted; inserted values are
    // never passed to wcsftime, so a '%' in a path survives.
    for (const Piece& p : pieces) out += p.value || stopped ? p.text : FormatDate(p.text, values.when);
    return out + rest;
}

int MarginToDevice(int thousandthsOfInch, int dotsPerInch) {
    // Rounds to the nearest device unit, with 64-bit math so large products cannot overflow: 417
    // thousandths at 600 dpi gives (250200+500)/1000 = 250.
    return static_cast<int>((static_cast<long long>(thousandthsOfInch) * dotsPerInch + 500) / 1000);
}

namespace {

void DrawBand(wxDC& dc, const PrintHeaderItems& items, const PrintPlaceholderValues& values, const wxRect& page,
              wxRect& printable, bool footer, bool draw) {
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    dc.SetTextForeground(*wxBLACK);
    wxString texts[3];
    wxFont fonts[3];
    wxCoord widths[3] = {0, 0, 0};
    wxCoord heights[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        texts[k] = ExpandPrintPlaceholders(items[static_cast<size_t>(k)].text, values);
        // A font size of 0 or less falls back to 10.
        const int size = items[static_cast<size_t>(k)].fontSize > 0 ? items[static_cast<size_t>(k)].fontSize : 10;
        fonts[k] = wxFont(wxFontInfo(size).FaceName(items[static_cast<size_t>(k)].fontFace));
        // A face name that yields no valid font falls back to a teletype-family font of the same
        // size.
        if (!fonts[k].IsOk()) fonts[k] = wxFont(wxFontInfo(size).Family(wxFONTFAMILY_TELETYPE));
        dc.SetFont(fonts[k]);
        // An empty text still takes the height of its font.
        dc.GetTextExtent(texts[k].empty() ? wxString("X") : texts[k], &widths[k], &heights[k]);
        if (texts[k].empty()) widths[k] = 0;
    }
    // The band depth is twice the tallest line. For heights 14, 16 and 12, d is 32: a header band
    // runs from top+10 to top+32, and a footer band from bottom-21 to bottom.
    const int d = 2 * std::max({heights[0], heights[1], heights[2]});
    const int left = printable.GetLeft();
    const int right = printable.GetRight();
    const int third = (right - left) / 3;
    const int mid = left + (right - left) / 2;
    const int bandTop = footer ? page.GetBottom() - 2 * d / 3 : page.GetTop() + d / 3;
    const int bandBottom = footer ? page.GetBottom() : page.GetTop() + d;
    const int bandHeight = bandBottom - bandTop;

    // Right, centre, left: a long left text is drawn last, over the others.
    int lastDrawn = -1;
    // Without draw the loop is skipped, lastDrawn stays -1 and no rule is drawn; only printable is
    // adjusted.
    for (int k = 2; k >= 0 && draw; --k) {
        if (!items[static_cast<size_t>(k)].enabled) continue;
        dc.SetFont(fonts[k]);
        wxRect box;
        int align = wxALIGN_TOP;
        if (k == 2) {
            // The right text starts at the last third, or further left when it is wider than that
            // third, so that it still ends at right.
            const int x = std::min(left + 2 * third, right - widths[k]);
            box = wxRect(wxPoint(x, bandTop), wxPoint(right, bandTop + bandHeight));
            align |= wxALIGN_RIGHT;
        } else if (k == 1) {
            box = wxRect(wxPoint(mid - widths[k] / 2, bandTop), wxPoint(mid + widths[k] / 2, bandTop + bandHeight));
            align |= wxALIGN_CENTER_HORIZONTAL;
        } else {
            // The left box spans at least one third of the width, or more for a wider text.
            box = wxRect(wxPoint(left, bandTop), wxPoint(left + std::max(third, static_cast<int>(widths[k])), bandTop + bandHeight));
            align |= wxALIGN_LEFT;
        }
        dc.DrawLabel(texts[k], box, align);
        lastDrawn = k;
    }
    // The rule depends only on the leftmost enabled item having text.
    if (lastDrawn >= 0 && !texts[lastDrawn].empty()) {
        dc.SetPen(*wxBLACK_PEN);
        const int y = footer ? page.GetBottom() - d + 5 : page.GetTop() + d - 5;
        dc.DrawLine(page.GetLeft(), y, page.GetRight(), y);
    }
    dc.SetFont(oldFont.IsOk() ? oldFont : wxNullFont);
    dc.SetTextForeground(oldColour);
    if (footer) {
        // Printable is only ever narrowed, to at most d from the page edge; an edge already
        // further inside is kept.
        const int bottom = std::min(printable.GetBottom(), page.GetBottom() - d);
        printable.SetBottom(bottom);
    } else {
        const int top = std::max(printable.GetTop(), page.GetTop() + d);
        const int bottom = printable.GetBottom();   // SetTop moves the rectangle
        printable.SetTop(top);
        printable.SetBottom(bottom);
    }
}

}  // namespace

void DrawPrintHeader(wxDC& dc, const PrintHeaderItems& items, const PrintPlaceholderValues& values,
                     const wxRect& page, wxRect& printable, bool draw) {
    DrawBand(dc, items, values, page, printable, false, draw);
}

void DrawPrintFooter(wxDC& dc, const PrintHeaderItems& items, const PrintPlaceholderValues& values,
                     const wxRect& page, wxRect& printable, bool draw) {
    DrawBand(dc, items, values, page, printable, true, draw);
}

}  // namespace editor
