// Folder of the C family (C, C++, JavaScript) and of Java.
//
// Levels follow braces and, with "fold.comment", stream comments. Besides the
// levels, every line gets its fold data: where the fold it heads begins (the
// opening brace or comment start), which folds close on it (closing position and
// the depth after closing) and the fold kind that picks a collapsed placeholder.
// The level word carries the level at the end of the line in its upper 16 bits,
// so a run can start on any line without looking further back. Levels stay
// within what the component holds: a brace or comment end with no fold open
// closes nothing, and one that opens beyond the top level opens nothing.
#include "component/lexers/Lexers.h"

#include "component/lexers/StyleContext.h"

namespace lexers {
namespace {

bool IsStreamCommentStyle(int style) {
    return style == kCComment || style == kCCommentDoc || style == kCCommentDocKeyword ||
           style == kCCommentDocKeywordError;
}

// The packaged C lexer draws code in inactive preprocessor branches in the style
// of its active twin plus 64; it folds like its twin.
int ActiveTwin(int style) { return style >= 64 && style < 128 ? style - 64 : style; }

bool ContinuesComment(int style) { return IsStreamCommentStyle(style) || style == kCCommentLineDoc; }

void FoldC(int startPos, int length, int initStyle, Accessor& styler, bool java) {
    const bool foldComment = styler.GetPropertyInt("fold.comment", 0) != 0;
    const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
    const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) != 0;
    const bool foldImport = java && styler.GetPropertyInt("fold.import", 0) != 0;
    const bool foldInnerClass = java && styler.GetPropertyInt("fold.innerclass", 0) != 0;
    const bool foldMethod = java && styler.GetPropertyInt("fold.method", 0) != 0;

    const int endPos = startPos + length;
    int line = styler.GetLine(startPos);
    int levelCurrent = line > 0 ? BoundedLevel(styler.LevelAt(line - 1) >> 16) : kFoldLevelBase;
    int levelMin = levelCurrent;
    int levelNext = levelCurrent;
    int foldStart = -1;
    int kind = kFoldKindDefault;
    int foldEnd = -1;
    int foldEndWritten = -1;
    int visibleChars = 0;
    int lineState = java ? styler.GetLineState(line) : 0;

    // The bytes and styles are read through the accessor's window directly.
    const int docLength = styler.Length();
    Accessor::Window window;
    // Byte and (active) style at pos; a blank of style 0 outside the document.
    auto read = [&styler, &window, docLength](int pos, char& c, int& st) {
        if (pos < window.start || pos >= window.end) {
            if (pos < 0 || pos >= docLength) {
                c = ' ';
                st = 0;
                return;
            }
            window = styler.WindowAt(pos);
        }
        c = window.chars[pos - window.start];
        st = ActiveTwin(window.styles[pos - window.start]);
    };

    char chNext;
    int styleNext;
    read(startPos, chNext, styleNext);
    int style = ActiveTwin(initStyle);
    auto takeStart = [&](int pos) {
        if (foldStart == -1 || (foldEnd != -1 && foldStart < foldEnd)) {
            foldStart = pos;
            return true;
        }
        return false;
    };

