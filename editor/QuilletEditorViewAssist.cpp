// CQuilletEditorView: code assistance. Go to definition and the member list come
// from the global tags file of the ctags program; snippets of the current
// language are offered in a list, completed from their abbreviation and inserted
// from the menus. Also the view's context menu, the find commands it forwards
// and the outline refresh.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "editor/AppHost.h"
#include "editor/DocEnumeration.h"
#include "editor/Encoding.h"
#include "editor/QuilletEditorDoc.h"
#include "languages/DlgGotoDefinition.h"
#include "languages/TagsFileCache.h"
#include "core/CommandIds.h"
#include "editor/FrameHost.h"
#include "core/SearchOptions.h"
#include "platform/FileNames.h"

#include <wx/filefn.h>
#include <wx/menu.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace {


// The two lists use different separator characters, and OnAutoCSelection reads the separator back
// to tell which list the user chose from.
constexpr int kSnippetListSeparator = 11;
constexpr int kMemberListSeparator = 10;
// FillSnippetMenu appends at most this many snippets; later snippets get no menu item.
constexpr int kMaxSnippetItems = 30;
// The member list shows at most this many names at a time (a tags file may
// hold millions): those from the word typed, refilled as the word changes.
constexpr size_t kMaxMemberItems = 5000;
// Language ids that RefreshOutline uses to pick where the outline comes from.
constexpr int kLanguageGeneral = 1;
constexpr int kLanguageHypertext = 4;
constexpr int kLanguageXml = 5;
constexpr int kLanguageJsp = 91;

// A function-local static, built on first use and empty until SetDefinitionChooser installs a
// chooser.
CQuilletEditorView::DefinitionChooser& ChooserHook() {
    static CQuilletEditorView::DefinitionChooser chooser;
    return chooser;
}

// An installed chooser wins over the modal dialog. The index is returned unchecked;
// GotoDefinitionOf range-checks it, so -1 or any out-of-range value cancels.
int ChooseDefinition(wxWindow* parent, const std::vector<TagDefinition*>& rows) {
    if (ChooserHook()) return ChooserHook()(parent, rows);
    DlgGotoDefinition dialog(parent, rows);
    dialog.ShowModal();
    return dialog.selectedIndex;
}

// Compares byte by byte through tolower. An empty prefix matches any text, so an empty word keeps
// every snippet in ShowSnippetSuggestion.
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// ASCII only: any other byte, including those of multibyte characters, ends a word.
bool IsWordCharacter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The document of a definition's file: opened, or activated when it is open.
wxDocument* OpenDefinitionDocument(const wxString& path) {
    // An app host, when there is one, does the opening. Otherwise an open editor view of the path
    // is reused, and only a file that exists gets a new document, created without prompts.
    if (IAppHost* app = GetAppHost()) return app->OpenDocumentFile(path);
    if (wxView* view = FindEditorViewByPath(path)) return view->GetDocument();
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !wxFileExists(path)) return nullptr;
    return manager->CreateDocument(path, wxDOC_SILENT);
}

// Which occurrence of its search text row k stands for, when neighbouring rows
// share file and search text: the rows of that file with that text whose line
// comes before row k's.
int OccurrenceOf(const std::vector<TagDefinition*>& rows, size_t k) {
    const TagDefinition& row = *rows[k];
    auto same = [&](size_t i) { return rows[i]->path == row.path && rows[i]->pattern == row.pattern; };
    const bool shared = (k > 0 && same(k - 1)) || (k + 1 < rows.size() && same(k + 1));
    if (!shared) return 0;
    // Line numbers compare as numbers: as text "12" would come before "9".
    const long line = std::strtol(row.line.c_str(), nullptr, 10);
    int n = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Scanning stops at the first row after k that names another file. Rows before k from
        // other files are skipped by the same() test.
        if (i > k && rows[i]->path != row.path) break;
        if (i == k || !same(i)) continue;
        if (std::strtol(rows[i]->line.c_str(), nullptr, 10) < line) ++n;
    }
    return n;
}

}  // namespace

