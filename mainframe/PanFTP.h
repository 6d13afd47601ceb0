// The FTP pane: the remote folder browser.
// The frame creates it at start-up and docks it; its content is built by the
// pane's own module.
#pragma once

#include <wx/panel.h>

class PanFTP : public wxPanel {
public:
    PanFTP(wxWindow* parent, wxWindowID id)
        : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
    {
    }
};
