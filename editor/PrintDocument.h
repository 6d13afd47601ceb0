// Printing an editor's document: CQuilletPrintout lays the text out page by page
// with the component's range formatting inside the margins of the settings
// (thousandths of an inch), with the configured headers and footers on every page.
// It serves the print dialog, print preview and printing to a PDF file, which all
// show the same pages: each page is laid out and drawn once on a paper-sized
// recording and then painted onto the device at its own resolution.
#pragma once

#include <wx/print.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxPageSetupDialogData;
class wxPrintDialogData;
class wxPrintData;

class CScintillaCtrl;
class wxWindow;

namespace editor {

class SelectionCopy;

class CQuilletPrintout : public wxPrintout {
public:
    // `fullPath` is empty for a document never saved. With `selectionOnly` only
    // the selected text is printed; a printer may also ask for it (SetPrinter).
    CQuilletPrintout(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath,
                     bool selectionOnly = false);
    ~CQuilletPrintout() override;

    // The printer whose dialog's choices (e.g. "Selection") this printout follows.
    void SetPrinter(const wxPrinterBase* printer) { m_printer = printer; }

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // Whether the margins leave room for a row of text on the page (known once
    // the pages are laid out); when not, the one page laid out holds no text.
    bool TextFits() const { return m_textFits; }
    // Lays out the first page only: enough to tell whether the text fits.
    void LayOutFirstPageOnly() { m_firstPageOnly = true; }

    const std::vector<int>& GetPageStarts() const { return m_pageStarts; }
    int GetPageCount() const { return static_cast<int>(m_pageStarts.size()); }

private:
    // Lays out (and with `draw`, draws) on `dc` the page that starts `skipRows`
    // rows into `line`; returns where the next page begins.
    int PrintPage(wxDC& dc, int page, int line, int skipRows, bool draw);
    int FormatRows(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line, int skipRows, bool draw);
    int MeasureLineHeight(wxDC& dc, const wxRect& pageRect, const wxRect& area, int line);
    int RowsBefore(wxDC& dc, int line, int pos, int rows);
    int LeastRowWidth(wxDC& dc);
    void Paginate();
    void GetPaper(double& widthPt, double& heightPt);
    wxSize DeviceSize(const wxDC& dc);
    void ScaleDC(wxDC& dc);
    wxRect LogicalPage();
    bool m_paginated = false;

    CScintillaCtrl& m_ctrl;
    // The component the pages come from: the document's, or a copy of the selection.
    CScintillaCtrl* m_text = &m_ctrl;
    std::unique_ptr<SelectionCopy> m_copy;
    bool m_textFits = true;
    bool m_firstPageOnly = false;
    wxString m_fullPath;
    bool m_selectionOnly;
    const wxPrinterBase* m_printer = nullptr;
    int m_start = 0;
    int m_end = 0;
    std::vector<int> m_pageStarts;
    std::vector<int> m_pageLines;
    std::vector<int> m_pageSkips;
    int m_lineHeight = 0;
    int m_textHeight = 0;
    wxRect m_pageRect;
    wxRect m_textArea;
};

// Command "&Print...": the print dialog (offering "Selection" when text is
// selected), then the pages. Failures other than a cancel are reported, and so
// are margins that leave no room for a line of text (no dialog is shown then).
void RunPrint(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent);

// Command "Print Pre&view": the preview frame over `parent`, whose print button
// prints as the command "&Print..." does.
void RunPrintPreview(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath, wxWindow* parent);

// Prints the document to a PDF file with pages of the given size (points), as the
// printer would. Returns false with a readable cause when it could not be written.
bool PrintToPdfFile(CScintillaCtrl& ctrl, const wxString& title, const wxString& fullPath,
                    const std::string& pdfPath, std::string* error = nullptr, bool selectionOnly = false,
                    double pageWidthPt = 595.0, double pageHeightPt = 842.0);

// The application's printer and paper, shared by printing, print setup and page setup.
wxPrintData& ApplicationPrintData();

// The modal dialogs of the two setup commands, replaceable so that a test can
// answer them: each gets the parent and the data to edit, and returns true on OK.
using PageSetupDialogRunner = std::function<bool(wxWindow* parent, wxPageSetupDialogData& data)>;
using PrintSetupDialogRunner = std::function<bool(wxWindow* parent, wxPrintDialogData& data)>;
void SetPageSetupDialogRunner(PageSetupDialogRunner runner);   // empty: the stock dialog
void SetPrintSetupDialogRunner(PrintSetupDialogRunner runner);

// Command "Pa&ge Setup...": edits the print margins of the settings (and the
// application's paper). True when the user confirmed.
bool RunPageSetup(wxWindow* parent);

// Why Page Setup refuses the margins of `data` (millimetres, on its paper and
// orientation): they leave no room for a line of text. Empty when accepted.
wxString RefuseMargins(const wxPageSetupDialogData& data);

// Command "Print Set&up...": chooses the application's printer.
bool RunPrintSetup(wxWindow* parent);

// Margins of the settings (thousandths of an inch) in the page-setup dialog's
// millimetres and back.
int ThousandthsToMillimetres(int thousandths);
int MillimetresToThousandths(int millimetres);

}  // namespace editor
