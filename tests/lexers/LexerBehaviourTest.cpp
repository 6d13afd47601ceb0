// Behaviour of the lexers beyond the golden samples: keyword lists that grow,
// long inputs, fold properties, and the host that runs the lexers on a real
// editing component (styling only what is asked for, following edits, writing
// the fold data into the control wrapper's per-document store).
#include "component/LexerMap.h"
#include "component/LineFoldData.h"
#include "component/ScintillaCtrl.h"
#include "component/lexers/LexerModules.h"
#include "component/lexers/MemoryDocument.h"
#include "component/lexers/StcLexerHost.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using lexers::FindLexerModule;
using lexers::KeywordSets;
using lexers::LexDocumentRange;
using lexers::MemoryDocument;
using lexers::PropertySet;

struct Words {
    Words() : lists(9) {
        for (auto& w : lists) ptrs.push_back(&w);
    }
    std::vector<lexers::WordList> lists;
    KeywordSets ptrs;
};

void Lex(int languageId, MemoryDocument& doc, const PropertySet& props, Words& words) {
    LexDocumentRange(*FindLexerModule(languageId), doc, props, words.ptrs, 0, doc.Length());
}

int Depth(MemoryDocument& doc, int line) { return (doc.GetLevel(line) & 0xFFF) - 0x400; }
bool IsHeader(MemoryDocument& doc, int line) { return (doc.GetLevel(line) & 0x2000) != 0; }

TEST(WordList, AddedWordsAreFoundAndKeepTheListedOnes) {
    lexers::WordList list;
    list.Set("alpha beta\ngamma");
    list.Add("Delta");
    list.Add("epsilon");
    for (const char* w : {"alpha", "beta", "gamma", "Delta", "epsilon"}) EXPECT_TRUE(list.InList(w)) << w;
    EXPECT_FALSE(list.InList("delta"));
    EXPECT_FALSE(list.InList("Delta epsilon"));
    // One separator after the listed text, then each word with its zero byte.
    EXPECT_EQ(list.TextLength(), std::string("alpha beta\ngamma").size() + 1 + 6 + 8);
    list.Set("");
    EXPECT_FALSE(list.InList("Delta"));
    EXPECT_EQ(list.TextLength(), 0u);
}

// Every document of a language sets its lists to the same texts: the second
// document's lists must not cost the sorted tables again, and a word one
// document's lexer adds stays in that document's list.
TEST(WordList, ListsOfTheSameTextShareTheirTableAndKeepTheirOwnAddedWords) {
    std::vector<std::string> texts;
    for (int set = 0; set < 9; ++set) {
        std::string text;
        for (int w = 0; w < 40; ++w) text += "word" + std::to_string(set) + "_" + std::to_string(w) + " ";
        texts.push_back(text);
    }
    std::vector<lexers::WordList> first(9);
    for (int set = 0; set < 9; ++set) first[set].Set(texts[set]);

    const size_t before = mallinfo2().uordblks;
    auto second = std::make_unique<std::vector<lexers::WordList>>(9);
    for (int set = 0; set < 9; ++set) (*second)[set].Set(texts[set]);
    const size_t held = mallinfo2().uordblks - before;
    // The lists themselves and a reference each: far below one table of
    // 40 words with its index by first byte.
    EXPECT_LT(held, 2048u);

    lexers::WordList& a = first[3];
    lexers::WordList& b = (*second)[3];
    EXPECT_TRUE(a.SharesTableWith(b));
    b.Add("Local");
    EXPECT_TRUE(b.InList("Local"));
    EXPECT_FALSE(a.InList("Local"));
    EXPECT_TRUE(a.InList("word3_7") && b.InList("word3_7"));
    EXPECT_EQ(b.TextLength(), texts[3].size() + 6);
    // A word with a separator in it cuts the whole text again, for this list only.
    b.Add("two words");
    EXPECT_TRUE(b.InList("two") && b.InList("words") && b.InList("Local") && b.InList("word3_0"));
    EXPECT_FALSE(a.InList("two"));
    EXPECT_EQ(a.TextLength(), texts[3].size());
    // The table outlives the lists that let go of it only while another holds it.
    second.reset();
    EXPECT_TRUE(a.InList("word3_39"));
    lexers::WordList again;
    again.Set(texts[3]);
    EXPECT_TRUE(again.SharesTableWith(a));
    lexers::WordList blank;
    blank.Set(" \n\t");
    EXPECT_TRUE(blank.Empty());
    EXPECT_EQ(blank.TextLength(), 3u);
}

