// Closed files in memory, Replace All over open and closed files, and Find in
// Files into the results output.
#include "SearchFixture.h"

#include <wx/regex.h>

#include <sys/stat.h>
#include <utime.h>

using namespace searchtest;

namespace {

// One encoding case: "bar!" is a character longer than "foo", so each replacement grows the text;
// in the two UCS-2 cases the file goes from 12 bytes to 14, two bytes per character.
struct EncodedCase {
    const char* name;
    std::string before;   // file bytes
    std::string after;    // file bytes once "foo" became "bar!"
};

// Six cases, each file holding one "foo" except the ANSI one, which holds two: seven occurrences
// across the closed files.
std::vector<EncodedCase> EncodedCases() {
    using std::string;
    return {
        {"ANSI with a high byte", string("caf\xE9 foo\r\nfoo"), string("caf\xE9 bar!\r\nbar!")},
        {"UTF-8 with mark", string("\xEF\xBB\xBF" "caf\xC3\xA9 foo"), string("\xEF\xBB\xBF" "caf\xC3\xA9 bar!")},
        // The mark alone tells the encoding: the text is 7-bit.
        {"UTF-8 with mark, 7-bit text", string("\xEF\xBB\xBF" "first\nsecond foo here"),
         string("\xEF\xBB\xBF" "first\nsecond bar! here")},
        {"UTF-8 without mark", string("caf\xC3\xA9 foo"), string("caf\xC3\xA9 bar!")},
        {"UCS-2 little endian", string("\xFF\xFE\xE9\0 \0f\0o\0o\0", 12),
         string("\xFF\xFE\xE9\0 \0b\0a\0r\0!\0", 14)},
        {"UCS-2 big endian", string("\xFE\xFF\0\xE9\0 \0f\0o\0o", 12), string("\xFE\xFF\0\xE9\0 \0b\0a\0r\0!", 14)},
    };
}

}  // namespace

// Each case is opened in a view and read again as a closed file; both must give the same text,
// encoding and match position.
TEST_F(SearchTest, ClosedFilesGiveTheSamePositionsAsTheirViews) {
    for (const EncodedCase& c : EncodedCases()) {
        SCOPED_TRACE(c.name);
        CQuilletEditorView* v = Open("e.txt", c.before);
        ASSERT_NE(v, nullptr);
        TemporaryDocument closed;
        // The last argument is the tab width, as the view's own width is passed in the
        // line-and-column test below.
        PrepareTemporaryDocument(closed, P("e.txt"), 4);
        // A freshly prepared document is read-only; a write-back must call SetReadOnly(false)
        // first.
        EXPECT_TRUE(closed.IsReadOnly());
        EXPECT_EQ(closed.Text(), Text(v));
        ViewSearchDocument open(*v);
        int a = 0, b = 0;
        const SearchOptions o = Find("foo");
        const int closedAt = engine.FindInDocument(&closed, o, &a, nullptr, -1, 65001, false);
        EXPECT_EQ(closedAt, engine.FindInDocument(&open, o, &b, nullptr, -1, 65001, false));
        // The position is an offset into the decoded text, not into the file's bytes, so a mark or
        // UCS-2 byte pairs do not shift it.
        EXPECT_EQ(closedAt, static_cast<int>(Text(v).find("foo")));
        EXPECT_EQ(closed.GetEncoding(), v->GetEncoding());
        EXPECT_EQ(a, 3);
        // Closing every document lets the next case open e.txt afresh with its own bytes.
        m_manager->CloseDocuments(true);
    }
    // Edge files: empty, one byte, missing, a mark-like sequence after the first block.
    const std::string later = "\xC3\xA9" + std::string(5000, 'a') + "\xEF\xBB\xBF" "b";   // UTF-8
    WriteFile("empty.txt", "");
    WriteFile("one.txt", "\xE9");
    WriteFile("later.txt", later);
    TemporaryDocument d;
    PrepareTemporaryDocument(d, P("empty.txt"), 4);
    EXPECT_TRUE(d.Text().empty());
    EXPECT_TRUE(d.IsReadOnly());
    PrepareTemporaryDocument(d, P("one.txt"), 4);
    // Text() holds UTF-8, so the file's single byte comes back as two.
    EXPECT_EQ(d.Text(), "\xC3\xA9");   // taken as ANSI
    PrepareTemporaryDocument(d, P("later.txt"), 4);
    // The three mark-like bytes after the 5000 'a's stay in the text byte for byte.
    EXPECT_TRUE(d.Text() == later);
    PrepareTemporaryDocument(d, P("missing.txt"), 4);
    // A missing file leaves empty text, WasRead() false and no prompt.
    EXPECT_TRUE(d.Text().empty());
    EXPECT_FALSE(d.WasRead());
    EXPECT_TRUE(prompt.reports.empty());
}

