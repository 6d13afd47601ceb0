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
    // the first page is laid out); when not, the one page laid out holds no text.
    bool TextFits() const { return m_textFits; }

    // Pages are laid out as far as they are needed: `LayOutPages(n)` lays out
    // the first `n` pages (0: every page) unless they are known already. More
    // than a page or so runs as a long operation, with progress and Cancel;
    // false when it was cancelled (the pages laid out so far are kept).
    bool LayOutPages(int pages);
    // Whether every page is laid out.
    bool IsLaidOutWhole() const { return m_complete; }
    // Whether the user cancelled the layout the print job started with.
    bool WasCancelled() const { return m_cancelled; }
    // The pages known so far: every page once laid out whole.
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
    // Starts the layout afresh: the text printed, the first page's start.
    void BeginLayout();
    // Lays out the last page known and records where the next one starts.
    void LayOutLastPage(wxDC& dc);
    // Colours the document's text as far as the page starting at `line` can reach.
    void StyleThrough(int line);
    void GetPaper(double& widthPt, double& heightPt);
    wxSize DeviceSize(const wxDC& dc);
    void ScaleDC(wxDC& dc);
    wxRect LogicalPage();
    bool TakesSelection() const;
    // The layout is for this page (logical units); another paper starts it afresh.
    wxRect m_layoutPage;
    bool m_layoutSelection = false;
    bool m_begun = false;
    bool m_prepared = false;
    bool m_complete = false;
    int m_laidOut = 0;

    CScintillaCtrl& m_ctrl;
    // The component the pages come from: the document's, or a copy of the selection.
    CScintillaCtrl* m_text = &m_ctrl;
    std::unique_ptr<SelectionCopy> m_copy;
    bool m_textFits = true;
    bool m_cancelled = false;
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
