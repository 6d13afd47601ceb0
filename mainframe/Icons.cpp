/*
 * Finds toolbar, pane and program pictures. A toolbar command is looked up in one table that lists
 * desktop theme names, tried in order, and optionally a painter that draws on a 16-unit grid
 * scaled to the size asked for. Painted symbols that use no theme pictures are drawn together into
 * a strip, which is kept on disk as one PNG in the user's cache folder and read back on later
 * runs. Strips are held in process-wide maps that are never freed, and a bitmap bundle makes each
 * screen scale's picture on demand.
 */
#include "mainframe/Icons.h"

#include "core/CommandIds.h"
#include "platform/AtomicFile.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace {

using Painter = std::function<void(wxGraphicsContext& gc, double s)>;

// Theme names are tried before the painter (see GetToolIcon). When drawnFromTheme is set, the
// painter's output depends on theme pictures, so it is drawn on every call and never stored in a
// strip.
struct ToolPicture {
    std::vector<wxString> names;  // freedesktop icon names, best first
    Painter draw;                 // our own symbol, when the theme has none
    bool drawnFromTheme = false;  // the symbol is made of theme pictures: never kept on disk
};

// The colour of every painted symbol; it is also part of a strip's file name, so a change of
// colour scheme reads or makes another file.
wxColour Ink()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
}

wxGraphicsPath Arrow(wxGraphicsContext& gc, double x, double y, double dx, double dy, double head)
{
    // A line ending in two barbs, pointing along (dx, dy) (one of the axes).
    wxGraphicsPath p = gc.CreatePath();
    p.MoveToPoint(x, y);
    p.AddLineToPoint(x + dx, y + dy);
    const double ex = x + dx, ey = y + dy;
    if (dx != 0) {
        // The barbs lie on the side the line came from: for dx of 12 and head of 2.5, back is
        // -2.5, which puts the barbs at (ex-2.5, ey-2.5) and (ex-2.5, ey+2.5).
        const double back = dx > 0 ? -head : head;
        p.MoveToPoint(ex + back, ey - head);
        p.AddLineToPoint(ex, ey);
        p.AddLineToPoint(ex + back, ey + head);
    } else {
        const double back = dy > 0 ? -head : head;
        p.MoveToPoint(ex - head, ey + back);
        p.AddLineToPoint(ex, ey);
        p.AddLineToPoint(ex + head, ey + back);
    }
    return p;
}

// px and the position are in grid units, and the font height is px*s truncated: 11 units at s of
// 1.5 give a 16-pixel font.
void Text(wxGraphicsContext& gc, const wxString& text, double s, double px, bool bold, double x, double y)
{
    wxFont font(wxFontInfo(wxSize(0, static_cast<int>(px * s))).Family(wxFONTFAMILY_SWISS).Bold(bold));
    gc.SetFont(font, Ink());
    gc.DrawText(text, x * s, y * s);
}

// Horizontal lines from x0 to x1, one at each y, all in grid units.
void Lines(wxGraphicsContext& gc, double s, double x0, double x1, std::initializer_list<double> ys)
{
    for (double y : ys)
        gc.StrokeLine(x0 * s, y * s, x1 * s, y * s);
}

