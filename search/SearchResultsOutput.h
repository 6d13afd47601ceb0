// Where Find in Files writes its results: the Search pane implements this, tests
// may install their own. The engine never includes the pane itself.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// One row of the results as the pane describes it: row k of the pane is
// record k (row 0 the banner, then one row per hit, then the summary).
struct OutputSearchLine {
    enum : int { kHeader = 0, kHit = 1 };
    int lineKind = kHeader;
    wxString filePath;        // file of the hit; empty for headers
    int hitPosition = 0;      // byte position of the hit in the file's document
    int hitLength = 0;        // byte length of the hit
    uint32_t tickCount = 0;   // DocumentModification::Now() when the file was searched
};

// One hit of a search.
struct SearchHit {
    int position = 0;          // byte position in the document
    int length = 0;            // byte length
    int line = 0;              // 0-based line
    int column = 0;            // 0-based column, a tab counting to its next stop
    uint32_t textOffset = 0;   // the hit line's text in SearchFileHits::text
    uint32_t textLength = 0;
};

// The hits of one searched file or document, in text order. The text of a
// line is kept once however many hits it holds; of a very long line, each hit
// keeps the stretch around itself, marked with "..." where it was cut.
struct SearchFileHits {
    wxString path;
    uint32_t tickCount = 0;
    std::string text;   // UTF-8
    std::vector<SearchHit> hits;
    // Why the search of this file stopped before its end (a regular expression
    // that needs too many steps on its text); empty when it ran to the end.
    wxString stoppedEarly;
};

// A hit's row of the results: "path"(line,column):text, lines and columns
// from 1, the path's control characters escaped so that a name holding a line
// break cannot split the row.
wxString FormatSearchHitRow(const SearchFileHits& file, const SearchHit& hit);

class ISearchResultsOutput {
public:
    virtual ~ISearchResultsOutput() = default;

    // A new search starts: the old results go and the banner shows, with the
    // search's progress and a Cancel that calls `cancel`.
    virtual void BeginSearchResults(const wxString& banner, std::function<void()> cancel) = 0;
    // The hits of one more file, listed after those given before.
    virtual void AddSearchHits(std::unique_ptr<SearchFileHits> hits) = 0;
    // How far a running search is.
    virtual void ShowSearchProgress(long filesSearched, long hits) = 0;
    // The search is over: the summary shows after the last hit.
    virtual void EndSearchResults(const wxString& summary) = 0;
};
