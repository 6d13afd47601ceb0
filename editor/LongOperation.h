// A long piece of work on the main thread (reading a large file, converting a
// whole document) that keeps the window alive while it runs.
//
// The work calls Step() as it goes. Once half a second has passed, the status
// bar shows the caption and the share done ("Opening big.c... 40%"), with a
// Cancel button when the work can be cancelled, and the window's pending paint
// and input events are processed at most every tenth of a second. While they
// are, an event guard keeps the user from starting anything else: keys and
// clicks go nowhere but to the Cancel button (Escape cancels too), menu
// commands are dropped, and a request to close a window cancels the work and
// closes the window again once the work has returned. Windows that open while
// the work runs (a message shown meanwhile) are not guarded: they are answered
// as ever.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <functional>

class wxWindow;

class LongOperation {
public:
    LongOperation(const wxString& caption, bool cancellable);
    ~LongOperation();
    LongOperation(const LongOperation&) = delete;
    LongOperation& operator=(const LongOperation&) = delete;

    // Reports progress; false once the work was asked to stop (it then stops
    // and leaves everything as it was before it started).
    bool Step(std::uint64_t done, std::uint64_t total);
    bool Cancelled() const { return m_cancelled; }
    void Cancel() { m_cancelled = true; }
    bool IsCancellable() const { return m_cancellable; }
    // From here on the work can no longer be cancelled (it has started to
    // change what a cancel would have to leave as it was).
    void EndCancellable();
    // Whether the progress is on show (the work has run past the delay).
    bool IsShown() const { return m_shown; }

    // The innermost operation running, or null.
    static LongOperation* Current();

    // Time before the progress shows (500 ms), and between two rounds of
    // processing the window's events (100 ms).
    static void SetShowDelay(int milliseconds, int eventInterval = 100);
    // Called each time the operation has shown its progress and processed the
    // window's events (for tests, which act as the user at that moment).
    static void SetStepHook(std::function<void(LongOperation&)> hook);

private:
    void Show(std::uint64_t done, std::uint64_t total);
    void ProcessEvents();

    wxString m_caption;
    bool m_cancellable;
    bool m_cancelled = false;
    bool m_shown = false;
    int m_lastPercent = -1;
    std::int64_t m_start;
    std::int64_t m_lastEvents = 0;
    LongOperation* m_outer;
    wxWindow* m_cancelButton = nullptr;
};
