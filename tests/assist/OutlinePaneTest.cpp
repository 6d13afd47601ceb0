// The Outline pane over real ctags runs: the trees of C++, Java and Python
// files, the pane's toolbar commands and what they store per document, and the
// markup tree.
#include "core/CommandIds.h"
#include "mainframe/PanOutline.h"
#include "tests/assist/AssistFixture.h"

#include <wx/aui/tabmdi.h>
#include <wx/toolbar.h>

namespace assisttest {
namespace {

class OutlineTest : public AssistTest {
protected:
    void SetUp() override {
        AssistTest::SetUp();
        // The Outline's tab sits behind the Explorer's until it is clicked.
        ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OUTLINE));
    }
    PanOutline* Pane() const { return GetMainFrame()->m_panOutline; }

    // The tree below `item` as "label{child,child}" in the order shown.
    std::string Dump(const wxTreeItemId& item) const {
        wxTreeCtrl* tree = Pane()->GetTree();
        std::string text;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie)) {
            if (!text.empty()) text += ",";
            text += tree->GetItemText(child).utf8_string();
            if (tree->ItemHasChildren(child)) text += "{" + Dump(child) + "}";
        }
        return text;
    }
    std::string Dump() const { return Dump(Pane()->GetTree()->GetRootItem()); }
    // The element tree of a markup file fills in after the file was read.
    bool WaitForTree() const {
        return qtest::PumpUntil([this] { return !Pane()->IsBuilding(); });
    }
    static int CountChildren(wxTreeCtrl* tree, const wxTreeItemId& item) {
        int n = 0;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            ++n;
        return n;
    }

    // A click on a tool of the pane's toolbar.
    void Tool(int command) {
        wxToolBar* bar = Pane()->GetToolBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->FindById(CommandToWxId(command)), nullptr) << command;
        wxCommandEvent event(wxEVT_TOOL, CommandToWxId(command));
        event.SetEventObject(bar);
        bar->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    // The radio marks of the toolbar as the pane's update handlers set them.
    bool Marked(int command) {
        wxToolBar* bar = Pane()->GetToolBar();
        bar->UpdateWindowUI();
        return bar->GetToolState(CommandToWxId(command));
    }
    DocumentTags& Tags(CQuilletEditorView* view) { return view->GetQuilletDoc()->GetDocumentTags(); }
};

TEST_F(OutlineTest, ClassesMembersAndFunctionsOfThreeLanguagesGroupedAndSortedByName) {
    struct Case {
        const char* file;
        const char* text;
        const char* tree;
    };
    const Case cases[] = {
        {"src/shape.cpp",
         "#define LIMIT 4\n"
         "int helper(int a) { return a; }\n"
         "class Shape {\n"
         "public:\n"
         "    int area();\n"
         "    int width;\n"
         "    class Part { void fit() {} };\n"
         "};\n"
         "int Shape::area() { return width; }\n"
         "struct Point { int x; };\n",
         // Nested C++ names sort by their whole qualified text; struct members
         // stay at the top (only classes and enumerations hold members).
         "LIMIT (macro definition, 1),Point (structure name, 10),"
         "Shape (class, 3){Part (class, 7){fit (method, 7)},area (method, 9),width (field, 6)},"
         "helper (method, 2),x (field, 10)"},
        {"src/Shapes.java",
         "package geo;\n"
         "\n"
         "public class Shapes {\n"
         "    private int count;\n"
         "    public int area() { return 0; }\n"
         "    static class Inner {\n"
         "        void zoom() {}\n"
         "        int alpha;\n"
         "    }\n"
         "    enum Color { RED, GREEN }\n"
         "}\n",
         // Dotted names sort by their last part.
         "Shapes (class, 3){Color (enumeration, 10){GREEN (enumerator, 10),RED (enumerator, 10)},"
         "Inner (class, 6){alpha (field, 8),zoom (method, 7)},area (method, 5),count (field, 4)},"
         "geo (package, 1)"},
        {"src/tool.py",
         "import os\n"
         "\n"
         "LIMIT = 3\n"
         "\n"
         "class Greeter:\n"
         "    def hello(self):\n"
         "        pass\n"
         "    def bye(self):\n"
         "        pass\n"
         "\n"
         "def main():\n"
         "    pass\n",
         "Greeter (class, 5){bye (method, 8),hello (method, 6)},LIMIT (variable definition, 3),main (method, 11)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_NE(Open(WriteFile(c.file, c.text)), nullptr);
        ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_CTAGS);
        EXPECT_EQ(Dump(), c.tree);
    }
    // Qualified record texts.
    wxTreeCtrl* tree = Pane()->GetTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId greeter = tree->GetFirstChild(tree->GetRootItem(), cookie);
    wxTreeItemIdValue inner;
    EXPECT_EQ(Pane()->GetRecord(tree->GetFirstChild(greeter, inner))->text, "Greeter.bye");
}

