// The window of a group of docking panes: the selected pane's window above, the
// tabs of every pane of the group in a strip along the bottom (none for a pane
// alone).
//
// The strip is one window that draws its tabs itself: a native notebook costs a
// widget per tab and per page, laid out and styled by the toolkit at start for
// tabs the user has not looked at. Every tab takes the width its title needs,
// with a share of what is left over; a strip too narrow shrinks them alike, a
// title longer than its tab ends in an ellipsis and shows whole as the tab's
// tooltip. The strip takes the keyboard focus: the arrow keys choose a tab.
#pragma once

#include <wx/aui/framemanager.h>
#include <wx/bmpbndl.h>
#include <wx/simplebook.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <vector>

class PaneTabStrip;

class PaneTabBook : public wxSimplebook {
public:
    PaneTabBook(wxWindow* parent, const wxSize& size);

    // A tab as the strip draws it; `rect` is in the strip's coordinates.
    struct TabPlace {
        wxString title;  // the whole title
        wxString shown;  // what the tab shows of it
        wxRect rect;
        bool shortened = false;
        wxRect iconRect;  // where the page's icon is drawn; empty without one
    };
    std::vector<TabPlace> TabPlaces() const;
    wxWindow* GetTabStrip() const;
    // The keyboard goes to the tabs (to the page of a lone pane).
    void FocusTabs();
    // A tab dragged out of the strip and let go at `where` (screen): the page
    // of the tab, and the place.
    using TabDropped = std::function<void(wxWindow* page, const wxPoint& where)>;
    void SetTabDropped(TabDropped dropped) { m_tabDropped = std::move(dropped); }
    const TabDropped& GetTabDropped() const { return m_tabDropped; }

    bool InsertPage(size_t n, wxWindow* page, const wxString& text, bool select = false,
                    int imageId = NO_IMAGE) override;
    bool SetPageText(size_t n, const wxString& text) override;
    // The picture drawn before a page's title on its tab (none when empty).
    void SetPageIcon(wxWindow* page, const wxBitmapBundle& icon);
    wxBitmapBundle GetPageIcon(size_t n) const;
    int HitTest(const wxPoint& pt, long* flags = nullptr) const override;
    wxRect GetPageRect() const override;
    wxSize CalcSizeFromPage(const wxSize& pageSize) const override;

protected:
    void UpdateSelectedPage(size_t newSelection) override;
    wxWindow* DoRemovePage(size_t page) override;
    void DoSize() override;

private:
    int StripHeight() const;
    // Shows the strip while the book has two pages or more.
    void UpdateStrip();
    // Only the selected page shows.
    void ShowSelectedPageOnly(int selected);

    PaneTabStrip* m_strip;
    TabDropped m_tabDropped;
    std::map<wxWindow*, wxBitmapBundle> m_icons;
    // The page last taken out, while no other page has come in.
    struct TakenOut {
        size_t index = 0;
        wxString title;
        wxBitmapBundle icon;
    };
    TakenOut m_takenOut;
};

// The docking manager of the frame's pane groups. A floating group's window
// is let go somewhere: the frame is told where (it may join another group),
// once the mouse button is up, whoever moved it (the window manager, or the
// docking manager while a docked caption is dragged).
class PaneDockManager : public wxAuiManager {
public:
    PaneDockManager();
    ~PaneDockManager() override;
    // The group's docked window, and the pointer's place when it was let go.
    std::function<void(wxWindow* groupWindow, const wxPoint& where)> onFloatingDropped;

    wxAuiFloatingFrame* CreateFloatingFrame(wxWindow* parent, const wxAuiPaneInfo& pane) override;
    // A floating frame of the manager moved: its group is watched until the
    // mouse button is up.
    void FloatingMoved(wxWindow* groupWindow);
    // A floating group's frame grows until the group's window is as large as
    // the group's minimum.
    void FitFloatingFrame(wxWindow* groupWindow);
    // Docks a floating group let go at `where` (on the screen) along the
    // managed window's edge there, in a new outer layer; false when `where`
    // is near no edge. The caller updates the layout.
    bool DockAtEdge(wxWindow* groupWindow, const wxPoint& where);

    // While a floating group is dragged near an edge, the hint shows the
    // dock along that edge.
    void ShowHint(const wxRect& rect) override;
    void HideHint() override;

private:
    void OnWatch(wxTimerEvent& event);
    // The point, in the managed window's client coordinates, at which the
    // manager docks a pane along the edge `where` is near, or
    // wxDefaultPosition.
    wxPoint EdgeDropPoint(wxWindow* groupWindow, const wxPoint& where);
    // Shows or hides the hint for a dock along the edge under the pointer.
    void UpdateEdgeHint(wxWindow* groupWindow);
    wxTimer m_watch;
    wxWindow* m_moved = nullptr;
    wxRect m_edgeHint;
};
