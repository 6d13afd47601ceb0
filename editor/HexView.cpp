#include "editor/HexView.h"

#include "core/CommandIds.h"
#include "core/Paths.h"
#include "editor/ChildFrame.h"
#include "editor/DocEnumeration.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "editor/FrameHost.h"
#include "core/AppSettings.h"
#include "platform/KeyInput.h"
#include "platform/FileNames.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/filename.h>
#include <wx/fontenum.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

wxIMPLEMENT_DYNAMIC_CLASS(CHexView, wxView);

namespace {

const int kBytesPerLine = 16;
const char kNoPrintInHexView[] =
    "The hex view cannot be printed or exported: switch to the text view first (View > Switch to Text View).";
const size_t kTextColumn = 61;

// The dump's text column as it can be drawn: the byte's own character, and "."
// for control codes, which a font has no glyph for.
wxString Displayable(const std::string& line)
{
    wxString text;
    text.reserve(line.size());
    for (unsigned char c : line)
        text += (c < 0x20 || (c >= 0x7F && c < 0xA0)) ? wxUniChar('.') : wxUniChar(static_cast<unsigned>(c));
    return text;
}

// No write permission for anyone: the file's read-only attribute.
bool IsReadOnlyFile(const wxString& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms p = fs::status(platform::PathBytes(path), ec).permissions();
    if (ec)
        return true;
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

}  // namespace

class CHexView::Canvas : public wxWindow {
public:
    Canvas(CHexView* view, wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), parent->GetClientSize(),
                   wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
          m_view(view)
    {
        SetBackgroundColour(*wxWHITE);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            m_view->OnDraw(&dc);
        });
        // The whole canvas is drawn again after a size change: the scroll bar
        // and the top line only follow the new height here.
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            m_view->UpdateScrollBar();
            m_view->ScrollToLine(static_cast<int>(m_view->m_topOffset / kBytesPerLine), false);
            e.Skip();
        });
        Bind(wxEVT_SCROLLWIN_TOP, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_BOTTOM, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_LINEUP, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_LINEDOWN, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_PAGEUP, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_PAGEDOWN, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_THUMBTRACK, &CHexView::OnScroll, view);
        Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &CHexView::OnScroll, view);
        Bind(wxEVT_KEY_DOWN, &CHexView::OnKeyDown, view);
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            m_view->OnCanvasFocus();
            e.Skip();
        });
    }

private:
    CHexView* m_view;
};

CHexView::CHexView()
{
    // The bytes shown here are not edited: Undo and Redo have nothing to take back.
    for (int id : {cmd::ID_EDIT_UNDO, cmd::ID_EDIT_REDO, static_cast<int>(wxID_UNDO), static_cast<int>(wxID_REDO)})
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
    // Printing and exporting take the document's text, which the text view
    // holds: here they are greyed out, and a road that reaches them all the
    // same (the Opened Files pane's menu) is told why in the status bar.
    for (int id : {cmd::ID_FILE_PRINT, cmd::ID_FILE_PRINT_PREVIEW, cmd::ID_EXPORT_RTF, cmd::ID_EXPORT_HTML,
                   cmd::ID_EXPORT_XML}) {
        Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, id);
        Bind(wxEVT_MENU, [](wxCommandEvent&) { TovView::ShowStatusText(kNoPrintInHexView); }, id);
    }
}

CHexView::~CHexView()
{
    if (TovDoc* doc = GetTovDoc()) {
        if (doc->GetHexView() == this)
            doc->SetHexView(nullptr);
    }
    if (wxWindow* canvas = m_canvas.get())
        canvas->Destroy();
}

TovDoc* CHexView::GetTovDoc() const { return wxDynamicCast(GetDocument(), TovDoc); }

bool CHexView::OnCreate(wxDocument* doc, long)
{
    wxWindow* host = CChildFrame::HostView(*this, doc, GetFrameHost() ? GetFrameHost()->GetDocumentParent() : nullptr);
    if (!host) {
        auto* frame = new wxDocChildFrame(doc, this, nullptr, wxID_ANY, doc ? doc->GetUserReadableName() : wxString());
        SetFrame(frame);
        host = frame;
    }
    m_canvas = new Canvas(this, host);
    if (wxWindow* frame = GetFrame())
        frame->Show();
    return true;
}

