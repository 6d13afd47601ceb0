// An opened file gets the language of its extension: lexer, keyword sets, styles
// and fold set-up; the Language commands switch it.
#include "tests/view/ViewFixture.h"

#include "component/lexers/StcLexerHost.h"
#include "core/CommandIds.h"

namespace {

using viewtest::ViewTest;


int Colour(const wxColour& c) { return c.Red() | (c.Green() << 8) | (c.Blue() << 16); }

std::string StyleFont(CQuilletEditorView* v, int style) {
    char face[256] = {};
    v->GetCtrl().SendMessage(SCI_STYLEGETFONT, style, reinterpret_cast<sptr_t>(face));
    return face;
}

class LanguageTest : public ViewTest {};

TEST_F(LanguageTest, ExtensionPicksLexerKeywordsAndStyles) {
    struct Case {
        const char* name;
        const char* text;
        int language;
        int keywordPos;   // a keyword of the language's first set
        int keywordStyle; // the style its lexer gives a keyword there
        int otherPos;     // a plain identifier
    } cases[] = {
        {"a.c", "int main(void) { return 0; }\n", 3, 0, 5, 4},
        {"A.java", "public class A { int x; }\n", 89, 0, 5, 13},
        {"p.py", "def f(x):\n    return x\n", 2, 0, 5, 4},
        {"i.html", "<html><body>x</body></html>\n", 4, 1, 1, 12},
    };
    CAppSettings* settings = GetAppSettings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CQuilletEditorView* v = Open(c.name, c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->GetLexer(), c.language);
        EXPECT_EQ(StyleAt(v, c.keywordPos), c.keywordStyle);
        EXPECT_NE(StyleAt(v, c.otherPos), c.keywordStyle);
        // The control's styles are the record's.
        const ScintillaLexer& record = *settings->GetLexer(c.language);
        const LexerStyle& kw = record.styles[c.keywordStyle];
        ASSERT_TRUE(kw.defined);
        EXPECT_EQ(Send(v, SCI_STYLEGETFORE, c.keywordStyle), Colour(kw.foreColor));
        EXPECT_EQ(Send(v, SCI_STYLEGETBOLD, c.keywordStyle) != 0, kw.bold);
        EXPECT_EQ(static_cast<uint32_t>(Send(v, SCI_GETMARGINMASKN, 2)), 0xFF400000u);
        EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 2), 11);
        EXPECT_FALSE(StyleFont(v, c.keywordStyle).empty());
    }
}

// A header as the system's ones are written: most of it inside #ifdef blocks on
// names nobody defined. Every character gets a style the language defines, and
// its comments and braces fold.
TEST_F(LanguageTest, InactivePreprocessorBranchesAreColouredAndFold) {
    const std::string text =
        "#ifndef DEMO_H\n#define DEMO_H\n#ifdef __USE_DEMO\n/* a comment\n   over lines */\n"
        "extern int f(void) {\n  return 1;\n}\n#endif\n#if 0\nstruct s {\n  int x;\n};\n#endif\n#endif\n";
    for (const char* name : {"demo.h", "demo.cpp"}) {
        SCOPED_TRACE(name);
        CQuilletEditorView* v = Open(name, text);
        ASSERT_TRUE(v);
        const ScintillaLexer& record = *GetAppSettings()->GetLexer(v->GetLexer());
        StyleAt(v, 0);
        for (int pos = 0; pos < static_cast<int>(text.size()); ++pos) {
            const int style = v->GetCtrl().GetStyleAt(pos);
            ASSERT_TRUE(style < 64 && record.styles[style].defined) << "style " << style << " at " << pos;
        }
        EXPECT_EQ(StyleAt(v, static_cast<int>(text.find("extern"))), 5);  // a keyword
        for (const char* header : {"/* a comment", "extern", "struct"}) {
            const int line = v->GetCtrl().LineFromPosition(static_cast<int>(text.find(header)));
            EXPECT_TRUE(Send(v, 2223 /* SCI_GETFOLDLEVEL */, line) & 0x2000) << header;
        }
    }
}

// The shipped Java lists put type names (String, List, Map, Set) and modifiers
// (public, static) among the method markers: import and class lines stay what
// they are, so imports fold and a class line gets the class kind.
TEST_F(LanguageTest, JavaImportAndClassLinesWithTheShippedKeywords) {
    const std::string text =
        "import java.util.List;\nimport java.util.Map;\nimport java.util.Set;\n\n"
        "public class Demo<T> extends Object implements Runnable {\n"
        "    public static void main(String[] args) {\n    }\n"
        "    Demo<T> copy() {\n        return this;\n    }\n}\n";
    CQuilletEditorView* v = Open("Demo.java", text);
    ASSERT_TRUE(v);
    ASSERT_EQ(v->GetLexer(), 89);
    StyleAt(v, static_cast<int>(text.size()) - 1);
    CScintillaCtrl& ctrl = v->GetCtrl();
    const struct {
        int line;
        int state;
        bool header;
        int kind;
    } rows[] = {
        {0, 100, true, 131}, {1, 100, false, 39}, {2, 100, false, 39},
        {4, 102, true, 132}, {5, 101, true, 133}, {7, 101, true, 133},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(ctrl.GetLineState(r.line), r.state);
        EXPECT_EQ((Send(v, 2223 /* SCI_GETFOLDLEVEL */, r.line) & 0x2000) != 0, r.header);
        EXPECT_EQ(ctrl.FoldData().GetFoldKind(r.line), r.kind);
    }
    EXPECT_EQ(Send(v, 2224 /* SCI_GETLASTCHILD */, 0, -1), 2);  // the import block
}

