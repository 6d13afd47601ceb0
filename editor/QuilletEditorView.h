// CQuilletEditorView: the view class of the application's document template. The
// language, notification, code-assistance and export behaviour of the editor view
// is added here on top of TovView.
#pragma once

#include "editor/TovView.h"

class CQuilletEditorDoc;
struct LexerStyle;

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
    // The language the view shows (kept here: a container lexer reports no id).
    int GetLexer() const { return m_languageId; }
    void ApplyStyle(int style, const LexerStyle* record);
    void ApplyLanguageStyles(int languageId);
    void ApplyPredefinedStyles();
    void ApplyDefaultStyle(int languageId);
    void ApplyScriptBackground(int languageId);
    void ApplyCaretSettings();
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

    // ---- Auto-completion list (QuilletEditorViewAutoComplete.cpp): the size the
    // user drags the list to is kept for the next lists; Escape closes an open
    // list before the key runs. ------------------------------------------------
public:
    void OnAutoCListSize(wxStyledTextEvent& event) override;
protected:
    void OnControlCreated() override;
};
