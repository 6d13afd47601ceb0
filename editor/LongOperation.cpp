/*
 * Runs progress reporting and event pumping for long operations on the main thread. Operations
 * nest as a stack: each constructor makes itself current and keeps the previous one in m_outer,
 * and each destructor restores it, so inner operations must end before outer ones. Step() waits
 * for the show delay, then at most once per event interval writes the percentage to the frame host
 * and yields the event loop. During that yield, one shared guard, created on first use, drops
 * input. It is deleted only when the outermost operation ends.
 */
#include "editor/LongOperation.h"

#include "controls/NestedLoopGuard.h"
#include "editor/FrameHost.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>

namespace {

// The steady clock is used so that changes to the wall clock never shorten or stretch the delays.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The innermost running operation; the outer ones are reached through each operation's m_outer.
LongOperation* g_current = nullptr;
int g_showDelay = 500;
int g_eventInterval = 100;

std::function<void(LongOperation&)>& StepHook() {
    static std::function<void(LongOperation&)> hook;
    return hook;
}

// While the window's events are processed in the middle of an operation,
// nothing may start that touches the documents: only the Cancel button, Escape
// and painting get through.
class OperationGuard : public NestedLoopGuard {
public:
    void SetCancelButton(wxWindow* button) { m_cancelButton = button; }
    bool active = false;

protected:
    // The guard holds events back only during ProcessEvents' yield, and only while an operation
    // exists.
    bool IsHolding() const override { return active && LongOperation::Current(); }
    void OnCloseRequest() override { LongOperation::Current()->Cancel(); }
    bool DropsInput(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK || type == wxEVT_CHAR || type == wxEVT_KEY_UP) {
            LongOperation* op = LongOperation::Current();
            auto& key = static_cast<wxKeyEvent&>(event);
            // Escape cancels on press or char, not on release; every key event is dropped either
            // way.
            if (type != wxEVT_KEY_UP && key.GetKeyCode() == WXK_ESCAPE && op->IsCancellable()) op->Cancel();
            return true;
        }
        if (IsMouseClick(type) || type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW ||
            type == wxEVT_CONTEXT_MENU || type == wxEVT_MENU || type == wxEVT_BUTTON)
            return !m_cancelButton || event.GetEventObject() != m_cancelButton;
        return false;
    }

private:
    wxWindow* m_cancelButton = nullptr;
};

OperationGuard* g_guard = nullptr;

}  // namespace

LongOperation::LongOperation(const wxString& caption, bool cancellable)
    : m_caption(caption), m_cancellable(cancellable), m_start(NowMs()), m_outer(g_current) {
    g_current = this;
}

LongOperation::~LongOperation() {
    g_current = m_outer;
    if (m_shown) {
        if (IFrameHost* host = GetFrameHost()) {
            if (m_cancellable) host->ShowProgressCancel(nullptr);
            // Puts back the outer operation's caption if it is on show; otherwise clears the
            // progress text.
            host->ShowProgress(m_outer && m_outer->m_shown ? m_outer->m_caption : wxString());
        }
    }
    // The closes and deferred calls held back are made again, now that nothing
    // is half done (also when only an inner operation showed its progress).
    if (m_outer || !g_guard) return;
    delete g_guard;
    g_guard = nullptr;
}

LongOperation* LongOperation::Current() { return g_current; }

void LongOperation::EndCancellable() {
    if (!m_cancellable) return;
    m_cancellable = false;
    m_cancelButton = nullptr;
    // The guard holds the innermost operation's button, so it is only changed when this operation
    // is the current one.
    if (g_guard && g_current == this) g_guard->SetCancelButton(nullptr);
    if (m_shown)
        if (IFrameHost* host = GetFrameHost()) host->ShowProgressCancel(nullptr);
}

void LongOperation::SetShowDelay(int milliseconds, int eventInterval) {
    g_showDelay = std::max(0, milliseconds);
    g_eventInterval = std::max(0, eventInterval);
}

void LongOperation::SetStepHook(std::function<void(LongOperation&)> hook) { StepHook() = std::move(hook); }

bool LongOperation::Step(std::uint64_t done, std::uint64_t total) {
    if (m_cancelled) return false;
    const std::int64_t now = NowMs();
    if (now - m_start < g_showDelay) return true;
    // With a 500 ms delay and a 100 ms interval, a step at 520 ms shows and yields, one at 580 ms
    // only returns, and one at 630 ms yields again.
    if (m_shown && now - m_lastEvents < g_eventInterval) return !m_cancelled;
    m_lastEvents = now;
    Show(done, total);
    ProcessEvents();
    return !m_cancelled;
}

void LongOperation::Show(std::uint64_t done, std::uint64_t total) {
    IFrameHost* host = GetFrameHost();
    if (!host) return;
    // The cancel button is created on the first show only.
    if (!m_shown && m_cancellable) m_cancelButton = host->ShowProgressCancel([this] { Cancel(); });
    m_shown = true;
    // For example, done 3 of total 8 gives 37; a total of 0 gives 0, and the result is capped at
    // 100.
    const int percent = total ? static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total)) : 0;
    // m_lastPercent starts at -1, so the first show always writes the text.
    if (percent == m_lastPercent) return;
    m_lastPercent = percent;
    host->ShowProgress(wxString::Format("%s %d%%", m_caption, percent));
}

void LongOperation::ProcessEvents() {
    if (!m_shown) return;
    if (!g_guard) g_guard = new OperationGuard;
    g_guard->SetCancelButton(m_cancelButton);
    // The previous state is restored afterwards, so a nested call does not switch the guard off
    // for the outer one.
    const bool wasActive = g_guard->active;
    g_guard->active = true;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // The yield is skipped when the loop is already yielding.
    if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    // What a test does here stands for what a user does while the events are
    // processed, so it meets the same guard.
    if (StepHook()) StepHook()(*this);
    g_guard->active = wasActive;
}