    for (int i = startPos; i <= endPos; ++i) {
        // Most characters change nothing but the count of visible ones: no line
        // end, comment or brace. Pass them here while the next lies in the window.
        while (i < endPos && i + 1 >= window.start && i + 1 < window.end) {
            const char c = chNext;
            const int st = styleNext;
            if (c == '\r' || c == '\n' || (foldComment && IsStreamCommentStyle(st)) ||
                (st == kCOperator && (c == '{' || c == '}')))
                break;
            style = st;
            chNext = window.chars[i + 1 - window.start];
            styleNext = ActiveTwin(window.styles[i + 1 - window.start]);
            if (!IsASpace(static_cast<unsigned char>(c))) ++visibleChars;
            ++i;
        }
        const char ch = chNext;
        const int stylePrev = style;
        style = styleNext;
        read(i + 1, chNext, styleNext);
        const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';

        if (foldComment && IsStreamCommentStyle(style)) {
            if (!ContinuesComment(stylePrev)) {
                if (levelNext < kFoldLevelTop) {
                    ++levelNext;
                    if (takeStart(i))
                        kind = (java && style != kCComment) ? kFoldKindDocComment : kFoldKindComment;
                }
            } else if (!ContinuesComment(styleNext) && !atEOL) {
                // A comment that runs to the line end may go on: the next character is
                // not styled yet.
                if (levelNext > kFoldLevelBase) {
                    --levelNext;
                    foldEnd = i;
                }
            }
        }

        if (foldImport && atEOL && lineState == kJavaImportLine) {
            if (line == 0 || styler.GetLineState(line - 1) != kJavaImportLine) {
                levelNext = kFoldLevelBase + 1;
                if (foldStart == -1 || (foldEnd != -1 && foldStart < foldEnd)) {
                    int p = -1;
                    for (int q = styler.LineStart(line); q + 6 <= endPos && q <= i; ++q) {
                        if (styler.CharAt(q) == 'i' && styler.CharAt(q + 1) == 'm' && styler.CharAt(q + 2) == 'p' &&
                            styler.CharAt(q + 3) == 'o' && styler.CharAt(q + 4) == 'r' && styler.CharAt(q + 5) == 't') {
                            p = q;
                            break;
                        }
                    }
                    foldStart = p >= 0 ? p : startPos;
                    kind = kFoldKindImports;
                }
            }
            // The run's last line closes the block at its last ';'. The search goes
            // back no further than the run's first line, wherever this walk began.
            if (styler.GetLineState(line + 1) != kJavaImportLine || line + 1 >= styler.LineCount()) {
                levelNext = kFoldLevelBase;
                int first = line;
                while (first > 0 && styler.GetLineState(first - 1) == kJavaImportLine) --first;
                const int runStart = styler.LineStart(first);
                int e = runStart;
                for (int q = i; q >= runStart; --q) {
                    if (styler.CharAt(q) == ';' && ActiveTwin(styler.StyleAt(q)) == kCOperator) {
                        e = q;
                        break;
                    }
                }
                foldEnd = e;
            }
            // The look-ups above may have moved the accessor's window.
            window = Accessor::Window();
        }

        if (style == kCOperator) {
            if (ch == '{') {
                if (levelMin > levelNext) levelMin = levelNext;
                if (levelNext < kFoldLevelTop) {
                    ++levelNext;
                    takeStart(i);
                }
            } else if (ch == '}' && levelNext > kFoldLevelBase) {
                --levelNext;
                foldEnd = i;
            }
        }

        if (!IsASpace(static_cast<unsigned char>(ch))) ++visibleChars;

        if (foldEnd != foldEndWritten) {
            if (foldEndWritten == -1) styler.SetFoldEndPos(line, -1, 0);
            styler.SetFoldEndPos(line, foldEnd, levelNext - kFoldLevelBase);
            foldEndWritten = foldEnd;
        }

        if (atEOL || i == endPos) {
            if (foldInnerClass && lineState == kJavaClassLine) kind = kFoldKindClass;
            if (foldMethod && lineState == kJavaMethodMarkerLine) kind = kFoldKindMethod;
            const int levelUse = foldAtElse ? levelMin : levelCurrent;
            int lev = levelUse | (levelNext << 16);
            if (visibleChars == 0 && foldCompact) lev |= kFoldLevelWhiteFlag;
            if (levelUse < levelNext) lev |= kFoldLevelHeaderFlag;
            if (lev != styler.LevelAt(line)) styler.SetLevel(line, lev);
            styler.FinishLineFold(line, foldStart, foldEndWritten == -1, kind);

            ++line;
            levelCurrent = levelMin = levelNext;
            visibleChars = 0;
            foldStart = foldEnd = foldEndWritten = -1;
            kind = kFoldKindDefault;
            if (java) lineState = styler.GetLineState(line);
        }
    }
}

}  // namespace

void FoldCFamily(int startPos, int length, int initStyle, KeywordSets&, Accessor& styler) {
    FoldC(startPos, length, initStyle, styler, false);
}

void FoldJava(int startPos, int length, int initStyle, KeywordSets&, Accessor& styler) {
    FoldC(startPos, length, initStyle, styler, true);
}

}  // namespace lexers
