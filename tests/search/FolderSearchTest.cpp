// Folder searches: the walk, closed files searched in memory, a hit in a
// closed file opening it, string-only matching.
#include "SearchFixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

using namespace searchtest;

namespace {

std::vector<std::string> Names(const std::vector<wxString>& paths, const std::string& root) {
    std::vector<std::string> names;
    for (const wxString& p : paths) names.push_back(p.utf8_string().substr(root.size() + 1));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST_F(SearchTest, FolderWalkNeverLeavesTheFolderAndTakesAFileOnce) {
    WriteFile("src/a.cpp", "foo");
    WriteFile("src/B.CPP", "foo");
    WriteFile("src/notes.txt", "foo");
    WriteFile("src/sub/c.cpp", "foo");
    WriteFile("outside/secret.cpp", "foo");
    WriteFile("outside/lib/d.cpp", "foo");
    ASSERT_EQ(::symlink(Path("src").c_str(), Path("src/sub/loop").c_str()), 0);   // a link back up
    ASSERT_EQ(::symlink(Path("src/sub").c_str(), Path("src/again").c_str()), 0);  // the same folder twice
    ASSERT_EQ(::symlink("../outside", Path("src/vendor").c_str()), 0);             // a folder outside
    ASSERT_EQ(::symlink(Path("outside/secret.cpp").c_str(), Path("src/secret.cpp").c_str()), 0);
    ASSERT_EQ(::symlink("a.cpp", Path("src/alias.cpp").c_str()), 0);              // a file inside, met anyway
    ASSERT_EQ(::symlink("sub/c.cpp", Path("src/deep.cpp").c_str()), 0);           // one in a sub-folder
    ASSERT_EQ(::symlink("sub/c.cpp", Path("src/deep2.cpp").c_str()), 0);          // the same again
    ASSERT_EQ(::mkfifo(Path("src/pipe.cpp").c_str(), 0600), 0);                   // would block if opened
    ASSERT_EQ(::symlink(Path("nowhere").c_str(), Path("src/dangling.cpp").c_str()), 0);
    WriteFile("src/data.cpp", std::string("foo\0\x01\x02", 6));                  // binary: never searched

    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("src");
    o.includeSubfolders = 1;
    o.fileTypes = "*.cpp";
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, true);
    // Every file inside once, under its own name; nothing outside.
    EXPECT_EQ(Names(engine.GetFileTargets(), Path("src")),
              (std::vector<std::string>{"B.CPP", "a.cpp", "data.cpp", "sub/c.cpp"}));

    // Without sub-folders the walk does not meet sub/c.cpp: the links to it
    // give it once, by its own path.
    engine.ClearTargets();
    engine.CollectFolderFiles(o.lookIn + "/", false);
    EXPECT_EQ(Names(engine.GetFileTargets(), Path("src")),
              (std::vector<std::string>{"B.CPP", "a.cpp", "data.cpp", "sub/c.cpp"}));

    // Find in Files over them lists three hits and never touches the FIFO; the
    // walk on the search's own thread takes the same files.
    engine.ClearTargets();
    engine.CollectFolderFiles(o.lookIn, true);
    EXPECT_EQ(engine.FindInFiles(), 3);
    engine.ClearTargets();
    engine.SetFolderTarget(o.lookIn, true);
    EXPECT_EQ(engine.FindInFiles(), 3);
    std::vector<std::string> searched;
    for (const wxString& f : output.files) searched.push_back(f.utf8_string());
    std::sort(searched.begin(), searched.end());
    EXPECT_EQ(searched, (std::vector<std::string>{Path("src/B.CPP"), Path("src/a.cpp"), Path("src/sub/c.cpp")}));
}

TEST_F(SearchTest, FindInFilesReadsAsOneThreadWouldGiveItWhateverTheThreads) {
    // Files in nested folders, some without a hit, a large one early in the
    // walk (its searcher finishes last), lines shared by several hits.
    for (int i = 0; i < 120; ++i) {
        std::string text;
        for (int k = 0; k < i % 4; ++k) text += "line " + std::to_string(k) + " foo and foo\n";
        if (i == 3) text += std::string(4 << 20, 'x') + " foo\n";
        WriteFile("t/d" + std::to_string(i % 5) + "/e" + std::to_string(i % 3) + "/f" + std::to_string(i) + ".txt",
                  text + "end\n");
    }
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("t");
    o.includeSubfolders = 1;
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, true);
    const std::vector<wxString> walk = engine.GetFileTargets();
    ASSERT_EQ(walk.size(), 120u);

    std::vector<wxString> first;
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        engine.ClearTargets();
        engine.SetFolderTarget(o.lookIn, true);
        engine.SetSearchThreads(threads);
        EXPECT_EQ(engine.FindInFiles(), 2 * (0 + 1 + 2 + 3) * 30 + 1);
        // The files come in the order of the walk.
        std::vector<wxString> expected;
        for (const wxString& f : walk)
            if (std::find(output.files.begin(), output.files.end(), f) != output.files.end()) expected.push_back(f);
        EXPECT_EQ(output.files, expected);
        std::vector<wxString> rows(output.rows.begin(), output.rows.end() - 1);   // the summary tells the time
        if (first.empty())
            first = rows;
        else
            EXPECT_EQ(rows, first);
    }
    // Lines and columns of a line holding two hits.
    EXPECT_NE(std::find(first.begin(), first.end(), "\"" + P("t/d2/e1/f7.txt") + "\"(3,16):line 2 foo and foo"),
              first.end());
}

