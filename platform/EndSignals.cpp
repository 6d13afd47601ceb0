/*
 * Turns SIGTERM and SIGHUP into calls from the GLib main loop, ends the process when the X display
 * is lost, and ends it as a signal would. One static Watch holds the handler and the two signal
 * sources. WhenDisplayLost swaps in the Xlib I/O error handler and keeps the toolkit's handler to
 * put back. EndBySignal restores the signal's default action and raises it.
 */
#include "platform/EndSignals.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace platform {

namespace {

struct Watch {
    std::function<void(int)> handler;
    // Sources for SIGTERM and SIGHUP, in that order; 0 while that signal is not watched.
    guint sources[2] = {0, 0};
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

gboolean OnSignal(gpointer data)
{
    const int signal = GPOINTER_TO_INT(data);
    // A copy: the handler may replace itself.
    std::function<void(int)> handler = TheWatch().handler;
    if (handler)
        handler(signal);
    // Keeps the source, so every later signal arrives too.
    return G_SOURCE_CONTINUE;
}

std::function<void()>& DisplayLostHandler()
{
    static std::function<void()> handler;
    return handler;
}

XIOErrorHandler s_toolkitHandler = nullptr;

int OnDisplayLost(Display*)
{
    static bool ran = false;
    // What the handler does may touch the display again and land here once more.
    if (!ran) {
        ran = true;
        if (DisplayLostHandler())
            DisplayLostHandler()();
    }
    ::_exit(1);
}

}  // namespace

void WhenDisplayLost(std::function<void()> handler)
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display))
        return;
    DisplayLostHandler() = std::move(handler);
    if (DisplayLostHandler()) {
        XIOErrorHandler previous = XSetIOErrorHandler(OnDisplayLost);
        // A second call finds OnDisplayLost already installed; recording it would lose the
        // toolkit's handler to put back.
        if (previous != OnDisplayLost)
            s_toolkitHandler = previous;
    } else if (s_toolkitHandler) {
        XSetIOErrorHandler(s_toolkitHandler);
    }
#else
    (void)handler;
#endif
}

void WatchEndSignals(std::function<void(int signal)> handler)
{
    Watch& watch = TheWatch();
    watch.handler = std::move(handler);
    const int signals[2] = {SIGTERM, SIGHUP};
    for (int i = 0; i < 2; ++i) {
        if (watch.handler && !watch.sources[i]) {
            watch.sources[i] = g_unix_signal_add(signals[i], OnSignal, GINT_TO_POINTER(signals[i]));
        } else if (!watch.handler && watch.sources[i]) {
            g_source_remove(watch.sources[i]);
            watch.sources[i] = 0;
            // Gives the signal its default action once its source is gone.
            std::signal(signals[i], SIG_DFL);
        }
    }
}

void EndBySignal(int signal)
{
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // A signal blocked in this thread would not end the process when raised.
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace platform
