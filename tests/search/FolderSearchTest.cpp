// Folder searches: the walk, closed files searched in memory, a hit in a
// closed file opening it, string-only matching.
#include "SearchFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

using namespace searchtest;

namespace {

std::vector<std::string> Names(const std::vector<wxString>& paths, const std::string& root) {
    std::vector<std::string> names;
    for (const wxString& p : paths) names.push_back(p.utf8_string().substr(root.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(SearchTest, FolderWalkSkipsLoopsFifosAndFilteredTypes) {
    WriteFile("src/a.cpp", "foo");
    WriteFile("src/B.CPP", "foo");
    WriteFile("src/notes.txt", "foo");
    WriteFile("src/sub/c.cpp", "foo");
    ASSERT_EQ(::symlink(Path("src").c_str(), Path("src/sub/loop").c_str()), 0);   // a link back up
    ASSERT_EQ(::symlink(Path("src/sub").c_str(), Path("src/again").c_str()), 0);  // the same folder twice
    ASSERT_EQ(::mkfifo(Path("src/pipe.cpp").c_str(), 0600), 0);                   // would block if opened
    ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("src/dangling.cpp").c_str()), 0);
    WriteFile("src/data.cpp", std::string("foo\0\x01\x02", 6));                  // binary: never searched

    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("src");
    o.includeSubfolders = 1;
    o.fileTypes = "*.cpp";
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, true);
    // The sub-folder is walked once, by whichever name the walk meets first.
    std::vector<std::string> names = Names(engine.GetFileTargets(), Path("src"));
    const auto c = std::find_if(names.begin(), names.end(),
                                [](const std::string& n) { return n == "sub/c.cpp" || n == "again/c.cpp"; });
    ASSERT_NE(c, names.end());
    names.erase(c);
    EXPECT_EQ(names, (std::vector<std::string>{"B.CPP", "a.cpp", "data.cpp"}));

    // Without sub-folders only the top level.
    engine.ClearTargets();
    engine.CollectFolderFiles(o.lookIn + "/", false);
    EXPECT_EQ(Names(engine.GetFileTargets(), Path("src")), (std::vector<std::string>{"B.CPP", "a.cpp", "data.cpp"}));

    // Find in Files over them lists three hits and never touches the FIFO.
    engine.ClearTargets();
    engine.CollectFolderFiles(o.lookIn, true);
    EXPECT_EQ(engine.FindInFiles(), 3);
}

TEST_F(SearchTest, OpenFilesOfAFolderAreSearchedInTheirViews) {
    WriteFile("d/closed.txt", "foo");
    CQuilletEditorView* v = Open("d/open.txt", "foo");
    v->GetCtrl().SetText(std::string("changed, not saved: foo foo"));
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    EXPECT_EQ(engine.GetViewTargets(), std::vector<TovView*>{v});
    EXPECT_EQ(engine.GetFileTargets(), std::vector<wxString>{P("d/closed.txt")});
    EXPECT_EQ(engine.FindInFiles(), 3);
}

TEST_F(SearchTest, AHitInAClosedFileOpensItAndTheNextIsFoundInItsView) {
    WriteFile("d/one.txt", "nothing");
    WriteFile("d/two.txt", "line\n  foo and foo\n");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    ASSERT_EQ(engine.GetFileTargetCount(), 2);
    engine.FindNext();
    auto* view = dynamic_cast<CQuilletEditorView*>(engine.GetHost().FindEditorViewByPath(P("d/two.txt")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SelStart(view), 7);
    // two.txt is a view target now, no longer a file target.
    EXPECT_EQ(std::count(engine.GetFileTargets().begin(), engine.GetFileTargets().end(), P("d/two.txt")), 0);
    EXPECT_EQ(engine.GetViewTargets(), std::vector<TovView*>{view});
    engine.FindNext();
    EXPECT_EQ(SelStart(view), 15);
    EXPECT_TRUE(prompt.reports.empty());
}

TEST_F(SearchTest, BackwardOverViewsAndFilesWithoutAMatch) {
    CQuilletEditorView* a = Open("a.txt", "none");
    CQuilletEditorView* b = Open("b.txt", "none");
    WriteFile("c.txt", "none");
    WriteFile("d.txt", "none");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.searchBackward = 1;
    engine.SetOptions(o);
    engine.AddViewTarget(a);
    engine.AddViewTarget(b);
    engine.AddFileTarget(P("c.txt"));
    engine.AddFileTarget(P("d.txt"));
    engine.FindNext();
    EXPECT_EQ(LastReport(), "No match found");
    EXPECT_EQ(prompt.reports.size(), 1u);
    EXPECT_EQ(engine.GetFileTargetCount(), 0);
}

TEST_F(SearchTest, StringOnlyFindsOccurrencesInsideQuotedStrings) {
    const struct {
        const char* name;
        const char* line;
        int singleQuote;
        int expected;   // position of the first reported occurrence, -1 none
    } rows[] = {
        {"inside a string", "x = \"a foo b\";", 0, 7},
        {"before the first quote", "foo = \"bar\";", 0, -1},
        {"between two strings", "f(\"a\", foo, \"b\")", 0, -1},
        {"in the second string", "f(\"foo\" + foo + \"foo\")", 0, 3},
        {"second string only", "g(\"x\", foo, \"y foo\")", 0, 15},
        {"escaped quotes around it", "s = \"\\\" foo \\\"\";", 0, 8},
        {"apostrophes only", "a = \"foo\"; b = 'foo';", 1, 16},
        {"regex characters are literal", "s = \"a.*b\" + \"axxb\";", 0, 5},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string text = std::string("first line\n") + r.line + "\nlast line";
        CQuilletEditorView* v = OpenActive("s.c", text);
        SearchOptions o = Find(std::string(r.name) == "regex characters are literal" ? "a.*b" : "foo");
        o.stringOnly = 1;
        o.singleQuote = r.singleQuote;
        int length = 0;
        TemporaryDocument closed;
        PrepareTemporaryDocument(closed, P("s.c"), 4);
        for (SearchDocument* doc : {static_cast<SearchDocument*>(new ViewSearchDocument(*v)),
                                    static_cast<SearchDocument*>(&closed)}) {
            const int pos = engine.FindInDocument(doc, o, &length, nullptr, -1, 65001, false);
            EXPECT_EQ(pos, r.expected < 0 ? -1 : r.expected + 11);
            if (doc != &closed) delete doc;
        }
        m_manager->CloseDocuments(true);
    }
}

TEST_F(SearchTest, StringOnlyOverManyRejectedLinesAndFromTheEnd) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "foo \"bar\" \n";
    text += "\"foo\"";
    CQuilletEditorView* v = OpenActive("big.c", text);
    SearchOptions o = Find("foo");
    o.stringOnly = 1;
    ViewSearchDocument doc(*v);
    int length = 0;
    EXPECT_EQ(engine.FindInDocument(&doc, o, &length, v, -1, 65001, false), static_cast<int>(text.size()) - 4);
    EXPECT_EQ(length, 3);
    v->GetCtrl().SetSel(static_cast<int>(text.size()), static_cast<int>(text.size()));
    EXPECT_EQ(engine.FindInDocument(&doc, o, &length, v, static_cast<int>(text.size()), 65001, false), -1);
    o.searchBackward = 1;
    EXPECT_EQ(engine.FindInDocument(&doc, o, &length, v, -1, 65001, false), static_cast<int>(text.size()) - 4);
}

namespace {

// An application that cannot open anything (the user declined a large file).
class RefusingHost : public DocManagerSearchHost {
public:
    int opens = 0;
    TovView* OpenDocumentFile(const wxString&) override {
        ++opens;
        return nullptr;
    }
};

}  // namespace

TEST_F(SearchTest, FindNextDoesNotStickOnAFileThatCannotBeShown) {
    WriteFile("d/a.txt", "foo");
    WriteFile("d/b.txt", "foo");
    RefusingHost host;
    engine.SetHost(&host);
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    engine.FindNext();
    EXPECT_EQ(host.opens, 2);
    EXPECT_EQ(LastReport(), "No match found");
    engine.FindNext();
    EXPECT_EQ(host.opens, 2);
    EXPECT_EQ(LastReport(), "No available document found");
    engine.SetHost(nullptr);
}
