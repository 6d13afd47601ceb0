// CHexView: a read-only hexadecimal dump of a document's raw bytes, sixteen bytes
// a line, shown in the editor pane of the document's window instead of the editor
// view. It saves exactly the bytes it holds.
#pragma once

#include <wx/docview.h>
#include <wx/font.h>
#include <wx/weakref.h>

#include <cstdint>
#include <string>
#include <vector>

class TovDoc;

class CHexView : public wxView {
    wxDECLARE_DYNAMIC_CLASS(CHexView);

public:
    CHexView();
    ~CHexView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnUpdate(wxView* sender, wxObject* hint = nullptr) override;
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // Sets up the font; runs once the view is in its pane.
    void OnInitialUpdate();

    // Writes the raw bytes to the document's file, asking for a name when the
    // document has none or its file cannot be written. False when cancelled or
    // failed (reported); the document is unmodified after a save.
    bool SaveRawData();

    // One dump line: the offset in at least six lower-case hexadecimal digits and
    // three blanks, " %02x" per byte, blanks up to character 61, then the bytes
    // themselves; CR, LF and TAB show as ".".
    static std::string FormatLine(const unsigned char* bytes, size_t count, uint64_t offset);

    TovDoc* GetTovDoc() const;
    wxWindow* GetCanvas() const { return m_canvas.get(); }
    uint64_t GetTopOffset() const { return m_topOffset; }
    int GetTotalLines() const { return m_totalLines; }
    int GetLinesOnScreen() const { return m_linesOnScreen; }
    int GetLineHeight() const { return m_lineHeight; }
    // The dump lines drawn now, as shown (for the canvas and its tests).
    std::vector<wxString> GetShownLines();
    // Scrolls so that `line` is the first line drawn (kept within the dump);
    // `redraw` false when the whole canvas is drawn anyway.
    void ScrollToLine(int line, bool redraw = true);

private:
    class Canvas;
    friend class Canvas;
    void UpdateScrollBar();
    int MaxTopLine() const;
    void OnScroll(wxScrollWinEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // The Outline pane has nothing to show for bytes: with `autoShow` on it
    // shows its empty state when the dump gets the focus.
    void OnCanvasFocus();

    wxWeakRef<wxWindow> m_canvas;
    wxFont m_font;
    uint64_t m_topOffset = 0;  // bytes: a file may be larger than 4 GiB
    int m_totalLines = 0;
    int m_linesOnScreen = 0;
    int m_lineHeight = 16;
};
