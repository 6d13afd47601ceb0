// The program's own message box: button boxes, the rename and Save Files
// dialogs and the Open dialog, installed as the default box at start-up.
#include "controls/SmallDialogs.h"

#include "controls/TovDlgSave.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/FileNames.h"
#include "res/ResIds.h"
#include "res/ResStrings.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

wxString ArtForIcon(long icon)
{
    if (icon & wxICON_ERROR) return wxART_ERROR;
    if (icon & wxICON_WARNING) return wxART_WARNING;
    if (icon & wxICON_QUESTION) return wxART_QUESTION;
    if (icon & wxICON_INFORMATION) return wxART_INFORMATION;
    return wxString();
}

// `text` in lines no wider than `width` pixels in `window`'s font: broken at
// the last blank that fits, or, in a word longer than the line (a long file
// name), after the last character that fits.
wxString WrapToWidth(const wxWindow& window, const wxString& text, int width)
{
    wxString wrapped;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            wrapped += '\n';
        wxString rest = lines[n];
        while (rest.length() > 1 && window.GetTextExtent(rest).x > width) {
            size_t low = 1, high = rest.length() - 1;
            while (low < high) {
                const size_t middle = (low + high + 1) / 2;
                if (window.GetTextExtent(rest.Left(middle)).x <= width)
                    low = middle;
                else
                    high = middle - 1;
            }
            const size_t blank = rest.Left(low + 1).rfind(' ');
            const bool atBlank = blank != wxString::npos && blank > 0;
            const size_t cut = atBlank ? blank : low;
            wrapped += rest.Left(cut) + '\n';
            rest = rest.Mid(atBlank ? cut + 1 : cut);
        }
        wrapped += rest;
    }
    return wrapped;
}

// A message box with any button captions. Escape presses the button captioned
// "Cancel" when there is one; otherwise it closes the box without an answer (-1),
// as the window's close box does, so that "close" can never be mistaken for one
// of the answers.
int ShowButtonBox(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons)
{
    wxDialog dlg(GetDialogParent(), wxID_ANY, caption.empty() ? GetApplicationName() : caption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxString art = ArtForIcon(icon);
    if (!art.empty())
        row->Add(new wxStaticBitmap(&dlg, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)), 0, wxALL, 10);
    // The text takes at most three quarters of the screen's width.
    wxWindow* parent = GetDialogParent();
    const int display = parent ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    const int screenWidth = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea().width;
    row->Add(new wxStaticText(&dlg, wxID_ANY, WrapToWidth(dlg, text, std::max(200, screenWidth * 3 / 4))), 1,
             wxALL | wxALIGN_CENTER_VERTICAL, 10);
    top->Add(row, 1, wxEXPAND);
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    int cancelIndex = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new wxButton(&dlg, wxID_HIGHEST + 1 + static_cast<int>(i), buttons[i]);
        button->Bind(wxEVT_BUTTON, [&dlg, i](wxCommandEvent&) { dlg.EndModal(static_cast<int>(i)); });
        if (i == 0)
            button->SetDefault();
        if (cancelIndex < 0 && wxStripMenuCodes(buttons[i]) == LoadResString(IDS_BTN_CANCEL))
            cancelIndex = static_cast<int>(i);
        buttonRow->Add(button, 0, wxALL, 5);
    }
    top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
    dlg.SetSizerAndFit(top);
    dlg.SetEscapeId(wxID_NONE);
    dlg.Bind(wxEVT_CHAR_HOOK, [&dlg, cancelIndex](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            dlg.EndModal(cancelIndex >= 0 ? cancelIndex : -1);
            return;
        }
        event.Skip();
    });
    dlg.CentreOnParent();
    // Over the main window even when that was mapped only a moment ago.
    dlg.Bind(wxEVT_SHOW, [&dlg](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            dlg.Raise();
    });
    int result = dlg.ShowModal();
    return result >= 0 && result < static_cast<int>(buttons.size()) ? result : -1;
}

// The read-only check box of the Open dialog.
class ReadOnlyCheckHook : public wxFileDialogCustomizeHook {
public:
    void AddCustomControls(wxFileDialogCustomize& customizer) override
    {
        m_check = customizer.AddCheckBox("Open as &read-only");
    }
    void TransferDataFromCustomControls() override { m_readOnly = m_check && m_check->GetValue(); }
    bool m_readOnly = false;

private:
    wxFileDialogCheckBox* m_check = nullptr;
};

class RealMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons) override
    {
        return ShowButtonBox(text, caption, icon, buttons);
    }

    bool AskRename(const wxString& fullPath, bool remote, wxString& newFullPath) override
    {
        return RunRenameDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, fullPath, remote, newFullPath);
    }

    int ChooseFilesToSave(const std::vector<wxString>& titles, const std::vector<wxString>& paths,
                          std::vector<bool>& checked) override
    {
        return ShowSaveFilesDialog(titles, paths, checked);
    }

    bool AskOpenFiles(const wxString& folder, std::vector<wxString>& paths, bool& readOnly) override
    {
        wxFileDialog dlg(GetDialogParent(), "Open", folder, wxString(), "(*.*)|*",
                         wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
        ReadOnlyCheckHook hook;
        dlg.SetCustomizeHook(hook);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        const wxArrayString chosen = platform::ChosenFilePaths(dlg);
        paths.assign(chosen.begin(), chosen.end());
        readOnly = hook.m_readOnly;
        return !paths.empty();
    }
};

}  // namespace

wxString ChooseSavePath(wxFileDialog& dialog)
{
    for (;;) {
        if (dialog.ShowModal() != wxID_OK)
            return wxString();
        bool byShownName = false;
        const wxString path = platform::ChosenFilePath(dialog, &byShownName);
        if (!byShownName || !dialog.HasFlag(wxFD_OVERWRITE_PROMPT))
            return path;
        const wxString question = "\"" + platform::DisplayPath(GetPathFileName(path)) +
                                  "\" already exists.\nDo you want to replace it?";
        if (GetMessageBox().Ask(question, "Confirm Save As", wxICON_WARNING, {"&Yes", "&No"}) == 0)
            return path;
        // No: the dialog comes back where the user left it.
        platform::ProposeSavePath(dialog, path);
    }
}

void InstallMessageBoxDialogs()
{
    static RealMessageBox real;
    SetDefaultMessageBox(&real);
}