// Built on the first call. Painters get s, the picture's height divided by 16, and multiply their
// grid coordinates by it; an entry with no theme names is always painted.
const std::map<int, ToolPicture>& Pictures()
{
    static const std::map<int, ToolPicture> pictures = {
        {cmd::ID_FILE_NEW, {{"document-new"}, nullptr}},
        {cmd::ID_FILE_OPEN, {{"document-open"}, nullptr}},
        {cmd::ID_FILE_SAVE, {{"document-save"}, nullptr}},
        // Two documents saved at once: the theme's save picture twice.
        {cmd::ID_FILE_SAVE_ALL,
         {{"document-save-all"},
          [](wxGraphicsContext& gc, double s) {
              // At s of 1.5 the side is 16.5, which lround makes 17. The copies are 11 units
              // square, and the second is offset 5 units down and right; when the theme has no
              // save picture, two outlined squares stand in for them.
              const int side = static_cast<int>(std::lround(11 * s));
              wxBitmap save = wxArtProvider::GetBitmap("document-save", wxART_TOOLBAR, wxSize(side, side));
              if (save.IsOk()) {
                  gc.DrawBitmap(save, 0, 0, 11 * s, 11 * s);
                  gc.DrawBitmap(save, 5 * s, 5 * s, 11 * s, 11 * s);
                  return;
              }
              gc.SetBrush(*wxTRANSPARENT_BRUSH);
              gc.DrawRectangle(1.5 * s, 1.5 * s, 9 * s, 9 * s);
              gc.DrawRectangle(5.5 * s, 5.5 * s, 9 * s, 9 * s);
          },
          true}},
        {cmd::ID_FILE_CLOSE, {{"document-close", "window-close"}, nullptr}},
        {cmd::ID_FILE_PRINT, {{"document-print"}, nullptr}},
        {cmd::ID_EDIT_CUT, {{"edit-cut"}, nullptr}},
        {cmd::ID_EDIT_COPY, {{"edit-copy"}, nullptr}},
        {cmd::ID_EDIT_PASTE, {{"edit-paste"}, nullptr}},
        {cmd::ID_EDIT_UNDO, {{"edit-undo"}, nullptr}},
        {cmd::ID_EDIT_REDO, {{"edit-redo"}, nullptr}},
        {cmd::ID_FIND, {{"edit-find"}, nullptr}},
        {cmd::ID_REPLACE, {{"edit-find-replace"}, nullptr}},
        {cmd::ID_FIND_NEXT, {{"go-down"}, nullptr}},
        {cmd::ID_FIND_PREVIOUS, {{"go-up"}, nullptr}},
        {cmd::ID_INC_SEARCH_NEXT, {{"go-next"}, nullptr}},
        {cmd::ID_INC_SEARCH_PREVIOUS, {{"go-previous"}, nullptr}},
        // "Aa": upper and lower case told apart.
        {cmd::ID_INC_MATCH_CASE,
         {{}, [](wxGraphicsContext& gc, double s) { Text(gc, "Aa", s, 11, true, 0.5, 2); }}},
        // A line that runs on past the edge and turns back to the start.
        {cmd::ID_INC_WRAP,
         {{},
          [](wxGraphicsContext& gc, double s) {
              Lines(gc, s, 1, 11, {3.5});
              wxGraphicsPath p = gc.CreatePath();
              p.MoveToPoint(1 * s, 8.5 * s);
              p.AddLineToPoint(11 * s, 8.5 * s);
              // The right half of a circle centred at (11, 11) with radius 2.5 carries the line
              // from y 8.5 round to y 13.5, and the line then runs back left.
              p.AddArc(11 * s, 11 * s, 2.5 * s, -M_PI / 2, M_PI / 2, true);
              p.AddLineToPoint(6 * s, 13.5 * s);
              gc.StrokePath(p);
              // The arrow runs from x 8 to x 6, with its head on the left.
              gc.StrokePath(Arrow(gc, 8 * s, 13.5 * s, -2 * s, 0, 2 * s));
          }}},
        // A gutter of numbers beside the text.
        {cmd::ID_LINE_NUMBER,
         {{},
          [](wxGraphicsContext& gc, double s) {
              Text(gc, "1", s, 6, true, 0.5, 0);
              Text(gc, "2", s, 6, true, 0.5, 5);
              Text(gc, "3", s, 6, true, 0.5, 10);
              gc.StrokeLine(5.5 * s, 0.5 * s, 5.5 * s, 15.5 * s);
              Lines(gc, s, 7.5, 15, {3, 8, 13});
          }}},
        // A tab arrow followed by dots for blanks.
        {cmd::ID_TABS_AND_SPACES,
         {{},
          [](wxGraphicsContext& gc, double s) {
              gc.StrokePath(Arrow(gc, 1 * s, 5 * s, 12 * s, 0, 2.5 * s));
              gc.SetBrush(wxBrush(Ink()));
              // Three dots, each 2 units across, on the row at y 10.
              for (double x : {2.0, 7.0, 12.0})
                  gc.DrawEllipse(x * s, 10 * s, 2 * s, 2 * s);
          }}},
        // The pilcrow that marks the end of a line.
        {cmd::ID_LINE_BREAKS,
         {{}, [](wxGraphicsContext& gc, double s) { Text(gc, wxString::FromUTF8("\xC2\xB6"), s, 14, true, 3, 0); }}},
        // Dotted guides at the indentation levels, text beside them.
        {cmd::ID_INDENT_GUIDE,
         {{},
          [](wxGraphicsContext& gc, double s) {
              gc.SetBrush(wxBrush(Ink()));
              // Each guide has short dashes every 3 units, at y 1, 4, 7, 10 and 13.
              for (double x : {1.5, 6.0})
                  for (double y = 1; y < 15; y += 3)
                      gc.DrawRectangle(x * s, y * s, 1 * s, 1.5 * s);
              Lines(gc, s, 9, 15, {3, 7.5, 12});
          }}},
        {cmd::ID_ZOOM_IN, {{"zoom-in"}, nullptr}},
        {cmd::ID_ZOOM_OUT, {{"zoom-out"}, nullptr}},
        // A capital with an arrow up, a small letter with an arrow down.
        {cmd::ID_UPPER_CASE,
         {{"format-text-uppercase"},
          [](wxGraphicsContext& gc, double s) {
              Text(gc, "A", s, 13, true, 0.5, 1);
              // The arrow starts at y 14 and rises 11 units, so its head is at y 3.
              gc.StrokePath(Arrow(gc, 12.5 * s, 14 * s, 0, -11 * s, 2.5 * s));
          }}},
        {cmd::ID_LOWER_CASE,
         {{"format-text-lowercase"},
          [](wxGraphicsContext& gc, double s) {
              Text(gc, "a", s, 13, true, 1, 1);
              gc.StrokePath(Arrow(gc, 12.5 * s, 2 * s, 0, 11 * s, 2.5 * s));
          }}},
        {cmd::ID_INCREASE_INDENT, {{"format-indent-more"}, nullptr}},
        {cmd::ID_DECREASE_INDENT, {{"format-indent-less"}, nullptr}},
        {cmd::ID_PREVIOUS_WINDOW, {{"go-previous"}, nullptr}},
        {cmd::ID_NEXT_WINDOW, {{"go-next"}, nullptr}},
        {cmd::ID_FULL_SCREEN, {{"view-fullscreen"}, nullptr}},
        // A window whose side and bottom panes are folded away.
        {cmd::ID_HIDE_ALL_PANES,
         {{},
          [](wxGraphicsContext& gc, double s) {
              gc.SetBrush(*wxTRANSPARENT_BRUSH);
              gc.DrawRectangle(0.5 * s, 1.5 * s, 15 * s, 13 * s);
              gc.StrokeLine(0.5 * s, 4.5 * s, 15.5 * s, 4.5 * s);
              // The dashed pen stays one pixel wide at every scale; the frame keeps the wider pen
              // that Draw set.
              wxPen dashed(Ink(), 1, wxPENSTYLE_SHORT_DASH);
              gc.SetPen(dashed);
              gc.StrokeLine(4.5 * s, 4.5 * s, 4.5 * s, 14.5 * s);
              gc.StrokeLine(4.5 * s, 11.5 * s, 15.5 * s, 11.5 * s);
          }}},
        {cmd::ID_EDIT_FAVORITES, {{"user-bookmarks", "bookmark-new"}, nullptr}},
        {cmd::ID_ADD_TO_FAVORITES, {{"bookmark-new", "list-add"}, nullptr}},
    };
    return pictures;
}

