/*
 * The Search dialog: a notebook host whose pages each build the same find-what, look-in,
 * file-type, option and direction controls in dialog units and copy them to and from a shared
 * SearchOptions record (WriteControls, ReadControls). Find Next on a page reads the controls,
 * hands a copy to the engine, collects targets, records the options with the find-dialog host and
 * runs the engine's FindNext. The host calls PageHidden on every page and PageShown on the chosen
 * one at each tab change or showing. A page saves its find text, scope and folder to the host when
 * hidden and takes them back when shown. Closing or Escape only hides the dialog.
 */
#include "search/TovDlgFindBase.h"

#include "controls/ControlSize.h"

#include "core/AppSettings.h"
#include "editor/DocumentPrompt.h"
#include "core/Paths.h"
#include "editor/TovView.h"
#include "search/FindDialogHost.h"
#include "search/SearchHost.h"
#include "core/SearchOptions.h"
#include "search/SearchTxtUtil.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// Asks a new DocManagerSearchHost, not the engine's host, so it ignores any host given to the
// engine.
TovView* ActiveEditorView()
{
    return DocManagerSearchHost().GetActiveEditorView();
}

// The scope entries of the look-in lists, with their texts.
struct ScopeText {
    int scope;
    const char* text;
};
// WriteControls and SelectLookInEntry map a scope back to its text here; FillStandardCombos lists
// only the entries whose scope value is at least SEARCH_SCOPE_OPEN_DOCUMENTS.
const ScopeText kScopeTexts[] = {
    {SEARCH_SCOPE_WORKSPACE, "Current Workspace"},
    {SEARCH_SCOPE_PROJECT, "Current Project"},
    {SEARCH_SCOPE_METHOD, "Current Method"},
    {SEARCH_SCOPE_OPEN_DOCUMENTS, "Opened Documents"},
    {SEARCH_SCOPE_DOCUMENT, "Current Document"},
    {SEARCH_SCOPE_SELECTION, "Current Selection"},
};

// The most entries the find-what list keeps; the same count as SearchTxtUtil::kFindHistorySize.
const int kHistoryLimit = 16;

}  // namespace

// ---------------------------------------------------------------------------
// The page base

TovDlgFindPage::TovDlgFindPage(TovDlgFindBase* host, SearchOptions* options, SearchTxtUtil* engine,
                               const wxString& title, const wxString& helpTopic)
    : wxPanel(host->GetTabControl(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_host(host), m_options(options), m_engine(engine), m_helpTopic(helpTopic)
{
    // The name becomes the tab label in TovDlgFindBase::AddPage.
    SetName(title);
    SetLabel(title);
    // Enter in any control of the page runs Find Next and goes no further.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
            // With Find Next disabled (empty find text) the key is still swallowed, so it never
            // reaches another default button.
            if (m_findNextButton && m_findNextButton->IsEnabled())
                OnFindNext();
            return;
        }
        event.Skip();
    });
}

// Takes two corners in dialog units, not a position and size: Place(c, 60, 4, 230, 18) gives a box
// 170 by 14 units at (60, 4), converted to pixels by the host.
void TovDlgFindPage::Place(wxWindow* control, int left, int top, int right, int bottom)
{
    const wxPoint origin = m_host->ConvertDialogToPixels(wxPoint(left, top));
    const wxSize size = m_host->ConvertDialogToPixels(wxSize(right - left, bottom - top));
    control->SetSize(AtLeastToolkitSize(control, wxRect(origin, size)));
}