void CHexView::OnInitialUpdate()
{
    // "Courier" where it exists, else the system's monospace face.
    wxFontInfo info(10);
    info.Family(wxFONTFAMILY_TELETYPE);
    if (wxFontEnumerator::IsValidFacename("Courier"))
        info.FaceName("Courier");
    m_font = wxFont(info);
    if (wxWindow* canvas = m_canvas.get()) {
        wxClientDC dc(canvas);
        dc.SetFont(m_font);
        m_lineHeight = std::max(1, dc.GetCharHeight());
    }
    OnUpdate(nullptr, nullptr);
}

void CHexView::OnUpdate(wxView*, wxObject*)
{
    const TovDoc* doc = GetTovDoc();
    const size_t length = doc ? doc->GetRawBytes().size() : 0;
    m_totalLines = std::max<int>(1, static_cast<int>((length + kBytesPerLine - 1) / kBytesPerLine));
    UpdateScrollBar();
    ScrollToLine(static_cast<int>(m_topOffset / kBytesPerLine));
    if (wxWindow* canvas = m_canvas.get())
        canvas->Refresh();
}

void CHexView::OnCanvasFocus()
{
    // Bytes have no symbols: the Outline pane empties while the hex view has the focus.
    CAppSettings* settings = GetAppSettings();
    IFrameHost* host = GetFrameHost();
    if (settings && settings->autoShow && host)
        host->ShowOutlineEmpty(false);
    // Why Print and Export are greyed out.
    TovView::ShowStatusText(kNoPrintInHexView);
}

void CHexView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView)
{
    if (activate && m_canvas.get())
        platform::GiveFocus(m_canvas.get());
    if (!activate) {
        // Why Print and Export were greyed out no longer holds for the next document.
        auto* frame = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame);
        if (frame && frame->GetStatusBar() && frame->GetStatusBar()->GetStatusText(0) == kNoPrintInHexView)
            frame->SetStatusText(wxEmptyString, 0);
    }
    wxView::OnActivateView(activate, activeView, deactiveView);
}

int CHexView::MaxTopLine() const
{
    const int page = std::max(1, m_linesOnScreen - 1);
    return std::max(0, m_totalLines - page);
}

void CHexView::UpdateScrollBar()
{
    wxWindow* canvas = m_canvas.get();
    if (!canvas)
        return;
    const int height = canvas->GetClientSize().y;
    m_linesOnScreen = std::min(m_totalLines, (height + m_lineHeight - 1) / m_lineHeight);
    const int page = std::max(1, m_linesOnScreen - 1);
    const int position = static_cast<int>(m_topOffset / kBytesPerLine);
    // The toolkit lays the window out again on every change of its scroll bar,
    // even to the same values, and that draws it again.
    if (canvas->GetScrollThumb(wxVERTICAL) == page && canvas->GetScrollRange(wxVERTICAL) == m_totalLines &&
        canvas->GetScrollPos(wxVERTICAL) == position)
        return;
    canvas->SetScrollbar(wxVERTICAL, position, page, m_totalLines);
}

void CHexView::ScrollToLine(int line, bool redraw)
{
    line = std::clamp(line, 0, MaxTopLine());
    const uint64_t offset = static_cast<uint64_t>(line) * kBytesPerLine;
    wxWindow* canvas = m_canvas.get();
    if (canvas && canvas->GetScrollPos(wxVERTICAL) != line)
        canvas->SetScrollPos(wxVERTICAL, line);
    if (offset != m_topOffset) {
        m_topOffset = offset;
        if (canvas && redraw)
            canvas->Refresh();
    }
}

void CHexView::OnScroll(wxScrollWinEvent& event)
{
    const int top = static_cast<int>(m_topOffset / kBytesPerLine);
    const int page = std::max(1, m_linesOnScreen - 1);
    const wxEventType type = event.GetEventType();
    int line = top;
    if (type == wxEVT_SCROLLWIN_TOP)
        line = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        line = MaxTopLine();
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        line = top - 1;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        line = top + 1;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        line = top - page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        line = top + page;
    else
        line = event.GetPosition();  // thumb positions count whole lines
    ScrollToLine(line);
}

