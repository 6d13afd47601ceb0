#include "search/PanOutputSearch.h"

#include "controls/Contrast.h"
#include "core/CommandIds.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovView.h"
#include "search/SearchHost.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

namespace {

// The band over the row last opened: dark grey at alpha 100 over the white
// page, with black text on it whatever the theme's text colour.
const wxColour kBandColour(173, 173, 173);
// Green, made lighter where the theme's page is dark. Made lighter, it reads
// with room to spare: the thin strokes of the rows' small font are blended
// with the ground at their edges and reach the ink itself at most in their
// middle.
const wxColour kHeaderColour(0, 128, 0);
const double kReadable = 4.5;
const double kReadableWithRoom = 7.0;
const int kDisplayTabWidth = 4;

// A row's text as it can be drawn on one line: whatever a text layout would
// break a line at, or draw as nothing, is shown as an escape; tabs become
// blanks up to their stops.
wxString OneLine(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    size_t column = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const unsigned v = (*it).GetValue();
        if (v == '\t') {
            const size_t next = (column / kDisplayTabWidth + 1) * kDisplayTabWidth;
            out.append(next - column, ' ');
            column = next;
            continue;
        }
        if (v < 0x20 || v == 0x7F || (v >= 0x80 && v < 0xA0)) {
            out += wxString::Format("\\x%02X", v);
            column += 4;
        } else if (v == 0x2028 || v == 0x2029) {
            out += wxString::Format("\\u%04X", v);
            column += 6;
        } else {
            out += *it;
            ++column;
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// SearchResultsList

SearchResultsList::SearchResultsList(wxWindow* parent, PanOutputSearch* owner)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxBORDER_NONE),
      m_owner(owner) {
    // The hit lines take the theme's page and text colours together.
    AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 200);
    m_bandAttr.SetBackgroundColour(kBandColour);
    m_bandAttr.SetTextColour(*wxBLACK);
    Bind(wxEVT_CONTEXT_MENU, &SearchResultsList::OnContextMenu, this);
    Bind(wxEVT_LIST_ITEM_ACTIVATED, &SearchResultsList::OnActivated, this);
}

bool SearchResultsList::UseRowFont() {
    if (m_rowFont) return false;
    m_rowFont = true;
    SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier"));
    return true;
}

wxString SearchResultsList::OnGetItemText(long item, long) const { return m_owner->GetDisplayText(item); }

wxListItemAttr* SearchResultsList::OnGetItemAttr(long item) const {
    if (item == m_owner->GetHighlightedRow()) return &m_bandAttr;
    if (m_owner->IsHitRow(item)) return nullptr;
    // Against the ground the rows are drawn on now: the theme may have
    // changed since the list was made.
    const wxColour ground = GetBackgroundColour();
    if (ground != m_headerGround) {
        m_headerGround = ground;
        m_headerAttr.SetTextColour(ContrastRatio(kHeaderColour, ground) >= kReadable
                                       ? kHeaderColour
                                       : ReadableOn(kHeaderColour, ground, kReadableWithRoom));
    }
    return &m_headerAttr;
}

std::vector<long> SearchResultsList::GetSelectedRows() const {
    std::vector<long> rows;
    for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
         row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

bool SearchResultsList::IsOutputCommandEnabled(int id) const {
    switch (id) {
    case ID_OUTPUT_COPY: return GetSelectedItemCount() > 0;
    case ID_OUTPUT_SELECT_ALL: return GetItemCount() > 0;
    case ID_OUTPUT_CLEAR: return true;
    default: return false;   // the rows cannot be edited
    }
}

namespace {

// The rows' own command for an editing command of the main window, or 0.
int OutputCommandFor(int editCommand) {
    switch (editCommand) {
    case cmd::ID_EDIT_COPY: return SearchResultsList::ID_OUTPUT_COPY;
    case cmd::ID_EDIT_SELECT_ALL:
    case cmd::ID_EDIT_SELECT_ALL_VIEW: return SearchResultsList::ID_OUTPUT_SELECT_ALL;
    default: return 0;
    }
}

}  // namespace

bool SearchResultsList::HandleOwnKey(wxWindow*, const wxKeyEvent&) { return false; }

bool SearchResultsList::HasEditCommand(wxWindow*, int command) const { return OutputCommandFor(command) != 0; }

bool SearchResultsList::CanRunEditCommand(wxWindow*, int command) {
    const int id = OutputCommandFor(command);
    return id != 0 && IsOutputCommandEnabled(id);
}

void SearchResultsList::RunEditCommand(wxWindow*, int command) {
    if (const int id = OutputCommandFor(command)) DoOutputCommand(id);
}

void SearchResultsList::DoOutputCommand(int id) {
    if (!IsOutputCommandEnabled(id)) return;
    switch (id) {
    case ID_OUTPUT_COPY: {
        wxString text;
        for (long row : GetSelectedRows()) {
            if (!text.empty()) text += "\n";
            text += m_owner->GetRowText(row);
        }
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(new wxTextDataObject(text));
            wxTheClipboard->Close();
        }
        break;
    }
    case ID_OUTPUT_SELECT_ALL: SetItemState(-1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED); break;
    case ID_OUTPUT_CLEAR: m_owner->ClearResults(); break;
    default: break;
    }
}

void SearchResultsList::OnContextMenu(wxContextMenuEvent& event) {
    // The command numbers lie above what the toolkit takes as item ids.
    wxMenu menu;
    auto add = [&menu, this](int id, const char* text) {
        menu.Append(CommandToWxId(id), text)->Enable(IsOutputCommandEnabled(id));
    };
    add(ID_OUTPUT_CLEAR, "Clear");
    menu.AppendSeparator();
    add(ID_OUTPUT_CUT, "Cut");
    add(ID_OUTPUT_COPY, "Copy");
    add(ID_OUTPUT_PASTE, "Paste");
    add(ID_OUTPUT_DELETE, "Delete");
    menu.AppendSeparator();
    add(ID_OUTPUT_SELECT_ALL, "Select All");
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        // From the keyboard: at the focused row.
        wxRect rect;
        const long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
        at = row >= 0 && GetItemRect(row, rect) ? rect.GetBottomLeft() : wxPoint(0, 0);
    } else {
        at = ScreenToClient(at);
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE) DoOutputCommand(WxIdToCommand(chosen));
}

