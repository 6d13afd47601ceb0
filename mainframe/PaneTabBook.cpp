#include "mainframe/PaneTabBook.h"

#include "controls/Contrast.h"

#include <wx/aui/floatpane.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Room around a title: left and right inside its tab, above and below in the strip.
const int kTitleMargin = 4;
const int kStripPadding = 4;

}  // namespace

class PaneTabStrip : public wxWindow {
public:
    explicit PaneTabStrip(PaneTabBook* book)
        : wxWindow(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE),
          m_book(book)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        Bind(wxEVT_PAINT, &PaneTabStrip::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &PaneTabStrip::OnLeftDown, this);
        // Quick clicks on two tabs in turn come as a double click.
        Bind(wxEVT_LEFT_DCLICK, &PaneTabStrip::OnLeftDown, this);
        Bind(wxEVT_LEFT_UP, &PaneTabStrip::OnLeftUp, this);
        Bind(wxEVT_MOTION, &PaneTabStrip::OnMotion, this);
        Bind(wxEVT_KEY_DOWN, &PaneTabStrip::OnKeyDown, this);
        // The selected tab shows a focus frame while the strip has the keyboard.
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            Refresh();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            event.Skip();
            Refresh();
        });
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            Changed();
        });
    }

    // The keyboard's way to the tabs: the strip takes the focus on a click and
    // from Tab, and the arrow keys choose a tab.
    bool AcceptsFocus() const override { return IsShown(); }

    int StripHeight() const
    {
        if (!m_height)
            m_height = std::max(GetCharHeight(), IconSize().y) + 2 * kStripPadding;
        return m_height;
    }

    // A page's picture as the strip draws it (in its own units).
    wxSize IconSize() const { return FromDIP(wxSize(16, 16)); }

    // The tabs as drawn, measured at the first need after a change.
    const std::vector<PaneTabBook::TabPlace>& Places() const
    {
        if (!m_placesValid) {
            wxClientDC dc(const_cast<PaneTabStrip*>(this));
            Measure(dc);
        }
        return m_places;
    }

    // Tabs, titles or width changed: measured again at the next need, drawn again.
    void Changed()
    {
        m_placesValid = false;
        m_tipTab = wxNOT_FOUND;
        Refresh();
    }

    int TabAt(const wxPoint& pt) const
    {
        const std::vector<PaneTabBook::TabPlace>& places = Places();
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i].rect.Contains(pt))
                return static_cast<int>(i);
        return wxNOT_FOUND;
    }