// The row offsets let a page place the look-in block and the option boxes at its own heights; the
// other rows are fixed.
void TovDlgFindPage::CreateCommonControls(int lookInTop, int optionTop)
{
    // The find-what row.
    Place(new wxStaticText(this, wxID_ANY, "Fi&nd what:"), 4, 4, 60, 18);
    m_findWhat = new wxComboBox(this, wxID_ANY);
    Place(m_findWhat, 60, 4, 230, 18);
    // Both typing and picking a history entry re-check whether the action buttons may be enabled.
    m_findWhat->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnFindWhatChanged(); });
    m_findWhat->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnFindWhatChanged(); });

    // The look-in row, the sub-folder switch and the file types.
    Place(new wxStaticText(this, wxID_ANY, "Look in:"), 4, lookInTop, 60, lookInTop + 14);
    m_lookIn = new wxComboBox(this, wxID_ANY);
    Place(m_lookIn, 60, lookInTop, 215, lookInTop + 14);
    // ReadControls first, so the options hold the text that OnLookInSelected then judges.
    m_lookIn->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        ReadControls();
        OnLookInSelected();
    });
    // A path typed into the box works as one picked with "...": the scope and
    // the folder-dependent controls follow the text as it is typed.
    m_lookIn->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        ReadControls();
        OnLookInSelected();
    });
    // The event is skipped so the focus still moves; the check runs later through CallAfter.
    m_lookIn->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // After the focus has moved: the message box of the rule must not fight it.
        CallAfter([this] { OnLookInKillFocus(); });
    });
    m_browse = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    Place(m_browse, 215, lookInTop, 230, lookInTop + 14);
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The folder dialog opens in the nearest existing folder of the application's documents
        // folder.
        const wxString start = GetNearestExistingFolder(GetMyDocumentsAppFolder());
        wxDirDialog dialog(GetFindDialogHost() ? GetFindDialogHost()->GetSearchWindow() : this, "Select Scope", start,
                           wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
        if (dialog.ShowModal() == wxID_OK)
            TakeBrowsedPath(platform::ChosenFolderPath(dialog));
    });
    m_includeSub = new wxCheckBox(this, wxID_ANY, "&Include sub-directory");
    Place(m_includeSub, 60, lookInTop + 14, 230, lookInTop + 28);
    Place(new wxStaticText(this, wxID_ANY, "File Types"), 4, lookInTop + 28, 60, lookInTop + 42);
    m_fileTypes = new wxComboBox(this, wxID_ANY);
    Place(m_fileTypes, 60, lookInTop + 28, 230, lookInTop + 42);

    // Buttons.
    m_findNextButton = new wxButton(this, wxID_ANY, "&Find Next");
    Place(m_findNextButton, 234, 4, 284, 18);
    m_findNextButton->SetDefault();
    m_findNextButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnFindNext(); });
    // Not the stock Cancel: its access letter would take Alt+C from "Match &case".
    m_cancelButton = new wxButton(this, wxID_ANY, "Cancel");
    Place(m_cancelButton, 234, 58, 284, 72);
    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });

    // Options and direction.
    auto* options = new wxStaticBox(this, wxID_ANY, "Option");
    Place(options, 4, optionTop, 115, 130);
    m_wholeWord = new wxCheckBox(this, wxID_ANY, "Match &whole word only");
    Place(m_wholeWord, 10, optionTop + 12, 110, optionTop + 20);
    m_matchCase = new wxCheckBox(this, wxID_ANY, "Match &case");
    Place(m_matchCase, 10, optionTop + 24, 110, optionTop + 32);
    m_regex = new wxCheckBox(this, wxID_ANY, "Regular e&xpression");
    Place(m_regex, 10, optionTop + 36, 110, optionTop + 44);
    m_regex->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnRegularExpressionClicked(); });
    auto* direction = new wxStaticBox(this, wxID_ANY, "Direction");
    Place(direction, 119, optionTop, 230, 130);
    m_backward = new wxCheckBox(this, wxID_ANY, "Search &backward");
    Place(m_backward, 125, optionTop + 12, 225, optionTop + 20);
    m_wrap = new wxCheckBox(this, wxID_ANY, "Wrap aroun&d");
    Place(m_wrap, 125, optionTop + 24, 225, optionTop + 32);
}

