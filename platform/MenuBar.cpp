#include "platform/MenuBar.h"

#include <wx/menu.h>

#include <cstdlib>
#include <cstring>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

#ifdef __WXGTK__
namespace {

gboolean OnPress(GtkWidget*, GdkEventButton*, gpointer data)
{
    (*static_cast<std::function<void()>*>(data))();
    return FALSE;  // the menu bar opens the menu as usual
}

void FreeHandler(gpointer data, GClosure*)
{
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void CallOnMenuBarPress(wxMenuBar* bar, std::function<void()> fill)
{
    GtkWidget* widget = bar ? bar->GetHandle() : nullptr;
    if (!widget || !fill)
        return;
    // Connected handlers run before the menu bar's own press handler.
    g_signal_connect_data(widget, "button-press-event", G_CALLBACK(OnPress),
                          new std::function<void()>(std::move(fill)), FreeHandler, GConnectFlags(0));
}
bool MenusShownOutsideWindow()
{
    // The module is named in the environment or in the toolkit's settings.
    const char* const kModule = "appmenu-gtk-module";
    if (const char* modules = std::getenv("GTK_MODULES"); modules && std::strstr(modules, kModule))
        return true;
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings)
        return false;
    gchar* modules = nullptr;
    gboolean shellShowsMenubar = FALSE;
    g_object_get(settings, "gtk-modules", &modules, "gtk-shell-shows-menubar", &shellShowsMenubar, nullptr);
    const bool named = modules && std::strstr(modules, kModule);
    g_free(modules);
    return named || shellShowsMenubar;
}
#else
void CallOnMenuBarPress(wxMenuBar*, std::function<void()>) {}
bool MenusShownOutsideWindow() { return false; }
#endif

}  // namespace platform
