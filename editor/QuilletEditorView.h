// CQuilletEditorView: the view class of the application's document template. The
// language, notification, code-assistance and export behaviour of the editor view
// is added here on top of TovView.
#pragma once

#include "editor/TovView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQuilletEditorDoc;
class wxMenu;
struct LexerStyle;
struct Snippet;
struct TagDefinition;

// The language of a file extension (dot or not); 1 (plain text) when none claims it.
int FindLanguageByExtension(const wxString& extension);

class CQuilletEditorView : public TovView {
    wxDECLARE_DYNAMIC_CLASS(CQuilletEditorView);

public:
    CQuilletEditorView();
    ~CQuilletEditorView() override;

    CQuilletEditorDoc* GetQuilletDoc() const;

    // ---- Language and set-up (QuilletEditorViewLanguage.cpp) ----------------
    // Picks the language from the file's extension and finishes the control's
    // set-up (keys, caret, hotspots).
    void OnInitialUpdate() override;
    // Shows the document in a language: lexer, fold set-up, keywords, styles.
    void ApplyLanguage(int languageId);
    // Once idle time has styled the whole document, later edits are styled as
    // they are shown (as before the first styling), not in idle time again.
    void StopIdleStylingWhenDone();
    // The language the view shows (kept here: a container lexer reports no id).
    int GetLexer() const { return m_languageId; }
    void ApplyStyle(int style, const LexerStyle* record);
    void ApplyLanguageStyles(int languageId);
    void ApplyPredefinedStyles();
    void ApplyDefaultStyle(int languageId);
    void ApplyScriptBackground(int languageId);
    void ApplyCaretSettings();
    // The brace and call-tip styles keep the default font until first shown.
    void HoldRarelyShownFonts();
    // Language menu: commands 300 + language id.
    void BindLanguageCommands();

protected:
    int m_languageId = 1;

public:

    // ---- Notifications: re-indentation after typing, margin clicks
    // (QuilletEditorViewNotify.cpp) -------------------------------------------
public:
    void OnStyleNeeded(wxStyledTextEvent& event) override;
    void OnCharAdded(wxStyledTextEvent& event) override;
    void OnMarginClick(wxStyledTextEvent& event) override;
    // Collapses the header and every nested header when it was expanded, else
    // expands them all.
    void ToggleFoldBlock(int line);
    bool IsReindentPending() const { return m_reindentPending; }
    bool IsUnindentPending() const { return m_unindentPending; }
    bool IsMarkupLanguage();
protected:
    bool m_reindentPending = false;
    bool m_unindentPending = false;

    // ---- Code assistance: go to definition, suggestion lists, snippets, the
    // context menu, the outline (QuilletEditorViewAssist.cpp) ------------------
public:
    // The word that ends at the caret (or, with `wholeWord`, the whole word under
    // the caret or the notification's position): ASCII letters, digits, "_", "$".
    std::string GetWordBeforeCaret(bool wholeWord, const wxStyledTextEvent* notification);
    void GotoDefinition();
    void OnHotSpotClick(wxStyledTextEvent& event) override;
    // Caret to a definition: kind 'd' takes a line number, any other kind the
    // occurrence n (0 = first) of the search text.
    void GotoTagLocation(const std::string& searchText, char kind, int occurrence);
    void ShowObjectSuggestion();
    void ShowSnippetSuggestion();
    void OnAutoCSelection(wxStyledTextEvent& event) override;
    void CompleteSnippet();
    void OnInsertSnippet(int id);
    void OnUpdateInsertSnippet(wxUpdateUIEvent& event);
    void FillSnippetMenu(wxMenu* menu);
    void RefreshOutline();
    // The view's context menu for a point in client coordinates (x < 0: from the
    // keyboard, at the caret); the caller owns the menu.
    wxMenu* BuildContextMenu(wxPoint& clientPoint);
    void OnContextMenu(const wxPoint& screenPoint);
    // Find Selected Next/Previous and Mark All with the selection or the word at
    // the caret.
    void FindSelected(bool forward);
    void MarkAllSelected();

