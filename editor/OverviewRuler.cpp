#include "editor/OverviewRuler.h"

#include "editor/ChildFrame.h"
#include "editor/MainSplitterWnd.h"
#include "editor/TovView.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstdint>

namespace {
}

TovOverviewRuler::TovOverviewRuler(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TovOverviewRuler::OnPaint, this);
}

bool TovOverviewRuler::ComputeVisibleFrame(int top0, int bottom, int lineCount, int firstDoc, int lastDoc, int& y1,
                                           int& y2)
{
    if (lineCount <= 1)
        return false;
    const int64_t height = std::max(0, bottom - top0);
    lastDoc = std::clamp(lastDoc, firstDoc, lineCount - 1);
    // Both ends are document lines, so lines hidden in folds above the view move
    // the two ends alike and the frame never turns over.
    y1 = static_cast<int>(firstDoc * height / lineCount) + top0;
    y2 = std::min(static_cast<int>(lastDoc * height / lineCount) + top0, bottom);
    if (y2 <= y1)
        y2 = y1 + 1;
    return true;
}

void TovOverviewRuler::GetTrack(int& top0, int& bottom) const
{
    // The track runs beside the editor's vertical scroll bar, between its arrows.
    const int arrow = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_ARROW_Y, this));
    int barHeight = 0;
    if (auto* splitter = dynamic_cast<CMyMainSplitterWnd*>(GetParent()))
        barHeight = splitter->GetHorizontalBarHeight();
    const wxSize size = GetClientSize();
    top0 = arrow;
    bottom = size.y - arrow - barHeight;
}

bool TovOverviewRuler::GetVisibleFrame(TovView& view, int& y1, int& y2) const
{
    if (!view.GetStc())
        return false;
    const int lines = static_cast<int>(view.Send(SCI_GETLINECOUNT));
    const int first = static_cast<int>(view.Send(SCI_GETFIRSTVISIBLELINE));
    const int onScreen = std::max(1, static_cast<int>(view.Send(SCI_LINESONSCREEN)));
    const int firstDoc = static_cast<int>(view.Send(SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(first)));
    // The last display line on screen, counted in display lines like `first`.
    const int lastDoc = static_cast<int>(view.Send(SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(first + onScreen - 1)));
    int top0 = 0, bottom = 0;
    GetTrack(top0, bottom);
    return ComputeVisibleFrame(top0, bottom, lines, firstDoc, lastDoc, y1, y2);
}

TovView* TovOverviewRuler::FindView() const
{
    for (wxWindow* w = GetParent(); w; w = w->GetParent()) {
        if (auto* frame = dynamic_cast<CChildFrame*>(w))
            return wxDynamicCast(frame->GetView(), TovView);
    }
    return nullptr;
}

void TovOverviewRuler::Redraw()
{
    // Called when the editor's scroll range changes, which can happen while the
    // editor paints (wrapping lays lines out then): only invalidated here, never
    // painted on the spot.
    ++m_redraws;
    Refresh();
}

void TovOverviewRuler::DrawVisibleFrame(wxDC& dc, TovView& view)
{
    int y1 = 0, y2 = 0;
    if (!GetVisibleFrame(view, y1, y2))
        return;
    const wxSize size = GetClientSize();
    dc.SetPen(wxPen(wxColour(0, 150, 0)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(1, y1, std::max(1, size.x - 2), y2 - y1);
}

void TovOverviewRuler::OnPaint(wxPaintEvent&)
{
    ++m_paints;
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (TovView* view = FindView())
        DrawVisibleFrame(dc, *view);
}