// Returns the first name that the art provider can supply at this size; with an empty list or no
// match it gives a null bitmap.
wxBitmap ThemeIcon(const std::vector<wxString>& names, const wxSize& size)
{
    for (const wxString& name : names) {
        wxBitmap bmp = wxArtProvider::GetBitmap(name, wxART_TOOLBAR, size);
        if (bmp.IsOk())
            return bmp;
    }
    return wxNullBitmap;
}

// The image starts fully transparent, so only what the painter touches shows. For 24 pixels s is
// 1.5 and the pen is int(2.0), which is 2 pixels wide; at 16 pixels it is 1. The inner block ends
// the graphics context before the image is converted, so the drawing has been written into the
// image.
wxBitmap Draw(const Painter& draw, const wxSize& size)
{
    wxImage image(size);
    image.InitAlpha();
    std::fill(image.GetAlpha(), image.GetAlpha() + size.x * size.y, 0);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (!gc)
            return wxNullBitmap;
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        const double s = size.y / 16.0;
        gc->SetPen(wxPen(Ink(), std::max(1, static_cast<int>(s + 0.5))));
        draw(*gc, s);
    }
    return wxBitmap(image);
}

// The program's picture: a page of coloured code lines with a turned corner.
void DrawProgramIcon(wxGraphicsContext& gc, double s)
{
    // Uses its own colours instead of Ink, so the program's icon looks the same under every colour
    // scheme; its code lines get a pen of 1.4*s rounded.
    gc.SetPen(wxPen(wxColour(60, 72, 96), std::max(1, static_cast<int>(s + 0.5))));
    gc.SetBrush(wxBrush(wxColour(250, 250, 246)));
    wxGraphicsPath page = gc.CreatePath();
    page.MoveToPoint(2.5 * s, 0.5 * s);
    page.AddLineToPoint(10.5 * s, 0.5 * s);
    page.AddLineToPoint(13.5 * s, 3.5 * s);
    page.AddLineToPoint(13.5 * s, 15.5 * s);
    page.AddLineToPoint(2.5 * s, 15.5 * s);
    page.CloseSubpath();
    gc.FillPath(page);
    gc.StrokePath(page);
    gc.StrokeLine(10.5 * s, 0.5 * s, 10.5 * s, 3.5 * s);
    gc.StrokeLine(10.5 * s, 3.5 * s, 13.5 * s, 3.5 * s);
    const struct {
        double x0, x1, y;
        wxColour colour;
    } lines[] = {{4, 9, 3.5, wxColour(30, 90, 200)},   {4, 11, 6.5, wxColour(40, 140, 60)},
                 {6, 12, 9, wxColour(200, 60, 40)},    {6, 10, 11.5, wxColour(30, 90, 200)},
                 {4, 8, 14, wxColour(90, 90, 90)}};
    for (const auto& line : lines) {
        gc.SetPen(wxPen(line.colour, std::max(1, static_cast<int>(1.4 * s + 0.5))));
        gc.StrokeLine(line.x0 * s, line.y * s, line.x1 * s, line.y * s);
    }
}