// Documents of one language look their keywords up in one table, and a class
// one Java document declares is a class name in that document only.
TEST_F(LanguageTest, DocumentsOfOneLanguageShareKeywordsButNotTheWordsTheirTextAdds) {
    const std::string declares = "class Point {\n}\nPoint origin() {\n}\n";
    const std::string uses = "Point origin() {\n}\n";
    CQuilletEditorView* a = Open("A.java", declares);
    CQuilletEditorView* b = Open("B.java", uses);
    ASSERT_TRUE(a && b);
    StyleAt(a, static_cast<int>(declares.size()) - 1);
    StyleAt(b, static_cast<int>(uses.size()) - 1);
    lexers::StcLexerHost* hostA = lexers::StcLexerHost::Find(*a->GetStc());
    lexers::StcLexerHost* hostB = lexers::StcLexerHost::Find(*b->GetStc());
    ASSERT_TRUE(hostA && hostB);
    EXPECT_TRUE(hostA->KeyWords(0).SharesTableWith(hostB->KeyWords(0)));
    EXPECT_TRUE(hostB->KeyWords(0).InList("class"));
    EXPECT_TRUE(hostA->KeyWords(3).InList("Point"));
    EXPECT_FALSE(hostB->KeyWords(3).InList("Point"));
    // The use of a declared class opens a method in A; in B it is no class.
    EXPECT_EQ(a->GetCtrl().GetLineState(2), 101);
    EXPECT_NE(b->GetCtrl().GetLineState(0), 101);
    // A document opened later gets the lists as the language gives them.
    CQuilletEditorView* c = Open("C.java", uses);
    ASSERT_TRUE(c);
    StyleAt(c, static_cast<int>(uses.size()) - 1);
    EXPECT_EQ(c->GetCtrl().GetLineState(0), b->GetCtrl().GetLineState(0));
}

// The view layer sends the added numbers only through the dispatcher: applying
// every language and the editor settings with every switch on hands none of them
// to the packaged control (which would take them as other messages: a trap of
// margin text and annotation on line 0 shows some of those).
TEST_F(LanguageTest, ViewLayerHandsNoAddedNumberToThePackagedControl) {
    const int stoppedBefore = CScintillaCtrl::StoppedAddedNumbers();
    EditorSettings& es = *GetAppSettings()->GetEditorSettings();
    const EditorSettings saved = es;
    es.smartHome = es.smartEnd = es.smartIndent = es.smartBackspace = es.smartQuote = es.smartCopy = true;
    CQuilletEditorView* v = Open("a.c", "int f() {\n\treturn 0;\n}\n");
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();
    stc->MarginSetText(0, "abc");
    stc->AnnotationSetText(0, "note");
    for (int language = 0; language < 92; ++language) {
        v->ApplyLanguage(language);
        v->ApplyEditorSettings(es);
        StyleAt(v, 0);
    }
    es = saved;
    EXPECT_EQ(stc->MarginGetText(0), "abc");
    EXPECT_EQ(stc->AnnotationGetText(0), "note");
    EXPECT_EQ(CScintillaCtrl::StoppedAddedNumbers(), stoppedBefore);
}

TEST_F(LanguageTest, UnknownOrMissingExtensionIsPlainText) {
    for (const char* name : {"README", "notes.zzq", "A.C_UPPER", "a.C"}) {
        SCOPED_TRACE(name);
        CQuilletEditorView* v = Open(name, "int x;\n");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->GetLexer(), 1);
    }
}

TEST_F(LanguageTest, WhiteBackgroundTakesGeneralDefaultAndRecordStaysWhite) {
    CAppSettings* settings = GetAppSettings();
    ScintillaLexer& general = *settings->GetLexer(1);
    const wxColour savedBack = general.styles[32].backColor;
    general.styles[32].backColor = wxColour(0x10, 0x20, 0x30);
    CQuilletEditorView* v = Open("b.c", "int x;\n");
    ASSERT_TRUE(v);
    const ScintillaLexer& c = *settings->GetLexer(3);
    ASSERT_TRUE(c.styles[5].defined);
    EXPECT_EQ(Colour(c.styles[5].backColor), 0xFFFFFF);
    EXPECT_EQ(Send(v, SCI_STYLEGETBACK, 5), 0x302010);
    EXPECT_EQ(Send(v, SCI_STYLEGETBACK, 32), 0x302010);
    general.styles[32].backColor = savedBack;
}

