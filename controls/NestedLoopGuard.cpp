/*
 * Filters every event of the application while the guard lives. The constructor records the
 * top-level windows as weak references and installs the filter. FilterEvent lets other windows'
 * events pass, vetoes and records closes, drops what DropsInput selects, and holds deferred calls
 * as clones. The destructor removes the filter first, so the calls it queues again are not caught
 * by this guard.
 */
#include "controls/NestedLoopGuard.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

NestedLoopGuard::NestedLoopGuard()
{
    for (wxWindow* window : wxTopLevelWindows)
        m_guarded.emplace_back(window);
    wxEvtHandler::AddFilter(this);
}

NestedLoopGuard::~NestedLoopGuard()
{
    wxEvtHandler::RemoveFilter(this);
    // QueueEvent takes the clone, and a clone whose handler is gone is deleted here.
    for (auto& [handler, call] : m_heldCalls) {
        if (handler)
            handler->QueueEvent(call);
        else
            delete call;
    }
    for (auto& [window, force] : m_heldCloses) {
        if (!window || !wxTheApp)
            continue;
        wxWeakRef<wxWindow> ref = window;
        const bool forced = force;
        // Closes are asked again from a later loop pass through a weak reference, so a window
        // destroyed by then is skipped; forced closes are repeated as forced.
        wxTheApp->CallAfter([ref, forced] {
            if (ref)
                ref->Close(forced);
        });
    }
}

bool NestedLoopGuard::IsMouseClick(wxEventType type)
{
    return type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_AUX1_DOWN || type == wxEVT_AUX1_UP || type == wxEVT_AUX2_DOWN || type == wxEVT_AUX2_UP ||
           type == wxEVT_MOUSEWHEEL;
}

int NestedLoopGuard::FilterEvent(wxEvent& event)
{
    if (!IsHolding())
        return Event_Skip;
    const wxEventType type = event.GetEventType();
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (window && !IsGuarded(wxGetTopLevelParent(window)))
        return Event_Skip;
    if (type == wxEVT_CLOSE_WINDOW || type == wxEVT_QUERY_END_SESSION || type == wxEVT_END_SESSION) {
        auto& close = static_cast<wxCloseEvent&>(event);
        OnCloseRequest();
        // A close that cannot be vetoed is still not run now; it is recorded as forced.
        if (type == wxEVT_CLOSE_WINDOW && window)
            m_heldCloses.emplace_back(window, !close.CanVeto());
        if (close.CanVeto())
            close.Veto();
        return Event_Processed;
    }
    if (DropsInput(event))
        return Event_Processed;
    if (type == wxEVT_IDLE || type == wxEVT_UPDATE_UI)
        return Event_Processed;
    if (type == wxEVT_ASYNC_METHOD_CALL) {
        if (auto* handler = wxDynamicCast(event.GetEventObject(), wxEvtHandler)) {
            m_heldCalls.emplace_back(wxWeakRef<wxEvtHandler>(handler), event.Clone());
            return Event_Processed;
        }
    }
    return Event_Skip;
}

// A window without a top-level parent counts as one that was there.
bool NestedLoopGuard::IsGuarded(wxWindow* top) const
{
    if (!top)
        return true;
    for (const wxWeakRef<wxWindow>& guarded : m_guarded) {
        if (guarded.get() == top)
            return true;
    }
    return false;
}
