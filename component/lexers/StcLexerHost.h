// Runs our lexers and folders on a real editing component.
//
// `AttachLexer` gives a control one of the modules of LexerModules.h:
// - where the packaged lexer colours (C, C++, JavaScript, HTML, XML), that lexer
//   is selected with its own folding switched off, and our folder runs over each
//   range it has styled (complete lines only), following the control's
//   modification notifications;
// - where we colour (Java, PHP, JSP), the control becomes a container lexer and
//   every style request colours and folds the requested lines only, so a large
//   file is styled as far as it is shown.
// Keyword lists and lexer properties for our modules go through the host
// (SetKeyWords, SetProperty): the control keeps none for a container lexer, and
// the host must keep the packaged lexer's own folding off.
#pragma once

#include "component/lexers/Accessor.h"
#include "component/lexers/ComponentDocument.h"
#include "component/lexers/LexerModules.h"

#include <wx/stc/stc.h>

namespace component {
class LineFoldData;
}

#include <memory>
#include <string>
#include <vector>

namespace lexers {

// The control's text, styles, levels and line states as a DocumentSource. Fold
// data goes to the document's store of the control wrapper (CScintillaCtrl) when
// the control has one, else to a store of this source.
class StcDocumentSource : public DocumentSource {
public:
    explicit StcDocumentSource(wxStyledTextCtrl& stc);
    // The store of this source (used only for a control without a wrapper).
    FoldLineStore& FoldData() { return m_fold; }
    bool UsesSharedFoldData() const { return m_shared != nullptr; }

    // Between BeginRun and EndRun (a lexing or folding run, during which the
    // control keeps its document) the source talks to the component's document
    // directly where it can; outside, and where it cannot, through messages.
    // Runs may nest.
    void BeginRun();
    void EndRun();
    bool UsesComponentDocument() const { return m_doc != nullptr; }

    int Length() override { return m_doc ? m_doc->Length() : m_stc.GetLength(); }
    void Read(int start, int len, char* chars, unsigned char* styles) override;
    void ReadChars(int start, int len, char* chars) override;
    void ReadStyles(int start, int len, unsigned char* styles) override;
    void SetStyles(int start, int len, const unsigned char* styles) override;
    int LineCount() override;
    int LineFromPosition(int pos) override {
        return m_doc ? m_doc->LineFromPosition(pos) : m_stc.LineFromPosition(pos);
    }
    int LineStart(int line) override;
    int GetLevel(int line) override { return m_doc ? m_doc->GetLevel(line) : m_stc.GetFoldLevel(line); }
    void SetLevel(int line, int level) override;
    int GetLineState(int line) override { return m_doc ? m_doc->GetLineState(line) : m_stc.GetLineState(line); }
    void SetLineState(int line, int state) override;
    int GetFoldStartPos(int line) override;
    int SetFoldStartPos(int line, int pos) override;
    int GetFoldEndPos(int line, int depth) override;
    int SetFoldEndPos(int line, int pos, int depth) override;
    int SetFoldKind(int line, int kind) override;
    int GetFoldKind(int line) override;
    std::vector<std::pair<int, int>> FoldEnds(int line) override;
    void FinishLineFold(int line, int start, bool dropEnds, int kind) override;

private:
    wxStyledTextCtrl& m_stc;
    component::LineFoldData* m_shared = nullptr;
    FoldLineStore m_fold;
    // The line count, fixed during a run.
    int Lines();

    ComponentDocument* m_doc = nullptr;
    int m_runDepth = 0;
    int m_runLines = -1;
};

// Holds a source in a run for a scope.
class DocumentRun {
public:
    explicit DocumentRun(StcDocumentSource& source) : m_source(source) { m_source.BeginRun(); }
    ~DocumentRun() { m_source.EndRun(); }
    DocumentRun(const DocumentRun&) = delete;
    DocumentRun& operator=(const DocumentRun&) = delete;

private:
    StcDocumentSource& m_source;
};

class StcLexerHost {
public:
    // The host attached to a control, or null.
    static StcLexerHost* Find(wxStyledTextCtrl& stc);

    const LexerModule& Module() const { return m_module; }
    StcDocumentSource& Source() { return m_source; }
    FoldLineStore& FoldData() { return m_source.FoldData(); }

    void SetKeyWords(int set, const std::string& words);
    WordList& KeyWords(int set) { return m_words[set]; }
    void SetProperty(const std::string& name, const std::string& value);
    // Styles and folds everything up to pos now (-1: the whole document).
    void StyleTo(int pos = -1);

    ~StcLexerHost();

private:
    friend StcLexerHost* AttachModule(wxStyledTextCtrl& stc, const LexerModule& module);
    friend void DetachLexer(wxStyledTextCtrl& stc);
    StcLexerHost(wxStyledTextCtrl& stc, const LexerModule& module);
    void Bind();
    void Unbind();
    void OnStyleNeeded(wxStyledTextEvent& event);
    void OnModified(wxStyledTextEvent& event);
    void OnPainted(wxStyledTextEvent& event);
    void OnDestroy(wxWindowDestroyEvent& event);
    void ColouriseTo(int pos);
    void FoldStyledLines();
    void RefreshProperties();
    void EnforceFoldSwitches();

    wxStyledTextCtrl& m_stc;
    const LexerModule& m_module;
    StcDocumentSource m_source;
    PropertySet m_props;
    bool m_propsRead = false;
    std::vector<std::pair<std::string, std::string>> m_propValues;  // as last read
    std::vector<std::pair<std::string, std::string>> m_ownProps;
    std::vector<WordList> m_words;
    KeywordSets m_wordPtrs;
    int m_foldedTo = 0;  // lines from here on need folding again
    bool m_folding = false;
    bool m_colourising = false;  // StyleTo runs the packaged colouriser
};

// Gives the control one of our lexer modules by its name ("cpp", "java", ...); as
// AttachLexer.
StcLexerHost* AttachLexerByName(wxStyledTextCtrl& stc, const std::string& name);

// Gives the control the lexer of a language id; returns the host, or null when the
// id is not one of ours (the control is left unchanged then). A control has at
// most one host: attaching again replaces it.
StcLexerHost* AttachLexer(wxStyledTextCtrl& stc, int languageId);
void DetachLexer(wxStyledTextCtrl& stc);

}  // namespace lexers
