// Commands that change much text at once (Replace All from the Replace dialog,
// tabs and spaces, case, trimming, line ends), run from their menu or dialog in
// the running application on a C document with bookmarks before, inside and
// after the changed lines: the text, the bookmarks and their markers, the fold
// store, the tab's modified mark, and one Undo giving everything back.
#include "tests/searchui/SearchUiFixture.h"

#include "core/BookmarkList.h"

#include <wx/aui/auibook.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

constexpr int kBookmarkBit = 1 << 1;

// Functions below the first screen, without tabs, runs of blanks or "alpha":
// no command of the table changes them all, and no paint or styling after the
// command reaches them, so their fold data is what the edit itself left.
std::string FunctionsBelowTheScreen() {
    std::string text;
    for (int n = 0; n < 60; ++n)
        text += "\nint f" + std::to_string(n) + "(void)\n{\nreturn " + std::to_string(n) + ";\n}\n";
    return text;
}

// Lines 7 to 10 hold every tab, trailing blank and "alpha"; lines 2, 8 and 15
// get bookmarks.
const std::string kSource =
    "int first(void)\n"
    "{\n"
    "    return 1;\n"
    "}\n"
    "\n"
    "int middle(int alpha)\n"
    "{\n"
    "\tif (alpha > 0) {  \t\n"
    "\t\treturn alpha * 2;   \n"
    "\t}\n"
    "    return alpha;\n"
    "}\n"
    "\n"
    "int last(void)\n"
    "{\n"
    "    return 3;\n"
    "}\n" +
    FunctionsBelowTheScreen();

std::string ReplaceEvery(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
    return text;
}

