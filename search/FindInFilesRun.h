// The closed files of one Find in Files, searched on worker threads: one
// thread lists the files (the given ones, then the walk of the folder), one per
// core reads and searches them, taking them in the order of that list, and
// the results are handed out in the same order, so that they read as one
// thread would give them. Nothing here touches a window: the owner takes the
// results on its own thread when it is woken.
#pragma once

#include "core/SearchOptions.h"
#include "search/SearchDocument.h"
#include "search/SearchResultsOutput.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

class FindInFilesRun {
public:
    static const int kWakeInterval = 40;

    struct Setup {
        SearchOptions options;                  // searched whole (the stored range is not used)
        std::vector<wxString> files;            // searched first, in this order
        wxString folder;                        // then the files of this folder (empty: none)
        bool includeSubfolders = false;
        std::unordered_set<std::string> skip;   // paths (UTF-8) of the walk left out (open in views)
        int threads = 0;                        // searching threads; 0: one per core
    };

    // `wake` is called on a worker thread when results are ready to be taken
    // (at most every kWakeInterval milliseconds) or the run has ended; it is
    // not called again until TakeReady has run.
    FindInFilesRun(Setup setup, std::function<void()> wake);
    // Cancels the run and waits for its threads.
    ~FindInFilesRun();
    FindInFilesRun(const FindInFilesRun&) = delete;
    FindInFilesRun& operator=(const FindInFilesRun&) = delete;

    void Start();
    // The threads stop after the file they are at; TakeReady reports the end.
    void Cancel();
    bool IsCancelled() const { return m_cancel.load(); }

    struct Progress {
        long filesSearched = 0;   // files whose results were taken (in order)
        bool finished = false;    // nothing more will come
    };
    // Moves the results that are next in order and ready into `out` (files
    // without hits give nothing).
    Progress TakeReady(std::vector<std::unique_ptr<SearchFileHits>>& out);
    // Blocks until TakeReady has something new to give or the run has ended.
    void WaitForResults();

private:
    struct Slot {
        std::unique_ptr<SearchFileHits> hits;
        bool done = false;
    };

    void ListFiles();
    void Search();
    void Wake(bool last);
    bool Listed(const std::string& path);   // under m_mutex: false when cancelled
    bool ReadyLocked() const;

    Setup m_setup;
    std::function<void()> m_wake;
    std::atomic<bool> m_cancel{false};
    // The bytes of files the searching threads hold at once, whatever their number.
    ReadBudget m_budget{128u << 20};
    std::atomic<bool> m_wakePending{false};
    std::atomic<int64_t> m_lastWake{0};   // milliseconds of the steady clock

    std::mutex m_mutex;
    std::condition_variable m_work;      // files were listed, or the listing ended
    std::condition_variable m_results;   // a result is ready, or the run ended
    std::vector<std::string> m_paths;    // the list, in order
    std::deque<Slot> m_slots;            // one per listed file
    size_t m_nextToSearch = 0;
    size_t m_nextToTake = 0;
    bool m_listed = false;               // the listing is complete
    int m_searchersLeft = 0;
    bool m_ended = false;                // every thread has stopped

    std::thread m_lister;
    std::vector<std::thread> m_searchers;
};