// Pictures the program draws itself, kept side by side in one PNG file in the
// user's cache folder: drawing takes as long as building the rest of a toolbar
// (each text size loads a font), reading the file a fraction of it. The file
// name carries what the pictures depend on (their set, size, ink colour and this
// program file), so a stale file is never read.
class PictureStrip {
public:
    // With no cache folder the path is empty: the pictures are drawn, and nothing is read or
    // saved. A file that loads ends the work there, and otherwise every id is drawn and the strip
    // is saved.
    PictureStrip(const wxString& set, const wxSize& size, const std::vector<int>& ids,
                 const std::function<wxBitmap(int)>& draw, bool alpha, const wxString& variant = wxString())
    {
        const wxString folder = CacheFolder();
        const wxString path = folder.empty() ? wxString() : folder + "/" + FileName(set, size, variant);
        if (!path.empty() && Load(path, ids, size, alpha))
            return;
        for (int id : ids)
            m_bitmaps[id] = draw(id);
        if (!path.empty())
            Save(folder, path, set, ids, size, alpha);
    }

    // An id that the strip was not built with gives a null bitmap.
    wxBitmap Get(int id) const
    {
        auto it = m_bitmaps.find(id);
        return it == m_bitmaps.end() ? wxNullBitmap : it->second;
    }

    // For set "toolbar-symbols" at 16x16 with no variant and black ink, the name is
    // "toolbar-symbols-16x16-000000-" followed by the executable's modification time in hex and
    // ".png"; a variant v adds "v-" before the colour. If the executable cannot be stat'ed, the
    // time is left empty.
    static wxString FileName(const wxString& set, const wxSize& size, const wxString& variant)
    {
        const wxColour ink = Ink();
        wxString program;
        wxStructStat st;
        const wxString exe = wxStandardPaths::Get().GetExecutablePath();
        if (wxStat(exe, &st) == 0)
            program = wxString::Format("%llx", static_cast<unsigned long long>(st.st_mtime));
        const wxString look = variant.empty() ? wxString() : variant + "-";
        return wxString::Format("%s-%dx%d-%s%02x%02x%02x-%s.png", set, size.x, size.y, look, ink.Red(), ink.Green(),
                                ink.Blue(), program);
    }

