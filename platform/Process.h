// Running external programs from an argument vector (never through a shell).
#pragma once

#include <string>
#include <vector>

namespace platform {

struct ProcessOptions {
    std::string workingFolder;       // empty: the caller's current folder
    int timeoutMs = 60000;           // the child is killed when it runs longer
    bool mergeErrors = false;        // standard error into `output` (in arrival order)
    size_t maxCapture = 16 << 20;    // bytes kept of each stream; the rest is read and dropped
};

struct ProcessResult {
    bool started = false;            // false: the program could not be run (see `error`)
    bool timedOut = false;           // killed at the time limit
    int exitCode = -1;               // exit status, or -1 when ended by a signal
    int signal = 0;                  // the signal that ended it, 0 when it exited
    std::string output;              // standard output (and errors when merged)
    std::string errors;              // standard error when not merged
    std::string error;               // why it could not be started
};

// Runs argv[0] (looked up in PATH when it holds no "/") with the arguments as
// given, standard input from /dev/null, and waits for it to end or for the time
// limit. The child runs in its own process group; at the limit the whole group is
// killed. The child is always reaped.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

}  // namespace platform

namespace platform {

// Lowers the calling thread's scheduling priority (background work).
void LowerCurrentThreadPriority();

}  // namespace platform