// Copies the options record into the controls; ChangeValue sends no text events, so nothing is
// read back while filling.
void TovDlgFindPage::WriteControls()
{
    const SearchOptions& o = *m_options;
    m_findWhat->ChangeValue(o.findWhat);
    // The box is emptied for any scope but a folder and then gets that scope's text; a scope
    // absent from kScopeTexts leaves it empty.
    m_lookIn->ChangeValue(o.scope == SEARCH_SCOPE_FOLDER ? o.lookIn : wxString());
    if (o.scope != SEARCH_SCOPE_FOLDER) {
        for (const auto& entry : kScopeTexts) {
            if (entry.scope == o.scope)
                m_lookIn->ChangeValue(entry.text);
        }
    }
    m_includeSub->SetValue(o.includeSubfolders != 0);
    wxString types = o.fileTypes;
    // The record carries the list with the separator the engine adds.
    if (types.EndsWith(";") && types != "*.*;")
        types.RemoveLast();
    // A stored "*.cpp;*.h;" shows as "*.cpp;*.h", and "*.*;" shows as "*.*".
    m_fileTypes->ChangeValue(types == "*.*;" ? wxString("*.*") : types);
    m_wholeWord->SetValue(o.wholeWord != 0);
    m_matchCase->SetValue(o.matchCase != 0);
    m_regex->SetValue(o.regularExpression != 0);
    m_backward->SetValue(o.searchBackward != 0);
    m_wrap->SetValue(o.wrapAround != 0);
}

// Tries the fixed scope texts, then list entries (whose client data holds a scope), then calls any
// other non-empty text a folder; -1 for empty text means "keep the current scope".
int TovDlgFindPage::ScopeOfLookInText(const wxString& text) const
{
    for (const auto& entry : kScopeTexts) {
        if (text == entry.text)
            return entry.scope;
    }
    const int index = EntryOfText(text);
    if (index != wxNOT_FOUND)
        return ScopeOfEntry(index);
    // Anything else is a path, typed or picked.
    return text.empty() ? -1 : SEARCH_SCOPE_FOLDER;
}

// Copies every control into the options record; lookIn is stored as typed, with only the scope
// decided from a trimmed copy.
void TovDlgFindPage::ReadControls()
{
    SearchOptions& o = *m_options;
    o.findWhat = m_findWhat->GetValue();
    o.lookIn = m_lookIn->GetValue();
    wxString lookIn = o.lookIn;
    const int scope = ScopeOfLookInText(lookIn.Trim(true).Trim(false));
    // Empty look-in text leaves the previous scope in place.
    if (scope >= 0)
        o.scope = scope;
    o.includeSubfolders = m_includeSub->GetValue() ? 1 : 0;
    o.fileTypes = m_fileTypes->GetValue();
    o.wholeWord = m_wholeWord->GetValue() ? 1 : 0;
    o.matchCase = m_matchCase->GetValue() ? 1 : 0;
    o.regularExpression = m_regex->GetValue() ? 1 : 0;
    o.searchBackward = m_backward->GetValue() ? 1 : 0;
    o.wrapAround = m_wrap->GetValue() ? 1 : 0;
}

// Each look-in entry carries its scope as an integer cast to client data; an index outside the
// list answers -1.
int TovDlgFindPage::ScopeOfEntry(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_lookIn->GetCount()))
        return -1;
    return static_cast<int>(reinterpret_cast<wxIntPtr>(m_lookIn->GetClientData(static_cast<unsigned>(index))));
}

int TovDlgFindPage::EntryOfText(const wxString& text) const
{
    // A case-sensitive match of the whole entry text.
    return m_lookIn->FindString(text, true);
}

// Shows the options' scope in the look-in box: a folder path is appended once as a folder entry; a
// scope text not in the list (such as Current Workspace, which FillStandardCombos leaves out) is
// only set as text.
void TovDlgFindPage::SelectLookInEntry()
{
    const SearchOptions& o = *m_options;
    wxString text;
    if (o.scope == SEARCH_SCOPE_FOLDER) {
        text = o.lookIn;
        if (!text.empty() && EntryOfText(text) == wxNOT_FOUND)
            m_lookIn->Append(text, reinterpret_cast<void*>(static_cast<wxIntPtr>(SEARCH_SCOPE_FOLDER)));
    } else {
        for (const auto& entry : kScopeTexts) {
            if (entry.scope == o.scope)
                text = entry.text;
        }
    }
    const int index = EntryOfText(text);
    if (index != wxNOT_FOUND)
        m_lookIn->SetSelection(index);
    else
        m_lookIn->ChangeValue(text);
}

// Empty here; a page that needs the standard lists calls FillStandardCombos.
void TovDlgFindPage::FillCombos() {}