TEST(JavaLexer, DeclaredClassIsAddedOnceAndMarksItsUses) {
    MemoryDocument doc("class Point {\n}\nPoint origin() {\n}\n");
    PropertySet props;
    props.Set("fold.method", "1");
    props.Set("fold.innerclass", "1");
    Words words;
    words.lists[0].Set("class");
    words.lists[3].Set("Listed");
    Lex(89, doc, props, words);
    const size_t length = words.lists[3].TextLength();
    EXPECT_TRUE(words.lists[3].InList("Point"));
    EXPECT_TRUE(words.lists[3].InList("Listed"));
    EXPECT_EQ(doc.GetLineState(0), 102);
    EXPECT_EQ(doc.GetLineState(2), 101);
    EXPECT_EQ(doc.GetFoldKind(0), 132);
    EXPECT_EQ(doc.GetFoldKind(2), 133);
    // Colouring the same text again neither grows the list nor turns the
    // declaring line into a use.
    for (int i = 0; i < 3; ++i) Lex(89, doc, props, words);
    EXPECT_EQ(words.lists[3].TextLength(), length);
    EXPECT_EQ(doc.GetLineState(0), 102);
    EXPECT_EQ(doc.GetFoldKind(0), 132);
}

TEST(JavaLexer, ImportRunFoldsWhereverItStarts) {
    // The run begins well after the first 4000 characters.
    std::string text = "/*" + std::string(5000, 'x') + "*/\n";
    const int firstImportLine = 1;
    text += "import a.B;\nimport a.C;\nimport a.D;\n\nclass E {}\n";
    MemoryDocument doc(text);
    PropertySet props;
    props.Set("fold.import", "1");
    Words words;
    words.lists[0].Set("import class");
    Lex(89, doc, props, words);
    EXPECT_TRUE(IsHeader(doc, firstImportLine));
    EXPECT_EQ(doc.GetFoldKind(firstImportLine), 131);
    EXPECT_EQ(doc.GetFoldStartPos(firstImportLine), doc.LineStart(firstImportLine));
    const int lastImportLine = firstImportLine + 2;
    const auto ends = doc.FoldData().FoldEnds(lastImportLine);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(0, doc.LineStart(lastImportLine) + 10));  // its ';'
    EXPECT_EQ(Depth(doc, lastImportLine + 1), 0);
}

TEST(JavaLexer, DivisionIsNotARegularExpression) {
    MemoryDocument doc("x = (/ b);\ny = a / c;\n");
    PropertySet props;
    Words words;
    Lex(89, doc, props, words);
    const std::string& t = doc.Text();
    EXPECT_EQ(doc.Styles()[t.find("/ b")], 14);  // the '/' itself
    EXPECT_EQ(doc.Styles()[t.find("b)")], 11);   // but nothing after it
    EXPECT_EQ(doc.Styles()[t.find(")")], 10);
    EXPECT_EQ(doc.Styles()[t.find("/ c")], 10);  // after an identifier: division
}

// C-family folding over given styles: 10 = operator, 1 = comment.
struct CFoldCase {
    const char* name;
    std::string text;
    std::string styles;  // one digit per byte: '0' default, 'o' operator, 'c' comment
    const char* foldComment;
    int line;
    int depthAfter;      // level at the line's end, minus the base
    bool header;
    int foldStart;       // -1: none
    int kind;
};