private:
    void Measure(wxDC& dc) const
    {
        m_places.clear();
        m_placesValid = true;
        const size_t count = m_book->GetPageCount();
        const int width = GetClientSize().GetWidth();
        if (!count || width <= 0)
            return;
        dc.SetFont(GetFont());
        // Each tab as wide as its title needs; room left over is shared out in
        // proportion, and a strip too narrow for all shrinks them alike.
        std::vector<long> need(count);
        long total = 0;
        const int iconWidth = IconSize().x;
        for (size_t i = 0; i < count; ++i) {
            need[i] = dc.GetTextExtent(m_book->GetPageText(i)).GetWidth() + 2 * kTitleMargin + 2;
            if (m_book->GetPageIcon(i).IsOk())
                need[i] += iconWidth + kTitleMargin;
            total += need[i];
        }
        long before = 0;
        for (size_t i = 0; i < count; ++i) {
            PaneTabBook::TabPlace place;
            // The last tab ends at the strip's end, whatever division leaves over.
            const int left = static_cast<int>(before * width / total);
            before += need[i];
            const int right = static_cast<int>(before * width / total);
            place.rect = wxRect(left, 0, right - left, StripHeight());
            place.title = m_book->GetPageText(i);
            const bool icon = m_book->GetPageIcon(i).IsOk();
            const int room = std::max(0, place.rect.width - 2 * kTitleMargin - (icon ? iconWidth + kTitleMargin : 0));
            place.shown = dc.GetTextExtent(place.title).GetWidth() <= room
                              ? place.title
                              : wxControl::Ellipsize(place.title, dc, wxELLIPSIZE_END, room);
            place.shortened = place.shown != place.title;
            // The picture and the title together in the middle of the tab.
            if (icon) {
                const int both = iconWidth + kTitleMargin + dc.GetTextExtent(place.shown).GetWidth();
                const wxSize size = IconSize();
                place.iconRect = wxRect(place.rect.x + std::max(kTitleMargin, (place.rect.width - both) / 2),
                                        (StripHeight() - size.y) / 2, size.x, size.y);
            }
            m_places.push_back(place);
        }
    }

    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        if (!m_placesValid)
            Measure(dc);
        const wxSize size = GetClientSize();
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        const wxColour page = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        const wxColour line = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
        const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(face);
        dc.DrawRectangle(0, 0, size.x, size.y);
        dc.SetFont(GetFont());
        const int selected = m_book->GetSelection();
        const std::vector<PaneTabBook::TabPlace>& places = m_places;
        for (size_t i = 0; i < places.size(); ++i) {
            const wxRect& r = places[i].rect;
            const bool current = static_cast<int>(i) == selected;
            if (current) {
                // The selected tab continues its page: no line between them.
                // The page's ground may be close to the strip's (a dark
                // theme): a bar along its foot in the theme's selection
                // colour, made to stand out from the strip, marks it.
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(page);
                dc.DrawRectangle(r.x, 0, r.width, r.height - 1);
                const int bar = std::max(2, FromDIP(3));
                dc.SetBrush(ReadableOn(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), face, 3.0));
                dc.DrawRectangle(r.x, r.height - 1 - bar, r.width, bar);
                dc.SetPen(line);
                dc.DrawLine(r.x, 0, r.x, r.height - 1);
                dc.DrawLine(r.x, r.height - 1, r.GetRight(), r.height - 1);
                dc.DrawLine(r.GetRight(), 0, r.GetRight(), r.height);
            } else {
                dc.SetPen(line);
                dc.DrawLine(r.x, 0, r.GetRight() + 1, 0);
                if (static_cast<int>(i) + 1 != selected && i + 1 < places.size())
                    dc.DrawLine(r.GetRight(), kStripPadding, r.GetRight(), r.height - kStripPadding);
            }
            dc.SetTextForeground(text);
            const wxSize extent = dc.GetTextExtent(places[i].shown);
            int textX = r.x + (r.width - extent.x) / 2;
            if (!places[i].iconRect.IsEmpty()) {
                const wxRect& at = places[i].iconRect;
                dc.DrawBitmap(m_book->GetPageIcon(i).GetBitmapFor(this), at.GetPosition(), true);
                textX = at.GetRight() + 1 + kTitleMargin;
            }
            dc.DrawText(places[i].shown, textX, (r.height - extent.y) / 2);
            if (current && HasFocus()) {
                dc.SetPen(wxPen(text, 1, wxPENSTYLE_DOT));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(r.x + 2, 2, r.width - 4, r.height - 5);
            }
        }
    }

    void OnKeyDown(wxKeyEvent& event)
    {
        const size_t count = m_book->GetPageCount();
        const int selected = m_book->GetSelection();
        if (event.GetModifiers() != wxMOD_NONE || !count || selected == wxNOT_FOUND) {
            event.Skip();
            return;
        }
        int tab;
        switch (event.GetKeyCode()) {
        case WXK_LEFT: tab = selected > 0 ? selected - 1 : selected; break;
        case WXK_RIGHT: tab = selected + 1 < static_cast<int>(count) ? selected + 1 : selected; break;
        case WXK_HOME: tab = 0; break;
        case WXK_END: tab = static_cast<int>(count) - 1; break;
        case WXK_DOWN:
        case WXK_UP:
        case WXK_RETURN:
            // Into the selected pane.
            if (wxWindow* page = m_book->GetCurrentPage())
                page->SetFocus();
            return;
        default:
            event.Skip();
            return;
        }
        if (tab != selected)
            m_book->SetSelection(tab);
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        SetFocus();
        const int tab = TabAt(event.GetPosition());
        if (tab != wxNOT_FOUND && tab != m_book->GetSelection())
            m_book->SetSelection(tab);
        // A press on a tab may start its drag out of the strip.
        if (tab != wxNOT_FOUND && m_book->GetTabDropped()) {
            m_dragPage = m_book->GetPage(tab);
            // The toolkit keeps sending the pointer's moves and the release
            // here while the button is down, also outside the strip.
            m_dragging = false;
        }
    }

    void OnLeftUp(wxMouseEvent& event)
    {
        wxWindow* page = m_dragPage;
        const bool dragged = m_dragging;
        const wxPoint where = ClientToScreen(event.GetPosition());
        EndDrag();
        if (page && dragged && m_book->GetTabDropped())
            m_book->GetTabDropped()(page, where);
    }

    void EndDrag()
    {
        m_dragPage = nullptr;
        if (m_dragging)
            SetCursor(wxNullCursor);
        m_dragging = false;
    }

    void OnMotion(wxMouseEvent& event)
    {
        event.Skip();
        if (m_dragPage && event.LeftIsDown() && !m_dragging) {
            // Out of the strip by more than a tab's height: the tab is dragged
            // out, and floats (or joins the group it is let go on) when let go.
            const wxPoint pos = event.GetPosition();
            const int room = StripHeight();
            if (pos.y < -room || pos.y > GetClientSize().y + room || pos.x < -room ||
                pos.x > GetClientSize().x + room) {
                m_dragging = true;
                SetCursor(wxCursor(wxCURSOR_SIZING));
            }
        }
        const int tab = TabAt(event.GetPosition());
        if (tab == m_tipTab)
            return;
        m_tipTab = tab;
        const std::vector<PaneTabBook::TabPlace>& places = Places();
        if (tab != wxNOT_FOUND && places[tab].shortened)
            SetToolTip(places[tab].title);
        else
            UnsetToolTip();
    }

    PaneTabBook* m_book;
    mutable int m_height = 0;
    mutable std::vector<PaneTabBook::TabPlace> m_places;
    mutable bool m_placesValid = false;
    int m_tipTab = wxNOT_FOUND;
    // The tab pressed, while the button is down.
    wxWindow* m_dragPage = nullptr;
    bool m_dragging = false;
};

