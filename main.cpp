// The editor executable only wires the libraries together.
#include <wx/app.h>
#include <wx/frame.h>

class CQuilletEditorApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quillet Editor");
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(CQuilletEditorApp);