void SearchResultsList::OnActivated(wxListEvent& event) {
    // A double-click or Enter on a row; any row but a hit does nothing.
    const long row = event.GetIndex();
    if (m_owner->NavigateToHit(row)) m_owner->SetHighlightedRow(row);
}

// ---------------------------------------------------------------------------
// PanOutputSearch

PanOutputSearch::PanOutputSearch(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    // The progress strip above the rows is made when the first search starts.
    m_list = new SearchResultsList(this, this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_list->SetFocus(); });
    m_list->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        UpdateRowCount();
    });
}

void PanOutputSearch::CreateProgressStrip() {
    if (m_progressStrip) return;
    m_progressStrip = new wxPanel(this);
    m_progressStrip->MoveBeforeInTabOrder(m_list);
    m_progressText = new wxStaticText(m_progressStrip, wxID_ANY, wxString());
    m_cancelButton = new wxButton(m_progressStrip, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT);
    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (m_running && m_cancel) m_cancel();
    });
    auto* strip = new wxBoxSizer(wxHORIZONTAL);
    strip->Add(m_progressText, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    strip->Add(m_cancelButton, 0, wxALL, 2);
    m_progressStrip->SetSizer(strip);
    m_progressStrip->Hide();
    GetSizer()->Insert(0, m_progressStrip, 0, wxEXPAND);
}

void PanOutputSearch::BeginSearchResults(const wxString& banner, std::function<void()> cancel) {
    m_files.clear();
    m_firstHit.clear();
    m_hitCount = 0;
    m_widestRow = banner.length();
    m_banner = banner;
    m_summary.clear();
    m_highlightedRow = -1;
    m_cancel = std::move(cancel);
    m_running = true;
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    CreateProgressStrip();
    m_progressText->SetLabel("Searching...");
    m_progressStrip->Show();
    Layout();
    m_lastProgress = std::chrono::steady_clock::now();
    UpdateRowCount();
}

void PanOutputSearch::AddSearchHits(std::unique_ptr<SearchFileHits> hits) {
    if (!hits || hits->hits.empty()) return;
    // The widest row this file adds, in characters (bytes of its text are an
    // upper bound): the list's one column is made that wide.
    uint32_t longestText = 0;
    for (const SearchHit& hit : hits->hits) longestText = std::max(longestText, hit.textLength);
    m_widestRow = std::max(m_widestRow, hits->path.length() + 2 + 24 + longestText);
    m_firstHit.push_back(m_hitCount);
    m_hitCount += hits->hits.size();
    m_files.push_back(std::move(hits));
    // The list learns of the new rows once for every batch of files.
    if (!m_rowCountPending) {
        m_rowCountPending = true;
        CallAfter([this] { UpdateRowCount(); });
    }
}

void PanOutputSearch::ShowSearchProgress(long filesSearched, long hits) {
    // Drawn at most ten times a second; the count is exact at the end anyway.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastProgress < std::chrono::milliseconds(100)) return;
    m_lastProgress = now;
    UpdateRowCount();
    if (m_progressText)
        m_progressText->SetLabel(wxString::Format("Searching... %ld file(s) searched, %ld occurrence(s) found",
                                                  filesSearched, hits));
}

