#include "controls/CustomItemSpin.h"

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>

namespace {

// The spin editor is one of the grid's additional editors; they are registered
// once per program.
void RegisterSpinEditor()
{
    static bool registered = false;
    if (!registered) {
        wxPropertyGrid::RegisterAdditionalEditors();
        registered = true;
    }
}

}  // namespace

CCustomItemSpin::CCustomItemSpin(const wxString& caption, const wxString& name, int value, int minimum, int maximum)
    : wxIntProperty(caption, name, value), m_minimum(minimum), m_maximum(maximum)
{
    RegisterSpinEditor();
    SetAttribute(wxPG_ATTR_MIN, minimum);
    SetAttribute(wxPG_ATTR_MAX, maximum);
    SetEditor(wxPGEditor_SpinCtrl);
}

int CCustomItemSpin::Step(int delta)
{
    // A typed text the grid has not taken yet is taken first.
    if (wxPropertyGrid* grid = GetGrid()) {
        if (grid->GetSelection() == this && grid->IsEditorFocused())
            grid->CommitChangesFromEditor();
    }
    long current = GetValue().IsNull() ? 0 : GetValue().GetLong();
    long next = current + delta;
    if (next < m_minimum)
        next = m_minimum;
    if (next > m_maximum)
        next = m_maximum;
    SetValue(wxVariant(next));
    return static_cast<int>(next);
}
