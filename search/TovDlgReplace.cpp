/*
 * Builds the Replace Text page: a Replace with box plus Replace and Replace All buttons on top of
 * the shared controls. Replace works on the active editor view. With no selection it becomes Find
 * Next. Under the selection scope the engine does the work, with a regular expression the view
 * does, and otherwise the selection is replaced only when it is exactly a match. Replace All asks
 * first when the scope reaches files on disk (workspace, project or folder). DlgReplace is the
 * concrete page; its constructor runs InitPage.
 */
#include "search/TovDlgReplace.h"

#include "editor/DocumentPrompt.h"
#include "core/Paths.h"
#include "editor/TovView.h"
#include "search/FindDialogHost.h"
#include "search/SearchHost.h"
#include "core/SearchOptions.h"
#include "search/SearchTxtUtil.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Null when no editor view is active; OnReplace reports that case.
TovView* ActiveEditorView()
{
    return DocManagerSearchHost().GetActiveEditorView();
}

}  // namespace

TovDlgReplace::TovDlgReplace(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine,
                             const wxString& helpTopic)
    : TovDlgFindPage(host, options, engine, "Replace Text", helpTopic)
{
    // The rows at 40 and 82 leave row 22 free for the Replace with box placed below.
    CreateCommonControls(40, 82);
    Place(new wxStaticText(this, wxID_ANY, "Replace with:"), 4, 22, 60, 36);
    m_replaceWith = new wxTextCtrl(this, wxID_ANY);
    Place(m_replaceWith, 60, 22, 230, 36);
    // The replace box follows the find box in tab order, matching its row.
    m_replaceWith->MoveAfterInTabOrder(m_findWhat);
    m_replace = new wxButton(this, wxID_ANY, "&Replace");
    Place(m_replace, 234, 22, 284, 36);
    m_replace->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplace(); });
    m_replaceAll = new wxButton(this, wxID_ANY, "Replace &All");
    Place(m_replaceAll, 234, 40, 284, 54);
    m_replaceAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReplaceAll(); });
    m_replace->MoveAfterInTabOrder(m_findNextButton);
    m_replaceAll->MoveAfterInTabOrder(m_replace);
}

void TovDlgReplace::InitPage()
{
    FillCombos();
    m_includeSub->Disable();
    m_fileTypes->Disable();
    ReadControls();
}

std::vector<wxWindow*> TovDlgReplace::ActionButtons()
{
    // All three buttons follow the find text, whatever the scope, unlike the Find page, where Mark
    // All depends on the scope.
    return {m_findNextButton, m_replace, m_replaceAll};
}

void TovDlgReplace::WriteControls()
{
    TovDlgFindPage::WriteControls();
    m_replaceWith->ChangeValue(m_options->replaceWith);
}

void TovDlgReplace::ReadControls()
{
    TovDlgFindPage::ReadControls();
    m_options->replaceWith = m_replaceWith->GetValue();
}

void TovDlgReplace::OnLookInSelected()
{
    TovDlgFindPage::OnLookInSelected();
    m_includeSub->Enable(m_options->scope == SEARCH_SCOPE_FOLDER);
}

// Unlike the Find page, any text that is not a list entry sets the folder scope, even an empty or
// missing one. For an entry at or before "Current Selection", outside the folder scope, the method
// returns before the record's lookIn is changed. A missing path is reported and leaves the
// subfolder and file-type controls as they were; an empty text disables both.
void TovDlgReplace::OnLookInKillFocus()
{
    wxString text = m_lookIn->GetValue();
    text.Trim(true).Trim(false);
    m_lookIn->ChangeValue(text);
    const int index = EntryOfText(text);
    if (index == wxNOT_FOUND) {
        m_options->scope = SEARCH_SCOPE_FOLDER;
    } else {
        m_lookIn->SetSelection(index);
        if (m_options->scope != SEARCH_SCOPE_FOLDER && index <= EntryOfText("Current Selection"))
            return;
    }
    m_options->lookIn = text;
    if (!text.empty() && !FileExists(text)) {
        GetDocumentPrompt().Report("Searching Scope not exist.", wxString(), wxOK);
        return;
    }
    const bool folder = !text.empty() && wxFileName::DirExists(text);
    m_includeSub->Enable(folder);
    m_fileTypes->Enable(folder);
}

