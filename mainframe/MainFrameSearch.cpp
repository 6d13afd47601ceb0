// The main window's search commands: the Search dialog, Find Next and Previous
// from the last find, Find Selected, Unmark All and the incremental search of the
// Search toolbar; the Language menu's command and the Advanced menu's snippets.
#include "mainframe/MainFrame.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/AppHost.h"
#include "editor/Encoding.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"
#include "mainframe/ControlComboBoxIncSearch.h"
#include "search/PanOutputSearch.h"
#include "search/SearchTxtUtil.h"
#include "search/TovDlgFindBase.h"
#include "search/TovDlgFindText.h"
#include "search/TovDlgReplace.h"

#include <wx/menu.h>

namespace {


// Longer selections give no initial find text.
const size_t kMaxInitialFindText = 256;

}  // namespace

void CMainFrame::CreateSearchEngine()
{
    // The engine reports its hits to the frame's search results pane and follows clicks in the
    // views, so it must exist before any of the find commands below run.
    m_searchEngine = std::make_unique<SearchTxtUtil>();
    m_searchEngine->SetResultsPane(&m_searchResults);
    m_searchEngine->ListenForViewClicks();
    // The frame is the dialog host: GetActiveEditorView, SetLastFindOptions and
    // ShowSearchResultsPane below are what the find dialogs reach through it.
    SetFindDialogHost(this);
    // The view's own Find and Replace commands (the framework's ids) open this
    // dialog too.
    CScintillaView::SetFindDialogOpener([](CScintillaView&, bool findOnly) {
        // Page 0 is the Find page and page 1 the Replace page, as in OnSearchCommand; without a
        // main frame the command does nothing.
        if (CMainFrame* frame = GetMainFrame())
            frame->OpenFindDialog(findOnly ? 0 : 1);
    });
    // The handler returns true only when a frame took the command; without a frame it reports
    // false and nothing is searched.
    TovView::SetFindSelectedHandler([](TovView&, bool backward) {
        CMainFrame* frame = GetMainFrame();
        if (!frame)
            return false;
        frame->FindSelected(backward);
        return true;
    });
}

// ---------------------------------------------------------------------------
// IFindDialogHost

TovView* CMainFrame::GetActiveEditorView()
{
    // Null when there is no active child view or it isn't a TovView, so every caller checks the
    // result before using it.
    return wxDynamicCast(GetActiveChildView(), TovView);
}



// The editor's tab width is written into the caller's options as well as into the stored copy,
// since the reference is changed in place; kind 1 makes Find Next and Previous repeat this dialog
// search rather than the incremental one.
void CMainFrame::SetLastFindOptions(SearchOptions& options)
{
    if (EditorSettings* editor = GetAppSettings()->GetEditorSettings())
        options.tabWidth = editor->tabWidth;
    m_lastFindOptions = options;
    m_lastFindSet = true;
    m_lastFindKind = 1;
}

void CMainFrame::ShowSearchResultsPane()
{
    ShowPane(cmd::ID_PANE_ID_SEARCH);
}

// ---------------------------------------------------------------------------
// The Search dialog

TovDlgFindBase* CMainFrame::CreateFindDialog()
{
    // Built once and kept: both pages get pointers to the same m_searchOptions and the same
    // engine, so FindSelected can fill the find text that the dialog then shows.
    if (!m_findDialog) {
        m_findDialog = new TovDlgFindBase(this);
        m_findDialog->AddPage(new DlgFindText(m_findDialog, &m_searchOptions, m_searchEngine.get()));
        m_findDialog->AddPage(new DlgReplace(m_findDialog, &m_searchOptions, m_searchEngine.get()));
    }
    return m_findDialog;
}

