// Java colouriser: the C-family state machine with Java's rules.
//
// Besides colouring, it marks lines for the Java folder through line states:
// import lines, class lines and lines holding a method marker (a word of set 1
// or 3). The name that follows the keyword "class" is added to set 3, so the
// lines that use a declared class, as a return type for instance, are marked too.
#include "component/lexers/Lexers.h"

#include "component/lexers/StyleContext.h"

#include <cstring>

namespace lexers {
namespace {

bool IsWordStart(int ch) { return ch >= 0x80 || IsAnAlpha(ch) || ch == '_' || ch == '$'; }
bool IsWordChar(int ch) { return IsWordStart(ch) || IsADigit(ch) || ch == '.'; }
bool IsDocKeywordChar(int ch) { return IsAnAlpha(ch) || (ch != 0 && std::strchr("$@\\&<>#{}[]", ch) != nullptr); }
bool IsOkBeforeRegex(int ch) { return ch != 0 && std::strchr("([{=,:;!%^&*|?~+-", ch) != nullptr; }
bool IsSpaceEquiv(int state) {
    return state <= kCCommentDoc || state == kCCommentLineDoc || state == kCCommentDocKeyword ||
           state == kCCommentDocKeywordError;
}

WordList& Set(KeywordSets& keywords, size_t n) {
    static WordList empty;
    return n < keywords.size() && keywords[n] ? *keywords[n] : empty;
}

constexpr size_t kMaxIdentifier = 999;

}  // namespace

void ColouriseJava(int startPos, int length, int initStyle, KeywordSets& keywordSets, Accessor& styler) {
    WordList& keywords = Set(keywordSets, 0);
    WordList& markers = Set(keywordSets, 1);
    WordList& docKeywords = Set(keywordSets, 2);
    WordList& classNames = Set(keywordSets, 3);
    const bool stylingWithinPreprocessor = styler.GetPropertyInt("styling.within.preprocessor") != 0;

    int chPrevNonWhite = ' ';
    int visibleChars = 0;
    bool lastWordWasUUID = false;
    int styleBeforeDCKeyword = kCDefault;
    bool continuationLine = false;
    bool previousWasClass = false;  // the identifier before was the keyword "class"
    int line = styler.GetLine(startPos);
    // Type names of the keyword lists appear on import and class lines too: such a
    // line stays an import or class line when a method marker follows on it.
    auto markMethodLine = [&]() {
        const int state = styler.GetLineState(line);
        if (state != kJavaImportLine && state != kJavaClassLine) styler.SetLineState(line, kJavaMethodMarkerLine);
    };

    if (initStyle == kCPreprocessor && line > 0) {
        const char back = styler.SafeGetCharAt(startPos - 1, 0);
        const char back2 = styler.SafeGetCharAt(startPos - 2, 0);
        char lineEndChar = '!';
        if (back2 == '\r' && back == '\n')
            lineEndChar = styler.SafeGetCharAt(startPos - 3, 0);
        else if (back == '\n' || back == '\r')
            lineEndChar = back2;
        continuationLine = lineEndChar == '\\';
    }

    // Styling may start at any line: what the text before it left behind is
    // read back from its styles, so that the result is that of one pass.
    //
    // A word or a doc-comment keyword runs on over a backslash at the line end:
    // its start lies on an earlier line, and its whole text counts.
    std::string carried;
    int tokenStart = startPos;
    // Such a part is styled as its whole was classified: it is read again.
    const bool inWord = initStyle == kCIdentifier || initStyle == kCWord;
    const bool inDocKeyword = initStyle == kCCommentDocKeyword || initStyle == kCCommentDocKeywordError;
    if (startPos > 0 && (inWord || inDocKeyword)) {
        while (tokenStart > 0 && styler.StyleAt(tokenStart - 1) == initStyle) {
            --tokenStart;
            // An '@' only ever begins a word: the one before it is another word.
            if (inWord && styler.CharAt(tokenStart) == '@') break;
        }
        for (int p = tokenStart; p < startPos && carried.size() < kMaxIdentifier; ++p) carried += styler.CharAt(p);
        if (inDocKeyword && tokenStart > 0) styleBeforeDCKeyword = styler.StyleAt(tokenStart - 1);
    }
    // The word before: a name that follows "class" is declared, not used.
    for (int back = tokenStart - 1; back >= 0; --back) {
        const int style = styler.StyleAt(back);
        if (style != kCIdentifier && style != kCWord) continue;
        int begin = back;
        while (begin > 0 && styler.StyleAt(begin - 1) == style && styler.CharAt(begin) != '@') --begin;
        std::string word;
        for (int p = begin; p <= back && word.size() < 6; ++p) word += styler.CharAt(p);
        previousWasClass = word == "class";
        break;
    }
    // The last visible character before decides whether a '/' may start a
    // regular expression: only an operator lets it. A backslash that joins two
    // lines counts as no character.
    for (int back = startPos - 1; back >= 0; --back) {
        const char ch = styler.CharAt(back);
        const char next = styler.SafeGetCharAt(back + 1, ' ');
        if (IsASpace(static_cast<unsigned char>(ch)) || IsSpaceEquiv(styler.StyleAt(back)) ||
            (ch == '\\' && (next == '\n' || next == '\r')))
            continue;
        if (styler.StyleAt(back) == kCOperator) chPrevNonWhite = static_cast<unsigned char>(ch);
        break;
    }

    int startState = initStyle;
    if (tokenStart < startPos) startState = inWord ? kCIdentifier : kCCommentDocKeyword;
    StyleContext sc(startPos, length, startState, styler);
    if (startPos > 0) sc.chPrev = static_cast<unsigned char>(styler.SafeGetCharAt(startPos - 1, ' '));
    // The text of the word or keyword in progress, with its part on earlier lines.
    auto current = [&](size_t maxLen) {
        std::string s = carried + sc.GetCurrent(maxLen);
        carried.clear();
        if (s.size() > maxLen) s.resize(maxLen);
        return s;
    };
    for (; sc.More(); sc.Forward()) {
        if (sc.atLineStart) {
            line = styler.GetLine(sc.currentPos);
            if (sc.state == kCString) sc.SetState(kCString);
            visibleChars = 0;
            lastWordWasUUID = false;
            styler.SetLineState(line, 0);
        }

        if (sc.ch == '\\' && (sc.chNext == '\n' || sc.chNext == '\r')) {
            sc.Forward();
            if (sc.ch == '\r' && sc.chNext == '\n') sc.Forward();
            continuationLine = true;
            continue;
        }

        switch (sc.state) {
            case kCOperator:
                sc.SetState(kCDefault);
                break;
            case kCNumber:
                if (!IsWordChar(sc.ch)) sc.SetState(kCDefault);
                break;
            case kCIdentifier:
                if (!IsWordChar(sc.ch) || sc.ch == '.') {
                    const std::string s = current(kMaxIdentifier);
                    if (keywords.InList(s)) {
                        lastWordWasUUID = s == "uuid";
                        sc.ChangeState(kCWord);
                        if (s == "import")
                            styler.SetLineState(line, kJavaImportLine);
                        else if (s == "class")
                            styler.SetLineState(line, kJavaClassLine);
                    }
                    if (markers.InList(s)) markMethodLine();
                    // The name in its own declaration is not a use of it: colouring the
                    // declaring line again must leave it a class line.
                    if (previousWasClass) {
                        if (!classNames.InList(s)) classNames.Add(s);
                    } else if (classNames.InList(s)) {
                        markMethodLine();
                    }
                    previousWasClass = s == "class";
                    sc.SetState(kCDefault);
                }
                break;
            case kCPreprocessor:
                if (sc.atLineStart && !continuationLine) {
                    sc.SetState(kCDefault);
                } else if (stylingWithinPreprocessor) {
                    if (IsASpace(sc.ch)) sc.SetState(kCDefault);
                } else if (sc.Match('/', '*') || sc.Match('/', '/')) {
                    sc.SetState(kCDefault);
                }
                break;
            case kCComment:
                if (sc.Match('*', '/')) {
                    sc.Forward();
                    sc.ForwardSetState(kCDefault);
                }
                break;
            case kCCommentDoc:
                if (sc.Match('*', '/')) {
                    sc.Forward();
                    sc.ForwardSetState(kCDefault);
                } else if ((sc.ch == '@' || sc.ch == '\\') && (IsASpace(sc.chPrev) || sc.chPrev == '*') &&
                           !IsASpace(sc.chNext)) {
                    styleBeforeDCKeyword = kCCommentDoc;
                    sc.SetState(kCCommentDocKeyword);
                }
                break;
            case kCCommentLine:
                if (sc.atLineStart) sc.SetState(kCDefault);
                break;
            case kCCommentLineDoc:
                if (sc.atLineStart) {
                    sc.SetState(kCDefault);
                } else if ((sc.ch == '@' || sc.ch == '\\') &&
                           (IsASpace(sc.chPrev) || sc.chPrev == '/' || sc.chPrev == '!') && !IsASpace(sc.chNext)) {
                    styleBeforeDCKeyword = kCCommentLineDoc;
                    sc.SetState(kCCommentDocKeyword);
                }
                break;
            case kCCommentDocKeyword:
                if (styleBeforeDCKeyword == kCCommentDoc && sc.Match('*', '/')) {
                    sc.ChangeState(kCCommentDocKeywordError);
                    sc.Forward();
                    sc.ForwardSetState(kCDefault);
                } else if (!IsDocKeywordChar(sc.ch)) {
                    const std::string s = current(99);
                    if (!IsASpace(sc.ch) || s.size() < 2 || !docKeywords.InList(s.c_str() + 1))
                        sc.ChangeState(kCCommentDocKeywordError);
                    sc.SetState(styleBeforeDCKeyword);
                }
                break;
            case kCString:
            case kCCharacter:
                if (sc.atLineEnd) {
                    sc.ChangeState(kCStringEol);
                } else if (sc.ch == '\\') {
                    if (sc.chNext == '"' || sc.chNext == '\'' || sc.chNext == '\\') sc.Forward();
                } else if (sc.ch == (sc.state == kCString ? '"' : '\'')) {
                    sc.ForwardSetState(kCDefault);
                }
                break;
            case kCRegex:
                // Only a run of escapes and a closing '/' stay in the expression:
                // "a = b / c" and "(x / 2)" are arithmetic.
                if (sc.ch == '/') {
                    sc.Forward();
                    while (IsALower(sc.ch)) sc.Forward();
                    sc.SetState(kCDefault);
                } else if (sc.ch == '\\') {
                    if (sc.chNext == '\\' || sc.chNext == '/') sc.Forward();
                } else {
                    sc.SetState(kCDefault);
                }
                break;
            case kCStringEol:
                if (sc.atLineStart) sc.SetState(kCDefault);
                break;
            case kCVerbatim:
                if (sc.ch == '"') {
                    if (sc.chNext == '"')
                        sc.Forward();
                    else
                        sc.ForwardSetState(kCDefault);
                }
                break;
            case kCUuid:
                if (sc.ch == '\r' || sc.ch == '\n' || sc.ch == ')') sc.SetState(kCDefault);
                break;
            default:
                break;
        }

        if (sc.state == kCDefault) {
            if (sc.Match('@', '"')) {
                sc.SetState(kCVerbatim);
                sc.Forward();
            } else if (IsADigit(sc.ch) || (sc.ch == '.' && IsADigit(sc.chNext))) {
                sc.SetState(lastWordWasUUID ? kCUuid : kCNumber);
                lastWordWasUUID = false;
            } else if (IsWordStart(sc.ch) || sc.ch == '@') {
                sc.SetState(lastWordWasUUID ? kCUuid : kCIdentifier);
                lastWordWasUUID = false;
            } else if (sc.Match('/', '*')) {
                sc.SetState(sc.Match("/**") || sc.Match("/*!") ? kCCommentDoc : kCComment);
                sc.Forward();  // the '*' must not close the comment
            } else if (sc.Match('/', '/')) {
                if ((sc.Match("///") && !sc.Match("////")) || sc.Match("//!"))
                    sc.SetState(kCCommentLineDoc);
                else
                    sc.SetState(kCCommentLine);
            } else if (sc.ch == '/' && IsOkBeforeRegex(chPrevNonWhite)) {
                sc.SetState(kCRegex);
            } else if (sc.ch == '"') {
                sc.SetState(kCString);
            } else if (sc.ch == '\'') {
                sc.SetState(kCCharacter);
            } else if (sc.ch == '#' && visibleChars == 0) {
                sc.SetState(kCPreprocessor);
                chPrevNonWhite = 0;
                do {
                    sc.Forward();
                } while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
                if (sc.atLineEnd) sc.SetState(kCDefault);
            } else if (IsOperatorChar(sc.ch)) {
                sc.SetState(kCOperator);
            }
        }

        if (!IsASpace(sc.ch) && !IsSpaceEquiv(sc.state)) {
            // Only an operator lets a '/' start a regular expression; other
            // characters count as one that does not.
            chPrevNonWhite = sc.state == kCOperator ? sc.ch : 0;
            ++visibleChars;
        }
        continuationLine = false;
    }
    sc.Complete();
}

}  // namespace lexers