namespace {

// A floating group's frame: tells its manager when it moves.
class PaneFloatingFrame : public wxAuiFloatingFrame {
public:
    PaneFloatingFrame(wxWindow* parent, PaneDockManager* manager, const wxAuiPaneInfo& pane)
        : wxAuiFloatingFrame(parent, manager, pane), m_manager(manager), m_groupWindow(pane.window)
    {
        // Once the manager has put the group's window in.
        CallAfter([this] { m_manager->FitFloatingFrame(m_groupWindow); });
        // The window manager's title bar and borders are known once it has
        // framed the window: the frame's least size is worked out again.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            const wxSize parts = GetSize() - GetClientSize();
            if (parts != m_parts) {
                m_parts = parts;
                CallAfter([this] { m_manager->FitFloatingFrame(m_groupWindow); });
            }
        });
        Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
            event.Skip();
            if (wxGetMouseState().LeftIsDown())
                m_manager->FloatingMoved(m_groupWindow);
        });
    }

    // The manager draws a group it moves translucent, and one floated by a
    // drag of its docked caption is left so: once let go it is opaque.
    bool SetTransparent(wxByte alpha) override
    {
        m_alpha = alpha;
        return wxAuiFloatingFrame::SetTransparent(alpha);
    }
    void MakeOpaque()
    {
        if (m_alpha != wxALPHA_OPAQUE)
            SetTransparent(wxALPHA_OPAQUE);
    }

private:
    PaneDockManager* m_manager;
    wxWindow* m_groupWindow;
    wxByte m_alpha = wxALPHA_OPAQUE;
    wxSize m_parts;
};

}  // namespace

PaneDockManager::PaneDockManager()
{
    m_watch.Bind(wxEVT_TIMER, &PaneDockManager::OnWatch, this);
}

