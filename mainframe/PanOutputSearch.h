// The Search pane: the results of Find in Files and Find All.
// The frame creates it at start-up and docks it; its content is built by the
// pane's own module.
#pragma once

#include <wx/panel.h>

class PanOutputSearch : public wxPanel {
public:
    PanOutputSearch(wxWindow* parent, wxWindowID id)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    {
    }
};
