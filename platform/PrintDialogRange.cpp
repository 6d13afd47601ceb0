#include "platform/PrintDialogRange.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/paper.h>

#include <algorithm>

namespace platform {

namespace {

GtkPrintOperation* PrintJob(const wxPrintDialogData& data) {
    // (The dialog data offers its print data only as a changeable reference.)
    auto* native = wxDynamicCast(const_cast<wxPrintDialogData&>(data).GetPrintData().GetNativeData(),
                                 wxGtkPrintNativeData);
    return native ? native->GetPrintJob() : nullptr;
}

// Runs while the dialog is built, after it took the job's settings (whose range
// the toolkit's printing sets to all pages or the current one): the range becomes
// the selection in the dialog that is not shown yet.
GObject* PreselectSelection(GtkPrintOperation*, gpointer) {
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        if (!GTK_IS_PRINT_UNIX_DIALOG(item->data) || gtk_widget_get_visible(GTK_WIDGET(item->data))) continue;
        GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(item->data);
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_SELECTION);
        gtk_print_unix_dialog_set_settings(dialog, settings);
        g_object_unref(settings);
    }
    g_list_free(windows);
    return nullptr;
}

// Runs after the toolkit's own start of the job, which set the job's length to
// the number of pages asked for: the job is as long as the document again.
void KeepDocumentLength(GtkPrintOperation* job, GtkPrintContext*, gpointer data) {
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(job);
    if (!settings || gtk_print_settings_get_print_pages(settings) != GTK_PRINT_PAGES_RANGES) return;
    const int pages = (*static_cast<std::function<int()>*>(data))();
    if (pages > 0) gtk_print_operation_set_n_pages(job, pages);
}

void DeletePageCount(gpointer data, GClosure*) { delete static_cast<std::function<int()>*>(data); }

}  // namespace

void OfferSelectionInPrintDialog(wxPrintDialogData& data, bool preselect) {
    GtkPrintOperation* job = PrintJob(data);
    if (!job) return;
    gtk_print_operation_set_support_selection(job, TRUE);
    gtk_print_operation_set_has_selection(job, TRUE);
    if (preselect) g_signal_connect(job, "create-custom-widget", G_CALLBACK(PreselectSelection), nullptr);
}

void PrintTypedPagesByNumber(wxPrintDialogData& data, std::function<int()> pageCount) {
    GtkPrintOperation* job = PrintJob(data);
    if (!job) return;
    g_signal_connect_data(job, "begin-print", G_CALLBACK(KeepDocumentLength),
                          new std::function<int()>(std::move(pageCount)), &DeletePageCount, G_CONNECT_AFTER);
}

bool PrintJobTakesSelection(const wxPrintDialogData& data) {
    GtkPrintOperation* job = PrintJob(data);
    GtkPrintSettings* settings = job ? gtk_print_operation_get_print_settings(job) : nullptr;
    return settings && gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_SELECTION;
}

int LastPageAsked(const wxPrintDialogData& data) {
    GtkPrintOperation* job = PrintJob(data);
    GtkPrintSettings* settings = job ? gtk_print_operation_get_print_settings(job) : nullptr;
    if (!settings) return 0;
    switch (gtk_print_settings_get_print_pages(settings)) {
    case GTK_PRINT_PAGES_CURRENT: {
        gint current = 0;
        g_object_get(job, "current-page", &current, nullptr);
        return std::max(0, current) + 1;
    }
    case GTK_PRINT_PAGES_RANGES: {
        gint count = 0;
        GtkPageRange* ranges = gtk_print_settings_get_page_ranges(settings, &count);
        int last = 0;
        for (gint i = 0; i < count; ++i) last = std::max({last, ranges[i].start + 1, ranges[i].end + 1});
        g_free(ranges);
        return last;
    }
    default:
        return 0;
    }
}

void CancelPrintJob(const wxPrintDialogData& data) {
    if (GtkPrintOperation* job = PrintJob(data)) gtk_print_operation_cancel(job);
}

wxPaperSize DefaultPaper() {
    GtkPaperSize* paper = gtk_paper_size_new(nullptr);
    // The toolkit's papers are known in tenths of a millimetre.
    const wxSize size(static_cast<int>(gtk_paper_size_get_width(paper, GTK_UNIT_MM) * 10 + 0.5),
                      static_cast<int>(gtk_paper_size_get_height(paper, GTK_UNIT_MM) * 10 + 0.5));
    gtk_paper_size_free(paper);
    return wxThePrintPaperDatabase ? wxThePrintPaperDatabase->GetSize(size) : wxPAPER_NONE;
}

}  // namespace platform
