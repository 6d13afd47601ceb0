#include "platform/WindowTeardown.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

#ifdef __WXGTK__
namespace {

guint SeatRemovedSignal()
{
    static const guint signal = g_signal_lookup("seat-removed", GDK_TYPE_DISPLAY);
    return signal;
}

// Calls `visit` with each native window of `window` and of the windows inside.
template <typename Visit>
void ForEachNativeWindow(wxWindow* window, Visit visit)
{
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !gtk_widget_get_realized(widget))
        return;
    GdkWindow* host = gtk_widget_get_window(widget);
    if (!host)
        return;
    struct Walk {
        static void Down(GdkWindow* native, Visit& v)
        {
            v(native);
            for (GList* child = gdk_window_peek_children(native); child; child = child->next)
                Down(static_cast<GdkWindow*>(child->data), v);
        }
    };
    if (gtk_widget_get_has_window(widget)) {
        // Every native window of the widgets inside is one of its descendants.
        Walk::Down(host, visit);
        return;
    }
    // A widget drawing on its parent's native window: its own windows and those
    // of the widgets inside are children of that one.
    for (GList* child = gdk_window_peek_children(host); child; child = child->next) {
        auto* native = static_cast<GdkWindow*>(child->data);
        gpointer owner = nullptr;
        gdk_window_get_user_data(native, &owner);
        if (owner && (owner == widget || gtk_widget_is_ancestor(static_cast<GtkWidget*>(owner), widget)))
            Walk::Down(native, visit);
    }
}

constexpr auto kLinkOf = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);

}  // namespace
#endif

void ReleaseDisplayLinks(wxWindow* window)
{
#ifdef __WXGTK__
    const guint signal = SeatRemovedSignal();
    if (!signal)
        return;
    ForEachNativeWindow(window, [signal](GdkWindow* native) {
        GdkDisplay* display = gdk_window_get_display(native);
        // One link per native window; finding it stops at the first match.
        if (const gulong id = g_signal_handler_find(display, kLinkOf, signal, 0, nullptr, nullptr, native))
            g_signal_handler_disconnect(display, id);
    });
#else
    (void)window;
#endif
}

size_t CountDisplayLinks(wxWindow* window)
{
    size_t count = 0;
#ifdef __WXGTK__
    const guint signal = SeatRemovedSignal();
    if (!signal)
        return 0;
    ForEachNativeWindow(window, [signal, &count](GdkWindow* native) {
        GdkDisplay* display = gdk_window_get_display(native);
        // Blocking reports how many matched; they are unblocked at once.
        count += g_signal_handlers_block_matched(display, kLinkOf, signal, 0, nullptr, nullptr, native);
        g_signal_handlers_unblock_matched(display, kLinkOf, signal, 0, nullptr, nullptr, native);
    });
#else
    (void)window;
#endif
    return count;
}

}  // namespace platform
