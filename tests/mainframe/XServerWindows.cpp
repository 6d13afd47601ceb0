/*
 * Test helpers that look at the editor's windows through the X server rather than through the
 * toolkit. They find a window by its title, read its size, ask it to close, tell where it sits in
 * the stacking order, read the title the window manager sees, set or check the input focus, check
 * that a window manager runs, and read pixels off the screen. Each call opens its own display
 * connection and closes it before returning, so calls share no X state and can come in any order.
 * With no display, each call returns an empty, zero, false or -1 result.
 */
#include "tests/mainframe/XServerWindows.h"
#include "tests/support/EditorProcess.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <functional>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xwin {

namespace {

// The first window titled `title` among `parent`'s children, and theirs down
// to `depth` levels (a reparenting window manager puts each top-level window
// in a frame window of its own); 0 when there is none.
::Window FindTitled(Display* display, ::Window parent, const std::string& title, int depth)
{
    ::Window root = 0, up = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    // If the tree cannot be queried, the answer is 0, as if nothing carried the title.
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    // Every child at this level is checked before any is descended into, so a titled window here
    // wins over a deeper one under an earlier sibling.
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name && title == name)
            found = children[i];
        if (name)
            XFree(name);
    }
    // With depth 2 from the root, this reaches the root's children and their children, which is
    // where a window sits inside a manager's frame; at depth 1 the search does not go down.
    for (unsigned i = 0; i < count && !found && depth > 1; ++i)
        found = FindTitled(display, children[i], title, depth - 1);
    if (children)
        XFree(children);
    return found;
}

// Calls `found` with the top-level window titled `title`.
bool WithWindow(const std::string& title, const std::function<void(Display*, ::Window)>& found)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const ::Window window = FindTitled(display, DefaultRootWindow(display), title, 2);
    if (window)
        found(display, window);
    // XSync waits until the server has handled whatever `found` sent, such as a close request,
    // before the connection goes.
    XSync(display, False);
    XCloseDisplay(display);
    // The result says only that a window was found, not what `found` achieved with it.
    return window != 0;
}

}  // namespace

wxSize ServerSize(const std::string& title)
{
    wxSize size;
    // When no window carries the title, the default wxSize of 0 x 0 comes back.
    WithWindow(title, [&size](Display* display, ::Window window) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes))
            size = wxSize(attributes.width, attributes.height);
    });
    return size;
}

bool AskToClose(const std::string& title)
{
    // True means the request was sent to a window of that title, not that the window has closed.
    return WithWindow(title, [](Display* display, ::Window window) { qtest::SendCloseRequest(display, window); });
}

int StackingPlace(const std::string& title)
{
    int place = -1;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return place;
    ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    // Without a window manager the windows are the root's children; with
    // one, each sits in a frame of the manager's: the frame is what stacks.
    std::function<bool(::Window)> titled = [&](::Window window) {
        char* name = nullptr;
        const bool same = XFetchName(display, window, &name) && name && title == name;
        if (name)
            XFree(name);
        if (same)
            return true;
        ::Window r = 0, p = 0, *inner = nullptr;
        unsigned n = 0;
        bool found = false;
        // Unlike FindTitled, this search goes down the whole subtree with no depth limit.
        if (XQueryTree(display, window, &r, &p, &inner, &n)) {
            for (unsigned i = 0; i < n && !found; ++i)
                found = titled(inner[i]);
            if (inner)
                XFree(inner);
        }
        return found;
    };
    // XQueryTree lists the root's children bottom first, and the loop does not stop at a match, so
    // the highest matching child gives the place.
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            if (titled(children[i]))
                place = static_cast<int>(i);
        }
        if (children)
            XFree(children);
    }
    XCloseDisplay(display);
    return place;
}

std::string WindowManagerTitle(wxWindow* window)
{
    // GetHandle is taken as a GtkWidget, and a window that is not an X11 GDK window gives an empty
    // title.
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    GdkWindow* gdkWindow = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!gdkWindow || !GDK_IS_X11_WINDOW(gdkWindow))
        return std::string();
    const ::Window xid = gdk_x11_window_get_xid(gdkWindow);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::string();
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // This reads up to 4096 long units of _NET_WM_NAME. Only 8-bit data is taken, `count` bytes of
    // it, so an absent or differently formatted property gives an empty string.
    if (XGetWindowProperty(display, xid, name, 0, 4096, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 8)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return title;
}

namespace {

::Window TopXWindow(wxWindow* window)
{
    wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
    GdkWindow* gdkWindow = top && top->GetHandle() ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    // The result is 0 for a null window, a top-level window with no GDK window yet, or a non-X11
    // GDK window.
    return gdkWindow && GDK_IS_X11_WINDOW(gdkWindow) ? gdk_x11_window_get_xid(gdkWindow) : 0;
}

}  // namespace

void GiveInputFocus(wxWindow* window)
{
    const ::Window top = TopXWindow(window);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // With no top-level window nothing is asked, but the sync still runs.
    if (top)
        XSetInputFocus(display, top, RevertToParent, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
}

bool HasInputFocus(wxWindow* window)
{
    const ::Window top = TopXWindow(window);
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // Keys that follow the pointer go to the window it is in.
    if (focus == PointerRoot) {
        ::Window root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned mask = 0;
        // The child of the root under the pointer stands in for the focus window.
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y, &mask);
        focus = child;
    }
    // The toolkit may give the focus to a window of its own inside the top-level one.
    bool inside = false;
    // Values above PointerRoot skip both None (0) and PointerRoot itself. The loop climbs from the
    // focus window through its parents and stops at the first match, at a failed query, or once
    // the parent is the root.
    for (::Window w = focus; top && w > PointerRoot && !inside;) {
        inside = w == top;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        // Reaching a child of the root ends the climb, since w becomes 0.
        w = parent == root ? 0 : parent;
    }
    XCloseDisplay(display);
    return inside;
}

bool WindowManagerRuns()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    // Under the EWMH convention, a running manager puts exactly one window id in this root
    // property, which is what `runs` checks for.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                         &format, &items, &after, &data) == Success &&
                      type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return runs;
}

std::vector<wxColour> ScreenPixels(const wxRect& wanted)
{
    std::vector<wxColour> pixels;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return pixels;
    // The wanted area is clipped to the screen. For example, (1900, 0, 50, 10) on a 1920-wide
    // screen becomes 20 x 10, and an area wholly off screen gives no pixels.
    const wxRect rect = wanted.Intersect(wxRect(0, 0, DisplayWidth(display, DefaultScreen(display)),
                                                DisplayHeight(display, DefaultScreen(display))));
    if (!rect.IsEmpty()) {
        if (XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                                      static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height),
                                      AllPlanes, ZPixmap)) {
            pixels.reserve(static_cast<size_t>(rect.width) * rect.height);
            for (int y = 0; y < rect.height; ++y) {
                for (int x = 0; x < rect.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    // Red is taken from bits 16 to 23, green from bits 8 to 15 and blue from bits
                    // 0 to 7. Pixels are appended row by row, left to right.
                    pixels.emplace_back((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return pixels;
}

}  // namespace xwin

// The files compiled after this one in a batch know nothing of these.
#undef None
#undef Bool
#undef Status
#undef Success
#undef True
#undef False
#undef Always
#undef ClientMessage
#undef CurrentTime
#undef NoEventMask
#undef KeyPress
#undef KeyRelease
#undef FocusIn
#undef FocusOut
#undef Expose
