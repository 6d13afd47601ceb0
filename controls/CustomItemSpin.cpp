#include "controls/CustomItemSpin.h"

#include <wx/dcbuffer.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>

namespace {

// The up-down button at the right end of the item's row, the row's full height.
// Drawn here: the toolkit's own spin button is taller than a row and is
// squeezed into it with a warning each time it is measured.
class CCustomItemSpinInplaceButton : public wxControl {
public:
    CCustomItemSpinInplaceButton(wxWindow* parent, const wxPoint& pos, const wxSize& size)
        : wxControl(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CCustomItemSpinInplaceButton::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &CCustomItemSpinInplaceButton::OnPress, this);
        Bind(wxEVT_LEFT_DCLICK, &CCustomItemSpinInplaceButton::OnPress, this);
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) { Release(); });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { Release(); });
        // Held down, the arrow repeats.
        m_repeat.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            Spin();
            m_repeat.Start(60, wxTIMER_ONE_SHOT);
        });
    }
    ~CCustomItemSpinInplaceButton() override
    {
        m_repeat.Stop();
        if (HasCapture())
            ReleaseMouse();
    }
    bool AcceptsFocus() const override { return false; }

private:
    enum Held { kNone, kUp, kDown };

    wxSize DoGetBestSize() const override { return FromDIP(wxSize(15, 15)); }

    wxRect Half(Held half) const
    {
        const wxSize size = GetClientSize();
        const int top = size.y / 2;
        return half == kUp ? wxRect(0, 0, size.x, top) : wxRect(0, top, size.x, size.y - top);
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(GetParent()->GetBackgroundColour());
        dc.Clear();
        const wxColour arrow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        dc.SetPen(arrow);
        dc.SetBrush(arrow);
        for (Held half : {kUp, kDown}) {
            const wxRect rect = Half(half);
            wxRendererNative::Get().DrawPushButton(this, dc, rect, m_held == half ? int{wxCONTROL_PRESSED} : 0);
            // A small triangle in the middle of the half.
            const int w = std::max(2, std::min(rect.width - 6, 2 * (rect.height - 4)) / 2);
            const int h = std::max(1, w / 2 + 1);
            const int x = rect.x + rect.width / 2;
            const int y = rect.y + (rect.height - h) / 2;
            const wxPoint up[] = {{x - w / 2 - 1, y + h}, {x + w / 2 + 1, y + h}, {x, y}};
            const wxPoint down[] = {{x - w / 2 - 1, y}, {x + w / 2 + 1, y}, {x, y + h}};
            dc.DrawPolygon(3, half == kUp ? up : down);
        }
    }

    void OnPress(wxMouseEvent& event)
    {
        m_held = Half(kUp).Contains(event.GetPosition()) ? kUp : kDown;
        if (!HasCapture())
            CaptureMouse();
        Refresh();
        Spin();
        m_repeat.Start(400, wxTIMER_ONE_SHOT);
    }

    void Release()
    {
        m_repeat.Stop();
        if (HasCapture())
            ReleaseMouse();
        if (m_held != kNone) {
            m_held = kNone;
            Refresh();
        }
    }

    // The arrow's step, sent as the grid's editors expect it from a spin button.
    void Spin()
    {
        if (m_held == kNone)
            return;
        wxSpinEvent event(m_held == kUp ? wxEVT_SPIN_UP : wxEVT_SPIN_DOWN, GetId());
        event.SetEventObject(this);
        GetEventHandler()->ProcessEvent(event);
    }

    Held m_held = kNone;
    wxTimer m_repeat;
};

