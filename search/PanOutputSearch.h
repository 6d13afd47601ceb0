// The Search pane: the output of Find All. A banner, one line per hit
// ("path"(line,column):text) and a summary, in a read-only text control; beside
// the text one OutputSearchLine record per text line. Double-clicking a hit line
// opens its file and selects the hit where it is now, following the edits made
// in the view since the search.
#pragma once

#include "search/SearchResultsOutput.h"

#include <wx/panel.h>
#include <wx/textctrl.h>

#include <mutex>
#include <optional>
#include <vector>

class PanOutputSearch;

// The read-only text of an output pane, with a context menu (Clear, Cut, Copy,
// Paste, Delete, Select All). Text before the protected length cannot be edited.
class COutputBaseEdit : public wxTextCtrl {
public:
    enum : int {
        ID_OUTPUT_COPY = 36028,
        ID_OUTPUT_CUT = 36029,
        ID_OUTPUT_PASTE = 36030,
        ID_OUTPUT_DELETE = 36031,
        ID_OUTPUT_SELECT_ALL = 36032,
        ID_OUTPUT_CLEAR = 36033,
    };

    explicit COutputBaseEdit(wxWindow* parent);

    // Empties the text and the protected prefix.
    void Clear() override;
    long GetProtectedLength() const { return m_protectedLength; }
    void SetProtectedLength(long length) { m_protectedLength = length; }

    // Whether a context-menu command is offered now.
    bool IsOutputCommandEnabled(int id);
    void DoOutputCommand(int id);

private:
    void OnContextMenu(wxContextMenuEvent& event);
    void OnChar(wxKeyEvent& event);
    bool SelectionStartsBeforePrefix();

    long m_protectedLength = 0;
};

class COutputSearchEdit : public COutputBaseEdit {
public:
    COutputSearchEdit(wxWindow* parent, PanOutputSearch* owner);

    // Forgets the band and the pane's records, then empties the text.
    void Clear() override;
    int GetHighlightedLine() const { return m_highlightedLine; }
    // Draws the band over `line` (-1: none) and removes the previous one.
    void SetHighlightedLine(int line);

private:
    void OnDoubleClick(wxMouseEvent& event);

    PanOutputSearch* m_owner;
    int m_highlightedLine = -1;
};

class PanOutputBase : public wxPanel {
public:
    PanOutputBase(wxWindow* parent, wxWindowID id);

    // Appends text at the end in a style: 1 green, 2 navy in a fixed font,
    // 3 maroon, anything else black. Safe to call from any thread that holds no
    // lock of the pane's; the text is appended even though the edit is read-only.
    virtual void AppendText(const wxString& text, int style);
    COutputBaseEdit* GetOutputEdit() const { return m_edit; }

protected:
    // Creates the pane's edit; the base creates a plain output edit.
    virtual bool CreateOutputEdit();
    void FinishCreate();

    COutputBaseEdit* m_edit = nullptr;

private:
    std::mutex m_appendLock;
};

class PanOutputSearch : public PanOutputBase, public ISearchResultsOutput {
public:
    PanOutputSearch(wxWindow* parent, wxWindowID id);

    void AppendText(const wxString& text, int style) override { PanOutputBase::AppendText(text, style); }
    void ClearText() override;
    void AddSearchLine(int kind, const wxString& path, int position, int length) override
    {
        AddSearchLine(kind, path, position, length, -1);
    }
    // Index -1 (or past the end) appends a new record stamped now; otherwise the
    // record at `index` is overwritten, stamp included. False when there is no
    // such record.
    bool AddSearchLine(int kind, const wxString& path, int position, int length, int index);
    void ClearSearchLines() override;
    const std::vector<OutputSearchLine>& GetSearchLines() const { return m_lines; }

    // The output buffer of a Find in Files run: results are collected and handed
    // to the edit in pieces, not line by line.
    void BeginBuffer() override;
    // Adds a result line to the buffer; it goes to the edit once the buffer holds
    // more than 4096 characters.
    void AppendToBuffer(const wxString& text) override;
    void FlushBuffer() override;

    // Opens the file of the hit line under the edit's selection start and selects
    // the hit; false on any other line or when the file cannot be opened.
    bool NavigateToHit();

    COutputSearchEdit* GetSearchEdit() const;

protected:
    bool CreateOutputEdit() override;

private:
    std::vector<OutputSearchLine> m_lines;
    std::optional<wxString> m_buffer;
};
