#include "mainframe/DocumentTabs.h"

#include "platform/TabPages.h"

#include <wx/aui/auibook.h>

#include <algorithm>

DocumentTabs::DocumentTabs(wxAuiMDIParentFrame* parent) : ThemeAttributes<wxAuiMDIClientWindow>(parent)
{
    // A tab dragged to another place or another bar.
    Bind(wxEVT_AUINOTEBOOK_DRAG_DONE, [this](wxAuiNotebookEvent& event) {
        event.Skip();
        ++m_generation;
        m_frontTabCheck = true;
    });
    Bind(wxEVT_AUINOTEBOOK_END_DRAG, [this](wxAuiNotebookEvent& event) {
        event.Skip();
        ++m_generation;
        m_frontTabCheck = true;
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        m_frontTabCheck = true;
    });
}

void DocumentTabs::KeepFrontTabsInView()
{
    FindBars();
    bool waiting = false;
    for (wxAuiTabCtrl* ctrl : m_bars) {
        const int front = ctrl->GetActivePage();
        if (ctrl->GetPageCount() == 0 || front < 0)
            continue;
        const auto drawn = m_drawnTabs.find(ctrl);
        if (drawn == m_drawnTabs.end() || !(drawn->second == DrawnNow(ctrl))) {
            waiting = true;
            continue;
        }
        wxClientDC dc(ctrl);
        const size_t first = ctrl->GetTabOffset();
        if (ctrl->IsTabVisible(front, static_cast<int>(first), &dc, ctrl))
            continue;
        ctrl->MakeTabVisible(front, ctrl);
        // Moved: the tabs it measured may be drawn otherwise there (the front
        // one with its close button), it is looked at again once drawn. Not
        // moved: no place shows it whole.
        if (ctrl->GetTabOffset() != first)
            waiting = true;
    }
    m_frontTabCheck = waiting;
}

DocumentTabs::Drawn DocumentTabs::DrawnNow(wxAuiTabCtrl* ctrl) const
{
    Drawn now;
    now.tabs = ctrl->GetPageCount();
    now.width = ctrl->GetSize().x;
    now.front = ctrl->GetActivePage();
    now.first = ctrl->GetTabOffset();
    now.generation = m_generation;
    return now;
}

namespace {

// The bar's own drawing, which lays its tabs out as it draws them.
struct BarDrawing : wxAuiTabCtrl {
    static void Draw(wxAuiTabCtrl* bar, wxDC& dc)
    {
        void (wxAuiTabContainer::*render)(wxDC*, wxWindow*) = &BarDrawing::Render;
        (bar->*render)(&dc, bar);
    }
};

}  // namespace

void DocumentTabs::PaintBar(wxAuiTabCtrl* ctrl) const
{
    // As the bar paints itself; what it was drawn with is noted once drawn
    // (the drawing may move its first tab in view back, and marks the tabs
    // it left out as having no close button), and only if it had room.
    wxPaintDC dc(ctrl);
    dc.SetFont(ctrl->GetFont());
    const wxSize size = ctrl->GetSize();
    if (ctrl->GetPageCount() == 0 || size.x <= 0 || size.y <= 0)
        return;
    BarDrawing::Draw(ctrl, dc);
    m_drawnTabs[ctrl] = DrawnNow(ctrl);
    // The idle round that looks at the bar would otherwise wait for the next
    // input event.
    if (m_frontTabCheck)
        wxWakeUpIdle();
}

void DocumentTabs::FindBars() const
{
    if (m_barsGeneration == m_generation && m_barsChildren == GetChildren().size())
        return;
    m_bars.clear();
    m_others.clear();
    for (wxWindow* child : GetChildren()) {
        if (auto* ctrl = wxDynamicCast(child, wxAuiTabCtrl)) {
            m_bars.push_back(ctrl);
            if (std::none_of(m_watched.begin(), m_watched.end(), [ctrl](const wxWeakRef<wxAuiTabCtrl>& w) { return w == ctrl; })) {
                m_watched.emplace_back(ctrl);
                ctrl->Bind(wxEVT_PAINT, [this, ctrl](wxPaintEvent&) { PaintBar(ctrl); });
                // A bar narrowed or widened, as when its size comes from the
                // toolkit later than the window's own.
                ctrl->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
                    event.Skip();
                    m_frontTabCheck = true;
                });
            }
        }
        if (!wxDynamicCast(child, wxAuiMDIChildFrame))
            m_others.push_back(child);
    }
    // A bar gone may leave its place to a new one.
    for (auto it = m_drawnTabs.begin(); it != m_drawnTabs.end();) {
        if (std::find(m_bars.begin(), m_bars.end(), it->first) == m_bars.end())
            it = m_drawnTabs.erase(it);
        else
            ++it;
    }
    m_barsGeneration = m_generation;
    m_barsChildren = GetChildren().size();
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(), [](const wxWeakRef<wxAuiTabCtrl>& w) { return !w; }),
                    m_watched.end());
}

bool DocumentTabs::SendIdleEvents(wxIdleEvent& event)
{
    // As the window base does it, with the pages behind their tabs left out.
    bool needMore = false;
    OnInternalIdle();
    if (wxIdleEvent::GetMode() == wxIDLE_PROCESS_ALL || HasExtraStyle(wxWS_EX_PROCESS_IDLE)) {
        event.SetEventObject(this);
        HandleWindowEvent(event);
        needMore = event.MoreRequested();
    }
    for (wxWindow* window : GetChildrenInView()) {
        if (window->SendIdleEvents(event))
            needMore = true;
    }
    if (m_frontTabCheck)
        KeepFrontTabsInView();
    return needMore;
}

