#include "editor/LongOperation.h"

#include "editor/FrameHost.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

LongOperation* g_current = nullptr;
int g_showDelay = 500;
int g_eventInterval = 100;

std::function<void(LongOperation&)>& StepHook() {
    static std::function<void(LongOperation&)> hook;
    return hook;
}

bool IsMouseEvent(wxEventType type) {
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_UP || type == wxEVT_AUX2_DOWN || type == wxEVT_AUX2_UP ||
           type == wxEVT_MOTION || type == wxEVT_MOUSEWHEEL || type == wxEVT_ENTER_WINDOW ||
           type == wxEVT_LEAVE_WINDOW;
}

// While the window's events are processed in the middle of an operation,
// nothing may start that touches the documents: only the Cancel button, Escape
// and painting get through. A window asked to close stays open until the
// operation has returned, then is asked again. Only the windows that were there
// when the guard was set up are guarded: one that opens later (a message shown
// meanwhile) is used as ever.
class OperationGuard : public wxEventFilter {
public:
    OperationGuard() {
        for (wxWindow* window : wxTopLevelWindows) m_guarded.emplace_back(window);
        wxEvtHandler::AddFilter(this);
    }
    ~OperationGuard() override { wxEvtHandler::RemoveFilter(this); }

    void SetCancelButton(wxWindow* button) { m_cancelButton = button; }
    // Windows whose close was held back, with whether it was forced.
    std::vector<std::pair<wxWeakRef<wxWindow>, bool>> heldCloses;
    bool active = false;

    int FilterEvent(wxEvent& event) override {
        LongOperation* op = LongOperation::Current();
        if (!active || !op) return Event_Skip;
        const wxEventType type = event.GetEventType();
        wxObject* source = event.GetEventObject();
        const bool fromCancel = m_cancelButton && source == m_cancelButton;
        if (auto* window = wxDynamicCast(source, wxWindow)) {
            if (!IsGuarded(wxGetTopLevelParent(window))) return Event_Skip;
        }

        if (type == wxEVT_CLOSE_WINDOW || type == wxEVT_QUERY_END_SESSION || type == wxEVT_END_SESSION) {
            auto& close = static_cast<wxCloseEvent&>(event);
            op->Cancel();
            if (type == wxEVT_CLOSE_WINDOW) {
                if (auto* window = wxDynamicCast(source, wxWindow)) heldCloses.emplace_back(window, !close.CanVeto());
            }
            if (close.CanVeto()) close.Veto();
            return Event_Processed;
        }
        if (type == wxEVT_KEY_DOWN || type == wxEVT_CHAR_HOOK || type == wxEVT_CHAR || type == wxEVT_KEY_UP) {
            auto& key = static_cast<wxKeyEvent&>(event);
            if (type != wxEVT_KEY_UP && key.GetKeyCode() == WXK_ESCAPE && op->IsCancellable()) op->Cancel();
            return Event_Processed;
        }
        if (IsMouseEvent(type) || type == wxEVT_CONTEXT_MENU || type == wxEVT_MENU || type == wxEVT_BUTTON)
            return fromCancel ? Event_Skip : static_cast<int>(Event_Processed);
        // Idle work (checks for outside changes, the outline, automatic saves)
        // waits until the operation is over, and so do calls deferred to the
        // event loop (they may edit the text): they are queued again then.
        if (type == wxEVT_IDLE || type == wxEVT_UPDATE_UI) return Event_Processed;
        if (type == wxEVT_ASYNC_METHOD_CALL) {
            if (auto* handler = wxDynamicCast(source, wxEvtHandler))
                heldCalls.emplace_back(wxWeakRef<wxEvtHandler>(handler), event.Clone());
            return Event_Processed;
        }
        return Event_Skip;
    }
    // Deferred calls held back, with their handlers.
    std::vector<std::pair<wxWeakRef<wxEvtHandler>, wxEvent*>> heldCalls;

private:
    bool IsGuarded(wxWindow* top) const {
        if (!top) return true;
        for (const wxWeakRef<wxWindow>& guarded : m_guarded)
            if (guarded.get() == top) return true;
        return false;
    }

    wxWindow* m_cancelButton = nullptr;
    std::vector<wxWeakRef<wxWindow>> m_guarded;
};

OperationGuard* g_guard = nullptr;

}  // namespace

LongOperation::LongOperation(const wxString& caption, bool cancellable)
    : m_caption(caption), m_cancellable(cancellable), m_start(NowMs()), m_outer(g_current) {
    g_current = this;
}

LongOperation::~LongOperation() {
    g_current = m_outer;
    if (!m_shown) return;
    IFrameHost* host = GetFrameHost();
    if (host) {
        if (m_cancellable) host->ShowProgressCancel(nullptr);
        host->ShowProgress(m_outer && m_outer->m_shown ? m_outer->m_caption : wxString());
    }
    if (m_outer || !g_guard) return;
    // The closes that were held back are asked again, now that nothing is
    // half done.
    auto held = std::move(g_guard->heldCloses);
    auto calls = std::move(g_guard->heldCalls);
    delete g_guard;
    g_guard = nullptr;
    // A handler destroyed later drops what is queued for it.
    for (auto& [handler, call] : calls) {
        if (handler)
            handler->QueueEvent(call);
        else
            delete call;
    }
    for (auto& [window, force] : held) {
        if (!window || !wxTheApp) continue;
        wxWeakRef<wxWindow> ref = window;
        const bool forced = force;
        wxTheApp->CallAfter([ref, forced] {
            if (ref) ref->Close(forced);
        });
    }
}

LongOperation* LongOperation::Current() { return g_current; }

void LongOperation::EndCancellable() {
    if (!m_cancellable) return;
    m_cancellable = false;
    m_cancelButton = nullptr;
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
    if (m_shown && now - m_lastEvents < g_eventInterval) return !m_cancelled;
    m_lastEvents = now;
    Show(done, total);
    ProcessEvents();
    return !m_cancelled;
}

void LongOperation::Show(std::uint64_t done, std::uint64_t total) {
    IFrameHost* host = GetFrameHost();
    if (!host) return;
    if (!m_shown && m_cancellable) m_cancelButton = host->ShowProgressCancel([this] { Cancel(); });
    m_shown = true;
    const int percent = total ? static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total)) : 0;
    if (percent == m_lastPercent) return;
    m_lastPercent = percent;
    host->ShowProgress(wxString::Format("%s %d%%", m_caption, percent));
}

void LongOperation::ProcessEvents() {
    if (!m_shown) return;
    if (!g_guard) g_guard = new OperationGuard;
    g_guard->SetCancelButton(m_cancelButton);
    const bool wasActive = g_guard->active;
    g_guard->active = true;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && !loop->IsYielding()) loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    // What a test does here stands for what a user does while the events are
    // processed, so it meets the same guard.
    if (StepHook()) StepHook()(*this);
    g_guard->active = wasActive;
}