// Replace All over one open view and the six encoded closed files, with one more file that holds
// no match.
TEST_F(SearchTest, ReplaceAllKeepsEveryEncodingByteForByte) {
    CQuilletEditorView* v = Open("open.txt", "foo and foo");
    const std::vector<EncodedCase> cases = EncodedCases();
    for (size_t i = 0; i < cases.size(); ++i) WriteFile("closed" + std::to_string(i) + ".txt", cases[i].before);
    WriteFile("untouched.txt", "nothing here");
    ::utime(Path("untouched.txt").c_str(), nullptr);
    // Only the inode is compared at the end; it changes if the file is replaced by a new one.
    struct stat before {};
    ::stat(Path("untouched.txt").c_str(), &before);

    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.replaceWith = "bar!";
    // The whole test folder without sub-folders: open.txt is open, so it is taken through its
    // view.
    o.lookIn = Root();
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    // Two replacements in the open view plus seven in the closed files; false lets the count be
    // reported.
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), false), 2 + 7);
    EXPECT_EQ(LastReport(), "9 occurrence(s) replaced.");
    EXPECT_EQ(Text(v), "bar! and bar!");
    // Both replacements in the view undo together.
    v->GetCtrl().SendMessage(SCI_UNDO);
    EXPECT_EQ(Text(v), "foo and foo");   // one undo step
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each closed file keeps its mark and encoding: only the "foo" bytes change.
        EXPECT_EQ(ReadFile(Path("closed" + std::to_string(i) + ".txt")), cases[i].after);
    }
    struct stat after {};
    ::stat(Path("untouched.txt").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);   // not rewritten
}

// Tagged parts are expanded in closed files too: "x=1" becomes "1=x".
TEST_F(SearchTest, ReplaceAllExpandsTaggedPartsInClosedFiles) {
    WriteFile("d/a.ini", "x=1\ny=2\n");
    SearchOptions o = Find("(\\w)=(\\w)", SEARCH_SCOPE_FOLDER);
    o.regularExpression = 1;
    o.replaceWith = "\\2=\\1";
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    // Passing true keeps Replace All quiet: no report is made.
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), true), 2);
    EXPECT_EQ(ReadFile(Path("d/a.ini")), "1=x\n2=y\n");
    EXPECT_TRUE(prompt.reports.empty());   // quiet
}

// Three files, of which only small.txt can take its replacement.
TEST_F(SearchTest, FilesThatCannotBeWrittenAreNamedAndNotCounted) {
    WriteFile("d/small.txt", "foo");
    // Doubling each of the 3000 'f's gives 6000 bytes, past the 4000-byte limit set below.
    const std::string big(3000, 'f');
    WriteFile("d/big.txt", big);
    // Made read-only by its owner: left alone even by root, who may write it.
    WriteFile("d/locked.txt", "f");
    ASSERT_EQ(::chmod(Path("d/locked.txt").c_str(), 0444), 0);
    SearchOptions o = Find("f", SEARCH_SCOPE_FOLDER);
    o.replaceWith = "ff";
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    {
        // The limit holds only within this block, so later writes are not bound by it.
        qtest::ScopedFileSizeLimit limit(4000);   // big.txt would grow to 6000 bytes
        // Only small.txt's single 'f' counts; big.txt's 3000 and locked.txt's one are left
        // uncounted.
        EXPECT_EQ(engine.ReplaceAllTargets(wxString(), false), 1);
    }
    EXPECT_EQ(ReadFile(Path("d/small.txt")), "ffoo");
    EXPECT_EQ(ReadFile(Path("d/big.txt")), big);
    EXPECT_EQ(ReadFile(Path("d/locked.txt")), "f");
    EXPECT_TRUE(LastReport().StartsWith("1 occurrence(s) replaced.")) << LastReport();
    // The report names each file it could not write, after the count.
    EXPECT_NE(LastReport().Find(P("d/big.txt")), wxNOT_FOUND) << LastReport();
    EXPECT_NE(LastReport().Find("\"" + P("d/locked.txt") + "\" is read-only"), wxNOT_FOUND) << LastReport();
}

