/*
 * Shows a top-level window while a temporary handler swallows each size event that finds the
 * window at the size and client size it had just before Show, so a window that is already laid out
 * is not laid out again.
 */
#include "controls/ShowLaidOut.h"

#include <wx/event.h>
#include <wx/toplevel.h>

namespace {

// Sits first in the window's handler chain while it is shown.
class UnchangedSizeFilter : public wxEvtHandler {
public:
    explicit UnchangedSizeFilter(wxWindow& window)
        : m_window(window), m_size(window.GetSize()), m_clientSize(window.GetClientSize())
    {
    }

    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_SIZE && event.GetEventObject() == &m_window &&
            m_window.GetSize() == m_size && m_window.GetClientSize() == m_clientSize)
            return true;
        return wxEvtHandler::ProcessEvent(event);
    }

private:
    wxWindow& m_window;
    const wxSize m_size;
    const wxSize m_clientSize;
};

}  // namespace

bool ShowLaidOutWindow(wxTopLevelWindow& window)
{
    UnchangedSizeFilter filter(window);
    window.PushEventHandler(&filter);
    const bool shown = window.Show();
    // The filter lives on the stack, so it must come off the handler chain before the function
    // returns.
    window.RemoveEventHandler(&filter);
    return shown;
}