TEST(CFamilyFolder, Cases) {
    const CFoldCase cases[] = {
        {"brace opens", "f() {\n}\n", "0oo0o0o0", "0", 0, 1, true, 4, 39},
        {"comment folds", "/*a\nb*/\n", "ccccccc0", "1", 0, 1, true, 0, 129},
        {"comment off", "/*a\nb*/\n", "ccccccc0", "0", 0, 0, false, -1, 39},
        {"else line", "{\n} else {\n}\n", "o0o000000o0o0", "0", 1, 1, false, 9, 39},
        // Inactive preprocessor branches: operator 74 and comment 65 fold like 10 and 1.
        {"inactive brace opens", "f() {\n}\n", "IOOIOIOI", "0", 0, 1, true, 4, 39},
        {"inactive comment folds", "/*a\nb*/\n", "CCCCCCCI", "1", 0, 1, true, 0, 129},
    };
    for (const CFoldCase& c : cases) {
        MemoryDocument doc(c.text);
        ASSERT_EQ(c.styles.size(), c.text.size()) << c.name;
        for (size_t i = 0; i < c.styles.size(); ++i) {
            // o operator, c comment, anything else default; upper case: the inactive twin.
            const char letter = c.styles[i];
            const int style = std::tolower(letter) == 'o' ? 10 : std::tolower(letter) == 'c' ? 1 : 0;
            const bool inactive = std::isupper(static_cast<unsigned char>(letter)) != 0;
            doc.MutableStyles()[i] = static_cast<char>(style + (inactive ? 64 : 0));
        }
        PropertySet props;
        props.Set("fold.comment", c.foldComment);
        Words words;
        Lex(3, doc, props, words);
        EXPECT_EQ((doc.GetLevel(c.line) >> 16) - 0x400, c.depthAfter) << c.name;
        EXPECT_EQ(IsHeader(doc, c.line), c.header) << c.name;
        EXPECT_EQ(doc.GetFoldStartPos(c.line), c.foldStart) << c.name;
        EXPECT_EQ(doc.GetFoldKind(c.line), c.kind) << c.name;
    }
}

TEST(MarkupFolder, LongTagNamesAndFoldAtElse) {
    // A tag name far longer than any buffer: it folds like any non-void element.
    const std::string name(100000, 'q');
    std::string text = "<" + name + ">\n</" + name + ">\n<b>\n</b><b>\n</b>\n";
    MemoryDocument doc(text);
    for (size_t i = 0; i < text.size(); ++i) doc.MutableStyles()[i] = text[i] == '\n' ? 0 : 1;
    PropertySet props;
    props.Set("fold.at.else", "1");
    Words words;
    Lex(4, doc, props, words);
    EXPECT_TRUE(IsHeader(doc, 0));
    EXPECT_EQ(Depth(doc, 1), 1);
    EXPECT_EQ((doc.GetLevel(1) >> 16) - 0x400, 0);
    // "</b><b>": starts at depth 1, dips to 0 and opens again.
    EXPECT_EQ(Depth(doc, 3), 0);
    EXPECT_TRUE(IsHeader(doc, 3));
    EXPECT_EQ(Depth(doc, 4), 1);
}

TEST(PhpJspLexer, FoldDataIsClearedButBracesFold) {
    MemoryDocument doc("<?php\nif ($a) {\n  f();\n}\n?>\n");
    doc.FoldData().SetFoldStartPos(1, 7);
    doc.FoldData().SetFoldEndPos(3, 20, 0);
    doc.FoldData().SetFoldKind(1, 133);
    PropertySet props;
    props.Set("fold", "1");
    props.Set("fold.html", "1");
    Words words;
    words.lists[0].Set("if");
    Lex(30, doc, props, words);
    EXPECT_TRUE(IsHeader(doc, 1));
    EXPECT_EQ(Depth(doc, 2), 1);
    for (int line = 0; line < doc.LineCount(); ++line) {
        EXPECT_EQ(doc.GetFoldStartPos(line), -1) << line;
        EXPECT_EQ(doc.GetFoldKind(line), 39) << line;
        EXPECT_TRUE(doc.FoldData().FoldEnds(line).empty()) << line;
    }
    EXPECT_EQ(doc.Styles()[doc.Text().find("if")], 121);
}

