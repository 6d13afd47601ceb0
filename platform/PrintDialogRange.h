// The page range of the toolkit's print dialog: "Selection" is one of its choices
// only when the program offers it, and the choice is kept by the print job.
#pragma once

class wxPrintDialogData;

namespace platform {

// Offers "Selection" among the ranges of the print dialog about to be shown for
// `data` (the dialog data of a print job that runs), chosen at first when
// `preselect`. Does nothing when no print job runs for it.
void OfferSelectionInPrintDialog(wxPrintDialogData& data, bool preselect);

// Whether the user chose "Selection" in the print dialog of the print job that
// runs for `data`.
bool PrintJobTakesSelection(const wxPrintDialogData& data);

}  // namespace platform
