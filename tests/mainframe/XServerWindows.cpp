#include "tests/mainframe/XServerWindows.h"
#include "tests/support/EditorProcess.h"

#include <functional>

#include <X11/Xlib.h>

namespace xwin {

namespace {

// Calls `found` with the first child of the root window titled `title`.
bool WithWindow(const std::string& title, const std::function<void(Display*, ::Window)>& found)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    bool any = false;
    ::Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !any; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name && title == name) {
                any = true;
                found(display, children[i]);
            }
            if (name)
                XFree(name);
        }
        if (children)
            XFree(children);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return any;
}

}  // namespace

wxSize ServerSize(const std::string& title)
{
    wxSize size;
    WithWindow(title, [&size](Display* display, ::Window window) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes))
            size = wxSize(attributes.width, attributes.height);
    });
    return size;
}

bool AskToClose(const std::string& title)
{
    return WithWindow(title, [](Display* display, ::Window window) { qtest::SendCloseRequest(display, window); });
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
