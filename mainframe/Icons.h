// The pictures of the toolbar buttons and the program's own icon.
//
// A toolbar button shows the desktop icon theme's picture for its command,
// looked up by freedesktop icon name ("document-save", "edit-find", ...); where
// the theme has none, a symbol drawn here stands in.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// The theme names tried for a command's button, best first (empty when the
// command only has a drawn symbol).
const std::vector<wxString>& ToolIconNames(int commandId);
// True when a symbol of our own is drawn for the command.
bool HasToolSymbol(int commandId);
// The button picture of a command: the theme's, else the drawn symbol; an
// invalid bitmap when the command has neither. The drawn symbols of a size are
// kept in one PNG file in "$XDG_CACHE_HOME/Quillet Editor" and read from there
// at the next start.
wxBitmap GetToolIcon(int commandId, const wxSize& size = wxSize(16, 16));
// The same picture for every screen scale: `size` on a plain screen, twice as
// large at scale 2, each size the theme's own picture or the symbol drawn at
// that size (never a small picture scaled up). Empty when there is none.
wxBitmapBundle GetToolIconBundle(int commandId, const wxSize& size = wxSize(16, 16));

// Pictures of `size` without transparency that the program draws itself,
// `draw(i)` drawing the i-th of `count`: drawn once and kept side by side in
// one PNG file in "$XDG_CACHE_HOME/Quillet Editor" named after `set`, and read
// from there at the next start. The same set and size always give the same
// pictures for the life of the process.
std::vector<wxBitmap> GetCachedDrawings(const wxString& set, const wxSize& size, int count,
                                        const std::function<wxBitmap(int)>& draw);
// The same for pictures whose look also depends on what `variant` stands for
// (letters and digits, e.g. a digest of the theme), with transparency when
// `alpha`: the file of another variant of the set and size is replaced.
std::vector<wxBitmap> GetCachedPictures(const wxString& set, const wxString& variant, const wxSize& size, int count,
                                        const std::function<wxBitmap(int)>& draw, bool alpha);

// A docking pane's picture (16 x 16 on a plain screen) from the desktop
// theme, shown on its tab and its group's caption; empty when the theme has none.
wxBitmapBundle GetPaneIconBundle(int paneId);

// The program's icon at the usual sizes (16 to 128 pixels).
const wxIconBundle& GetProgramIcons();