PaneDockManager::~PaneDockManager()
{
    m_watch.Stop();
}

wxAuiFloatingFrame* PaneDockManager::CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane)
{
    return new PaneFloatingFrame(parent, this, pane);
}

void PaneDockManager::FitFloatingFrame(wxWindow* groupWindow)
{
    const wxAuiPaneInfo& info = GetPane(groupWindow);
    if (!info.IsOk() || !info.IsFloating() || !info.frame)
        return;
    // The group's window is made as large as its panes need (a pane's
    // toolbar whole above the tabs), whatever size it floated at before; the
    // frame round it keeps its own parts.
    const wxSize have = groupWindow->GetSize();
    const wxSize grow(std::max(0, info.min_size.x - have.x), std::max(0, info.min_size.y - have.y));
    if (grow.x > 0 || grow.y > 0)
        info.frame->SetSize(info.frame->GetSize() + grow);
    // The least size of the frame holds the group's least size inside the
    // frame's own parts (the manager gives the frame the group's least size
    // as its whole size, title bar and borders included).
    const wxSize parts = info.frame->GetSize() - info.frame->GetClientSize();
    wxSize least = info.frame->GetMinSize();
    if (info.min_size.x > 0)
        least.x = std::max(least.x, info.min_size.x + parts.x);
    if (info.min_size.y > 0)
        least.y = std::max(least.y, info.min_size.y + parts.y);
    if (least != info.frame->GetMinSize())
        info.frame->SetMinSize(least);
}

void PaneDockManager::FloatingMoved(wxWindow* groupWindow)
{
    m_moved = groupWindow;
    UpdateEdgeHint(groupWindow);
    if (!m_watch.IsRunning())
        m_watch.Start(30);
}

namespace {

// The band at an edge of the managed window where the manager docks a pane
// let go along that edge: from 5 px inside the window to 35 px outside.
const int kEdgeInside = 5;
const int kEdgeBand = 40;
// At the left and right, where nothing of the main window lies outside, a
// band as wide inside the window.
const int kSideEdgeBand = kEdgeBand;

}  // namespace

wxPoint PaneDockManager::EdgeDropPoint(wxWindow* groupWindow, const wxPoint& where)
{
    const wxAuiPaneInfo& pane = GetPane(groupWindow);
    if (!pane.IsOk() || !pane.IsFloating() || !m_frame || !m_frame->IsShownOnScreen())
        return wxDefaultPosition;
    const wxPoint pt = m_frame->ScreenToClient(where);
    const wxSize size = m_frame->GetClientSize();
    // Inside the left or right edge: just outside it, where the manager
    // docks along it.
    if (pt.y > 0 && pt.y < size.y) {
        if (pt.x >= 0 && pt.x < kSideEdgeBand)
            return wxPoint(-1, pt.y);
        if (pt.x <= size.x && pt.x > size.x - kSideEdgeBand)
            return wxPoint(size.x + 1, pt.y);
    }
    // The manager's own band at the top and bottom edges, over the menu and
    // status bars.
    if (pt.x > 0 && pt.x < size.x &&
        ((pt.y < kEdgeInside && pt.y > kEdgeInside - kEdgeBand) ||
         (pt.y > size.y - kEdgeInside && pt.y < size.y - kEdgeInside + kEdgeBand)))
        return pt;
    return wxDefaultPosition;
}

void PaneDockManager::UpdateEdgeHint(wxWindow* groupWindow)
{
    const wxPoint pt = EdgeDropPoint(groupWindow, wxGetMousePosition());
    const wxRect hint = pt == wxDefaultPosition ? wxRect() : CalculateHintRect(groupWindow, pt, wxPoint(0, 0));
    if (hint == m_edgeHint)
        return;
    const bool hadHint = !m_edgeHint.IsEmpty();
    m_edgeHint = hint;
    if (!hint.IsEmpty())
        wxAuiManager::ShowHint(hint);
    else if (hadHint)
        wxAuiManager::HideHint();
}