void CMainFrame::OpenFindDialog(int page)
{
    wxString initial;
    // A selection always decides the find text: a long one gives an empty box.
    // Without one (and no word at the caret) the box keeps what was searched last.
    bool fromView = false;
    if (TovView* view = GetActiveEditorView(); view && view->GetStc()) {
        view->GetStc()->SetFocus();
        CScintillaCtrl& ctrl = view->GetCtrl();
        // With a selection, fromView is set even when the text is too long: a 300-character
        // selection leaves initial empty, and the box is then cleared instead of keeping the last
        // search.
        if (ctrl.GetSelectionStart() != ctrl.GetSelectionEnd()) {
            fromView = true;
            const wxString selected = ctrl.GetSelText();
            if (selected.length() < kMaxInitialFindText)
                initial = selected;
        } else if (GetAppSettings()->searhInputUnderCursor) {
            const int caret = ctrl.GetCurrentPos();
            view->Send(SCI_WORDLEFT);
            // After moving to the word's start, the selection is extended to the word's end; that
            // span can cross a line end, hence the line-break characters removed below.
            view->Send(SCI_WORDRIGHTENDEXTEND);
            initial = ctrl.GetSelText();
            initial.Replace("\r", "");
            initial.Replace("\n", "");
            // Collapses the temporary selection back to the original caret, so opening the dialog
            // leaves the document's selection as it found it.
            ctrl.SetSel(caret, caret);
        }
    }
    TovDlgFindBase* dialog = CreateFindDialog();
    dialog->HidePages();
    // Only a selection or a found word replaces the text; with neither, the box keeps what was
    // searched last.
    if (fromView || !initial.empty())
        dialog->SetInitialFindText(initial);
    // Only a hidden dialog is centred, so one that is already open stays where the user moved it.
    if (!dialog->IsShown())
        dialog->CentreOnParent();
    dialog->Show();
    dialog->Raise();
    dialog->ShowPage(page);
}

// ---------------------------------------------------------------------------
// Find Next, Find Previous, Find Selected

void CMainFrame::OnFindNextCommand(bool previous)
{
    // Kind 1 repeats the last dialog search, kind 2 the incremental search; any other value, as
    // before any search has run, makes the command do nothing.
    switch (m_lastFindKind) {
    case 1: {
        if (m_lastFindOptions.findWhat.empty() || !m_searchEngine)
            return;
        // A copy, so Find Previous doesn't flip the stored direction: with a backward last search,
        // Previous searches forward once and the next Find Next is still backward.
        SearchOptions copy = m_lastFindOptions;
        if (previous)
            copy.searchBackward = copy.searchBackward ? 0 : 1;
        wxBusyCursor wait;
        m_searchEngine->SetOptions(copy);
        m_searchEngine->FindNext();
        break;
    }
    case 2:
        // Previous runs the incremental search backward; -1 is passed as start here, not the
        // anchor taken when the box gained focus.
        IncrementalFind(!previous, -1);
        break;
    default:
        break;
    }
}

void CMainFrame::FindSelected(bool backward)
{
    TovView* view = GetActiveEditorView();
    if (!view || !view->GetStc() || !m_searchEngine)
        return;
    CScintillaCtrl& ctrl = view->GetCtrl();
    // No selection: the word around the caret is selected first; a caret outside any word gives an
    // empty span, and the empty text then ends the command.
    if (ctrl.GetSelectionStart() == ctrl.GetSelectionEnd()) {
        const int caret = ctrl.GetCurrentPos();
        const int start = static_cast<int>(view->Send(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(caret), 1));
        const int end = static_cast<int>(view->Send(SCI_WORDENDPOSITION, static_cast<uptr_t>(caret), 1));
        ctrl.SetSel(start, end);
    }
    const wxString text = ctrl.GetSelText();
    if (text.empty())
        return;
    TovDlgFindBase* dialog = CreateFindDialog();
    // The text joins the find page's history only when that page is a TovDlgFindText.
    if (auto* findPage = dynamic_cast<TovDlgFindText*>(dialog->GetFindPage()))
        findPage->AddFindHistory(text);
    // Written into the options the dialog shares and recorded as the last find, so the dialog
    // shows this text and Find Next and Previous repeat it afterwards.
    m_searchOptions.findWhat = text;
    m_searchOptions.searchBackward = backward ? 1 : 0;
    SetLastFindOptions(m_searchOptions);
    wxBusyCursor wait;
    m_searchEngine->AddViewTarget(view);
    m_searchEngine->SetOptions(m_searchOptions);
    // The engine is told the selected text at the selection's start is its last hit before
    // FindNext runs from there.
    m_searchEngine->SetLastHit(ctrl.GetSelectionStart(), view, text);
    m_searchEngine->FindNext();
}

