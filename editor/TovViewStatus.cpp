// TovView: the Toggle Bookmark entry point, the end-of-line menu checks, the zoom
// commands and the width of the line-number margin.
#include "editor/TovView.h"

#include "core/CommandIds.h"

#include <algorithm>

namespace {

// Scintilla's line-number style, whose font measures the digits for the margin.
constexpr int kLineNumberStyle = 33;

// Counts the digits of a non-negative value: 9 gives 1, 1234 gives 4; values below 10, negatives
// included, give 1.
int DecimalDigits(long value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

}  // namespace

TovView::StatusCommandBinder::StatusCommandBinder(TovView* view) {
    // Zoom in, zoom out and restore are bound as one ID range; any other ID in that range reaches
    // the default case and is skipped.
    view->Bind(wxEVT_MENU, &TovView::OnStatusCommand, view, cmd::ID_ZOOM_IN, cmd::ID_ZOOM_RESTORE);
    view->Bind(wxEVT_MENU, &TovView::OnStatusCommand, view, cmd::ID_TOGGLE_BOOKMARK);
    view->Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateEolCommand, view, cmd::ID_EOL_DOS, cmd::ID_EOL_MAC);
    view->Bind(wxEVT_UPDATE_UI, [view](wxUpdateUIEvent& event) { view->OnUpdateToggleBookmark(event); },
               cmd::ID_TOGGLE_BOOKMARK);
}

void TovView::OnStatusCommand(wxCommandEvent& event) {
    if (!GetStc()) return;
    switch (event.GetId()) {
    case cmd::ID_ZOOM_IN: Send(SCI_ZOOMIN); break;
    case cmd::ID_ZOOM_OUT: Send(SCI_ZOOMOUT); break;
    // A zoom of 0 is the normal size.
    case cmd::ID_ZOOM_RESTORE: Send(SCI_SETZOOM, 0); break;
    case cmd::ID_TOGGLE_BOOKMARK: ToggleBookmark(); break;
    default: event.Skip(); break;
    }
}

void TovView::OnUpdateEolCommand(wxUpdateUIEvent& event) {
    if (!GetStc()) return;
    // Enabled again after the frame greyed them while no document was open.
    event.Enable(true);
    // Scintilla numbers the line-end modes CRLF 0, CR 1 and LF 2, which is why the Unix and Mac
    // checks look swapped.
    const int mode = static_cast<int>(Send(SCI_GETEOLMODE));
    switch (event.GetId()) {
    case cmd::ID_EOL_DOS: event.Check(mode == 0); break;
    case cmd::ID_EOL_UNIX: event.Check(mode == 2); break;
    case cmd::ID_EOL_MAC: event.Check(mode == 1); break;
    default: break;
    }
}

void TovView::ToggleBookmark() {}

void TovView::OnUpdateToggleBookmark(wxUpdateUIEvent& event) { event.Enable(true); }

void TovView::OnUpdateZoomPane(wxUpdateUIEvent&) {}

void TovView::UpdateLineNumberMargin() {
    if (!GetStc()) return;
    // The view's copy of the setting: ShowLineNumbersInAllViews writes it for
    // every view, the initial update takes it from the settings.
    if (!m_lineNumbersShown) {
        Send(SCI_SETMARGINWIDTHN, 0, 0);
        return;
    }
    const int digits = DecimalDigits(static_cast<long>(Send(SCI_GETLINECOUNT)));
    const int zoom = static_cast<int>(Send(SCI_GETZOOM));
    const int nine = static_cast<int>(Send(SCI_TEXTWIDTH, kLineNumberStyle, reinterpret_cast<sptr_t>("9")));
    // With 1500 lines, a digit 8 pixels wide and zoom 0, the margin is 4 × 8 + 2 + 4 = 38 pixels.
    Send(SCI_SETMARGINWIDTHN, 0, digits * nine + std::max(zoom, 2) + 4);
}

// Zooming changes the digit width, so the margin is measured again.
void TovView::OnZoom(wxStyledTextEvent&) { UpdateLineNumberMargin(); }

void TovView::BindPendingLine() {
    wxStyledTextCtrl* stc = GetStc();
    if (!stc) return;
    // The jump to a pending line waits until the control is larger than 10 pixels both ways; -1
    // means no line is pending, and Skip lets normal sizing go on.
    stc->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize size = event.GetSize();
        if (size.x > 10 && size.y > 10 && m_pendingLine >= 0) {
            Send(SCI_GOTOLINE, static_cast<uptr_t>(m_pendingLine));
            m_pendingLine = -1;
        }
    });
}
