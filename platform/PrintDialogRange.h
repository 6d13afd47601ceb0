// The page range of the toolkit's print dialog: "Selection" is one of its choices
// only when the program offers it, and the choice is kept by the print job.
#pragma once

#include <wx/paper.h>

#include <functional>

class wxPrintDialogData;

namespace platform {

// Offers "Selection" among the ranges of the print dialog about to be shown for
// `data` (the dialog data of a print job that runs), chosen at first when
// `preselect`. Does nothing when no print job runs for it.
void OfferSelectionInPrintDialog(wxPrintDialogData& data, bool preselect);

// Whether the user chose "Selection" in the print dialog of the print job that
// runs for `data`.
bool PrintJobTakesSelection(const wxPrintDialogData& data);

// Makes the print job that runs for `data` print the pages the user typed
// ("Pages: 2-4,9") by their numbers in the whole document, `pageCount()` pages
// long once the job has begun. (The toolkit's printing tells the job that the
// document is as long as the pages asked for, and the job then drops every page
// numbered above that.) Does nothing when no print job runs for it.
void PrintTypedPagesByNumber(wxPrintDialogData& data, std::function<int()> pageCount);

// The last page the print job that runs for `data` prints, by its number in the
// whole document: the highest page typed into "Pages:", the current page, or 0
// for every page (also the selection's, and when no print job runs).
int LastPageAsked(const wxPrintDialogData& data);

// Stops the print job that runs for `data` before it prints anything (no error).
void CancelPrintJob(const wxPrintDialogData& data);

// The paper the desktop prints on unless another is chosen (its locale's: A4,
// US Letter, ...); wxPAPER_NONE when it is none the toolkit knows.
wxPaperSize DefaultPaper();

}  // namespace platform
