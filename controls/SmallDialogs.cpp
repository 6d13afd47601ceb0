/*
 * Builds the program's small dialogs: a text prompt, a rename box, an end-of-line chooser, two
 * progress gauges and the splash screen. The prompt, rename and end-of-line dialogs share one
 * pattern. DoModal builds the controls on first use, placed in dialog units with anchors. OK runs
 * Confirm, and the dialog ends with wxID_OK only when Confirm returns true. Confirm copies the
 * controls' values into fields, and the getters read those fields. The splash screen is a single
 * instance kept in a file-level pointer.
 */
#include "controls/SmallDialogs.h"

#include "controls/TovDlgSave.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>
#include <wx/textctrl.h>

namespace {

constexpr int kFixed = ANCHOR_LEFT | ANCHOR_TOP;                                    // 3
constexpr int kStretch = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM;   // 15
constexpr int kBottomRight = ANCHOR_RIGHT | ANCHOR_BOTTOM;                          // 12
constexpr int kBottomWide = ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM;             // 13

// Runs a dialog built by Create modally over its parent.
int RunAsModal(TovDialog& dialog)
{
    // Any result other than wxID_OK, such as closing by Escape, becomes wxID_CANCEL.
    return dialog.RunDialog() == wxID_OK ? wxID_OK : wxID_CANCEL;
}

}  // namespace

// ---------------------------------------------------------------------------
// DlgInputBox

DlgInputBox::DlgInputBox(const wxString& caption, const wxString& prompt, const wxString& text, bool password,
                         bool requireChange)
    : m_caption(caption), m_prompt(prompt), m_initial(text), m_text(text), m_password(password),
      m_requireChange(requireChange)
{
}

bool DlgInputBox::Create(wxWindow* parent)
{
    const wxString caption = m_caption.empty() ? GetApplicationName() : m_caption;
    if (!TovDialog::Create(parent, wxID_ANY, caption))
        return false;
    m_label = new wxStaticText(this, wxID_ANY, m_prompt);
    m_edit = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                            m_password ? wxTE_PASSWORD : 0);
    m_ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    m_ok->SetDefault();
    SetClientSizeDlu(220, 62);
    PlaceControlDlu(m_label, 7, 7, 206, 10, kFixed | ANCHOR_RIGHT);
    PlaceControlDlu(m_edit, 7, 20, 206, 14, kFixed | ANCHOR_RIGHT);
    PlaceControlDlu(m_ok, 109, 41, 50, 14, kBottomRight);
    PlaceControlDlu(cancel, 163, 41, 50, 14, kBottomRight);
    if (!m_initial.empty())
        m_edit->ChangeValue(m_initial);
    // With requireChange, OK starts disabled even though the edit holds the initial text, and only
    // an edit that OnTextChanged accepts enables it.
    m_ok->Enable(!m_requireChange);
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTextChanged(); });
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Confirm() && IsModal())
            EndModal(wxID_OK);
    });
    m_edit->SetFocus();
    m_edit->SelectAll();
    return true;
}

void DlgInputBox::OnTextChanged()
{
    if (!m_requireChange || !m_edit)
        return;
    // For example, with the initial text "abc", typing " abc " trims to "abc" and leaves OK
    // disabled; an edit that is empty or all blanks disables it too.
    const wxString text = m_edit->GetValue();
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    // Blanks typed around the text do not make it a new one.
    m_ok->Enable(!trimmed.empty() && trimmed != m_initial);
}

bool DlgInputBox::Confirm()
{
    if (m_edit)
        m_text = m_edit->GetValue();
    return true;
}

int DlgInputBox::DoModal(wxWindow* parent)
{
    // Create runs only on the first call; an existing edit control marks a dialog that is already
    // built.
    if (!m_edit && !Create(parent))
        return wxID_CANCEL;
    return RunAsModal(*this);
}

int ShowInputBox(wxWindow* parent, const wxString& prompt, bool password, wxString& text)
{
    // text is both the initial value and the result, and it is changed only when the dialog ends
    // with OK.
    DlgInputBox dialog(wxString(), prompt, text, password, false);
    const int result = dialog.DoModal(parent);
    if (result == wxID_OK)
        text = dialog.GetText();
    return result;
}

