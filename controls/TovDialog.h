// The base of the editor's dialogs: controls placed from code in dialog units,
// each with anchor flags that say how it follows a change of the client size,
// a client size given in dialog units, and a help topic opened by F1.
#pragma once

#include <wx/control.h>
#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

// Anchor flags of a placed control.
enum TovAnchor : int {
    ANCHOR_LEFT = 1,    // left edge stays (else it moves with the width change)
    ANCHOR_TOP = 2,     // top edge stays (else it moves with the height change)
    ANCHOR_RIGHT = 4,   // right edge moves with the width change
    ANCHOR_BOTTOM = 8,  // bottom edge moves with the height change
};

// One placed control and the layout's own record of its rectangle (client
// coordinates, pixels); the window's position is never read back.
struct TovDialogControl {
    wxWindow* control = nullptr;
    int flags = 0;
    wxRect rect;
};

class TovDialog : public wxDialog {
public:
    TovDialog();
    TovDialog(wxWindow* parent, wxWindowID id, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Resizes the window so that its client area is `width` x `height` dialog units.
    void SetClientSizeDlu(int width, int height);
    // Moves the control to the rectangle (pixels) and records it with its flags;
    // a control placed again keeps one entry with the new rectangle and flags.
    void PlaceControl(wxWindow* control, int left, int top, int width, int height, int flags);
    void PlaceControlDlu(wxWindow* control, int left, int top, int width, int height, int flags);

    // The layout pass for a new client size: every control moves or stretches by
    // the change since the last pass, as its flags say.
    void LayoutControls(int clientWidth, int clientHeight);

    const std::vector<TovDialogControl>& GetLayoutList() const { return m_layout; }

    const wxString& GetHelpTopic() const { return m_helpTopic; }
    void SetHelpTopic(const wxString& topic) { m_helpTopic = topic; }
    // Opens the dialog's help topic; true.
    virtual bool ShowHelp();

    // "<executable folder>/<executable name>.htb" and the topic after "::/".
    wxString GetHelpPath() const;

    // Runs the (created) dialog modally, centred on its parent, and returns the
    // id it ended with.
    int RunDialog();
    // Replaces the modal loop of RunDialog for every dialog (tests answer the
    // dialogs this way: fill the controls, confirm, return an id); an empty
    // function restores the real one.
    using DialogRunner = std::function<int(TovDialog& dialog)>;
    static void SetDialogRunner(DialogRunner runner);

private:
    void Init();
    void OnSize(wxSizeEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnCharHook(wxKeyEvent& event);

    int m_clientWidth = 0;
    int m_clientHeight = 0;
    wxString m_helpTopic;
    std::vector<TovDialogControl> m_layout;
};

// A horizontal rule with an optional caption, or a vertical rule when the
// control is taller than wide. Caption alignment follows wxALIGN_CENTRE_HORIZONTAL
// and wxALIGN_RIGHT in the style (left otherwise).
class CSeparator : public wxControl {
public:
    CSeparator(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0);

    // The caption as drawn: blanks added on the side(s) facing the rule.
    wxString DecoratedLabel() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void OnPaint(wxPaintEvent& event);
};
