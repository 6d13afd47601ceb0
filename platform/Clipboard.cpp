#include "platform/Clipboard.h"

#include <wx/app.h>
#include <wx/clipbrd.h>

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
    const bool hasText = atoms && count > 0 && gtk_targets_include_text(atoms, count);
    if (w.askAgain) {
        w.askAgain = false;
        Ask();
    }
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
    if (!w.noticesSent) return gtk_clipboard_wait_is_text_available(w.clipboard);
    return w.hasText;
}

#else

bool ClipboardHasText() {
    wxClipboardLocker lock;
    return lock && wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

#endif

}  // namespace platform
