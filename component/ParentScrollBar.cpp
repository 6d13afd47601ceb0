#include "component/ParentScrollBar.h"

#include "component/ScintillaCtrl.h"

#include <wx/stc/stc.h>

// Every scroll event of the bar goes to OnScroll. A table shared by all bars:
// binding each event to each bar would cost every open document a table of its own.
wxBEGIN_EVENT_TABLE(ParentScrollBar, wxScrollBar)
    EVT_SCROLL(ParentScrollBar::OnScroll)
wxEND_EVENT_TABLE()

ParentScrollBar::ParentScrollBar(wxWindow* parent, bool vertical) : m_owner(parent)
{
    // Made hidden, without its native window (see Show).
    wxWindowBase::Show(false);
    SetWindowStyleFlag(vertical ? wxSB_VERTICAL : wxSB_HORIZONTAL);
}

ParentScrollBar::~ParentScrollBar()
{
    if (m_ctrl)
        m_ctrl->DropParentScrollBar(this);
}

void ParentScrollBar::SyncWithCtrl()
{
    if (wxStyledTextCtrl* stc = m_ctrl ? m_ctrl->GetControl() : nullptr)
        SetThumbPosition(IsVertical() ? stc->GetFirstVisibleLine() : stc->GetXOffset());
}

bool ParentScrollBar::Show(bool show)
{
    if (show && !IsMade()) {
        // Made with what the component wrote so far: a toolkit scroll bar costs
        // more to make than the rest of a document window, and most documents
        // opened together are never shown.
        if (!wxScrollBar::Create(m_owner, wxID_ANY, wxDefaultPosition, wxDefaultSize, GetWindowStyleFlag()))
            return false;
        wxScrollBar::SetScrollbar(m_position, m_thumbSize, m_range, m_pageSize, false);
    }
    return wxScrollBar::Show(show);
}

int ParentScrollBar::GetThumbPosition() const { return IsMade() ? wxScrollBar::GetThumbPosition() : m_position; }
int ParentScrollBar::GetThumbSize() const { return IsMade() ? wxScrollBar::GetThumbSize() : m_thumbSize; }
int ParentScrollBar::GetPageSize() const { return IsMade() ? wxScrollBar::GetPageSize() : m_pageSize; }
int ParentScrollBar::GetRange() const { return IsMade() ? wxScrollBar::GetRange() : m_range; }

bool ParentScrollBar::IsNeeded() const { return GetRange() > GetThumbSize(); }

void ParentScrollBar::SetScrollbar(int position, int thumbSize, int range, int pageSize, bool refresh)
{
    // The component passes back the position it read from the bar, which may be
    // stale: clamped while the range was smaller, or left by the control the bar
    // served before. The control's own scroll position is the one to show.
    if (wxStyledTextCtrl* stc = m_ctrl ? m_ctrl->GetControl() : nullptr)
        position = IsVertical() ? stc->GetFirstVisibleLine() : stc->GetXOffset();
    const bool same = GetThumbPosition() == position && GetThumbSize() == thumbSize && GetRange() == range &&
                      GetPageSize() == pageSize;
    if (!same) {
        if (IsMade()) {
            wxScrollBar::SetScrollbar(position, thumbSize, range, pageSize, refresh);
        } else {
            m_position = position;
            m_thumbSize = thumbSize;
            m_range = range;
            m_pageSize = pageSize;
        }
    }
    Report(refresh);
}

void ParentScrollBar::SetThumbPosition(int position)
{
    if (GetThumbPosition() != position) {
        if (IsMade())
            wxScrollBar::SetThumbPosition(position);
        else
            m_position = position;
    }
    Report(true);
}

void ParentScrollBar::Report(bool redraw)
{
    if (m_listener)
        m_listener((IsVertical() ? SCROLLBAR_VERTICAL : SCROLLBAR_HORIZONTAL) | (redraw ? SCROLLBAR_REDRAW : 0));
}

void ParentScrollBar::OnScroll(wxScrollEvent& event)
{
    // The component scrolls from the bar's events as from its own bars'.
    wxStyledTextCtrl* stc = m_ctrl ? m_ctrl->GetControl() : nullptr;
    if (!stc) {
        event.Skip();
        return;
    }
    // Scrolling closes an open completion list first, without telling the host.
    if (AutoCompletion* autoc = m_ctrl->GetAutoCompletion(); autoc && autoc->Active())
        autoc->Cancel(false);
    event.SetEventObject(this);
    stc->GetEventHandler()->ProcessEvent(event);
}
