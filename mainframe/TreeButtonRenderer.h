// The expand and collapse buttons of tree controls, drawn from pictures kept
// between runs.
//
// The toolkit's tree control draws each button through the native renderer,
// which asks the icon theme for its arrow at the button's small size; only the
// theme's scalable picture fits that size, so the first button drawn loads the
// SVG reader and its library, at every start. This renderer draws the buttons
// from pictures the native renderer drew once, kept in the cache folder and
// named after everything that changes them (theme, icon theme, dark variant,
// toolkit version, the theme's files, size and state); whatever it has no
// picture for (another scale, right-to-left, other states) it leaves to the
// native renderer.
#pragma once

#include <wx/bitmap.h>
#include <wx/renderer.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

class TreeButtonRenderer : public wxDelegateRendererNative {
public:
    // Draws through `native` whatever it does not draw itself.
    explicit TreeButtonRenderer(wxRendererNative& native);

    void DrawTreeItemButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags = 0) override;

    // The picture of a button of `size` in the state `flags` (wxCONTROL_EXPANDED
    // and wxCONTROL_CURRENT) for the tree `win`, as the native renderer draws
    // it on a transparent background, with a margin of 8 pixels on each side
    // (the theme's arrow may reach past the button); invalid when it is not
    // kept this way.
    wxBitmap ButtonPicture(wxWindow* win, const wxSize& size, int flags);

private:
    using Key = std::tuple<std::string, int, int>;
    wxRendererNative& m_native;
    std::map<Key, std::vector<wxBitmap>> m_pictures;
};

// Makes TreeButtonRenderer the renderer of every window (once; before the
// first tree is drawn).
void InstallTreeButtonRenderer();
