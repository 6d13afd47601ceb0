#include "core/MessageBoxes.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "core/Paths.h"
#include "res/ResIds.h"
#include "res/ResStrings.h"

namespace {

wxWindow* s_dialogParent = nullptr;

wxWindow* TopWindow()
{
    return GetDialogParent();
}

struct ReportBatchState {
    int depth = 0;
    std::vector<wxString> texts;
    std::set<wxString> told;  // the texts, for telling each once
    long icon = 0;
};

// A batch shows this many of its messages; a count stands for the rest (a
// hand-over of thousands of paths that do not exist must not lay out a box
// of thousands of lines).
constexpr size_t kShownReports = 10;

ReportBatchState& Batch()
{
    static ReportBatchState batch;
    return batch;
}

wxString ArtForIcon(long icon)
{
    if (icon & wxICON_ERROR) return wxART_ERROR;
    if (icon & wxICON_WARNING) return wxART_WARNING;
    if (icon & wxICON_QUESTION) return wxART_QUESTION;
    if (icon & wxICON_INFORMATION) return wxART_INFORMATION;
    return wxString();
}

// A message box with any button captions. Escape presses the button captioned
// "Cancel" when there is one; otherwise it closes the box without an answer (-1),
// as the window's close box does, so that "close" can never be mistaken for one
// of the answers.
int ShowButtonBox(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons)
{
    wxDialog dlg(TopWindow(), wxID_ANY, caption.empty() ? GetApplicationName() : caption);
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    wxString art = ArtForIcon(icon);
    if (!art.empty())
        row->Add(new wxStaticBitmap(&dlg, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX)), 0, wxALL, 10);
    row->Add(new wxStaticText(&dlg, wxID_ANY, text), 1, wxALL | wxALIGN_CENTER_VERTICAL, 10);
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

MessageBoxDialogs& InstalledDialogs()
{
    static MessageBoxDialogs dialogs;
    return dialogs;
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

}  // namespace

bool IMessageBox::AskOpenFiles(const wxString& folder, std::vector<wxString>& paths, bool& readOnly)
{
    wxFileDialog dlg(TopWindow(), "Open", folder, wxString(), "(*.*)|*",
                     wxFD_OPEN | wxFD_MULTIPLE | wxFD_FILE_MUST_EXIST);
    ReadOnlyCheckHook hook;
    dlg.SetCustomizeHook(hook);
    if (dlg.ShowModal() != wxID_OK)
        return false;
    wxArrayString chosen;
    dlg.GetPaths(chosen);
    paths.assign(chosen.begin(), chosen.end());
    readOnly = hook.m_readOnly;
    return !paths.empty();
}

namespace {

class RealMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons) override
    {
        return ShowButtonBox(text, caption, icon, buttons);
    }

    bool AskRename(const wxString& fullPath, bool remote, wxString& newFullPath) override
    {
        if (InstalledDialogs().rename)
            return InstalledDialogs().rename(fullPath, remote, newFullPath);
        wxString folder = GetPathFolder(fullPath);
        wxString name = GetPathFileName(fullPath);
        for (;;) {
            wxTextEntryDialog dlg(TopWindow(), wxString(), "Rename", name);
            if (dlg.ShowModal() != wxID_OK)
                return false;
            name = dlg.GetValue().Strip(wxString::both);
            if (name.empty() || name == "." || name == ".." || name.Contains("/") || (remote && name.Contains("\\"))) {
                ShowButtonBox("Invalid file name.", wxString(), wxICON_WARNING, {"OK"});
                continue;
            }
            newFullPath = folder + name;
            return true;
        }
    }

