// The end of the desktop session reaches a program as signals: SIGTERM when the
// session (or a user's `kill`) asks it to end, SIGHUP when its terminal or its
// connection goes. Both are taken through the main loop, so that the handler may
// do anything a command may; nothing but a wake-up runs inside the signal itself.
#pragma once

#include <functional>

namespace platform {

// From now on every SIGTERM and SIGHUP calls `handler` with the signal's number
// from the main loop (nested loops of modal dialogs included). A second call
// replaces the handler; an empty one gives both signals their default action.
void WatchEndSignals(std::function<void(int signal)> handler);

// Calls `handler` when the connection to the display is lost (the X server ended
// or the session logged out), then ends the process with status 1, as the
// toolkit would have ended it without a word. `handler` runs once, from inside
// the toolkit, and must not draw or ask anything. Empty: the toolkit's own end.
void WhenDisplayLost(std::function<void()> handler);

// Ends the process as the signal `signal` would have ended it (its default
// action), without running anything more.
[[noreturn]] void EndBySignal(int signal);

}  // namespace platform