// Passing an empty function brings back the Goto Definition dialog.
void CQuilletEditorView::SetDefinitionChooser(DefinitionChooser chooser) { ChooserHook() = std::move(chooser); }

wxString FindSnippetByAbbreviation(const std::vector<std::unique_ptr<Snippet>>& snippets, const wxString& word) {
    for (const auto& snippet : snippets)
        if (snippet && snippet->abbreviation == word) return snippet->text;
    return wxString();
}

// Points into the lexer record held by the settings, so the vector is not owned here. Null without
// settings or a record for the language.
std::vector<std::unique_ptr<Snippet>>* CQuilletEditorView::CurrentSnippets() {
    CAppSettings* settings = GetAppSettings();
    ScintillaLexer* lexer = settings ? settings->GetLexer(m_languageId) : nullptr;
    return lexer ? &lexer->snippets : nullptr;
}

// A snippet's text in the component's code page with the document's line ends.
std::string CQuilletEditorView::SnippetBytes(const wxString& text) {
    // Callers add this string's byte size to positions to find where the inserted snippet ends.
    return ConvertLineEnds(GetCtrl().WideToCodePage(text), GetCtrl().GetEOLMode());
}

// ---------------------------------------------------------------------------
// Binding

void CQuilletEditorView::BindCodeAssistance() {
    // Each command id gets a menu handler that ignores the event and runs its action.
    auto on = [this](int id, std::function<void()> action) {
        Bind(wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    on(cmd::ID_GOTO_DEFINITION, [this] { GotoDefinition(); });
    on(cmd::ID_CTAGS_SUGGESTION, [this] { ShowObjectSuggestion(); });
    on(cmd::ID_SNIPPET_SUGGESTION, [this] { ShowSnippetSuggestion(); });
    on(cmd::ID_SNIPPET_COMPLETION, [this] { CompleteSnippet(); });
    on(cmd::ID_REFRESH_OUTLINE, [this] { RefreshOutline(); });
    on(cmd::ID_FIND_SELECTED_NEXT, [this] { FindSelected(true); });
    on(cmd::ID_FIND_SELECTED_PREVIOUS, [this] { FindSelected(false); });
    on(cmd::ID_MARK_ALL, [this] { MarkAllSelected(); });
    // Every id in the snippet range runs OnInsertSnippet, which turns the id back into a snippet
    // index.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnInsertSnippet(event.GetId()); },
         cmd::ID_INSERT_SNIPPET_FIRST, cmd::ID_INSERT_SNIPPET_LAST);
    // The enable state is bound only to the first id of the range, the same id FillSnippetMenu
    // uses for its placeholder item.
    Bind(wxEVT_UPDATE_UI, &CQuilletEditorView::OnUpdateInsertSnippet, this, cmd::ID_INSERT_SNIPPET_FIRST);
}

void CQuilletEditorView::BindCodeAssistanceToControl() {
    wxStyledTextCtrl* stc = GetStc();
    // The flag stops a second call from binding a second context-menu handler to the same control.
    if (!stc || m_assistControlBound) return;
    m_assistControlBound = true;
    stc->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { OnContextMenu(event.GetPosition()); });
}

// ---------------------------------------------------------------------------
// Go to definition

std::string CQuilletEditorView::GetWordBeforeCaret(bool wholeWord, const wxStyledTextEvent* notification) {
    if (!GetStc()) return std::string();
    // With wholeWord, the start point (the notification's position, else the caret) moves to the
    // end of its word before the backward scan. For example, with the caret between "foo_" and
    // "bar", this gives "foo_bar"; without wholeWord it gives "foo_".
    int p = wholeWord && notification ? notification->GetPosition() : static_cast<int>(Send(SCI_GETCURRENTPOS));
    if (wholeWord) p = static_cast<int>(Send(SCI_WORDENDPOSITION, static_cast<uptr_t>(p), 1));
    std::string word;
    // Each character goes in at the front, so the backward scan yields the word in order. It stops
    // at the first non-word character or at position 0.
    for (int i = p - 1; i >= 0; --i) {
        const int c = static_cast<int>(Send(SCI_GETCHARAT, static_cast<uptr_t>(i)));
        if (!IsWordCharacter(c)) break;
        word.insert(word.begin(), static_cast<char>(c));
    }
    return word;
}

