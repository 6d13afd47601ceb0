#include "platform/MenuBar.h"

#include <wx/menu.h>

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
#else
void CallOnMenuBarPress(wxMenuBar*, std::function<void()>) {}
#endif

}  // namespace platform