// Fold levels stay within what the component's level word holds, in every
// language we fold, whatever the braces and tags: a closer that closes nothing
// leaves the level at the base and ends no fold; an opener beyond the deepest
// level the word holds leaves the level there and heads nothing; and a fold
// after either folds as usual. Each row is run over shapes of (closers that
// close nothing, openers, closers) with `perLine` of them on each line.
TEST(Folders, LevelsStayInRangeOnManyClosersAndDeepOpeners) {
    struct Language {
        const char* what;
        int languageId;
        std::string prefix, opener, closer, suffix;
        int prefixDepth;  // the level the prefix leaves, minus the base
        int startOffset;  // where in an opener its fold starts; -1: no fold data
    };
    const Language languages[] = {
        {"C", 3, "", "{", "}", "", 0, 0},
        {"C++ (no case)", 35, "", "{", "}", "", 0, 0},
        {"JavaScript", 90, "", "{", "}", "", 0, 0},
        {"JSON", 90, "[\n", "{", "}", "]\n", 0, 0},
        {"Java", 89, "", "{", "}", "", 0, 0},
        {"HTML tags", 4, "", "<div>", "</div>", "", 0, 5},
        {"HTML script braces", 4, "<script>\n", "{", "}", "</script>\n", 1, 0},
        {"HTML with PHP braces", 4, "<?php\n", "{", "}", "?>\n", 1, 0},
        {"XML", 5, "", "<a>", "</a>", "", 0, 3},
        {"PHP", 30, "<?php\n", "{", "}", "?>\n", 0, -1},
        {"JSP", 91, "<%\n", "{", "}", "%>\n", 0, -1},
    };
    struct Shape {
        int strayClosers, openers, closers, perLine;
    };
    const Shape shapes[] = {
        {1025, 1, 1, 1},       // closers below the base, then a fold
        {0, 3072, 3072, 1},    // just past the deepest level, and back
        {0, 3200, 3200, 1},
        {1100, 3200, 3300, 1},
        {0, 64512, 64512, 64},  // a level that no longer fits in 16 bits
    };
    constexpr int kTop = 0xFFF - 0x400;  // the deepest level, minus the base
    auto inRange = [](int number) { return number >= 0x400 && number <= 0xFFF; };

    qtest::HiddenStc hidden;
    // Each pair on its own: a failed one does not hide the next.
    auto check = [&](const Language& lang, const Shape& shape) {
        SCOPED_TRACE(std::string(lang.what) + ": " + std::to_string(shape.strayClosers) + " closers, " +
                     std::to_string(shape.openers) + " openers, " + std::to_string(shape.closers) + " closers");
        // The lines after the prefix: each all openers or all closers.
        std::vector<std::pair<const std::string*, int>> rows;
        auto addRows = [&](const std::string& token, int count) {
            for (int n = 0; n < count; n += shape.perLine) rows.emplace_back(&token, std::min(shape.perLine, count - n));
        };
        addRows(lang.closer, shape.strayClosers);
        addRows(lang.opener, shape.openers);
        addRows(lang.closer, shape.closers);
        std::string text = lang.prefix;
        for (const auto& [token, count] : rows) {
            for (int n = 0; n < count; ++n) text += *token;
            text += "\n";
        }
        text += lang.suffix;

        CScintillaCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(hidden.Frame()));
        wxStyledTextCtrl& stc = *ctrl.GetControl();
        lexers::StcLexerHost* host = lexers::AttachLexer(stc, lang.languageId);
        ASSERT_NE(host, nullptr);
        // The switches the editor's views set.
        for (const char* name : {"fold", "fold.comment", "fold.import", "fold.at.else", "fold.innerclass",
                                 "fold.method", "fold.html", "fold.html.preprocessor"})
            host->SetProperty(name, "1");
        host->SetProperty("fold.compact", "0");
        stc.SetText(wxString::FromUTF8(text));
        host->StyleTo(-1);

        for (int line = 0; line < stc.GetLineCount(); ++line) {
            const int level = stc.GetFoldLevel(line);
            ASSERT_TRUE(level >= 0 && (level & 0xC000) == 0 && inRange(level & 0xFFF) && inRange(level >> 16))
                << "line " << line << " level " << std::hex << level;
            if (lang.startOffset < 0) continue;
            if (const auto* ends = ctrl.FoldData().GetFoldEnds(line)) {
                for (const auto& end : *ends)
                    ASSERT_TRUE(end.key >= 0 && end.key <= kTop) << "line " << line << " fold end " << end.key;
            }
        }
        const int first = stc.LineFromPosition(static_cast<int>(lang.prefix.size()));
        int depth = lang.prefixDepth;
        for (size_t r = 0; r < rows.size(); ++r) {
            const int line = first + static_cast<int>(r);
            const bool opens = rows[r].first == &lang.opener;
            const int after = std::clamp(depth + (opens ? rows[r].second : -rows[r].second), 0, kTop);
            const int level = stc.GetFoldLevel(line);
            ASSERT_EQ((level & 0xFFF) - 0x400, depth) << "line " << line;
            ASSERT_EQ((level >> 16) - 0x400, after) << "line " << line;
            ASSERT_EQ((level & 0x2000) != 0, after > depth) << "line " << line;
            if (lang.startOffset >= 0 && shape.perLine == 1) {
                const int lineStart = stc.PositionFromLine(line);
                ASSERT_EQ(ctrl.FoldData().GetFoldStartPos(line), after > depth ? lineStart + lang.startOffset : -1)
                    << "line " << line;
                std::vector<std::pair<int, int>> ends, wanted;
                if (const auto* list = ctrl.FoldData().GetFoldEnds(line))
                    for (const auto& end : *list) ends.emplace_back(end.key, end.value);
                if (!opens && after < depth) wanted.emplace_back(after, lineStart);
                ASSERT_EQ(ends, wanted) << "line " << line;
            }
            depth = after;
        }
        lexers::DetachLexer(stc);
    };
    for (const Language& lang : languages)
        for (const Shape& shape : shapes) check(lang, shape);
}

