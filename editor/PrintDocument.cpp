#include "editor/PrintDocument.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "component/ScintillaCtrl.h"
#include "controls/PageSetupDialog.h"
#include "editor/DocEnumeration.h"
#include "editor/LongOperation.h"
#include "editor/PrintHeaders.h"
#include "editor/ScintillaView.h"
#include "platform/PdfPrintSurface.h"
#include "platform/PrintDialogRange.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/modalhook.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace editor {

namespace {


// The component's range-format record.
struct RangeToFormat {
    void* hdc;
    void* hdcTarget;
    struct {
        int left, top, right, bottom;
    } rc, rcPage;
    struct {
        long cpMin, cpMax;
    } chrg;
};

// The context the component lays out and draws a page on. The printer's own
// context (GTK's) draws text on a solid background at the page's top left
// corner, and the component draws its line numbers so (all but the first, drawn
// before any text switched the mode): it gets a graphics context over the
// printer's surface instead, as the print preview and PDF files have. Null when
// `dc` is no printer or offers no such context.
std::unique_ptr<wxGCDC> GraphicsOverPrinter(wxDC& dc) {
    auto* printer = wxDynamicCast(&dc, wxPrinterDC);
    if (!printer) return nullptr;
    auto graphics = std::make_unique<wxGCDC>(*printer);
    if (!graphics->IsOk() || !graphics->GetGraphicsContext()) return nullptr;
    return graphics;
}

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    return when;
}

// Messages of the component that tell how it prints the line numbers.
enum : int {
    kSciGetPrintMagnification = 2147,
    kSciGetMarginLeft = 2156,
    kSciGetMarginRight = 2158,
};

// The component lays a printed row out at least this wide (logical units),
// with a little more for the whole units it rounds the number column and the
// row's start to (a row measured at the least width here ran past the margin
// by up to 3 units).
constexpr int kNarrowestPrintedRow = 20 + 3;

// The pages a document may have, for the print dialog shown before they are laid out.
constexpr int kUnknownPageCount = 9999;

// Pages are laid out in logical units of this many per inch, on every device.
constexpr int kLogicalDpi = 96;

// The font the component prints `style` of `text` in (its size with the print
// magnification), or the editor's usual monospaced text without a document.
wxFont PrintedFont(CScintillaCtrl* text, int style) {
    if (!text) return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE));
    char face[256] = {};
    const uptr_t s = static_cast<uptr_t>(style);
    text->Call(SCI_STYLEGETFONT, s, reinterpret_cast<sptr_t>(face));
    const double size = std::max(2.0, static_cast<double>(text->Call(SCI_STYLEGETSIZE, s)) +
                                          static_cast<double>(text->Call(kSciGetPrintMagnification)));
    wxFontInfo info(static_cast<float>(size));
    if (face[0]) info.FaceName(face);
    info.Weight(static_cast<int>(text->Call(SCI_STYLEGETWEIGHT, s))).Italic(text->Call(SCI_STYLEGETITALIC, s) != 0);
    return wxFont(info);
}

// The least width a printed row of `text` takes on `dc` (the paper in logical
// units): the line-number column as the component prints it, when the line
// numbers are shown (the widest number it makes room for, "99999", and two
// blanks in the line-number style), the text's own margins either side, and
// then one character; and never less than the component's narrowest row, which
// it lays out even where there is less room (running past the right margin).
int LeastPrintedRowWidth(wxDC& dc, CScintillaCtrl* text) {
    auto width = [&](int style, const char* sample) {
        dc.SetFont(PrintedFont(text, style));
        const int w = dc.GetTextExtent(sample).x;
        dc.SetFont(wxNullFont);
        return w;
    };
    bool numbers = !text;
    if (text) {
        for (uptr_t margin = 0; margin < 5 && !numbers; ++margin) {
            numbers = text->Call(SCI_GETMARGINTYPEN, margin) == wxSTC_MARGIN_NUMBER &&
                      text->Call(SCI_GETMARGINWIDTHN, margin) > 0;
        }
    }
    if (!text) numbers = GetAppSettings()->showLineNumber;
    const int column = numbers ? width(wxSTC_STYLE_LINENUMBER, "99999  ") : 0;
    const int sides = text ? static_cast<int>(text->Call(kSciGetMarginLeft) + text->Call(kSciGetMarginRight)) : 2;
    const int character = std::max(width(wxSTC_STYLE_DEFAULT, "W"), kNarrowestPrintedRow);
    return column + sides + character;
}

