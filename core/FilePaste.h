// The file-system side of pasting files into a folder: the "inside itself" test,
// the copy of a whole paste on one worker, and a move that replaces an existing
// target only once the move has succeeded.
#pragma once

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// True when `folder` is `ancestor` or lies below it. Both paths are resolved
// (links, "..", repeated separators) and compared component by component, so
// "/a/bc" is not inside "/a/b".
bool IsSameOrInsideFolder(const wxString& folder, const wxString& ancestor);

// What one paste copied.
struct PasteCopyReport {
    size_t filesCopied = 0;
    std::vector<wxString> failures;  // "path: reason", one per entry that failed
    bool cancelled = false;
};

// Copies `source` (file, folder or link) to `target`, replacing existing files.
// Folders are copied recursively; links are copied as links and never followed,
// so a link that points back up the tree is copied as it is. Stops early when
// `cancel` becomes true. Failures are added to the report.
void CopyPathRecursively(const wxString& source, const wxString& target, PasteCopyReport& report,
                         const std::atomic<bool>* cancel = nullptr);

// One background copy of a paste: every pair (source, target) in order, on one
// thread. `done` runs once on that thread when everything is copied (or the copy
// was cancelled). The destructor cancels and waits for the thread.
class PasteCopyWorker {
public:
    struct Item {
        wxString source;
        wxString target;
    };

    PasteCopyWorker(std::vector<Item> items, std::function<void(const PasteCopyReport&)> done);
    ~PasteCopyWorker();
    PasteCopyWorker(const PasteCopyWorker&) = delete;
    PasteCopyWorker& operator=(const PasteCopyWorker&) = delete;

    bool IsFinished() const { return m_finished; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::atomic<bool> m_finished{false};
};

// Moves `source` to `target`. An existing `target` is first renamed aside and
// removed only after the move succeeded; when the move fails it is put back, so
// nothing is lost. Moves across file systems copy, then remove the source. False
// with a reason in `error` on failure.
bool MovePathReplacing(const wxString& source, const wxString& target, wxString* error = nullptr);
