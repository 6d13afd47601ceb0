// Which lexer colours a language.
//
// The language table is indexed by the editor's language id (0-91). The packaged
// component numbers most of its lexers the same way, but not all: ids 29 (asp) and
// 30 (php) have no module of their own there, and 89-91 are other languages in the
// packaged numbering (our 89 is java, 90 js, 91 jsp). Such ids, and those whose
// packaged lexer must behave differently, are served by lexers of our own that run
// as container lexers; each row of the table below says which kind serves an id.
#pragma once

namespace component {

enum class LexerKind {
    Packaged,  // SCI_SETLEXER with `packagedId`
    Own        // SCI_SETLEXER with the container id; our lexer named `ownName` styles
};

struct LexerMapEntry {
    LexerKind kind;
    int packagedId;       // the packaged lexer id (Packaged), or the fallback used
                          // while no lexer of that name is registered (Own)
    const char* ownName;  // the name of our own lexer (Own); nullptr otherwise
};

constexpr int kLanguageCount = 92;

// The entry of a language id; an id outside 0-91 gets the null (plain text) lexer.
const LexerMapEntry& LexerForLanguage(int languageId);

// True for languages whose lexer folds by indentation (Python, YAML, Haskell):
// there the fold levels follow the indentation instead of giving it, so the
// editor never re-indents such text from them.
bool FoldsByIndentation(int languageId);

}  // namespace component