// The page every layout and drawing happens on, whatever shows it: the paper in
// logical units, whose text is measured as the screen measures it (a logical
// unit is a screen pixel at 96 per inch), so that each character is printed in
// the column and at the tab stop the editor shows, on every device. The print
// preview, the printer and a PDF file then show the same page at their own
// resolution, with the same page starts, wrapped rows and tab stops.
class ReferencePage {
public:
    ReferencePage(double widthPt, double heightPt)
        : m_width(widthPt * kLogicalDpi / 72), m_height(heightPt * kLogicalDpi / 72), m_recording(m_width, m_height) {
        wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
        wxGraphicsContext* gc = renderer && m_recording.IsOk()
                                    ? renderer->CreateContextFromNativeContext(m_recording.NativeContext())
                                    : nullptr;
        if (!gc) return;
        m_dc = std::make_unique<wxGCDC>(gc);
    }
    // Null when the 2D library offers no recording.
    wxDC* DC() { return m_dc.get(); }
    // Ends the drawing and paints the page onto `target` (a cairo context)
    // whose current units measure `size` over the whole paper.
    void PaintOnto(void* target, const wxSize& size) {
        m_dc.reset();
        m_recording.PaintOnto(target, size.x / m_width, size.y / m_height);
    }

private:
    double m_width, m_height;
    platform::PageRecording m_recording;
    std::unique_ptr<wxGCDC> m_dc;
};

// Messages of the component used only to copy a document's looks.
enum : int {
    kSciAddStyledText = 2002,
    kSciGetViewWs = 2020,
    kSciGetViewEol = 2355,
    kStyleMax = 255,
};

}  // namespace

// The selected text alone, in a hidden component that looks as the document's
// does: the pages of a selection start where it starts and end where it ends,
// also inside a line. Each line keeps its number: the copy stands on the line
// it stands on in the document, after as many empty lines. A rectangular
// selection gives what Copy gives, each row a line of its own.
class SelectionCopy {
public:
    explicit SelectionCopy(CScintillaCtrl& from) {
        // Its own hidden top-level window: the copy's notifications stop there
        // and never reach the document's view.
        m_holder = new wxFrame(nullptr, wxID_ANY, "print selection");
        m_ctrl = std::make_unique<CScintillaCtrl>();
        if (!m_ctrl->Create(m_holder)) return;
        m_ctrl->Call(SCI_SETUNDOCOLLECTION, 0);
        CopyLooks(from, *m_ctrl);
        std::vector<std::pair<int, int>> pieces;
        m_rectangular = from.Call(SCI_SELECTIONISRECTANGLE) != 0;
        if (m_rectangular) {
            const int count = static_cast<int>(from.Call(SCI_GETSELECTIONS));
            for (int i = 0; i < count; ++i) {
                const uptr_t n = static_cast<uptr_t>(i);
                pieces.emplace_back(static_cast<int>(from.Call(SCI_GETSELECTIONNSTART, n)),
                                    static_cast<int>(from.Call(SCI_GETSELECTIONNEND, n)));
            }
            std::sort(pieces.begin(), pieces.end());
        }
        if (pieces.empty()) pieces.emplace_back(from.GetSelectionStart(), from.GetSelectionEnd());
        const int line = from.LineFromPosition(pieces.front().first);
        const std::string before(static_cast<size_t>(line), '\n');
        m_ctrl->AddTextBytes(before.data(), static_cast<int>(before.size()));
        m_start = static_cast<int>(before.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                const char lineEnd[2] = {'\n', 0};
                m_ctrl->Call(kSciAddStyledText, 2, reinterpret_cast<sptr_t>(lineEnd));
            }
            const int start = pieces[i].first, end = pieces[i].second;
            if (end <= start) continue;
            // Cells of character and style, as the document's colouring left them.
            std::vector<char> cells(2 * static_cast<size_t>(end - start) + 2);
            struct {
                long cpMin, cpMax;
                char* text;
            } range{start, end, cells.data()};
            from.Call(SCI_GETSTYLEDTEXT, 0, reinterpret_cast<sptr_t>(&range));
            m_ctrl->Call(kSciAddStyledText, 2 * static_cast<uptr_t>(end - start),
                         reinterpret_cast<sptr_t>(cells.data()));
        }
        m_ok = true;
    }
    ~SelectionCopy() {
        m_ctrl.reset();
        m_holder->Destroy();
    }
    SelectionCopy(const SelectionCopy&) = delete;
    SelectionCopy& operator=(const SelectionCopy&) = delete;

    bool IsOk() const { return m_ok; }
    CScintillaCtrl& Ctrl() { return *m_ctrl; }
    int Start() const { return m_start; }
    bool IsRectangular() const { return m_rectangular; }

