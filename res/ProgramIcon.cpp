/*
 * Draws the program's picture with the wxWidgets graphics context at any pixel size, and builds
 * the window icon bundle and the banner from it. GetProgramBitmap keeps each drawn size in a
 * static map, so a size asked for again reuses its first drawing; the icon bundle and the banner
 * both go through it.
 */
#include "res/ProgramIcon.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/icon.h>

#include <map>
#include <memory>

namespace {

const wxColour kBackground(214, 228, 238);

// A quill over a page: a blue rounded square, a white sheet and a dark
// feather stroke, readable from 16 pixels up.
wxBitmap DrawProgramBitmap(int size)
{
    wxBitmap bitmap(size, size, 32);
    bitmap.UseAlpha();
    wxMemoryDC dc(bitmap);
    // Clearing a 32-bit alpha bitmap with a transparent brush leaves the corners outside the
    // rounded square see-through.
    dc.SetBackground(*wxTRANSPARENT_BRUSH);
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    // Without a graphics context, the cleared, transparent bitmap is returned undrawn.
    if (!gc)
        return bitmap;
    const double s = size;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(38, 94, 160)));
    gc->DrawRoundedRectangle(0, 0, s, s, s * 0.18);
    gc->SetBrush(wxBrush(*wxWHITE));
    gc->DrawRectangle(s * 0.22, s * 0.16, s * 0.48, s * 0.66);
    // The line width grows with the size: 1 pixel up to 47, 2 at 48. At 16 pixels, 16 / 24 is 0,
    // and the max raises it to 1.
    gc->SetPen(wxPen(wxColour(120, 140, 170), std::max(1, size / 24)));
    for (int i = 0; i < 4; ++i) {
        // Four ruled lines sit at 30%, 42%, 54% and 66% of the height, all inside the sheet's span
        // from 16% to 82%.
        const double y = s * (0.30 + 0.12 * i);
        gc->StrokeLine(s * 0.28, y, s * 0.58, y);
    }
    wxGraphicsPath feather = gc->CreatePath();
    feather.MoveToPoint(s * 0.86, s * 0.08);
    // Two curves run from the top right corner down to the tip at (0.40, 0.86) and back, so the
    // filled path is a closed shape.
    feather.AddCurveToPoint(s * 0.62, s * 0.18, s * 0.46, s * 0.50, s * 0.40, s * 0.86);
    feather.AddCurveToPoint(s * 0.58, s * 0.56, s * 0.78, s * 0.36, s * 0.86, s * 0.08);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(235, 150, 40)));
    gc->FillPath(feather);
    // The graphics context is destroyed before the bitmap is deselected, so its drawing is done
    // while the DC still holds the bitmap.
    gc.reset();
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

wxBitmap GetProgramBitmap(int size)
{
    static std::map<int, wxBitmap> drawn;
    // Sizes below 1 are drawn and cached at 1 pixel.
    if (size < 1)
        size = 1;
    auto it = drawn.find(size);
    if (it == drawn.end())
        it = drawn.emplace(size, DrawProgramBitmap(size)).first;
    return it->second;
}

wxIconBundle GetProgramIcons()
{
    wxIconBundle icons;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        wxIcon icon;
        icon.CopyFromBitmap(GetProgramBitmap(size));
        icons.AddIcon(icon);
    }
    return icons;
}

wxBitmap GetProgramBanner(int width, int height)
{
    wxBitmap bitmap(std::max(1, width), std::max(1, height), 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kBackground));
    dc.Clear();
    // The picture's side is the smaller of height - 8 and a third of the width, and at least 1. A
    // 300 x 60 banner gives min(52, 100) = 52.
    const int side = std::max(1, std::min(height - 8, width / 3));
    dc.DrawBitmap(GetProgramBitmap(side), 4, (height - side) / 2, true);
    // The font is a third of the side and at least 8 points: a side of 52 gives 17.
    wxFont font(wxFontInfo(std::max(8, side / 3)).Bold().Family(wxFONTFAMILY_SWISS));
    dc.SetFont(font);
    dc.SetTextForeground(wxColour(38, 94, 160));
    const wxSize text = dc.GetTextExtent("Quillet Editor");
    dc.DrawText("Quillet Editor", side + 16, (height - text.y) / 2);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