void CMainFrame::UpdateSearchTarget()
{
    if (!m_searchEngine)
        return;
    // Only a document-scope search follows the active view; other scopes keep the targets they
    // were given.
    if (m_searchEngine->GetOptions().scope != SEARCH_SCOPE_DOCUMENT)
        return;
    m_searchEngine->ClearTargets();
    if (TovView* view = GetActiveEditorView())
        m_searchEngine->AddViewTarget(view);
    m_searchEngine->SetSearchRange(-1, -1);
}

// ---------------------------------------------------------------------------
// Incremental search

void CMainFrame::IncrementalFind(bool forward, int start)
{
    // Set before the checks, so Find Next and Previous go to the incremental search even when this
    // call finds nothing to search.
    m_lastFindKind = 2;
    if (!m_incSearchBox)
        return;
    TovView* view = GetActiveEditorView();
    if (!view) {
        // With no editor view the box shows "not found", as for a failed search.
        m_incSearchBox->SetNotFound(true);
        return;
    }
    // The search uses the toolbar's own match-case and wrap switches, not the dialog's options.
    const bool found = view->FindIncremental(m_incSearchBox->GetValue(), m_incMatchCase, start, forward, m_incWrap);
    m_incSearchBox->SetNotFound(!found);
}

void CMainFrame::OnIncSearchSetFocus()
{
    // The anchor is where each edit of the box restarts its search, fixed when the box gains
    // focus.
    if (TovView* view = GetActiveEditorView())
        m_incSearchAnchor = view->GetCtrl().GetSelectionStart();
}

void CMainFrame::OnIncSearchTextChanged()
{
    // Every change searches forward from the anchor, not from the last match: typing "a" then "ab"
    // looks for "ab" from the same start, so the match grows in place; with no anchor (-1) text
    // changes don't search.
    if (m_incSearchAnchor != -1)
        IncrementalFind(true, m_incSearchAnchor);
}

void CMainFrame::OnIncSearchKillFocus()
{
    // The text is added to the box's history when focus leaves it.
    if (m_incSearchBox)
        m_incSearchBox->PushHistory(m_incSearchBox->GetValue());
    // Resets the anchor, so later changes of the box's text no longer start a search.
    m_incSearchAnchor = -1;
}

// ---------------------------------------------------------------------------
// Commands