// Python's indentation in a PHP file is measured from the level the braces
// before it left, at any depth.
TEST(PhpJspLexer, PythonIndentationUnderDeepBracesKeepsTheLevel) {
    for (int braces : {5, 1030, 2100}) {
        SCOPED_TRACE(braces);
        const std::string text = "<?php " + std::string(braces, '{') + " ?>\n<?python\n" + std::string(braces, '\t') +
                                 "x = 1\n" + std::string(braces, '\t') + "y = 2\n?>\n";
        MemoryDocument doc(text);
        PropertySet props;
        props.Set("fold", "1");
        props.Set("fold.html", "1");
        Words words;
        Lex(30, doc, props, words);
        for (int line = 1; line <= 3; ++line) EXPECT_EQ(Depth(doc, line), braces) << line;
    }
}

std::string BigJava(int methods) {
    std::string text = "import a.B;\nimport a.C;\n\npublic class Big {\n";
    for (int i = 0; i < methods; ++i)
        text += "    void m" + std::to_string(i) + "() {\n        int x = " + std::to_string(i) + ";\n    }\n";
    return text + "}\n";
}

TEST(StcLexerHost, StylesOnlyWhatIsAskedForAndFollowsEdits) {
    qtest::HiddenStc hidden;
    wxStyledTextCtrl& stc = *hidden.Stc();
    lexers::StcLexerHost* host = lexers::AttachLexer(stc, 89);
    ASSERT_NE(host, nullptr);
    host->SetKeyWords(0, "import public class void int");
    stc.SetText(BigJava(100000));
    host->StyleTo(stc.PositionFromLine(60));
    EXPECT_LT(stc.GetEndStyled(), stc.GetLength() / 100);
    EXPECT_EQ((stc.GetFoldLevel(20) & 0xFFF) - 0x400, 2);
    EXPECT_EQ(stc.GetStyleAt(stc.PositionFromLine(3)), 5);  // "public"
    EXPECT_EQ(stc.GetStyleAt(stc.GetLength() - 3), 0);      // never styled

    // An opening brace near the top deepens every line below it once restyled.
    stc.InsertText(stc.PositionFromLine(2), "{\n");
    host->StyleTo(stc.PositionFromLine(60));
    EXPECT_EQ((stc.GetFoldLevel(21) & 0xFFF) - 0x400, 3);
}