private:
    // What printing takes from the view: the styles' fonts and colours, tabs,
    // visible white space and line ends, the line-number margin and wrapping.
    static void CopyLooks(CScintillaCtrl& from, CScintillaCtrl& to) {
        to.SetCodePage(from.GetCodePage());
        // No lexer: the styles copied with the text stay as they are.
        to.Call(SCI_SETLEXER, 0);
        for (int style = 0; style <= kStyleMax; ++style) {
            const uptr_t s = static_cast<uptr_t>(style);
            char face[256] = {};
            from.Call(SCI_STYLEGETFONT, s, reinterpret_cast<sptr_t>(face));
            to.Call(SCI_STYLESETFONT, s, reinterpret_cast<sptr_t>(face));
            to.Call(SCI_STYLESETSIZE, s, from.Call(SCI_STYLEGETSIZE, s));
            to.Call(SCI_STYLESETWEIGHT, s, from.Call(SCI_STYLEGETWEIGHT, s));
            to.Call(SCI_STYLESETITALIC, s, from.Call(SCI_STYLEGETITALIC, s));
            to.Call(SCI_STYLESETUNDERLINE, s, from.Call(SCI_STYLEGETUNDERLINE, s));
            to.Call(SCI_STYLESETCHARACTERSET, s, from.Call(SCI_STYLEGETCHARACTERSET, s));
            to.Call(SCI_STYLESETFORE, s, from.Call(SCI_STYLEGETFORE, s));
            to.Call(SCI_STYLESETBACK, s, from.Call(SCI_STYLEGETBACK, s));
        }
        to.Call(SCI_SETTABWIDTH, static_cast<uptr_t>(from.Call(SCI_GETTABWIDTH)));
        to.Call(SCI_SETVIEWWS, static_cast<uptr_t>(from.Call(kSciGetViewWs)));
        to.Call(SCI_SETVIEWEOL, static_cast<uptr_t>(from.Call(kSciGetViewEol)));
        to.Call(SCI_SETWRAPMODE, static_cast<uptr_t>(from.Call(SCI_GETWRAPMODE)));
        for (uptr_t margin = 0; margin < 5; ++margin) {
            to.Call(SCI_SETMARGINTYPEN, margin, from.Call(SCI_GETMARGINTYPEN, margin));
            to.Call(SCI_SETMARGINWIDTHN, margin, from.Call(SCI_GETMARGINWIDTHN, margin));
        }
    }

    wxFrame* m_holder = nullptr;
    std::unique_ptr<CScintillaCtrl> m_ctrl;
    int m_start = 0;
    bool m_rectangular = false;
    bool m_ok = false;
};

CQuilletPrintout::~CQuilletPrintout() = default;

CQuilletPrintout::CQuilletPrintout(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath,
                                   bool selectionOnly)
    : wxPrintout(title), m_ctrl(ctrl), m_fullPath(fullPath), m_selectionOnly(selectionOnly) {}

namespace {

// Colours the text of `ctrl` up to `upTo` where idle time has not reached yet.
void StyleTo(CScintillaCtrl& ctrl, int upTo) {
    const int styled = static_cast<int>(ctrl.Call(SCI_GETENDSTYLED));
    if (styled < upTo) ctrl.Call(SCI_COLOURISE, static_cast<uptr_t>(styled), upTo);
}

}  // namespace

bool CQuilletPrintout::TakesSelection() const {
    return m_selectionOnly || (m_printer && platform::PrintJobTakesSelection(m_printer->GetPrintDialogData()));
}

void CQuilletPrintout::OnPreparePrinting() {
    // A print job lays out the pages up to the last one the user asked for in
    // the print dialog; the preview and a PDF file need every page.
    int pages = 0;
    if (m_printer) pages = platform::LastPageAsked(m_printer->GetPrintDialogData());
    m_prepared = true;
    m_cancelled = false;
    if (!LayOutPages(pages)) {
        m_cancelled = true;
        if (m_printer) platform::CancelPrintJob(m_printer->GetPrintDialogData());
    }
}

void CQuilletPrintout::BeginLayout() {
    m_begun = true;
    m_complete = false;
    m_laidOut = 0;
    m_textFits = true;
    m_layoutPage = LogicalPage();
    m_layoutSelection = TakesSelection();
    m_text = &m_ctrl;
    m_copy.reset();
    m_start = 0;
    m_end = m_ctrl.GetLength();
    if (m_layoutSelection && m_ctrl.GetSelectionStart() != m_ctrl.GetSelectionEnd()) {
        // Only the selected text is printed, from a copy that holds nothing else.
        StyleTo(m_ctrl, m_ctrl.GetSelectionEnd());
        auto copy = std::make_unique<SelectionCopy>(m_ctrl);
        if (copy->IsOk()) {
            m_copy = std::move(copy);
            m_text = &m_copy->Ctrl();
            m_start = m_copy->Start();
            m_end = m_text->GetLength();
            // A selection that ends at the start of a line does not take that line.
            if (!m_copy->IsRectangular() && m_end > m_start && m_text->PositionFromLine(m_text->LineFromPosition(m_end)) == m_end) --m_end;
        }
    }
    // Pages start at the line of the first character (the component prints whole
    // lines); a page inside a line longer than a page starts after the rows of
    // that line already printed.
    const int firstLine = m_text->LineFromPosition(m_start);
    m_pageStarts.assign(1, m_text->PositionFromLine(firstLine));
    m_pageLines.assign(1, firstLine);
    m_pageSkips.assign(1, 0);
    m_lineHeight = 0;
}

