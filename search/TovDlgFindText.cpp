/*
 * Builds the Find Text page: it adds Mark All, Find All, a String only box and a quote list to the
 * shared controls, and keeps the options record in step with them. Mark All and Find All run in
 * one order: read the controls into the record, rerun the look-in rules, give the record to the
 * engine, collect targets, record the last find, call the engine, then update the history.
 * InitPage calls the virtual FillCombos, so the most derived constructor (DlgFindText's) must call
 * it. Find All ends by hiding the dialog.
 */
#include "search/TovDlgFindText.h"

#include "core/Paths.h"
#include "editor/TovView.h"
#include "search/FindDialogHost.h"
#include "search/SearchHost.h"
#include "core/SearchOptions.h"
#include "search/SearchTxtUtil.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// WriteControls selects these texts and OnQuoteSelected compares against them, so each must be the
// exact text of its list item.
const char* const kSingleQuoteItem = " '";
const char* const kDoubleQuoteItem = " \"";

}  // namespace

TovDlgFindText::TovDlgFindText(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine,
                               const wxString& helpTopic)
    : TovDlgFindPage(host, options, engine, "Find Text", helpTopic)
{
    // The look-in row sits at 22 dialog units and the option rows at 64; the Replace page uses 40
    // and 82 to leave a row for its replace box.
    CreateCommonControls(22, 64);
    m_markAll = new wxButton(this, wxID_ANY, "&Mark All");
    Place(m_markAll, 234, 22, 284, 36);
    m_markAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { MarkAll(); });
    m_findAll = new wxButton(this, wxID_ANY, "Find &All");
    Place(m_findAll, 234, 40, 284, 54);
    m_findAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindAll(); });
    m_stringOnly = new wxCheckBox(this, wxID_ANY, "&String only");
    Place(m_stringOnly, 10, 112, 60, 120);
    m_stringOnly->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnStringOnlyClicked(); });
    m_quote = new wxChoice(this, wxID_ANY);
    Place(m_quote, 81, 110, 111, 122);
    m_quote->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnQuoteSelected(); });
    // The tab order follows the rows: the buttons come after the find box.
    m_markAll->MoveAfterInTabOrder(m_findNextButton);
    m_findAll->MoveAfterInTabOrder(m_markAll);
}

// Include subfolders and the file types stay disabled until a folder is chosen as the scope.
// Selection 1 makes the double quote the default. OnStringOnlyClicked then applies the enable
// rules for the box's current state before ReadControls copies the controls into the record.
void TovDlgFindText::InitPage()
{
    FillCombos();
    m_includeSub->Disable();
    m_fileTypes->Disable();
    m_quote->Append(kSingleQuoteItem);
    m_quote->Append(kDoubleQuoteItem);
    m_quote->SetSelection(1);
    OnStringOnlyClicked();
    ReadControls();
}

std::vector<wxWindow*> TovDlgFindText::ActionButtons()
{
    // Mark All works on the current document only; other scopes keep it disabled.
    if (m_options->scope == SEARCH_SCOPE_DOCUMENT)
        return {m_findNextButton, m_markAll, m_findAll};
    return {m_findNextButton, m_findAll};
}

void TovDlgFindText::WriteControls()
{
    TovDlgFindPage::WriteControls();
    m_stringOnly->SetValue(m_options->stringOnly != 0);
    m_quote->SetStringSelection(m_options->singleQuote ? kSingleQuoteItem : kDoubleQuoteItem);
}

void TovDlgFindText::ReadControls()
{
    TovDlgFindPage::ReadControls();
    m_options->stringOnly = m_stringOnly->GetValue() ? 1 : 0;
}

// String only and regular expression exclude each other: checking the box disables the regex box
// and enables the quote list. The record is written here, so a click counts even before
// ReadControls runs.
void TovDlgFindText::OnStringOnlyClicked()
{
    const bool on = m_stringOnly->GetValue();
    m_quote->Enable(on);
    m_regex->Enable(!on);
    m_options->stringOnly = on ? 1 : 0;
}

void TovDlgFindText::OnQuoteSelected()
{
    // The comparison ignores case; anything other than the single-quote item, including an empty
    // selection, stores 0 (double quote).
    m_options->singleQuote = m_quote->GetStringSelection().IsSameAs(kSingleQuoteItem, false) ? 1 : 0;
}

