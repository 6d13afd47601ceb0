#include "controls/CustomItemSpin.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

namespace {

// The spin editor is one of the grid's additional editors; they are registered
// once per program.
// The grid's spin editor, with the arrows stepping through the item itself, so
// that a number typed into the row counts before the step.
class CCustomItemSpinEditor : public wxPGSpinCtrlEditor {
public:
    wxString GetName() const override { return "CustomItemSpin"; }
    bool OnEvent(wxPropertyGrid* grid, wxPGProperty* property, wxWindow* window, wxEvent& event) const override
    {
        const wxEventType type = event.GetEventType();
        auto* item = dynamic_cast<CCustomItemSpin*>(property);
        if (item && (type == wxEVT_SPIN_UP || type == wxEVT_SPIN_DOWN)) {
            item->Step(type == wxEVT_SPIN_UP ? 1 : -1);
            return true;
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
