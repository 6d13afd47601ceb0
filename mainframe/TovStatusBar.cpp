#include "mainframe/TovStatusBar.h"

#include <wx/settings.h>

#include "editor/TovView.h"
#include "core/CommandIds.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/docview.h>
#include <wx/graphics.h>
#include <wx/menu.h>

#include <algorithm>
#include <memory>

const std::vector<TovStatusBar::Indicator>& TovStatusBar::Indicators()
{
    static const std::vector<Indicator> panes = {
        {cmd::ID_SEPARATOR, ""},
        {cmd::ID_INDICATOR_VIEW, "AAAAAAAAAA"},
        {cmd::ID_INDICATOR_ENCODING, "UCS-2BE"},
        {cmd::ID_INDICATOR_EOL, "UNIX"},
        {cmd::ID_INDICATOR_FOLD_LEVEL, "lv 999"},
        {cmd::ID_INDICATOR_POSITION, "ln 99999, col 9999, pos 9999999"},
        {cmd::ID_INDICATOR_ZOOM, "Zm: +99"},
        {cmd::ID_INDICATOR_OVR, "OVR"},
        {cmd::ID_INDICATOR_CAPS, "CAP"},
        {cmd::ID_INDICATOR_READ_ONLY, "RW"},
    };
    return panes;
}

int TovStatusBar::WidthFor(wxDC& dc, size_t index, const wxString& text) const
{
    // The text plus the field's borders and text margins on both sides.
    int width = dc.GetTextExtent(text).GetWidth() + 2 * GetBorderX() + 12;
    if (Indicators()[index].id == cmd::ID_INDICATOR_ZOOM && m_zoomIcon.IsOk())
        width += m_zoomIcon.GetWidth() + 2;
    // The size grip is drawn over the end of the last pane.
    if (index + 1 == Indicators().size())
        width += std::max(GetSize().y, dc.GetCharHeight() + 8);
    return width;
}

namespace {

// The search icon of the zoom pane, looked up in the icon theme once.
const wxBitmap& ZoomIcon()
{
    // Kept to the end of the process, past the toolkit's own clean-up.
    static const wxBitmap* icon = new wxBitmap(wxArtProvider::GetBitmap(wxART_FIND, wxART_OTHER, wxSize(16, 16)));
    return *icon;
}

}  // namespace

TovStatusBar::TovStatusBar(wxWindow* parent, wxWindowID id)
    : ThemeAttributes<wxStatusBar>(parent, id, wxSTB_DEFAULT_STYLE)
{
    const auto& panes = Indicators();
    m_zoomIcon = ZoomIcon();
    // Every sample through one drawing context: each context costs more to
    // make than the measurement itself.
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        for (size_t i = 0; i < panes.size(); ++i)
            m_widths.push_back(panes[i].id == cmd::ID_SEPARATOR ? -1 : WidthFor(dc, i, panes[i].sample));
    }
    SetFieldsCount(static_cast<int>(m_widths.size()), m_widths.data());
    SetPaneTextById(cmd::ID_INDICATOR_CAPS, "CAP");
    Bind(wxEVT_LEFT_DOWN, &TovStatusBar::OnLeftDown, this);
    Bind(wxEVT_SIZE, &TovStatusBar::OnSize, this);
#ifdef __WXGTK__
    Bind(wxEVT_PAINT, &TovStatusBar::OnPaint, this);
    // The bar handles no erase: its theme background is drawn without a
    // drawing context and erase event made for each changed pane.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
#endif
}

wxWindow* TovStatusBar::ShowCancelButton(std::function<void()> onCancel)
{
    m_onCancel = std::move(onCancel);
    if (!m_onCancel) {
        if (m_cancelButton)
            m_cancelButton->Hide();
        return nullptr;
    }
    if (!m_cancelButton) {
        m_cancelButton = new wxButton(this, wxID_CANCEL, "Cancel", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // The handler may end the operation that showed the button.
            if (auto onCancel = m_onCancel)
                onCancel();
        });
    }
    PlaceCancelButton();
    m_cancelButton->Show();
    return m_cancelButton;
}

wxWindow* TovStatusBar::GetCancelButton() const
{
    return m_cancelButton && m_cancelButton->IsShown() ? m_cancelButton : nullptr;
}

void TovStatusBar::PlaceCancelButton()
{
    if (!m_cancelButton)
        return;
    wxRect field;
    if (!GetFieldRect(0, field))
        return;
    // Just after the progress text, measured at 100% so that the button does
    // not move while the share grows.
    wxString text = GetStatusText(0);
    if (text.EndsWith("%"))
        text = text.BeforeLast(' ') + " 100%";
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize best = m_cancelButton->GetBestSize();
    const int height = std::min(best.y, std::max(field.height, 1));
    const int x = field.x + dc.GetTextExtent(text).GetWidth() + 2 * GetBorderX() + 12;
    m_cancelButton->SetSize(x, field.y + (field.height - height) / 2, best.x, height);
}

void TovStatusBar::OnSize(wxSizeEvent& event)
{
    event.Skip();
    PlaceCancelButton();
}