    // Empty when the platform reports no user cache directory, which turns the disk cache off.
    static wxString CacheFolder()
    {
        const wxString base = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Cache);
        return base.empty() ? wxString() : base + "/Quillet Editor";
    }

private:

    // Registers the PNG handler on first use only, so images are never loaded with a missing
    // handler.
    static void EnsurePngHandler()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
    }

    // Reads the whole file, then accepts it only if its shape matches: twelve 16-pixel symbols
    // need a strip 192 by 16, with or without alpha as asked. Slot i becomes ids[i], so the order
    // of ids has to match the order used when the strip was saved.
    bool Load(const wxString& path, const std::vector<int>& ids, const wxSize& size, bool alpha)
    {
        std::string bytes;
        if (!platform::ReadWholeFile(std::string(path.utf8_str()), bytes))
            return false;
        EnsurePngHandler();
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxImage strip;
        {
            wxLogNull quiet;  // a damaged file is drawn again and replaced
            if (!strip.LoadFile(in, wxBITMAP_TYPE_PNG))
                return false;
        }
        if (strip.GetWidth() != size.x * static_cast<int>(ids.size()) || strip.GetHeight() != size.y ||
            strip.HasAlpha() != alpha)
            return false;
        for (size_t i = 0; i < ids.size(); ++i)
            m_bitmaps[ids[i]] = wxBitmap(strip.GetSubImage(wxRect(static_cast<int>(i) * size.x, 0, size.x, size.y)));
        return true;
    }

    void Save(const wxString& folder, const wxString& path, const wxString& set, const std::vector<int>& ids,
              const wxSize& size, bool alpha) const
    {
        // Slot i holds ids[i]. A drawing that is null, of another size, or with a different alpha
        // leaves the strip unsaved; the pictures are still served from memory.
        wxImage strip(size.x * static_cast<int>(ids.size()), size.y);
        if (alpha) {
            strip.InitAlpha();
            std::fill(strip.GetAlpha(), strip.GetAlpha() + strip.GetWidth() * strip.GetHeight(), 0);
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            const wxBitmap& bmp = m_bitmaps.at(ids[i]);
            if (!bmp.IsOk())
                return;
            const wxImage image = bmp.ConvertToImage();
            if (image.GetSize() != size || image.HasAlpha() != alpha)
                return;
            const int x0 = static_cast<int>(i) * size.x;
            for (int y = 0; y < size.y; ++y) {
                for (int x = 0; x < size.x; ++x) {
                    strip.SetRGB(x0 + x, y, image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                    if (alpha)
                        strip.SetAlpha(x0 + x, y, image.GetAlpha(x, y));
                }
            }
        }
        EnsurePngHandler();
        wxMemoryOutputStream out;
        {
            wxLogNull quiet;
            if (!strip.SaveFile(out, wxBITMAP_TYPE_PNG))
                return;
        }
        // The PNG is copied into a string so that the deferred write owns its bytes.
        std::string bytes(out.GetLength(), '\0');
        out.CopyTo(bytes.data(), bytes.size());
        // Files with this set-and-size prefix are the ones Write may remove; other sets and sizes
        // are left alone.
        const wxString prefix = wxString::Format("%s-%dx%d-", set, size.x, size.y);
        // Written once the event loop is idle: the first window does not wait
        // for the disk.
        if (wxTheApp)
            wxTheApp->CallAfter([folder, path, prefix, bytes] { Write(folder, path, prefix, bytes); });
        else
            Write(folder, path, prefix, bytes);
    }

    static void Write(const wxString& folder, const wxString& path, const wxString& prefix, const std::string& bytes)
    {
        // A cache: when the folder cannot be written, the pictures are drawn
        // again next time, without a word.
        wxLogNull quiet;
        // Creates the whole folder path, readable by the user alone.
        if (!wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL))
            return;
        // Files of other program builds or colours go.
        wxDir dir(folder);
        wxString name;
        std::vector<wxString> stale;
        // Everything matching the prefix except the file about to be written is removed, which
        // covers older program builds, other colours and other variants of this set and size.
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, prefix + "*.png", wxDIR_FILES); more;
             more = dir.GetNext(&name)) {
            if (folder + "/" + name != path)
                stale.push_back(folder + "/" + name);
        }
        for (const wxString& old : stale)
            wxRemoveFile(old);
        // Written atomically, so a reader never finds half a file.
        platform::WriteFileAtomic(std::string(path.utf8_str()), bytes);
    }

    // Id to picture, filled either from the file or by drawing.
    std::map<int, wxBitmap> m_bitmaps;
};