bool CQuilletPrintout::LayOutPages(int pages) {
    if (!m_begun || LogicalPage() != m_layoutPage || TakesSelection() != m_layoutSelection) BeginLayout();
    auto needed = [&] { return !m_complete && (pages <= 0 || m_laidOut < pages); };
    if (!needed()) return true;
    double width = 0, height = 0;
    GetPaper(width, height);
    ReferencePage reference(width, height);
    // Without a recording, on a screen context.
    std::unique_ptr<wxMemoryDC> screen;
    wxDC* dc = reference.DC();
    if (!dc) {
        screen = std::make_unique<wxMemoryDC>();
        dc = screen.get();
        ScaleDC(*dc);
    }
    // The first page tells whether the margins leave room for the text at all.
    if (m_laidOut == 0) LayOutLastPage(*dc);
    if (!needed()) return true;
    LongOperation progress("Laying out pages...", true);
    const int first = m_pageStarts.front();
    const auto total = static_cast<std::uint64_t>(std::max(1, m_end - first));
    while (needed()) {
        if (!progress.Step(static_cast<std::uint64_t>(m_pageStarts.back() - first), total)) return false;
        LayOutLastPage(*dc);
    }
    return true;
}

void CQuilletPrintout::StyleThrough(int line) {
    if (m_text != &m_ctrl) return;   // a copy holds the colours it was given
    // A page holds at most as many lines as rows; before a row's height is
    // known, as many as rows of a few units each.
    const int rows = m_lineHeight > 0 ? std::max(1, m_textHeight / m_lineHeight) : LogicalPage().height / 4 + 1;
    const int last = line + rows + 1;
    StyleTo(m_ctrl, last >= m_ctrl.GetLineCount() ? m_ctrl.GetLength() : m_ctrl.PositionFromLine(last));
}

void CQuilletPrintout::LayOutLastPage(wxDC& dc) {
    const int page = GetPageCount();
    const int line = m_pageLines.back();
    const int skip = m_pageSkips.back();
    StyleThrough(line);
    const int next = PrintPage(dc, page, line, skip, false);
    ++m_laidOut;
    if (page == 1) {
        // Margins that leave no room for a row print no text at all: one page
        // stands for the document, and the commands say why instead.
        const bool tookText = m_end <= m_start ? m_textHeight > 0 : next > m_pageStarts.front();
        m_textFits = tookText && m_textArea.GetRight() - m_textArea.GetLeft() >= LeastRowWidth(dc);
        if (!m_textFits) {
            m_complete = true;
            return;
        }
    }
    if (next >= m_end) {
        m_complete = true;
        return;
    }
    const int nextLine = m_text->LineFromPosition(next);
    int nextSkip = 0;
    if (m_text->PositionFromLine(nextLine) != next) {
        // The page ends inside a wrapped line: the next page goes on from the
        // row after the last one printed.
        const int rows = std::max(1, m_textHeight / std::max(1, m_lineHeight));
        nextSkip = nextLine == line ? skip + rows : RowsBefore(dc, nextLine, next, rows);
    }
    // A page that prints nothing (a row taller than the page) ends the document.
    if (nextLine < line || (nextLine == line && nextSkip <= skip)) {
        m_complete = true;
        return;
    }
    m_pageStarts.push_back(next);
    m_pageLines.push_back(nextLine);
    m_pageSkips.push_back(nextSkip);
}

// The component's formatting counts rows of the line it starts in twice when it
// starts inside a wrapped line, so every call here starts at a line start; the
// rows already printed are laid out above the text area, where nothing shows.
// They are moved there by the context's origin, not by the rectangles: the
// component takes coordinates above the page's top for numbers near four
// thousand million (it adds an unsigned height to them).
int CQuilletPrintout::FormatRows(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line, int skipRows,
                                 bool draw) {
    RangeToFormat fr{};
    fr.hdc = &dc;
    fr.hdcTarget = &dc;
    const int above = skipRows * m_lineHeight;
    fr.rc = {area.GetLeft(), area.GetTop(), area.GetRight(), area.GetBottom() + above};
    fr.rcPage = {pageRect.GetLeft(), pageRect.GetTop(), pageRect.GetRight(), pageRect.GetBottom() + above};
    fr.chrg = {m_text->PositionFromLine(line), m_end};
    // On a graphics context the clip is saved and restored with its state: its
    // DC would clip to its own size when the region is removed, and a context
    // over a PDF page has none.
    wxGraphicsContext* gc = nullptr;
    const bool clip = draw && skipRows > 0;
    if (clip) {
        if (auto* gcdc = wxDynamicCast(&dc, wxGCDC)) gc = gcdc->GetGraphicsContext();
        if (gc) {
            gc->PushState();
            gc->Clip(area.GetLeft(), area.GetTop(), area.GetWidth(), area.GetHeight());
        } else {
            dc.SetClippingRegion(area);
        }
    }
    const wxPoint origin = dc.GetLogicalOrigin();
    if (above) dc.SetLogicalOrigin(origin.x, origin.y + above);
    const int next = static_cast<int>(m_text->Call(SCI_FORMATRANGE, draw ? 1 : 0, reinterpret_cast<sptr_t>(&fr)));
    if (above) dc.SetLogicalOrigin(origin.x, origin.y);
    if (clip) {
        if (gc) gc->PopState();
        else dc.DestroyClippingRegion();
    }
    return next;
}

