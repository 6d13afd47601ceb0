#include "platform/KeyInput.h"

#include <wx/defs.h>
#include <wx/event.h>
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
    // ours has the keyboard, nor when the user has minimised the window (a
    // focus given late, after the start, would bring it back).
    wxWindow* top = wxGetTopLevelParent(window);
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* focusTop = focus ? wxGetTopLevelParent(focus) : nullptr;
    auto* topLevel = wxDynamicCast(top, wxTopLevelWindow);
    if (OtherModalWindowShown(top) || (focusTop && focusTop != top) || (topLevel && topLevel->IsIconized()))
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

// The wx key code of a key the display sent (the reverse of KeyvalOf).
int WxKeyOf(guint keyval)
{
    for (const NamedKey& key : kNamedKeys) {
        if (key.keyval == keyval)
            return key.wxKey;
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return WXK_F1 + static_cast<int>(keyval - GDK_KEY_F1);
    const guint32 ch = gdk_keyval_to_unicode(gdk_keyval_to_upper(keyval));
    return ch ? static_cast<int>(ch) : WXK_NONE;
}

gboolean OnKeyWithoutFocus(GtkWidget* widget, GdkEvent* any, gpointer data)
{
    // Only while no widget of the window has the focus; otherwise the key goes
    // its usual way, to the focused control and on up to the window's hook.
    if (any->type != GDK_KEY_PRESS || gtk_window_get_focus(GTK_WINDOW(widget)))
        return FALSE;
    const GdkEventKey* key = &any->key;
    const int code = WxKeyOf(key->keyval);
    if (code == WXK_NONE)
        return FALSE;
    auto* window = static_cast<wxWindow*>(data);
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_uniChar = static_cast<wxChar>(gdk_keyval_to_unicode(key->keyval));
    event.m_rawCode = key->keyval;
    event.m_rawFlags = key->hardware_keycode;
    event.SetControlDown((key->state & GDK_CONTROL_MASK) != 0);
    event.SetShiftDown((key->state & GDK_SHIFT_MASK) != 0);
    event.SetAltDown((key->state & GDK_MOD1_MASK) != 0);
    event.SetEventObject(window);
    // A key the window's hook leaves goes on to its menu accelerators.
    return window->HandleWindowEvent(event) && !event.GetSkipped();
}

}  // namespace

void TakeKeysWithoutFocus(wxWindow* window)
{
    GtkWidget* top = window ? window->GetHandle() : nullptr;
    if (!top || !GTK_IS_WINDOW(top))
        return;
    // Ahead of the toolkit's own key handling of the window, which has nowhere
    // to send such a key. Disconnected when the widget goes, with its window.
    g_signal_connect(top, "event", G_CALLBACK(OnKeyWithoutFocus), window);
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
