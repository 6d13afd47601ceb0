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

    // The operator before the range decides whether a '/' may start a regular expression.
    if (startPos > 0) {
        int back = startPos;
        while (--back > 0 && IsSpaceEquiv(styler.StyleAt(back))) {
        }
        if (styler.StyleAt(back) == kCOperator) chPrevNonWhite = static_cast<unsigned char>(styler.CharAt(back));
    }

    StyleContext sc(startPos, length, initStyle, styler);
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
                    const std::string s = sc.GetCurrent(kMaxIdentifier);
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
                    const std::string s = sc.GetCurrent(99);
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
                do {
                    sc.Forward();
                } while ((sc.ch == ' ' || sc.ch == '\t') && sc.More());
                if (sc.atLineEnd) sc.SetState(kCDefault);
            } else if (IsOperatorChar(sc.ch)) {
                sc.SetState(kCOperator);
            }
        }

        if (!IsASpace(sc.ch) && !IsSpaceEquiv(sc.state)) {
            chPrevNonWhite = sc.ch;
            ++visibleChars;
        }
        continuationLine = false;
    }
    sc.Complete();
}

}  // namespace lexers
