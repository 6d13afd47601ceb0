// The Explorer pane: the folder tree and the file list of the chosen folder.
// The frame creates it at start-up and docks it; its content is built by the
// pane's own module.
#pragma once

#include <wx/panel.h>

class PanExplorer : public wxPanel {
public:
    PanExplorer(wxWindow* parent, wxWindowID id)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    {
    }
};
