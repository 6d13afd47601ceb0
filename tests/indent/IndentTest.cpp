#include "tests/indent/IndentFixture.h"

namespace {

using namespace indenttest;

TEST_F(IndentTest, EnterInsideBracesIndentsAndClosingBraceUnindents) {
    settings->GetEditorSettings()->smartQuote = 0;
    SetTextAt("int f() {\n}\n", 9);
    Type("\n");
    EXPECT_EQ(Text(), "int f() {\n\t\n}\n");
    EXPECT_EQ(Ctrl().GetCurrentPos(), 11);   // at the indentation
    Type("x;\n");
    EXPECT_EQ(Text(), "int f() {\n\tx;\n\t\n}\n");

    // Nested block: Enter indents two levels, "}" goes back to its header's column.
    SetTextAt("void g() {\n\tif (a) {\n\t\tb();\n\t\t\n}\n", 30);
    Type("}");
    EXPECT_EQ(Text(), "void g() {\n\tif (a) {\n\t\tb();\n\t}\n}\n");

    // A brace after text on the line stays where it is.
    SetTextAt("int h() {\n\tx;\n\tx; \n}\n", 18);
    Type("}");
    EXPECT_EQ(Text(), "int h() {\n\tx;\n\tx; }\n}\n");
}

TEST_F(IndentTest, AutoIndentOffLeavesNewLineBare) {
    settings->GetEditorSettings()->smartQuote = 0;
    settings->autoIndent = false;
    SetTextAt("int f() {\n}\n", 9);
    Type("\n");
    EXPECT_EQ(Text(), "int f() {\n\n}\n");
    // Nor is a pair of automatic brackets opened onto three lines.
    settings->GetEditorSettings()->smartQuote = 1;
    SetTextAt("", 0);
    Type("\tf(){\n");
    EXPECT_EQ(Text(), "\tf(){\n}");
    EXPECT_EQ(Ctrl().GetCurrentPos(), 6);
    settings->autoIndent = true;
    SetTextAt("", 0);
    Type("\tf(){\n");
    EXPECT_EQ(Text(), "\tf(){\n\t\t\n\t}");
    EXPECT_EQ(Ctrl().GetCurrentPos(), 8);
}

TEST_F(IndentTest, ReIndentWithSpacesUsesTabWidthUnits) {
    EditorSettings& es = *settings->GetEditorSettings();
    es.insertSpaceInsteadOfTab = 1;
    es.tabWidth = 4;
    es.indentWidth = 2;
    view->ApplyEditorSettings(es);
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETUSETABS), 0);
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETINDENT), 2);
    Ctrl().SetText(std::string("a {\nb {\nc;\n}\n  }\n  \n"));
    view->ReIndent(0, -1, false, false);
    EXPECT_EQ(Text(), "a {\n    b {\n        c;\n    }\n}\n\n");
}

TEST_F(IndentTest, AutoClosingAndTypingOver) {
    struct Row {
        const char* typed;
        int smartQuote;
        bool arrowAfterFirst;
        const char* expected;
        int caret;
    };
    const Row rows[] = {
        {"(", 1, false, "()", 1},
        {"()", 1, false, "()", 2},          // the typed closer steps over the automatic one
        {"[\"x\"]", 1, false, "[\"x\"]", 5},
        {"'", 1, false, "''", 1},
        {"{", 1, false, "{}", 1},
        {"()", 0, false, "()", 2},
        {"(", 0, false, "(", 1},
        {"()", 1, true, "())", 3},          // an arrow key forgets the pending closer
    };
    for (const Row& r : rows) {
        settings->GetEditorSettings()->smartQuote = r.smartQuote;
        SetTextAt("", 0);
        std::string typed = r.typed;
        if (r.arrowAfterFirst) {
            Type(typed.substr(0, 1));
            Key(WXK_RIGHT);
            typed = typed.substr(1);
        }
        Type(typed);
        EXPECT_EQ(Text(), r.expected) << r.typed;
        EXPECT_EQ(Ctrl().GetCurrentPos(), r.caret) << r.typed;
    }
    // A closer typed where the caret is not before the pending one is inserted.
    settings->GetEditorSettings()->smartQuote = 1;
    SetTextAt("", 0);
    Type("(");
    Ctrl().SetSel(0, 0);
    Type(")");
    EXPECT_EQ(Text(), ")()");
}

