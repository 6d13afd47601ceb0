// Our colourisers and folders. Each has the usual lexer signature: the range
// [startPos, startPos + length), the style before it, and the document through
// an Accessor. They keep no state between calls except what the document holds
// (styles, levels, line states, fold data) and, for Java, its keyword set 3.
#pragma once

#include "component/lexers/Accessor.h"

namespace lexers {

// Style numbers of the C-family colourisers.
enum CStyle : int {
    kCDefault = 0, kCComment = 1, kCCommentLine = 2, kCCommentDoc = 3, kCNumber = 4,
    kCWord = 5, kCString = 6, kCCharacter = 7, kCUuid = 8, kCPreprocessor = 9,
    kCOperator = 10, kCIdentifier = 11, kCStringEol = 12, kCVerbatim = 13, kCRegex = 14,
    kCCommentLineDoc = 15, kCWord2 = 16, kCCommentDocKeyword = 17,
    kCCommentDocKeywordError = 18, kCGlobalClass = 19,
};

// Line states written by the Java colouriser and read by its folder.
enum JavaLineState : int {
    kJavaImportLine = 100,
    kJavaMethodMarkerLine = 101,
    kJavaClassLine = 102,
};

using ColouriseFn = void (*)(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);
using FoldFn = void (*)(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);

void FoldCFamily(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);

void ColouriseJava(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);
void FoldJava(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);

void FoldHypertext(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);
void FoldXml(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);

void ColourisePhpJsp(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);
void FoldPhpJsp(int startPos, int length, int initStyle, KeywordSets& keywords, Accessor& styler);
// Colours [start, end] as a JSP number, keyword (set 0) or plain word.
void ClassifyJspWord(int start, int end, WordList& keywords, Accessor& styler);

}  // namespace lexers