    // Chooses among several definitions (index, -1 to cancel). The default shows
    // the Goto Definition dialog; tests install their own.
    using DefinitionChooser = std::function<int(wxWindow* parent, const std::vector<TagDefinition*>& rows)>;
    static void SetDefinitionChooser(DefinitionChooser chooser);
    // Ties the code-assistance commands and the context menu to the view.
    void BindCodeAssistance();
    void BindCodeAssistanceToControl();
private:
    std::vector<std::unique_ptr<Snippet>>* CurrentSnippets();
    std::string SnippetBytes(const wxString& text);
    // The snippet behind each row of the open snippet list.
    std::vector<size_t> m_snippetListRows;
    bool m_assistControlBound = false;
    bool m_idleStylingWatched = false;

    // ---- Bookmarks and status panes (QuilletEditorViewBookmarks.cpp) ---------
public:
    // Toggle Bookmark: removes the bookmark of the caret line or adds one there.
    void ToggleBookmark() override;
    // The same for a line (0-based); Ctrl+click in the bookmark margin.
    void ToggleBookmarkOnLine(int line);
    // The file a bookmark of this view names: the document's path, or its title
    // while it has none.
    wxString GetBookmarkFileName() const;
    // Keeps the view's bookmarks on their lines; a bookmark whose line is
    // deleted goes from the view, the pane and the list.
    void OnModified(wxStyledTextEvent& event) override;
    void OnUpdateZoomPane(wxUpdateUIEvent& event) override;
    void OnUpdateLanguagePane(wxUpdateUIEvent& event);
private:
    void NoteBookmarksOnDeletedLines(int position, int length);
    void TrackViewBookmarks();
    std::vector<TALBOOKMARK*> m_bookmarksOnDeletedLines;

    // ---- View hooks: cut and copy into the clipboard history, Go To Line, the
    // end-of-line check, comment styles, fold hover (QuilletEditorViewHooks.cpp)
public:
    // With the smart-copy switch on and nothing selected, the caret's whole line.
    void Cut() override;
    void Copy() override;
    // Command 10098.
    void OnGotoLine();
    // Detects the end-of-line mode again when the document's file exists and is text.
    void CheckEolMode();
    void GetCommentStyles(int& styleA, int& styleB) override;
    int GetLanguageId() override { return m_languageId; }
    void OnFoldHover(wxStyledTextEvent& event) override;
private:
    void BindViewHooks();
    struct ViewHooksBinder {
        explicit ViewHooksBinder(CQuilletEditorView* view) { view->BindViewHooks(); }
    };
    ViewHooksBinder m_viewHooksBinder{this};

    // ---- Document window: binary files and the overview ruler
    // (QuilletEditorViewFrame.cpp) ---------------------------------------------
public:
    // With OpenHexViewForBinary on, a file without a byte-order mark whose first
    // block holds a byte 0-8 or 14-31 is kept as raw bytes for the hex view.
    bool CanLoadAsText(const wxString& path, const char* firstBlock, size_t length, int encoding) override;
    // The scroll state sent up by the control changed (bar selector
    // SCROLLBAR_VERTICAL or SCROLLBAR_HORIZONTAL, plus SCROLLBAR_REDRAW): the
    // overview ruler of the view's window is redrawn.
    virtual void OnSetScrollInfo(int selector);

    // ---- Auto-completion list (QuilletEditorViewAutoComplete.cpp): the size the
    // user drags the list to is kept for the next lists; Escape closes an open
    // list before the key runs. ------------------------------------------------
public:
    void OnAutoCListSize(wxStyledTextEvent& event) override;
protected:
    void OnControlCreated() override;
};

// The text of the first snippet whose abbreviation is `word` (case counts);
// empty when none.
wxString FindSnippetByAbbreviation(const std::vector<std::unique_ptr<Snippet>>& snippets, const wxString& word);
