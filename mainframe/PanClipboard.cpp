/*
 * Keeps the Clipboard Monitor pane's list in step with a ClipboardHistory, so that row N always
 * shows entry N. Texts reach it through CaptureClipboard, which records them and appends a
 * selected row. Picking a row puts that entry back on the system clipboard, and activating a row
 * also pastes it into the active editor. The toolbar commands turn recording on or off, or delete
 * entries from the history and the list together. Whenever no row is left selected, the system
 * clipboard is emptied.
 */
#include "mainframe/PanClipboard.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/MessageBoxes.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>

namespace {
}

bool ClipboardHistory::Record(const wxString& copied)
{
    CAppSettings* settings = GetAppSettings();
    // Nothing is recorded when there are no settings or when the clipboard setting is off.
    if (!settings || !settings->clipboard)
        return false;
    // The text ends at the first NUL, as the comparison does.
    wxString text = copied;
    // For example, "ab\0cd" is stored as "ab". A text that starts with NUL becomes empty and is
    // rejected below.
    const size_t nul = text.find(wxUniChar(0));
    if (nul != wxString::npos)
        text.erase(nul);
    if (text.empty())
        return false;
    // Only the newest entry is checked for a repeat, so copying A, B, A stores three entries.
    if (!m_entries.empty() && m_entries.back() == text)
        return false;
    m_entries.push_back(text);
    return true;
}

PanClipboard::PanClipboard(wxWindow* parent, wxWindowID id, ClipboardHistory* history)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN),
      m_history(history ? history : &m_ownHistory)
{
    m_toolbar = new wxAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_TEXT |
                                                                                  wxAUI_TB_HORZ_LAYOUT);
    m_toolbar->SetName("Clipboard Toolbar");
    const wxSize icon(16, 16);
    m_toolbar->AddTool(CommandToWxId(ID_ENABLE), "Enable", wxArtProvider::GetBitmapBundle(wxART_TICK_MARK, wxART_TOOLBAR, icon),
                       "Record cut and copied texts", wxITEM_CHECK);
    m_toolbar->AddSeparator();
    m_toolbar->AddTool(CommandToWxId(ID_DELETE), "Delete", wxArtProvider::GetBitmapBundle(wxART_DELETE, wxART_TOOLBAR, icon),
                       "Delete the selected text from the history");
    m_toolbar->AddTool(CommandToWxId(ID_DELETE_ALL), "Delete All", wxArtProvider::GetBitmapBundle(wxART_CROSS_MARK, wxART_TOOLBAR, icon),
                       "Delete every text from the history");
    m_toolbar->Realize();
    // As wide as the buttons with their texts in the font in use: the docking
    // group grows to it rather than cut off the last buttons.
    SetMinSize(wxSize(m_toolbar->GetBestSize().x, -1));

    auto* splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    splitter->SetMinimumPaneSize(20);
    m_list = new wxListCtrl(splitter, wxID_ANY, wxDefaultPosition, wxSize(300, 100),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | wxTAB_TRAVERSAL);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 10);
    m_list->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, 200);
    m_text = new wxTextCtrl(splitter, wxID_ANY, wxString(), wxDefaultPosition, wxSize(100, 100),
                            wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
    splitter->SplitHorizontally(m_list, m_text, 100);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_toolbar, 0, wxEXPAND);
    sizer->Add(splitter, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_SIZE, &PanClipboard::OnSize, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &PanClipboard::OnRowPicked, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PanClipboard::OnRowActivated, this);
    Bind(wxEVT_MENU, &PanClipboard::OnCommand, this, ID_ENABLE, ID_DELETE_ALL);
    Bind(wxEVT_UPDATE_UI, &PanClipboard::OnUpdate, this, ID_ENABLE, ID_DELETE_ALL);

    // What was recorded before the pane existed, the last text selected.
    if (!m_history->empty()) {
        // Every entry except the last is added as a plain row. AppendLastRow then adds the last
        // one, selects it and shows its full text without copying it to the clipboard.
        for (size_t i = 0; i + 1 < m_history->size(); ++i)
            m_list->SetItem(m_list->InsertItem(static_cast<long>(i), wxString()), 1, MakeLabel((*m_history)[i]));
        AppendLastRow();
    }
}

void PanClipboard::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The 10 is subtracted to leave room for column 0, which is 10 wide, so column 1 fills the
    // rest. For example, a client width of 310 makes column 1 300 wide. No width is set while the
    // list is 10 or narrower.
    const int width = m_list->GetClientSize().GetWidth() - 10;
    if (width > 0)
        m_list->SetColumnWidth(1, width);
}

wxString PanClipboard::MakeLabel(const wxString& text)
{
    // For example, "abc\r\ndef" is labelled "abc", and a text with no line break is its own label.
    const size_t end = text.find_first_of("\r\n");
    return end == wxString::npos ? text : text.substr(0, end);
}

