#include "mainframe/PanClipboard.h"

#include "core/AppSettings.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

PanClipboard::PanClipboard(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    splitter->SetMinimumPaneSize(20);
    m_list = new wxListCtrl(splitter, wxID_ANY, wxDefaultPosition, wxSize(300, 100),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | wxTAB_TRAVERSAL);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 10);
    m_list->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, 200);
    m_text = new wxTextCtrl(splitter, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 100),
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    m_text->SetBackgroundColour(*wxWHITE);
    splitter->SplitHorizontally(m_list, m_text, 100);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_SIZE, &PanClipboard::OnSize, this);
}

void PanClipboard::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const int width = m_list->GetClientSize().GetWidth() - 10;
    if (width > 0) m_list->SetColumnWidth(1, width);
}

wxString PanClipboard::MakeLabel(const wxString& text)
{
    const size_t end = text.find_first_of("\r\n");
    return end == wxString::npos ? text : text.substr(0, end);
}

wxString PanClipboard::GetEntryLabel(size_t index) const
{
    return m_list->GetItemText(static_cast<long>(index), 1);
}

wxString PanClipboard::GetShownText() const { return m_text->GetValue(); }

void PanClipboard::CaptureClipboard()
{
    CAppSettings* settings = GetAppSettings();
    if (!settings || !settings->clipboard) return;
    if (!wxTheClipboard->Open()) return;
    wxTextDataObject data;
    const bool hasText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
    wxTheClipboard->Close();
    if (!hasText) return;
    // The stored text ends at the first NUL, as the comparison does.
    wxString text = data.GetText();
    const size_t nul = text.find(wxUniChar(0));
    if (nul != wxString::npos) text.erase(nul);
    if (text.empty()) return;
    if (!m_entries.empty() && m_entries.back() == text) return;

    m_entries.push_back(text);
    const long row = m_list->InsertItem(m_list->GetItemCount(), wxString());
    m_list->SetItem(row, 1, MakeLabel(text));
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_list->EnsureVisible(row);
    m_text->ChangeValue(text);
}
