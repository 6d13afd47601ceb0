// Tabs of a tabbed window (the toolkit's notebook) that always show together.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Makes every tab of the notebook (its GtkWidget*) stay in view: the tabs share
// the width of their bar, and a title that does not fit its share ends in an
// ellipsis, in place of the scroll arrows the toolkit shows by default. Applies
// to the tabs the notebook has now: call it again after pages are added.
void FitTabsToWidth(void* nativeNotebook);

// Where a notebook's tab titles are drawn, left to right in tab order; x is
// from the notebook's left edge. Empty when the notebook has no allocation yet.
struct TabTitlePlace {
    std::string text;
    int x = 0;
    int width = 0;
    bool shortened = false;  // ends in an ellipsis
};
std::vector<TabTitlePlace> TabTitlePlaces(void* nativeNotebook);

}  // namespace platform
