#include "platform/KeyInput.h"

#include <wx/defs.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#endif

namespace platform {

#ifdef __WXGTK__
namespace {

// A modal window (a question waiting for its answer) is shown, other than `top`.
bool OtherModalWindowShown(wxWindow* top)
{
    GtkWidget* own = top ? top->GetHandle() : nullptr;
    GList* windows = gtk_window_list_toplevels();
    bool shown = false;
    for (GList* item = windows; item && !shown; item = item->next) {
        auto* window = static_cast<GtkWidget*>(item->data);
        shown = window != own && gtk_widget_get_visible(window) && gtk_window_get_modal(GTK_WINDOW(window));
    }
    g_list_free(windows);
    return shown;
}

}  // namespace
#else
namespace {
bool OtherModalWindowShown(wxWindow*) { return false; }
}  // namespace
#endif

void GiveFocus(wxWindow* window)
{
    if (!window)
        return;
    // wx activates the top-level window of a control it gives the focus to.
    // Not while a question waits for an answer, nor while another window of
    // ours has the keyboard.
    wxWindow* top = wxGetTopLevelParent(window);
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* focusTop = focus ? wxGetTopLevelParent(focus) : nullptr;
    if (OtherModalWindowShown(top) || (focusTop && focusTop != top))
        FocusWithinWindow(window);
    else
        window->SetFocus();
}

#ifdef __WXGTK__
namespace {

struct NamedKey {
    int wxKey;
    guint keyval;
};

const NamedKey kNamedKeys[] = {
    {WXK_RETURN, GDK_KEY_Return},       {WXK_NUMPAD_ENTER, GDK_KEY_KP_Enter}, {WXK_ESCAPE, GDK_KEY_Escape},
    {WXK_TAB, GDK_KEY_Tab},             {WXK_BACK, GDK_KEY_BackSpace},        {WXK_DELETE, GDK_KEY_Delete},
    {WXK_INSERT, GDK_KEY_Insert},       {WXK_HOME, GDK_KEY_Home},             {WXK_END, GDK_KEY_End},
    {WXK_LEFT, GDK_KEY_Left},           {WXK_RIGHT, GDK_KEY_Right},           {WXK_UP, GDK_KEY_Up},
    {WXK_DOWN, GDK_KEY_Down},           {WXK_PAGEUP, GDK_KEY_Page_Up},        {WXK_PAGEDOWN, GDK_KEY_Page_Down},
    {WXK_SPACE, GDK_KEY_space},
};

guint KeyvalOf(int keyCode, int modifiers)
{
    for (const NamedKey& key : kNamedKeys) {
        if (key.wxKey == keyCode)
            return key.keyval;
    }
    if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
        return GDK_KEY_F1 + static_cast<guint>(keyCode - WXK_F1);
    if (keyCode >= 'A' && keyCode <= 'Z')
        return (modifiers & wxMOD_SHIFT) ? static_cast<guint>(keyCode) : static_cast<guint>(keyCode - 'A' + 'a');
    if (keyCode > 0)
        return gdk_unicode_to_keyval(static_cast<guint32>(keyCode));
    return 0;
}

GdkModifierType StateOf(int modifiers)
{
    int state = 0;
    if (modifiers & wxMOD_CONTROL)
        state |= GDK_CONTROL_MASK;
    if (modifiers & wxMOD_SHIFT)
        state |= GDK_SHIFT_MASK;
    if (modifiers & wxMOD_ALT)
        state |= GDK_MOD1_MASK;
    return static_cast<GdkModifierType>(state);
}

bool Deliver(wxWindow* window, guint keyval, GdkModifierType state)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top ? top->GetHandle() : nullptr;
    GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdkWindow || keyval == 0)
        return false;
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    guint16 hardwareCode = 0;
    guint8 group = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
        hardwareCode = static_cast<guint16>(keys[0].keycode);
        group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    GdkDevice* keyboard = gdk_seat_get_keyboard(gdk_display_get_default_seat(display));
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
        event->key.send_event = FALSE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = hardwareCode;
        event->key.group = group;
        event->key.length = 0;
        event->key.string = g_strdup("");
        if (keyboard)
            gdk_event_set_device(event, keyboard);
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    return true;
}

}  // namespace

bool SendKeyPress(wxWindow* window, int keyCode, int modifiers)
{
    return Deliver(window, KeyvalOf(keyCode, modifiers), StateOf(modifiers));
}

bool SendText(wxWindow* window, const wxString& text)
{
    for (wxUniChar ch : text) {
        if (!Deliver(window, gdk_unicode_to_keyval(static_cast<guint32>(ch.GetValue())), GdkModifierType(0)))
            return false;
    }
    return true;
}

void FocusWithinWindow(wxWindow* window)
{
    if (!window)
        return;
    GtkWidget* widget = window->m_wxwindow ? window->m_wxwindow : window->m_focusWidget;
    if (!widget)
        widget = window->GetHandle();
    if (widget)
        gtk_widget_grab_focus(widget);
}

namespace {

gboolean OnKeyWithoutFocus(GtkWidget* widget, GdkEvent* event, gpointer data)
{
    // Only while no widget of the window has the focus; otherwise the key goes
    // its usual way, to the focused control.
    if (gtk_window_get_focus(GTK_WINDOW(widget)))
        return FALSE;
    auto* client = static_cast<GtkWidget*>(data);
    if (!gtk_widget_get_realized(client))
        return FALSE;
    // The window's own area stands in for the focused control: the toolkit's
    // key handling there runs the window's key hooks and shortcuts. A key it
    // leaves goes on to the window's menu accelerators.
    return gtk_widget_event(client, event);
}

}  // namespace

void TakeKeysWithoutFocus(wxWindow* window)
{
    GtkWidget* top = window ? window->GetHandle() : nullptr;
    GtkWidget* client = window ? window->m_wxwindow : nullptr;
    if (!top || !client || !GTK_IS_WINDOW(top))
        return;
    // Disconnected with the widget; the client area dies with it.
    g_signal_connect(top, "key-press-event", G_CALLBACK(OnKeyWithoutFocus), client);
    g_signal_connect(top, "key-release-event", G_CALLBACK(OnKeyWithoutFocus), client);
}

#else

void TakeKeysWithoutFocus(wxWindow*) {}
bool SendKeyPress(wxWindow*, int, int) { return false; }
bool SendText(wxWindow*, const wxString&) { return false; }
void FocusWithinWindow(wxWindow* window)
{
    if (window)
        window->SetFocus();
}

#endif

}  // namespace platform