namespace {


TovView* ActiveEditorView()
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    auto* view = manager ? wxDynamicCast(manager->GetCurrentView(), TovView) : nullptr;
    return view && view->GetStc() ? view : nullptr;
}

}  // namespace

wxMenu* TovStatusBar::CreateEolMenu(int eolMode)
{
    auto* menu = new wxMenu;
    menu->AppendCheckItem(CommandToWxId(cmd::ID_EOL_DOS), "Convert to Dos")->Check(eolMode == 0);
    menu->AppendCheckItem(CommandToWxId(cmd::ID_EOL_UNIX), "Convert to Unix")->Check(eolMode == 2);
    menu->AppendCheckItem(CommandToWxId(cmd::ID_EOL_MAC), "Convert to Mac")->Check(eolMode == 1);
    return menu;
}

bool TovStatusBar::HandlePaneClick(const wxPoint& point)
{
    TovView* view = ActiveEditorView();
    if (!view)
        return false;
    wxRect rect;
    if (GetFieldRect(CommandToIndex(cmd::ID_INDICATOR_READ_ONLY), rect) && rect.Contains(point)) {
        view->OnReadOnlyMode();
        return true;
    }
    if (GetFieldRect(CommandToIndex(cmd::ID_INDICATOR_EOL), rect) && rect.Contains(point)) {
        // The chosen conversion travels as a command through the frame to the view.
        std::unique_ptr<wxMenu> menu(CreateEolMenu(static_cast<int>(view->Send(SCI_GETEOLMODE))));
        PopupMenu(menu.get(), rect.GetLeftTop());
        return true;
    }
    return false;
}

