// The Search pane: the output of Find All. A banner, one row per hit
// ("path"(line,column):text) and a summary. The hits are kept in the pane's own
// store, file by file as the search hands them over, and shown through a
// virtual list: a million hits cost memory for their records and nothing for
// the rows not on screen, and row k is always record k. Double-clicking a hit
// row (or pressing Enter on it) opens its file and selects the hit where it is
// now, following the edits made in the view since the search. While a search
// runs, a strip above the list shows its progress and a Cancel button.
#pragma once

#include "controls/FocusCommands.h"
#include "search/SearchResultsOutput.h"

#include <wx/listctrl.h>
#include <wx/panel.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class PanOutputSearch;
class wxButton;
class wxStaticText;

// The rows of the Search pane, drawn on demand from the pane's store.
class SearchResultsList : public wxListCtrl, public IFocusCommandTarget {
public:
    enum : int {
        ID_OUTPUT_COPY = 36028,
        ID_OUTPUT_CUT = 36029,
        ID_OUTPUT_PASTE = 36030,
        ID_OUTPUT_DELETE = 36031,
        ID_OUTPUT_SELECT_ALL = 36032,
        ID_OUTPUT_CLEAR = 36033,
    };

    SearchResultsList(wxWindow* parent, PanOutputSearch* owner);

    // Gives the list the rows' fixed-width font, before its first row: an empty
    // list shows no text, and the font is one more to load while the main window
    // is built. True when the font was set just now.
    bool UseRowFont();

    // Whether a context-menu command is offered now (the rows are read-only:
    // Cut, Paste and Delete never are).
    bool IsOutputCommandEnabled(int id) const;
    void DoOutputCommand(int id);
    // The rows selected now, in order.
    std::vector<long> GetSelectedRows() const;

    // The main window's Copy and Select All, while the rows have the keyboard
    // focus, copy or select rows; its other editing commands do nothing here.
    bool HandleOwnKey(wxWindow* focus, const wxKeyEvent& event) override;
    bool HasEditCommand(wxWindow* focus, int command) const override;
    bool CanRunEditCommand(wxWindow* focus, int command) override;
    void RunEditCommand(wxWindow* focus, int command) override;

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnActivated(wxListEvent& event);

    PanOutputSearch* m_owner;
    bool m_rowFont = false;
    mutable wxListItemAttr m_headerAttr;
    mutable wxColour m_headerGround;  // what the header colour was chosen against
    mutable wxListItemAttr m_bandAttr;
};

class PanOutputSearch : public wxPanel, public ISearchResultsOutput {
public:
    PanOutputSearch(wxWindow* parent, wxWindowID id);

    // ISearchResultsOutput
    void BeginSearchResults(const wxString& banner, std::function<void()> cancel) override;
    void AddSearchHits(std::unique_ptr<SearchFileHits> hits) override;
    void ShowSearchProgress(long filesSearched, long hits) override;
    void EndSearchResults(const wxString& summary) override;

    // The rows: the banner, the hits, the summary.
    long GetRowCount() const;
    // The record of a row (a header record for the banner and the summary).
    OutputSearchLine GetRecord(long row) const;
    // A row's text as the search wrote it: "path"(line,column):text for a hit.
    wxString GetRowText(long row) const;
    // The same text as the list draws it on one line: control characters and
    // line and paragraph separators are shown as escapes, tabs as blanks.
    wxString GetDisplayText(long row) const;
    bool IsHitRow(long row) const;

    // Opens the file of the hit in a row and selects the hit; false on any
    // other row or when the file cannot be opened (the user is told).
    bool NavigateToHit(long row);
    // The row marked as the one last opened (-1: none).
    long GetHighlightedRow() const { return m_highlightedRow; }
    void SetHighlightedRow(long row);

    // Empties the rows (a running search is cancelled first).
    void ClearResults();
    bool IsSearchRunning() const { return m_running; }
    wxString GetProgressText() const;
    // The progress strip's Cancel button; null until the first search started.
    wxButton* GetCancelButton() const { return m_cancelButton; }
    SearchResultsList* GetResultsList() const { return m_list; }

private:
    // Where hit `index` (0-based, over all files) is kept.
    const SearchFileHits* FileOfHit(size_t index, size_t& hitInFile) const;
    long BannerRows() const { return m_banner.empty() ? 0 : 1; }
    void UpdateRowCount();
    void CreateProgressStrip();

    SearchResultsList* m_list = nullptr;
    wxPanel* m_progressStrip = nullptr;
    wxStaticText* m_progressText = nullptr;
    wxButton* m_cancelButton = nullptr;

    wxString m_banner;
    wxString m_summary;
    std::vector<std::unique_ptr<SearchFileHits>> m_files;
    std::vector<size_t> m_firstHit;   // index of each file's first hit
    size_t m_hitCount = 0;
    size_t m_widestRow = 0;           // characters of the longest row so far
    bool m_running = false;
    bool m_rowCountPending = false;
    int m_charWidth = 0;
    std::function<void()> m_cancel;
    long m_highlightedRow = -1;
    std::chrono::steady_clock::time_point m_lastProgress;
};