// Fills the look-in list with the document-level scopes and the file-type list with "*.*" plus one
// item per shown lexer that has extensions, such as "*.cpp; *.h; (C++)".
void TovDlgFindPage::FillStandardCombos()
{
    m_lookIn->Clear();
    for (const auto& entry : kScopeTexts) {
        if (entry.scope >= SEARCH_SCOPE_OPEN_DOCUMENTS)
            m_lookIn->Append(entry.text, reinterpret_cast<void*>(static_cast<wxIntPtr>(entry.scope)));
    }
    // After the list is rebuilt, Current Document is selected and the action buttons are
    // re-enabled or disabled for the current find text.
    m_lookIn->SetSelection(EntryOfText("Current Document"));
    OnFindWhatChanged();

    m_fileTypes->Clear();
    m_fileTypes->Append("*.*");
    // Without application settings only "*.*" is offered.
    if (CAppSettings* settings = GetAppSettings()) {
        for (const ScintillaLexer& lexer : settings->lexers) {
            if (!lexer.shown || lexer.extensions.empty())
                continue;
            wxString item;
            for (const wxString& ext : lexer.extensions) {
                wxString bare = ext;
                if (bare.StartsWith("."))
                    bare.Remove(0, 1);
                item += "*." + bare + "; ";
            }
            item += "(" + lexer.name + ")";
            m_fileTypes->Append(item);
        }
    }
    m_fileTypes->SetSelection(0);
}

// Rebuilds the engine's targets from the scope of the options the engine already holds, so
// SetOptions must come first; every earlier target is dropped.
void TovDlgFindPage::CollectTargetsByScope(SearchTxtUtil* engine)
{
    if (!engine)
        return;
    const SearchOptions& o = engine->GetOptions();
    engine->ClearTargets();
    switch (o.scope) {
    case SEARCH_SCOPE_OPEN_DOCUMENTS: {
        const std::vector<TovView*> editors = engine->GetHost().GetAllEditorViews();
        engine->AddOpenedDocuments(std::vector<wxView*>(editors.begin(), editors.end()));
        // A range of -1, -1 means the whole text of each document.
        engine->SetSearchRange(-1, -1);
        break;
    }
    case SEARCH_SCOPE_DOCUMENT:
        if (TovView* view = ActiveEditorView())
            engine->AddViewTarget(view);
        engine->SetSearchRange(-1, -1);
        break;
    case SEARCH_SCOPE_SELECTION:
        if (TovView* view = ActiveEditorView()) {
            // A range stored earlier is kept, so a repeated selection search stays in the first
            // selection; without one the view's current selection is taken.
            const int start = o.selectionStart == -1 ? view->GetCtrl().GetSelectionStart() : o.selectionStart;
            const int end = o.selectionEnd == -1 ? view->GetCtrl().GetSelectionEnd() : o.selectionEnd;
            engine->SetSearchRange(start, end);
            engine->AddViewTarget(view);
        }
        break;
    case SEARCH_SCOPE_FOLDER: {
        wxString path = o.lookIn;
        // Example: "/home/x//" becomes "/home/x", while "/" stays "/" because one character is
        // always kept.
        if (!KeepsTrailingSeparators()) {
            // Trailing separators go, but the root stays the root.
            while (path.length() > 1 && (path.EndsWith("/") || path.EndsWith("\\")))
                path.RemoveLast();
        }
        // A missing path is reported and adds no target, so the search finds nothing.
        if (!FileExists(path)) {
            GetDocumentPrompt().Report("Error: Searching path does not exist.", wxString(), wxOK);
            break;
        }
        if (wxFileName::DirExists(path)) {
            // A folder always gets one trailing "/" before it is handed to the engine.
            if (!path.EndsWith("/"))
                path += "/";
            // Walked when the search needs it (on a worker thread for Find All).
            engine->SetFolderTarget(path, o.includeSubfolders != 0);
        } else {
            // A single file; AddFileTarget uses the open view instead when one shows the path.
            engine->AddFileTarget(path);
        }
        break;
    }
    // Workspace, project and method scopes add no target here.
    default:
        break;
    }
}

// Empty here, so OnFindNext on a page that does not override it searches the targets the engine
// already holds.
void TovDlgFindPage::CollectTargets(SearchTxtUtil*) {}