std::vector<wxWindow*> DocumentTabs::GetChildrenInView() const
{
    FindBars();
    std::vector<wxWindow*> windows = m_others;
    const std::vector<wxWindow*> shown = GetShownPages();
    windows.insert(windows.end(), shown.begin(), shown.end());
    return windows;
}

std::vector<wxWindow*> DocumentTabs::GetShownPages() const
{
    FindBars();
    std::vector<wxWindow*> shown;
    for (wxAuiTabCtrl* ctrl : m_bars) {
        if (ctrl->GetPageCount() == 0)
            continue;
        const int active = ctrl->GetActivePage();
        if (active >= 0 && static_cast<size_t>(active) < ctrl->GetPageCount())
            shown.push_back(ctrl->GetWindowFromIdx(static_cast<size_t>(active)));
    }
    return shown;
}

bool DocumentTabs::SetPageText(size_t page, const wxString& text)
{
    ++m_generation;
    m_frontTabCheck = true;
    return ThemeAttributes<wxAuiMDIClientWindow>::SetPageText(page, text);
}

void DocumentTabs::BeginRemovingMany()
{
    m_removingMany = true;
    m_frontRemovedAt = wxNOT_FOUND;
}

void DocumentTabs::EndRemovingMany()
{
    if (!m_removingMany)
        return;
    m_removingMany = false;
    // Bars left without tabs go, and the rest is laid out, once.
    RemoveEmptyTabFrames();
    const int count = static_cast<int>(GetPageCount());
    if (count == 0)
        return;
    if (m_curPage == wxNOT_FOUND) {
        SetSelection(static_cast<size_t>(std::min(std::max(m_frontRemovedAt, 0), count - 1)));
        return;
    }
    // The front document stayed: its tab is brought into view where the tabs
    // before it went.
    wxAuiTabCtrl* ctrl = nullptr;
    int index = 0;
    DoSizing();
    if (FindTab(GetPage(static_cast<size_t>(m_curPage)), &ctrl, &index)) {
        ctrl->MakeTabVisible(index, ctrl);
        ctrl->Refresh();
    }
}

bool DocumentTabs::RemovePage(size_t page)
{
    ++m_generation;
    m_frontTabCheck = true;
    if (!m_removingMany)
        return ThemeAttributes<wxAuiMDIClientWindow>::RemovePage(page);
    wxWindow* window = m_tabs.GetWindowFromIdx(page);
    wxAuiTabCtrl* ctrl = nullptr;
    int index = 0;
    if (!window || !FindTab(window, &ctrl, &index))
        return false;
    // Hidden as the notebook hides a page it removes (a child frame's own
    // Show only records whether it is to be shown when created).
    window->wxWindow::Show(false);
    if (!m_tabs.RemovePage(window))
        return false;
    ctrl->RemovePage(window);
    const int removed = static_cast<int>(page);
    if (m_curPage == removed) {
        m_curPage = wxNOT_FOUND;
        m_frontRemovedAt = removed;
    } else if (m_curPage > removed) {
        --m_curPage;
    }
    return true;
}

bool DocumentTabs::DeletePage(size_t page)
{
    ++m_generation;
    m_frontTabCheck = true;
    if (!m_removingMany)
        return ThemeAttributes<wxAuiMDIClientWindow>::DeletePage(page);
    wxWindow* window = m_tabs.GetWindowFromIdx(page);
    if (!window || !RemovePage(page))
        return false;
    // Deleted at idle time, as the notebook deletes a child frame: the view
    // that closes it may still be running inside one of its windows. A child
    // frame asks for its own deletion once only, so the list is not searched.
    if (wxDynamicCast(window, wxAuiMDIChildFrame))
        wxPendingDelete.Append(window);
    else
        window->Destroy();
    return true;
}

int DocumentTabs::DoModifySelection(size_t n, bool events)
{
    const int before = m_curPage;
    // The page brought to the front and the one it replaces in its bar change
    // places here, the way the toolkit's notebook does it (see SetPageShown):
    // the notebook then finds them shown and hidden already.
    wxWindow* page = m_tabs.GetWindowFromIdx(n);
    wxWindow* front = nullptr;
    wxAuiTabCtrl* ctrl = nullptr;
    int index = 0;
    if (page && static_cast<int>(n) != m_curPage && FindTab(page, &ctrl, &index)) {
        const int active = ctrl->GetActivePage();
        if (active >= 0 && static_cast<size_t>(active) < ctrl->GetPageCount())
            front = ctrl->GetWindowFromIdx(static_cast<size_t>(active));
        if (front == page)
            front = nullptr;
        platform::SetPageShown(page, true);
        platform::SetPageShown(front, false);
    }
    const int after = ThemeAttributes<wxAuiMDIClientWindow>::DoModifySelection(n, events);
    if (m_curPage != before) {
        ++m_selectionChanges;
        m_frontTabCheck = true;
    } else if (ctrl) {
        // Not changed after all: both go back as they were.
        platform::SetPageShown(front, true);
        platform::SetPageShown(page, false);
    }
    return after;
}