// Read-only views are named in the report only when they hold a match.
TEST_F(SearchTest, ReadOnlyViewsLeftByReplaceAllAreNamed) {
    CQuilletEditorView* locked = Open("locked.txt", "foo");
    CQuilletEditorView* open = Open("open.txt", "foo foo");
    CQuilletEditorView* other = Open("other.txt", "nothing");
    // locked.txt holds a match and other.txt does not; both are made read-only in the editor.
    for (CQuilletEditorView* v : {locked, other}) v->GetCtrl().SendMessage(SCI_SETREADONLY, 1);
    SearchOptions o = Find("foo", SEARCH_SCOPE_OPEN_DOCUMENTS);
    o.replaceWith = "bar";
    engine.SetOptions(o);
    engine.AddOpenedDocuments({locked, open, other});
    // Only open.txt's two occurrences are replaced.
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), false), 2);
    EXPECT_EQ(Text(locked), "foo");
    EXPECT_EQ(Text(open), "bar bar");
    // Named when it holds a match; a read-only view without one is no news.
    EXPECT_NE(LastReport().Find("\"" + P("locked.txt") + "\""), wxNOT_FOUND) << LastReport();
    EXPECT_EQ(LastReport().Find(P("other.txt")), wxNOT_FOUND) << LastReport();
}

// A closed document is written back only if the file still matches what was read.
TEST_F(SearchTest, WriteBackIsRefusedWhenTheFileChangedSinceItWasRead) {
    WriteFile("a.txt", "foo");
    TemporaryDocument d;
    PrepareTemporaryDocument(d, P("a.txt"), 4);
    // Prepared documents start read-only, so SetText would not change it otherwise.
    d.SetReadOnly(false);
    ASSERT_TRUE(d.SetText("bar"));
    // The file changes between the read and the write-back.
    WriteFile("a.txt", "changed by someone else");
    wxString error;
    // The write is refused with an error saying so, and the other content stays on disk.
    EXPECT_FALSE(WriteDocumentToFile(d, P("a.txt"), &error));
    EXPECT_NE(error.Find("changed on disk"), wxNOT_FOUND);
    EXPECT_EQ(ReadFile(Path("a.txt")), "changed by someone else");
}

TEST_F(SearchTest, FindInFilesListsEveryHitWithLineAndColumn) {
    WriteFile("d/tabs.txt", "foo at the start\n\tfoo after a tab\n");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    // With a tab width of 4 the tab before the second "foo" puts it at column 5.
    o.tabWidth = 4;
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    EXPECT_EQ(engine.FindInFiles(), 2);
    const std::vector<wxString> lines = output.Lines();
    // A header, two hit rows and a summary; records carry no entry for the summary.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], ">Find in Files");
    EXPECT_EQ(lines[1], "\"" + P("d/tabs.txt") + "\"(1,1):foo at the start");
    EXPECT_EQ(lines[2], "\"" + P("d/tabs.txt") + "\"(2,5):\tfoo after a tab");
    EXPECT_TRUE(wxRegEx("^2 occurrence\\(s\\) have been found\\. Completed in [0-9]+ sec\\(s\\)$").Matches(lines[3]));
    ASSERT_EQ(output.records.size(), 3u);
    EXPECT_EQ(output.records[0].lineKind, OutputSearchLine::kHeader);
    EXPECT_EQ(output.records[2].lineKind, OutputSearchLine::kHit);
    // The first line, "foo at the start" and its line end, takes 17 bytes; the tab is byte 17, so
    // the hit starts at 18.
    EXPECT_EQ(output.records[2].hitPosition, 18);
    EXPECT_EQ(output.records[2].hitLength, 3);
}

TEST_F(SearchTest, FindInFilesKeepsRecordsInStepWithLines) {
    // Many hits (more than one piece of text) and a file name with a line break.
    std::string text;
    // 300 hits in one file, plus one in the file whose name holds a line break: 301.
    for (int i = 0; i < 300; ++i) text += "a rather long line that holds the word foo once " + std::to_string(i) + "\n";
    WriteFile("d/many.txt", text);
    WriteFile("d/odd\nname.txt", "foo");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    EXPECT_EQ(engine.FindInFiles(), 301);
    const std::vector<wxString> lines = output.Lines();
    ASSERT_EQ(lines.size(), output.records.size() + 1);   // and the summary
    for (size_t k = 1; k < output.records.size(); ++k) {
        const wxString& path = output.records[k].filePath;
        // A line break in a path is shown as a backslash and 'n', so each row stays one line.
        const wxString shown = path.Contains("\n") ? P("d/odd\\nname.txt") : path;
        ASSERT_TRUE(lines[k].StartsWith("\"" + shown + "\"(")) << lines[k];
    }
    EXPECT_TRUE(lines.back().StartsWith("301 occurrence(s) have been found."));
}