// The drawn toolbar symbols of one size.
std::unique_ptr<PictureStrip> MakeSymbolSet(const wxSize& size)
{
    // Only painted symbols made without theme pictures, in ascending id order as the map holds
    // them; that order fixes each symbol's place in the strip. An id whose theme picture exists is
    // still drawn here, since the strip does not depend on the theme.
    std::vector<int> ids;
    for (const auto& [id, picture] : Pictures()) {
        if (picture.draw && !picture.drawnFromTheme)
            ids.push_back(id);
    }
    return std::make_unique<PictureStrip>(
        "toolbar-symbols", size, ids, [size](int id) { return Draw(Pictures().at(id).draw, size); }, true);
}

// The symbols of `size`, read or drawn on first use and kept for the process
// (one set per cache folder: the folder follows $XDG_CACHE_HOME).
const PictureStrip& DrawnSymbols(const wxSize& size)
{
    using Key = std::tuple<wxString, int, int>;
    // Never freed, so the bitmaps are not destroyed after the toolkit shuts down. The cache folder
    // is part of the key, so a different folder gets its own set.
    static auto* sets = new std::map<Key, std::unique_ptr<PictureStrip>>;
    const wxString folder = PictureStrip::CacheFolder();
    auto& set = (*sets)[Key(folder, size.x, size.y)];
    if (!set)
        set = MakeSymbolSet(size);
    return *set;
}

}  // namespace

// An unknown id gets a shared empty list.
const std::vector<wxString>& ToolIconNames(int commandId)
{
    static const std::vector<wxString> none;
    auto it = Pictures().find(commandId);
    return it == Pictures().end() ? none : it->second.names;
}

// True whenever the program can paint the symbol itself, whether or not the theme also has a
// picture.
bool HasToolSymbol(int commandId)
{
    auto it = Pictures().find(commandId);
    return it != Pictures().end() && it->second.draw;
}

// The theme comes first, then a painting made from theme pictures (drawn on each call), then the
// cached strip; a command with neither a theme picture nor a painter gives a null bitmap.
wxBitmap GetToolIcon(int commandId, const wxSize& size)
{
    auto it = Pictures().find(commandId);
    if (it == Pictures().end())
        return wxNullBitmap;
    wxBitmap bmp = ThemeIcon(it->second.names, size);
    if (bmp.IsOk())
        return bmp;
    if (!it->second.draw)
        return wxNullBitmap;
    if (it->second.drawnFromTheme)
        return Draw(it->second.draw, size);
    return DrawnSymbols(size).Get(commandId);
}