// ---------------------------------------------------------------------------
// DlgRename

DlgRename::DlgRename() = default;

void DlgRename::SetFullPath(const wxString& path)
{
    m_folder = GetPathFolder(path);
    m_name = GetPathFileName(path);
}

bool DlgRename::Create(wxWindow* parent)
{
    const wxString caption = m_newFile ? "New File" : m_newFolder ? "New Folder" : "Rename";
    if (!TovDialog::Create(parent, wxID_ANY, caption))
        return false;
    m_edit = new wxTextCtrl(this, wxID_ANY, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    ok->SetDefault();
    SetClientSizeDlu(220, 48);
    PlaceControlDlu(m_edit, 7, 7, 206, 14, kFixed | ANCHOR_RIGHT);
    PlaceControlDlu(ok, 109, 28, 50, 14, kBottomRight);
    PlaceControlDlu(cancel, 163, 28, 50, 14, kBottomRight);
    // For a new file or folder, the default name replaces any name set by SetFullPath.
    if (m_newFile)
        m_name = "New File";
    else if (m_newFolder)
        m_name = "New Folder";
    m_edit->ChangeValue(m_name);
    m_edit->SetFocus();
    m_edit->SelectAll();
    // Scrolls to the end so the end of a long name is in view.
    m_edit->ShowPosition(m_edit->GetLastPosition());
    // The edit takes the focus when the dialog shows, which may move the
    // selection: the whole name is selected again then.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        // This is deferred so the selection is made after the focus change caused by showing the
        // dialog.
        CallAfter([this] {
            if (m_edit) {
                m_edit->SetFocus();
                m_edit->SelectAll();
            }
        });
    });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Confirm() && IsModal())
            EndModal(wxID_OK);
    });
    return true;
}

bool DlgRename::Confirm()
{
    const wxString name = m_edit ? wxString(m_edit->GetValue()).Trim(true).Trim(false) : m_name;
    // The name is trimmed first, so "  a.txt " becomes "a.txt". A plain name is not empty, is not
    // "." or "..", and has no '/'.
    const bool plainName = !name.empty() && name != "." && name != ".." && !name.Contains("/");
    // There are three cases. A remote name is also refused for a '\\'. A name in an existing local
    // folder only has to be plain. Anything else, including a path whose folder does not exist, is
    // refused outright.
    if (m_nameOnly) {
        // A remote name: only the name is checked, never the local disk.
        if (!plainName || name.Contains("\\")) {
            GetMessageBox().Report("Invalid file name.", wxICON_WARNING);
            return false;
        }
    } else if (!m_folder.empty() && wxDirExists(m_folder)) {
        if (!plainName) {
            GetMessageBox().Report("Invalid file name.", wxICON_WARNING);
            return false;
        }
    } else {
        GetMessageBox().Report("Cannot rename in memory file.", wxICON_WARNING);
        return false;
    }
    // m_name changes only when the name is accepted; a refusal keeps the dialog open with the
    // typed text.
    m_name = name;
    return true;
}

int DlgRename::DoModal(wxWindow* parent)
{
    if (!m_edit && !Create(parent))
        return wxID_CANCEL;
    return RunAsModal(*this);
}

bool RunRenameDialog(wxWindow* parent, const wxString& fullPath, bool remote, wxString& newFullPath)
{
    DlgRename dialog;
    dialog.SetFullPath(fullPath);
    dialog.m_nameOnly = remote;
    if (dialog.DoModal(parent) != wxID_OK)
        return false;
    // newFullPath is written only when the dialog ends with OK.
    newFullPath = dialog.GetFullPath();
    return true;
}

// ---------------------------------------------------------------------------
// DlgEOLConversion

DlgEOLConversion::DlgEOLConversion() = default;