TEST(StcLexerHost, PackagedColouriserFoldsAfterEditsEvenWhenStylesStay) {
    qtest::HiddenStc hidden;
    wxStyledTextCtrl& stc = *hidden.Stc();
    lexers::StcLexerHost* host = lexers::AttachLexer(stc, 3);
    ASSERT_NE(host, nullptr);
    stc.SetText("int a;\nint b;\nint c;\n");
    host->StyleTo(-1);
    EXPECT_EQ(stc.GetFoldLevel(2) & 0xFFF, 0x400);
    stc.InsertText(0, "{\n");
    host->StyleTo(-1);
    EXPECT_EQ(stc.GetFoldLevel(3) & 0xFFF, 0x401);
    EXPECT_EQ(stc.GetFoldLevel(0) & 0x2000, 0x2000);
    // The packaged lexer's own folding stays off, even when turned on through the
    // control: preprocessor conditionals (which it would fold) still do not fold.
    EXPECT_EQ(stc.GetProperty("fold"), "0");
    stc.SetText("#if A\nint a;\n#endif\n");
    stc.SetProperty("fold", "1");
    host->StyleTo(-1);
    EXPECT_EQ(stc.GetProperty("fold"), "0");
    EXPECT_EQ(stc.GetFoldLevel(0) & 0x2000, 0);
    EXPECT_EQ(stc.GetFoldLevel(1) & 0xFFF, 0x400);
}

// A folding switch set through the control takes effect at the next fold, also
// after an edit at the top of the text, where folding starts over.
TEST(StcLexerHost, FoldSwitchesSetThroughTheControlApplyAfterEdits) {
    qtest::HiddenStc hidden;
    wxStyledTextCtrl& stc = *hidden.Stc();
    lexers::StcLexerHost* host = lexers::AttachLexer(stc, 3);
    ASSERT_NE(host, nullptr);
    stc.SetText("/* one\n   two */\nint a;\n");
    const auto commentFolds = [&](const char* value) {
        stc.SetProperty("fold.comment", value);
        stc.InsertText(0, " ");
        host->StyleTo(-1);
        const bool header = (stc.GetFoldLevel(0) & 0x2000) != 0;
        stc.DeleteRange(0, 1);
        host->StyleTo(-1);
        EXPECT_EQ((stc.GetFoldLevel(0) & 0x2000) != 0, header) << value;
        return header;
    };
    EXPECT_TRUE(commentFolds("1"));
    EXPECT_FALSE(commentFolds("0"));
    EXPECT_TRUE(commentFolds("1"));
}

TEST(StcLexerHost, FoldDataGoesToTheWrapperStore) {
    qtest::HiddenStc hidden;
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(hidden.Frame()));
    wxStyledTextCtrl& stc = *ctrl.GetControl();
    lexers::StcLexerHost* host = lexers::AttachLexer(stc, 90);
    ASSERT_NE(host, nullptr);
    stc.SetText("function f() {\n  return 1;\n}\n");
    host->StyleTo(-1);
    EXPECT_EQ(ctrl.FoldData().GetFoldStartPos(0), 13);
    EXPECT_EQ(ctrl.FoldData().GetFoldKind(0), 39);
    EXPECT_EQ(ctrl.FoldData().GetFoldEndPos(2, 0), stc.PositionFromLine(2));
    lexers::DetachLexer(stc);
}