TEST_F(OutlineTest, ToolbarViewsAndExpansionAreKeptPerDocument) {
    CQuilletEditorView* cpp = Open(WriteFile("a/shape.cpp",
                                             "class Shape {\n"
                                             "    int width;\n"
                                             "    int area() { return width; }\n"
                                             "};\n"
                                             "int zeta() { return 0; }\n"
                                             "int alpha;\n"));
    ASSERT_NE(cpp, nullptr);
    ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_CTAGS);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_SORT_BY_NAME));
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_EXPAND_ALL));

    Tool(cmd::ID_OUTLINE_SORT_BY_SOURCE);
    EXPECT_EQ(Dump(), "Shape (class, 1){width (field, 2),area (method, 3)},zeta (method, 5),alpha (variable definition, 6)");
    EXPECT_EQ(Tags(cpp).viewType, PanOutline::VIEW_BY_SOURCE);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_SORT_BY_SOURCE));
    EXPECT_FALSE(Marked(cmd::ID_OUTLINE_SORT_BY_NAME));

    Tool(cmd::ID_OUTLINE_SORT_BY_TYPE);
    EXPECT_EQ(Dump(), "Shape (class, 1){width (field, 2),area (method, 3)},zeta (method, 5),alpha (variable definition, 6)");
    EXPECT_EQ(Tags(cpp).viewType, PanOutline::VIEW_BY_TYPE);

    // Classified: one folder per kind, built anew by a refresh.
    Tool(cmd::ID_OUTLINE_CLASSIFIED_VIEW);
    EXPECT_EQ(Tags(cpp).viewType, PanOutline::VIEW_CLASSIFIED);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_CLASSIFIED_VIEW));
    EXPECT_EQ(Dump(), "class{Shape (class, 1)},field{width (field, 2)},method{area (method, 3),zeta (method, 5)},"
                      "variable definition{alpha (variable definition, 6)}");
    wxTreeCtrl* tree = Pane()->GetTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId folder = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(Pane()->GetRecord(folder)->line, -1);
    Pane()->GotoItem(folder);   // a folder has no line: nothing moves
    EXPECT_EQ(CaretLine(cpp), 0);

    // Leaving the classified view rebuilds the plain tree.
    Tool(cmd::ID_OUTLINE_SORT_BY_NAME);
    EXPECT_EQ(Dump(), "Shape (class, 1){area (method, 3),width (field, 2)},alpha (variable definition, 6),zeta (method, 5)");

    Tool(cmd::ID_OUTLINE_COLLAPSE_ALL);
    const wxTreeItemId shape = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_FALSE(tree->IsExpanded(shape));
    EXPECT_FALSE(Tags(cpp).expanded);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_COLLAPSE_ALL));
    EXPECT_FALSE(Marked(cmd::ID_OUTLINE_EXPAND_ALL));

    // Another document has its own view; coming back restores this one's.
    CQuilletEditorView* py = Open(WriteFile("a/tool.py", "class Greeter:\n    def hello(self):\n        pass\n"));
    ASSERT_NE(py, nullptr);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_SORT_BY_NAME));
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_EXPAND_ALL));
    Tool(cmd::ID_OUTLINE_SORT_BY_SOURCE);
    EXPECT_EQ(Tags(py).viewType, PanOutline::VIEW_BY_SOURCE);
    EXPECT_EQ(Tags(cpp).viewType, PanOutline::VIEW_BY_NAME);

    wxDynamicCast(cpp->GetFrame(), wxAuiMDIChildFrame)->Activate();
    qtest::PumpEvents();
    Tool(cmd::ID_REFRESH_OUTLINE);
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_COLLAPSE_ALL));
    EXPECT_TRUE(Marked(cmd::ID_OUTLINE_SORT_BY_NAME));
    EXPECT_FALSE(tree->IsExpanded(tree->GetFirstChild(tree->GetRootItem(), cookie)));
}