void PanOutputSearch::EndSearchResults(const wxString& summary) {
    m_summary = summary;
    m_running = false;
    m_cancel = nullptr;
    if (m_progressStrip) m_progressStrip->Hide();
    Layout();
    m_widestRow = std::max(m_widestRow, summary.length());
    UpdateRowCount();
}

void PanOutputSearch::UpdateRowCount() {
    m_rowCountPending = false;
    if (!m_list) return;
    const long rows = GetRowCount();
    if (rows > 0 && m_list->UseRowFont()) m_charWidth = 0;
    if (m_list->GetItemCount() != rows) m_list->SetItemCount(rows);
    // One column as wide as the widest row (a fixed-width font) or the list.
    if (m_charWidth <= 0) m_charWidth = std::max(1, m_list->GetCharWidth());
    const int width =
        std::max(m_list->GetClientSize().x, static_cast<int>(std::min<size_t>(m_widestRow, 100000)) * m_charWidth + 16);
    if (m_list->GetColumnWidth(0) != width) m_list->SetColumnWidth(0, width);
    m_list->Refresh();
}

long PanOutputSearch::GetRowCount() const {
    return BannerRows() + static_cast<long>(m_hitCount) + (m_summary.empty() ? 0 : 1);
}

bool PanOutputSearch::IsHitRow(long row) const {
    return row >= BannerRows() && row < BannerRows() + static_cast<long>(m_hitCount);
}

const SearchFileHits* PanOutputSearch::FileOfHit(size_t index, size_t& hitInFile) const {
    if (index >= m_hitCount || m_firstHit.empty()) return nullptr;
    const auto it = std::upper_bound(m_firstHit.begin(), m_firstHit.end(), index) - 1;
    const size_t file = static_cast<size_t>(it - m_firstHit.begin());
    hitInFile = index - *it;
    return m_files[file].get();
}

OutputSearchLine PanOutputSearch::GetRecord(long row) const {
    OutputSearchLine record;
    if (!IsHitRow(row)) return record;
    size_t k = 0;
    const SearchFileHits* file = FileOfHit(static_cast<size_t>(row - BannerRows()), k);
    if (!file) return record;
    const SearchHit& hit = file->hits[k];
    record.lineKind = OutputSearchLine::kHit;
    record.filePath = file->path;
    record.hitPosition = hit.position;
    record.hitLength = hit.length;
    record.tickCount = file->tickCount;
    return record;
}

wxString PanOutputSearch::GetRowText(long row) const {
    if (row < 0 || row >= GetRowCount()) return wxString();
    if (row < BannerRows()) return m_banner;
    if (!IsHitRow(row)) return m_summary;
    size_t k = 0;
    const SearchFileHits* file = FileOfHit(static_cast<size_t>(row - BannerRows()), k);
    if (!file) return wxString();
    return FormatSearchHitRow(*file, file->hits[k]);
}

wxString PanOutputSearch::GetDisplayText(long row) const { return OneLine(GetRowText(row)); }

bool PanOutputSearch::NavigateToHit(long row) {
    const OutputSearchLine record = GetRecord(row);
    if (record.lineKind != OutputSearchLine::kHit) return false;
    TovView* view = DocManagerSearchHost().OpenDocumentFile(record.filePath);
    if (!view || !view->GetStc()) {
        GetDocumentPrompt().Report("Error: Search result file not exist.", wxString(), wxICON_ERROR);
        return false;
    }
    view->GotoTrackedPosition(record.hitPosition, record.tickCount);
    CScintillaCtrl& ctrl = view->GetCtrl();
    const int caret = ctrl.GetCurrentPos();
    ctrl.SetSel(caret, caret + record.hitLength);
    view->EnsureLineVisible(caret);
    view->EnsureLineVisible(caret + record.hitLength);
    view->GetStc()->SetFocus();
    return true;
}

void PanOutputSearch::SetHighlightedRow(long row) {
    if (row == m_highlightedRow) return;
    const long old = m_highlightedRow;
    m_highlightedRow = row;
    if (old >= 0 && old < m_list->GetItemCount()) m_list->RefreshItem(old);
    if (row >= 0 && row < m_list->GetItemCount()) m_list->RefreshItem(row);
}

void PanOutputSearch::ClearResults() {
    if (m_running && m_cancel) m_cancel();
    m_files.clear();
    m_firstHit.clear();
    m_hitCount = 0;
    m_widestRow = 0;
    m_banner.clear();
    m_summary.clear();
    m_highlightedRow = -1;
    m_list->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    UpdateRowCount();
}

wxString PanOutputSearch::GetProgressText() const {
    return m_progressStrip && m_progressStrip->IsShown() ? m_progressText->GetLabel() : wxString();
}
