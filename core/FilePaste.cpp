/*
 * Copies and moves files and folders for a paste with std::filesystem, turning wxString paths into
 * the platform byte form and back at each boundary. CopyEntry walks one tree without following
 * links. It collects the count of copied entries and "path: reason" failures in a PasteCopyReport
 * and goes on after a failure. CopyPathRecursively, PasteCopyWorker's thread and the cross-device
 * branch of MovePathReplacing all go through it. The worker shares only its cancel and finished
 * flags with the thread it starts, and MovePathReplacing sets an existing target aside, then
 * restores or deletes it depending on how the move ends.
 */
#include "core/FilePaste.h"

#include "platform/FileNames.h"

#include <filesystem>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

fs::path FsPath(const wxString& s) { return fs::path(platform::PathBytes(s)); }
wxString Text(const fs::path& p) { return platform::PathFromBytes(p.string()); }
wxString Reason(const std::error_code& ec) { return wxString::FromUTF8(ec.message().c_str()); }

// The path resolved as far as it exists; the rest is normalised lexically.
fs::path Resolved(const wxString& path)
{
    std::error_code ec;
    // weakly_canonical resolves links and ".." in the part that exists and appends the rest; on an
    // error the whole path is only normalised lexically, with no links resolved.
    fs::path p = fs::weakly_canonical(FsPath(path), ec);
    if (ec)
        p = FsPath(path).lexically_normal();
    // A trailing separator leaves an empty last component behind.
    if (!p.empty() && p.filename().empty())
        p = p.parent_path();
    // Example: "/a/b/" has an empty last component, so the step above yields "/a/b", which then
    // matches "/a/b" component by component.
    return p;
}

void CopyEntry(const fs::path& from, const fs::path& to, PasteCopyReport& report, const std::atomic<bool>* cancel)
{
    // Cancellation is checked once per entry, so a file already being copied finishes first;
    // report.cancelled then makes every enclosing loop return.
    if (cancel && *cancel) {
        report.cancelled = true;
        return;
    }
    std::error_code ec;
    // symlink_status does not follow links, so a link to a folder is classed as a link and never
    // recursed into.
    fs::file_status st = fs::symlink_status(from, ec);
    if (ec) {
        report.failures.push_back(Text(from) + ": " + Reason(ec));
        return;
    }
    if (fs::is_symlink(st)) {
        std::error_code ignored;
        // copy_symlink fails on an existing target, so a link or plain file already there is
        // removed first; an existing folder stays and the copy is recorded as failed.
        if (fs::is_symlink(fs::symlink_status(to, ignored)) || fs::is_regular_file(fs::symlink_status(to, ignored)))
            fs::remove(to, ignored);
        fs::copy_symlink(from, to, ec);
        if (ec)
            report.failures.push_back(Text(from) + ": " + Reason(ec));
        else
            ++report.filesCopied;
    } else if (fs::is_directory(st)) {
        // This form copies the source folder's attributes. An existing folder at `to` is not an
        // error, and the is_directory test catches a `to` that exists as something else.
        fs::create_directory(to, from, ec);
        if (ec || !fs::is_directory(to)) {
            report.failures.push_back(Text(to) + ": " + (ec ? Reason(ec) : wxString("not a folder")));
            return;
        }
        fs::directory_iterator it(from, ec);
        // increment(ec) is the non-throwing step; a read error ends the loop and is recorded once
        // for the folder, keeping what was already copied.
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            CopyEntry(it->path(), to / it->path().filename(), report, cancel);
            if (report.cancelled)
                return;
        }
        if (ec)
            report.failures.push_back(Text(from) + ": " + Reason(ec));
    } else if (fs::is_regular_file(st)) {
        fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
        if (ec)
            report.failures.push_back(Text(from) + ": " + Reason(ec));
        else
            ++report.filesCopied;
    } else {
        // Sockets, FIFOs and device files are reported, not copied.
        report.failures.push_back(Text(from) + ": not a regular file");
    }
}

// A name next to `path` that does not exist yet.
fs::path FreeNameBeside(const fs::path& path, const char* tag)
{
    std::error_code ec;
    // The counter grows until a free name turns up. Example: for "/x/doc.txt" and tag "replaced"
    // the first candidate is "/x/.doc.txt.replaced0". Staying in the same folder keeps the later
    // rename on one file system.
    for (int i = 0;; ++i) {
        fs::path candidate = path.parent_path() / ("." + path.filename().string() + "." + tag + std::to_string(i));
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate;
    }
}

}  // namespace

