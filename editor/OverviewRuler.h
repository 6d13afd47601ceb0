// TovOverviewRuler: the narrow column beside the editor pane of a document window.
// It frames, in green, the part of the document that is on screen: the whole
// height of its track stands for the whole document.
#pragma once

#include <wx/window.h>

class TovView;

class TovOverviewRuler : public wxWindow {
public:
    explicit TovOverviewRuler(wxWindow* parent);

    // The frame's top and bottom in this ruler for the view as it is scrolled
    // now; false when nothing is drawn (a one-line document).
    bool GetVisibleFrame(TovView& view, int& y1, int& y2) const;
    // The frame for a track from top0 to bottom and a document of lineCount
    // lines whose first and last lines on screen are firstDoc and lastDoc.
    static bool ComputeVisibleFrame(int top0, int bottom, int lineCount, int firstDoc, int lastDoc, int& y1, int& y2);

    // Asks for a repaint (the vertical scroll state changed). The paint comes
    // from the event loop: this is called while the editing component paints or
    // scrolls, where painting another window at once is not allowed.
    void Redraw();
    int GetRedrawCount() const { return m_redraws; }
    int GetPaintCount() const { return m_paints; }

private:
    void OnPaint(wxPaintEvent& event);
    void DrawVisibleFrame(wxDC& dc, TovView& view);
    TovView* FindView() const;
    void GetTrack(int& top0, int& bottom) const;

    int m_redraws = 0;
    int m_paints = 0;
};