std::string EachLine(const std::string& text, const std::function<std::string(std::string)>& change) {
    std::istringstream in(text);
    std::string out, line;
    while (std::getline(in, line)) out += change(line) + "\n";
    return out;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string TabsToSpaces(const std::string& line) {
    std::string out;
    for (char c : line) {
        if (c == '\t')
            out.append(4 - out.size() % 4, ' ');
        else
            out += c;
    }
    return out;
}

// What the fold store holds for a line, as text, to compare stores.
std::string FoldLine(component::LineFoldData& data, int line) {
    std::string s = std::to_string(data.GetFoldStartPos(line)) + "/" + std::to_string(data.GetFoldKind(line));
    if (const auto* ends = data.GetFoldEnds(line))
        for (const auto& node : *ends)
            s += " " + std::to_string(node.key) + ":" + std::to_string(node.value) + (node.expanded ? "+" : "-");
    return s;
}

class BulkEditTest : public SearchUiTest {
public:
    // For the cases' steps.
    using SearchUiTest::Command;
    using SearchUiTest::ReplacePage;

protected:
    CQuilletEditorView* OpenStyled(const std::string& name, const std::string& text) {
        CQuilletEditorView* v = OpenView(name, text);
        if (v) {
            v->GetCtrl().SendMessage(SCI_COLOURISE, 0, -1);
            qtest::PumpEvents();
        }
        return v;
    }
    std::vector<int> BookmarkLines(CQuilletEditorView* v) {
        std::vector<int> lines;
        for (TALBOOKMARK* record : v->GetBookmarks()) lines.push_back(record->line - 1);
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    std::vector<int> MarkedLines(CQuilletEditorView* v) {
        std::vector<int> lines;
        for (int line = 0; line < v->GetCtrl().GetLineCount(); ++line)
            if (v->GetCtrl().SendMessage(SCI_MARKERGET, static_cast<uptr_t>(line)) & kBookmarkBit) lines.push_back(line);
        return lines;
    }
    wxString TabText(CQuilletEditorView* v) {
        wxAuiNotebook* tabs = Frame()->GetClientWindow();
        const int page = tabs->GetPageIndex(v->GetFrame());
        return page >= 0 ? tabs->GetPageText(static_cast<size_t>(page)) : wxString();
    }
};

TEST_F(BulkEditTest, CommandsKeepBookmarksFoldsAndModifiedStateAndUndoInOneStep) {
    const struct Case {
        const char* name;
        std::function<void(BulkEditTest&, CQuilletEditorView*)> run;
        std::string expected;
        std::vector<int> bookmarks;
    } cases[] = {
        {"Replace All",
         [](BulkEditTest& t, CQuilletEditorView*) {
             t.Command(cmd::ID_REPLACE);
             DlgReplace* page = t.ReplacePage();
             ASSERT_NE(page, nullptr);
             page->FindWhatBox()->ChangeValue("alpha");
             page->ReplaceWithBox()->ChangeValue("value");
             page->OnFindWhatChanged();
             page->OnReplaceAll();
             qtest::PumpEvents();
         },
         ReplaceEvery(kSource, "alpha", "value"), {2, 8, 15}},
        {"Replace All adding lines",
         [](BulkEditTest& t, CQuilletEditorView*) {
             t.Command(cmd::ID_REPLACE);
             DlgReplace* page = t.ReplacePage();
             ASSERT_NE(page, nullptr);
             page->FindWhatBox()->ChangeValue("alpha");
             page->ReplaceWithBox()->ChangeValue("a\\nb");
             page->RegularExpressionBox()->SetValue(true);
             page->OnRegularExpressionClicked();
             page->OnFindWhatChanged();
             page->OnReplaceAll();
             qtest::PumpEvents();
         },
         // The marked line 8 is split at its match: the bookmark stays on its first part.
         ReplaceEvery(kSource, "alpha", "a\nb"), {2, 10, 19}},
        {"Tabs to Spaces",
         [](BulkEditTest& t, CQuilletEditorView* v) {
             v->GetStc()->SetTabWidth(4);
             t.Command(cmd::ID_TAB_TO_SPACES);
         },
         EachLine(kSource, TabsToSpaces), {2, 8, 15}},
        {"Spaces to Tabs", [](BulkEditTest& t, CQuilletEditorView*) { t.Command(cmd::ID_SPACES_TO_TAB); },
         ReplaceEvery(kSource, "    ", "\t"), {2, 8, 15}},
        {"Upper Case of the document", [](BulkEditTest& t, CQuilletEditorView*) { t.Command(cmd::ID_UPPER_CASE); },
         Upper(kSource), {2, 8, 15}},
        {"Upper Case of a selection",
         [](BulkEditTest& t, CQuilletEditorView* v) {
             v->GetCtrl().SetSel(v->GetCtrl().PositionFromLine(5), v->GetCtrl().PositionFromLine(11));
             t.Command(cmd::ID_UPPER_CASE);
         },
         kSource.substr(0, kSource.find("int middle")) +
             Upper(kSource.substr(kSource.find("int middle"), kSource.find("}\n\nint last") - kSource.find("int middle"))) +
             kSource.substr(kSource.find("}\n\nint last")),
         {2, 8, 15}},
        {"Trim Trailing Spaces", [](BulkEditTest& t, CQuilletEditorView*) { t.Command(cmd::ID_TRIM_TRAILING_SPACES); },
         EachLine(kSource,
                  [](std::string line) {
                      while (!line.empty() && line.back() == ' ') line.pop_back();
                      return line;
                  }),
         {2, 8, 15}},
        {"Line Ends to Dos", [](BulkEditTest& t, CQuilletEditorView*) { t.Command(cmd::ID_EOL_DOS); },
         ReplaceEvery(kSource, "\n", "\r\n"), {2, 8, 15}},
    };
    m_framePrompt.answer = wxID_YES;  // "Convert whole document to uppercase?"
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "bulk" + std::to_string(n++) + ".c";
        CQuilletEditorView* v = OpenStyled(name, kSource);
        ASSERT_NE(v, nullptr);
        // The same text as the command should leave it, fully coloured and folded:
        // its fold store is what the edited store must hold.
        CQuilletEditorView* reference = OpenStyled("ref" + name, c.expected);
        ASSERT_NE(reference, nullptr);
        m_app->OpenDocumentFile(wxString::FromUTF8(Path(name)));  // back to the document under test
        qtest::PumpEvents();
        for (int line : {2, 8, 15}) {
            v->GetCtrl().SetSel(v->GetCtrl().PositionFromLine(line), v->GetCtrl().PositionFromLine(line));
            Command(cmd::ID_TOGGLE_BOOKMARK);
        }
        ASSERT_EQ(BookmarkLines(v), (std::vector<int>{2, 8, 15}));
        EXPECT_EQ(TabText(v).Find('*'), wxNOT_FOUND);

        c.run(*this, v);
        EXPECT_EQ(Text(v), c.expected);
        EXPECT_EQ(BookmarkLines(v), c.bookmarks);
        EXPECT_EQ(MarkedLines(v), c.bookmarks);
        EXPECT_TRUE(v->GetDocument()->IsModified());
        EXPECT_NE(TabText(v).Find('*'), wxNOT_FOUND) << TabText(v);

        // Lines before and after the changed ones keep their fold data, moved
        // with the text; the changed ones are folded again when styled.
        component::LineFoldData& edited = v->GetCtrl().FoldData();
        component::LineFoldData& fresh = reference->GetCtrl().FoldData();
        const int lines = v->GetCtrl().GetLineCount();
        ASSERT_EQ(lines, reference->GetCtrl().GetLineCount());
        const std::string after = Text(v);
        const auto front = std::mismatch(kSource.begin(), kSource.end(), after.begin(), after.end());
        const auto back = std::mismatch(kSource.rbegin(), kSource.rend(), after.rbegin(), after.rend());
        const int firstChanged = v->GetCtrl().LineFromPosition(static_cast<int>(front.second - after.begin()));
        const int lastChanged = v->GetCtrl().LineFromPosition(static_cast<int>(after.rend() - back.second));
        for (int line = 0; line < lines; ++line) {
            if (line >= firstChanged && line <= lastChanged) continue;
            EXPECT_EQ(FoldLine(edited, line), FoldLine(fresh, line)) << "line " << line;
        }
        v->GetCtrl().SendMessage(SCI_COLOURISE, 0, -1);
        qtest::PumpEvents();
        for (int line = 0; line < lines; ++line) EXPECT_EQ(FoldLine(edited, line), FoldLine(fresh, line)) << "line " << line;

        // One Undo gives the text, the bookmarks and the saved state back.
        Command(cmd::ID_EDIT_UNDO);
        EXPECT_EQ(Text(v), kSource);
        EXPECT_EQ(BookmarkLines(v), (std::vector<int>{2, 8, 15}));
        EXPECT_EQ(MarkedLines(v), (std::vector<int>{2, 8, 15}));
        EXPECT_FALSE(v->GetDocument()->IsModified());
        EXPECT_EQ(TabText(v).Find('*'), wxNOT_FOUND) << TabText(v);
        Command(cmd::ID_EDIT_REDO);
        EXPECT_EQ(Text(v), c.expected);
        EXPECT_EQ(BookmarkLines(v), c.bookmarks);
        Frame()->CloseAllDocuments();
        qtest::PumpEvents();
    }
}

}  // namespace
