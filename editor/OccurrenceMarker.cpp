// TovView: the occurrence marker and the view's idle work. While text is
// selected, every occurrence of it is marked in idle time, at most once per
// interval; the wrap mode follows the setting.
#include "editor/TovView.h"

#include "core/AppSettings.h"

#include <chrono>

namespace {

constexpr long long kOccurrenceIntervalMs = 1500;

long long SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

void TovView::OnIdle() {
    if (!GetStc()) return;
    if (!m_idleBound) {
        // The first idle call starts the clock; later ones are woken by a timer
        // so that a pending marking runs even when no other event arrives.
        m_idleBound = true;
        m_idleWakeTimer.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
    }
    CAppSettings* settings = GetAppSettings();
    const long long now = SteadyMs();
    if (m_occurrenceTimeMs < 0) m_occurrenceTimeMs = now;
    if (settings && settings->showOccurrenceMarker) {
        if (m_occurrenceTimeMs + kOccurrenceIntervalMs < now) {
            MarkOccurrencesOfSelection();
            m_occurrenceTimeMs = SteadyMs();
        }
        ScheduleIdleWake();
    }
    if (settings && Send(SCI_GETWRAPMODE) != settings->wrapFile) Send(SCI_SETWRAPMODE, static_cast<uptr_t>(settings->wrapFile));
}

void TovView::ScheduleIdleWake() {
    if (!m_idleWakeTimer.IsRunning()) m_idleWakeTimer.StartOnce(static_cast<int>(kOccurrenceIntervalMs) + 50);
}

void TovView::MarkOccurrencesOfSelection() {
    if (!GetStc() || Send(SCI_SELECTIONISRECTANGLE)) return;
    CScintillaCtrl& ctrl = GetCtrl();
    const std::string bytes = ctrl.GetTextRangeBytes(ctrl.GetSelectionStart(), ctrl.GetSelectionEnd());
    const wxString text = ctrl.CodePageToWide(bytes.data(), static_cast<int>(bytes.size()));
    if (text.empty() || text == m_lastOccurrenceText) return;
    const int count = MarkOccurrences(-1, bytes, QFIND_MATCHCASE, -1);
    m_lastOccurrenceText = text;
    if (count <= 1) ClearOccurrenceMarks();
}