void TovDlgReplace::UpdateHistory()
{
    const wxString& text = m_options->findWhat;
    if (!text.empty()) {
        m_engine->AddFindHistory(text);
        AddFindHistoryEntry(text, false);
    }
    TovDlgFindPage::UpdateHistory();
}

// The engine's search state is reset before the base hides the dialog; the Find page's Cancel
// skips this.
void TovDlgReplace::OnCancel()
{
    m_engine->ResetSearchState();
    TovDlgFindPage::OnCancel();
}

void TovDlgReplace::OnReplace()
{
    ReadControls();
    TovView* view = ActiveEditorView();
    // Without a view or its Scintilla control, only a message is shown.
    if (!view || !view->GetStc()) {
        GetDocumentPrompt().Report("No available document found", wxString(), wxICON_INFORMATION);
        return;
    }
    CScintillaCtrl& ctrl = view->GetCtrl();
    // With an empty selection, it finds the next match first, so the next Replace has a selection
    // to replace.
    if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd()) {
        OnFindNext();
        return;
    }
    if (m_options->scope == SEARCH_SCOPE_SELECTION) {
        {
            wxBusyCursor wait;
            m_engine->SetOptions(*m_options);
            CollectTargets(m_engine);
            RecordLastFind();
            m_engine->ReplaceSelectionOrFindNext();
        }
        // The dialog is moved aside if it now covers the selection the engine left.
        m_host->MoveOffSelection();
        UpdateHistory();
        return;
    }
    if (m_options->regularExpression) {
        // False: the selection was replaced (or nothing matched); go on to the next match.
        if (!view->ReplaceOne(*m_options))
            OnFindNext();
        return;
    }
    // Plain text: the selection is replaced only when it is exactly a match.
    if (view->SameAsSelected(m_options->findWhat, m_options->matchCase != 0, m_options->wholeWord != 0, false)) {
        const int start = ctrl.GetSelectionStart();
        ctrl.ReplaceSel(m_options->replaceWith);
        const int end = ctrl.GetCurrentPos();
        // Backward searches put the caret at the start of the inserted text, forward ones at its
        // end, so the next search skips it. Example: replacing "foo" selected at 10–13 with "ba"
        // gives start 10, end 12, so the caret goes to 10 backward or 12 forward.
        view->Send(SCI_GOTOPOS, static_cast<uptr_t>(m_options->searchBackward ? start : end));
    }
    OnFindNext();
}

// Targets are collected before the question, and anything but Yes returns before RecordLastFind
// and the replacement run. So a declined Replace All changes neither the last find nor any file.
void TovDlgReplace::OnReplaceAll()
{
    ReadControls();
    {
        wxBusyCursor wait;
        m_engine->SetOptions(*m_options);
        CollectTargets(m_engine);
    }
    const int scope = m_options->scope;
    // These scopes cover files that may be closed, where the replacement cannot be undone.
    if (scope == SEARCH_SCOPE_WORKSPACE || scope == SEARCH_SCOPE_PROJECT || scope == SEARCH_SCOPE_FOLDER) {
        const wxString question =
            wxString::Format("Warning: Replace All on all closed files is not undoable.\nReplace all '%s' by '%s'? ",
                             m_options->findWhat, m_options->replaceWith);
        if (GetDocumentPrompt().Ask(question, wxString(), wxYES_NO | wxICON_WARNING, "Replace all", "Cancel") != wxID_YES)
            return;
    }
    {
        wxBusyCursor wait;
        RecordLastFind();
        m_engine->ReplaceAllTargets(wxString(), false);
    }
    m_host->MoveOffSelection();
    UpdateHistory();
}

// ---------------------------------------------------------------------------

DlgReplace::DlgReplace(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine)
    : TovDlgReplace(host, options, engine, "SearchReplace.html")
{
    InitPage();
}

void DlgReplace::CollectTargets(SearchTxtUtil* engine)
{
    CollectTargetsByScope(engine);
}

void DlgReplace::FillCombos()
{
    FillStandardCombos();
}
