// Colouriser of PHP and JSP documents.
//
// Only the server-side code is coloured: markup outside "<% ... %>" and
// "<? ... ?>" blocks keeps the style it started in (0 for a new document).
// Inside "<% %>" the code is JSP (styles 56-65); inside "<? ?>" the script type
// after "<?" decides (PHP by default). Every language looks its words up in
// keyword set 0. With "fold" and "fold.html" on, the braces and block comments of
// the scripts (and Python's indentation) give the fold levels.
//
// Line state: bits 0-1 script mode (0 markup, 1 client script, 2 server block,
// 3 server block inside client script), bit 2 tag open, bit 3 closing tag,
// bits 4-7 server script type, bits 8-11 client script type, bits 12-19 the
// state before the server block.
#include "component/lexers/Lexers.h"

#include "component/lexers/StyleContext.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace lexers {
namespace {

// These values are stored in 4-bit fields of the line state (server script, client script and
// current language), so every member here stays below 16.
enum ScriptType : int {
    kScriptNone = 0, kScriptJs = 1, kScriptVbs = 2, kScriptPython = 3, kScriptPhp = 4,
    kScriptJsp = 5, kScriptXml = 6, kScriptSgml = 7, kScriptSgmlBlock = 8,
};

// Kept in bits 0-1 of the line state. The two server-block modes record whether the block opened
// inside client script, so its end can go back to kModeClientScript rather than to markup.
enum ScriptMode : int { kModeHtml = 0, kModeClientScript = 1, kModePreProc = 2, kModeScriptPreProc = 3 };

// The walk state is also saved in 7 bits of the line state (bits 20-26), so every state the walk
// holds must stay below 128. kPhpOperator, the largest here, is 127.
enum : int {
    kHDefault = 0, kHComment = 9, kHXmlStart = 12, kHXmlEnd = 13, kHAsp = 15, kHAspAt = 16,
    kHCData = 17, kHQuestion = 18, kHXcComment = 20, kHSgmlDefault = 21, kHSgmlCommand = 22,
    kHSgmlComment = 29, kHSgmlBlock = 31,
    // client JavaScript; JSP uses the same roles 15 higher
    kJStart = 40, kJDefault = 41, kJComment = 42, kJCommentLine = 43, kJCommentDoc = 44,
    kJNumber = 45, kJWord = 46, kJKeyword = 47, kJDoubleString = 48, kJSingleString = 49,
    kJSymbols = 50, kJStringEol = 51, kJRegex = 52,
    kJspOffset = 15,
    kBStart = 70, kBDefault = 71, kBCommentLine = 72, kBNumber = 73, kBWord = 74, kBString = 75,
    kBIdentifier = 76, kBStringEol = 77,
    kPStart = 90, kPDefault = 91, kPCommentLine = 92, kPNumber = 93, kPString = 94, kPCharacter = 95,
    kPWord = 96, kPTriple = 97, kPTripleDouble = 98, kPClassName = 99, kPDefName = 100,
    kPOperator = 101, kPIdentifier = 102,
    kPhpComplexVariable = 104, kPhpDefault = 118, kPhpHString = 119, kPhpSimpleString = 120,
    kPhpWord = 121, kPhpNumber = 122, kPhpVariable = 123, kPhpComment = 124, kPhpCommentLine = 125,
    kPhpHStringVariable = 126, kPhpOperator = 127,
};

// Maps a client-JavaScript style to the JSP style with the same role, e.g. kJWord 46 to 61.
constexpr int J(int jsState) { return jsState + kJspOffset; }

// States inside a PHP string or one of its embedded variables. In them neither "<%" nor "<?" opens
// a block.
bool IsPhpStringState(int s) {
    return s == kPhpHString || s == kPhpSimpleString || s == kPhpHStringVariable || s == kPhpComplexVariable;
}

// Every state counted as a string, across all languages. Braces there change no fold level, and
// "%>" or "?>" there ends no block. "<%" or "<?" there opens a block only when the text after it
// names the default language.
bool IsStringState(int s) {
    switch (s) {
        case kJDoubleString: case kJSingleString: case J(kJDoubleString): case J(kJSingleString):
        case kBString: case 85: case kPString: case kPCharacter: case kPTriple: case kPTripleDouble:
        case kPhpComplexVariable: case 109: case 110: case 112: case 113:
        case kPhpHString: case kPhpSimpleString: case kPhpHStringVariable:
            return true;
        default:
            return false;
    }
}

// Outside strings and these comment states, a "%>" or "?>" closes the server block. PHP line
// comments are not listed, so "?>" ends a block even after "//" on the same line.
bool StateAllowsTermination(int s) {
    return !IsStringState(s) && s != kJComment && s != kBCommentLine && s != kPCommentLine && s != 107 &&
           s != kPhpComment;
}

int ScriptOfState(int s) {
    if (s >= kPStart && s <= kPIdentifier) return kScriptPython;
    if ((s >= kBStart && s <= kBStringEol) || s == kHXcComment) return kScriptVbs;
    if (s >= 21 && s <= 30) return kScriptSgml;
    if (s == kHSgmlBlock) return kScriptSgmlBlock;
    if ((s >= kJStart && s <= kJRegex) || s == kHAspAt) return kScriptJs;
    if (s >= J(kJStart) && s <= J(kJRegex)) return kScriptJsp;
    if (s >= kPhpDefault && s <= kPhpCommentLine) return kScriptPhp;
    return kScriptNone;
}

// The walk state a "<?" block starts in. JavaScript, JSP, none and any type not listed fall back
// to kJStart.
int StateForScript(int type) {
    switch (type) {
        case kScriptVbs: return kBStart;
        case kScriptPython: return kPStart;
        case kScriptPhp: return kPhpDefault;
        case kScriptXml: return 2;
        case kScriptSgml: return kHSgmlDefault;
        default: return kJStart;
    }
}

// The style actually written for a state. In client-script mode it is the state itself; inside a
// server block, JavaScript and Python states are drawn 15 higher and VBScript states 10 higher.
// For example, kJWord 46 becomes 61 and kBString 75 becomes 85.
int PrintState(int state, int mode) {
    if (mode == kModeClientScript) return state;
    if ((state >= kJStart && state <= kJRegex) || (state >= kPStart && state <= kPIdentifier)) return state + 15;
    if (state >= kBStart && state <= kBStringEol) return state + 10;
    return state;
}

// Lower-cased text of [start, end] (inclusive), at most maxLen bytes.
std::string Segment(Accessor& styler, int start, int end, size_t maxLen) {
    std::string s;
    // GetRange takes an exclusive end, hence end + 1. When end is before start the result stays
    // empty.
    if (end >= start) styler.GetRange(start, end + 1, maxLen, s);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The script language named right after "<?" or in a directive ("php", "jsp" ...).
int ScriptIndicator(Accessor& styler, int start, int end, int defaultType) {
    // Called with the eight characters after "<?" or "<%". The tests run in this order and the
    // first substring found wins, so "src" anywhere yields kScriptNone before any language name is
    // checked. "xml" counts only as the first non-blank text: " xml ver" gives kScriptXml, "a xml"
    // does not. For "<?php echo" the segment is "php echo" and the result is kScriptPhp.
    const std::string s = Segment(styler, start, end - 1, 99);
    if (s.find("src") != std::string::npos) return kScriptNone;
    if (s.find("vbs") != std::string::npos) return kScriptVbs;
    if (s.find("pyth") != std::string::npos) return kScriptPython;
    if (s.find("javas") != std::string::npos || s.find("jscr") != std::string::npos) return kScriptJs;
    if (s.find("php") != std::string::npos) return kScriptPhp;
    if (s.find("jsp") != std::string::npos) return kScriptJsp;
    const size_t xml = s.find("xml");
    if (xml != std::string::npos && s.find_first_not_of(" \t", 0) == xml) return kScriptXml;
    return defaultType;
}

// Digits are not word characters here, so "a1" in JSP or client script is split: "a" is classified
// as a word and "1" starts a number.
bool IsJspWordChar(int ch) { return IsAnAlpha(ch) || ch == '_' || ch == 0x7f; }
// Bytes from 0x7f up count as letters, so names in multi-byte text stay whole. Callers pass
// characters as unsigned char, so those bytes compare as large values.
bool IsPhpWordStart(int ch) { return IsAnAlpha(ch) || ch == '_' || ch >= 0x7f; }
bool IsPhpWordChar(int ch) { return IsPhpWordStart(ch) || IsADigit(ch); }
bool IsWordStartChar(int ch) { return ch >= 0x80 || IsAnAlpha(ch) || ch == '_'; }
// The dot keeps dotted names together in VBScript and Python, so "os.path" is looked up as one
// word and "1.5" stays one number.
bool IsWordChar(int ch) { return IsWordStartChar(ch) || IsADigit(ch) || ch == '.'; }
bool IsLineEnd(int ch) { return ch == '\r' || ch == '\n'; }

// Colours everything pending up to end as one token. It is a number when it starts with a digit,
// or with '.' followed by a digit; otherwise a keyword when its lower-cased text is in the list;
// else the plain word style. Because of the lower-casing, only lower-case list entries can match,
// and "Dim" and "DIM" match alike.
void ClassifyWord(int start, int end, WordList& keywords, Accessor& styler, int keywordStyle, int wordStyle,
                  int numberStyle) {
    const char first = styler.SafeGetCharAt(start);
    const bool number = IsADigit(first) || (first == '.' && start + 1 <= end && IsADigit(styler.SafeGetCharAt(start + 1)));
    int style = wordStyle;
    if (number)
        style = numberStyle;
    else if (keywords.InList(Segment(styler, start, end, 99)))
        style = keywordStyle;
    styler.ColourTo(end, style);
}

// Position just after a PHP here-document opener ("<<<" NAME): its delimiter goes to `delimiter`.
int FindPhpStringDelimiter(std::string& delimiter, int i, int lengthDoc, Accessor& styler) {
    // Skips blanks after "<<<" and takes up to 200 name characters as the delimiter. It returns
    // the name's last position so the walk's ++i lands just after it: for "<<<EOT" with 'E' at 13
    // it returns 15. With no name, the delimiter becomes a double quote and the third '<' is
    // returned, so the text goes on as a double-quoted string.
    const int start = i;
    delimiter.clear();
    while (i < lengthDoc && (styler.SafeGetCharAt(i) == ' ' || styler.SafeGetCharAt(i) == '\t')) ++i;
    while (i < lengthDoc && IsPhpWordChar(static_cast<unsigned char>(styler.SafeGetCharAt(i))) && delimiter.size() < 200) {
        delimiter.push_back(styler.SafeGetCharAt(i));
        ++i;
    }
    if (delimiter.empty()) {
        delimiter = "\"";
        return start - 1;
    }
    return i - 1;
}

bool MatchAt(Accessor& styler, int pos, const std::string& s) {
    for (size_t n = 0; n < s.size(); ++n)
        if (styler.SafeGetCharAt(pos + static_cast<int>(n)) != s[n]) return false;
    // An empty string never matches, so an empty delimiter cannot close a string.
    return !s.empty();
}

// The PHP token that starts at `i` after a word, a blank or an operator: a
// comment, a string or here-document, a variable or an operator. A two-character
// opener moves `i` and `ch` onto its second character, a here-document opener to
// the end of its name. False (state unchanged) when none starts there.
bool StartPhpToken(Accessor& styler, int& i, char& ch, char chNext, int lengthDoc, int& state,
                   std::string& delimiter) {
    if (ch == '/' && (chNext == '*' || chNext == '/')) {
        ++i;
        ch = chNext;
        state = chNext == '*' ? kPhpComment : kPhpCommentLine;
    } else if (ch == '#') {
        state = kPhpCommentLine;
    } else if (ch == '"') {
        state = kPhpHString;
        delimiter = "\"";
    } else if (MatchAt(styler, i, "<<<")) {
        state = kPhpHString;
        i = FindPhpStringDelimiter(delimiter, i + 3, lengthDoc, styler);
        ch = styler.SafeGetCharAt(i);
    } else if (ch == '\'') {
        state = kPhpSimpleString;
    } else if (ch == '$' && IsPhpWordStart(static_cast<unsigned char>(chNext))) {
        state = kPhpVariable;
    } else if (IsOperatorChar(static_cast<unsigned char>(ch))) {
        state = kPhpOperator;
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Uses the same number test as ClassifyWord but draws in JSP styles: a listed "if" gets
// J(kJKeyword), 62, and an unlisted "foo" gets 56.
void ClassifyJspWord(int start, int end, WordList& keywords, Accessor& styler) {
    const char first = styler.SafeGetCharAt(start);
    const bool number = IsADigit(first) || (first == '.' && start + 1 <= end && IsADigit(styler.SafeGetCharAt(start + 1)));
    // A word that is no keyword is drawn as plain JSP code.
    int style = J(kJDefault);
    if (number)
        style = J(kJNumber);
    else if (keywords.InList(Segment(styler, start, end, 99)))
        style = J(kJKeyword);
    styler.ColourTo(end, style);
}

// Colours the run and, with folding on, writes fold levels. One loop walks the characters holding
// a single state. Each character first finishes passed lines, then updates the fold count, and is
// then tested for block openers and closers before the per-state rules in the switch. A segment is
// written with ColourTo only when the state changes, in the style the old state prints as.
void ColourisePhpJsp(int startPos, int length, int initStyle, KeywordSets& keywordSets, Accessor& styler) {
    static WordList emptyList;
    // Only keyword set 0 is used. A missing or null set means no word is a keyword.
    WordList& keywords = !keywordSets.empty() && keywordSets[0] ? *keywordSets[0] : emptyList;

    // A run starts at a line start with what the line's state holds of the
    // line before; one inside a PHP string goes back to the line where the
    // string began, where a here-document's delimiter can be read.
    int lineCurrent = styler.GetLine(startPos);
    const int firstLine = lineCurrent;
    // The run moves back to the start of its line and grows by the same amount, so its end stays
    // put. Start 105 on a line starting at 100 with length 20 becomes start 100, length 25.
    length += startPos - styler.LineStart(lineCurrent);
    startPos = styler.LineStart(lineCurrent);
    // Bits 20-26 of a line's state hold the walk state at that line's start.
    auto savedState = [&](int line) { return (styler.GetLineState(line) >> 20) & 0x7F; };
    // The here-document delimiter is not kept in the line state, and the walk resets it to a
    // double quote. So a run that would begin inside such a string first steps back to a line
    // whose start lies outside it, where "<<<NAME" is read again.
    while (lineCurrent > 0 && (savedState(lineCurrent) == kPhpHString ||
                               savedState(lineCurrent) == kPhpHStringVariable ||
                               savedState(lineCurrent) == kPhpComplexVariable)) {
        --lineCurrent;
        length += startPos - styler.LineStart(lineCurrent);
        startPos = styler.LineStart(lineCurrent);
    }
    styler.StartAt(startPos);

    // The text begins in markup: the style before the run's first position
    // holds only when the run still starts there.
    int state = lineCurrent > 0 ? savedState(lineCurrent) : lineCurrent == firstLine ? initStyle : 0;
    int lineState;
    if (lineCurrent > 0) {
        lineState = styler.GetLineState(lineCurrent);
    } else {
        lineState = kScriptJs << 8;
        lineState |= (styler.GetPropertyInt("asp.default.language", kScriptJs) & 0x0F) << 4;
    }
    // Unpacks the layout described at the top of the file. Bits 27-30 hold the current script
    // language.
    int inScriptType = lineState & 0x03;
    bool tagOpened = (lineState >> 2) & 0x01;
    bool tagClosing = (lineState >> 3) & 0x01;
    int aspScript = (lineState >> 4) & 0x0F;
    int clientScript = (lineState >> 8) & 0x0F;
    int beforePreProc = (lineState >> 12) & 0xFF;
    int scriptLanguage = lineCurrent > 0 ? (lineState >> 27) & 0x0F : ScriptOfState(state);

    // Folding needs both "fold" and "fold.html". With "fold.compact" on (the default), blanks are
    // not counted as visible, so a line of only blanks gets the white flag.
    const bool foldHtml = styler.GetPropertyInt("fold.html", 0) != 0;
    const bool fold = foldHtml && styler.GetPropertyInt("fold", 0) != 0;
    const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;

    // Levels stay within what the component takes: a brace or a dedent that
    // closes nothing leaves the level at the base, one that opens beyond the
    // top leaves it at the top.
    int levelPrev = lineCurrent > 0 ? BoundedLevel(styler.LevelAt(lineCurrent - 1) >> 16) : kFoldLevelBase;
    int levelCurrent = levelPrev;
    int visibleChars = 0;
    std::string phpStringDelimiter = "\"";

    // Primed with the two characters before the run, so the shift at the top of the loop gives the
    // right chPrev and chPrev2 on the first step.
    char chPrev = styler.SafeGetCharAt(startPos - 2);
    char ch = styler.SafeGetCharAt(startPos - 1);
    int commentOpenedAt = -2;  // position of the '/' that opened the current block comment
    const int lengthDoc = startPos + length;
    // A line is finished once the walk has passed its end characters (a rule
    // may step over them): its level word is written, and the next line's
    // state holds all the walk needs to resume there.
    int nextLineStart = lineCurrent + 1 < styler.LineCount() ? styler.LineStart(lineCurrent + 1) : lengthDoc + 1;
    auto finishLines = [&](int pos) {
        // Finishes every line whose successor starts at or before pos. The loop matters when a
        // rule has jumped over several short lines at once.
        while (pos >= nextLineStart) {
            if (fold) {
                levelCurrent = BoundedLevel(levelCurrent);
                int lev = levelPrev | (levelCurrent << 16);
                // A line with nothing visible gets the white flag, and a visible line whose level
                // rises is a fold header.
                if (visibleChars == 0) lev |= kFoldLevelWhiteFlag;
                if (levelPrev < levelCurrent && visibleChars > 0) lev |= kFoldLevelHeaderFlag;
                styler.SetLevel(lineCurrent, lev);
                visibleChars = 0;
                levelPrev = levelCurrent;
            }
            ++lineCurrent;
            // Stored for the new line, so each saved state is the one in effect when that line's
            // first character is reached, and the next run resumes from it.
            styler.SetLineState(lineCurrent, (inScriptType & 0x03) | ((tagOpened ? 1 : 0) << 2) |
                                                 ((tagClosing ? 1 : 0) << 3) | ((aspScript & 0x0F) << 4) |
                                                 ((clientScript & 0x0F) << 8) | ((beforePreProc & 0xFF) << 12) |
                                                 ((state & 0x7F) << 20) | ((scriptLanguage & 0x0F) << 27));
            nextLineStart = lineCurrent + 1 < styler.LineCount() ? styler.LineStart(lineCurrent + 1) : lengthDoc + 1;
        }
    };
    for (int i = startPos; i < lengthDoc; ++i) {
        // Called before ch is read, so at a line's first character the stored state is the one the
        // earlier characters left.
        finishLines(i);
        const char chPrev2 = chPrev;
        chPrev = ch;
        ch = styler.SafeGetCharAt(i);
        const char chNext = styler.SafeGetCharAt(i + 1);
        const char chNext2 = styler.SafeGetCharAt(i + 2);

        if ((!IsASpace(static_cast<unsigned char>(ch)) || !foldCompact) && fold) ++visibleChars;

        // Computed before any transition, so a segment closed in this step is drawn in the style
        // of the state that produced it.
        int stateToPrint = PrintState(state, inScriptType);

        if (fold) {
            switch (scriptLanguage) {
                case kScriptJs:
                case kScriptVbs:
                case kScriptPhp:
                case kScriptJsp: {
                    const bool blockComment = state == kJComment || state == kJCommentDoc ||
                                              state == J(kJComment) || state == J(kJCommentDoc);
                    if (blockComment) {
                        if (ch == '*' && chNext == '/' && commentOpenedAt != i - 1) --levelCurrent;
                    } else if (state == kJCommentLine || state == J(kJCommentLine) || state == kPhpComment ||
                               state == kPhpCommentLine || IsStringState(state)) {
                    } else if (ch == '{') {
                        // Braces count only in code. Strings, line comments and both PHP comment
                        // states were excluded just above, so PHP block comments never change the
                        // level.
                        ++levelCurrent;
                    } else if (ch == '}') {
                        --levelCurrent;
                    }
                    break;
                }
                case kScriptPython:
                    if (state != kPCommentLine) {
                        // A ':' directly before "\n" or "\r\n" opens a level. A blank or a comment
                        // after the colon prevents it.
                        if (ch == ':' && (chNext == '\n' || (chNext == '\r' && chNext2 == '\n'))) {
                            ++levelCurrent;
                        } else if (ch == '\n' && !(chNext == '\r' && chNext2 == '\n') && chNext != '\n') {
                            // At a line break not followed by an empty line, the next line's
                            // indentation is measured against the current level at 8 columns per
                            // level, a tab counting 8 and a space 1. At base + 2 (16 columns), a
                            // next line indented 4 spaces leaves 12 unmatched: 12 / 8 drops one
                            // level and the remainder another, back to base. Eight spaces would
                            // drop only one.
                            int findLevel = (levelCurrent - kFoldLevelBase) * 8;
                            for (int j = 0; findLevel > 0; ++j) {
                                const char t = styler.SafeGetCharAt(i + j + 1);
                                if (t == '\t')
                                    findLevel -= 8;
                                else if (t == ' ')
                                    --findLevel;
                                else
                                    break;
                            }
                            if (findLevel > 0) {
                                levelCurrent -= findLevel / 8;
                                if (findLevel % 8) --levelCurrent;
                            }
                        }
                    }
                    break;
                default:
                    break;
            }
            levelCurrent = BoundedLevel(levelCurrent);
        }

        // End of client script: only a script mode carried over in a line state.
        if (inScriptType == kModeClientScript && ch == '<' && chNext == '/' && !IsStringState(state) &&
            state != kJComment && state != kJCommentDoc && state != kJRegex) {
            // i moves onto the character after "</", and ch follows it so the next step's chPrev
            // matches.
            styler.ColourTo(i - 1, stateToPrint);
            state = kHDefault;
            inScriptType = kModeHtml;
            scriptLanguage = kScriptNone;
            clientScript = kScriptJs;
            i += 2;
            ch = styler.SafeGetCharAt(i);
            tagClosing = true;
            continue;
        }

        // Start of a "<%" block.
        if (state != kHXcComment && state != kJComment && state != kJCommentLine && state != kJCommentDoc &&
            state != J(kJComment) && state != J(kJCommentLine) && state != J(kJCommentDoc) &&
            state != kBCommentLine && state != kPCommentLine && state != kPhpComment && state != kPhpCommentLine &&
            ch == '<' && chNext == '%' && !IsPhpStringState(state) && inScriptType != kModePreProc &&
            inScriptType != kModeScriptPreProc) {
            // "<%" defaults to JSP. Inside a string it opens a block only when the text after it
            // names no other language.
            const int indicated = ScriptIndicator(styler, i + 2, i + 10, kScriptJsp);
            const bool stringState = state == kJDoubleString || state == kJSingleString ||
                                     state == J(kJDoubleString) || state == J(kJSingleString) || state == kBString ||
                                     state == 85 || state == kPString || state == kPCharacter || state == kPTriple ||
                                     state == kPTripleDouble || state == kPhpComplexVariable || state == 109 ||
                                     state == 110 || state == 112 || state == 113 || state == kPhpHString ||
                                     state == kPhpSimpleString || state == kPhpHStringVariable;
            if (!(indicated != kScriptJsp && stringState)) {
                styler.ColourTo(i - 1, stateToPrint);
                // The state before the block is restored at its end, so markup or script resumes
                // where it stopped.
                beforePreProc = state;
                inScriptType = inScriptType == kModeClientScript ? kModeScriptPreProc : kModePreProc;
                // The delimiter is "<%@" or "<%=" (three characters), "<%--" (four) or "<%" (two).
                // i ends on its last character, which is coloured kHAsp. Whatever follows, the
                // block's code is treated as JSP: "<%= x %>" at 0 colours 0-2 as kHAsp and goes on
                // in style 56.
                if (chNext2 == '@' || chNext2 == '=') {
                    i += 2;
                    visibleChars += 2;
                } else if (chNext2 == '-' && styler.SafeGetCharAt(i + 3) == '-') {
                    i += 3;
                } else {
                    i += 1;
                    visibleChars += 1;
                }
                styler.ColourTo(i, kHAsp);
                state = J(kJDefault);
                scriptLanguage = kScriptJsp;
                aspScript = kScriptJsp;
                ch = styler.SafeGetCharAt(i);
                continue;
            }
        }

        // Start of a "<?" block.
        if (state != kHAspAt && !IsPhpStringState(state) && state != kPhpComment && state != kHXcComment &&
            state != kJComment && state != kJCommentLine && state != J(kJComment) && state != J(kJCommentLine) &&
            state != J(kJCommentDoc) && state != kBCommentLine && state != 82 && ch == '<' && chNext == '?' &&
            inScriptType != kModePreProc && inScriptType != kModeScriptPreProc) {
            // Plain "<?" defaults to PHP, and "<?xml" gives kScriptXml and a kHXmlStart delimiter.
            const int indicated = ScriptIndicator(styler, i + 2, i + 10, kScriptPhp);
            if (!(indicated != kScriptPhp && IsStringState(state))) {
                scriptLanguage = indicated;
                styler.ColourTo(i - 1, stateToPrint);
                beforePreProc = state;
                // After ++i, i is on the '?'. "<?php" in any case moves it 3 more, so for "<?php
                // echo" at 0 the delimiter 0-4 gets kHQuestion and PHP code starts at 5.
                ++i;
                ++visibleChars;
                // "<?php" takes the word into the delimiter.
                if (Segment(styler, i + 1, i + 3, 3) == "php") i += 3;
                styler.ColourTo(i, scriptLanguage == kScriptXml ? kHXmlStart : kHQuestion);
                state = StateForScript(scriptLanguage);
                inScriptType = inScriptType == kModeClientScript ? kModeScriptPreProc : kModePreProc;
                ch = styler.SafeGetCharAt(i);
                continue;
            }
        }

        // "<!": markup comment, CDATA section or SGML command.
        if ((scriptLanguage == kScriptNone || scriptLanguage == kScriptXml) && chPrev == '<' && ch == '!' &&
            stateToPrint != kHCData && stateToPrint != kHComment && stateToPrint != kHXcComment &&
            stateToPrint != kHSgmlComment && stateToPrint != kJComment && stateToPrint != kJCommentLine &&
            stateToPrint != kJCommentDoc && stateToPrint != J(kJComment) && stateToPrint != J(kJCommentLine) &&
            stateToPrint != J(kJCommentDoc) && stateToPrint != kPhpComment && stateToPrint != kPhpCommentLine) {
            beforePreProc = state;
            styler.ColourTo(i - 2, stateToPrint);
            if (chNext == '-' && chNext2 == '-') {
                state = kHComment;
                styler.ColourTo(i + 2, kHComment);
                i += 2;
                ch = styler.SafeGetCharAt(i);
            } else if (Segment(styler, i + 1, i + 7, 7) == "[cdata[") {
                state = kHCData;
            } else {
                styler.ColourTo(i, kHSgmlDefault);
                scriptLanguage = kScriptSgml;
                state = kHSgmlCommand;
            }
            continue;
        }

        // End of a server-side block.
        if (((inScriptType == kModePreProc || inScriptType == kModeScriptPreProc) && scriptLanguage != kScriptNone &&
             StateAllowsTermination(state) && (ch == '%' || ch == '?') && chNext == '>' &&
             (state != kHXcComment || (chPrev == '-' && chPrev2 == '-'))) ||
            (scriptLanguage == kScriptSgml && ch == '>' && state != kHSgmlComment)) {
            // A word still open at the delimiter is classified first, so "echo?>" keeps its
            // keyword colour.
            switch (state) {
                case kJWord:
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kJKeyword, kJWord, kJNumber);
                    break;
                case J(kJWord):
                    ClassifyJspWord(styler.GetStartSegment(), i - 1, keywords, styler);
                    break;
                case kBWord:
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kBWord, kBIdentifier, kBNumber);
                    break;
                case kPWord:
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kPWord, kPIdentifier, kPNumber);
                    break;
                case kPhpWord:
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kPhpWord, kPhpDefault, kPhpNumber);
                    break;
                case kHXcComment:
                    styler.ColourTo(i - 1, state);
                    break;
                default:
                    styler.ColourTo(i - 1, stateToPrint);
                    break;
            }
            const bool wasComment = state == kHXcComment;
            // The SGML end is the single '>' already at i. The two-character delimiters step onto
            // their '>'.
            if (scriptLanguage != kScriptSgml) {
                ++i;
                ++visibleChars;
            }
            if (ch == '%')
                styler.ColourTo(i, wasComment ? kHXcComment : kHAsp);
            else if (scriptLanguage == kScriptXml)
                styler.ColourTo(i, kHXmlEnd);
            else if (scriptLanguage == kScriptSgml)
                styler.ColourTo(i, kHSgmlDefault);
            else
                styler.ColourTo(i, kHQuestion);
            // The block's start state and mode come back, so a block opened in client script
            // returns to kModeClientScript.
            state = beforePreProc;
            inScriptType = inScriptType == kModeScriptPreProc ? kModeClientScript : kModeHtml;
            scriptLanguage = kScriptNone;
            ch = styler.SafeGetCharAt(i);
            continue;
        }

        // The JSP or client-script token that starts here after a word, a blank
        // or a symbol (base: kJspOffset for JSP, 0 for script). A two-character
        // opener moves onto its second character. False when none starts here.
        auto startJspToken = [&](int base) {
            if (ch == '/' && chNext == '/') {
                state = base + kJCommentLine;
                ++i;
                ch = chNext;
            } else if (ch == '/' && chNext == '*') {
                // "/**" opens a doc comment
                state = base + ((chNext2 == '*' && styler.SafeGetCharAt(i + 3) != '/') ? kJCommentDoc : kJComment);
                commentOpenedAt = i;
                if (fold) ++levelCurrent;
                ++i;
                ch = chNext;
            } else if (ch == '"') {
                state = base + kJDoubleString;
            } else if (ch == '\'') {
                state = base + kJSingleString;
            } else if (IsADigit(static_cast<unsigned char>(ch))) {
                state = base + kJNumber;
            } else if (IsOperatorChar(static_cast<unsigned char>(ch))) {
                state = base + kJSymbols;
            } else {
                return false;
            }
            return true;
        };
        switch (state) {
            // JSP code, and client JavaScript with the same rules.
            case kJStart: case kJDefault: case kJSymbols:
            case J(kJStart): case J(kJDefault): case J(kJSymbols): {
                // States from J(kJStart), 55, upward are JSP and lower ones client JavaScript, so
                // one set of rules serves both.
                const int base = state >= J(kJStart) ? kJspOffset : 0;
                styler.ColourTo(i - 1, stateToPrint);
                if (IsJspWordChar(static_cast<unsigned char>(ch))) {
                    state = base + kJWord;
                } else if (!startJspToken(base) && state == base + kJStart) {
                    state = base + kJDefault;
                }
                break;
            }
            case kJWord: case J(kJWord): case J(kJKeyword): {
                const int base = state >= J(kJStart) ? kJspOffset : 0;
                // The word ends at its first non-word character, which may itself open the next
                // token.
                if (!IsJspWordChar(static_cast<unsigned char>(ch))) {
                    if (base)
                        ClassifyJspWord(styler.GetStartSegment(), i - 1, keywords, styler);
                    else
                        ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kJKeyword, kJWord, kJNumber);
                    if (!startJspToken(base)) state = base + kJDefault;
                }
                break;
            }
            case kJComment: case kJCommentDoc: case J(kJComment): case J(kJCommentDoc):
                if (ch == '/' && chPrev == '*' && commentOpenedAt != i - 2) {
                    styler.ColourTo(i, stateToPrint);
                    state = state >= J(kJStart) ? J(kJDefault) : kJDefault;
                    ch = ' ';
                }
                break;
            case kJCommentLine: case J(kJCommentLine):
                // The line break itself is left to the default state.
                if (ch == '\r' || ch == '\n') {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = state >= J(kJStart) ? J(kJDefault) : kJDefault;
                }
                break;
            case kJDoubleString: case J(kJDoubleString):
                // The string runs to the next matching quote, across line ends.
                if (ch == '"') {
                    styler.ColourTo(i, stateToPrint);
                    state = state >= J(kJStart) ? J(kJDefault) : kJDefault;
                }
                break;
            case kJSingleString: case J(kJSingleString):
                if (ch == '\'') {
                    styler.ColourTo(i, stateToPrint);
                    state = state >= J(kJStart) ? J(kJDefault) : kJDefault;
                }
                break;
            case kJNumber: case J(kJNumber): {
                const int base = state >= J(kJStart) ? kJspOffset : 0;
                // A number goes on through digits, '.', 'x', hex letters, and a sign right after
                // 'e' or 'E'. "0x1F;" ends before ';', which starts symbols, and "1e+5" stays
                // whole. ch is also tested against 0 because strchr finds the terminating NUL when
                // asked for 0.
                const bool continues = IsADigit(static_cast<unsigned char>(ch)) ||
                                       std::strchr(".xXabcdefABCDEF", ch) != nullptr ||
                                       ((ch == '+' || ch == '-') && (chPrev == 'e' || chPrev == 'E'));
                if (!continues || ch == 0) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = IsOperatorChar(static_cast<unsigned char>(ch)) ? base + kJSymbols : base + kJDefault;
                }
                break;
            }
            case kJStringEol: case kJRegex: case J(kJStringEol): case J(kJRegex):
                // These states last one step: the segment before is closed and the walk returns to
                // default.
                styler.ColourTo(i - 1, stateToPrint);
                state = state >= J(kJStart) ? J(kJDefault) : kJDefault;
                break;