namespace {

// A large tags file is indexed, and its list of names built, while the window
// goes on answering.
const char* const kTagsFileBeingRead = "The tags file is still being read. Please try again in a moment.";

void GotoDefinitionOf(CQuilletEditorView& view, const std::string& word) {
    if (word.empty()) return;
    ProjectTags& project = GetProjectTags();
    // The global tags are loaded on first use, when the project has no tags file open yet.
    if (!project.ref.file) CQuilletEditorDoc::LoadGlobalTags();
    std::vector<TagDefinition*> found;
    // False while the tags file is still being read; the status bar then says so.
    const bool ready = FindDefinitions(project, word, found);
    // From here the rows are owned by these unique_ptrs, which free them on every return path,
    // including the not-ready one. The raw pointers in found stay valid until the function
    // returns.
    std::vector<std::unique_ptr<TagDefinition>> owner(found.begin(), found.end());
    if (!ready) {
        TovView::ShowStatusText(kTagsFileBeingRead);
        return;
    }
    if (found.empty()) return;
    int k = 0;
    // A single definition is used directly; several go to the chooser.
    if (found.size() > 1) {
        k = ChooseDefinition(view.GetStc(), found);
        if (k < 0 || k >= static_cast<int>(found.size())) return;
    }
    const TagDefinition& row = *found[static_cast<size_t>(k)];
    // Needed when one file holds the same search text more than once, so that the chosen row
    // reaches its own match.
    const int occurrence = OccurrenceOf(found, static_cast<size_t>(k));
    wxDocument* doc = OpenDefinitionDocument(platform::PathFromBytes(row.path));
    if (!doc) return;
    // Only the document's first view moves, and only when it is an editor view.
    auto* target = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    if (!target) return;
    // An empty kind letter passes 0, which GotoTagLocation treats like any kind other than 'd'.
    target->GotoTagLocation(row.pattern, row.kindLetter.empty() ? 0 : row.kindLetter[0], occurrence);
}

}  // namespace

void CQuilletEditorView::GotoDefinition() { GotoDefinitionOf(*this, GetWordBeforeCaret(true, nullptr)); }

void CQuilletEditorView::OnHotSpotClick(wxStyledTextEvent& event) {
    // The clicked position, not the caret, picks the word.
    GotoDefinitionOf(*this, GetWordBeforeCaret(true, &event));
}

void CQuilletEditorView::GotoTagLocation(const std::string& searchText, char kind, int occurrence) {
    if (!GetStc()) return;
    // A macro's row holds its line number; one written with a search pattern
    // instead is searched like any other.
    if (kind == 'd' && !searchText.empty() && searchText.find_first_not_of("0123456789") == std::string::npos) {
        Send(SCI_GOTOLINE, static_cast<uptr_t>(std::max(0L, std::strtol(searchText.c_str(), nullptr, 10) - 1)));
        return;
    }
    CScintillaCtrl& ctrl = GetCtrl();
    // The UTF-8 search text is converted to the document's code page, so FindText compares the
    // same bytes as the text.
    const std::string bytes = ctrl.WideToCodePage(wxString::FromUTF8(searchText));
    // An empty pattern, or one that converts to nothing, leaves the caret where it is.
    if (bytes.empty()) return;
    const int length = ctrl.GetLength();
    int from = 0;
    int match = -1;
    // Finds occurrence + 1 matches in turn, each search starting just after the previous match. If
    // there are fewer matches, the caret stays where it was.
    for (int i = 0; i <= occurrence; ++i) {
        int matchLength = 0;
        match = ctrl.FindText(from, length, bytes, 0, &matchLength);
        if (match < 0) return;
        from = match + matchLength;
    }
    Send(SCI_GOTOPOS, static_cast<uptr_t>(match));
    // The caret then moves to the first non-blank character of the found line.
    Send(SCI_VCHOME);
}

