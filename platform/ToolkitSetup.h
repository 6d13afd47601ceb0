// What the toolkit reads on first use, read while the program starts.
#pragma once

namespace platform {

// Starts, on worker threads, the reading the toolkit would otherwise do on the
// user interface thread at its first use: the system's font configuration
// (the text-layout library's font map for this thread reads it on a worker of
// its own, and the first text measured waits for it: 8-10 ms with a few
// hundred fonts) and the content-type database (what the first icon picture
// loaded asks for its type). Started before the toolkit's theme is loaded,
// both are done by the time the first window is built. Call once, on the user
// interface thread.
void StartToolkitSetup();

}  // namespace platform