// The flag makes repeated calls no-ops, so OnPageShown and OnPageHidden run once for each change.
void TovDlgFindPage::PageShown()
{
    if (m_pageShown)
        return;
    m_pageShown = true;
    OnPageShown();
}

void TovDlgFindPage::PageHidden()
{
    if (!m_pageShown)
        return;
    m_pageShown = false;
    OnPageHidden();
}

// Every button in ActionButtons is enabled only while the find text is non-empty.
void TovDlgFindPage::OnFindWhatChanged()
{
    ReadControls();
    const bool enable = !m_options->findWhat.empty();
    for (wxWindow* button : ActionButtons())
        button->Enable(enable);
}

// A regular expression clears and disables whole-word matching; unticking it enables the box again
// but leaves it clear.
void TovDlgFindPage::OnRegularExpressionClicked()
{
    ReadControls();
    if (m_options->regularExpression)
        m_options->wholeWord = 0;
    m_wholeWord->Enable(!m_options->regularExpression);
    m_wholeWord->SetValue(m_options->wholeWord != 0);
}

void TovDlgFindPage::OnLookInSelected()
{
    // The text decides: after typing, the list may still report the entry
    // that was selected before.
    const int index = m_lookIn->GetSelection();
    wxString text = m_lookIn->GetValue();
    text.Trim(true).Trim(false);
    // Example: "Opened Documents" was selected, then "/tmp" typed; the selection index still names
    // that entry but its string differs, so the typed text decides and the scope becomes a folder.
    const int scope = index != wxNOT_FOUND && m_lookIn->GetString(static_cast<unsigned>(index)) == text
                          ? ScopeOfEntry(index)
                          : ScopeOfLookInText(text);
    if (scope >= 0)
        m_options->scope = scope;
    const int s = m_options->scope;
    // File types only matter for scopes that can take several documents.
    m_fileTypes->Enable(s != SEARCH_SCOPE_METHOD && s != SEARCH_SCOPE_DOCUMENT && s != SEARCH_SCOPE_SELECTION);
}

// Reports and answers false for a missing path; otherwise the sub-folder switch (and, when asked,
// the file types) is enabled only for a folder.
bool TovDlgFindPage::CheckLookInPath(const wxString& text, bool enableFileTypes)
{
    if (!FileExists(text)) {
        GetDocumentPrompt().Report("Searching Scope not exist.", wxString(), wxOK);
        return false;
    }
    const bool folder = wxFileName::DirExists(text);
    m_includeSub->Enable(folder);
    if (enableFileTypes)
        m_fileTypes->Enable(folder);
    return true;
}

// ChangeValue sends no text event, so the path check is called here directly.
void TovDlgFindPage::TakeBrowsedPath(const wxString& path)
{
    m_lookIn->ChangeValue(path);
    OnLookInKillFocus();
}

void TovDlgFindPage::RecordLastFind()
{
    if (IFindDialogHost* host = GetFindDialogHost())
        host->SetLastFindOptions(*m_options);
}

// ReadControls, SetOptions, CollectTargets, FindNext is the order the engine needs: unchanged
// options keep its search state, so a repeated Find Next continues from the last hit.
void TovDlgFindPage::OnFindNext()
{
    ReadControls();
    wxBusyCursor wait;
    m_engine->SetOptions(*m_options);
    CollectTargets(m_engine);
    RecordLastFind();
    m_engine->FindNext();
    if (m_findNextButton)
        m_findNextButton->SetFocus();
    // Done after the hit is selected, so the dialog moves off the new selection.
    m_host->MoveOffSelection();
    // A typed folder path joins the look-in list once a search has used it.
    UpdateHistory();
}

// Puts a text at the top of the find-what list, removing an older copy first; with 16 entries
// already, a new text pushes out the last one.
void TovDlgFindPage::AddFindHistoryEntry(const wxString& text, bool select)
{
    if (text.empty())
        return;
    const int found = m_findWhat->FindString(text, true);
    if (found != wxNOT_FOUND)
        m_findWhat->Delete(static_cast<unsigned>(found));
    m_findWhat->Insert(text, 0);
    while (static_cast<int>(m_findWhat->GetCount()) > kHistoryLimit)
        m_findWhat->Delete(m_findWhat->GetCount() - 1);
    // Selecting the entry fires the combo's events; ChangeValue only sets the text.
    if (select)
        m_findWhat->SetSelection(0);
    else
        m_findWhat->ChangeValue(text);
}

