/*
 * Implements the dialog base. Create records the first client size and binds the size, help and
 * key handlers; PlaceControl and PlaceControlDlu record each control's rectangle with its anchor
 * flags, and each size event passes the change since the last pass to LayoutControls, which shifts
 * or stretches the recorded rectangles and applies them. RunDialog hands the dialog to the runner
 * set through SetDialogRunner, or centres it and runs it modally. F1 and help events open the help
 * book beside the executable at the dialog's topic. CSeparator paints an etched rule, with an
 * optional caption, in system colours.
 */
#include "controls/TovDialog.h"

#include "controls/ProgramHelp.h"
#include "controls/HelpBook.h"
#include "controls/ControlSize.h"
#include "platform/TopLevelWindow.h"

#include "core/Paths.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_zip.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

}  // namespace

// Grows the rectangle about its centre to the toolkit's least size: width for buttons, height for
// check boxes and radio buttons. A null control, any other kind of control or a failed size query
// keeps the rectangle as given. For example, a button 40 pixels wide with a least width of 50 gets
// x moved left by 5 and a width of 50.
wxRect AtLeastToolkitSize(wxWindow* control, const wxRect& rect)
{
    // Check boxes and radio buttons need their indicator's height; a button
    // needs its label's width (the toolkit squeezes a low button without
    // complaint).
    const bool check = wxDynamicCast(control, wxCheckBox) || wxDynamicCast(control, wxRadioButton);
    const bool button = !check && wxDynamicCast(control, wxButton);
    int width = 0, height = 0;
    if (!control || !(check || button) || !platform::GetLeastSize(control->GetHandle(), width, height))
        return rect;
    wxRect grown = rect;
    if (button && grown.width < width) {
        // Integer halving sends an odd extra pixel to the right: a difference of 7 moves x by 3.
        grown.x -= (width - grown.width) / 2;
        grown.width = width;
    }
    if (check && grown.height < height) {
        grown.y -= (height - grown.height) / 2;
        grown.height = height;
    }
    return grown;
}

// The flag adds the zip handler only on the first call, however often this is called, so that
// wxFileSystem can read zip archives.
void RegisterHelpBookFileSystem()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    wxFileSystem::AddHandler(new wxZipFSHandler);
}

namespace {

// A function-local static is made on first use, so it exists before any dialog asks for it; one
// runner serves every dialog.
TovDialog::DialogRunner& Runner()
{
    static TovDialog::DialogRunner runner;
    return runner;
}

}  // namespace

void TovDialog::SetDialogRunner(DialogRunner runner) { Runner() = std::move(runner); }

int TovDialog::RunDialog()
{
    // A set runner replaces the centring and the modal loop entirely, and its result is returned
    // unchanged.
    if (Runner())
        return Runner()(*this);
    CentreOnParent();
    return ShowModal();
}

TovDialog::TovDialog()
{
    Init();
}

TovDialog::TovDialog(wxWindow* parent, wxWindowID id, const wxString& title, long style)
{
    Init();
    Create(parent, id, title, style);
}

bool TovDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, long style)
{
    if (!wxDialog::Create(parent, id, title, wxDefaultPosition, wxDefaultSize, style))
        return false;
    // The client size right after creation is the baseline for the first layout pass, so controls
    // placed later move only by later changes of size.
    GetClientSize(&m_clientWidth, &m_clientHeight);
    Bind(wxEVT_SIZE, &TovDialog::OnSize, this);
    Bind(wxEVT_HELP, &TovDialog::OnHelp, this);
    Bind(wxEVT_CHAR_HOOK, &TovDialog::OnCharHook, this);
    return true;
}

void TovDialog::Init()
{
    // The topic used by any dialog that never calls SetHelpTopic.
    m_helpTopic = "Welcome.html";
}

void TovDialog::SetClientSizeDlu(int width, int height)
{
    // Dialog units scale with the dialog's font, so the same numbers give a larger window with a
    // larger font.
    wxSize pixels = ConvertDialogToPixels(wxSize(width, height));
    SetClientSize(pixels);
    // The size event of the resize runs the layout pass; the stored size then
    // matches the real client area whatever the frame decorations are.
    int w = 0, h = 0;
    // When the size event has already run the pass, this call finds no change and only refreshes;
    // when it has not, this call moves the controls.
    GetClientSize(&w, &h);
    LayoutControls(w, h);
}

void TovDialog::PlaceControl(wxWindow* control, int left, int top, int width, int height, int flags)
{
    // The recorded rectangle is the grown one, so later passes start from the size the control
    // really has.
    const wxRect rect = AtLeastToolkitSize(control, wxRect(left, top, width, height));
    control->SetSize(rect);
    control->Refresh();
    // A linear search: a control placed again keeps its first position in the list.
    for (auto& entry : m_layout) {
        if (entry.control == control) {
            entry.flags = flags;
            entry.rect = rect;
            return;
        }
    }
    m_layout.push_back({control, flags, rect});
}

void TovDialog::PlaceControlDlu(wxWindow* control, int left, int top, int width, int height, int flags)
{
    // Both corners are converted, not the width and height, so a control ending at 242 units and
    // another starting at 242 units meet at the same pixel despite rounding.
    wxPoint topLeft = ConvertDialogToPixels(wxPoint(left, top));
    wxPoint bottomRight = ConvertDialogToPixels(wxPoint(left + width, top + height));
    PlaceControl(control, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, flags);
}

