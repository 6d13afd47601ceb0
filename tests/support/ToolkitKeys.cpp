/*
 * Turns wx key codes and modifier flags into GDK key events and feeds them straight into GTK's
 * event dispatch for the top-level window that holds the target. KeyvalOf and StateOf translate
 * the code and the modifiers, Send fills in a GdkEvent as the keyboard would and dispatches it,
 * and PressKey sends a press followed by a release.
 */
#include "tests/support/ToolkitKeys.h"

#include <wx/defs.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace qtest {

namespace {

guint KeyvalOf(int keyCode)
{
    // Named keys come first; any other code is taken as a Unicode code point, so 'a' (97) becomes
    // GDK_KEY_a.
    switch (keyCode) {
    case WXK_ESCAPE: return GDK_KEY_Escape;
    case WXK_RETURN: return GDK_KEY_Return;
    case WXK_NUMPAD_ENTER: return GDK_KEY_KP_Enter;
    case WXK_TAB: return GDK_KEY_Tab;
    case WXK_BACK: return GDK_KEY_BackSpace;
    case WXK_DELETE: return GDK_KEY_Delete;
    case WXK_SPACE: return GDK_KEY_space;
    case WXK_UP: return GDK_KEY_Up;
    case WXK_DOWN: return GDK_KEY_Down;
    case WXK_LEFT: return GDK_KEY_Left;
    case WXK_RIGHT: return GDK_KEY_Right;
    case WXK_HOME: return GDK_KEY_Home;
    case WXK_END: return GDK_KEY_End;
    default: break;
    }
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12)
        return GDK_KEY_F1 + static_cast<guint>(keyCode - WXK_F1);
    return gdk_unicode_to_keyval(static_cast<guint32>(keyCode));
}

guint StateOf(int modifiers)
{
    guint state = 0;
    if (modifiers & wxMOD_SHIFT)
        state |= GDK_SHIFT_MASK;
    if (modifiers & wxMOD_CONTROL)
        state |= GDK_CONTROL_MASK;
    if (modifiers & wxMOD_ALT)
        state |= GDK_MOD1_MASK;
    return state;
}

void Send(GdkWindow* window, GdkEventType type, guint keyval, guint state)
{
    GdkEvent* event = gdk_event_new(type);
    // The event holds its own reference to the window, which gdk_event_free releases together with
    // the string.
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = FALSE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    gchar text[8] = {};
    // Only printable characters get text; control characters and DEL, as with Return or Escape,
    // leave the string empty.
    if (gunichar c = gdk_keyval_to_unicode(keyval); c >= 0x20 && c != 0x7F)
        g_unichar_to_utf8(c, text);
    event->key.string = g_strdup(text);
    event->key.length = static_cast<gint>(strlen(text));
    GdkDisplay* display = gdk_window_get_display(window);
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The first keymap entry supplies a real hardware code and group; a keyval with no entry keeps
    // a code of 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    if (GdkSeat* seat = gdk_display_get_default_seat(display))
        gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    // gtk_main_do_event handles the event at once, before Send returns.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

bool PressKey(wxWindow* target, int keyCode, int modifiers)
{
    wxWindow* top = target ? wxGetTopLevelParent(target) : nullptr;
    GtkWidget* widget = top ? static_cast<GtkWidget*>(top->GetHandle()) : nullptr;
    GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!window)
        return false;
    const guint keyval = KeyvalOf(keyCode);
    const guint state = StateOf(modifiers);
    Send(window, GDK_KEY_PRESS, keyval, state);
    // The release follows the press so the key is not left held down.
    Send(window, GDK_KEY_RELEASE, keyval, state);
    return true;
}

bool TypeText(wxWindow* target, const wxString& text)
{
    for (wxUniChar c : text) {
        // Typing stops at the first character that cannot be sent.
        if (!PressKey(target, static_cast<int>(c.GetValue())))
            return false;
    }
    return true;
}

}  // namespace qtest
