// The search engine: the options of the current search, its targets (open
// editor views and closed files), where the current cycle began and where the
// last hit was, and the find-text history shared by the Find and Replace pages.
// Find Next steps through the targets cyclically and selects each hit in its
// view; Mark All marks the matches in the active view; Replace All and Find in
// Files work on every target at once.
//
// Everything runs on the user-interface thread (callers show the wait cursor),
// except the closed files of Find in Files, which are read and searched on
// worker threads while the results pane fills.
#pragma once

#include "search/SearchDocument.h"
#include "search/SearchHost.h"
#include "core/SearchOptions.h"
#include "search/SearchResultsOutput.h"

#include <wx/object.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FindInFilesRun;
class TovView;
class wxTimer;
class wxView;

class SearchUtil : public wxObject {
public:
    ~SearchUtil() override = default;
    const wxString& GetLastText() const { return m_lastText; }

protected:
    wxString m_lastText;   // the text last given to SetLastHit
};

class SearchTxtUtil : public SearchUtil {
public:
    // At most this many find texts are kept, newest first.
    static const int kFindHistorySize = 16;

    SearchTxtUtil();
    ~SearchTxtUtil() override;
    SearchTxtUtil(const SearchTxtUtil&) = delete;
    SearchTxtUtil& operator=(const SearchTxtUtil&) = delete;

    // ---- links -------------------------------------------------------------
    // The Search pane (not owned); Find in Files does nothing without one.
    void SetResultsPane(ISearchResultsOutput* pane) { m_resultsPane = pane; }
    ISearchResultsOutput* GetResultsPane() const { return m_resultsPane; }
    // The application around the engine (not owned); null: the document manager.
    void SetHost(ISearchHost* host) { m_host = host; }
    ISearchHost& GetHost();

    // ---- options and state -------------------------------------------------
    // Takes a copy of the options. The file-type list is normalised (lower case,
    // one trailing ";") before the comparison; only options that differ from
    // the current ones reset the search state and replace them, so a repeated
    // Find Next continues where the last one stopped. (Such a record still
    // brings its tab width, and its stored range when the engine's was
    // forgotten by a click in the text.)
    void SetOptions(SearchOptions options);
    const SearchOptions& GetOptions() const { return m_searchOptions; }
    // The stored search range of the options (the Search dialog takes the
    // selection here for a selection search, and clears it for other scopes).
    void SetSearchRange(int start, int end) {
        m_searchOptions.selectionStart = start;
        m_searchOptions.selectionEnd = end;
    }
    // Forgets where the cycle began and the last hit; the target index goes to 0.
    void ResetSearchState();
    // Forgets the cycle and the stored range of the options (a click in the text).
    void ForgetCycleAndRange();
    // From now on every mouse press in the text of an editor view calls
    // ForgetCycleAndRange (until this engine is destroyed).
    void ListenForViewClicks();
    // Records where a cycle starts (Find Selected): taken when the text differs
    // from the last one or no start is recorded.
    void SetLastHit(int position, TovView* view, const wxString& text);

    // Find texts, newest first, at most kFindHistorySize.
    std::vector<wxString>& GetFindHistory() { return m_findHistory; }
    // Puts a text at the head of the history (moving it when present).
    void AddFindHistory(const wxString& text);

    // ---- targets -----------------------------------------------------------
    // Drops every target (views and files); the search state stays.
    void ClearTargets();
    // An editor view of a passing file type: appended for a folder search,
    // otherwise put at the head when it is the active view, else appended.
    // (Any other view is ignored.)
    void AddViewTarget(wxView* view);
    void AddOpenedDocuments(const std::vector<wxView*>& views);
    // A path shown in an editor view adds that view; otherwise the path becomes
    // a file target (".lnk" files excepted).
    void AddFileTarget(const wxString& path);
    // Walks a folder (and its sub-folders when asked) and adds its regular files
    // of a passing type, in the order of the walk (FolderWalk: links never lead
    // out of the folder; FIFOs, sockets and devices are never opened).
    void CollectFolderFiles(const wxString& folder, bool includeSubfolders);
    // The same targets, collected only when they are needed: Find Next and
    // Replace All walk the folder then; Find in Files walks it on a worker
    // thread while it searches.
    void SetFolderTarget(const wxString& folder, bool includeSubfolders);
    bool HasFolderTarget() const { return m_pendingFolder.has_value(); }
    wxString GetFolderTarget() const { return m_pendingFolder ? m_pendingFolder->folder : wxString(); }
    // True when the path's extension passes the file-type list of the options.
    bool PassesFileTypes(const wxString& path) const;
    // The same test against a normalised file-type list (lower case, ";" after
    // every pattern); safe on any thread.
    static bool PassesFileTypes(const wxString& path, const wxString& types);

    int GetViewTargetCount() const { return static_cast<int>(m_views.size()); }
    int GetFileTargetCount() const { return static_cast<int>(m_files.size()); }
    const std::vector<wxString>& GetFileTargets() const { return m_files; }
    std::vector<TovView*> GetViewTargets() const;
    int GetTargetIndex() const { return m_targetIndex; }