    int ChooseFilesToSave(const std::vector<wxString>& titles, const std::vector<wxString>& paths,
                          std::vector<bool>& checked) override
    {
        if (InstalledDialogs().chooseFilesToSave)
            return InstalledDialogs().chooseFilesToSave(titles, paths, checked);
        wxDialog dlg(TopWindow(), wxID_ANY, "Save Files", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        wxArrayString items;
        for (const wxString& t : titles)
            items.Add(t);
        auto* list = new wxCheckListBox(&dlg, wxID_ANY, wxDefaultPosition, wxSize(420, 240), items);
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            list->Check(i, true);
            if (i < paths.size())
                list->SetToolTip(paths[i]);
        }
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        auto addButton = [&](wxWindowID id, const wxString& label) {
            auto* b = new wxButton(&dlg, id, label);
            buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
            return b;
        };
        const int kSelectAll = wxID_HIGHEST + 1, kDeselectAll = wxID_HIGHEST + 2, kDiscardAll = wxID_HIGHEST + 3;
        addButton(kSelectAll, "Select All");
        addButton(kDeselectAll, "Deselect All");
        addButton(kDiscardAll, "Discard All");
        buttons->AddStretchSpacer();
        addButton(wxID_OK, "OK")->SetDefault();
        addButton(wxID_CANCEL, "Cancel");
        auto checkAll = [list](bool on) {
            for (unsigned i = 0; i < list->GetCount(); ++i)
                list->Check(i, on);
        };
        dlg.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { checkAll(true); }, kSelectAll);
        dlg.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { checkAll(false); }, kDeselectAll);
        dlg.Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
            checkAll(false);
            dlg.EndModal(wxID_OK);
        }, kDiscardAll);
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        top->Add(list, 1, wxEXPAND | wxALL, 6);
        top->Add(buttons, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 6);
        dlg.SetSizerAndFit(top);
        dlg.CentreOnParent();
        if (dlg.ShowModal() != wxID_OK)
            return wxID_CANCEL;
        checked.assign(titles.size(), false);
        for (unsigned i = 0; i < list->GetCount() && i < checked.size(); ++i)
            checked[i] = list->IsChecked(i);
        return wxID_OK;
    }
};

IMessageBox* g_installed = nullptr;

}  // namespace

IMessageBox& GetMessageBox()
{
    static RealMessageBox real;
    return g_installed ? *g_installed : real;
}

void SetMessageBox(IMessageBox* box) { g_installed = box; }

void SetMessageBoxDialogs(const MessageBoxDialogs& dialogs) { InstalledDialogs() = dialogs; }
wxWindow* GetDialogParent()
{
    if (s_dialogParent && !s_dialogParent->IsBeingDeleted())
        return s_dialogParent;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void SetDialogParent(wxWindow* window)
{
    s_dialogParent = window;
}

void IMessageBox::Report(const wxString& text, long icon)
{
    ReportBatchState& batch = Batch();
    if (batch.depth > 0) {
        // The same text twice (one cause met by two steps) is told once.
        if (batch.told.insert(text).second)
            batch.texts.push_back(text);
        if (icon & wxICON_ERROR)
            batch.icon = wxICON_ERROR;
        else if (!batch.icon)
            batch.icon = icon;
        return;
    }
    Ask(text, wxString(), icon, {"OK"});
}

void BeginReportBatch()
{
    ++Batch().depth;
}

void EndReportBatch()
{
    ReportBatchState& batch = Batch();
    if (batch.depth == 0 || --batch.depth > 0)
        return;
    std::vector<wxString> texts;
    texts.swap(batch.texts);
    batch.told.clear();
    const long icon = batch.icon;
    batch.icon = 0;
    if (texts.empty())
        return;
    wxString joined;
    for (size_t i = 0; i < texts.size() && i < kShownReports; ++i) {
        if (!joined.empty())
            joined += "\n\n";
        joined += texts[i];
    }
    if (texts.size() > kShownReports)
        joined += wxString::Format("\n\n... and %zu more (%zu messages in all).", texts.size() - kShownReports,
                                   texts.size());
    GetMessageBox().Report(joined, icon ? icon : wxICON_WARNING);
}

void DiscardReportBatch()
{
    ReportBatchState& batch = Batch();
    batch.depth = 0;
    batch.texts.clear();
    batch.told.clear();
    batch.icon = 0;
}
