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
    if (!page || page->wxWindowBase::IsShown() == shown)
        return false;
    // Recorded without wx's own Show, which would hide the page to the styling.
    page->wxWindowBase::Show(shown);
    FollowPageShown(page);
    wxShowEvent event(page->GetId(), shown);
    event.SetEventObject(page);
    page->HandleWindowEvent(event);
    return true;
}

void ShowScrollBarsWithoutTransition()
{
#ifdef __WXGTK__
    static bool done = false;
    GdkScreen* screen = gdk_screen_get_default();
    if (done || !screen)
        return;
    done = true;
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "scrollbar, scrollbar * { transition: none; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
#endif
}

}  // namespace platform