// After the base has updated the scope, Mark All needs the current-document scope and a find text.
// Include subfolders needs the folder scope and a look-in text naming an existing directory.
void TovDlgFindText::OnLookInSelected()
{
    TovDlgFindPage::OnLookInSelected();
    const int scope = m_options->scope;
    m_markAll->Enable(scope == SEARCH_SCOPE_DOCUMENT && !m_options->findWhat.empty());
    m_includeSub->Enable(scope == SEARCH_SCOPE_FOLDER && wxFileName::DirExists(m_lookIn->GetValue()));
}

// ChangeValue puts back the trimmed text without raising a text event. A text that is not a list
// entry becomes the folder scope, unless it is non-empty, does not exist, and CheckLookInPath
// refuses it; in that case the old scope stays. An empty text also becomes the folder scope. For a
// list entry, the path check runs only under the folder scope or for entries placed after "Current
// Selection". The text is stored in the record in every case.
void TovDlgFindText::OnLookInKillFocus()
{
    wxString text = m_lookIn->GetValue();
    text.Trim(true).Trim(false);
    m_lookIn->ChangeValue(text);
    const int index = EntryOfText(text);
    if (index == wxNOT_FOUND) {
        bool refused = false;
        if (!text.empty()) {
            if (FileExists(text)) {
                // The entry's scope code travels as pointer-sized client data; an existing path
                // that is a file, not a directory, gets disabled subfolder and file-type controls.
                m_lookIn->Append(text, reinterpret_cast<void*>(static_cast<wxIntPtr>(SEARCH_SCOPE_FOLDER)));
                m_lookIn->SetSelection(EntryOfText(text));
                const bool folder = wxFileName::DirExists(text);
                m_includeSub->Enable(folder);
                m_fileTypes->Enable(folder);
            } else {
                refused = !CheckLookInPath(text, true);
            }
        }
        if (!refused)
            m_options->scope = SEARCH_SCOPE_FOLDER;
    } else {
        const int selectionEntry = EntryOfText("Current Selection");
        if ((m_options->scope == SEARCH_SCOPE_FOLDER || index > selectionEntry) && !text.empty())
            CheckLookInPath(text, true);
        m_lookIn->SetSelection(index);
    }
    m_options->lookIn = text;
    m_markAll->Enable(m_options->scope == SEARCH_SCOPE_DOCUMENT && !m_options->findWhat.empty());
}

// An empty text is ignored, so blanks never enter the history; true selects the new entry in the
// find box, where the Replace page passes false.
void TovDlgFindText::AddFindHistory(const wxString& text)
{
    if (text.empty())
        return;
    m_engine->AddFindHistory(text);
    AddFindHistoryEntry(text, true);
}

void TovDlgFindText::UpdateHistory()
{
    AddFindHistory(m_options->findWhat);
    TovDlgFindPage::UpdateHistory();
}

// ReadControls runs first so the look-in rules see the current texts; SetOptions comes before
// CollectTargets because targets are filled from the engine's options.
void TovDlgFindText::MarkAll()
{
    ReadControls();
    OnLookInSelected();
    wxBusyCursor wait;
    m_engine->SetOptions(*m_options);
    CollectTargets(m_engine);
    RecordLastFind();
    m_engine->MarkAll(true);
    UpdateHistory();
}

// The busy cursor ends when the search has started, before the history is updated and the dialog
// is hidden by OnCancel.
void TovDlgFindText::OnFindAll()
{
    ReadControls();
    OnLookInSelected();
    {
        wxBusyCursor wait;
        m_engine->SetOptions(*m_options);
        CollectTargets(m_engine);
        RecordLastFind();
        // The pane fills while the files are searched on worker threads.
        m_engine->StartFindInFiles();
    }
    UpdateHistory();
    OnCancel();
}

// ---------------------------------------------------------------------------

DlgFindText::DlgFindText(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine)
    : TovDlgFindText(host, options, engine, "SearchFind.html")
{
    InitPage();
}

// The pane is shown after the base has hidden the dialog; with no find-dialog host, only the
// base's work is done.
void DlgFindText::OnFindAll()
{
    TovDlgFindText::OnFindAll();
    if (IFindDialogHost* host = GetFindDialogHost())
        host->ShowSearchResultsPane();
}

void DlgFindText::CollectTargets(SearchTxtUtil* engine)
{
    CollectTargetsByScope(engine);
}

void DlgFindText::FillCombos()
{
    FillStandardCombos();
}
