#include "editor/PrintDocument.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "component/ScintillaCtrl.h"
#include "controls/PageSetupDialog.h"
#include "editor/PrintHeaders.h"
#include "platform/PdfPrintSurface.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/graphics.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace editor {

namespace {

enum : int { kFormatRange = 2151, kColourise = 4003 };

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

}  // namespace

CQuilletPrintout::CQuilletPrintout(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath,
                                   bool selectionOnly)
    : wxPrintout(title), m_ctrl(ctrl), m_fullPath(fullPath), m_selectionOnly(selectionOnly) {}

void CQuilletPrintout::OnPreparePrinting() {
    // Pages show the document's colours: style whatever idle time has not reached.
    m_ctrl.Call(kColourise, 0, -1);
    m_paginated = false;
    m_pageStarts.clear();
    Paginate();
}

void CQuilletPrintout::Paginate() {
    if (m_paginated) return;
    m_paginated = true;
    bool selection = m_selectionOnly;
    if (m_printer) selection = selection || m_printer->GetPrintDialogData().GetSelection();
    m_start = 0;
    m_end = m_ctrl.GetLength();
    if (selection && m_ctrl.GetSelectionStart() != m_ctrl.GetSelectionEnd()) {
        m_start = m_ctrl.GetSelectionStart();
        m_end = m_ctrl.GetSelectionEnd();
        // The component prints whole lines up to the line of the end: a selection
        // that ends at the start of a line does not take that line.
        if (m_end > m_start && m_ctrl.PositionFromLine(m_ctrl.LineFromPosition(m_end)) == m_end) --m_end;
    }
    // Without the printer's context yet (print preview), lay out on a screen context.
    std::unique_ptr<wxMemoryDC> screen;
    wxDC* device = GetDC();
    if (!device) {
        screen = std::make_unique<wxMemoryDC>();
        device = screen.get();
    }
    const std::unique_ptr<wxGCDC> graphics = GraphicsOverPrinter(*device);
    wxDC* dc = graphics ? graphics.get() : device;
    // Pages start at the line of the first character (the component prints whole
    // lines); a page inside a line longer than a page starts after the rows of
    // that line already printed.
    const int firstLine = m_ctrl.LineFromPosition(m_start);
    m_pageStarts.assign(1, m_ctrl.PositionFromLine(firstLine));
    m_pageLines.assign(1, firstLine);
    m_pageSkips.assign(1, 0);
    m_lineHeight = 0;
    for (int page = 1;; ++page) {
        const int line = m_pageLines.back();
        const int skip = m_pageSkips.back();
        const int next = PrintPage(*dc, device, page, line, skip, false);
        if (next >= m_end) break;
        const int nextLine = m_ctrl.LineFromPosition(next);
        int nextSkip = 0;
        if (m_ctrl.PositionFromLine(nextLine) != next) {
            // The page ends inside a wrapped line: the next page goes on from the
            // row after the last one printed.
            const int rows = std::max(1, m_textHeight / std::max(1, m_lineHeight));
            nextSkip = nextLine == line ? skip + rows : RowsBefore(*dc, nextLine, next, rows);
        }
        // A page that prints nothing (a row taller than the page) ends the document.
        if (nextLine < line || (nextLine == line && nextSkip <= skip)) break;
        m_pageStarts.push_back(next);
        m_pageLines.push_back(nextLine);
        m_pageSkips.push_back(nextSkip);
    }
}

// The component's formatting counts rows of the line it starts in twice when it
// starts inside a wrapped line, so every call here starts at a line start; the
// rows already printed are laid out above the text area, where nothing shows.
int CQuilletPrintout::FormatRows(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line, int skipRows,
                                 bool draw) {
    RangeToFormat fr{};
    fr.hdc = &dc;
    fr.hdcTarget = &dc;
    const int top = area.GetTop() - skipRows * m_lineHeight;
    fr.rc = {area.GetLeft(), top, area.GetRight(), area.GetBottom()};
    fr.rcPage = {pageRect.GetLeft(), std::min(top, pageRect.GetTop()), pageRect.GetRight(), pageRect.GetBottom()};
    fr.chrg = {m_ctrl.PositionFromLine(line), m_end};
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
    const int next = static_cast<int>(m_ctrl.Call(kFormatRange, draw ? 1 : 0, reinterpret_cast<sptr_t>(&fr)));
    if (clip) {
        if (gc) gc->PopState();
        else dc.DestroyClippingRegion();
    }
    return next;
}

