// The window of a group of docking panes: the selected pane's window above, the
// tabs of every pane of the group in a strip along the bottom (none for a pane
// alone).
//
// The strip is one window that draws its tabs itself: a native notebook costs a
// widget per tab and per page, laid out and styled by the toolkit at start for
// tabs the user has not looked at. Every tab takes an equal share of the
// strip's width; a title longer than its share ends in an ellipsis and shows
// whole as the tab's tooltip.
#pragma once

#include <wx/simplebook.h>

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
    };
    std::vector<TabPlace> TabPlaces() const;
    wxWindow* GetTabStrip() const;

    bool InsertPage(size_t n, wxWindow* page, const wxString& text, bool select = false,
                    int imageId = NO_IMAGE) override;
    bool SetPageText(size_t n, const wxString& text) override;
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

    PaneTabStrip* m_strip;
};
