// Folder of HTML and XML documents, run after the hypertext colouriser.
//
// Opening tags, markup comments, server-side blocks, CDATA and SGML sections and
// the braces and block comments of scripts open folds; each line gets its level
// word (next level in the upper 16 bits) and its fold data: where the fold it
// heads begins, the folds that close on it, and a kind that picks the collapsed
// placeholder (comment, server block, CDATA, script block ...). Levels stay
// within what the component holds: a closer with no fold open closes nothing,
// and an opener at the top level opens nothing.
#include "component/lexers/Lexers.h"

#include "component/lexers/StyleContext.h"

#include <algorithm>
#include <cstring>

namespace lexers {
namespace {

enum : int {
    kHTag = 1, kHTagUnknown = 2, kHTagEnd = 11, kHComment = 9, kHAsp = 15, kHCData = 17,
    kHQuestion = 18, kHAspComment = 20, kHSgmlDefault = 21,
    kHjComment = 42, kHjCommentDoc = 44, kHjSymbols = 50,
    kHjaComment = 57, kHjaCommentDoc = 59, kHjaSymbols = 65, kHphpOperator = 127,
};

// Elements that never have content and so never open a fold in HTML.
const char kVoidElements[] = " meta link img area br hr input base param col embed frame ";
constexpr size_t kMaxTagName = 30;

bool IsTagStyle(int style) { return style == kHTag || style == kHTagUnknown || style == kHTagEnd; }

// Name of the tag starting at pos, lower-cased; at most kMaxTagName bytes are kept.
std::string TagName(Accessor& styler, int pos, int endPos, bool stopAtSlash) {
    std::string name;
    for (int p = pos; p < endPos && name.size() < kMaxTagName; ++p) {
        char c = styler.CharAt(p);
        if (c == '>' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || (stopAtSlash && c == '/')) break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        name.push_back(c);
    }
    return name;
}

bool IsVoidElement(const std::string& name) {
    if (name.empty() || name.size() >= kMaxTagName) return false;
    const std::string key = " " + name + " ";
    return std::strstr(kVoidElements, key.c_str()) != nullptr;
}

struct TagFlags {
    bool inTag = false;
    bool closingTag = false;
    bool noFold = false;
};

void OpenTagFlags(Accessor& styler, int i, int length, bool isXml, TagFlags& f) {
    f.inTag = true;
    const int next = static_cast<unsigned char>(styler.SafeGetCharAt(i + 1));
    if (styler.SafeGetCharAt(i + 1) == '/') {
        f.closingTag = true;
        return;
    }
    if (!IsAnAlpha(next))
        f.noFold = true;
    else if (!isXml)
        f.noFold = IsVoidElement(TagName(styler, i + 1, length, true));
}

// What a '<' or '>' of a tag does, besides the flags it changes.
enum class TagMark { Other, OpeningTagEnd, ClosingTagStart };

// Follows the flags over the '<' or '>' of a tag at p; chPrev is the character
// before it.
TagMark FollowTagMark(Accessor& styler, int p, char chPrev, bool isXml, TagFlags& f) {
    if (styler.CharAt(p) == '>') {
        f.inTag = false;
        if (f.closingTag) {
            f.closingTag = false;
        } else if (chPrev == '/') {
            // an empty element
        } else if (f.noFold) {
            f.noFold = false;
        } else {
            return TagMark::OpeningTagEnd;
        }
        return TagMark::Other;
    }
    if (styler.SafeGetCharAt(p + 1) == '/') {
        f.inTag = true;
        f.closingTag = true;
        return TagMark::ClosingTagStart;
    }
    const bool keepNoFold = f.noFold;
    f.noFold = false;
    OpenTagFlags(styler, p, styler.Length(), isXml, f);
    if (isXml && IsAnAlpha(static_cast<unsigned char>(styler.SafeGetCharAt(p + 1)))) f.noFold = keepNoFold;
    return TagMark::Other;
}

bool IsTagMark(Accessor& styler, int p) {
    const char c = styler.CharAt(p);
    return (c == '<' || c == '>') && IsTagStyle(styler.StyleAt(p));
}

// The tag flags as a walk over the whole text leaves them before startPos. They
// change only at the '<' and '>' of tags; a '>' that ends an opening tag (no
// closing tag open before it, no "/>") leaves them all clear. The walk back
// stops at the last such '>' and the flags are followed on from there.
TagFlags FlagsBefore(Accessor& styler, int startPos, bool isXml) {
    int clearing = -1;  // a '>' after which all are clear, if the closing-tag flag was
    for (int p = startPos - 1; p >= 0; --p) {
        if (!IsTagMark(styler, p)) continue;
        const bool close = styler.CharAt(p) == '>';
        if (!close && styler.SafeGetCharAt(p + 1) != '/') continue;  // an opening '<' leaves that flag
        if (clearing >= 0) {
            if (close) break;  // the flag was clear at the '>' found before
            clearing = -1;
        }
        if (close && (p == 0 || styler.CharAt(p - 1) != '/')) clearing = p;
    }
    TagFlags f;
    for (int p = clearing + 1; p < startPos; ++p)
        if (IsTagMark(styler, p)) FollowTagMark(styler, p, p > 0 ? styler.CharAt(p - 1) : ' ', isXml, f);
    return f;
}

void FoldMarkup(int startPos, int length, int initStyle, Accessor& styler, bool isXml) {
    const bool foldAtElse = styler.GetPropertyInt("fold.at.else", 0) != 0;
    const bool foldCompact = styler.GetPropertyInt("fold.compact", 1) != 0;
    const int endPos = startPos + length;
    if (endPos < startPos) return;
    const int docLength = styler.Length();

    int line = styler.GetLine(startPos);
    int levelPrev = line > 0 ? BoundedLevel(styler.LevelAt(line - 1) >> 16) : kFoldLevelBase;
    int levelMin = levelPrev;
    int levelNext = levelPrev;
    int foldStart = -1;
    int foldEnd = -1;
    int foldEndWritten = -1;
    int kind = kFoldKindDefault;
    int visibleChars = 0;
    TagFlags tag = FlagsBefore(styler, startPos, isXml);

    auto takeStart = [&](int pos) {
        if (foldStart == -1 || (foldEnd != -1 && foldStart < foldEnd)) foldStart = pos;
    };
    auto open = [&](int pos, bool lowerMin) {
        if (lowerMin) levelMin = std::min(levelMin, levelNext);
        if (levelNext >= kFoldLevelTop) return;
        ++levelNext;
        takeStart(pos);
    };
    auto close = [&](int pos) {
        if (levelNext <= kFoldLevelBase) return;
        --levelNext;
        foldEnd = pos;
    };

    char chPrev = ' ';
    char ch = ' ';
    char chNext = styler.SafeGetCharAt(startPos);
    int style = initStyle;
    int styleNext = styler.StyleAt(startPos);
    for (int i = startPos; i <= endPos; ++i) {
        chPrev = ch;
        ch = chNext;
        chNext = styler.SafeGetCharAt(i + 1);
        const int stylePrev = style;
        style = styleNext;
        styleNext = styler.StyleAt(i + 1);
        const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';

        if (ch == '<' || ch == '>') {
            if (IsTagStyle(style)) {
                const TagMark mark = FollowTagMark(styler, i, chPrev, isXml, tag);
                if (mark == TagMark::OpeningTagEnd && style != kHTagEnd) {
                    open(i + 1, true);
                } else if (mark == TagMark::ClosingTagStart) {
                    if (isXml || !IsVoidElement(TagName(styler, i + 2, docLength, false))) close(i);
                }
                kind = kFoldKindDefault;
            } else if (!tag.inTag && (style == kHComment || style == kHAsp || style == kHQuestion ||
                                      style == kHAspComment)) {
                const char opener = style == kHComment ? '!' : style == kHQuestion ? '?' : '%';
                const char closer = style == kHComment ? '-' : style == kHQuestion ? '?' : '%';
                if (ch == '<' && chNext == opener && style != stylePrev) {
                    open(i, true);
                    kind = style == kHComment ? kFoldKindComment
                           : style == kHAsp   ? kFoldKindImports
                           : style == kHAspComment ? kFoldKindDocComment
                                                   : kFoldKindDefault;
                } else if (ch == '>' && chPrev == closer && style != styleNext) {
                    close(i);
                    kind = kFoldKindDefault;
                }
            } else if (style == kHCData || style == kHSgmlDefault) {
                if (ch == '<')
                    open(i, true);
                else
                    close(i);
                kind = style == kHCData ? kFoldKindCData : kFoldKindDefault;
            }
        }

        // Script blocks and comments; they do not lower the minimum level.
        if (style == kHjComment || style == kHjCommentDoc || style == kHjaComment || style == kHjaCommentDoc) {
            const bool docOpen = style == kHjaCommentDoc;
            if (ch == '/' && chNext == '*' && style != stylePrev &&
                (!docOpen || styler.SafeGetCharAt(i + 2) == '*')) {
                open(i, false);
                kind = docOpen ? kFoldKindScriptDocComment : kFoldKindMethod;
            } else if (ch == '/' && chPrev == '*' && style != styleNext) {
                close(i);
                kind = docOpen ? kFoldKindScriptDocComment : kFoldKindMethod;
            }
        } else if (style == kHjSymbols || style == kHjaSymbols || style == kHphpOperator) {
            if (ch == '{') {
                open(i, false);
                kind = kFoldKindClass;
            } else if (ch == '}') {
                close(i);
                kind = kFoldKindClass;
            }
        }

        if (foldCompact ? !IsASpace(static_cast<unsigned char>(ch)) : (ch != '\r' && ch != '\n'))
            ++visibleChars;

        if (foldEnd != foldEndWritten) {
            if (foldEndWritten == -1) styler.SetFoldEndPos(line, -1, 0);
            styler.SetFoldEndPos(line, foldEnd, levelNext - kFoldLevelBase);
            foldEndWritten = foldEnd;
        }

        if (atEOL || i == endPos) {
            if (levelNext - levelMin > 1) kind = kFoldKindDefault;
            int lev = levelPrev | (levelNext << 16);
            if (visibleChars == 0) lev |= kFoldLevelWhiteFlag;
            if (levelNext > levelPrev && visibleChars > 0) lev |= kFoldLevelHeaderFlag;
            if (foldAtElse && levelMin < levelPrev) {
                lev = (lev & 0xFFFFD000) | (levelMin & kFoldLevelNumberMask);
                if (levelMin < levelNext) lev |= kFoldLevelHeaderFlag;
            }
            if (lev != styler.LevelAt(line)) styler.SetLevel(line, lev);
            styler.FinishLineFold(line, foldStart, foldEndWritten == -1, kind);

            ++line;
            levelPrev = levelMin = levelNext;
            foldStart = foldEnd = foldEndWritten = -1;
            kind = kFoldKindDefault;
            visibleChars = 0;
        }
    }
}

}  // namespace

void FoldHypertext(int startPos, int length, int initStyle, KeywordSets&, Accessor& styler) {
    FoldMarkup(startPos, length, initStyle, styler, false);
}

void FoldXml(int startPos, int length, int initStyle, KeywordSets&, Accessor& styler) {
    FoldMarkup(startPos, length, initStyle, styler, true);
}

// PHP and JSP documents fold by their scripts' levels alone: the per-line fold
// data is cleared so that no stale placeholder data survives.
void FoldPhpJsp(int startPos, int length, int, KeywordSets&, Accessor& styler) {
    const int endPos = startPos + length;
    int line = styler.GetLine(startPos);
    char chNext = styler.SafeGetCharAt(startPos);
    for (int i = startPos; i <= endPos; ++i) {
        const char ch = chNext;
        chNext = styler.SafeGetCharAt(i + 1);
        const bool atEOL = (ch == '\r' && chNext != '\n') || ch == '\n';
        if (atEOL || i == endPos) {
            if (styler.GetFoldStartPos(line) != -1) styler.SetFoldStartPos(line, -1);
            if (styler.GetFoldKind(line) != kFoldKindDefault) styler.SetFoldKind(line, kFoldKindDefault);
            styler.SetFoldEndPos(line, -1, 0);
            ++line;
        }
    }
}

}  // namespace lexers