// Height of one printed row: the least text height that takes any text.
int CQuilletPrintout::MeasureLineHeight(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line) {
    const int from = m_text->PositionFromLine(line);
    int low = 1, high = std::max(1, area.GetBottom() - area.GetTop());
    auto fits = [&](int height) {
        // One pixel more: the component's text height is bottom minus top.
        const wxRect probe(area.GetLeft(), area.GetTop(), area.GetWidth(), height + 1);
        m_lineHeight = 0;
        return FormatRows(dc, pageRect, probe, line, 0, false) > from;
    };
    if (!fits(high)) return high;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid)) high = mid;
        else low = mid + 1;
    }
    return low;
}

int CQuilletPrintout::LeastRowWidth(wxDC& dc) { return LeastPrintedRowWidth(dc, m_text); }

// How many rows of `line` come before `pos`, a row start inside it, where fewer
// than `rows` rows are printed on one page.
int CQuilletPrintout::RowsBefore(wxDC& dc, int line, int pos, int rows) {
    int low = 1, high = rows;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        const wxRect probe(m_textArea.GetLeft(), m_textArea.GetTop(), m_textArea.GetWidth(), mid * m_lineHeight + 1);
        if (FormatRows(dc, m_pageRect, probe, line, 0, false) >= pos) high = mid;
        else low = mid + 1;
    }
    return low;
}

bool CQuilletPrintout::HasPage(int page) { return page >= 1 && page <= GetPageCount(); }

void CQuilletPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    // Before the print dialog the pages are not laid out yet: the user may type
    // any page, and the job lays out as many as it prints.
    *minPage = 1;
    *maxPage = m_prepared ? std::max(1, GetPageCount()) : kUnknownPageCount;
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool CQuilletPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    const size_t at = static_cast<size_t>(page) - 1;
    // Made for each page: the printer prepares its surface's units as the page starts.
    const std::unique_ptr<wxGCDC> graphics = GraphicsOverPrinter(*dc);
    wxDC& target = graphics ? *graphics : *dc;
    double width = 0, height = 0;
    GetPaper(width, height);
    ReferencePage reference(width, height);
    wxGraphicsContext* gc = target.GetGraphicsContext();
    if (reference.DC() && gc && gc->GetNativeContext()) {
        PrintPage(*reference.DC(), page, m_pageLines[at], m_pageSkips[at], true);
        target.SetUserScale(1, 1);
        reference.PaintOnto(gc->GetNativeContext(), DeviceSize(target));
        return true;
    }
    // Without a recording or a graphics context, drawn on the device itself.
    ScaleDC(target);
    PrintPage(target, page, m_pageLines[at], m_pageSkips[at], true);
    return true;
}

// The paper in points: the page size in pixels at the printer's resolution, or
// A4 before any printer is known.
void CQuilletPrintout::GetPaper(double& widthPt, double& heightPt) {
    int printerX = 0, printerY = 0, pageX = 0, pageY = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageX, &pageY);
    if (printerX > 0 && printerY > 0 && pageX > 0 && pageY > 0) {
        widthPt = pageX * 72.0 / printerX;
        heightPt = pageY * 72.0 / printerY;
    } else {
        widthPt = 595;
        heightPt = 842;
    }
}

// The size of `dc` in its device units. A context over a bare drawing surface (a
// PDF page) reports none: its device units are the page's pixels.
wxSize CQuilletPrintout::DeviceSize(const wxDC& dc) {
    wxSize device = dc.GetSize();
    if (device.x > 0 && device.y > 0) return device;
    GetPageSizePixels(&device.x, &device.y);
    if (device.x > 0 && device.y > 0) return device;
    double width = 0, height = 0;
    GetPaper(width, height);
    return wxSize(static_cast<int>(width), static_cast<int>(height));
}

// Logical units onto the device's own, for drawing straight on it.
void CQuilletPrintout::ScaleDC(wxDC& dc) {
    const wxRect page = LogicalPage();
    const wxSize device = DeviceSize(dc);
    dc.SetUserScale(double(device.x) / page.width, double(device.y) / page.height);
}

// The paper in logical units.
wxRect CQuilletPrintout::LogicalPage() {
    double width = 0, height = 0;
    GetPaper(width, height);
    return wxRect(0, 0, static_cast<int>(width * kLogicalDpi / 72), static_cast<int>(height * kLogicalDpi / 72));
}