void TovDialog::LayoutControls(int clientWidth, int clientHeight)
{
    // Each pass adds only the change since the previous one to the recorded rectangles. With
    // ANCHOR_LEFT and ANCHOR_TOP a control stays put; with all four flags a 20-pixel widening
    // stretches it by 20; with ANCHOR_RIGHT and ANCHOR_BOTTOM alone all four edges move, so it
    // follows the lower right corner and keeps its size.
    const int dx = clientWidth - m_clientWidth;
    const int dy = clientHeight - m_clientHeight;
    if (dx != 0 || dy != 0) {
        for (auto& entry : m_layout) {
            int left = entry.rect.GetLeft();
            int top = entry.rect.GetTop();
            int right = entry.rect.GetLeft() + entry.rect.GetWidth();
            int bottom = entry.rect.GetTop() + entry.rect.GetHeight();
            if (!(entry.flags & ANCHOR_TOP))
                top += dy;
            if (entry.flags & ANCHOR_BOTTOM)
                bottom += dy;
            if (!(entry.flags & ANCHOR_LEFT))
                left += dx;
            if (entry.flags & ANCHOR_RIGHT)
                right += dx;
            entry.rect = wxRect(left, top, right - left, bottom - top);
            entry.control->SetSize(entry.rect);
        }
    }
    // The baseline is updated even when nothing changed, so the next pass measures from this size.
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    Refresh();
}

void TovDialog::OnSize(wxSizeEvent& event)
{
    event.Skip();
    int w = 0, h = 0;
    // The client size is read again because the size event carries the whole window's size; Skip
    // lets the default size handling run as well.
    GetClientSize(&w, &h);
    LayoutControls(w, h);
}

wxString TovDialog::GetHelpPath() const
{
    return GetExecutableFolder() + "/" + GetExecutableTitle() + ".htb";
}

bool TovDialog::ShowHelp()
{
    const wxString book = GetHelpPath();
    // When the book file is absent nothing opens; the result is true either way.
    if (wxFileExists(book))
        ShowProgramHelp(nullptr, book, m_helpTopic);
    return true;
}

void TovDialog::OnHelp(wxHelpEvent&)
{
    ShowHelp();
}

void TovDialog::OnCharHook(wxKeyEvent& event)
{
    // The char hook sees keys before the focused control; plain F1 is taken here and not skipped,
    // while F1 with modifiers and every other key goes on.
    if (event.GetKeyCode() == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
        ShowHelp();
        return;
    }
    event.Skip();
}

// ---------------------------------------------------------------------------

CSeparator::CSeparator(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style | wxBORDER_NONE)
{
    SetLabel(label);
    // The paint handler clears the whole client area itself, so wx is told not to erase the
    // background first.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CSeparator::OnPaint, this);
}

// Two blanks go on each side facing the rule: "Name" left-aligned becomes "Name  ", centred "
// Name  ", right-aligned "  Name". The text background painted over these blanks opens a gap
// between the rule and the caption.
wxString CSeparator::DecoratedLabel() const
{
    wxString text = GetLabel();
    if (text.empty())
        return text;
    long style = GetWindowStyleFlag();
    if (style & wxALIGN_CENTRE_HORIZONTAL)
        return "  " + text + "  ";
    if (style & wxALIGN_RIGHT)
        return "  " + text;
    return text + "  ";
}

wxSize CSeparator::DoGetBestSize() const
{
    // wxClientDC needs a non-const window, hence the cast. An empty caption measures "M", so the
    // control still has one line of text height.
    wxClientDC dc(const_cast<CSeparator*>(this));
    dc.SetFont(GetFont());
    wxSize text = dc.GetTextExtent(DecoratedLabel().empty() ? wxString("M") : DecoratedLabel());
    return wxSize(text.x, text.y);
}

void CSeparator::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // The colours are read at each paint, so a change of system colours shows at the next repaint.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    dc.SetBackground(wxBrush(face));
    dc.Clear();

    // Shadow on the top and left, highlight on the bottom and right, so a 2-pixel rule looks
    // etched: for a horizontal rule the shadow line lies at y and the highlight at y + 1.
    auto rule = [&](int x, int y, int w, int h) {
        dc.SetPen(wxPen(shadow));
        dc.DrawLine(x, y, x + w - 1, y);
        dc.DrawLine(x, y, x, y + h - 1);
        dc.SetPen(wxPen(highlight));
        dc.DrawLine(x + w - 1, y, x + w - 1, y + h);
        dc.DrawLine(x, y + h - 1, x + w, y + h - 1);
    };

    // Taller than wide: a vertical rule centred across the width, and no caption is drawn.
    if (size.y > size.x) {
        rule(size.x / 2, 0, 2, size.y);
        return;
    }
    rule(0, size.y / 2, size.x, 2);
    wxString text = DecoratedLabel();
    if (text.empty())
        return;
    dc.SetFont(GetFont());
    // The solid text background in the face colour covers the rule behind the caption, so the rule
    // seems broken around the text.
    dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    dc.SetTextBackground(face);
    dc.SetTextForeground(GetForegroundColour());
    long style = GetWindowStyleFlag();
    int align = (style & wxALIGN_CENTRE_HORIZONTAL) ? wxALIGN_CENTRE_HORIZONTAL
                : (style & wxALIGN_RIGHT)           ? wxALIGN_RIGHT
                                                    : wxALIGN_LEFT;
    dc.DrawLabel(text, wxRect(0, 0, size.x, size.y), align | wxALIGN_CENTRE_VERTICAL);
}