// Any non-empty look-in text that is not yet in the list is appended with the folder scope.
void TovDlgFindPage::UpdateHistory()
{
    const wxString text = m_lookIn->GetValue();
    if (!text.empty() && EntryOfText(text) == wxNOT_FOUND)
        m_lookIn->Append(text, reinterpret_cast<void*>(static_cast<wxIntPtr>(SEARCH_SCOPE_FOLDER)));
}

void TovDlgFindPage::OnCancel()
{
    m_host->Show(false);
}

// ---------------------------------------------------------------------------
// The host

TovDlgFindBase::TovDlgFindBase(wxWindow* parent)
    : TovDialog(parent, wxID_ANY, "Search", wxDEFAULT_DIALOG_STYLE)
{
    // The dialog's client size is set in dialog units before the notebook is placed inside it.
    SetClientSizeDlu(300, 158);
    m_tabs = new wxNotebook(this, wxID_ANY);
    const wxPoint origin = ConvertDialogToPixels(wxPoint(4, 4));
    const wxSize size = ConvertDialogToPixels(wxSize(292, 150));
    // Anchored on all four sides so the notebook follows the dialog's size.
    PlaceControl(m_tabs, origin.x, origin.y, size.x, size.y, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    // A change of tab is always allowed.
    m_tabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        // While m_switching is set the tab change comes from AddPage or ShowPage, which do their
        // own page calls.
        if (!m_switching)
            ShowPage(-1);
    });
    // Escape and the close box hide the dialog: it lives as long as the main window.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A close that can be vetoed only hides the dialog, through the page's Cancel when there
        // is a page.
        if (event.CanVeto()) {
            event.Veto();
            if (TovDlgFindPage* page = GetCurrentPage())
                page->OnCancel();
            else
                Show(false);
        } else {
            event.Skip();
        }
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Escape goes to the current page's Cancel; without a page it is swallowed.
        if (event.GetKeyCode() == WXK_ESCAPE) {
            if (TovDlgFindPage* page = GetCurrentPage())
                page->OnCancel();
            return;
        }
        event.Skip();
    });
}

void TovDlgFindBase::AddPage(TovDlgFindPage* page)
{
    m_pages.push_back(page);
    // The flag keeps the tab-change handler from showing pages while a page is added.
    m_switching = true;
    m_tabs->AddPage(page, page->GetName(), false);
    m_switching = false;
}

// Answers null for any index outside the pages, including wxNOT_FOUND.
TovDlgFindPage* TovDlgFindBase::GetPage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[static_cast<size_t>(index)] : nullptr;
}

TovDlgFindPage* TovDlgFindBase::GetFindPage() const
{
    return GetPage(0);
}

TovDlgFindPage* TovDlgFindBase::GetCurrentPage() const
{
    return GetPage(m_tabs->GetSelection());
}

void TovDlgFindBase::HidePages()
{
    for (TovDlgFindPage* page : m_pages)
        page->PageHidden();
}

// Hides every page, then shows one: -1 means the current tab, or the first when none is selected.
void TovDlgFindBase::ShowPage(int index)
{
    HidePages();
    if (index < 0)
        index = m_tabs->GetSelection() == wxNOT_FOUND ? 0 : m_tabs->GetSelection();
    TovDlgFindPage* page = GetPage(index);
    if (!page)
        return;
    m_switching = true;
    m_tabs->ChangeSelection(static_cast<size_t>(index));
    m_switching = false;
    page->PageShown();
}

// Answers false when the shown state did not change; otherwise every page's controls are rewritten
// from its options, and showing also shows the current page.
bool TovDlgFindBase::Show(bool show)
{
    // Closed while it had the keyboard: the keys go back to the text, where the
    // last hit is selected (also without a window manager to pass them on).
    wxWindow* focus = show ? nullptr : FindFocus();
    // Only when the dialog was visible and the focus was inside it; a show never moves the focus
    // to the text.
    const bool hadKeyboard = focus && wxGetTopLevelParent(focus) == this && IsShown();
    const bool changed = TovDialog::Show(show);
    if (changed && hadKeyboard) {
        if (TovView* view = ActiveEditorView(); view && view->GetStc())
            view->GetStc()->SetFocus();
    }
    if (!changed)
        return false;
    for (TovDlgFindPage* page : m_pages)
        page->WriteControls();
    if (show)
        ShowPage(-1);
    return true;
}

