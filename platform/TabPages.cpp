/*
 * GTK side of tab page visibility: wx's own shown flag is changed directly, and the GTK widget is
 * only mapped or unmapped to match while staying visible to styling. SetPageShown records the
 * change, calls FollowPageShown, then sends the show event itself. Off GTK, FollowPageShown and
 * ShowScrollBarsWithoutTransition do nothing, CountFramesDrawn gives 0, and IsPageStyledAsShown
 * reads wx's IsShown.
 */
#include "platform/TabPages.h"

#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

void FollowPageShown(wxWindow* page)
{
#ifdef __WXGTK__
    GtkWidget* widget = page ? page->GetHandle() : nullptr;
    if (!widget)
        return;
    // wx's own record: IsShown() also asks the toolkit. Unmapped first, so
    // that a hidden page is never put on the screen.
    gtk_widget_set_child_visible(widget, page->wxWindowBase::IsShown());
    if (!gtk_widget_get_visible(widget))
        gtk_widget_show(widget);
#else
    (void)page;
#endif
}

bool SetPageShown(wxWindow* page, bool shown)
{
    // A null page or an unchanged state returns false without sending any event.
    if (!page || page->wxWindowBase::IsShown() == shown)
        return false;
    // Recorded without wx's own Show, which would hide the page to the styling.
    page->wxWindowBase::Show(shown);
    FollowPageShown(page);
    // Handlers are told of the change here, since only the base flag was set.
    wxShowEvent event(page->GetId(), shown);
    event.SetEventObject(page);
    page->HandleWindowEvent(event);
    return true;
}

void ShowScrollBarsWithoutTransition()
{
#ifdef __WXGTK__
    // The provider is installed once per run; while there is no default screen, the call is
    // skipped and tried again next time.
    static bool done = false;
    GdkScreen* screen = gdk_screen_get_default();
    if (done || !screen)
        return;
    done = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "scrollbar, scrollbar * { transition: none; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen keeps its own reference, so dropping ours leaves the provider in use.
    g_object_unref(css);
#endif
}

bool IsPageStyledAsShown(wxWindow* page)
{
#ifdef __WXGTK__
    GtkWidget* widget = page ? page->GetHandle() : nullptr;
    return widget && gtk_widget_get_visible(widget);
#else
    return page && page->IsShown();
#endif
}

size_t CountFramesDrawn(wxWindow* window)
{
#ifdef __WXGTK__
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    GdkFrameClock* clock = widget ? gtk_widget_get_frame_clock(widget) : nullptr;
    if (!clock)
        return 0;
    static const char* const key = "quillet-frames-drawn";
    // The counter lives on the frame clock as object data. It is created and hooked to after-paint
    // only on the first call for each clock, and it is freed when the clock goes.
    auto* count = static_cast<size_t*>(g_object_get_data(G_OBJECT(clock), key));
    if (!count) {
        count = new size_t(0);
        g_object_set_data_full(G_OBJECT(clock), key, count, [](gpointer p) { delete static_cast<size_t*>(p); });
        g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer p) { ++*static_cast<size_t*>(p); }),
                         count);
    }
    return *count;
#else
    (void)window;
    return 0;
#endif
}

}  // namespace platform