namespace {

// A button picture at whatever size a screen asks for, each made at that size.
class ToolIconSizes : public wxBitmapBundleImpl {
public:
    // Each size asked for is kept after the first fetch.
    ToolIconSizes(int commandId, const wxSize& size) : m_id(commandId), m_size(size) {}
    wxSize GetDefaultSize() const override { return m_size; }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override
    {
        // A 16-pixel button at scale 1.5 prefers 24 pixels, and at 1.25 it prefers 20.
        return wxSize(static_cast<int>(std::lround(m_size.x * scale)), static_cast<int>(std::lround(m_size.y * scale)));
    }
    wxBitmap GetBitmap(const wxSize& size) override
    {
        // A fetch that gave nothing stays null and is tried again on the next call.
        wxBitmap& kept = m_bitmaps[{size.x, size.y}];
        if (!kept.IsOk()) {
            kept = GetToolIcon(m_id, size);
            // Some theme pictures come only in a few sizes.
            if (kept.IsOk() && kept.GetSize() != size)
                kept = wxBitmap(kept.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
        }
        return kept;
    }

private:
    int m_id;
    wxSize m_size;
    std::map<std::pair<int, int>, wxBitmap> m_bitmaps;
};

}  // namespace

// The base size is tried first, so a command with no picture gets an empty bundle and not one that
// would yield nothing.
wxBitmapBundle GetToolIconBundle(int commandId, const wxSize& size)
{
    if (!GetToolIcon(commandId, size).IsOk())
        return wxBitmapBundle();
    return wxBitmapBundle::FromImpl(new ToolIconSizes(commandId, size));
}

// No variant, and no alpha.
std::vector<wxBitmap> GetCachedDrawings(const wxString& set, const wxSize& size, int count,
                                        const std::function<wxBitmap(int)>& draw)
{
    return GetCachedPictures(set, wxString(), size, count, draw, false);
}

std::vector<wxBitmap> GetCachedPictures(const wxString& set, const wxString& variant, const wxSize& size, int count,
                                        const std::function<wxBitmap(int)>& draw, bool alpha)
{
    using Key = std::tuple<wxString, wxString, wxString, int, int, bool>;
    // Never freed. The key has no count or painter, so the first call for a key fixes the strip; a
    // later call that asks for more pictures gets null bitmaps for the ids the strip lacks.
    static auto* strips = new std::map<Key, std::unique_ptr<PictureStrip>>;
    auto& strip = (*strips)[Key(PictureStrip::CacheFolder(), set, variant, size.x, size.y, alpha)];
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(i);
    if (!strip)
        strip = std::make_unique<PictureStrip>(set, size, ids, draw, alpha, variant);
    std::vector<wxBitmap> bitmaps;
    for (int i : ids)
        bitmaps.push_back(strip->Get(i));
    return bitmaps;
}

// The program icon is drawn at each of these sizes, and any size whose drawing fails is left out
// of the bundle.
const wxIconBundle& GetProgramIcons()
{
    // Built once and kept for the life of the process (never destroyed after the
    // toolkit has shut down).
    static const wxIconBundle* icons = [] {
        auto* bundle = new wxIconBundle;
        for (int px : {16, 24, 32, 48, 64, 128}) {
            wxBitmap bmp = Draw(DrawProgramIcon, wxSize(px, px));
            if (bmp.IsOk()) {
                wxIcon icon;
                icon.CopyFromBitmap(bmp);
                bundle->AddIcon(icon);
            }
        }
        return bundle;
    }();
    return *icons;
}

wxBitmapBundle GetPaneIconBundle(int paneId)
{
    // The desktop theme's picture for what each pane shows.
    static const std::map<int, std::vector<wxArtID>> pictures = {
        {cmd::ID_PANE_ID_EXPLORER, {wxART_FOLDER}},
        {cmd::ID_PANE_ID_OPEN_FILE, {wxART_FILE_OPEN}},
        {cmd::ID_PANE_ID_BOOKMARKS, {"user-bookmarks", wxART_ADD_BOOKMARK}},
        {cmd::ID_PANE_ID_SEARCH, {wxART_FIND}},
        {cmd::ID_PANE_ID_OUTLINE, {wxART_LIST_VIEW, wxART_REPORT_VIEW}},
        {cmd::ID_PANE_ID_FTP, {"network-server", wxART_HARDDISK}},
        {cmd::ID_PANE_ID_CLIPBOARD, {wxART_PASTE}},
    };
    // An unknown pane gets an empty bundle; otherwise each art id is tried in turn at 16 pixels,
    // menu style, and the first one found is used.
    auto found = pictures.find(paneId);
    if (found == pictures.end())
        return wxBitmapBundle();
    for (const wxArtID& id : found->second) {
        wxBitmapBundle bundle = wxArtProvider::GetBitmapBundle(id, wxART_MENU, wxSize(16, 16));
        if (bundle.IsOk())
            return bundle;
    }
    return wxBitmapBundle();
}