// Height of one printed row: the least text height that takes any text.
int CQuilletPrintout::MeasureLineHeight(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line) {
    const int from = m_ctrl.PositionFromLine(line);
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

bool CQuilletPrintout::HasPage(int page) {
    Paginate();
    return page >= 1 && page <= GetPageCount();
}

void CQuilletPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    Paginate();
    *minPage = 1;
    *maxPage = std::max(1, GetPageCount());
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool CQuilletPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page)) return false;
    const size_t at = static_cast<size_t>(page) - 1;
    // Made for each page: the printer prepares its surface's units as the page starts.
    const std::unique_ptr<wxGCDC> graphics = GraphicsOverPrinter(*dc);
    PrintPage(graphics ? *graphics : *dc, dc, page, m_pageLines[at], m_pageSkips[at], true);
    return true;
}

// Screen and printer resolutions and the page size in pixels; unknown
// resolutions fall back to the screen's, an unknown screen to 96 dots per inch.
void CQuilletPrintout::GetResolutions(int& screenX, int& screenY, int& printerX, int& printerY, int& pageX,
                                      int& pageY) {
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageX, &pageY);
    if (screenX <= 0 || screenY <= 0) screenX = screenY = 96;
    if (printerX <= 0 || printerY <= 0) {
        printerX = screenX;
        printerY = screenY;
    }
}

void CQuilletPrintout::ScaleDC(wxDC& dc) {
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0, pageX = 0, pageY = 0;
    GetResolutions(screenX, screenY, printerX, printerY, pageX, pageY);
    if (pageX <= 0 || pageY <= 0) return;
    wxSize device = dc.GetSize();
    // A context over a bare drawing surface (a PDF page) reports no size: its
    // device units are the page's.
    if (device.x <= 0 || device.y <= 0) device = wxSize(pageX, pageY);
    dc.SetUserScale(double(printerX) * device.x / (double(screenX) * pageX),
                    double(printerY) * device.y / (double(screenY) * pageY));
}

wxRect CQuilletPrintout::LogicalPage() {
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0, pageX = 0, pageY = 0;
    GetResolutions(screenX, screenY, printerX, printerY, pageX, pageY);
    if (pageX <= 0 || pageY <= 0) {
        // No page known (a layout before any printer): A4 at the screen resolution.
        pageX = screenX * 827 / 100;
        pageY = screenY * 1169 / 100;
        printerX = screenX;
        printerY = screenY;
    }
    return wxRect(0, 0, pageX * screenX / printerX, pageY * screenY / printerY);
}

int CQuilletPrintout::PrintPage(wxDC& dc, const wxDC* device, int page, int line, int skipRows, bool draw) {
    ScaleDC(dc);
    const wxRect pageRect = LogicalPage();
    int screenX = 0, screenY = 0;
    GetPPIScreen(&screenX, &screenY);
    if (screenX <= 0 || screenY <= 0) screenX = screenY = 96;

    // The margins are read from the settings before every page.
    const CAppSettings& settings = *GetAppSettings();
    wxRect printable = pageRect;
    if (settings.marginLeft || settings.marginTop || settings.marginRight || settings.marginBottom) {
        const int left = MarginToDevice(settings.marginLeft, screenX);
        const int right = MarginToDevice(settings.marginRight, screenX);
        const int top = MarginToDevice(settings.marginTop, screenY);
        const int bottom = MarginToDevice(settings.marginBottom, screenY);
        printable = wxRect(wxPoint(pageRect.GetLeft() + left, pageRect.GetTop() + top),
                           wxPoint(pageRect.GetRight() - right, pageRect.GetBottom() - bottom));
    }

    PrintPlaceholderValues values;
    values.page = page;
    values.fullPath = m_fullPath;
    values.title = GetTitle();
    values.when = LocalNow();
    // The layout pass measures the bands too, so both passes give the same text area.
    DrawPrintHeader(dc, settings.printHeaders, values, pageRect, printable, draw);
    DrawPrintFooter(dc, settings.printFooters, values, pageRect, printable, draw);

    m_pageRect = pageRect;
    m_textArea = printable;
    m_textHeight = printable.GetBottom() - printable.GetTop();
    // Rows are measured on the device that lays them out (printer, preview or PDF).
    if (m_lineHeight <= 0 || m_lineHeightDc != device) {
        m_lineHeight = MeasureLineHeight(dc, pageRect, printable, line);
        m_lineHeightDc = device;
    }
    return FormatRows(dc, pageRect, printable, line, skipRows, draw);
}