bool DlgEOLConversion::Create(wxWindow* parent)
{
    // No close box and no Cancel: a mode is always chosen.
    if (!TovDialog::Create(parent, wxID_ANY, "End-of-Line Setting", wxCAPTION | wxRESIZE_BORDER))
        return false;
    // Escape does not close the dialog either, so OK is the only way out.
    SetEscapeId(wxID_NONE);
    m_text1 = new wxStaticText(this, wxID_ANY, "The line endings detected of the opening file are not consistent.");
    m_text2 = new wxStaticText(this, wxID_ANY, "Please select end-of-line mode:");
    m_list = new wxChoice(this, wxID_ANY);
    m_list->Append("Dos (CR+LF)");
    m_list->Append("Mac (CR)");
    m_list->Append("Unix (LF)");
    m_check = new wxCheckBox(this, wxID_ANY, wxString());
    auto* separator = new CSeparator(this, wxID_ANY, wxString());
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    SetClientSizeDlu(250, 84);
    PlaceControlDlu(m_text1, 4, 4, 242, 14, kStretch);
    PlaceControlDlu(m_text2, 4, 18, 242, 14, kBottomWide);
    PlaceControlDlu(m_list, 4, 32, 121, 14, kBottomRight);
    PlaceControlDlu(m_check, 4, 46, 242, 14, kBottomRight);
    PlaceControlDlu(separator, -10, 60, 270, 1, kBottomRight);
    PlaceControlDlu(ok, 100, 66, 50, 14, kBottomRight);
    const CAppSettings* settings = GetAppSettings();
    // Without settings, or with a stored mode outside 0 to 2, the first entry, CR+LF, is chosen.
    const int mode = settings ? settings->defaultEOL : 0;
    m_list->SetSelection(mode >= 0 && mode <= 2 ? mode : 0);
    m_list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnModeChanged(); });
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Confirm() && IsModal())
            EndModal(wxID_OK);
    });
    // Called once here so the check box gets its label for the starting mode.
    OnModeChanged();
    return true;
}

void DlgEOLConversion::OnModeChanged()
{
    // Each change of mode unchecks the box and relabels it with the mode now chosen, so a
    // conversion is never carried over to another mode.
    m_check->SetValue(false);
    m_check->SetLabel(wxString::Format("Also convert all existing end-of-line to %s ", m_list->GetStringSelection()));
}

int DlgEOLConversion::GetMode() const
{
    // Before Create this returns the stored mode; afterwards it returns the list's current
    // selection, or 0 when nothing is selected.
    if (!m_list)
        return m_mode;
    const int selection = m_list->GetSelection();
    return selection == wxNOT_FOUND ? 0 : selection;
}

bool DlgEOLConversion::GetConvert() const
{
    return m_check ? m_check->GetValue() : m_convert;
}

bool DlgEOLConversion::Confirm()
{
    m_mode = GetMode();
    m_convert = GetConvert();
    // The list order CR+LF, CR, LF follows Scintilla's EOL modes 0 to 2, so the index is passed on
    // as the mode. Without an editor set, Confirm only stores the choice.
    if (m_stc) {
        m_stc->SetEOLMode(m_mode);
        if (m_convert)
            m_stc->ConvertEOLs(m_mode);
    }
    return true;
}

int DlgEOLConversion::DoModal(wxWindow* parent)
{
    if (!m_list && !Create(parent))
        return wxID_OK;
    // The result is wxID_OK whatever RunDialog returns.
    TovDialog::RunDialog();
    return wxID_OK;
}

// ---------------------------------------------------------------------------
// DlgGeneralProgress

DlgGeneralProgress::DlgGeneralProgress() = default;

bool DlgGeneralProgress::Create(wxWindow* parent, const wxString& title)
{
    if (!wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION))
        return false;
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(260, -1), wxGA_HORIZONTAL | wxGA_SMOOTH);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    // The bounds start as the gauge's own range, 0 to 100.
    m_minimum = 0;
    m_maximum = m_gauge->GetRange();
    return true;
}

void DlgGeneralProgress::SetRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    if (m_gauge)
        m_gauge->SetRange(std::max(1, maximum));
}

void DlgGeneralProgress::SetPercent(int percent)
{
    if (!m_gauge)
        return;
    const long long span = static_cast<long long>(m_maximum) - m_minimum;
    // percent maps linearly from the minimum to the maximum: with bounds 50 and 150, 50 percent
    // gives 50 + 100 * 50 / 100 = 100. The span is a long long so that multiplying it by percent
    // does not overflow int. The position is then clamped to the gauge's range.
    const int position = static_cast<int>(static_cast<double>(span * percent) / 100.0 + m_minimum);
    m_gauge->SetValue(std::clamp(position, 0, m_gauge->GetRange()));
}