TEST_F(LanguageTest, MissingFontFallsBackToMonospace) {
    CAppSettings* settings = GetAppSettings();
    LexerStyle& style = settings->GetLexer(3)->styles[5];
    const std::string saved = style.fontFace;
    style.fontFace = "No Such Face Quillet";
    CQuilletEditorView* v = Open("f.c", "int x;\n");
    ASSERT_TRUE(v);
    const std::string face = StyleFont(v, 5);
    EXPECT_NE(face, "No Such Face Quillet");
    EXPECT_FALSE(face.empty());
    style.fontFace = saved;
}

TEST_F(LanguageTest, LanguageCommandSwitchesAndBack) {
    CQuilletEditorView* v = Open("s.c", "def f():\n    pass\n");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetLexer(), 3);
    EXPECT_NE(StyleAt(v, 0), 5);  // "def" is no C keyword

    wxCommandEvent toPython(wxEVT_MENU, cmd::ID_LANGUAGE_FIRST + 2);
    v->ProcessEvent(toPython);
    EXPECT_EQ(v->GetLexer(), 2);
    EXPECT_EQ(StyleAt(v, 0), 5);

    wxUpdateUIEvent check(cmd::ID_LANGUAGE_FIRST + 2);
    v->ProcessEvent(check);
    EXPECT_TRUE(check.GetChecked());

    // Over our own module and back: the fold switches stay as set.
    wxCommandEvent toJava(wxEVT_MENU, cmd::ID_LANGUAGE_FIRST + 89);
    v->ProcessEvent(toJava);
    EXPECT_EQ(v->GetLexer(), 89);
    wxCommandEvent toC(wxEVT_MENU, cmd::ID_LANGUAGE_FIRST + 3);
    v->ProcessEvent(toC);
    EXPECT_EQ(v->GetLexer(), 3);
    EXPECT_EQ(v->GetStc()->GetProperty("fold.comment"), "1");
    EXPECT_NE(StyleAt(v, 0), 5);
}

// A large file is coloured and folded as it is shown and in idle time, not all
// at once when it opens; once idle time has reached the end every line has its
// final style and fold level, and later edits are styled as they are shown.
TEST_F(LanguageTest, LargeFileIsStyledOnDemandAndInIdleTime) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "int f" + std::to_string(i) + "(void)\n{\n    return 0; /* x */\n}\n";
    CQuilletEditorView* v = Open("big.c", text);
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();
    ASSERT_EQ(v->GetLexer(), 3);
    EXPECT_LT(stc->GetEndStyled(), stc->GetLength());
    const int last = stc->GetLineCount() - 5;   // "int fN(void)" of the last function, its block below
    qtest::PumpUntil([&] { return stc->GetEndStyled() >= stc->GetLength(); }, 60);
    ASSERT_EQ(stc->GetEndStyled(), stc->GetLength());
    EXPECT_TRUE((stc->GetFoldLevel(last) | stc->GetFoldLevel(last + 1)) & wxSTC_FOLDLEVELHEADERFLAG) << last;
    EXPECT_GT(stc->GetFoldLevel(last + 2) & wxSTC_FOLDLEVELNUMBERMASK, wxSTC_FOLDLEVELBASE);
    EXPECT_EQ(v->GetCtrl().GetStyleAt(stc->PositionFromLine(last + 2) + 14), 1);   // the comment
    qtest::PumpEvents();
    EXPECT_EQ(stc->GetIdleStyling(), wxSTC_IDLESTYLING_NONE);
}

// A file just read is not cleared of styles before its language is applied
// (there are none); a later switch of language still clears the old fold
// levels and styles.
TEST_F(LanguageTest, SwitchAfterTheOpenClearsTheOldFoldLevels) {
    CQuilletEditorView* v = Open("f.c", "int f(void)\n{\n    return 0; /* x */\n}\n");
    ASSERT_TRUE(v);
    wxStyledTextCtrl* stc = v->GetStc();
    qtest::PumpUntil([&] { return stc->GetEndStyled() >= stc->GetLength(); }, 30);
    ASSERT_TRUE((stc->GetFoldLevel(0) | stc->GetFoldLevel(1)) & wxSTC_FOLDLEVELHEADERFLAG);
    ASSERT_NE(StyleAt(v, 0), 0);

    wxCommandEvent toText(wxEVT_MENU, cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId);
    v->ProcessEvent(toText);
    qtest::PumpEvents();
    EXPECT_EQ(stc->GetFoldLevel(0), wxSTC_FOLDLEVELBASE);
    EXPECT_EQ(stc->GetFoldLevel(1), wxSTC_FOLDLEVELBASE);
    EXPECT_EQ(StyleAt(v, 0), 0);
}

}  // namespace