TEST_F(SearchTest, AVeryLongHitLineIsKeptAsTheStretchAroundEachHit) {
    // A minified file: one line of 6 KB holding two hits.
    const std::string line = std::string(3000, 'a') + "foo" + std::string(3000, 'b') + "foo" + std::string(100, 'c');
    WriteFile("d/min.js", "x\n" + line + "\n");
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.SetFolderTarget(o.lookIn, false);
    EXPECT_EQ(engine.FindInFiles(), 2);
    // A long line is cut to a 1024-character stretch starting 256 before the hit, with "..." where
    // text was left out: 256 + 3 + 765.
    const std::string first = "..." + std::string(256, 'a') + "foo" + std::string(1024 - 256 - 3, 'b') + "...";
    // The second hit lies 100 characters from the line's end, so its stretch has no trailing
    // "...".
    const std::string second = "..." + std::string(256, 'b') + "foo" + std::string(100, 'c');
    const wxString path = "\"" + P("d/min.js") + "\"";
    ASSERT_EQ(output.rows.size(), 4u);
    EXPECT_EQ(output.rows[1], path + "(2,3001):" + wxString::FromUTF8(first));
    EXPECT_EQ(output.rows[2], path + "(2,6004):" + wxString::FromUTF8(second));
    // "x\n" takes two bytes, then 3000 'a's, the first "foo" and 3000 'b's.
    EXPECT_EQ(output.records[2].hitPosition, 2 + 3000 + 3 + 3000);
}

// The selection 4 to 13 covers "[foo foo]": hits at 5 and 9, while those at 0 and 14 fall outside.
TEST_F(SearchTest, FindInFilesInTheSelectionListsOnlyItsMatches) {
    CQuilletEditorView* v = OpenActive("a.txt", "foo [foo foo] foo");
    v->GetCtrl().SetSel(4, 13);
    SearchOptions o = Find("foo", SEARCH_SCOPE_SELECTION);
    o.selectionStart = 4;
    o.selectionEnd = 13;
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    EXPECT_EQ(engine.FindInFiles(), 2);
    ASSERT_EQ(output.records.size(), 3u);
    EXPECT_EQ(output.records[1].hitPosition, 5);
    EXPECT_EQ(output.records[2].hitPosition, 9);
}

TEST_F(SearchTest, LinesAndColumnsOfClosedFilesMatchTheEditor) {
    // CRLF, a tab, a lone CR, a two-byte UTF-8 letter and a blank line: 18 bytes over six lines,
    // the last one empty.
    const std::string text = "a\r\nb\tb\rc\xC3\xA9\tc\n\n\td\r\n";
    CQuilletEditorView* v = Open("lines.txt", text);
    ViewSearchDocument open(*v);
    TemporaryDocument closed;
    PrepareTemporaryDocument(closed, P("lines.txt"), static_cast<int>(v->GetCtrl().SendMessage(SCI_GETTABWIDTH)));
    ASSERT_EQ(closed.Text(), text);
    const int length = static_cast<int>(text.size());
    // Forward, backward and jumping, so the remembered line is tried every way.
    std::vector<int> order;
    for (int p = 0; p <= length; ++p) order.push_back(p);
    for (int p = length; p >= 0; --p) order.push_back(p);
    // Every third position from the end, so lookups jump back across several lines at once.
    for (int p = 0; p <= length; p += 3) order.push_back(length - p);
    for (int p : order) {
        SCOPED_TRACE(p);
        EXPECT_EQ(closed.LineFromPosition(p), open.LineFromPosition(p));
        // Columns are compared only where a character starts: UTF-8 continuation bytes are
        // skipped, and p equal to the length is checked first so text is not read past its end.
        if (p == length || (text[p] & 0xC0) != 0x80) {
            EXPECT_EQ(closed.GetColumn(p), open.GetColumn(p));
        }
    }
    // Lines -1 and 6 to 8 lie outside the text; the closed document must answer as the view does.
    for (int line = -1; line <= 8; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(closed.LineStart(line), open.LineStart(line));
        EXPECT_EQ(closed.LineEnd(line), open.LineEnd(line));
        // 8 - line walks the lines downward while line walks them upward.
        EXPECT_EQ(closed.LineStart(8 - line), open.LineStart(8 - line));
    }
}

