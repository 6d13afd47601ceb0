// The Outline pane: the symbols of the active document.
// The frame creates it at start-up and docks it; its content is built by the
// pane's own module.
#pragma once

#include <wx/panel.h>

class PanOutline : public wxPanel {
public:
    PanOutline(wxWindow* parent, wxWindowID id)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    {
    }
};