    // The target at an index of the target order: a view (with its document),
    // or a new temporary document of a closed file (created = true). False past
    // the last target. A view whose window is gone is dropped and the target
    // that takes its index is answered instead.
    struct Target {
        TovView* view = nullptr;
        std::unique_ptr<SearchDocument> document;
        bool created = false;
    };
    bool GetTarget(int index, Target& target);
    wxString GetTargetPath(int index);

    // ---- searching ---------------------------------------------------------
    void FindNext();
    // Marks in the active editor view: the options' find text within the stored
    // range (flag set), or the selection or the word at the caret (flag clear).
    void MarkAll(bool useOptions);
    // Replaces the active view's selection when it is exactly a match of the
    // options, then finds the next match; without such a selection only
    // selects the next match.
    void ReplaceSelectionOrFindNext();
    // Replaces in every target; reports "%d occurrence(s) replaced." unless
    // quiet. Answers the count. Closed files that could not be written back are
    // named in the report and not counted.
    int ReplaceAllTargets(const wxString& progressText, bool quiet);
    // Find in Files: lists every match of every target in the results pane.
    // The open views are searched at once; the closed files (and the walk of a
    // folder target) on worker threads, the pane filling in the order of the
    // targets while the user goes on working. Answers at once; the pane shows
    // progress and Cancel, then the summary.
    void StartFindInFiles();
    bool IsFindInFilesRunning() const { return m_run != nullptr; }
    // Stops a running Find in Files; its summary says it was cancelled.
    void CancelFindInFiles();
    // Find in Files run to its end before it answers (the results are taken on
    // this thread); answers the count.
    int FindInFiles();
    // Threads that search closed files (0: one per core).
    void SetSearchThreads(int threads) { m_searchThreads = threads; }

    // One search step in one document (reads no engine state): the match
    // position and *length, or -1. `view` is the open view showing the document
    // (null for a closed file), `start` a byte position or -1, `keepStart` set
    // only by Find in Files.
    static int FindInDocument(SearchDocument* document, const SearchOptions& options, int* length, TovView* view,
                              int start, int codePage, bool keepStart);
    // String-only test of a pattern match at *position (see FindInDocument).
    static bool FindOccurrenceInString(int from, int* position, SearchDocument& document, const SearchOptions& options,
                                       int codePage, int* length);
    // Every match in one document from `start` (-1: the stored range or the
    // whole text), added to `hits` in text order, as Find in Files lists them.
    // `find` is the find text in UTF-8; `selStart`/`selEnd` the selection of
    // the view showing the document (-1 when none). Safe on any thread for a
    // document no other thread uses; stops early when *cancel becomes true.
    static int CollectHits(SearchDocument& document, const SearchOptions& options, const std::string& find,
                           int selStart, int selEnd, int start, SearchFileHits& hits,
                           const std::atomic<bool>* cancel = nullptr);

private:
    ISearchHost* m_host = nullptr;
    bool m_listeningForClicks = false;
    std::unique_ptr<ISearchHost> m_defaultHost;

    wxWeakRef<TovView> m_startView;
    int m_startPos = -1;
    wxWeakRef<TovView> m_lastHitView;
    int m_lastHitEnd = -1;
    ISearchResultsOutput* m_resultsPane = nullptr;
    int m_targetIndex = 0;
    int m_codePage = 65001;
    std::vector<wxString> m_files;
    std::vector<wxWeakRef<TovView>> m_views;
    std::vector<wxString> m_findHistory;
    SearchOptions m_searchOptions;

    void Message(const wxString& text);
    bool HasStart() const;
    void ClearMarkers();
    int ViewIndexOf(int targetIndex) const;
    void SelectHit(TovView& view, int position, int length);
    int ReplaceInTemporaryDocument(TemporaryDocument& document, int& skippedFailures);
    void ExpandFolderTarget();
    // Takes what the running Find in Files has ready into the results pane.
    void TakeFindInFilesResults();
    void EndFindInFiles(bool cancelled);
    static int FindInRange(SearchDocument* document, const SearchOptions& options, const std::string& find,
                           int* length, int selStart, int selEnd, int start, bool keepStart);
    static bool FindInString(int from, int* position, SearchDocument& document, const SearchOptions& options,
                             const std::string& find, int* length);

    struct PendingFolder {
        wxString folder;
        bool includeSubfolders = false;
    };
    std::optional<PendingFolder> m_pendingFolder;
    int m_searchThreads = 0;
    // The running Find in Files; the token tells a wake-up posted by one of its
    // threads whether the run (and this engine) still exist.
    std::unique_ptr<FindInFilesRun> m_run;
    std::shared_ptr<char> m_runToken;
    // Takes what is ready now and then while the run goes on, also when the
    // threads' wake-ups are held back.
    std::unique_ptr<wxTimer> m_runTimer;
    long m_runHits = 0;
    long m_runViews = 0;   // views searched before the files
    // Files and views whose search stopped early, and why (the first reason).
    std::vector<wxString> m_runStoppedEarly;
    wxString m_runStopReason;
    std::chrono::steady_clock::time_point m_runBegan;
};