TEST_F(SearchTest, ReplaceAllInAViewKeepsMarkersOfLinesBetweenMatches) {
    CQuilletEditorView* v = OpenActive("m.txt", "foo\nplain\nmarked\nfoo foo\nmarked too\nfoo\n");
    CScintillaCtrl& ctrl = v->GetCtrl();
    ctrl.SendMessage(SCI_MARKERADD, 2, 1);
    ctrl.SendMessage(SCI_MARKERADD, 4, 1);
    SearchOptions o = Find("foo");
    o.replaceWith = "longer text";
    engine.SetOptions(o);
    engine.AddViewTarget(v);
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), true), 4);
    EXPECT_EQ(Text(v), "longer text\nplain\nmarked\nlonger text longer text\nmarked too\nlonger text\n");
    for (int line = 0; line < 6; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ctrl.SendMessage(SCI_MARKERGET, static_cast<uptr_t>(line)) & 2,
                  (line == 2 || line == 4) ? 2 : 0);
    }
    // All four replacements undo as one step.
    ctrl.SendMessage(SCI_UNDO);
    EXPECT_EQ(Text(v), "foo\nplain\nmarked\nfoo foo\nmarked too\nfoo\n");
}

TEST_F(SearchTest, AReplacementTheFileEncodingCannotHoldLeavesTheFile) {
    const std::string ansi = "caf\xE9 foo";
    WriteFile("d/ansi.txt", ansi);
    SearchOptions o = Find("foo", SEARCH_SCOPE_FOLDER);
    o.replaceWith = wxString::FromUTF8("\xE4\xB8\xAD");   // not in windows-1252
    o.lookIn = P("d");
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    // Nothing is counted, the file keeps its bytes, and the report names it.
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), false), 0);
    EXPECT_EQ(ReadFile(Path("d/ansi.txt")), ansi);
    EXPECT_NE(LastReport().Find(P("d/ansi.txt")), wxNOT_FOUND) << LastReport();
}

// A regular expression that needs too many steps on a file's text stops that
// file's search: Find in Files says so after its summary and names the file, and
// Replace All leaves the file as it was and names it instead of counting half of it.
TEST_F(SearchTest, ASearchStoppedByTheStepLimitIsToldAndLeavesTheFile) {
    std::string comment = "/*";
    // A comment line of about 12 KB of words with no "(...);" after them, where the nested
    // repetition in the pattern keeps backing off.
    for (int i = 0; i < 400; ++i) comment += " words of a long comment line";
    const std::string costly = "x = f(a);\n" + comment + " */\ny = g(b);\n";
    WriteFile("d/costly.c", costly);
    WriteFile("d/plain.c", "z = h(c);\n");
    SearchOptions o = Find("(\\w+\\s*)+\\(\\w*\\)\\s*;", SEARCH_SCOPE_FOLDER);
    o.regularExpression = 1;
    o.replaceWith = "call;";
    o.lookIn = P("d");
    // Only .c files are taken; the trailing semicolon leaves an empty item in the list.
    o.fileTypes = "*.c;";
    engine.SetOptions(o);
    engine.CollectFolderFiles(o.lookIn, false);
    // Its count goes unchecked here; the summary line carries the step-limit notice.
    engine.FindInFiles();
    const wxString summary = output.Lines().back();
    EXPECT_NE(summary.Find("too many steps"), wxNOT_FOUND) << summary;
    EXPECT_NE(summary.Find("\"" + P("d/costly.c") + "\""), wxNOT_FOUND) << summary;
    EXPECT_EQ(summary.Find(P("d/plain.c")), wxNOT_FOUND) << summary;

    // A fresh target list, collected again for Replace All.
    engine.ClearTargets();
    engine.CollectFolderFiles(o.lookIn, false);
    // Only plain.c's match counts; costly.c's two calls are left unreplaced because its search
    // stopped.
    EXPECT_EQ(engine.ReplaceAllTargets(wxString(), false), 1);
    EXPECT_EQ(ReadFile(Path("d/costly.c")), costly);
    EXPECT_EQ(ReadFile(Path("d/plain.c")), "z = call;\n");
    EXPECT_TRUE(LastReport().StartsWith("1 occurrence(s) replaced.")) << LastReport();
    EXPECT_NE(LastReport().Find("too many steps"), wxNOT_FOUND) << LastReport();
    EXPECT_NE(LastReport().Find("\"" + P("d/costly.c") + "\""), wxNOT_FOUND) << LastReport();
}
