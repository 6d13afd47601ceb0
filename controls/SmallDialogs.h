// Small dialogs that other parts of the program run for one question or to show
// progress: one line of text, a file or folder name, the end-of-line mode of a
// file with mixed line ends, two progress windows and the start-up picture.
//
// Each dialog builds its window in Create (DoModal does it when needed), so a
// caller or a test can create it, fill its controls and confirm it without a
// modal loop. Confirm runs what the OK button runs and tells whether the dialog
// accepted its input (a refusal keeps it open).
#pragma once

class wxFileDialog;

#include "controls/TovDialog.h"

#include <wx/timer.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxStaticBitmap;
class wxStaticText;
class wxStyledTextCtrl;
class wxTextCtrl;

// One line of text, optionally a password, optionally only a changed text.
class DlgInputBox : public TovDialog {
public:
    // An empty caption shows the program's name.
    DlgInputBox(const wxString& caption, const wxString& prompt, const wxString& text, bool password = false,
                bool requireChange = false);

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);  // wxID_OK or wxID_CANCEL
    bool Confirm();

    // The entered text as typed (not trimmed); the initial text before OK.
    wxString GetText() const { return m_text; }

    wxTextCtrl* GetEdit() const { return m_edit; }
    wxButton* GetOkButton() const { return m_ok; }
    wxStaticText* GetPromptLabel() const { return m_label; }

    // With require change: OK only for a text that, trimmed, is not empty and
    // differs from the initial text.
    void OnTextChanged();

private:
    wxString m_caption, m_prompt, m_initial, m_text;
    bool m_password, m_requireChange;
    wxStaticText* m_label = nullptr;
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
};

// Asks for one line with the program's name as caption; on OK `text` takes the
// entered text. Returns wxID_OK or wxID_CANCEL.
int ShowInputBox(wxWindow* parent, const wxString& prompt, bool password, wxString& text);

// "Rename": a file or folder name inside its folder.
class DlgRename : public TovDialog {
public:
    DlgRename();

    // Splits a local or remote ('/'-separated) path into folder and name.
    void SetFullPath(const wxString& path);
    wxString GetFolder() const { return m_folder; }
    wxString GetName() const { return m_name; }
    // The folder followed by the (edited) name.
    wxString GetFullPath() const { return m_folder + m_name; }

    // Set before running: the name is a remote one (checked as a name only, the
    // local disk is never asked), a new file, a new folder.
    bool m_nameOnly = false;
    bool m_newFile = false;
    bool m_newFolder = false;

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);
    // Takes the edited name when it is acceptable; else tells why and refuses.
    bool Confirm();

    wxTextCtrl* GetEdit() const { return m_edit; }

private:
    wxString m_folder, m_name;
    wxTextCtrl* m_edit = nullptr;
};

// Asks for a new name of `fullPath` with DlgRename; false when cancelled, else
// `newFullPath` is the folder joined with the entered name.
bool RunRenameDialog(wxWindow* parent, const wxString& fullPath, bool remote, wxString& newFullPath);

// Shows the Save dialog `dialog` (made with wxFD_SAVE) until a file is
// chosen: its path as the system names it (platform::ChosenFilePath), empty
// when the dialog is cancelled. A file chosen by a name the dialog did not
// know for its own (a name that is not text) is replaced only when the user
// says so; No shows the dialog again.
wxString ChooseSavePath(wxFileDialog& dialog);

// Makes the program's own message box (button boxes, DlgRename, the Save Files
// and Open dialogs) the default one.
void InstallMessageBoxDialogs();

// "End-of-Line Setting": the mode for a file whose line ends are mixed, and
// whether to convert the existing ones. No Cancel: the dialog always sets a mode.
class DlgEOLConversion : public TovDialog {
public:
    DlgEOLConversion();

    // The editing component whose mode is set (before running).
    void SetControl(wxStyledTextCtrl* stc) { m_stc = stc; }

    bool Create(wxWindow* parent);
    int DoModal(wxWindow* parent);
    // Sets the chosen mode (and converts when the box is checked); true.
    bool Confirm();

    // 0 CR LF, 1 CR, 2 LF; the box.
    int GetMode() const;
    bool GetConvert() const;

    wxChoice* GetModeList() const { return m_list; }
    wxCheckBox* GetConvertBox() const { return m_check; }
    wxStaticText* GetMessageText() const { return m_text1; }
    wxStaticText* GetPromptText() const { return m_text2; }

    void OnModeChanged();

private:
    wxStyledTextCtrl* m_stc = nullptr;
    wxStaticText* m_text1 = nullptr;
    wxStaticText* m_text2 = nullptr;
    wxChoice* m_list = nullptr;
    wxCheckBox* m_check = nullptr;
    int m_mode = 0;
    bool m_convert = false;
};

// A progress bar for long edits in a view.
class DlgGeneralProgress : public wxDialog {
public:
    DlgGeneralProgress();
    bool Create(wxWindow* parent, const wxString& title = "Dialog");

    // The bar moves to minimum + (maximum - minimum) * percent / 100, truncated.
    void SetPercent(int percent);
    void SetRange(int minimum, int maximum);
    int GetPosition() const;

private:
    wxGauge* m_gauge = nullptr;
    int m_minimum = 0;
    int m_maximum = 100;
};

// A caption-less progress window with one line of text (range 1 to 100).
class DlgProgressBar : public wxDialog {
public:
    explicit DlgProgressBar(wxWindow* parent);

    void SetText(const wxString& text);
    wxString GetText() const;
    // A position from 1 to 100.
    void SetPos(int position);
    int GetPos() const;

private:
    wxStaticText* m_text = nullptr;
    wxGauge* m_gauge = nullptr;
};

// The start-up picture: shown for two seconds, or until a key or mouse button
// is pressed anywhere in the program (that press goes no further).
class CSplashDlg : public wxDialog {
public:
    // Shows `picture` over `parent` (the main frame); false when it could not be
    // created.
    static bool ShowSplashScreen(wxWindow* parent, const wxBitmap& picture);
    static void HideSplashScreen();
    static CSplashDlg* GetCurrent();
    // For every event before it is handled: a key or mouse-button press hides the
    // splash and is swallowed (true); any other event goes on (false).
    static bool FilterMessage(const wxEvent& event);

    static constexpr int kShowMilliseconds = 2000;

private:
    CSplashDlg(wxWindow* parent, const wxBitmap& picture);
    ~CSplashDlg() override;
    void OnTimer(wxTimerEvent& event);

    wxStaticBitmap* m_picture = nullptr;
    wxTimer m_timer;
};