TEST_F(OutlineTest, AFailedCtagsRunEmptiesThePane) {
    CQuilletEditorView* first = Open(WriteFile("f/first.cpp", "\n\n\n\nint first() { return 1; }\n"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_CTAGS);
    ASSERT_EQ(Dump(), "first (method, 5)");
    // The pane started empty: the tree it shows now fills it below the toolbar.
    const wxSize client = Pane()->GetClientSize();
    const int top = Pane()->GetToolBar()->GetSize().y;
    ASSERT_GT(client.y, top);
    EXPECT_TRUE(Pane()->GetTree()->IsShown());
    EXPECT_EQ(Pane()->GetTree()->GetRect(), wxRect(0, top, client.x, client.y - top));

    // ctags fails on the next document: the first one's outline must go, so
    // that none of its nodes can move the new document's caret.
    GetAppSettings()->SetCtagsExecutionPath("/bin/false");
    CQuilletEditorView* second = Open(WriteFile("f/second.cpp", "int second() { return 2; }\n"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Pane()->GetMode(), PanOutline::MODE_EMPTY);
    EXPECT_EQ(Dump(), "");
    EXPECT_FALSE(Pane()->GetTree()->IsShown());
    EXPECT_EQ(CaretLine(second), 0);
}

TEST_F(OutlineTest, HeadersUnicodeNamesAndUcs2DocumentsHaveTheirOutline) {
    // A system header: many macros and typedefs.
    if (wxFileExists("/usr/include/stdio.h")) {
        ASSERT_NE(Open("/usr/include/stdio.h"), nullptr);
        ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_CTAGS);
        EXPECT_NE(Dump().find("EOF (macro definition, "), std::string::npos);
        EXPECT_NE(Dump().find("fpos_t (typedef, "), std::string::npos);
    }

    // A class whose name is not ASCII still holds its members.
    ASSERT_NE(Open(WriteFile("u/uni.py", "class Größe:\n    def maß(self):\n        pass\n")), nullptr);
    EXPECT_EQ(Dump(), "Größe (class, 1){maß (method, 2)}");

    // A UCS-2 document is handed to ctags as UTF-8.
    const std::u16string source = u"class Wide:\n    def narrow(self):\n        pass\n";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : source) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    ASSERT_NE(Open(WriteFile("u/wide.py", bytes)), nullptr);
    EXPECT_EQ(Dump(), "Wide (class, 1){narrow (method, 2)}");
}

TEST_F(OutlineTest, MarkupTreesAreShownExpandedAndDeepNestingIsCapped) {
    ASSERT_NE(Open(WriteFile("m/doc.xml",
                             "<?xml version=\"1.0\"?>\n<!-- <fake> -->\n<root a=\"x>y\">\n  <child>\n    <leaf/>\n"
                             "  </child>\n  <![CDATA[<nope>]]>\n  <other/>\n</root>\n")),
              nullptr);
    ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_XML);
    ASSERT_TRUE(WaitForTree());
    EXPECT_EQ(Dump(), "root{child{leaf},other}");
    wxTreeCtrl* tree = Pane()->GetTree();
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_TRUE(tree->IsExpanded(root));
    EXPECT_EQ(Pane()->GetRecord(root)->line, 3);
    EXPECT_NE(Pane()->GetToolBar()->FindById(CommandToWxId(cmd::ID_OUTLINE_COLLAPSE_ALL_XML)), nullptr);
    Tool(cmd::ID_OUTLINE_COLLAPSE_ALL_XML);
    EXPECT_FALSE(tree->IsExpanded(root));

    // Far deeper than any stack would take element by element (and never closed),
    // also behind markup that the parser ends sooner than a quick count would.
    auto repeat = [](const std::string& text, int count) {
        std::string out;
        for (int i = 0; i < count; ++i) out += text;
        return out;
    };
    const std::string deepFiles[] = {
        repeat("<a>\n", 200000),  // a line each: a longer line opens in the hex view
        "<?xml version=\"1.0\"?>\n<?x>" + repeat("<a>", 60000) + "?>",
        repeat("</x>", 60000) + repeat("<a>", 60000),
        "<!DOCTYPE x [ >" + repeat("<a>", 60000) + "]>",
    };
    int n = 0;
    for (const std::string& deep : deepFiles) {
        SCOPED_TRACE(deep.substr(0, 20));
        ASSERT_NE(Open(WriteFile("m/deep" + std::to_string(++n) + ".xml", deep)), nullptr);
        ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_XML);
        ASSERT_TRUE(WaitForTree());
        int depth = 0;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetFirstChild(item, cookie))
            ++depth;
        EXPECT_GT(depth, 10);
        EXPECT_LE(depth, PanOutline::kMaxXmlDepth);
    }
}

