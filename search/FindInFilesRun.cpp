/*
 * Runs a find-in-files search on threads. One lister thread adds paths, the given files first and
 * then a folder walk, to a shared list. Several searcher threads claim those paths in order,
 * search each file in a reused temporary document and store the result in a slot per path. The
 * owner collects finished slots strictly in listing order through TakeReady, woken by the callback
 * or by WaitForResults. The shared lists and counters are guarded by m_mutex, and m_cancel makes
 * the threads leave their loops.
 */
#include "search/FindInFilesRun.h"

#include "core/TextConvert.h"
#include "editor/DocumentModification.h"
#include "platform/FileNames.h"
#include "search/FolderWalk.h"
#include "search/SearchDocument.h"
#include "search/SearchTxtUtil.h"

#include <algorithm>
#include <chrono>
#include <utility>

FindInFilesRun::FindInFilesRun(Setup setup, std::function<void()> wake)
    : m_setup(std::move(setup)), m_wake(std::move(wake)) {
    // A folder search runs forward over whole files, so the direction and the selection range are
    // reset, and a selection scope becomes a folder scope.
    m_setup.options.searchBackward = 0;
    m_setup.options.selectionStart = -1;
    m_setup.options.selectionEnd = -1;
    if (m_setup.options.scope == SEARCH_SCOPE_SELECTION) m_setup.options.scope = SEARCH_SCOPE_FOLDER;
}

FindInFilesRun::~FindInFilesRun() {
    // Cancelling wakes any waiting thread so the joins below return; the threads use `this` until
    // they end.
    Cancel();
    if (m_lister.joinable()) m_lister.join();
    for (std::thread& t : m_searchers)
        if (t.joinable()) t.join();
}

void FindInFilesRun::Start() {
    int threads = m_setup.threads;
    // Zero or less means one searcher per hardware thread, and at least 1 when
    // hardware_concurrency reports 0.
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Set before any searcher starts, because the last searcher to leave counts it down to zero.
    m_searchersLeft = threads;
    m_lister = std::thread([this] { ListFiles(); });
    for (int i = 0; i < threads; ++i) m_searchers.emplace_back([this] { Search(); });
}

void FindInFilesRun::Cancel() {
    m_cancel = true;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_work.notify_all();
    m_results.notify_all();
}

bool FindInFilesRun::Listed(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_cancel) return false;
    // Each listed path gets an empty slot at the same index, so slot i holds path i's result. Once
    // cancelled this returns false, which stops the listing.
    m_paths.push_back(path);
    m_slots.emplace_back();
    m_work.notify_one();
    return true;
}

void FindInFilesRun::ListFiles() {
    for (const wxString& file : m_setup.files)
        if (!Listed(platform::PathBytes(file))) break;
    if (!m_setup.folder.empty() && !m_cancel) {
        const wxString& types = m_setup.options.fileTypes;
        // A "*.*;" entry in the type list lets every file through without the per-file type check.
        const bool everyType = types.Find("*.*;") != wxNOT_FOUND;
        FolderWalk(platform::PathBytes(m_setup.folder), m_setup.includeSubfolders != 0).Run([&](const std::string& path) {
            if (m_cancel) return false;
            if (!m_setup.skip.empty() && m_setup.skip.count(path)) return true;
            if (!everyType && !SearchTxtUtil::PassesFileTypes(platform::PathFromBytes(path), types)) return true;
            return Listed(path);
        });
    }
    // m_listed is set under the lock and all waiters are woken, so idle searchers learn that no
    // more paths will come and leave their loop.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listed = true;
    m_work.notify_all();
}