bool IsSameOrInsideFolder(const wxString& folder, const wxString& ancestor)
{
    fs::path inner = Resolved(folder);
    fs::path outer = Resolved(ancestor);
    if (inner.empty() || outer.empty())
        return false;
    // Each component of outer must equal the one at the same position in inner, which may be
    // longer. Example: outer "/a/b" is "/", "a", "b"; inner "/a/bc" fails at "bc", while "/a/b/c"
    // passes.
    auto o = outer.begin(), i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        if (i == inner.end() || *o != *i)
            return false;
    }
    return true;
}

void CopyPathRecursively(const wxString& source, const wxString& target, PasteCopyReport& report,
                         const std::atomic<bool>* cancel)
{
    CopyEntry(FsPath(source), FsPath(target), report, cancel);
}

struct PasteCopyWorker::Impl {
    // Shared with the worker thread: set by the destructor, read by CopyEntry before each entry.
    std::atomic<bool> cancel{false};
    std::thread thread;
};

PasteCopyWorker::PasteCopyWorker(std::vector<Item> items, std::function<void(const PasteCopyReport&)> done)
    : m_impl(std::make_unique<Impl>())
{
    Impl* impl = m_impl.get();
    // The thread starts here and keeps `impl` and `this`, which the destructor's join keeps alive
    // long enough. Items go into one report in order, and a cancel also skips the items not yet
    // started.
    m_impl->thread = std::thread([this, impl, items = std::move(items), done = std::move(done)] {
        PasteCopyReport report;
        for (const Item& item : items) {
            CopyPathRecursively(item.source, item.target, report, &impl->cancel);
            if (report.cancelled)
                break;
        }
        // m_finished turns true before `done` runs, so IsFinished can be true while `done` is
        // still running on this thread.
        m_finished = true;
        if (done)
            done(report);
    });
}

PasteCopyWorker::~PasteCopyWorker()
{
    // The flag is raised before the join so that a running copy stops at its next entry. The join
    // also waits for `done`, which must therefore not destroy this worker.
    m_impl->cancel = true;
    if (m_impl->thread.joinable())
        m_impl->thread.join();
}

bool MovePathReplacing(const wxString& source, const wxString& target, wxString* error)
{
    // Every failure goes through here, so `error` may be null and the result is still false.
    auto fail = [error](const wxString& text) {
        if (error)
            *error = text;
        return false;
    };
    const fs::path from = FsPath(source);
    const fs::path to = FsPath(target);
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(from, ec)))
        return fail(source + ": no such file or folder");
    // The test is on the target's parent: moving "/a" to "/a/b/a" finds "/a/b" inside "/a" and is
    // refused. A link to a folder is moved as a link and not checked.
    if (fs::is_directory(fs::symlink_status(from, ec)) && IsSameOrInsideFolder(Text(to.parent_path()), source))
        return fail("Cannot move a folder into itself.");

    // The existing target steps aside until the move has succeeded.
    fs::path aside;
    // If this rename fails, nothing has been changed yet.
    if (fs::exists(fs::symlink_status(to, ec))) {
        aside = FreeNameBeside(to, "replaced");
        fs::rename(to, aside, ec);
        if (ec)
            return fail(target + ": " + Reason(ec));
    }
    auto putBack = [&] {
        if (!aside.empty()) {
            std::error_code ignored;
            fs::rename(aside, to, ignored);
        }
    };

    // On one file system the rename moves everything in one step; only cross_device_link falls
    // back to copying.
    fs::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        // Another file system: copy everything, and drop the source only when the
        // copy is complete.
        PasteCopyReport report;
        // No cancel flag, so the copy always runs to the end. On any failure the partial copy is
        // deleted and the old target is put back.
        CopyEntry(from, to, report, nullptr);
        if (!report.failures.empty()) {
            std::error_code ignored;
            fs::remove_all(to, ignored);
            putBack();
            return fail(report.failures.front());
        }
        ec.clear();
        fs::remove_all(from, ec);
        // The source could not be removed after a complete copy. The target now holds the moved
        // entry, so the old target that was set aside is dropped, not put back.
        if (ec) {
            // The copy is complete; what is left of the source stays where it was.
            if (!aside.empty())
                fs::remove_all(aside, ec);
            return fail(source + ": " + Reason(ec));
        }
    } else if (ec) {
        putBack();
        return fail(source + ": " + Reason(ec));
    }
    // Reached only after a successful move; a failure to delete the set-aside target is still
    // reported.
    if (!aside.empty()) {
        fs::remove_all(aside, ec);
        if (ec)
            return fail(Text(aside) + ": " + Reason(ec));
    }
    return true;
}
