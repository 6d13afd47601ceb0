#include "mainframe/TreeButtonRenderer.h"

#include "mainframe/Icons.h"
#include "platform/ThemeLook.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// The theme's arrow may be larger than the button and reach past it: the
// pictures take this many pixels more on each side.
constexpr int kMargin = 8;

// The states a tree asks for: collapsed or expanded, under the pointer or not.
constexpr int kStateFlags = wxCONTROL_EXPANDED | wxCONTROL_CURRENT;

int PictureIndex(int flags)
{
    return ((flags & wxCONTROL_EXPANDED) ? 1 : 0) | ((flags & wxCONTROL_CURRENT) ? 2 : 0);
}

int PictureFlags(int index)
{
    int flags = 0;
    if (index & 1)
        flags |= wxCONTROL_EXPANDED;
    if (index & 2)
        flags |= wxCONTROL_CURRENT;
    return flags;
}

// A short digest that can stand in a file name (FNV-1a, 64 bits).
wxString Digest(const std::string& text)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return wxString::Format("%016llx", static_cast<unsigned long long>(h));
}

// The native drawing of one button of `size` on a transparent background,
// kMargin pixels around it included.
wxBitmap DrawNative(wxRendererNative& native, wxWindow* win, const wxSize& size, int flags)
{
    const wxSize whole(size.x + 2 * kMargin, size.y + 2 * kMargin);
    wxImage image(whole);
    image.InitAlpha();
    std::fill(image.GetData(), image.GetData() + whole.x * whole.y * 3, 0);
    std::fill(image.GetAlpha(), image.GetAlpha() + whole.x * whole.y, 0);
    wxBitmap bmp(image);
    {
        wxMemoryDC dc(bmp);
        native.DrawTreeItemButton(win, dc, wxRect(wxPoint(kMargin, kMargin), size), flags);
    }
    return bmp;
}

// True when nothing was drawn on the outermost ring of pixels: the whole
// drawing is in the picture.
bool WhollyInside(const wxBitmap& picture)
{
    if (!picture.IsOk())
        return false;
    const wxImage image = picture.ConvertToImage();
    if (!image.HasAlpha())
        return false;
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int x = 0; x < w; ++x)
        if (image.GetAlpha(x, 0) || image.GetAlpha(x, h - 1))
            return false;
    for (int y = 0; y < h; ++y)
        if (image.GetAlpha(0, y) || image.GetAlpha(w - 1, y))
            return false;
    return true;
}

}  // namespace

TreeButtonRenderer::TreeButtonRenderer(wxRendererNative& native)
    : wxDelegateRendererNative(native), m_native(native)
{
}

wxBitmap TreeButtonRenderer::ButtonPicture(wxWindow* win, const wxSize& size, int flags)
{
    if (!win || (flags & ~kStateFlags) || size.x <= 0 || size.y <= 0 || size.x > 64 || size.y > 64)
        return wxNullBitmap;
    const std::string theme = platform::ThemeIdentity();
    auto found = m_pictures.find(Key(theme, size.x, size.y));
    if (found == m_pictures.end()) {
        // The arrows the theme draws buttons with (right-to-left is not kept).
        const std::string stamp =
            platform::ThemeFilesStamp({"pan-end-symbolic", "pan-down-symbolic"}, std::min(size.x, size.y));
        std::vector<wxBitmap> pictures = GetCachedPictures(
            "tree-buttons", Digest(theme + "\n" + stamp), wxSize(size.x + 2 * kMargin, size.y + 2 * kMargin), 4,
            [this, win, size](int i) { return DrawNative(m_native, win, size, PictureFlags(i)); }, true);
        // A theme that draws beyond the margin is left to draw itself.
        if (!std::all_of(pictures.begin(), pictures.end(), WhollyInside))
            pictures.clear();
        found = m_pictures.emplace(Key(theme, size.x, size.y), std::move(pictures)).first;
    }
    const std::vector<wxBitmap>& pictures = found->second;
    const int index = PictureIndex(flags);
    return index < static_cast<int>(pictures.size()) ? pictures[index] : wxNullBitmap;
}

void TreeButtonRenderer::DrawTreeItemButton(wxWindow* win, wxDC& dc, const wxRect& rect, int flags)
{
    double userX = 1, userY = 1, logicalX = 1, logicalY = 1;
    dc.GetUserScale(&userX, &userY);
    dc.GetLogicalScale(&logicalX, &logicalY);
    const bool plain = dc.GetContentScaleFactor() == 1.0 && userX == 1.0 && userY == 1.0 && logicalX == 1.0 &&
                       logicalY == 1.0 && dc.GetLayoutDirection() != wxLayout_RightToLeft &&
                       !(win && win->GetLayoutDirection() == wxLayout_RightToLeft) &&
                       dc.GetLogicalFunction() == wxCOPY;
    if (plain) {
        const wxBitmap picture = ButtonPicture(win, rect.GetSize(), flags);
        if (picture.IsOk()) {
            dc.DrawBitmap(picture, rect.x - kMargin, rect.y - kMargin, true);
            return;
        }
    }
    m_native.DrawTreeItemButton(win, dc, rect, flags);
}

void InstallTreeButtonRenderer()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The first Get() puts the toolkit's renderer in place, replacing (and
    // deleting) one set before it: it comes first.
    wxRendererNative::Get();
    delete wxRendererNative::Set(new TreeButtonRenderer(wxRendererNative::GetDefault()));
}