void PaneDockManager::ShowHint(const wxRect& rect)
{
    if (m_edgeHint.IsEmpty())
        wxAuiManager::ShowHint(rect);
}

void PaneDockManager::HideHint()
{
    if (m_edgeHint.IsEmpty())
        wxAuiManager::HideHint();
}

bool PaneDockManager::DockAtEdge(wxWindow* groupWindow, const wxPoint& where)
{
    const wxPoint pt = EdgeDropPoint(groupWindow, where);
    if (pt == wxDefaultPosition)
        return false;
    wxAuiPaneInfo& pane = GetPane(groupWindow);
    // Floating again later, the group comes back where it was.
    if (pane.frame) {
        pane.floating_pos = pane.frame->GetPosition();
        pane.floating_size = pane.frame->GetSize();
    }
    return DoDrop(m_docks, m_panes, pane, pt, wxPoint(0, 0));
}

void PaneDockManager::OnWatch(wxTimerEvent&)
{
    if (wxGetMouseState().LeftIsDown()) {
        if (m_moved)
            UpdateEdgeHint(m_moved);
        return;
    }
    m_watch.Stop();
    if (!m_edgeHint.IsEmpty()) {
        m_edgeHint = wxRect();
        wxAuiManager::HideHint();
    }
    wxWindow* moved = m_moved;
    m_moved = nullptr;
    if (moved) {
        const wxAuiPaneInfo& pane = GetPane(moved);
        if (auto* frame = pane.IsOk() && pane.IsFloating() ? dynamic_cast<PaneFloatingFrame*>(pane.frame) : nullptr)
            frame->MakeOpaque();
    }
    // The group may have been docked by the manager meanwhile: the frame
    // decides from the pointer's place.
    if (moved && GetPane(moved).IsOk() && onFloatingDropped)
        onFloatingDropped(moved, wxGetMousePosition());
}

PaneTabBook::PaneTabBook(wxWindow* parent, const wxSize& size)
    : wxSimplebook(parent, wxID_ANY, wxDefaultPosition, size), m_strip(new PaneTabStrip(this))
{
    m_strip->Hide();
    // Ctrl+Tab and Ctrl+PageDown (with Shift, or PageUp: backwards) go round
    // the group's tabs from anywhere inside the group; in the document area
    // the same keys go round the documents.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const int modifiers = event.GetModifiers();
        int step = 0;
        if (key == WXK_TAB && (modifiers == wxMOD_CONTROL || modifiers == (wxMOD_CONTROL | wxMOD_SHIFT)))
            step = modifiers & wxMOD_SHIFT ? -1 : 1;
        else if ((key == WXK_PAGEDOWN || key == WXK_PAGEUP) && modifiers == wxMOD_CONTROL)
            step = key == WXK_PAGEDOWN ? 1 : -1;
        const int count = static_cast<int>(GetPageCount());
        if (!step || count < 2 || GetSelection() == wxNOT_FOUND) {
            event.Skip();
            return;
        }
        SetSelection((GetSelection() + step + count) % count);
        m_strip->SetFocus();
    });
}

void PaneTabBook::FocusTabs()
{
    if (m_strip->IsShown())
        m_strip->SetFocus();
    else if (wxWindow* page = GetCurrentPage())
        page->SetFocus();
}

std::vector<PaneTabBook::TabPlace> PaneTabBook::TabPlaces() const
{
    if (!m_strip->IsShown())
        return {};
    return m_strip->Places();
}

wxWindow* PaneTabBook::GetTabStrip() const
{
    return m_strip;
}

bool PaneTabBook::InsertPage(size_t n, wxWindow* page, const wxString& text, bool select, int imageId)
{
    // A page put in the place of the one just taken out, under the same
    // title (a pane's window made in place of its stand-in), keeps the
    // picture of its tab.
    TakenOut takenOut;
    std::swap(takenOut, m_takenOut);
    if (!wxSimplebook::InsertPage(n, page, text, select, imageId))
        return false;
    if (takenOut.icon.IsOk() && takenOut.index == n && takenOut.title == text && !m_icons.count(page))
        m_icons[page] = takenOut.icon;
    ShowSelectedPageOnly(GetSelection());
    UpdateStrip();
    return true;
}