// ---------------------------------------------------------------------------
// Suggestion lists

void CQuilletEditorView::ShowObjectSuggestion() {
    if (!GetStc()) return;
    // The member list needs a tags file on disk; without one, the status bar names the command
    // that generates it.
    if (!wxFileExists(GetTagsFilePath())) {
        ShowStatusText("Please generate suggestion list first. (Advanced->Generate Ctags File...)");
        return;
    }
    const std::string word = GetWordBeforeCaret(false, nullptr);
    // Going to the current position drops any selection before the list opens.
    Send(SCI_GOTOPOS, static_cast<uptr_t>(Send(SCI_GETCURRENTPOS)));
    Send(SCI_AUTOCSETSEPARATOR, kMemberListSeparator);
    ProjectTags& project = GetProjectTags();
    if (!project.ref.file) CQuilletEditorDoc::LoadGlobalTags();
    bool preparing = false, cut = false;
    // Gathers names that match the typed word, at most kMaxMemberItems of them. preparing reports
    // a tags file still being read, and cut reports that the list was limited.
    const std::string list = CollectSuggestions(project, word, static_cast<char>(kMemberListSeparator),
                                                kMaxMemberItems, &preparing, &cut);
    if (preparing) {
        ShowStatusText(kTagsFileBeingRead);
        return;
    }
    if (list.empty()) {
        ShowStatusText("The suggestion list is empty.");
        return;
    }
    CAppSettings* settings = GetAppSettings();
    GetCtrl().AutoCSetFillUps(settings ? settings->GetAutocFillUp() : wxString());
    // The width and height come from the settings, which OnAutoCListSize updates when the user
    // resizes a list.
    if (settings) Send(SCI_AUTOCSETLISTHEIGHT, static_cast<uptr_t>(settings->autoCListWidth), settings->autoCListHeight);
    Send(SCI_AUTOCSETIGNORECASE, 1);
    Send(SCI_AUTOCSETAUTOHIDE, 1);
    // word.size() tells the list how much has already been typed, so a chosen name replaces the
    // word.
    Send(SCI_AUTOCSHOW, word.size(), reinterpret_cast<sptr_t>(list.c_str()));
    AutoCompletion* completion = GetCtrl().GetAutoCompletion();
    // A limited list gets a callback that collects names again for each new typed text, so matches
    // beyond the first batch can still show up.
    if (cut && completion && completion->Active()) {
        completion->SetRefill(
            [](const std::string& typed) {
                bool waiting = false;
                return CollectSuggestions(GetProjectTags(), typed, static_cast<char>(kMemberListSeparator),
                                          kMaxMemberItems, &waiting, nullptr);
            },
            list);
    }
}

void CQuilletEditorView::ShowSnippetSuggestion() {
    if (!GetStc()) return;
    Send(SCI_AUTOCSETSEPARATOR, kSnippetListSeparator);
    // The word before the caret narrows the list to the snippets whose name or
    // abbreviation starts with it; the chosen snippet then replaces the word.
    const std::string word = GetWordBeforeCaret(false, nullptr);
    std::string list;
    std::string firstName;
    bool nameMatches = false;
    // Rebuilt each time, so row n of the open list maps to snippet index m_snippetListRows[n] when
    // OnAutoCSelection runs.
    m_snippetListRows.clear();
    if (auto* snippets = CurrentSnippets()) {
        for (size_t i = 0; i < snippets->size(); ++i) {
            const Snippet& snippet = *(*snippets)[i];
            const std::string name = snippet.name.ToStdString(wxConvUTF8);
            const bool byName = StartsWithIgnoringCase(name, word);
            if (!byName && !StartsWithIgnoringCase(snippet.abbreviation.ToStdString(wxConvUTF8), word)) continue;
            // firstName remembers the snippet of the first row, whether it matched by name or by
            // abbreviation.
            if (m_snippetListRows.empty()) firstName = name;
            nameMatches = nameMatches || byName;
            if (!list.empty()) list += static_cast<char>(kSnippetListSeparator);
            list += name;
            m_snippetListRows.push_back(i);
        }
    }
    if (list.empty()) return;
    GetCtrl().AutoCSetFillUps(wxString());
    if (CAppSettings* settings = GetAppSettings())
        Send(SCI_AUTOCSETLISTHEIGHT, static_cast<uptr_t>(settings->autoCListWidth), settings->autoCListHeight);
    Send(SCI_AUTOCSETIGNORECASE, 1);
    // Unlike the member list, this list stays open when the typed text matches no entry.
    Send(SCI_AUTOCSETAUTOHIDE, 0);
    Send(SCI_AUTOCSHOW, word.size(), reinterpret_cast<sptr_t>(list.c_str()));
    // The list selects the first name that starts with the word; when only
    // abbreviations matched, the first row is the one to offer.
    if (!word.empty() && !nameMatches) Send(SCI_AUTOCSELECT, 0, reinterpret_cast<sptr_t>(firstName.c_str()));
}