TEST_F(IndentTest, FoldMarginClicks) {
    Ctrl().SetText(std::string("a {\n\tb {\n\t\tc;\n\t}\n}\nd\n"));
    EnsureStyledToLine(Ctrl(), 6);
    auto click = [&](int line, int modifiers) {
        wxStyledTextEvent e(wxEVT_STC_MARGINCLICK, view->GetStc()->GetId());
        e.SetPosition(Ctrl().PositionFromLine(line));
        e.SetMargin(2);
        e.SetModifiers(modifiers);
        e.SetEventObject(view->GetStc());
        view->GetStc()->GetEventHandler()->ProcessEvent(e);
    };
    auto expanded = [&](int line) { return Ctrl().SendMessage(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) != 0; };
    click(1, 0);
    EXPECT_FALSE(expanded(1));
    EXPECT_TRUE(expanded(0));
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETLINEVISIBLE, 2), 0);
    click(1, 0);
    EXPECT_TRUE(expanded(1));
    // Ctrl+click folds the header and every nested one, then opens them all.
    click(0, wxSTC_KEYMOD_CTRL);
    EXPECT_FALSE(expanded(0));
    EXPECT_FALSE(expanded(1));
    click(0, wxSTC_KEYMOD_CTRL);
    EXPECT_TRUE(expanded(0));
    EXPECT_TRUE(expanded(1));
    // A click on a line that heads nothing only moves the caret.
    click(2, 0);
    EXPECT_TRUE(expanded(1));
    EXPECT_EQ(Ctrl().GetCurrentPos(), Ctrl().PositionFromLine(2));
}

TEST_F(IndentTest, OccurrenceMarker) {
    const std::string text = "foo bar Foo foo baz foo";
    Ctrl().SetText(text);
    auto marked = [&](int pos) { return Ctrl().SendMessage(SCI_INDICATORVALUEAT, 8, pos) != 0; };
    Ctrl().SetSel(0, 3);
    view->MarkOccurrencesOfSelection();
    EXPECT_TRUE(marked(0));
    EXPECT_TRUE(marked(12));
    EXPECT_TRUE(marked(20));
    EXPECT_FALSE(marked(8));   // other capitals
    EXPECT_FALSE(marked(4));
    // Removing the selection keeps the marks; a text found once clears them.
    Ctrl().SetSel(5, 5);
    view->MarkOccurrencesOfSelection();
    EXPECT_TRUE(marked(12));
    Ctrl().SetSel(4, 7);
    view->MarkOccurrencesOfSelection();
    for (int pos : {0, 4, 12, 20}) EXPECT_FALSE(marked(pos)) << pos;
}

TEST_F(IndentTest, IdleMarksAfterIntervalOnlyWhenOn) {
    Ctrl().SetText(std::string("ab ab ab"));
    Ctrl().SetSel(0, 2);
    settings->wrapFile = 1;
    auto idle = [&]() {
        wxIdleEvent e;
        view->ProcessEvent(e);
    };
    idle();
    wxMilliSleep(1600);
    idle();
    EXPECT_EQ(Ctrl().SendMessage(SCI_INDICATORVALUEAT, 8, 3), 0);   // setting off
    EXPECT_EQ(Ctrl().SendMessage(SCI_GETWRAPMODE), 1);
    settings->showOccurrenceMarker = true;
    idle();
    EXPECT_EQ(Ctrl().SendMessage(SCI_INDICATORVALUEAT, 8, 3), 1);
    EXPECT_EQ(Ctrl().SendMessage(SCI_INDICATORVALUEAT, 8, 6), 1);
}