TEST_F(SearchTest, FindInFilesLeavesTheEventLoopFreeAndCanBeCancelled) {
    for (int i = 0; i < 60; ++i) WriteFile("t/f" + std::to_string(i) + ".txt", "a foo\n");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("t");
    engine.SetOptions(o);
    engine.SetFolderTarget(o.lookIn, false);
    engine.StartFindInFiles();
    // The results come through the event loop; until then the search runs.
    EXPECT_TRUE(engine.IsFindInFilesRunning());
    EXPECT_TRUE(output.running);
    ASSERT_TRUE(qtest::PumpUntil([&] { return !output.running; }));
    EXPECT_FALSE(engine.IsFindInFilesRunning());
    EXPECT_EQ(output.records.size(), 61u);
    EXPECT_TRUE(output.rows.back().StartsWith("60 occurrence(s) have been found. Completed in ")) << output.rows.back();

    // Cancelled at once: the summary says so, and wake-ups still on their way
    // change nothing.
    engine.SetSearchThreads(1);
    engine.StartFindInFiles();
    engine.CancelFindInFiles();
    EXPECT_FALSE(engine.IsFindInFilesRunning());
    EXPECT_FALSE(output.running);
    EXPECT_TRUE(output.rows.back().Contains("have been found. Cancelled after ")) << output.rows.back();
    const std::vector<wxString> rows = output.rows;
    qtest::PumpEvents();
    EXPECT_EQ(output.rows, rows);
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

TEST_F(SearchTest, FindInFilesOverArbitraryBytesKeepsEveryHitInsideItsText) {
    // Random files of line ends, tabs, UTF-8 and broken UTF-8, marks and very
    // long lines: every hit lies inside the text of the file it names, on
    // the line its row names, and every run ends.
    std::mt19937 random(4404);
    const std::vector<std::string> pieces = {
        "a", "ab", "\t", "\r", "\n", "\r\n", " ", "\xC3\xA9", "\xE2\x80\xA9", "\xC3", "\xA9", "\xFF",
        "\xEF\xBB\xBF", "\xFE\xFF", "\"", "'", "\\", "x", "y", "z", std::string(1500, 'b'),
    };
    for (int i = 0; i < 60; ++i) {
        std::string bytes;
        const int n = static_cast<int>(random() % 300);
        for (int k = 0; k < n; ++k) bytes += pieces[random() % pieces.size()];
        WriteFile("r/f" + std::to_string(i) + ".txt", bytes);
    }
    struct Pattern {
        const char* text;
        int regularExpression;
        int stringOnly;
    };
    for (const Pattern& pattern : {Pattern{"a", 0, 0}, Pattern{"ab", 0, 0}, Pattern{"\\w+|\\s", 1, 0},
                                   Pattern{"a", 0, 1}, Pattern{"[^a]$", 1, 0}}) {
        SCOPED_TRACE(pattern.text);
        SearchOptions o = Find(pattern.text, SEARCH_SCOPE_FOLDER);
        o.regularExpression = pattern.regularExpression;
        o.stringOnly = pattern.stringOnly;
        o.lookIn = P("r");
        engine.SetOptions(o);
        engine.ClearTargets();
        engine.SetFolderTarget(o.lookIn, false);
        const int hits = engine.FindInFiles();
        EXPECT_GT(hits, 0);
        ASSERT_EQ(output.records.size(), static_cast<size_t>(hits) + 1);
        TemporaryDocument d;
        for (size_t k = 1; k < output.records.size(); ++k) {
            const OutputSearchLine& r = output.records[k];
            if (d.GetPath() != r.filePath) PrepareTemporaryDocument(d, r.filePath, 4);
            ASSERT_GE(r.hitPosition, 0);
            ASSERT_LE(r.hitPosition + r.hitLength, static_cast<int>(d.Text().size())) << output.rows[k];
            const wxString row = output.rows[k];
            const int line = wxAtoi(row.AfterFirst('(').BeforeFirst(','));
            EXPECT_EQ(line, d.LineFromPosition(r.hitPosition) + 1) << row;
        }
    }
}

namespace {

// The height of the memory held since the last call, in bytes (the kernel's
// high-water mark is set back to what is held now).
long long PeakSinceLast() {
    long long peak = 0;
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0) peak = std::atoll(line.c_str() + 6) * 1024;
    }
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

long long Resident() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

// Binary data is told by a file's first block: large files of zeros are never
// read whole, however many threads search them; a text file with a zero byte
// past its first block is searched as text.
TEST_F(SearchTest, BinaryFilesAreToldByTheirFirstBlockAndNeverReadWhole) {
    for (int i = 0; i < 4; ++i) {
        const std::string path = WriteFile("z/zeros" + std::to_string(i) + ".dat", std::string(1, '\0'));
        std::filesystem::resize_file(path, 256u << 20);   // sparse: no disk taken
    }
    WriteFile("z/text.txt", std::string(8192, 'a') + " needle" + std::string(1, '\0') + "needle\n");
    SearchOptions o = Find("needle", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("z");
    engine.SetOptions(o);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        engine.ClearTargets();
        engine.SetFolderTarget(o.lookIn, false);
        engine.SetSearchThreads(threads);
        PeakSinceLast();
        const long long before = Resident();
        EXPECT_EQ(engine.FindInFiles(), 2);
        EXPECT_LT(PeakSinceLast() - before, 64ll << 20) << "a file of zeros was read whole";
        EXPECT_EQ(output.files, std::vector<wxString>{P("z/text.txt")});
    }
}