// The grid's spin editor (the number's edit and the up-down button beside it),
// with the arrows stepping through the item itself, so that a number typed into
// the row counts before the step.
class CCustomItemSpinEditor : public wxPGSpinCtrlEditor {
public:
    wxString GetName() const override { return "CustomItemSpin"; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override
    {
        const int width = grid->FromDIP(15);
        wxPGWindowList controls =
            wxPGTextCtrlEditor::CreateControls(grid, property, pos, wxSize(size.x - width, size.y));
        controls.SetSecondary(
            new CCustomItemSpinInplaceButton(grid->GetPanel(), wxPoint(pos.x + size.x - width, pos.y), wxSize(width, size.y)));
        // The arrow keys in the edit step as the button's arrows do, at every
        // press: the key is used up here, so that the toolkit does not also
        // move the keyboard focus out of the edit (the next press would then
        // move the grid's selection instead).
        auto* item = dynamic_cast<CCustomItemSpin*>(property);
        if (wxWindow* edit = controls.GetPrimary(); edit && item) {
            edit->Bind(wxEVT_KEY_DOWN, [item](wxKeyEvent& event) {
                const int key = event.GetKeyCode();
                const bool up = key == WXK_UP || key == WXK_NUMPAD_UP;
                if ((up || key == WXK_DOWN || key == WXK_NUMPAD_DOWN) && !event.HasAnyModifiers()) {
                    item->Step(up ? 1 : -1);
                    return;
                }
                event.Skip();
            });
        }
        return controls;
    }
    bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* window, wxEvent& event) const override
    {
        const wxEventType type = event.GetEventType();
        auto* item = dynamic_cast<CCustomItemSpin*>(property);
        if (item && (type == wxEVT_SPIN_UP || type == wxEVT_SPIN_DOWN)) {
            item->Step(type == wxEVT_SPIN_UP ? 1 : -1);
            return true;
        }
        // The arrow keys are the edit's own (see CreateControls); the spin
        // editor of the grid would take the button for its own.
        if (type == wxEVT_KEY_DOWN) {
            switch (static_cast<wxKeyEvent&>(event).GetKeyCode()) {
            case WXK_UP:
            case WXK_NUMPAD_UP:
            case WXK_DOWN:
            case WXK_NUMPAD_DOWN:
            case WXK_PAGEUP:
            case WXK_PAGEDOWN:
            case WXK_NUMPAD_PAGEUP:
            case WXK_NUMPAD_PAGEDOWN:
                return false;
            default:
                break;
            }
        }
        return wxPGSpinCtrlEditor::OnEvent(grid, property, window, event);
    }
};

wxPGEditor* SpinEditor()
{
    static wxPGEditor* editor = nullptr;
    if (!editor)
        editor = wxPropertyGrid::RegisterEditorClass(new CCustomItemSpinEditor, true);
    return editor;
}

}  // namespace

CCustomItemSpin::CCustomItemSpin(const wxString& caption, const wxString& name, int value, int minimum, int maximum)
    : wxIntProperty(caption, name, value), m_minimum(minimum), m_maximum(maximum)
{
    SetAttribute(wxPG_ATTR_MIN, minimum);
    SetAttribute(wxPG_ATTR_MAX, maximum);
    SetEditor(SpinEditor());
}

int CCustomItemSpin::Step(int delta)
{
    long current = GetValue().IsNull() ? 0 : GetValue().GetLong();
    // A number typed into the item's edit and not taken yet counts first; it is
    // read as typed, so that a number beyond the bounds is clamped after the
    // step instead of being refused.
    wxTextCtrl* edit = nullptr;
    if (wxPropertyGrid* grid = GetGrid()) {
        if (grid->GetSelection() == this)
            edit = wxDynamicCast(grid->GetEditorControl(), wxTextCtrl);
    }
    long typed = 0;
    if (edit && wxString(edit->GetValue()).Trim(true).Trim(false).ToLong(&typed))
        current = typed;
    long long next = static_cast<long long>(current) + delta;
    if (next < m_minimum)
        next = m_minimum;
    if (next > m_maximum)
        next = m_maximum;
    SetValue(wxVariant(static_cast<long>(next)));
    if (edit)
        edit->ChangeValue(wxString::Format("%lld", next));
    return static_cast<int>(next);
}