// Python and YAML fold by indentation: their fold levels follow the text's
// indentation, so re-indenting from them must leave the lines alone.
TEST_F(IndentTest, IndentationFoldedLanguagesKeepTheirIndentation) {
    settings->GetEditorSettings()->smartQuote = 0;
    EditorSettings& es = *settings->GetEditorSettings();
    es.insertSpaceInsteadOfTab = 1;
    es.tabWidth = 4;
    es.indentWidth = 4;
    view->ApplyEditorSettings(es);
    const std::string python = "def f(x):\n    if x:\n        return 1\n    return 2\n";
    view->ApplyLanguage(2);
    SetTextAt(python, 0);
    view->ReIndent(0, -1, false, false);
    EXPECT_EQ(Text(), python);

    // Enter keeps the line's indentation, one level more after a ":".
    const struct {
        const char* text;
        int caret;
        const char* typed;
        const char* result;
    } rows[] = {
        {"def f(x):\n    if x:", 21, "\n", "def f(x):\n    if x:\n        "},
        {"def f(x):\n    if x:  ", 23, "\nreturn 1\n", "def f(x):\n    if x:  \n        return 1\n        "},
        {"def f(x):\n    y = 1", 19, "\n", "def f(x):\n    y = 1\n    "},
        {"x = {\n    1: 2", 14, "}", "x = {\n    1: 2}"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        SetTextAt(row.text, row.caret);
        Type(row.typed);
        EXPECT_EQ(Text(), row.result);
        EXPECT_EQ(Ctrl().GetCurrentPos(), static_cast<int>(Text().size()));
    }

    const std::string yaml = "a:\n  b:\n    - c\n  d: 1\n";
    view->ApplyLanguage(48);
    SetTextAt(yaml, 0);
    view->ReIndent(0, -1, false, false);
    EXPECT_EQ(Text(), yaml);
    SetTextAt(yaml, 15);
    Type("\n");
    EXPECT_EQ(Text(), "a:\n  b:\n    - c\n    \n  d: 1\n");
}

// Home and End follow the key map that the editor settings fill: smart End
// stops at the end of the text first, a key bound anew takes its new command.
TEST_F(IndentTest, HomeAndEndFollowTheKeyMap) {
    const int stoppedBefore = CScintillaCtrl::StoppedAddedNumbers();
    EditorSettings& es = *settings->GetEditorSettings();
    const struct {
        bool smartHome, smartEnd;
        const char* text;
        int caret;
        int key;
        std::vector<int> stops;  // the caret after each press
    } rows[] = {
        {false, true, "abc   \nx", 0, WXK_END, {3, 6, 3}},
        {false, false, "abc   \nx", 0, WXK_END, {6, 6}},
        {true, false, "   abc", 6, WXK_HOME, {3, 0, 3}},
        {false, false, "   abc", 6, WXK_HOME, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.text) + (row.smartEnd ? " smart end" : "") + (row.smartHome ? " smart home" : ""));
        es.smartHome = row.smartHome;
        es.smartEnd = row.smartEnd;
        view->ApplyEditorSettings(es);
        SetTextAt(row.text, row.caret);
        for (int stop : row.stops) {
            Key(row.key);
            EXPECT_EQ(Ctrl().GetCurrentPos(), stop);
        }
    }
    // A key bound anew through the control runs its new command.
    Ctrl().SendMessage(SCI_ASSIGNCMDKEY, 305 /* End */, SCI_DOCUMENTEND);
    SetTextAt("abc\ndef\n", 0);
    Key(WXK_END);
    EXPECT_EQ(Ctrl().GetCurrentPos(), 8);
    // Smart line end on another key.
    Ctrl().SendMessage(SCI_ASSIGNCMDKEY, 'E' + (2 << 16) /* Ctrl+E */, SCI_LINEENDSMART);
    SetTextAt("abc  \n", 0);
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = 'E';
    e.SetControlDown(true);
    e.SetEventObject(view->GetStc());
    view->GetStc()->GetEventHandler()->ProcessEvent(e);
    EXPECT_EQ(Ctrl().GetCurrentPos(), 3);
    // Nothing of the above handed the packaged control one of our own numbers.
    EXPECT_EQ(CScintillaCtrl::StoppedAddedNumbers(), stoppedBefore);
}

}  // namespace
