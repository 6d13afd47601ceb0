#include "search/PanOutputSearch.h"

#include "editor/DocumentModification.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovView.h"
#include "search/SearchHost.h"

#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stc/stc.h>

namespace {

// The band over the highlighted line: dark grey at alpha 100 over the white page.
const wxColour kBandColour(173, 173, 173);

wxColour StyleColour(int style)
{
    switch (style) {
    case 1: return wxColour(0, 128, 0);
    case 2: return wxColour(0, 0, 128);
    case 3: return wxColour(128, 0, 0);
    default: return *wxBLACK;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// COutputBaseEdit

COutputBaseEdit::COutputBaseEdit(wxWindow* parent)
    : wxTextCtrl(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(50, 50),
                 wxTE_MULTILINE | wxTE_RICH2 | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL | wxTE_NOHIDESEL)
{
    SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier"));
    // Read-only text keeps the colours of an editable one.
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_CONTEXT_MENU, &COutputBaseEdit::OnContextMenu, this);
    Bind(wxEVT_CHAR, &COutputBaseEdit::OnChar, this);
}

void COutputBaseEdit::Clear()
{
    const bool readOnly = !IsEditable();
    SetEditable(true);
    wxTextCtrl::Clear();
    if (readOnly)
        SetEditable(false);
    m_protectedLength = 0;
}

bool COutputBaseEdit::SelectionStartsBeforePrefix()
{
    long from = 0, to = 0;
    GetSelection(&from, &to);
    return from < m_protectedLength;
}

bool COutputBaseEdit::IsOutputCommandEnabled(int id)
{
    long from = 0, to = 0;
    GetSelection(&from, &to);
    const bool hasSelection = from != to;
    switch (id) {
    case ID_OUTPUT_COPY: return hasSelection;
    case ID_OUTPUT_CUT:
    case ID_OUTPUT_DELETE: return hasSelection && from >= m_protectedLength && IsEditable();
    case ID_OUTPUT_PASTE: return from >= m_protectedLength && IsEditable();
    case ID_OUTPUT_SELECT_ALL:
    case ID_OUTPUT_CLEAR: return true;
    default: return false;
    }
}

void COutputBaseEdit::DoOutputCommand(int id)
{
    if (!IsOutputCommandEnabled(id))
        return;
    switch (id) {
    case ID_OUTPUT_COPY: Copy(); break;
    case ID_OUTPUT_CUT: Cut(); break;
    case ID_OUTPUT_PASTE: Paste(); break;
    case ID_OUTPUT_DELETE: {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        Remove(from, to);
        break;
    }
    case ID_OUTPUT_SELECT_ALL: SelectAll(); break;
    case ID_OUTPUT_CLEAR: Clear(); break;
    default: break;
    }
}

void COutputBaseEdit::OnContextMenu(wxContextMenuEvent& event)
{
    wxMenu menu;
    menu.Append(ID_OUTPUT_CLEAR, "Clear");
    menu.AppendSeparator();
    menu.Append(ID_OUTPUT_CUT, "Cut");
    menu.Append(ID_OUTPUT_COPY, "Copy");
    menu.Append(ID_OUTPUT_PASTE, "Paste");
    menu.Append(ID_OUTPUT_DELETE, "Delete");
    menu.AppendSeparator();
    menu.Append(ID_OUTPUT_SELECT_ALL, "Select All");
    for (int id : {ID_OUTPUT_CLEAR, ID_OUTPUT_CUT, ID_OUTPUT_COPY, ID_OUTPUT_PASTE, ID_OUTPUT_DELETE,
                   ID_OUTPUT_SELECT_ALL})
        menu.Enable(id, IsOutputCommandEnabled(id));
    wxPoint at = event.GetPosition();
    if (at == wxDefaultPosition) {
        // From the keyboard: at the selection start.
        long from = 0, to = 0;
        GetSelection(&from, &to);
        long x = 0, y = 0;
        at = PositionToXY(from, &x, &y) ? wxPoint(0, static_cast<int>(y) * GetCharHeight()) : wxPoint(0, 0);
    } else {
        at = ScreenToClient(at);
    }
    const int chosen = GetPopupMenuSelectionFromUser(menu, at);
    if (chosen != wxID_NONE)
        DoOutputCommand(chosen);
}

void COutputBaseEdit::OnChar(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    long from = 0, to = 0;
    GetSelection(&from, &to);
    if (from < m_protectedLength && key != WXK_LEFT && key != WXK_RIGHT && key != WXK_UP && key != WXK_DOWN &&
        key != WXK_HOME && key != WXK_END && key != WXK_PAGEUP && key != WXK_PAGEDOWN && !event.ControlDown())
        return;
    if (key == WXK_BACK && from == m_protectedLength && from == to)
        return;
    event.Skip();
}

// ---------------------------------------------------------------------------
// COutputSearchEdit

COutputSearchEdit::COutputSearchEdit(wxWindow* parent, PanOutputSearch* owner)
    : COutputBaseEdit(parent), m_owner(owner)
{
    Bind(wxEVT_LEFT_DCLICK, &COutputSearchEdit::OnDoubleClick, this);
}

void COutputSearchEdit::Clear()
{
    m_highlightedLine = -1;
    if (m_owner)
        m_owner->ClearSearchLines();
    COutputBaseEdit::Clear();
}

void COutputSearchEdit::SetHighlightedLine(int line)
{
    auto lineRange = [this](int l, long& from, long& to) {
        from = XYToPosition(0, l);
        const int length = GetLineLength(l);
        if (from < 0 || length < 0)
            return false;
        to = from + length;
        return true;
    };
    long from = 0, to = 0;
    if (m_highlightedLine >= 0 && lineRange(m_highlightedLine, from, to))
        SetStyle(from, to, wxTextAttr(wxNullColour, GetBackgroundColour()));
    m_highlightedLine = line;
    if (line >= 0 && lineRange(line, from, to))
        SetStyle(from, to, wxTextAttr(wxNullColour, kBandColour));
    Refresh();
}

void COutputSearchEdit::OnDoubleClick(wxMouseEvent&)
{
    // Not passed on: no word selection. The first click of the two placed the caret.
    if (!m_owner || !m_owner->NavigateToHit())
        return;
    long from = 0, to = 0;
    GetSelection(&from, &to);
    long x = 0, y = 0;
    if (PositionToXY(from, &x, &y))
        SetHighlightedLine(static_cast<int>(y));
}

// ---------------------------------------------------------------------------
// PanOutputBase

PanOutputBase::PanOutputBase(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
}

bool PanOutputBase::CreateOutputEdit()
{
    return true;
}

void PanOutputBase::FinishCreate()
{
    if (!m_edit)
        return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_edit, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) {
        if (m_edit)
            m_edit->SetFocus();
    });
}