wxString PanClipboard::GetEntryLabel(size_t index) const
{
    return m_list->GetItemText(static_cast<long>(index), 1);
}

wxString PanClipboard::GetShownText() const
{
    return m_text->GetValue();
}

long PanClipboard::GetSelectedRow() const
{
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void PanClipboard::CaptureClipboard(const wxString& copied)
{
    if (m_history->Record(copied))
        AppendLastRow();
}

void PanClipboard::AppendLastRow()
{
    // The history must not be empty here. Every caller runs this only after recording an entry or
    // after checking that entries exist.
    const wxString& text = (*m_history)[m_history->size() - 1];
    const long row = m_list->InsertItem(m_list->GetItemCount(), wxString());
    m_list->SetItem(row, 1, MakeLabel(text));
    // Selecting the new row must not put its text on the clipboard again.
    m_capturing = true;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    m_capturing = false;
    m_list->EnsureVisible(row);
    // ChangeValue sets the text without sending a text-changed event.
    m_text->ChangeValue(text);
}

void PanClipboard::CopySelectedToClipboard()
{
    const long row = GetSelectedRow();
    // The list rows and the history entries share indices, so a row outside the history counts as
    // no row.
    if (row < 0 || row >= static_cast<long>(m_history->size())) {
        // No row: the clipboard is emptied, whoever put its text there.
        m_text->ChangeValue(wxString());
        EmptySystemClipboard();
        return;
    }
    const wxString text = (*m_history)[static_cast<size_t>(row)];
    m_text->ChangeValue(text);
    bool ok = false;
    if (wxTheClipboard->Open()) {
        // wxWidgets takes ownership of the data object. If the clipboard cannot be opened, or
        // SetData fails, an error is reported.
        ok = wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
    if (!ok)
        GetMessageBox().Report("Error in accessing the clipboard", wxICON_ERROR);
}

void PanClipboard::EmptySystemClipboard()
{
    if (!wxTheClipboard->Open())
        return;
    // Our own text is withdrawn; another program's is replaced by nothing,
    // which only taking the clipboard over can do.
    wxTheClipboard->Clear();
    // If text is still offered after Clear, an empty text is put on the clipboard in its place.
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString()));
    }
    wxTheClipboard->Close();
}

void PanClipboard::OnRowPicked(wxListEvent& event)
{
    // Skip lets the list keep handling the selection normally.
    event.Skip();
    if (!m_capturing)
        CopySelectedToClipboard();
}

void PanClipboard::OnRowActivated(wxListEvent& event)
{
    if (event.GetIndex() < 0)
        return;
    // The selected text has to be on the clipboard before the paste, because SCI_PASTE pastes
    // whatever the clipboard holds.
    CopySelectedToClipboard();
    // Pasted at the caret of the active editor window.
    if (auto* view = wxDynamicCast(GetActiveChildView(), CQuilletEditorView); view && view->GetStc()) {
        view->Send(SCI_PASTE);
        view->GetStc()->SetFocus();
    }
}

void PanClipboard::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ENABLE:
        // Switching this setting changes whether ClipboardHistory::Record accepts new texts.
        if (CAppSettings* settings = GetAppSettings())
            settings->clipboard = !settings->clipboard;
        break;
    case ID_DELETE: {
        const long row = GetSelectedRow();
        if (row < 0 || row >= static_cast<long>(m_history->size()))
            break;
        // The entry and the row are removed at the same index, which keeps the history and the
        // list in step.
        m_history->Erase(static_cast<size_t>(row));
        m_list->DeleteItem(row);
        // The text of the row still selected goes on the clipboard; with none
        // left selected the clipboard is emptied.
        CopySelectedToClipboard();
        break;
    }
    case ID_DELETE_ALL:
        // Freeze and Thaw stop the list from redrawing while its rows are deleted.
        m_list->Freeze();
        m_list->DeleteAllItems();
        m_list->Thaw();
        m_history->Clear();
        // With every row gone there is no selection, so this empties the system clipboard and
        // clears the text view.
        CopySelectedToClipboard();
        break;
    default:
        event.Skip();
        break;
    }
}

void PanClipboard::OnUpdate(wxUpdateUIEvent& event)
{
    switch (event.GetId()) {
    case ID_ENABLE:
        // The Enable button stays checked while the clipboard setting is on.
        event.Check(GetAppSettings() && GetAppSettings()->clipboard);
        break;
    case ID_DELETE:
        event.Enable(GetSelectedRow() >= 0);
        break;
    case ID_DELETE_ALL:
        // Delete All is available only while the history holds at least one entry.
        event.Enable(!m_history->empty());
        break;
    default:
        event.Skip();
        break;
    }
}
