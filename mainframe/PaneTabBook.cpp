#include "mainframe/PaneTabBook.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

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
        Bind(wxEVT_MOTION, &PaneTabStrip::OnMotion, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            event.Skip();
            Changed();
        });
    }

    bool AcceptsFocus() const override { return false; }

    int StripHeight() const
    {
        if (!m_height)
            m_height = GetCharHeight() + 2 * kStripPadding;
        return m_height;
    }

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
        for (size_t i = 0; i < count; ++i) {
            PaneTabBook::TabPlace place;
            // Equal shares, the last tab taking what division leaves over.
            const int left = static_cast<int>(width * i / count);
            const int right = static_cast<int>(width * (i + 1) / count);
            place.rect = wxRect(left, 0, right - left, StripHeight());
            place.title = m_book->GetPageText(i);
            const int room = std::max(0, place.rect.width - 2 * kTitleMargin);
            place.shown = dc.GetTextExtent(place.title).GetWidth() <= room
                              ? place.title
                              : wxControl::Ellipsize(place.title, dc, wxELLIPSIZE_END, room);
            place.shortened = place.shown != place.title;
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
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(page);
                dc.DrawRectangle(r.x, 0, r.width, r.height - 1);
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
            dc.DrawText(places[i].shown, r.x + (r.width - extent.x) / 2, (r.height - extent.y) / 2);
        }
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        const int tab = TabAt(event.GetPosition());
        if (tab != wxNOT_FOUND && tab != m_book->GetSelection())
            m_book->SetSelection(tab);
    }

    void OnMotion(wxMouseEvent& event)
    {
        event.Skip();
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
};

PaneTabBook::PaneTabBook(wxWindow* parent, const wxSize& size)
    : wxSimplebook(parent, wxID_ANY, wxDefaultPosition, size), m_strip(new PaneTabStrip(this))
{
    m_strip->Hide();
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
    if (!wxSimplebook::InsertPage(n, page, text, select, imageId))
        return false;
    UpdateStrip();
    return true;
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

void PaneTabBook::UpdateSelectedPage(size_t)
{
    m_strip->Changed();
}

wxWindow* PaneTabBook::DoRemovePage(size_t page)
{
    wxWindow* removed = wxSimplebook::DoRemovePage(page);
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
