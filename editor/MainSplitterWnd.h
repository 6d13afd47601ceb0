// CMyMainSplitterWnd: the client area of a document window, a fixed layout of two
// columns. Column 0 holds the editor pane (the editor view's control, or the hex
// view's canvas) with the vertical and horizontal scroll bars that the frame owns;
// column 1 holds the overview ruler. The divider between them cannot be dragged.
#pragma once

#include <wx/window.h>

#include <functional>

class wxView;
class ParentScrollBar;
class TovOverviewRuler;

class CMyMainSplitterWnd : public wxWindow {
public:
    CMyMainSplitterWnd(wxWindow* parent, int rulerWidth);

    // Pane (0, 0): the window that holds the view of column 0; pane (0, 1): the ruler.
    wxWindow* GetViewPane() const { return m_pane; }
    TovOverviewRuler* GetRuler() const { return m_ruler; }
    wxWindow* GetPane(int row, int column) const;
    void SetScrollBars(ParentScrollBar* vertical, ParentScrollBar* horizontal);

    // Sizes the splitter to its parent and lays the columns out: with the ruler
    // shown, column 0 takes the width less the ruler and a one-pixel divider;
    // without it, column 0 takes everything.
    void LayoutColumns(bool rulerShown);
    bool IsRulerShown() const { return m_rulerShown; }
    int GetRulerWidth() const { return m_rulerWidth; }
    int GetColumnWidth(int column) const;
    bool IsFixed() const { return m_fixed; }
    // Height of the horizontal bar while it is shown, else 0.
    int GetHorizontalBarHeight() const;

    // Replaces the view of pane (0, 0) by a new view of the given class on the
    // same document and returns it (null when it could not be created; the old
    // view then stays). `prepare` runs on the new view as soon as its window
    // exists, while the old view is still in place: when it answers false, the
    // new view goes and the old one stays as it was.
    wxView* ReplacePaneView(wxClassInfo* viewClass, const std::function<bool(wxView*)>& prepare = {});

    // The splitter whose pane a view being created by ReplacePaneView goes into,
    // or null when no replacement is running.
    static CMyMainSplitterWnd* GetReplacingSplitter();

private:
    wxWindow* m_pane = nullptr;
    TovOverviewRuler* m_ruler = nullptr;
    ParentScrollBar* m_vbar = nullptr;
    ParentScrollBar* m_hbar = nullptr;
    int m_rulerWidth = 7;
    bool m_rulerShown = true;
    bool m_fixed = true;
};