void CHexView::OnKeyDown(wxKeyEvent& event)
{
    wxEventType type = wxEVT_NULL;
    switch (event.GetKeyCode()) {
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: type = wxEVT_SCROLLWIN_PAGEUP; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: type = wxEVT_SCROLLWIN_PAGEDOWN; break;
    case WXK_END: case WXK_NUMPAD_END: type = wxEVT_SCROLLWIN_BOTTOM; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: type = wxEVT_SCROLLWIN_TOP; break;
    case WXK_UP: case WXK_NUMPAD_UP: type = wxEVT_SCROLLWIN_LINEUP; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: type = wxEVT_SCROLLWIN_LINEDOWN; break;
    default:
        event.Skip();  // shortcuts of the menus still work here
        return;
    }
    wxScrollWinEvent scroll(type, 0, wxVERTICAL);
    OnScroll(scroll);
}

std::string CHexView::FormatLine(const unsigned char* bytes, size_t count, uint64_t offset)
{
    if (count == 0)
        return std::string();
    count = std::min<size_t>(count, kBytesPerLine);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%06llx   ", static_cast<unsigned long long>(offset));
    std::string line = buffer;
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, " %02x", bytes[i]);
        line += buffer;
    }
    // Offsets of ten digits and more (64 GiB on) push the text on, after one blank.
    line.append(line.size() < kTextColumn ? kTextColumn - line.size() : 1, ' ');
    line.append(reinterpret_cast<const char*>(bytes), count);
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\t')
            c = '.';
    }
    return line;
}

std::vector<wxString> CHexView::GetShownLines()
{
    std::vector<wxString> lines;
    const TovDoc* doc = GetTovDoc();
    if (!doc)
        return lines;
    const std::string& raw = doc->GetRawBytes();
    const auto* data = reinterpret_cast<const unsigned char*>(raw.data());
    for (int i = 0; i < m_linesOnScreen; ++i) {
        const size_t offset = static_cast<size_t>(m_topOffset) + static_cast<size_t>(kBytesPerLine) * i;
        const size_t count = offset < raw.size() ? std::min<size_t>(kBytesPerLine, raw.size() - offset) : 0;
        lines.push_back(Displayable(FormatLine(data + std::min(offset, raw.size()), count, offset)));
    }
    return lines;
}

// Draws what the size and scroll handlers worked out; it changes nothing of
// the window, so that a paint never leads to another.
void CHexView::OnDraw(wxDC* dc)
{
    if (m_font.IsOk())
        dc->SetFont(m_font);
    dc->SetTextForeground(*wxBLACK);
    int y = 0;
    for (const wxString& line : GetShownLines()) {
        dc->DrawText(line, 10, y);
        y += m_lineHeight;
    }
}

bool CHexView::SaveRawData()
{
    TovDoc* doc = GetTovDoc();
    if (!doc)
        return false;
    wxString path = doc->GetFilename();
    wxString trimmed = path;
    trimmed.Trim(true).Trim(false);
    bool chosen = false;
    if (trimmed.empty() || !wxFileExists(path) || IsReadOnlyFile(path)) {
        const wxString folder = trimmed.empty() ? ChooseDialogFolder(GetMyDocumentsAppFolder(), GetActiveDocumentFolder())
                                               : wxFileName(path).GetPath();
        const wxString picked = GetDocumentPrompt().AskSavePath("Save As", folder, doc->GetProposedSaveName());
        if (picked.empty())
            return false;
        path = picked;
        chosen = true;
    }
    wxString error;
    if (!doc->SaveRawBytes(path, &error)) {
        GetDocumentPrompt().Report("Error: Unable to save file" + (error.empty() ? wxString() : "\n" + error),
                                   wxString(), wxICON_ERROR);
        return false;
    }
    if (chosen)
        doc->SetPathName(path, true);
    doc->SetModified(0);
    return true;
}
