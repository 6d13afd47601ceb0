// The Clipboard Monitor pane: the history of cut and copied texts.
// The frame creates it at start-up and docks it; its content is built by the
// pane's own module.
#pragma once

#include <wx/panel.h>

class PanClipboard : public wxPanel {
public:
    PanClipboard(wxWindow* parent, wxWindowID id)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    {
    }
};