void CQuilletEditorView::OnAutoCSelection(wxStyledTextEvent& event) {
    // Only the snippet list is ours; the member list keeps the component's insertion.
    if (!GetStc() || Send(SCI_AUTOCGETSEPARATOR) != kSnippetListSeparator) return;
    const int pos = static_cast<int>(Send(SCI_GETCURRENTPOS));
    const int row = static_cast<int>(Send(SCI_AUTOCGETCURRENT));
    // The caret and the chosen row are read before the list is cancelled, and the list is
    // cancelled before any text changes.
    Send(SCI_AUTOCCANCEL);
    auto* snippets = CurrentSnippets();
    // A row outside the recorded rows, or an index past a snippet list that shrank, does nothing.
    if (!snippets || row < 0 || row >= static_cast<int>(m_snippetListRows.size())) return;
    const size_t index = m_snippetListRows[static_cast<size_t>(row)];
    if (index >= snippets->size()) return;
    const std::string text = SnippetBytes((*snippets)[index]->text);
    // Deleting the typed text, inserting the snippet and re-indenting form one undo step.
    Send(SCI_BEGINUNDOACTION);
    int start = event.GetPosition();
    if (start < pos) {
        // What was typed while the list was open goes.
        Send(SCI_SETSEL, static_cast<uptr_t>(start), pos);
        Send(SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(""));
    } else if (start > pos) {
        // If the event's position lies past the caret, the snippet goes in at the caret instead.
        start = pos;
    }
    Send(SCI_INSERTTEXT, static_cast<uptr_t>(start), reinterpret_cast<sptr_t>(text.c_str()));
    const int end = start + static_cast<int>(text.size());
    Send(SCI_GOTOPOS, static_cast<uptr_t>(end));
    // Re-indents the lines the snippet now covers, from its start to the caret after it.
    ReIndentRange(start, end);
    Send(SCI_ENDUNDOACTION);
}

// ---------------------------------------------------------------------------
// Snippets

void CQuilletEditorView::CompleteSnippet() {
    if (!GetStc()) return;
    const int pos = static_cast<int>(Send(SCI_GETCURRENTPOS));
    // The word around the caret by the control's own word characters, which may differ from
    // IsWordCharacter.
    const int e = static_cast<int>(Send(SCI_WORDENDPOSITION, static_cast<uptr_t>(pos), 1));
    const int s = static_cast<int>(Send(SCI_WORDSTARTPOSITION, static_cast<uptr_t>(pos), 1));
    // With no word at the caret, nothing is selected or replaced.
    if (s == e) return;
    Send(SCI_SETSEL, static_cast<uptr_t>(s), e);
    const wxString word = GetCtrl().GetSelText();
    auto* snippets = CurrentSnippets();
    const std::string text = snippets ? SnippetBytes(FindSnippetByAbbreviation(*snippets, word)) : std::string();
    if (text.empty()) {
        // When no snippet has that abbreviation, the selection collapses back to the original
        // caret.
        Send(SCI_SETSEL, static_cast<uptr_t>(pos), pos);
        return;
    }
    Send(SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(text.c_str()));
    // The caret ends at the start of the inserted snippet, not after it as in OnInsertSnippet.
    Send(SCI_SETSEL, static_cast<uptr_t>(s), s);
    ReIndentRange(s, s + static_cast<int>(text.size()));
}

