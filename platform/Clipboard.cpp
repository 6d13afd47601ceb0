/*
 * Answers whether the clipboard holds text, and offers text as the primary selection. Under GTK,
 * one static ClipboardWatch is shared. The first ClipboardHasText call connects the owner-change
 * signal and asks for the formats, and each later change asks again. OnTargets stores the answer,
 * so later calls only read a field. OfferPrimaryText hands GTK a heap copy of the text function,
 * which is called on request and deleted when GTK clears the selection.
 */
#include "platform/Clipboard.h"

#include <wx/app.h>
#include <wx/clipbrd.h>

#include <utility>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

#ifdef __WXGTK__

namespace {

struct ClipboardWatch {
    GtkClipboard* clipboard = nullptr;
    bool noticesSent = false;  // the display reports changes of the clipboard's owner
    bool hasText = false;
    bool asking = false;       // a request for the offered formats is out
    // At most one request is out at a time; changes during it only set this flag, so any number of
    // them cost one more request.
    bool askAgain = false;     // the clipboard changed while it was out
};

ClipboardWatch& Watch() {
    static ClipboardWatch watch;
    return watch;
}

void Ask();

void OnTargets(GtkClipboard*, GdkAtom* atoms, gint count, gpointer) {
    ClipboardWatch& w = Watch();
    w.asking = false;
    // No owner or no formats counts as no text.
    const bool hasText = atoms && count > 0 && gtk_targets_include_text(atoms, count);
    if (w.askAgain) {
        w.askAgain = false;
        Ask();
    }
    // Only a change of the answer wakes the idle handlers, so repeated equal answers cost nothing.
    if (hasText != w.hasText) {
        w.hasText = hasText;
        // The menus and toolbars take the new state at the next idle update.
        wxWakeUpIdle();
    }
}

// Asks the clipboard's owner for its formats; the answer comes as an event.
void Ask() {
    ClipboardWatch& w = Watch();
    if (w.asking) {
        w.askAgain = true;
        return;
    }
    w.asking = true;
    gtk_clipboard_request_targets(w.clipboard, OnTargets, nullptr);
}

void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer) { Ask(); }

}  // namespace

bool ClipboardHasText() {
    ClipboardWatch& w = Watch();
    if (!w.clipboard) {
        GdkDisplay* display = gdk_display_get_default();
        if (!display) return false;
        w.clipboard = gtk_clipboard_get_for_display(display, GDK_SELECTION_CLIPBOARD);
        w.noticesSent = gdk_display_supports_selection_notification(display);
        if (w.noticesSent) {
            g_signal_connect(w.clipboard, "owner-change", G_CALLBACK(OnOwnerChange), nullptr);
            Ask();
        }
    }
    // Without notices a stored answer could go stale, so each call waits for the owner's answer.
    if (!w.noticesSent) return gtk_clipboard_wait_is_text_available(w.clipboard);
    return w.hasText;
}

namespace {

using TextSource = std::function<std::string()>;

void OnPrimaryGet(GtkClipboard*, GtkSelectionData* data, guint, gpointer owner) {
    // The text is made only now, when another program asks; owner is the TextSource made in
    // OfferPrimaryText.
    const std::string text = (*static_cast<TextSource*>(owner))();
    gtk_selection_data_set_text(data, text.data(), static_cast<gint>(text.size()));
}

// Frees the offer's TextSource when GTK gives up this ownership.
void OnPrimaryClear(GtkClipboard*, gpointer owner) { delete static_cast<TextSource*>(owner); }

}  // namespace

void OfferPrimaryText(std::function<std::string()> text) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !text) return;
    GtkClipboard* primary = gtk_clipboard_get_for_display(display, GDK_SELECTION_PRIMARY);
    GtkTargetList* list = gtk_target_list_new(nullptr, 0);
    gtk_target_list_add_text_targets(list, 0);
    gint count = 0;
    GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
    auto* owner = new TextSource(std::move(text));
    // Not handed over when ownership could not be taken, so it is freed here.
    if (!gtk_clipboard_set_with_data(primary, targets, static_cast<guint>(count), OnPrimaryGet, OnPrimaryClear, owner))
        delete owner;
    gtk_target_table_free(targets, count);
    gtk_target_list_unref(list);
}

#else

void OfferPrimaryText(std::function<std::string()> text) {
    if (!text) return;
    wxClipboardLocker lock;
    if (!lock) return;
    // Switched back at once, so other clipboard calls reach the regular clipboard.
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text())));
    wxTheClipboard->UsePrimarySelection(false);
}

bool ClipboardHasText() {
    wxClipboardLocker lock;
    return lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

#endif

}  // namespace platform