namespace {

wxPrintDialogData MakePrintData(CScintillaCtrl& ctrl) {
    wxPrintDialogData data(ApplicationPrintData());
    const bool hasSelection = ctrl.GetSelectionStart() != ctrl.GetSelectionEnd();
    data.EnableSelection(hasSelection);
    data.SetSelection(hasSelection);
    data.SetAllPages(!hasSelection);
    return data;
}

}  // namespace

void RunPrint(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent) {
    wxPrintDialogData data = MakePrintData(ctrl);
    wxPrinter printer(&data);
    CQuilletPrintout printout(ctrl, title, fullPath);
    printout.SetPrinter(&printer);
    if (printer.Print(parent, &printout, true)) {
        ApplicationPrintData() = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        GetMessageBox().Report("The document could not be printed.", wxICON_ERROR);
    }
}

void RunPrintPreview(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent) {
    wxPrintDialogData data = MakePrintData(ctrl);
    const bool selection = data.GetSelection();
    auto* preview = new wxPrintPreview(new CQuilletPrintout(ctrl, title, fullPath, selection),
                                       new CQuilletPrintout(ctrl, title, fullPath, selection), &data);
    if (!preview->IsOk()) {
        delete preview;
        GetMessageBox().Report("The print preview could not be shown.", wxICON_ERROR);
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

bool RunPageSetup(wxWindow* parent) {
    CAppSettings& settings = *GetAppSettings();
    const wxPoint topLeft(ThousandthsToMillimetres(settings.marginLeft), ThousandthsToMillimetres(settings.marginTop));
    const wxPoint bottomRight(ThousandthsToMillimetres(settings.marginRight),
                              ThousandthsToMillimetres(settings.marginBottom));
    const int defaultMm = ThousandthsToMillimetres(CAppSettings::kDefaultMargin);
    wxPageSetupDialogData result(ApplicationPrintData());
    result.EnableMargins(true);
    result.SetMarginTopLeft(topLeft);
    result.SetMarginBottomRight(bottomRight);
    bool restored = false;
    if (PageSetupRunner()) {
        if (!PageSetupRunner()(parent, result)) return false;
    } else {
        CTovPageSetupDialog dialog(parent, &result, wxRect(defaultMm, defaultMm, defaultMm, defaultMm));
        if (dialog.DoModal() != wxID_OK) return false;
        dialog.TransferDataFromWindow();
        result = dialog.GetPageSetupDialogData();
        restored = dialog.WasRestored();
    }
    ApplicationPrintData() = result.GetPrintData();
    // Only a margin the user changed is taken back, so that the rounding to
    // millimetres never alters the others; a restored default is stored exactly.
    auto take = [restored, defaultMm](int& stored, int before, int after) {
        if (restored && after == defaultMm)
            stored = CAppSettings::kDefaultMargin;
        else if (after != before)
            stored = MillimetresToThousandths(after);
    };
    take(settings.marginLeft, topLeft.x, result.GetMarginTopLeft().x);
    take(settings.marginTop, topLeft.y, result.GetMarginTopLeft().y);
    take(settings.marginRight, bottomRight.x, result.GetMarginBottomRight().x);
    take(settings.marginBottom, bottomRight.y, result.GetMarginBottomRight().y);
    return true;
}

}  // namespace editor