int CQuilletPrintout::PrintPage(wxDC& dc, int page, int line, int skipRows, bool draw) {
    const wxRect pageRect = LogicalPage();

    // The margins are read from the settings before every page.
    const CAppSettings& settings = *GetAppSettings();
    wxRect printable = pageRect;
    if (settings.marginLeft || settings.marginTop || settings.marginRight || settings.marginBottom) {
        const int left = MarginToDevice(settings.marginLeft, kLogicalDpi);
        const int right = MarginToDevice(settings.marginRight, kLogicalDpi);
        const int top = MarginToDevice(settings.marginTop, kLogicalDpi);
        const int bottom = MarginToDevice(settings.marginBottom, kLogicalDpi);
        // Margins wider than the paper leave a rectangle of no (negative) size,
        // not one turned inside out.
        printable = wxRect(pageRect.GetLeft() + left, pageRect.GetTop() + top, pageRect.width - left - right,
                           pageRect.height - top - bottom);
    }

    PrintPlaceholderValues values;
    values.page = page;
    values.fullPath = m_fullPath;
    values.title = GetTitle();
    values.when = LocalNow();
    // The layout pass measures the bands too, so both passes give the same text area.
    // Header and footer stand inside the margins, clear of a printer's unprintable border.
    const wxRect inside = printable;
    DrawPrintHeader(dc, settings.printHeaders, values, inside, printable, draw);
    DrawPrintFooter(dc, settings.printFooters, values, inside, printable, draw);

    m_pageRect = pageRect;
    m_textArea = printable;
    m_textHeight = printable.GetBottom() - printable.GetTop();
    // Rows are measured once, on the page every device shows.
    if (m_lineHeight <= 0) m_lineHeight = MeasureLineHeight(dc, pageRect, printable, line);
    return FormatRows(dc, pageRect, printable, line, skipRows, draw);
}