int DlgGeneralProgress::GetPosition() const
{
    return m_gauge ? m_gauge->GetValue() : 0;
}

// ---------------------------------------------------------------------------
// DlgProgressBar

DlgProgressBar::DlgProgressBar(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxBORDER_RAISED | wxFRAME_FLOAT_ON_PARENT)
{
    m_text = new wxStaticText(this, wxID_ANY, "Shutting down Quillet...", wxDefaultPosition, wxDefaultSize,
                              wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(260, -1), wxGA_HORIZONTAL | wxGA_SMOOTH);
    // Starts at 1, the lowest value SetPos allows.
    m_gauge->SetValue(1);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void DlgProgressBar::SetText(const wxString& text)
{
    m_text->SetLabel(text);
}

wxString DlgProgressBar::GetText() const
{
    return m_text->GetLabel();
}

void DlgProgressBar::SetPos(int position)
{
    // Positions stay within 1 to 100, the gauge's range, so 0 shows as 1 and 150 as 100.
    m_gauge->SetValue(std::clamp(position, 1, 100));
}

int DlgProgressBar::GetPos() const
{
    return m_gauge->GetValue();
}

// ---------------------------------------------------------------------------
// CSplashDlg

namespace {
// The splash now shown, or null; ShowSplashScreen sets it and HideSplashScreen clears it.
CSplashDlg* g_splash = nullptr;
}

CSplashDlg::CSplashDlg(wxWindow* parent, const wxBitmap& picture)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(560, 400),
               wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR),
      m_timer(this, 1)
{
    // The size and the minimum client size keep the window at the picture's 560 by 400.
    SetSize(560, 400);
    SetMinClientSize(wxSize(560, 400));
    m_picture = new wxStaticBitmap(this, wxID_ANY, picture, wxPoint(0, 0), wxSize(560, 400));
    Bind(wxEVT_TIMER, &CSplashDlg::OnTimer, this);
    CentreOnScreen();
}

CSplashDlg::~CSplashDlg()
{
    // The pointer is cleared only while it still names this splash, so destroying another instance
    // leaves the current one in place.
    if (g_splash == this)
        g_splash = nullptr;
}

bool CSplashDlg::ShowSplashScreen(wxWindow* parent, const wxBitmap& picture)
{
    // A second call while a splash is shown does nothing and still reports success.
    if (g_splash)
        return true;
    g_splash = new CSplashDlg(parent, picture);
    g_splash->Show();
    // The time it stays counts from the end of the start-up, so a slow start
    // does not take the splash away before the window it announces is up.
    g_splash->CallAfter([] {
        if (g_splash)
            g_splash->m_timer.StartOnce(kShowMilliseconds);
    });
    return true;
}

void CSplashDlg::HideSplashScreen()
{
    CSplashDlg* splash = g_splash;
    if (!splash)
        return;
    // The pointer is cleared before Destroy, so a later timer event or key or mouse press finds no
    // splash and does not hide it twice.
    g_splash = nullptr;
    splash->m_timer.Stop();
    wxWindow* parent = splash->GetParent();
    splash->Hide();
    splash->Destroy();
    // Repaints the part of the parent the splash covered.
    if (parent)
        parent->Refresh();
}

CSplashDlg* CSplashDlg::GetCurrent()
{
    return g_splash;
}

bool CSplashDlg::FilterMessage(const wxEvent& event)
{
    if (!g_splash)
        return false;
    const wxEventType type = event.GetEventType();
    // A key press or any mouse button press hides the splash and returns true for that event;
    // other events, such as mouse motion, return false.
    if (type == wxEVT_KEY_DOWN || type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
        type == wxEVT_AUX1_DOWN || type == wxEVT_AUX2_DOWN) {
        HideSplashScreen();
        return true;
    }
    return false;
}

void CSplashDlg::OnTimer(wxTimerEvent&)
{
    // The one-shot timer, started once start-up has finished, ends the splash here.
    HideSplashScreen();
}
