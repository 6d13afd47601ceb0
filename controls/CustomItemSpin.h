// A number item of the property grid with an up-down button at the right end of
// its row, bounded by a minimum and a maximum.
#pragma once

#include <wx/propgrid/props.h>

class CCustomItemSpin : public wxIntProperty {
public:
    CCustomItemSpin(const wxString& caption, const wxString& name, int value, int minimum, int maximum);

    int GetMinimum() const { return m_minimum; }
    int GetMaximum() const { return m_maximum; }

    // What one press of the up (+1) or down (-1) arrow does: the current number
    // plus `delta`, clamped to the range, becomes the value. Returns the new value.
    int Step(int delta);

private:
    int m_minimum;
    int m_maximum;
};
