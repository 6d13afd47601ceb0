// Keeps the user away from the windows while work runs under a nested event
// loop (a long open on the main thread, an FTP call waiting for its worker).
//
// Painting, timers and the work's own events go on as ever. The user's input
// to the windows that were there when the guard was set up is dropped, as the
// user of the guard decides (its Cancel stays usable); a request to close one
// of them stops the work and is made again once the guard is gone. Idle work
// and calls deferred to the event loop wait too: they may start what the work
// must not meet half done, and are queued again when the guard goes. Windows
// that open later (a progress window, a message shown meanwhile) are not
// guarded: they are answered as ever.
#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/weakref.h>

#include <utility>
#include <vector>

class wxWindow;

class NestedLoopGuard : public wxEventFilter {
public:
    // Guards the top-level windows there now, from now on.
    NestedLoopGuard();
    // Stops guarding, queues the held calls again (a handler destroyed
    // meanwhile drops its own) and asks the held closes again.
    ~NestedLoopGuard() override;
    NestedLoopGuard(const NestedLoopGuard&) = delete;
    NestedLoopGuard& operator=(const NestedLoopGuard&) = delete;

    int FilterEvent(wxEvent& event) final;

    // A press or release of a mouse button, or a turn of its wheel.
    static bool IsMouseClick(wxEventType type);

protected:
    // Whether the guard acts now (while false, every event passes).
    virtual bool IsHolding() const { return true; }
    // A guarded window, or the session, was asked to close: the work stops.
    virtual void OnCloseRequest() = 0;
    // Whether `event`, sent to a guarded window, is the user's input that must
    // not reach it (Escape may cancel the work on the way).
    virtual bool DropsInput(wxEvent& event) = 0;

private:
    bool IsGuarded(wxWindow* top) const;

    std::vector<wxWeakRef<wxWindow>> m_guarded;
    // Windows whose close was held back, with whether it was forced.
    std::vector<std::pair<wxWeakRef<wxWindow>, bool>> m_heldCloses;
    std::vector<std::pair<wxWeakRef<wxEvtHandler>, wxEvent*>> m_heldCalls;
};
