// The lexer modules of the editor's own making, by language id and name, and the
// driver that colours and folds a range of a document with one of them.
#pragma once

#include "component/lexers/Lexers.h"

#include <string>
#include <vector>

namespace lexers {

struct LexerModule {
    int languageId;
    const char* name;
    // Lexer of the editing component that colours this language, or -1 when
    // `colourise` does (a container lexer).
    int packagedLexer;
    ColouriseFn colourise;  // null when the packaged lexer colours
    FoldFn fold;
    std::vector<const char*> keywordDescriptions;
    int styleBits;
    // Properties that switch the packaged lexer's own folding off.
    std::vector<const char*> packagedFoldSwitches;
};

// The module for a language id (3, 4, 5, 30, 35, 89, 90, 91) or name; null when
// the language is not one of ours.
const LexerModule* FindLexerModule(int languageId);
const LexerModule* FindLexerModule(const std::string& name);
const std::vector<LexerModule>& AllLexerModules();

// Colours (when the module colours) and folds the lines covering [start, end).
// Colouring starts at the start of start's line; folding one line earlier, since
// a line's fold data may depend on the line after it.
void LexDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                      KeywordSets& keywords, int start, int end);
// Only the folding part of LexDocumentRange (the styles are already there).
void FoldDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                       KeywordSets& keywords, int start, int end);

}  // namespace lexers