// An element with tens of thousands of attributes (n*n for the parser) is left
// out of the tree with what follows it; what comes before is shown.
TEST_F(OutlineTest, AnElementWithTooManyAttributesEndsTheMarkupTree) {
    std::string wide = "<wide";
    for (int i = 0; i < 80000; ++i) wide += "\n a" + std::to_string(i) + "=\"v\"";  // a line each, as above
    wide += "/>";
    ASSERT_NE(Open(WriteFile("m/wide.xml", "<?xml version=\"1.0\"?>\n<root>\n  <first/>\n  " + wide +
                                              "\n  <after/>\n</root>\n")),
              nullptr);
    ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_XML);
    ASSERT_TRUE(WaitForTree());
    EXPECT_EQ(Dump(), "root{first}");
}

// A file with more elements or symbols than the pane shows: the tree stops at
// the bound and its last item says so, whatever the sort. The element tree is
// built after the Refresh button has returned, in slices, the window's events
// handled meanwhile.
TEST_F(OutlineTest, LargeFilesAreCutWithANoticeAndTheMarkupTreeIsBuiltAfterTheCommand) {
    const int more = PanOutline::kMaxItems + 500;
    std::string xml = "<?xml version=\"1.0\"?>\n<root>\n";
    for (int i = 0; i < more; ++i) xml += i % 2 ? "  <a/>\n" : "  <b><c/></b>\n";
    xml += "</root>\n";
    ASSERT_NE(Open(WriteFile("big/flat.xml", xml)), nullptr);
    ASSERT_TRUE(WaitForTree());

    // An event that waits while the command runs is handled before the tree is whole.
    bool answeredWhileBuilding = false;
    Pane()->CallAfter([&] { answeredWhileBuilding = Pane()->IsBuilding(); });
    wxToolBar* bar = Pane()->GetToolBar();
    wxCommandEvent refresh(wxEVT_TOOL, CommandToWxId(cmd::ID_OUTLINE_REFRESH_XML));
    refresh.SetEventObject(bar);
    bar->ProcessWindowEvent(refresh);
    wxTreeCtrl* tree = Pane()->GetTree();
    EXPECT_TRUE(Pane()->IsBuilding());
    EXPECT_EQ(tree->GetCount(), 0u);
    ASSERT_TRUE(WaitForTree());
    EXPECT_TRUE(answeredWhileBuilding);
    EXPECT_EQ(static_cast<int>(tree->GetCount()), PanOutline::kMaxItems + 1);
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(tree->GetItemText(root), "root");
    EXPECT_TRUE(tree->IsExpanded(root));
    const wxTreeItemId notice = tree->GetLastChild(tree->GetRootItem());
    EXPECT_EQ(tree->GetItemText(notice), PanOutline::CutNotice());
    EXPECT_EQ(tree->GetItemText(notice), "The outline was stopped after 10000 items.");
    EXPECT_EQ(Pane()->GetRecord(notice), nullptr);

    std::string source;
    for (int i = 0; i < more; ++i) source += "int f" + std::to_string(more - i) + "(void) { return 0; }\n";
    ASSERT_NE(Open(WriteFile("big/many.c", source)), nullptr);
    ASSERT_EQ(Pane()->GetMode(), PanOutline::MODE_CTAGS);
    for (int command : {cmd::ID_OUTLINE_SORT_BY_NAME, cmd::ID_OUTLINE_SORT_BY_TYPE, cmd::ID_OUTLINE_SORT_BY_SOURCE}) {
        SCOPED_TRACE(command);
        Tool(command);
        EXPECT_EQ(CountChildren(tree, tree->GetRootItem()), PanOutline::kMaxItems + 1);
        EXPECT_EQ(tree->GetItemText(tree->GetLastChild(tree->GetRootItem())), PanOutline::CutNotice());
    }
    // In source order the first symbols of the file are the ones shown.
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    EXPECT_EQ(Pane()->GetRecord(first)->line, 1);
}

}  // namespace
}  // namespace assisttest
