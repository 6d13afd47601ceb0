// The main window's document tabs.
#pragma once

#include "controls/ThemeAttributes.h"

#include <wx/aui/tabmdi.h>

#include <cstddef>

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

    bool RemovePage(size_t page) override;
    bool DeletePage(size_t page) override;

protected:
    int DoModifySelection(size_t n, bool events) override;

private:
    bool m_removingMany = false;
    int m_frontRemovedAt = wxNOT_FOUND;  // where the front tab was when it was removed
    size_t m_selectionChanges = 0;
};