// Swaps in the current page's help topic for the call and restores the dialog's own topic
// afterwards.
bool TovDlgFindBase::ShowHelp()
{
    if (TovDlgFindPage* page = GetCurrentPage()) {
        const wxString saved = GetHelpTopic();
        SetHelpTopic(page->GetHelpTopic());
        TovDialog::ShowHelp();
        SetHelpTopic(saved);
        return true;
    }
    return TovDialog::ShowHelp();
}

// Moves the dialog sideways when it covers the start or end point of the active view's selection;
// the vertical position stays.
void TovDlgFindBase::MoveOffSelection()
{
    TovView* view = ActiveEditorView();
    if (!view || !view->GetStc() || !IsShown())
        return;
    wxStyledTextCtrl* stc = view->GetStc();
    CScintillaCtrl& ctrl = view->GetCtrl();
    const int start = ctrl.GetSelectionStart();
    const int end = ctrl.GetSelectionEnd();
    auto pointOf = [view, stc](int pos) {
        const int x = static_cast<int>(view->Send(SCI_POINTXFROMPOSITION, 0, pos));
        const int y = static_cast<int>(view->Send(SCI_POINTYFROMPOSITION, 0, pos));
        return stc->ClientToScreen(wxPoint(x, y));
    };
    const wxPoint startPoint = pointOf(start);
    const wxPoint endPoint = pointOf(end);
    const wxRect rect = GetScreenRect();
    // Checks only the two end points, so a selection passing under the dialog without an end
    // inside it does not move it.
    if (!rect.Contains(startPoint) && !rect.Contains(endPoint))
        return;
    int left = endPoint.x + 10;
    const int displayIndex = wxDisplay::GetFromWindow(this);
    const wxRect screen = wxDisplay(displayIndex == wxNOT_FOUND ? 0u : static_cast<unsigned>(displayIndex)).GetGeometry();
    // Example: end at x 500, dialog 400 wide, screen right edge 800: 510 + 400 passes 800, so the
    // dialog goes to startPoint.x - 410.
    if (left + rect.width > screen.GetRight())
        left = startPoint.x - 10 - rect.width;
    Move(left, rect.y);
}

// Takes the find text the host holds for the next showing (once: the host's copy is then cleared)
// and the saved scope and folder, then writes them into the controls.
void TovDlgFindPage::OnPageShown()
{
    m_engine->ResetSearchState();
    m_options->findWhat = m_host->GetInitialFindText();
    m_host->SetInitialFindText(wxString());
    m_options->scope = m_host->GetSavedScope();
    if (m_options->scope == SEARCH_SCOPE_FOLDER)
        m_options->lookIn = m_host->GetSavedLookIn();
    WriteControls();
    m_findWhat->SetFocus();
    m_engine->ResetSearchState();
    if (TovView* view = ActiveEditorView()) {
        CScintillaCtrl& ctrl = view->GetCtrl();
        // A selection spanning several lines turns the scope into Current Selection, whatever was
        // saved.
        if (ctrl.LineFromPosition(ctrl.GetSelectionStart()) != ctrl.LineFromPosition(ctrl.GetSelectionEnd()))
            m_options->scope = SEARCH_SCOPE_SELECTION;
    }
    // The look-in entry is selected before the button and file-type states are worked out from it.
    SelectLookInEntry();
    OnFindWhatChanged();
    OnLookInSelected();
}

void TovDlgFindPage::OnPageHidden()
{
    ReadControls();
    // The find text is kept for the next showing only when the host holds none yet.
    if (!m_options->findWhat.empty() && m_host->GetInitialFindText().empty())
        m_host->SetInitialFindText(m_options->findWhat);
    m_host->SetSavedScope(m_options->scope);
    // The folder is saved only for a folder scope; any other scope saves an empty path.
    m_host->SetSavedLookIn(m_options->scope == SEARCH_SCOPE_FOLDER ? m_options->lookIn : wxString());
}