void CQuilletEditorView::OnInsertSnippet(int id) {
    auto* snippets = CurrentSnippets();
    // For example, ID_INSERT_SNIPPET_FIRST + 2 inserts the third snippet of the current language.
    const int index = id - cmd::ID_INSERT_SNIPPET_FIRST;
    if (!GetStc() || !snippets || index < 0 || index >= static_cast<int>(snippets->size())) return;
    const int pos = static_cast<int>(Send(SCI_GETCURRENTPOS));
    const std::string text = SnippetBytes((*snippets)[static_cast<size_t>(index)]->text);
    const int end = pos + static_cast<int>(text.size());
    Send(SCI_BEGINUNDOACTION);
    Send(SCI_INSERTTEXT, static_cast<uptr_t>(pos), reinterpret_cast<sptr_t>(text.c_str()));
    Send(SCI_GOTOPOS, static_cast<uptr_t>(end));
    ReIndentRange(pos, end);
    Send(SCI_ENDUNDOACTION);
}

void CQuilletEditorView::OnUpdateInsertSnippet(wxUpdateUIEvent& event) {
    auto* snippets = CurrentSnippets();
    // Any snippet in the current language enables the command.
    event.Enable(snippets && !snippets->empty());
}

void CQuilletEditorView::FillSnippetMenu(wxMenu* menu) {
    if (!menu) return;
    auto* snippets = CurrentSnippets();
    if (!snippets || snippets->empty()) {
        // A disabled placeholder keeps the submenu from being empty.
        menu->Append(CommandToWxId(cmd::ID_INSERT_SNIPPET_FIRST), "(Not Available)");
        menu->Enable(CommandToWxId(cmd::ID_INSERT_SNIPPET_FIRST), false);
        return;
    }
    const int count = std::min(static_cast<int>(snippets->size()), kMaxSnippetItems);
    for (int i = 0; i < count; ++i) {
        // A "&" in a name is shown, not taken as a mnemonic.
        wxString name = (*snippets)[static_cast<size_t>(i)]->name;
        name.Replace("&", "&&");
        // Item i gets id ID_INSERT_SNIPPET_FIRST + i, which OnInsertSnippet maps back to index i.
        menu->Append(CommandToWxId(cmd::ID_INSERT_SNIPPET_FIRST + i), name);
    }
}

// ---------------------------------------------------------------------------
// Context menu and forwarded commands