// Levels and fold data of two controls holding the same text, line by line.
void ExpectSameFolds(CScintillaCtrl& ctrl, CScintillaCtrl& fresh) {
    wxStyledTextCtrl& stc = *ctrl.GetControl();
    wxStyledTextCtrl& ref = *fresh.GetControl();
    ASSERT_EQ(stc.GetLineCount(), ref.GetLineCount());
    const component::LineFoldData& got = ctrl.FoldData();
    const component::LineFoldData& want = fresh.FoldData();
    for (int line = 0; line < stc.GetLineCount(); ++line) {
        ASSERT_EQ(stc.GetFoldLevel(line), ref.GetFoldLevel(line)) << "line " << line;
        ASSERT_EQ(got.GetFoldStartPos(line), want.GetFoldStartPos(line)) << "line " << line;
        ASSERT_EQ(got.GetFoldKind(line), want.GetFoldKind(line)) << "line " << line;
        const auto* a = got.GetFoldEnds(line);
        std::vector<std::pair<int, int>> ends;
        if (a)
            for (const auto& n : *a) ends.emplace_back(n.key, n.value);
        std::vector<std::pair<int, int>> wanted;
        if (const auto* b = want.GetFoldEnds(line))
            for (const auto& n : *b) wanted.emplace_back(n.key, n.value);
        ASSERT_EQ(ends, wanted) << "line " << line;
    }
}

// Our lexers in a real control: after an edit on a later line, which restyles
// from there, colours, line states, levels and fold data are those of a fresh
// control styling the whole text (where the class names of a Java text are
// known, as they are in the edited one).
TEST(StcLexerHost, RestylingFromAnEditedLineGivesWhatTheWholeTextGives) {
    struct Case {
        const char* what;
        int languageId;
        std::string text;
        int line;  // where the edit is
    };
    const Case cases[] = {
        {"Java: a '/' after a string that ends in an operator character", 89, "s = \"(\"\n/ b;\n", 1},
        {"Java: a name declared on the line after \"class\"", 89, "class\nPoint {\n}\nPoint p;\n", 1},
        {"Java: a doc-comment keyword at a line start", 89, "/**\n@return x\n */\nint y;\n", 1},
        {"Java: a word joined over a line end", 89, "x = ab\\\nint;\n", 1},
        {"Java: a doc-comment keyword joined over a line end", 89, "/** @ret\\\nurn x */\n", 1},
        {"Java: an import run with no ';'", 89, "package p;\nimport a\nimport b\nimport c\n\nclass D {}\n", 3},
        {"PHP: a string that runs on from the first line", 30, "<?php $a = \"x\ny\";\n?>\n", 1},
        {"XML: a tag after an empty one whose name starts with no letter", 5, "<r>\n<_a/>\n<b>\n</b>\n</r>\n", 3},
    };
    // Each case on its own: a failed one does not hide the next.
    auto check = [](const Case& c) {
        SCOPED_TRACE(c.what);
        qtest::HiddenStc hidden;
        CScintillaCtrl ctrl, fresh;
        ASSERT_TRUE(ctrl.Create(hidden.Frame()));
        ASSERT_TRUE(fresh.Create(hidden.Frame()));
        wxStyledTextCtrl& stc = *ctrl.GetControl();
        wxStyledTextCtrl& ref = *fresh.GetControl();
        lexers::StcLexerHost* host = nullptr;
        for (wxStyledTextCtrl* control : {&ref, &stc}) {
            host = lexers::AttachLexer(*control, c.languageId);
            ASSERT_NE(host, nullptr);
            host->SetKeyWords(0, "import class int package");
            host->SetKeyWords(2, "return");
            for (const char* name : {"fold", "fold.comment", "fold.import", "fold.innerclass", "fold.method"})
                control->SetProperty(name, "1");
            // Twice: the second styling knows the class names the first found.
            for (int pass = 0; pass < 2; ++pass) {
                control->SetText(c.text);
                host->StyleTo(-1);
            }
        }
        // host is the edited control's.
        const int at = stc.PositionFromLine(c.line);
        stc.InsertText(at, " ");
        host->StyleTo(-1);
        stc.DeleteRange(at, 1);
        host->StyleTo(-1);
        ASSERT_EQ(stc.GetText(), ref.GetText());
        for (int pos = 0; pos < stc.GetLength(); ++pos)
            ASSERT_EQ(stc.GetStyleAt(pos), ref.GetStyleAt(pos)) << "position " << pos;
        for (int line = 0; line < stc.GetLineCount(); ++line)
            ASSERT_EQ(stc.GetLineState(line), ref.GetLineState(line)) << "line " << line;
        ExpectSameFolds(ctrl, fresh);
        lexers::DetachLexer(stc);
        lexers::DetachLexer(ref);
    };
    for (const Case& c : cases) check(c);
}

