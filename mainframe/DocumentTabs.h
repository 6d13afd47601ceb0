// The main window's document tabs.
#pragma once

#include "controls/ThemeAttributes.h"

#include <wx/aui/tabmdi.h>

#include <wx/weakref.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

class wxAuiTabCtrl;

class DocumentTabs : public ThemeAttributes<wxAuiMDIClientWindow> {
public:
    explicit DocumentTabs(wxAuiMDIParentFrame* parent);

    // Closing many documents together. Taken out one by one, each tab removed
    // would bring its neighbour to the front (activating its document, laying
    // the tabs out and drawing the bar over every tab left), only for that one
    // to close next. Between these two calls a tab removed goes without any of
    // that; the end brings a remaining document to the front once, if the
    // front one went, and lays the tabs out once. The documents' windows are
    // deleted later, as every closed document's window is.
    void BeginRemovingMany();
    void EndRemovingMany();
    bool IsRemovingMany() const { return m_removingMany; }

    // How many times a page was brought to the front (a test figure).
    size_t GetSelectionChanges() const { return m_selectionChanges; }

    // Goes up whenever a tab is removed, renamed or moved (one added shows in
    // the page count): with the page count it tells who lists the tabs,
    // without walking them, whether the list still holds.
    size_t GetTabsGeneration() const { return m_generation; }

    // The page at the front of each tab bar: the document windows on screen.
    std::vector<wxWindow*> GetShownPages() const;
    // The children but the document windows behind their tabs: the tab bars
    // and the other windows of the notebook, then the shown pages.
    std::vector<wxWindow*> GetChildrenInView() const;

    // The idle round visits the tab bars and the pages in front only: a page
    // behind its tab has nothing to do at idle time (it is left out of the
    // round anyway), and walking past thousands of them cost every frame
    // drawn while an animation runs.
    bool SendIdleEvents(wxIdleEvent& event) override;

    // Brings the front tab of each bar into view if it is not, once the bar
    // was drawn as it is now: with all its tabs, at its width, with that
    // front tab and that first tab in view. Until then the bar's record of
    // its tabs is older (a tab never drawn is taken as being in view, one
    // drawn out of view as having no close button), and a place found from
    // it may leave the tab out. A bar moved to show its front tab is looked
    // at again once drawn there. Done at idle time after the tabs changed
    // size, place, title or front tab, and after the bar's width changed,
    // whichever comes first and whether the bar is on screen or not.
    void KeepFrontTabsInView();

    bool RemovePage(size_t page) override;
    bool DeletePage(size_t page) override;
    bool SetPageText(size_t page, const wxString& text) override;

protected:
    int DoModifySelection(size_t n, bool events) override;

private:
    bool m_removingMany = false;
    int m_frontRemovedAt = wxNOT_FOUND;  // where the front tab was when it was removed
    size_t m_selectionChanges = 0;
    size_t m_generation = 0;
    // The children that are no document window (the tab bars among them),
    // looked for again only when the children or the tabs change.
    void FindBars() const;
    mutable std::vector<wxAuiTabCtrl*> m_bars;
    // The bars whose paints are watched.
    mutable std::vector<wxWeakRef<wxAuiTabCtrl>> m_watched;
    // What a bar was drawn with.
    struct Drawn {
        size_t tabs = 0;
        int width = 0;
        int front = wxNOT_FOUND;
        size_t first = 0;  // the first tab in view
        size_t generation = 0;
        bool operator==(const Drawn& other) const
        {
            return tabs == other.tabs && width == other.width && front == other.front && first == other.first &&
                   generation == other.generation;
        }
    };
    Drawn DrawnNow(wxAuiTabCtrl* ctrl) const;
    void PaintBar(wxAuiTabCtrl* ctrl) const;
    mutable std::unordered_map<const wxAuiTabCtrl*, Drawn> m_drawnTabs;
    mutable bool m_frontTabCheck = false;  // also set by the bars found in FindBars
    mutable std::vector<wxWindow*> m_others;
    mutable size_t m_barsGeneration = 0;
    mutable size_t m_barsChildren = static_cast<size_t>(-1);
};