wxMenu* CQuilletEditorView::BuildContextMenu(wxPoint& clientPoint) {
    if (!GetStc()) return nullptr;
    // From the keyboard, the caret's pixel position is used and written back, so the caller opens
    // the menu there.
    if (clientPoint.x < 0) {
        const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
        clientPoint.x = static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, caret));
        clientPoint.y = static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, caret));
    }
    const int pos = static_cast<int>(Send(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(clientPoint.x), clientPoint.y));
    int margins = 0;
    // The first three margins are summed; a point at or left of their total width counts as a
    // margin click.
    for (int m = 0; m <= 2; ++m) margins += static_cast<int>(Send(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(m)));
    auto* menu = new wxMenu;
    if (clientPoint.x > margins) {
        const int s = static_cast<int>(Send(SCI_GETSELECTIONSTART));
        const int e = static_cast<int>(Send(SCI_GETSELECTIONEND));
        // A click outside the selection moves the caret there. A click inside keeps the selection,
        // so Mark All and the find commands act on it.
        if (pos < s || pos > e) Send(SCI_GOTOPOS, static_cast<uptr_t>(pos));
        menu->Append(CommandToWxId(cmd::ID_GOTO_DEFINITION), "Go to Definition");
        menu->AppendSeparator();
        auto* snippets = new wxMenu;
        FillSnippetMenu(snippets);
        menu->AppendSubMenu(snippets, "Insert Snippet");
        menu->Append(CommandToWxId(cmd::ID_CTAGS_SUGGESTION), "Ctags Object Suggestion");
        menu->AppendSeparator();
        menu->Append(CommandToWxId(cmd::ID_MARK_ALL), "Mark All");
        menu->Append(CommandToWxId(cmd::ID_FIND_SELECTED_PREVIOUS), "Find Selected Previous");
        menu->Append(CommandToWxId(cmd::ID_FIND_SELECTED_NEXT), "Find Selected Next");
        menu->AppendSeparator();
        menu->Append(CommandToWxId(cmd::ID_EDIT_CUT), "Cut");
        menu->Append(CommandToWxId(cmd::ID_EDIT_COPY), "Copy");
        menu->Append(CommandToWxId(cmd::ID_EDIT_PASTE), "Paste");
        menu->AppendSeparator();
        menu->Append(CommandToWxId(cmd::ID_TOGGLE_BOOKMARK), "Toggle Bookmark");
    } else {
        // In the margin, the caret moves to the clicked line, and the menu holds only the margin
        // commands.
        Send(SCI_GOTOPOS, static_cast<uptr_t>(pos));
        menu->Append(CommandToWxId(cmd::ID_TOGGLE_BOOKMARK), "Toggle Bookmark");
        menu->Append(CommandToWxId(cmd::ID_LINE_NUMBER), "Toggle Line Number");
    }
    return menu;
}

void CQuilletEditorView::OnContextMenu(const wxPoint& screenPoint) {
    wxStyledTextCtrl* stc = GetStc();
    if (!stc) return;
    // wxDefaultPosition marks a keyboard request and becomes (-1, -1), which BuildContextMenu
    // reads as "at the caret".
    wxPoint client = screenPoint == wxDefaultPosition ? wxPoint(-1, -1) : stc->ScreenToClient(screenPoint);
    // The unique_ptr deletes the menu once PopupMenu returns.
    std::unique_ptr<wxMenu> menu(BuildContextMenu(client));
    if (menu) stc->PopupMenu(menu.get(), client);
}

void CQuilletEditorView::FindSelected(bool forward) {
    if (!GetStc()) return;
    // An installed handler gets the request first, with a flag that is true for backwards. A true
    // result means it handled the search.
    if (const auto& handler = GetFindSelectedHandler(); handler && handler(*this, !forward)) return;
    CScintillaCtrl& ctrl = GetCtrl();
    int s = 0, e = 0;
    // With neither a selection nor a word at the caret, there is nothing to find.
    if (!SelectionOrWordAtCaret(s, e)) return;
    const wxString text = ctrl.CodePageToWide(ctrl.GetTextRangeBytes(s, e).c_str());
    const FindReplaceState& state = GetFindReplaceState();
    // Match case and whole word come from the shared find and replace state.
    OnFindNext(text, forward, state.matchCase, state.wholeWord, false);
}

// Marks with default search options.
void CQuilletEditorView::MarkAllSelected() { MarkAll(SearchOptions(), false); }

// ---------------------------------------------------------------------------
// Outline

void CQuilletEditorView::RefreshOutline() {
    CQuilletEditorDoc* doc = GetQuilletDoc();
    if (!doc) return;
    // Markup languages get the XML outline, plain text clears the outline, and every other
    // language gets a ctags outline.
    switch (m_languageId) {
    case kLanguageHypertext:
    case kLanguageJsp:
    case kLanguageXml:
        doc->RefreshXmlOutline();
        break;
    case kLanguageGeneral:
        if (IFrameHost* host = GetFrameHost()) host->ShowOutlineEmpty(false);
        break;
    default: {
        CAppSettings* settings = GetAppSettings();
        ScintillaLexer* lexer = settings ? settings->GetLexer(m_languageId) : nullptr;
        // The lexer's ctags language name, empty when the language has no record.
        doc->RefreshCtagsOutline(lexer ? lexer->ctagsLanguage : wxString());
        break;
    }
    }
}