// The fold data of a C file in a real control through a table of edits (lines
// inserted and removed, lines joined, a paste of many lines, undo and redo):
// once the file is folded again after each edit, every line holds what a fresh
// fold of the same text in another control holds, and the levels agree.
TEST(StcLexerHost, FoldDataAfterEditsMatchesAFreshFold) {
    qtest::HiddenStc hidden;
    CScintillaCtrl ctrl, fresh;
    ASSERT_TRUE(ctrl.Create(hidden.Frame()));
    ASSERT_TRUE(fresh.Create(hidden.Frame()));
    wxStyledTextCtrl& stc = *ctrl.GetControl();
    wxStyledTextCtrl& ref = *fresh.GetControl();
    lexers::StcLexerHost* host = lexers::AttachLexer(stc, 3);
    lexers::StcLexerHost* refHost = lexers::AttachLexer(ref, 3);
    ASSERT_NE(host, nullptr);
    ASSERT_NE(refHost, nullptr);
    for (wxStyledTextCtrl* c : {&stc, &ref}) c->SetProperty("fold.comment", "1");
    std::string text;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        text += "/* item " + n + "\n   cached */\nint f" + n + "(int c)\n{\n    for (int i = 0; i < c; ++i) {\n"
                "        if (i & 1) { c += " + n + "; } else {\n            c--;\n        }\n    }\n    return c;\n}\n\n";
    }
    stc.SetText(text);
    stc.EmptyUndoBuffer();
    host->StyleTo(-1);
    auto compare = [&](const char* what) {
        SCOPED_TRACE(what);
        ref.SetText(stc.GetText());
        refHost->StyleTo(-1);
        ExpectSameFolds(ctrl, fresh);
    };
    compare("as loaded");
    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    std::string paste;
    for (int i = 0; i < 60; ++i) paste += "int g(void)\n{\n    if (x) {\n        y();\n    }\n}\n/* a\n b */\n\n\n";
    const Edit edits[] = {
        {"a brace opened at a line start", [&] { stc.InsertText(stc.PositionFromLine(10), "{\n"); }},
        {"lines inserted inside a line", [&] { stc.InsertText(stc.PositionFromLine(400) + 4, "x;\n    y;\n"); }},
        {"lines removed", [&] { stc.DeleteRange(stc.PositionFromLine(100), stc.PositionFromLine(160) - stc.PositionFromLine(100)); }},
        {"two lines joined", [&] { stc.DeleteRange(stc.GetLineEndPosition(50), 1); }},
        {"a paste of 600 lines", [&] { stc.InsertText(stc.PositionFromLine(1200) + 2, paste); }},
        {"undo of the paste", [&] { stc.Undo(); }},
        {"undo of the join", [&] { stc.Undo(); }},
        {"redo", [&] { stc.Redo(); stc.Redo(); }},
        {"a closing brace removed", [&] { stc.DeleteRange(stc.PositionFromLine(2000), stc.PositionFromLine(2001) - stc.PositionFromLine(2000)); }},
        {"everything undone", [&] { while (stc.CanUndo()) stc.Undo(); }},
    };
    for (const Edit& e : edits) {
        e.apply();
        host->StyleTo(-1);
        compare(e.what);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(stc.GetText().ToStdString(), text);
    lexers::DetachLexer(stc);
    lexers::DetachLexer(ref);
}

TEST(LexerModules, EveryLanguageMappedToOurLexersFindsItsModule) {
    int own = 0;
    for (int id = 0; id < component::kLanguageCount; ++id) {
        const component::LexerMapEntry& entry = component::LexerForLanguage(id);
        if (entry.kind != component::LexerKind::Own) continue;
        ++own;
        const lexers::LexerModule* module = FindLexerModule(entry.ownName);
        ASSERT_NE(module, nullptr) << entry.ownName;
        EXPECT_EQ(module->languageId, id) << entry.ownName;
    }
    EXPECT_EQ(own, 8);
    EXPECT_EQ(FindLexerModule(2), nullptr);  // python stays with the packaged lexer
}

}  // namespace