#ifdef __WXGTK__
void TovStatusBar::DrawFieldText(wxDC& dc, const wxRect& rect, int i, int textHeight)
{
    // wx draws every pane on each paint; only the changed ones need it.
    if (GetUpdateRegion().Contains(rect) == wxOutRegion)
        return;
    // A disabled pane's text is drawn greyed instead of being hidden.
    if (i >= 0 && i < static_cast<int>(m_disabled.size()) && m_disabled[i]) {
        wxDCTextColourChanger grey(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        wxStatusBar::DrawFieldText(dc, rect, i, textHeight);
        return;
    }
    // The icon goes with the zoom text: without an editor view the pane is empty.
    if (i != CommandToIndex(cmd::ID_INDICATOR_ZOOM) || !m_zoomIcon.IsOk() || GetStatusText(i).empty()) {
        if (!DrawWholeText(dc, rect, i, textHeight))
            wxStatusBar::DrawFieldText(dc, rect, i, textHeight);
        return;
    }
    const int iconWidth = m_zoomIcon.GetWidth() + 2;
    dc.DrawBitmap(m_zoomIcon, rect.x + 2, rect.y + (rect.height - m_zoomIcon.GetHeight()) / 2, true);
    wxRect rest = rect;
    rest.x += iconWidth;
    rest.width -= iconWidth;
    if (!DrawWholeText(dc, rest, i, textHeight))
        wxStatusBar::DrawFieldText(dc, rest, i, textHeight);
}

void TovStatusBar::OnPaint(wxPaintEvent& event)
{
    const wxRegion& update = GetUpdateRegion();
    if (m_paintTextHeight <= 0 || (ShowsSizeGrip() && update.Contains(GetSizeGripRect()) != wxOutRegion)) {
        // wx's own paint, which also draws the grip; its text height is kept.
        event.Skip();
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        m_paintTextHeight = dc.GetCharHeight();
        return;
    }
    // As wx's own paint does, for the panes in the update region only: a
    // pane's borders lie on the edges of its rectangle.
    wxPaintDC dc(this);
    if (GetFont().IsOk())
        dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (int i = 0; i < GetFieldsCount(); ++i) {
        wxRect rect;
        if (GetFieldRect(i, rect) && update.Contains(rect.Inflate(1, 1)) != wxOutRegion)
            DrawField(dc, i, m_paintTextHeight);
    }
}
#endif

bool TovStatusBar::DrawWholeText(wxDC& dc, const wxRect& rect, int i, int textHeight)
{
    // The message pane's texts come and go with no widening: wx measures and
    // shortens them.
    if (i <= 0 || i >= GetFieldsCount())
        return false;
    const wxString& text = GetStatusText(i);
    if (text.empty())
        return true;
    if (text.find('\t') != wxString::npos)
        return false;
    // As wx places the text: its margin, the size grip over the last pane.
    int room = rect.width - 4;
    if (ShowsSizeGrip() && i + 1 == GetFieldsCount() && GetLayoutDirection() != wxLayout_RightToLeft)
        room -= GetSizeGripRect().width;
    // Pairs of characters are seldom drawn wider than apart; near the edge
    // the text is measured.
    if (EstimatedTextWidth(text) + 2 > room && MeasuredTextWidth(text, &dc) > room)
        return false;
    SetEllipsizedFlag(i, false);
    const int x = rect.x + 3;
    const int y = static_cast<int>((rect.height - textHeight) / 2 + rect.y + 0.5) + 1;
    // The drawing context's own DrawText measures the text once more to
    // track the area drawn on, which nobody reads here.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (gc && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT && text.find('\n') == wxString::npos)
        gc->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
    return true;
}

void TovStatusBar::OnLeftDown(wxMouseEvent& event)
{
    HandlePaneClick(event.GetPosition());
    event.Skip();
}

void TovStatusBar::EnablePane(int id, bool enable)
{
    const int index = CommandToIndex(id);
    if (index < 0)
        return;
    if (m_disabled.size() < Indicators().size())
        m_disabled.resize(Indicators().size(), false);
    if (m_disabled[index] == !enable)
        return;
    m_disabled[index] = !enable;
    Refresh();
}

bool TovStatusBar::IsPaneEnabled(int id) const
{
    const int index = CommandToIndex(id);
    return index < 0 || index >= static_cast<int>(m_disabled.size()) || !m_disabled[index];
}

int TovStatusBar::CommandToIndex(int id) const
{
    const auto& panes = Indicators();
    for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

bool TovStatusBar::SetPaneTextById(int id, const wxString& text)
{
    int index = CommandToIndex(id);
    if (index < 0)
        return false;
    if (GetStatusText(index) == text)
        return true;
    // A text longer than any seen before widens its pane for good, so that it
    // is never cut short (a position far into a long line, a long language name).
    // A text whose estimate comes near the pane's width is measured (once for
    // all texts of its shape) before the pane is widened.
    const int estimated = m_widths[index] > 0 ? EstimatedWidthFor(static_cast<size_t>(index), text) : 0;
    if (estimated + 2 > m_widths[index] && m_widths[index] > 0 &&
        MeasuredTextWidth(text) + estimated - EstimatedTextWidth(text) > m_widths[index]) {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        const int needed = WidthFor(dc, static_cast<size_t>(index), text);
        if (needed > m_widths[index]) {
            m_widths[index] = needed;
            SetStatusWidths(static_cast<int>(m_widths.size()), m_widths.data());
        }
    }
    SetStatusText(text, index);
    return true;
}

int TovStatusBar::EstimatedWidthFor(size_t index, const wxString& text)
{
    int width = EstimatedTextWidth(text);
    // Pairs of characters may be drawn closer than apart, seldom wider (the
    // caller leaves a margin for that). The rest as in WidthFor.
    width += 2 * GetBorderX() + 12;
    if (Indicators()[index].id == cmd::ID_INDICATOR_ZOOM && m_zoomIcon.IsOk())
        width += m_zoomIcon.GetWidth() + 2;
    if (index + 1 == Indicators().size())
        width += std::max(GetSize().y, m_charHeight + 8);
    return width;
}

int TovStatusBar::EstimatedTextWidth(const wxString& text)
{
    std::unique_ptr<wxClientDC> dc;
    int width = 0;
    for (wxUniChar ch : text) {
        auto found = m_charWidths.find(ch.GetValue());
        if (found == m_charWidths.end()) {
            if (!dc) {
                dc = std::make_unique<wxClientDC>(this);
                dc->SetFont(GetFont());
                m_charHeight = dc->GetCharHeight();
            }
            found = m_charWidths.emplace(ch.GetValue(), dc->GetTextExtent(wxString(ch)).GetWidth()).first;
        }
        width += found->second;
    }
    return width;
}

int TovStatusBar::MeasuredTextWidth(const wxString& text, wxDC* paintDC)
{
    // Where every digit is as wide as the others (as in most fonts), texts
    // that differ only in their digits (the position pane's) are as wide.
    if (m_sameWidthDigits < 0) {
        const int zero = EstimatedTextWidth("0");
        m_sameWidthDigits = 1;
        for (char digit = '1'; digit <= '9'; ++digit)
            if (EstimatedTextWidth(wxString(digit)) != zero)
                m_sameWidthDigits = 0;
    }
    wxString shape = text;
    if (m_sameWidthDigits > 0)
        for (auto ch = shape.begin(); ch != shape.end(); ++ch)
            if (*ch >= '1' && *ch <= '9')
                *ch = '0';
    auto found = m_measuredWidths.find(shape);
    if (found != m_measuredWidths.end())
        return found->second;
    int width = 0;
    if (paintDC) {
        width = paintDC->GetTextExtent(text).GetWidth();
    } else {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        width = dc.GetTextExtent(text).GetWidth();
    }
    if (m_measuredWidths.size() >= 256)
        m_measuredWidths.clear();
    m_measuredWidths.emplace(shape, width);
    return width;
}

bool TovStatusBar::SetFont(const wxFont& font)
{
    m_measuredWidths.clear();
    m_sameWidthDigits = -1;
    m_charWidths.clear();
    m_charHeight = 0;
    m_paintTextHeight = 0;
    return wxStatusBar::SetFont(font);
}

#ifdef __WXGTK__
void TovStatusBar::DoUpdateStatusText(int number)
{
    wxRect rect;
    if (GetFieldRect(number, rect))
        RefreshRect(rect);
}
#endif

wxString TovStatusBar::GetPaneTextById(int id) const
{
    int index = CommandToIndex(id);
    return index < 0 ? wxString() : GetStatusText(index);
}
