// The bookmark record and the list of all bookmarks that the main frame owns and
// the Bookmarks pane shows.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class TovView;

// One named mark on a line of a file. The list owns the record; a view that shows
// it only points at it.
struct TALBOOKMARK {
    wxString name;           // shown in the pane ("bookmark 3")
    wxString fileLocation;   // full path of the file
    int line = -1;           // 1-based
    int column = 0;          // caret column when made at the caret line, else 0
    int markerHandle = -1;   // handle of the view's marker while bound
    int gridRow = -1;        // the pane's row showing it, -1 when not shown
    TovView* view = nullptr; // the view it is bound to, or none
};

// The bookmarks of every file in list order, and the number of the last bookmark
// name handed out ("bookmark %d" takes the next one).
class BookmarkList {
public:
    BookmarkList() = default;
    BookmarkList(const BookmarkList&) = delete;
    BookmarkList& operator=(const BookmarkList&) = delete;

    // Appends at the tail; the list takes the record.
    TALBOOKMARK* Append(std::unique_ptr<TALBOOKMARK> bookmark);
    // A new record named from the next number, appended at the tail.
    TALBOOKMARK* AddNamed(const wxString& fileLocation, int line);
    // Removes and deletes the record; false when it is not in the list.
    bool Remove(const TALBOOKMARK* bookmark);
    // Exchanges the places of two records in the list order; false when either
    // index is out of range.
    bool Swap(size_t a, size_t b);
    // The place of a record in the list, or -1.
    int IndexOf(const TALBOOKMARK* bookmark) const;
    // Deletes every record and sets the next number back to 0.
    void Clear();

    size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    TALBOOKMARK* at(size_t i) const { return m_items.at(i).get(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    int GetNextIndex() const { return m_nextIndex; }
    void SetNextIndex(int index) { m_nextIndex = index; }

private:
    std::vector<std::unique_ptr<TALBOOKMARK>> m_items;
    int m_nextIndex = 0;
};