bool CMainFrame::OnSearchCommand(int id)
{
    // Returns false for ids that aren't search commands, so the caller can pass them on.
    switch (id) {
    case cmd::ID_FIND:
        OpenFindDialog(0);
        return true;
    case cmd::ID_REPLACE:
        OpenFindDialog(1);
        return true;
    case cmd::ID_FIND_NEXT:
        OnFindNextCommand(false);
        return true;
    case cmd::ID_FIND_PREVIOUS:
        OnFindNextCommand(true);
        return true;
    case cmd::ID_FIND_SELECTED_NEXT:
        OnFindSelectedNext();
        return true;
    case cmd::ID_FIND_SELECTED_PREVIOUS:
        OnFindSelectedPrevious();
        return true;
    case cmd::ID_MARK_ALL:
        if (m_searchEngine)
            m_searchEngine->MarkAll(false);
        return true;
    case cmd::ID_UNMARK_ALL:
        if (TovView* view = GetActiveEditorView())
            view->ClearOccurrenceMarks();
        return true;
    case cmd::ID_INCREMENTAL_SEARCH:
        if (m_incSearchBox) {
            // A hidden Search toolbar is shown before it takes focus; UpdateDocking then applies
            // the change to the layout.
            if (wxAuiPaneInfo& bar = m_mgr.GetPane("Search"); bar.IsOk() && !bar.IsShown()) {
                bar.Show();
                UpdateDocking();
            }
            m_incSearchBox->SetFocus();
            // All of the old text is selected, so typing replaces it.
            m_incSearchBox->SelectAll();
        }
        return true;
    case cmd::ID_INC_SEARCH_NEXT:
        IncrementalFind(true, -1);
        return true;
    case cmd::ID_INC_SEARCH_PREVIOUS:
        IncrementalFind(false, -1);
        return true;
    case cmd::ID_INC_MATCH_CASE:
        m_incMatchCase = !m_incMatchCase;
        return true;
    case cmd::ID_INC_WRAP:
        m_incWrap = !m_incWrap;
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateSearchCommand(wxUpdateUIEvent& event)
{
    const int id = event.GetId();
    switch (id) {
    case cmd::ID_FIND:
    case cmd::ID_REPLACE:
    case cmd::ID_FIND_NEXT:
    case cmd::ID_FIND_PREVIOUS:
    case cmd::ID_INCREMENTAL_SEARCH:
    case cmd::ID_INC_SEARCH_NEXT:
    case cmd::ID_INC_SEARCH_PREVIOUS:
    case cmd::ID_INC_SEARCH_BOX:
        event.Enable(true);
        return true;
    case cmd::ID_INC_MATCH_CASE:
        event.Check(m_incMatchCase);
        return true;
    case cmd::ID_INC_WRAP:
        event.Check(m_incWrap);
        return true;
    default:
        break;
    }
    // Reached only for ids the editor views didn't answer.
    if (id >= cmd::ID_LANGUAGE_FIRST && id <= cmd::ID_LANGUAGE_LAST) {
        // No editor view took the update: nothing is coloured, "No highlight" is checked.
        event.Check(id == cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId);
        return true;
    }
    if (id >= cmd::ID_SNIPPET_ITEM_FIRST && id <= cmd::ID_SNIPPET_ITEM_LAST) {
        const size_t index = static_cast<size_t>(id - cmd::ID_SNIPPET_ITEM_FIRST);
        // A snippet item is enabled only while it has text in m_snippetTexts and an editor view is
        // active to take it.
        event.Enable(index < m_snippetTexts.size() && GetActiveEditorView() != nullptr);
        return true;
    }
    if (id == cmd::ID_SNIPPET_CONTROL) {
        // "(Not Available)": no command answers it.
        event.Enable(false);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Language menu and snippets

void CMainFrame::OnLanguageCommand(int id)
{
    wxDocument* doc = GetActiveChildDocument();
    // Only Quillet editor documents take a language; the language number is the id's offset, so
    // ID_LANGUAGE_FIRST + 3 applies language 3 if IsValidLanguageId accepts it.
    if (!wxDynamicCast(doc, CQuilletEditorDoc))
        return;
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    const int language = id - cmd::ID_LANGUAGE_FIRST;
    if (view && view->GetStc() && IsValidLanguageId(language))
        view->ApplyLanguage(language);
}

wxMenu* CMainFrame::BuildSnippetMenu()
{
    // Created empty and kept in m_snippetMenu; RebuildSnippetMenu fills it and does nothing until
    // it exists.
    m_snippetMenu = new wxMenu;
    return m_snippetMenu;
}

void CMainFrame::RebuildSnippetMenu()
{
    if (!m_snippetMenu)
        return;
    while (m_snippetMenu->GetMenuItemCount() > 0)
        m_snippetMenu->Destroy(m_snippetMenu->FindItemByPosition(0));
    // Items and texts are rebuilt together: an item's id minus ID_SNIPPET_ITEM_FIRST is its index
    // in m_snippetTexts, which OnInsertSnippet and the update handler rely on.
    m_snippetTexts.clear();

    CAppSettings* settings = GetAppSettings();
    int current = -1;
    if (auto* view = wxDynamicCast(GetActiveChildView(), CQuilletEditorView))
        current = view->GetLanguageId();
    std::vector<ScintillaLexer*> listed;
    ScintillaLexer* currentLexer = settings->GetLexer(current);
    // The active view's language is listed first when it isn't among the shown languages, so its
    // snippets are still offered.
    if (currentLexer && !currentLexer->shown)
        listed.push_back(currentLexer);
    listed.insert(listed.end(), m_languages.begin(), m_languages.end());

    for (ScintillaLexer* lexer : listed) {
        const bool isCurrent = lexer == currentLexer;
        // Skips languages without snippets and hidden languages other than the current one.
        if (lexer->snippets.empty() || (!lexer->shown && !isCurrent))
            continue;
        auto* sub = new wxMenu;
        for (const auto& snippet : lexer->snippets) {
            const int itemId = cmd::ID_SNIPPET_ITEM_FIRST + static_cast<int>(m_snippetTexts.size());
            // Ids are numbered across all submenus; once the range is used up, no further snippet
            // gets an item.
            if (itemId > cmd::ID_SNIPPET_ITEM_LAST)
                break;
            wxString caption = snippet->name;
            // A single & would mark a menu mnemonic, so it is doubled to show as itself.
            caption.Replace("&", "&&");
            wxString tip = snippet->text;
            tip.Replace("\t", "  ");
            sub->Append(CommandToWxId(itemId), caption, tip);
            m_snippetTexts.push_back(snippet->text);
        }
        // A language with no name is titled by its lexer number.
        wxString title = lexer->name.empty() ? wxString::Format("%d", lexer->lexerId) : lexer->name;
        title.Replace("&", "&&");
        if (isCurrent) {
            // The current language first, set apart from the others.
            m_snippetMenu->Insert(0, wxID_ANY, title, sub);
            m_snippetMenu->InsertSeparator(1);
        } else {
            m_snippetMenu->AppendSubMenu(sub, title);
        }
    }
    // A separator with nothing after it goes.
    const size_t count = m_snippetMenu->GetMenuItemCount();
    if (count > 0 && m_snippetMenu->FindItemByPosition(count - 1)->IsSeparator())
        m_snippetMenu->Destroy(m_snippetMenu->FindItemByPosition(count - 1));
    if (m_snippetMenu->GetMenuItemCount() == 0)
        m_snippetMenu->Append(CommandToWxId(cmd::ID_SNIPPET_CONTROL), "(Not Available)");
}

void CMainFrame::OnInsertSnippet(int id)
{
    const size_t index = static_cast<size_t>(id - cmd::ID_SNIPPET_ITEM_FIRST);
    TovView* view = wxDynamicCast(GetActiveChildView(), TovView);
    if (!view || !view->GetStc() || index >= m_snippetTexts.size())
        return;
    CScintillaCtrl& ctrl = view->GetCtrl();
    // The stored text is converted to the control's code page and to the document's line-end mode,
    // so end is a byte position: pos plus the converted length.
    const std::string text = ConvertLineEnds(ctrl.WideToCodePage(m_snippetTexts[index]), ctrl.GetEOLMode());
    const int pos = ctrl.GetCurrentPos();
    const int end = pos + static_cast<int>(text.size());
    // The insertion, caret move and re-indent form one undo action, so a single Undo takes back
    // the whole snippet.
    view->Send(SCI_BEGINUNDOACTION);
    view->Send(SCI_INSERTTEXT, static_cast<uptr_t>(pos), reinterpret_cast<sptr_t>(text.c_str()));
    view->Send(SCI_GOTOPOS, static_cast<uptr_t>(end));
    // The inserted span is re-indented after the caret has moved to its end.
    view->ReIndentRange(pos, end);
    view->Send(SCI_ENDUNDOACTION);
}
