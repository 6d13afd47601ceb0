// Scroll bars that the window hosting an editing component owns in place of the
// component's own (message 2600, SCI_SETPARENTSCROLLBARS).
//
// The component reads these bars (range, page, position) and writes them through
// SetScrollbar and SetThumbPosition; every write is reported to the owner, which
// decides whether the bar is shown and redraws what depends on the scroll state.
// Scroll events of a bar are handed to the component it is attached to.
#pragma once

#include <wx/scrolbar.h>

#include <functional>

class CScintillaCtrl;

// The bar selector of a change report: exactly one of the first two, plus the
// redraw bit when the bar was asked to redraw.
enum : int {
    SCROLLBAR_VERTICAL = 0x8000,
    SCROLLBAR_HORIZONTAL = 0x4000,
    SCROLLBAR_REDRAW = 0x0001,
};

// The bar's native window is made when it is first shown: until then (and a
// small file's bars never show) the component's writes are kept in the bar
// alone. A bar that was never shown is not among its parent's children and
// is deleted by its owner.
class ParentScrollBar : public wxScrollBar {
public:
    ParentScrollBar(wxWindow* parent, bool vertical);
    ~ParentScrollBar() override;

    bool Show(bool show = true) override;
    // Whether the native window was made.
    bool IsMade() const { return GetHandle() != nullptr; }

    int GetThumbPosition() const override;
    int GetThumbSize() const override;
    int GetPageSize() const override;
    int GetRange() const override;

    // The component whose scroll state the bar shows, or null.
    CScintillaCtrl* GetAttachedCtrl() const { return m_ctrl; }
    void Attach(CScintillaCtrl* ctrl) { m_ctrl = ctrl; }
    void Detach() { m_ctrl = nullptr; }

    // Writes of the component: applied when they change something, reported
    // always (the owner redraws on every report, as the component expects).
    void SetScrollbar(int position, int thumbSize, int range, int pageSize, bool refresh = true) override;
    void SetThumbPosition(int position) override;
    // Puts the thumb where the attached control is scrolled to.
    void SyncWithCtrl();

    // True when the range is larger than the page, so the bar has something to do.
    bool IsNeeded() const;

    // Called after every write with the bar selector.
    void SetChangeListener(std::function<void(int selector)> listener) { m_listener = std::move(listener); }

private:
    void Report(bool redraw);
    void OnScroll(wxScrollEvent& event);

    CScintillaCtrl* m_ctrl = nullptr;
    std::function<void(int)> m_listener;
    wxWindow* m_owner = nullptr;  // the parent the native window is made in
    // The component's last writes, while the native window is not made.
    int m_position = 0;
    int m_thumbSize = 0;
    int m_range = 0;
    int m_pageSize = 0;

    wxDECLARE_EVENT_TABLE();
};

// A window that owns the scroll bars of the editing components below it. The
// component asks the nearest such ancestor for its bars when 2600 turns them on.
class ParentScrollBarHost {
public:
    virtual ~ParentScrollBarHost() = default;
    // The bar of one direction, or null when the host has none for it.
    virtual ParentScrollBar* GetParentScrollBar(bool vertical) = 0;
};
