#include "editor/PrintDocument.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "component/ScintillaCtrl.h"
#include "editor/PrintHeaders.h"
#include "platform/PdfPrintSurface.h"

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace editor {

namespace {

enum : int { kFormatRange = 2151 };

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
    wxDC* dc = GetDC();
    if (!dc) {
        screen = std::make_unique<wxMemoryDC>();
        dc = screen.get();
    }
    m_pageStarts.assign(1, m_start);
    for (int page = 1;; ++page) {
        const int next = PrintPage(*dc, page, m_pageStarts.back(), false);
        // A page that lays out nothing ends the document here.
        if (next >= m_end || next <= m_pageStarts.back()) break;
        m_pageStarts.push_back(next);
    }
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
    PrintPage(*dc, page, m_pageStarts[static_cast<size_t>(page) - 1], true);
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

int CQuilletPrintout::PrintPage(wxDC& dc, int page, int start, bool draw) {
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

    RangeToFormat fr{};
    fr.hdc = &dc;
    fr.hdcTarget = &dc;
    fr.rc = {printable.GetLeft(), printable.GetTop(), printable.GetRight(), printable.GetBottom()};
    fr.rcPage = {pageRect.GetLeft(), pageRect.GetTop(), pageRect.GetRight(), pageRect.GetBottom()};
    fr.chrg = {start, m_end};
    return static_cast<int>(m_ctrl.Call(kFormatRange, draw ? 1 : 0, reinterpret_cast<sptr_t>(&fr)));
}

namespace {

wxPrintDialogData MakePrintData(CScintillaCtrl& ctrl) {
    wxPrintDialogData data;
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
    if (!printer.Print(parent, &printout, true) && wxPrinter::GetLastError() == wxPRINTER_ERROR) {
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

void RunPageSetup(wxWindow* parent) {
    CAppSettings& settings = *GetAppSettings();
    const wxPoint topLeft(ThousandthsToMillimetres(settings.marginLeft), ThousandthsToMillimetres(settings.marginTop));
    const wxPoint bottomRight(ThousandthsToMillimetres(settings.marginRight),
                              ThousandthsToMillimetres(settings.marginBottom));
    wxPageSetupDialogData data;
    data.EnableMargins(true);
    data.SetMarginTopLeft(topLeft);
    data.SetMarginBottomRight(bottomRight);
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return;
    const wxPageSetupDialogData& result = dialog.GetPageSetupDialogData();
    // Only a margin the user changed is taken back, so that the rounding to
    // millimetres never alters the others.
    auto take = [](int& stored, int before, int after) {
        if (after != before) stored = MillimetresToThousandths(after);
    };
    take(settings.marginLeft, topLeft.x, result.GetMarginTopLeft().x);
    take(settings.marginTop, topLeft.y, result.GetMarginTopLeft().y);
    take(settings.marginRight, bottomRight.x, result.GetMarginBottomRight().x);
    take(settings.marginBottom, bottomRight.y, result.GetMarginBottomRight().y);
}

}  // namespace editor