void PaneTabBook::SetPageIcon(wxWindow* page, const wxBitmapBundle& icon)
{
    auto found = m_icons.find(page);
    if (!icon.IsOk() && found == m_icons.end())
        return;
    if (icon.IsOk())
        m_icons[page] = icon;
    else
        m_icons.erase(found);
    m_strip->Changed();
}

wxBitmapBundle PaneTabBook::GetPageIcon(size_t n) const
{
    if (n >= GetPageCount())
        return wxBitmapBundle();
    auto found = m_icons.find(GetPage(n));
    return found == m_icons.end() ? wxBitmapBundle() : found->second;
}

bool PaneTabBook::SetPageText(size_t n, const wxString& text)
{
    if (!wxSimplebook::SetPageText(n, text))
        return false;
    m_strip->Changed();
    return true;
}

int PaneTabBook::HitTest(const wxPoint& pt, long* flags) const
{
    if (flags)
        *flags = wxBK_HITTEST_NOWHERE;
    const int tab = m_strip->IsShown() ? m_strip->TabAt(pt - m_strip->GetPosition()) : wxNOT_FOUND;
    if (tab != wxNOT_FOUND && flags)
        *flags = wxBK_HITTEST_ONLABEL;
    if (tab == wxNOT_FOUND && flags && GetPageRect().Contains(pt))
        *flags = wxBK_HITTEST_ONPAGE;
    return tab;
}

wxRect PaneTabBook::GetPageRect() const
{
    const wxSize size = GetClientSize();
    return wxRect(0, 0, size.x, std::max(0, size.y - StripHeight()));
}

int PaneTabBook::StripHeight() const
{
    // A lone pane needs no tab.
    return GetPageCount() > 1 ? m_strip->StripHeight() : 0;
}

void PaneTabBook::UpdateStrip()
{
    const bool wanted = GetPageCount() > 1;
    if (wanted != m_strip->IsShown()) {
        m_strip->Show(wanted);
        DoSize();
    }
    m_strip->Changed();
}

wxSize PaneTabBook::CalcSizeFromPage(const wxSize& pageSize) const
{
    return wxSize(pageSize.x, pageSize.y + StripHeight());
}

void PaneTabBook::UpdateSelectedPage(size_t newSelection)
{
    ShowSelectedPageOnly(static_cast<int>(newSelection));
    m_strip->Changed();
}

void PaneTabBook::ShowSelectedPageOnly(int selected)
{
    // A page left shown behind the selected one (the book's own bookkeeping
    // keeps one shown when the selected page is taken out and put back) takes
    // the clicks meant for the selected page and the tabs wherever the
    // toolkit stacks it above them, as it does in a floating group's window.
    for (size_t i = 0; i < GetPageCount(); ++i) {
        wxWindow* page = GetPage(i);
        if (static_cast<int>(i) != selected && page->IsShown())
            page->Hide();
    }
    if (selected >= 0 && selected < static_cast<int>(GetPageCount()) && !GetPage(selected)->IsShown())
        GetPage(selected)->Show();
}

wxWindow* PaneTabBook::DoRemovePage(size_t page)
{
    m_takenOut = TakenOut();
    if (page < GetPageCount()) {
        auto found = m_icons.find(GetPage(page));
        if (found != m_icons.end()) {
            m_takenOut = TakenOut{page, GetPageText(page), found->second};
            m_icons.erase(found);
        }
    }
    wxWindow* removed = wxSimplebook::DoRemovePage(page);
    ShowSelectedPageOnly(GetSelection());
    UpdateStrip();
    return removed;
}

void PaneTabBook::DoSize()
{
    const wxRect pageRect = GetPageRect();
    if (m_strip->IsShown())
        m_strip->SetSize(0, pageRect.GetBottom() + 1, pageRect.width, m_strip->StripHeight());
    wxSimplebook::DoSize();
}
