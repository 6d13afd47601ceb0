// The warnings and critical errors the toolkit (and the libraries below it)
// print while a test runs.
#pragma once

#include <string>
#include <vector>

namespace qtest {

// While alive, the process's standard error goes to a file of its own; at the
// end what was written there is passed on to the real standard error. (The
// toolkit's library logs its assertions there; the log's one writer function
// is not ours to take: the toolkit's wrapper sets it itself to filter some.)
class ToolkitMessages {
public:
    ToolkitMessages();
    ~ToolkitMessages();
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    // The warnings and critical errors printed so far ("(program:pid):
    // Gtk-CRITICAL **: ..." and the like), one line each.
    std::vector<std::string> Collected() const;

private:
    int m_saved = -1;  // the real standard error
    int m_file = -1;
};

}  // namespace qtest
