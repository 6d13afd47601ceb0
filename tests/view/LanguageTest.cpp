// An opened file gets the language of its extension: lexer, keyword sets, styles
// and fold set-up; the Language commands switch it.
#include "tests/view/ViewFixture.h"

#include "core/CommandIds.h"

namespace {

using viewtest::ViewTest;

enum : int {
    kGetLexer = 4002, kStyleGetFore = 2481, kStyleGetBack = 2482, kStyleGetBold = 2483, kStyleGetSize = 2485,
    kStyleGetFont = 2486, kGetMarginMaskN = 2245, kGetMarginWidthN = 2243, kGetProperty = 4008,
};

int Colour(const wxColour& c) { return c.Red() | (c.Green() << 8) | (c.Blue() << 16); }

std::string StyleFont(CQuilletEditorView* v, int style) {
    char face[256] = {};
    v->GetCtrl().SendMessage(kStyleGetFont, style, reinterpret_cast<sptr_t>(face));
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
        EXPECT_EQ(Send(v, kStyleGetFore, c.keywordStyle), Colour(kw.foreColor));
        EXPECT_EQ(Send(v, kStyleGetBold, c.keywordStyle) != 0, kw.bold);
        EXPECT_EQ(static_cast<uint32_t>(Send(v, kGetMarginMaskN, 2)), 0xFF400000u);
        EXPECT_EQ(Send(v, kGetMarginWidthN, 2), 11);
        EXPECT_FALSE(StyleFont(v, c.keywordStyle).empty());
    }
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
    EXPECT_EQ(Send(v, kStyleGetBack, 5), 0x302010);
    EXPECT_EQ(Send(v, kStyleGetBack, 32), 0x302010);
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

}  // namespace
