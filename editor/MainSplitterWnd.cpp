#include "editor/MainSplitterWnd.h"

#include "component/ParentScrollBar.h"
#include "editor/ChildFrame.h"
#include "editor/HexView.h"
#include "editor/OverviewRuler.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"

#include <wx/docview.h>

#include <algorithm>

namespace {
CMyMainSplitterWnd* s_replacing = nullptr;
}

CMyMainSplitterWnd::CMyMainSplitterWnd(wxWindow* parent, int rulerWidth)
    : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(), wxBORDER_NONE | wxCLIP_CHILDREN),
      m_rulerWidth(rulerWidth)
{
    // The pane is created first so that its view's window goes before the bars
    // when the splitter is destroyed.
    m_pane = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN);
    // Neither window draws or erases anything of its own: their background
    // is the theme's, drawn without the drawing context and erase event that
    // every repaint of the text would otherwise make for each.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    m_pane->SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    m_pane->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        for (wxWindow* child : m_pane->GetChildren())
            child->SetSize(m_pane->GetClientSize());
        e.Skip();
    });
    m_ruler = new TovOverviewRuler(this);
    // Presses on the divider do nothing: the columns are fixed.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
        if (!m_fixed)
            e.Skip();
    });
}

wxWindow* CMyMainSplitterWnd::GetPane(int row, int column) const
{
    if (row != 0)
        return nullptr;
    return column == 0 ? m_pane : column == 1 ? m_ruler : nullptr;
}

void CMyMainSplitterWnd::SetScrollBars(ParentScrollBar* vertical, ParentScrollBar* horizontal)
{
    m_vbar = vertical;
    m_hbar = horizontal;
}

int CMyMainSplitterWnd::GetHorizontalBarHeight() const
{
    return m_hbar && m_hbar->IsShown() ? m_hbar->GetBestSize().y : 0;
}

int CMyMainSplitterWnd::GetColumnWidth(int column) const
{
    if (column == 1)
        return m_ruler->IsShown() ? m_ruler->GetSize().x : 0;
    const int bar = m_vbar && m_vbar->IsShown() ? m_vbar->GetSize().x : 0;
    return m_pane->GetSize().x + bar;
}

void CMyMainSplitterWnd::LayoutColumns(bool rulerShown)
{
    m_rulerShown = rulerShown;
    const wxSize client = GetParent()->GetClientSize();
    SetSize(0, 0, client.x, client.y);
    const int rulerWidth = rulerShown ? m_rulerWidth : 0;
    const int divider = rulerShown ? 1 : 0;
    const int column0 = std::max(0, client.x - rulerWidth - divider);
    const int barWidth = m_vbar && m_vbar->IsShown() ? m_vbar->GetBestSize().x : 0;
    const int barHeight = GetHorizontalBarHeight();
    const int paneWidth = std::max(0, column0 - barWidth);
    const int paneHeight = std::max(0, client.y - barHeight);
    m_pane->SetSize(0, 0, paneWidth, paneHeight);
    if (barWidth > 0)
        m_vbar->SetSize(paneWidth, 0, barWidth, paneHeight);
    if (barHeight > 0)
        m_hbar->SetSize(0, paneHeight, paneWidth, barHeight);
    m_ruler->Show(rulerShown);
    if (rulerShown) {
        m_ruler->SetSize(column0 + divider, 0, rulerWidth, client.y);
        m_ruler->Refresh();  // its track follows the horizontal bar
    }
}

CMyMainSplitterWnd* CMyMainSplitterWnd::GetReplacingSplitter() { return s_replacing; }

wxView* CMyMainSplitterWnd::ReplacePaneView(wxClassInfo* viewClass, const std::function<bool(wxView*)>& prepare)
{
    auto* frame = dynamic_cast<CChildFrame*>(GetParent());
    wxView* old = frame ? frame->GetView() : nullptr;
    wxDocument* doc = old ? old->GetDocument() : nullptr;
    if (!doc || !viewClass)
        return nullptr;
    wxDocManager* manager = doc->GetDocumentManager();
    wxView* current = manager ? manager->GetCurrentView() : nullptr;
    const bool wasActive = !current || current == old;

    // The new view joins the document before the old one leaves it, so the
    // document never finds itself without views (it would delete itself).
    auto* view = wxDynamicCast(viewClass->CreateObject(), wxView);
    if (!view)
        return nullptr;
    view->SetDocument(doc);
    s_replacing = this;
    const bool created = view->OnCreate(doc, 0);
    s_replacing = nullptr;
    if (!created || (prepare && !prepare(view))) {
        view->SetFrame(nullptr);
        delete view;
        return nullptr;
    }
    frame->SetView(view);
    view->SetDocChildFrame(frame);
    old->SetDocChildFrame(nullptr);
    delete old;

    auto* tovDoc = wxDynamicCast(doc, TovDoc);
    if (wxDynamicCast(view, CHexView) && tovDoc) {
        tovDoc->SetHexView(view);
        // The text went with the old view's control.
        tovDoc->SetComponentDocument(nullptr);
    }
    if (auto* hex = wxDynamicCast(view, CHexView))
        hex->OnInitialUpdate();
    else if (auto* tov = wxDynamicCast(view, TovView))
        tov->OnInitialUpdate();
    if (wasActive)
        view->Activate(true);
    frame->OnPaneViewReplaced();
    LayoutColumns(m_rulerShown);
    return view;
}