void PanOutputBase::AppendText(const wxString& text, int style)
{
    if (!m_edit || text.empty())
        return;
    std::lock_guard<std::mutex> lock(m_appendLock);
    wxString body = text;
    body.Replace("\r\n", "\n");
    wxTextAttr attr(StyleColour(style), m_edit->GetBackgroundColour());
    if (style == 2)
        attr.SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier"));
    m_edit->SetDefaultStyle(attr);
    m_edit->AppendText(body);
    // The end stays in sight, each line from its beginning.
    const int lines = m_edit->GetNumberOfLines();
    const long lastLineStart = m_edit->XYToPosition(0, lines > 0 ? lines - 1 : 0);
    if (lastLineStart >= 0)
        m_edit->SetInsertionPoint(lastLineStart);
}

// ---------------------------------------------------------------------------
// PanOutputSearch

PanOutputSearch::PanOutputSearch(wxWindow* parent, wxWindowID id) : PanOutputBase(parent, id)
{
    CreateOutputEdit();
    FinishCreate();
}

bool PanOutputSearch::CreateOutputEdit()
{
    m_edit = new COutputSearchEdit(this, this);
    return true;
}

COutputSearchEdit* PanOutputSearch::GetSearchEdit() const
{
    return static_cast<COutputSearchEdit*>(m_edit);
}

bool PanOutputSearch::AddSearchLine(int kind, const wxString& path, int position, int length, int index)
{
    OutputSearchLine record;
    record.lineKind = kind;
    record.filePath = path;
    record.hitPosition = position;
    record.hitLength = length;
    record.tickCount = DocumentModification::Now();
    if (index < 0 || index > static_cast<int>(m_lines.size())) {
        m_lines.push_back(record);
        return true;
    }
    if (index == static_cast<int>(m_lines.size()))
        return false;
    m_lines[static_cast<size_t>(index)] = record;
    return true;
}

void PanOutputSearch::ClearSearchLines()
{
    m_lines.clear();
}

void PanOutputSearch::ClearText()
{
    if (auto* edit = GetSearchEdit()) {
        edit->SetHighlightedLine(-1);
        edit->COutputBaseEdit::Clear();
    }
}

void PanOutputSearch::BeginBuffer()
{
    m_buffer = wxString();
}

void PanOutputSearch::AppendToBuffer(const wxString& text)
{
    if (!m_buffer) {
        AppendText(text, 0);
        return;
    }
    *m_buffer += text;
    if (m_buffer->length() > 4096) {
        AppendText(*m_buffer, 0);
        m_buffer->clear();
    }
}

void PanOutputSearch::FlushBuffer()
{
    if (m_buffer && !m_buffer->empty())
        AppendText(*m_buffer, 0);
    m_buffer.reset();
}

bool PanOutputSearch::NavigateToHit()
{
    if (!m_edit)
        return false;
    long from = 0, to = 0;
    m_edit->GetSelection(&from, &to);
    long x = 0, y = 0;
    if (!m_edit->PositionToXY(from, &x, &y))
        return false;
    if (y < 0 || y >= static_cast<long>(m_lines.size()))
        return false;
    const OutputSearchLine record = m_lines[static_cast<size_t>(y)];
    if (record.lineKind != OutputSearchLine::kHit)
        return false;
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