void FindInFilesRun::Search() {
    // One document per thread, used for every file it searches: its buffer
    // and its compiled pattern are made once.
    TemporaryDocument document;
    SearchFileHits scratch;
    const SearchOptions& options = m_setup.options;
    const std::string find = WideToMultiByte(options.findWhat, 65001);
    for (;;) {
        size_t index = 0;
        std::string path;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // A searcher wakes on cancel, on an unclaimed path or on a finished listing. When the
            // listing is done and every path is claimed, it leaves the loop.
            m_work.wait(lock, [&] { return m_cancel || m_nextToSearch < m_paths.size() || m_listed; });
            if (m_cancel || m_nextToSearch >= m_paths.size()) break;
            // The index is claimed under the lock, so each path is searched by exactly one thread.
            index = m_nextToSearch++;
            path = m_paths[index];
        }
        const wxString file = platform::PathFromBytes(path);
        PrepareTemporaryDocument(document, file, options.tabWidth, &m_budget, &m_cancel);
        const uint32_t tick = DocumentModification::Now();
        scratch.text.clear();
        scratch.hits.clear();
        SearchTxtUtil::CollectHits(document, options, find, -1, -1, -1, scratch, &m_cancel);
        const component::DocumentSearch& searcher = document.GetSearcher();
        const bool stoppedEarly = searcher.LastSearchHitLimit();
        std::unique_ptr<SearchFileHits> hits;
        // A file with no hits that did not reach the hit limit leaves a null result, which
        // TakeReady skips.
        if (!scratch.hits.empty() || stoppedEarly) {
            // Kept for as long as the results are shown: made once, at their
            // size (growing them hit by hit would copy them many times over).
            hits = std::make_unique<SearchFileHits>();
            hits->path = file;
            hits->tickCount = tick;
            hits->text.assign(scratch.text);
            hits->hits.assign(scratch.hits.begin(), scratch.hits.end());
            if (stoppedEarly) hits->stoppedEarly = wxString::FromUTF8(searcher.LastError());
        }
        document.ReleaseText();
        bool head = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_slots[index].hits = std::move(hits);
            m_slots[index].done = true;
            // Only the slot the owner takes next triggers a wake. Results finished ahead of it
            // wait until that slot is done, and are then taken together with it.
            head = index == m_nextToTake;
        }
        if (head) Wake(false);
    }
    bool last = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The last searcher to leave marks the run ended and wakes with `last` set, so the final
        // wake is never throttled.
        last = --m_searchersLeft == 0;
    }
    if (last) {
        // Searchers stop only once the listing is complete (or cancelled).
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        Wake(true);
    }
}

void FindInFilesRun::Wake(bool last) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_results.notify_all();
    }
    if (!m_wake) return;
    // The owner is woken at most every few hundredths of a second while the
    // search runs (each wake-up costs its event loop a round), and at once
    // for the first results and at the end.
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const int64_t lastWake = m_lastWake.load();
    // A wake within kWakeInterval milliseconds of the previous one is dropped unless it is the
    // last. A lastWake of 0 means no wake has happened yet, so the first wake always goes through.
    if (!last && lastWake != 0 && now - lastWake < kWakeInterval) return;
    // m_wakePending stays set until TakeReady clears it, so the callback is not called again
    // before the owner has collected.
    if (!m_wakePending.exchange(true)) {
        m_lastWake = now;
        m_wake();
    }
}

bool FindInFilesRun::ReadyLocked() const {
    // Ready when the run has ended, has been cancelled, or the next slot in order is done.
    return m_ended || m_cancel || (m_nextToTake < m_slots.size() && m_slots[m_nextToTake].done);
}

FindInFilesRun::Progress FindInFilesRun::TakeReady(std::vector<std::unique_ptr<SearchFileHits>>& out) {
    Progress progress;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakePending = false;
    // Done slots are taken in listing order, stopping at the first unfinished one, so results come
    // out in the order the files were listed even when searchers finish out of order.
    while (m_nextToTake < m_slots.size() && m_slots[m_nextToTake].done) {
        Slot& slot = m_slots[m_nextToTake];
        if (slot.hits) out.push_back(std::move(slot.hits));
        ++m_nextToTake;
    }
    // Counts every taken slot, including files without hits.
    progress.filesSearched = static_cast<long>(m_nextToTake);
    // Finished on cancel, or once the searchers have ended and every slot has been taken.
    progress.finished = m_cancel || (m_ended && m_nextToTake == m_slots.size());
    return progress;
}

void FindInFilesRun::WaitForResults() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_results.wait(lock, [&] { return ReadyLocked(); });
}