            // VBScript.
            case kBStart: case kBDefault:
                styler.ColourTo(i - 1, stateToPrint);
                // After a VBScript token, each new character picks the next one, and an apostrophe
                // starts a line comment.
                if (IsWordStartChar(static_cast<unsigned char>(ch)))
                    state = kBWord;
                else if (ch == '\'')
                    state = kBCommentLine;
                else if (ch == '"')
                    state = kBString;
                else if (IsADigit(static_cast<unsigned char>(ch)))
                    state = kBNumber;
                else
                    state = kBDefault;
                break;
            case kBWord: case kBIdentifier: case kBNumber:
                // Words, identifiers and numbers all end at the first non-word character. That
                // character stays in the default segment unless it is an apostrophe or a quote,
                // which opens a comment or string at once.
                if (!IsWordChar(static_cast<unsigned char>(ch))) {
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kBWord, kBIdentifier, kBNumber);
                    state = ch == '\'' ? kBCommentLine : ch == '"' ? kBString : kBDefault;
                }
                break;
            case kBCommentLine:
                if (IsLineEnd(ch)) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = kBDefault;
                }
                break;
            case kBString:
                // A doubled quote closes the string and, through the default state, opens a new
                // one right away, so "a""b" is drawn as two adjacent strings. A line break ends an
                // unclosed string, whose text then gets kBStringEol.
                if (ch == '"') {
                    styler.ColourTo(i, stateToPrint);
                    state = kBDefault;
                } else if (IsLineEnd(ch)) {
                    styler.ColourTo(i - 1, kBStringEol);
                    state = kBDefault;
                }
                break;
            case kBStringEol:
                state = kBDefault;
                break;

            // Python.
            case kPStart: case kPDefault: case kPOperator:
                styler.ColourTo(i - 1, stateToPrint);
                if (IsWordStartChar(static_cast<unsigned char>(ch)))
                    state = kPWord;
                else if (ch == '#')
                    state = kPCommentLine;
                else if (ch == '"' && chNext == '"' && chNext2 == '"') {
                    // Triple quotes are skipped as a whole: i moves to the third quote and ch to
                    // it, so the next step sees a quote as chPrev.
                    state = kPTripleDouble;
                    i += 2;
                    ch = chNext2;
                } else if (ch == '\'' && chNext == '\'' && chNext2 == '\'') {
                    state = kPTriple;
                    i += 2;
                    ch = chNext2;
                } else if (ch == '"')
                    state = kPString;
                else if (ch == '\'')
                    state = kPCharacter;
                else if (IsADigit(static_cast<unsigned char>(ch)))
                    state = kPNumber;
                else if (IsOperatorChar(static_cast<unsigned char>(ch)))
                    state = kPOperator;
                else
                    state = kPDefault;
                break;
            case kPWord: case kPNumber: case kPIdentifier:
                // The character that ends a Python word or number may start a comment, a string or
                // an operator at once.
                if (!IsWordChar(static_cast<unsigned char>(ch))) {
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kPWord, kPIdentifier, kPNumber);
                    state = ch == '#' ? kPCommentLine
                            : ch == '"' ? kPString
                            : ch == '\'' ? kPCharacter
                            : IsOperatorChar(static_cast<unsigned char>(ch)) ? kPOperator
                                                                             : kPDefault;
                }
                break;
            case kPCommentLine:
                if (IsLineEnd(ch)) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = kPDefault;
                }
                break;
            case kPString:
            case kPCharacter:
                // A backslash skips the next character, so an escaped quote does not end the
                // string. The string may run past line ends.
                if (ch == '\\') {
                    ++i;
                    ch = chNext;
                } else if (ch == (state == kPString ? '"' : '\'')) {
                    styler.ColourTo(i, stateToPrint);
                    state = kPDefault;
                }
                break;
            case kPTriple:
            case kPTripleDouble: {
                const char q = state == kPTriple ? '\'' : '"';
                // Ends on the third of three matching quotes in a row.
                if (ch == q && chPrev == q && chPrev2 == q) {
                    styler.ColourTo(i, stateToPrint);
                    state = kPDefault;
                }
                break;
            }

            // PHP.
            case kPhpWord:
                if (!IsPhpWordChar(static_cast<unsigned char>(ch))) {
                    // A PHP word that is not a keyword is drawn as kPhpDefault. The character
                    // ending it may open a comment, string, variable or operator at once.
                    ClassifyWord(styler.GetStartSegment(), i - 1, keywords, styler, kPhpWord, kPhpDefault, kPhpNumber);
                    if (!StartPhpToken(styler, i, ch, chNext, lengthDoc, state, phpStringDelimiter))
                        state = kPhpDefault;
                }
                break;
            case kPhpNumber:
                // Same number rule as JavaScript. The 0 test keeps strchr from matching the
                // terminating NUL.
                if (!IsADigit(static_cast<unsigned char>(ch)) && (ch == 0 || std::strchr(".xXabcdefABCDEF", ch) == nullptr) &&
                    ((ch != '-' && ch != '+') || (chPrev != 'e' && chPrev != 'E'))) {
                    styler.ColourTo(i - 1, kPhpNumber);
                    state = IsOperatorChar(static_cast<unsigned char>(ch)) ? kPhpOperator : kPhpDefault;
                }
                break;
            case kPhpVariable:
                // A variable "$name" ends at the first character that cannot be part of a name.
                if (!IsPhpWordChar(static_cast<unsigned char>(ch))) {
                    styler.ColourTo(i - 1, kPhpVariable);
                    state = IsOperatorChar(static_cast<unsigned char>(ch)) ? kPhpOperator : kPhpDefault;
                }
                break;
            case kPhpComment:
                if (ch == '/' && chPrev == '*') {
                    styler.ColourTo(i, stateToPrint);
                    state = kPhpDefault;
                }
                break;
            case kPhpCommentLine:
                if (IsLineEnd(ch)) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = kPhpDefault;
                }
                break;
            case kPhpHString:
                // In a double-quoted string every backslash escapes the next character. In a
                // here-document only one before '$' or '{' does; the delimiter's first character
                // tells the two apart.
                if (ch == '\\' && (phpStringDelimiter[0] == '"' || chNext == '$' || chNext == '{')) {
                    ++i;
                    ch = chNext;
                } else if (((ch == '{' && chNext == '$') || (ch == '$' && chNext == '{')) &&
                           IsPhpWordStart(static_cast<unsigned char>(chNext2))) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = kPhpComplexVariable;
                } else if (ch == '$' && IsPhpWordStart(static_cast<unsigned char>(chNext))) {
                    styler.ColourTo(i - 1, stateToPrint);
                    state = kPhpHStringVariable;
                } else if (MatchAt(styler, i, phpStringDelimiter)) {
                    if (phpStringDelimiter[0] == '"') {
                        styler.ColourTo(i, stateToPrint);
                        state = kPhpDefault;
                    } else if (IsLineEnd(chPrev)) {
                        const int len = static_cast<int>(phpStringDelimiter.size());
                        const char after = styler.SafeGetCharAt(i + len);
                        const char after2 = styler.SafeGetCharAt(i + len + 1);
                        if (IsLineEnd(after) || (after == ';' && IsLineEnd(after2))) {
                            // i moves to the name's last character, or to the run's last character
                            // if the name would pass it. "EOT;\n" with 'E' at 50 colours through
                            // 52 and leaves ';' to the default state.
                            i += (i + len < lengthDoc ? len : lengthDoc - i) - 1;
                            styler.ColourTo(i, stateToPrint);
                            state = kPhpDefault;
                            ch = styler.SafeGetCharAt(i);
                        }
                    }
                }
                break;
            case kPhpSimpleString:
                // Any backslash escapes the next character, so \' stays inside the string.
                if (ch == '\\') {
                    ++i;
                    ch = chNext;
                } else if (ch == '\'') {
                    styler.ColourTo(i, stateToPrint);
                    state = kPhpDefault;
                }
                break;
            case kPhpHStringVariable:
                if (!IsPhpWordChar(static_cast<unsigned char>(ch))) {
                    styler.ColourTo(i - 1, stateToPrint);
                    --i;  // the character is looked at again in the string
                    // ch takes the variable's last character, so the re-read step sees it as
                    // chPrev.
                    ch = chPrev;
                    state = kPhpHString;
                }
                break;
            case kPhpComplexVariable:
                // The first '}' ends it, and the string style resumes after it.
                if (ch == '}') {
                    styler.ColourTo(i, stateToPrint);
                    state = kPhpHString;
                }
                break;
            case kPhpOperator:
            case kPhpDefault:
                // Every step here closes the previous character, so each operator character is its
                // own segment. After an operator a blank returns to the default state, and a
                // character that starts nothing leaves the state as it is.
                styler.ColourTo(i - 1, stateToPrint);
                if (IsADigit(static_cast<unsigned char>(ch)) || (ch == '.' && IsADigit(static_cast<unsigned char>(chNext)))) {
                    state = kPhpNumber;
                } else if (IsPhpWordStart(static_cast<unsigned char>(ch))) {
                    state = kPhpWord;
                } else if (!StartPhpToken(styler, i, ch, chNext, lengthDoc, state, phpStringDelimiter) &&
                           state == kPhpOperator && IsASpace(static_cast<unsigned char>(ch))) {
                    state = kPhpDefault;
                }
                break;
            default:
                // Markup and the other states have no rules here.
                break;
        }
    }
    // Whatever is still open is drawn in the state's printed style up to the run's end.
    styler.ColourTo(lengthDoc - 1, PrintState(state, inScriptType));
    // Finishes the lines whose successor starts at or before the end, so a run ending on a line
    // boundary also stores the next line's start state.
    finishLines(lengthDoc);
    if (fold) {
        levelCurrent = BoundedLevel(levelCurrent);
        if (lengthDoc >= styler.Length()) {
            // The last line ends with the document: its whole word is known.
            int lev = levelPrev | (levelCurrent << 16);
            if (visibleChars == 0) lev |= kFoldLevelWhiteFlag;
            if (levelPrev < levelCurrent && visibleChars > 0) lev |= kFoldLevelHeaderFlag;
            styler.SetLevel(lineCurrent, lev);
        } else {
            // The line goes on beyond this run: only its start level is known.
            const int flags = styler.LevelAt(lineCurrent) & ~kFoldLevelNumberMask & ~kFoldLevelHeaderFlag;
            styler.SetLevel(lineCurrent, flags | levelPrev);
        }
    }
}

}  // namespace lexers