namespace {

bool HasSelection(CScintillaCtrl& ctrl) { return ctrl.GetSelectionStart() != ctrl.GetSelectionEnd(); }

// The printer's data for the print dialog: every page, "Selection" offered when
// there is one. (The toolkit's printing would show a selection set here as the
// current page, greyed, and would print it whatever range the user chose: the
// selection is offered to the dialog itself and read back from the print job.)
wxPrintDialogData MakePrintData(CScintillaCtrl& ctrl) {
    wxPrintDialogData data(ApplicationPrintData());
    data.EnableSelection(HasSelection(ctrl));
    data.SetSelection(false);
    data.SetAllPages(true);
    return data;
}

// Prepares the print jobs of the print dialogs shown while it lives: they print
// the pages typed by their numbers in `printout`, and offer the selection
// (chosen at first) when there is one.
class PreparePrintJob : public wxModalDialogHook {
public:
    PreparePrintJob(CQuilletPrintout& printout, bool offerSelection)
        : m_printout(printout), m_offerSelection(offerSelection) {
        Register();
    }
    ~PreparePrintJob() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* print = wxDynamicCast(dialog, wxPrintDialogBase)) {
            if (m_offerSelection) platform::OfferSelectionInPrintDialog(print->GetPrintDialogData(), true);
            CQuilletPrintout* printout = &m_printout;
            platform::PrintTypedPagesByNumber(print->GetPrintDialogData(),
                                              [printout] { return printout->GetPageCount(); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    CQuilletPrintout& m_printout;
    bool m_offerSelection;
};

}  // namespace

namespace {

const char kNoRoomForText[] =
    "The page margins leave no room for a line of text: nothing would be printed.\n"
    "Make them smaller in Page Setup.";

// The application's printer data with its paper told: the desktop's own when
// none was chosen.
wxPrintData PrintDataWithPaper() {
    wxPrintData data = ApplicationPrintData();
    if (data.GetPaperId() == wxPAPER_NONE) data.SetPaperId(platform::DefaultPaper());
    return data;
}

// Whether the margins leave room for the text on the paper the print dialog
// starts with.
bool TextFitsOnPaper(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath) {
    const wxPrintData data = PrintDataWithPaper();
    const wxPrintPaperType* paper = wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())
                                                            : nullptr;
    // Tenths of a millimetre; A4 when no paper is chosen yet.
    wxSize size = paper ? paper->GetSize() : wxSize(2100, 2970);
    if (data.GetOrientation() == wxLANDSCAPE) size = wxSize(size.y, size.x);
    const int width = static_cast<int>(size.x * 72.0 / 254);
    const int height = static_cast<int>(size.y * 72.0 / 254);
    CQuilletPrintout printout(ctrl, title, fullPath);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(72, 72);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    printout.LayOutPages(1);
    return printout.TextFits();
}

// The print preview: its print button prints as File > Print does.
class CQuilletPrintPreview : public wxPrintPreview {
public:
    CQuilletPrintPreview(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, bool selection,
                         wxPrintDialogData* data)
        : wxPrintPreview(new CQuilletPrintout(ctrl, title, fullPath, selection),
                         new CQuilletPrintout(ctrl, title, fullPath, selection), data),
          m_ctrl(ctrl), m_title(title), m_fullPath(fullPath) {}

    bool Print(bool) override {
        RunPrint(m_ctrl, m_title, m_fullPath, GetFrame());
        return true;
    }

private:
    CScintillaCtrl& m_ctrl;
    wxString m_title;
    wxString m_fullPath;
};

}  // namespace

void RunPrint(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent) {
    if (!TextFitsOnPaper(ctrl, title, fullPath)) {
        GetMessageBox().Report(kNoRoomForText, wxICON_WARNING);
        return;
    }
    wxPrintDialogData data = MakePrintData(ctrl);
    wxPrinter printer(&data);
    CQuilletPrintout printout(ctrl, title, fullPath);
    printout.SetPrinter(&printer);
    PreparePrintJob prepare(printout, HasSelection(ctrl));
    const bool printed = printer.Print(parent, &printout, true);
    if (printout.WasCancelled()) return;   // the user stopped the layout
    if (printed) {
        ApplicationPrintData() = printer.GetPrintDialogData().GetPrintData();
        // A paper chosen in the dialog may be too small for the margins.
        if (!printout.TextFits()) GetMessageBox().Report(kNoRoomForText, wxICON_WARNING);
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        GetMessageBox().Report("The document could not be printed.", wxICON_ERROR);
    }
}

void RunPrintPreview(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent) {
    if (!TextFitsOnPaper(ctrl, title, fullPath)) {
        GetMessageBox().Report(kNoRoomForText, wxICON_WARNING);
        return;
    }
    wxPrintDialogData data = MakePrintData(ctrl);
    auto* preview = new CQuilletPrintPreview(ctrl, title, fullPath, HasSelection(ctrl), &data);
    if (!preview->IsOk()) {
        delete preview;
        GetMessageBox().Report("The print preview could not be shown.", wxICON_ERROR);
        return;
    }
    // Every page is laid out before the preview shows, as a long operation the
    // user can follow and cancel, so the preview never waits on it blank.
    auto* shown = dynamic_cast<CQuilletPrintout*>(preview->GetPrintout());
    if (shown && !shown->LayOutPages(0)) {
        delete preview;
        return;
    }
    auto* frame = new wxPreviewFrame(preview, parent, "Print Preview", wxDefaultPosition, wxSize(800, 900));
    frame->Centre();
    frame->Initialize();
    frame->Show();
}

bool PrintToPdfFile(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, const std::string& pdfPath,
                    std::string* error, bool selectionOnly, double pageWidthPt, double pageHeightPt) {
    platform::PdfPrintSurface surface(pageWidthPt, pageHeightPt);
    if (!surface.IsOk()) {
        if (error) *error = surface.Error();
        return false;
    }
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    wxGraphicsContext* gc = renderer ? renderer->CreateContextFromNativeContext(surface.NativeContext()) : nullptr;
    if (!gc) {
        if (error) *error = "No drawing context for the PDF document.";
        return false;
    }
    {
        wxGCDC dc(gc);
        CQuilletPrintout printout(ctrl, title, fullPath, selectionOnly);
        // The PDF's units are points: a 72 dpi "printer" whose page is the paper.
        const int width = static_cast<int>(pageWidthPt);
        const int height = static_cast<int>(pageHeightPt);
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(72, 72);
        printout.SetPageSizePixels(width, height);
        printout.SetPageSizeMM(static_cast<int>(pageWidthPt * 25.4 / 72), static_cast<int>(pageHeightPt * 25.4 / 72));
        printout.SetPaperRectPixels(wxRect(0, 0, width, height));
        printout.SetDC(&dc);
        printout.OnPreparePrinting();
        if (printout.WasCancelled() || !printout.TextFits()) {
            printout.SetDC(nullptr);
            if (error) *error = printout.WasCancelled() ? "Printing was cancelled." : kNoRoomForText;
            return false;
        }
        int minPage = 1, maxPage = 1, from = 1, to = 1;
        printout.GetPageInfo(&minPage, &maxPage, &from, &to);
        printout.OnBeginPrinting();
        printout.OnBeginDocument(from, to);
        for (int page = from; page <= to && printout.HasPage(page); ++page) {
            if (page > from) surface.ShowPage();
            dc.SetUserScale(1, 1);
            printout.OnPrintPage(page);
        }
        printout.OnEndDocument();
        printout.OnEndPrinting();
        printout.SetDC(nullptr);
    }
    return surface.Finish(pdfPath, error);
}

int ThousandthsToMillimetres(int thousandths) {
    return static_cast<int>((static_cast<long long>(thousandths) * 254 + 5000) / 10000);
}

int MillimetresToThousandths(int millimetres) {
    return static_cast<int>((static_cast<long long>(millimetres) * 10000 + 127) / 254);
}

wxPrintData& ApplicationPrintData() {
    static wxPrintData data;
    return data;
}

namespace {

PageSetupDialogRunner& PageSetupRunner() {
    static PageSetupDialogRunner runner;
    return runner;
}

PrintSetupDialogRunner& PrintSetupRunner() {
    static PrintSetupDialogRunner runner;
    return runner;
}

}  // namespace

void SetPageSetupDialogRunner(PageSetupDialogRunner runner) { PageSetupRunner() = std::move(runner); }

void SetPrintSetupDialogRunner(PrintSetupDialogRunner runner) { PrintSetupRunner() = std::move(runner); }

bool RunPrintSetup(wxWindow* parent) {
    wxPrintDialogData data(ApplicationPrintData());
    bool ok = false;
    if (PrintSetupRunner()) {
        ok = PrintSetupRunner()(parent, data);
    } else {
        wxPrintDialog dialog(parent, &data);
        ok = dialog.ShowModal() == wxID_OK;
        if (ok) data = dialog.GetPrintDialogData();
    }
    if (ok) ApplicationPrintData() = data.GetPrintData();
    return ok;
}

wxString RefuseMargins(const wxPageSetupDialogData& data) {
    wxSize paper = data.GetPaperSize();   // millimetres
    if (data.GetPrintData().GetOrientation() == wxLANDSCAPE) paper = wxSize(paper.y, paper.x);
    if (paper.x <= 0 || paper.y <= 0) return wxString();
    const wxPoint topLeft = data.GetMarginTopLeft();
    const wxPoint bottomRight = data.GetMarginBottomRight();
    const CAppSettings& settings = *GetAppSettings();
    // Measured as the pages are laid out: on the paper in logical units, with
    // the header and footer bands of the settings and a row of the editor's
    // usual monospaced text (with its line numbers when they are shown).
    const double widthPt = paper.x * 72.0 / 25.4;
    const double heightPt = paper.y * 72.0 / 25.4;
    ReferencePage reference(widthPt, heightPt);
    std::unique_ptr<wxMemoryDC> screen;
    wxDC* dc = reference.DC();
    if (!dc) {
        screen = std::make_unique<wxMemoryDC>();
        dc = screen.get();
    }
    const wxRect page(0, 0, static_cast<int>(widthPt * kLogicalDpi / 72),
                      static_cast<int>(heightPt * kLogicalDpi / 72));
    auto device = [](int millimetres) { return MarginToDevice(MillimetresToThousandths(millimetres), kLogicalDpi); };
    // The front document's fonts, as its print would have them.
    auto* front = dynamic_cast<CScintillaView*>(GetActiveChildView());
    CScintillaCtrl* text = front && front->GetStc() ? &front->GetCtrl() : nullptr;
    dc->SetFont(PrintedFont(text, wxSTC_STYLE_DEFAULT));
    const int rowHeight = dc->GetTextExtent("W").y;
    dc->SetFont(wxNullFont);
    const int width = page.width - device(topLeft.x) - device(bottomRight.x);
    // The text area as the component takes it: from its left edge to its right one.
    if (width - 1 < LeastPrintedRowWidth(*dc, text)) {
        return wxString::Format("The left and right margins (%d mm together) leave no room for a line of text "
                                "on paper %d mm wide.\nMake them smaller.",
                                topLeft.x + bottomRight.x, paper.x);
    }
    wxRect printable(page.x + device(topLeft.x), page.y + device(topLeft.y), width,
                     page.height - device(topLeft.y) - device(bottomRight.y));
    const wxRect inside = printable;
    PrintPlaceholderValues values;
    values.title = "0";
    values.when = LocalNow();
    if (printable.height > 0) {
        DrawPrintHeader(*dc, settings.printHeaders, values, inside, printable, false);
        DrawPrintFooter(*dc, settings.printFooters, values, inside, printable, false);
    }
    if (printable.GetBottom() - printable.GetTop() < rowHeight) {
        return wxString::Format("The top and bottom margins (%d mm together) leave no room for a line of text "
                                "between the header and the footer on paper %d mm high.\nMake them smaller.",
                                topLeft.y + bottomRight.y, paper.y);
    }
    return wxString();
}

bool RunPageSetup(wxWindow* parent) {
    CAppSettings& settings = *GetAppSettings();
    const wxPoint topLeft(ThousandthsToMillimetres(settings.marginLeft), ThousandthsToMillimetres(settings.marginTop));
    const wxPoint bottomRight(ThousandthsToMillimetres(settings.marginRight),
                              ThousandthsToMillimetres(settings.marginBottom));
    wxPageSetupDialogData result(PrintDataWithPaper());
    result.EnableMargins(true);
    result.SetMarginTopLeft(topLeft);
    result.SetMarginBottomRight(bottomRight);
    bool restored = false;
    if (PageSetupRunner()) {
        if (!PageSetupRunner()(parent, result)) return false;
    } else {
        CTovPageSetupDialog dialog(parent, &result);
        dialog.SetMarginCheck(&RefuseMargins);
        if (dialog.DoModal() != wxID_OK) return false;
        dialog.TransferDataFromWindow();
        result = dialog.GetPageSetupDialogData();
        restored = dialog.RestoredToDefault();
    }
    ApplicationPrintData() = result.GetPrintData();
    // Only a margin the user changed is taken back, so that the rounding to
    // millimetres never alters the others; after "Restore to Default" every box
    // is taken as it stands.
    auto take = [restored](int& stored, int before, int after) {
        if (restored || after != before) stored = MillimetresToThousandths(after);
    };
    take(settings.marginLeft, topLeft.x, result.GetMarginTopLeft().x);
    take(settings.marginTop, topLeft.y, result.GetMarginTopLeft().y);
    take(settings.marginRight, bottomRight.x, result.GetMarginBottomRight().x);
    take(settings.marginBottom, bottomRight.y, result.GetMarginBottomRight().y);
    return true;
}

}  // namespace editor
