// The hex view: its dump lines, binary files opening in it whole, saving exactly
// the bytes it holds, and the switch between the text and the hex view.
#include "tests/frame/FrameFixture.h"
#include "component/SciMessages.h"
#include "editor/TextFile.h"
#include "mainframe/TovPanBookmark.h"

#include <wx/grid.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include <sys/stat.h>

namespace {


// Builds a string with one byte per value, each narrowed to char, so byte values above 0x7f and
// zero bytes can be written into the expected lines and file contents.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// A binary image of n bytes: every byte value, a zero and an escape early on.
std::string BinaryImage(size_t n)
{
    std::string s(n, '\0');
    // 7 is odd, so i * 7 + 3 mod 256 steps through all 256 byte values in every run of 256
    // offsets; for example, offset 0 gives 3 and offset 2 gives 17.
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // A fixed escape byte near the start puts a byte the open path treats as binary (see the
    // EscapeByte case below) in the first block, whatever the size.
    s[1] = '\x1b';
    return s;
}

}  // namespace

// One hex dump line: the bytes given to FormatLine, the file offset of their first byte, and the
// whole text the line must read.
struct LineCase {
    const char* name;
    std::string bytes;
    size_t offset;
    std::string expected;
};

class HexLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(HexLineTest, LayoutOfOneLine)
{
    const LineCase& c = GetParam();
    const auto* data = reinterpret_cast<const unsigned char*>(c.bytes.data());
    // The line is the offset in at least six hex digits, four blanks, the bytes as two-digit hex
    // separated by single blanks, padding, then the bytes as text.
    const std::string line = CHexView::FormatLine(data, c.bytes.size(), c.offset);
    EXPECT_EQ(line, c.expected);
    // An empty input yields an empty line, so the length rule only applies when there are bytes:
    // the text starts at column 61 and has one character per byte.
    if (!c.bytes.empty()) {
        EXPECT_EQ(line.size(), 61 + c.bytes.size());
    }
}

// With a six-digit offset, a full line is 10 + 47 hex characters + 4 blanks = 61, then 16 text
// characters, 77 in all. Shorter lines pad to the same column: one byte gives 10 + 2 + 49. A
// nine-digit offset gives 13 + 47 and leaves only one blank before the text.
INSTANTIATE_TEST_SUITE_P(
    Lines, HexLineTest,
    ::testing::Values(
        LineCase{"Empty", "", 0, ""},
        LineCase{"FullLine", "0123456789abcdef", 0,
                 "000000    30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66    0123456789abcdef"},
        // The second line of a 17-byte buffer: one byte, 49 blanks, text at 61.
        LineCase{"OneByteLine", "A", 16, "000010    41" + std::string(49, ' ') + "A"},
        LineCase{"LineEndsAndTabShowAsDots", Bytes({0x0d, 0x0a, 0x09, 0x41}), 0x1230,
                 "001230    0d 0a 09 41" + std::string(40, ' ') + "...A"},
        LineCase{"HighBytesKept", Bytes({0xff, 0x00}), 0, "000000    ff 00" + std::string(46, ' ') + Bytes({0xff, 0x00})},
        // Offsets take more digits as they grow, past 4 GiB too; the text stays at 61.
        LineCase{"OffsetAbove16MiB", "A", 0x1000010, "1000010    41" + std::string(48, ' ') + "A"},
        LineCase{"OffsetAbove4GiB", "0123456789abcdef", 0x100000010ull,
                 "100000010    30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 0123456789abcdef"}),
    [](const auto& info) { return std::string(info.param.name); });

class HexViewTest : public FrameTest {};

struct OpenCase {
    const char* name;
    std::string bytes;
    bool hexSetting;
    bool hexView;
};

// Each case sets the setting for binary files, opens its bytes as data.bin, and states whether the
// hex view or the text view must hold them.
class BinaryOpenTest : public FrameTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BinaryOpenTest, OpensInTheViewItsBytesCallFor)
{
    const OpenCase& c = GetParam();
    GetAppSettings()->OpenHexViewForBinary = c.hexSetting;
    TovDoc* doc = Open(WriteFile("data.bin", c.bytes));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(HexOf(doc) != nullptr, c.hexView);
    EXPECT_EQ(EditorOf(doc) != nullptr, !c.hexView);
    if (c.hexView) {
        // In the hex view the document keeps the file's bytes exactly, and the menu entry offers
        // the way back to text.
        EXPECT_EQ(doc->GetRawBytes(), c.bytes);
        EXPECT_EQ(doc->GetHexView(), HexOf(doc));
        EXPECT_EQ(FrameOf(doc)->GetSwitchHexViewText(), "Switch to Text View");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BinaryOpenTest,
    ::testing::Values(OpenCase{"EscapeByte", "abc\x1b" "def", true, true},
                      OpenCase{"ZeroByte", std::string("ab\0cd", 5), true, true},
                      OpenCase{"ControlsNineToThirteenAreText", "a\tb\r\nc\x0b\x0c" "d", true, false},
                      OpenCase{"SettingOff", "abc\x1b" "def", false, false},
                      OpenCase{"ByteOrderMarkMeansText", "\xEF\xBB\xBF" "abc\x1b", true, false},
                      // Only the first block decides.
                      OpenCase{"BinaryByteAfterTheFirstBlock", std::string(5000, 'x') + "\x01", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexViewTest, BinaryFileOfAnySizeShowsWholeAndSavesUnchanged)
{
    // 70000 is 4375 lines of 16, so the last line is full and starts at offset 69984.
    const std::string image = BinaryImage(70000);
    const std::string path = WriteFile("image.bin", image);
    TovDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    CHexView* hex = HexOf(doc);
    ASSERT_NE(hex, nullptr);
    EXPECT_EQ(doc->GetRawBytes().size(), image.size());
    EXPECT_EQ(hex->GetTotalLines(), 70000 / 16);
    // Scrolling to the line count, one past the last line, must still show the end of the dump.
    // Blank rows below the last line are dropped before its offset is checked.
    hex->ScrollToLine(hex->GetTotalLines());
    std::vector<wxString> shown = hex->GetShownLines();
    while (!shown.empty() && shown.back().empty())
        shown.pop_back();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().Left(6), wxString::Format("%06x", 70000 - 16));

    // Saved over a file that changed meanwhile: asked first, then the held
    // bytes, all of them.
    WriteFile("image.bin", "junk");
    // The file on disk was overwritten after opening, so saving must first ask whether to write
    // over it. A No answer leaves the document unsaved and the file untouched.
    doc->SetModified(1);
    m_framePrompt.answer = wxID_NO;
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(ReadFile(path), "junk");
    m_framePrompt.answer = wxID_YES;
    ASSERT_TRUE(doc->Save());
    // One question for each of the two saves; the first is the overwrite question.
    ASSERT_EQ(m_framePrompt.questions.size(), 2u);
    EXPECT_TRUE(m_framePrompt.questions[0].StartsWith("The file \""));
    EXPECT_EQ(ReadFile(path), image);
    EXPECT_FALSE(doc->IsModified());

    // Save As writes the same bytes to the new name, which the document takes.
    m_framePrompt.savePath = wxString::FromUTF8(Path("copy.bin"));
    // Save As writes to the path the FramePrompt gives for the save dialog.
    ASSERT_TRUE(doc->SaveAs());
    EXPECT_EQ(ReadFile(Path("copy.bin")), image);
}

TEST_F(HexViewTest, SavingThroughALinkWritesTheLinkedFile)
{
    const std::string image = BinaryImage(100);
    const std::string target = WriteFile("data/image.bin", image);
    const std::string link = Path("image-link.bin");
    // The document is opened through the link; the target is then changed behind it, so the save
    // goes through the same overwrite question.
    std::filesystem::create_symlink(target, link);
    TovDoc* doc = Open(link);
    ASSERT_NE(HexOf(doc), nullptr);
    WriteFile("data/image.bin", "changed meanwhile");
    m_framePrompt.answer = wxID_YES;
    doc->SetModified(1);
    ASSERT_TRUE(doc->Save());
    // The save writes through to the target and does not replace the link with a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), image);
}

TEST_F(HexViewTest, SavingAReadOnlyFileAsksForAName)
{
    const std::string image = BinaryImage(100);
    const std::string path = WriteFile("locked.bin", image);
    // A file no one may write. Saving must turn into Save As instead of failing.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    TovDoc* doc = Open(path);
    ASSERT_NE(HexOf(doc), nullptr);

    // An empty path from the save dialog counts as cancelled: the save fails after exactly one
    // dialog.
    m_framePrompt.savePath.clear();  // cancelled
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(m_framePrompt.saveDialogs, 1);

    m_framePrompt.savePath = wxString::FromUTF8(Path("free.bin"));
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(ReadFile(Path("free.bin")), image);
    EXPECT_EQ(doc->GetFilename(), m_framePrompt.savePath);
    // Gives the file its write permission back at the end of the test.
    chmod(path.c_str(), 0644);
}

TEST_F(HexViewTest, SwitchingToHexAndBackKeepsTheTextAndEmptiesTheUndoHistory)
{
    const std::string path = WriteFile("notes.txt", "first line\r\nsecond line\r\n");
    TovDoc* doc = Open(path);
    CQuilletEditorView* editor = EditorOf(doc);
    ASSERT_NE(editor, nullptr);
    // An unsaved edit with undo history, so the switch has both text to carry over and history to
    // lose.
    editor->Send(SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("new "));
    ASSERT_TRUE(editor->Send(SCI_CANUNDO));
    ASSERT_EQ(doc->GetModifiedState(), 1);
    CChildFrame* frame = FrameOf(doc);
    EXPECT_EQ(frame->GetSwitchHexViewText(), "Switch to Hex View");

    // Declined: nothing changes.
    m_framePrompt.answer = wxID_NO;
    // With the answer No, the same editor view stays and its undo history is kept.
    frame->SwitchHexView();
    ASSERT_EQ(EditorOf(doc), editor);
    EXPECT_TRUE(editor->Send(SCI_CANUNDO));

    m_framePrompt.answer = wxID_YES;
    frame->SwitchHexView();
    qtest::PumpEvents();
    ASSERT_NE(m_framePrompt.questions.size(), 0u);
    EXPECT_EQ(m_framePrompt.questions.back(), "The undo buffer will be cleared. Do you wish to continue?");
    ASSERT_NE(HexOf(doc), nullptr);
    // The hex view holds the edited text as bytes, CR LF endings included, and the document stays
    // modified.
    EXPECT_EQ(doc->GetRawBytes(), "new first line\r\nsecond line\r\n");
    EXPECT_EQ(doc->GetModifiedState(), 1);
    EXPECT_EQ(frame->GetView(), HexOf(doc));

    const size_t questions = m_framePrompt.questions.size();
    // Going from hex back to text asks no question, and the document's raw bytes and hex view are
    // dropped.
    frame->SwitchHexView();
    qtest::PumpEvents();
    EXPECT_EQ(m_framePrompt.questions.size(), questions);  // no question that way
    CQuilletEditorView* back = EditorOf(doc);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetCtrl().GetTextBytes(), "new first line\r\nsecond line\r\n");
    EXPECT_FALSE(back->Send(SCI_CANUNDO));
    EXPECT_EQ(doc->GetModifiedState(), 1);
    EXPECT_FALSE(doc->HasRawBytes());
    EXPECT_EQ(doc->GetHexView(), nullptr);

    // The text view edits, undoes and saves as before.
    back->Send(SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("x"));
    EXPECT_TRUE(back->Send(SCI_CANUNDO));
    back->Send(SCI_UNDO);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(ReadFile(path), "new first line\r\nsecond line\r\n");
}

// The switch command is sent to the main frame as a menu event, the same route a menu click takes.
TEST_F(HexViewTest, SwitchCommandRunsThroughTheMenu)
{
    TovDoc* doc = Open(WriteFile("a.txt", "abc\n"));
    ASSERT_NE(EditorOf(doc), nullptr);
    m_framePrompt.answer = wxID_YES;
    wxCommandEvent command(wxEVT_MENU, cmd::ID_SWITCH_HEX_VIEW);
    Frame()->ProcessWindowEvent(command);
    qtest::PumpEvents();
    ASSERT_NE(HexOf(doc), nullptr);

    // The update event fills in the menu label from the document's current view. An unedited
    // document stays unmodified after the switch.
    wxUpdateUIEvent update(cmd::ID_SWITCH_HEX_VIEW);
    Frame()->ProcessWindowEvent(update);
    EXPECT_EQ(update.GetText(), "Switch to Text View");
    EXPECT_FALSE(doc->IsModified());

    // A document shown in the hex view closes cleanly with its window.
    EXPECT_TRUE(doc->GetDocumentManager()->CloseDocument(doc));
    qtest::PumpEvents();
    EXPECT_TRUE(Documents().empty());
}

namespace {

struct HexBookmarkCase {
    const char* name;
    std::string onDiskWhileHex;  // empty: the file stays as it was
    std::vector<int> linesKept;  // 0-based lines still bookmarked afterwards
};

class HexBookmarkTest : public FrameTest, public ::testing::WithParamInterface<HexBookmarkCase> {
protected:
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    // Lines whose marker mask has bit value 2 set, the marker the toggle command places as the
    // first check below shows.
    static std::vector<int> MarkedLines(CQuilletEditorView* view)
    {
        std::vector<int> lines;
        const int count = static_cast<int>(view->Send(SCI_GETLINECOUNT));
        for (int line = 0; line < count; ++line)
            if (view->Send(SCI_MARKERGET, static_cast<uptr_t>(line)) & 2)
                lines.push_back(line);
        return lines;
    }
    static std::vector<int> ListedLines()
    {
        std::vector<int> lines;
        // Bookmark records count lines from 1; subtracting 1 makes them comparable with the
        // editor's 0-based lines.
        for (const auto& record : *GetBookmarkPane()->GetBookmarkList())
            lines.push_back(record->line - 1);
        return lines;
    }
};

}  // namespace

TEST_P(HexBookmarkTest, BookmarksComeBackFromTheHexView)
{
    const HexBookmarkCase& c = GetParam();
    const std::string path = WriteFile("marks.txt", "one\ntwo\nthree\nfour\nfive\n");
    TovDoc* doc = Open(path);
    CQuilletEditorView* editor = EditorOf(doc);
    ASSERT_NE(editor, nullptr);
    for (int line : {1, 3}) {
        editor->Send(SCI_GOTOLINE, static_cast<uptr_t>(line));
        Command(cmd::ID_TOGGLE_BOOKMARK);
    }
    ASSERT_EQ(MarkedLines(editor), (std::vector<int>{1, 3}));
    auto* pane = dynamic_cast<TovPanBookmark*>(Frame()->EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->GetGrid()->GetNumberRows(), 2);

    m_framePrompt.answer = wxID_YES;
    Command(cmd::ID_SWITCH_HEX_VIEW);
    ASSERT_NE(HexOf(doc), nullptr);
    ASSERT_FALSE(m_framePrompt.questions.empty());
    // The question before switching warns that bookmarks may move, since the text view is rebuilt
    // from the bytes.
    EXPECT_NE(m_framePrompt.questions.back().Find("bookmarks may move"), wxNOT_FOUND)
        << m_framePrompt.questions.back();
    // While the bytes are shown the bookmarks wait in the pane.
    EXPECT_EQ(pane->GetGrid()->GetNumberRows(), 2);

    // In the changing cases the file is rewritten and reloaded while the hex view is shown, and
    // the choice at index 0 of the message box reloads.
    if (!c.onDiskWhileHex.empty()) {
        WriteFile("marks.txt", c.onDiskWhileHex);
        m_box.answer = 0;  // Reload
        Command(cmd::ID_FILE_RELOAD);
        ASSERT_EQ(doc->GetRawBytes(), c.onDiskWhileHex);
    }
    Command(cmd::ID_SWITCH_HEX_VIEW);
    CQuilletEditorView* back = EditorOf(doc);
    ASSERT_NE(back, nullptr);
    // After switching back, the markers in the new editor, the pane's list and its grid rows
    // agree. Every record points at the new view, not the one destroyed by the first switch.
    EXPECT_EQ(MarkedLines(back), c.linesKept);
    EXPECT_EQ(ListedLines(), c.linesKept);
    EXPECT_EQ(pane->GetGrid()->GetNumberRows(), static_cast<int>(c.linesKept.size()));
    for (const auto& record : *GetBookmarkPane()->GetBookmarkList())
        EXPECT_EQ(record->view, back);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, HexBookmarkTest,
    ::testing::Values(HexBookmarkCase{"BytesUnchanged", "", {1, 3}},
                      // Reloaded in the hex view with three lines: line 4 is gone.
                      HexBookmarkCase{"FileShortenedMeanwhile", "uno\ndos\ntres", {1}},
                      HexBookmarkCase{"FileLongerMeanwhile", "a\nb\nc\nd\ne\nf\ng\n", {1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A paint count of a window that outlives the test's locals.
struct PaintCount {
    // Held through a shared_ptr by the paint handler, which can still run after the test body
    // returns.
    int paints = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

}  // namespace

TEST_F(HexViewTest, IdleDumpIsNotRepainted)
{
    TovDoc* doc = Open(WriteFile("idle.bin", BinaryImage(200 * 1024)));
    CHexView* hex = HexOf(doc);
    ASSERT_NE(hex, nullptr);
    wxWindow* canvas = hex->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    // The handler counts each paint and stamps its time, then skips the event so the canvas still
    // draws.
    auto count = std::make_shared<PaintCount>();
    canvas->Bind(wxEVT_PAINT, [count](wxPaintEvent& event) {
        ++count->paints;
        count->last = std::chrono::steady_clock::now();
        event.Skip();
    });
    canvas->Refresh();
    // Settled: painted at least once, then a quiet moment.
    using namespace std::chrono_literals;
    // Waits until the canvas has painted at least once and has then gone 500 ms without painting.
    qtest::PumpUntil([&] { return count->paints > 0 && std::chrono::steady_clock::now() - count->last > 500ms; }, 30);
    ASSERT_GT(count->paints, 0);
    const int settled = count->paints;
    const auto end = std::chrono::steady_clock::now() + 2s;
    qtest::PumpUntil([&] { return std::chrono::steady_clock::now() > end; }, 30);
    // One extra paint in the quiet two seconds is allowed; more means the dump repaints itself
    // with no input.
    EXPECT_LE(count->paints - settled, 1) << "paints in 2 s without input";
}

struct LongLineCase {
    const char* name;
    std::string bytes;
    bool hexView;
};

class LongLineOpenTest : public FrameTest, public ::testing::WithParamInterface<LongLineCase> {};

// The component lays out a whole line at once: a file with a line it could
// not lay out without the window stopping to answer opens in the hex view,
// whatever the setting for binary files, and says so.
TEST_P(LongLineOpenTest, OpensInTheViewItsLinesAllow)
{
    const LongLineCase& c = GetParam();
    // With the binary setting off, only line length can send a file to the hex view.
    GetAppSettings()->OpenHexViewForBinary = false;
    const std::string path = WriteFile("line.txt", c.bytes);
    TovDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(HexOf(doc) != nullptr, c.hexView);
    EXPECT_EQ(EditorOf(doc) != nullptr, !c.hexView);
    if (!c.hexView) {
        EXPECT_TRUE(m_framePrompt.reports.empty());
        return;
    }
    // The file opened in the hex view must also have been reported once, with the file's path and
    // the command that gets back to text.
    EXPECT_TRUE(doc->GetRawBytes() == c.bytes);  // (too long to print)
    ASSERT_EQ(m_framePrompt.reports.size(), 1u);
    EXPECT_TRUE(m_framePrompt.reports[0].Contains(wxString::FromUTF8(path))) << m_framePrompt.reports[0];
    EXPECT_TRUE(m_framePrompt.reports[0].Contains("Switch to Text View")) << m_framePrompt.reports[0];
}

namespace {

// Concatenates unit the given number of times into a single reserved string. Zero times gives an
// empty string.
std::string Repeat(const std::string& unit, size_t times)
{
    std::string s;
    s.reserve(unit.size() * times);
    for (size_t i = 0; i < times; ++i)
        s += unit;
    return s;
}

}  // namespace

// The lines are checked across the whole file, unlike the binary check: one long line after 30000
// bytes of short lines still sends the file to the hex view. Each CR ends a line, so 1000-byte
// lines stay text however large the file. For the UCS-2 line, with a bound of 10, 6 two-byte
// characters are 12 bytes, over the bound although only 6 characters long.
INSTANTIATE_TEST_SUITE_P(
    Files, LongLineOpenTest,
    ::testing::Values(
        LongLineCase{"OneLineOverTheBound", std::string(kLongestTextLine + 1, 'x'), true},
        LongLineCase{"LineAtTheBound", std::string(kLongestTextLine, 'x') + "\nshort\n", false},
        LongLineCase{"LongLineAfterShortOnes", Repeat("ab\n", 10000) + std::string(kLongestTextLine + 1, 'y') + "\n",
                     true},
        LongLineCase{"LinesEndedByCarriageReturns", Repeat(std::string(1000, 'a') + "\r", kLongestTextLine / 500),
                     false},
        // Counted in the text's bytes: two-byte characters of a UCS-2 file.
        LongLineCase{"Ucs2Line",
                     "\xFF\xFE" + Repeat(std::string("\xE9\0", 2), kLongestTextLine / 2 + 1) + std::string("\n\0", 2),
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HexViewTest, LongLineShowsAsTextOnlyWhenTheUserAgrees)
{
    const std::string bytes = "start " + std::string(kLongestTextLine, 'z') + "\n";
    TovDoc* doc = Open(WriteFile("long.txt", bytes));
    ASSERT_NE(HexOf(doc), nullptr);
    wxCommandEvent command(wxEVT_MENU, cmd::ID_SWITCH_HEX_VIEW);

    m_framePrompt.answer = wxID_NO;
    Frame()->ProcessWindowEvent(command);
    qtest::PumpEvents();
    // A No to the question about the long line leaves the hex view in place.
    ASSERT_EQ(m_framePrompt.questions.size(), 1u);
    EXPECT_TRUE(m_framePrompt.questions[0].Contains("line")) << m_framePrompt.questions[0];
    ASSERT_NE(HexOf(doc), nullptr);

    m_framePrompt.answer = wxID_YES;
    Frame()->ProcessWindowEvent(command);
    qtest::PumpEvents();
    CQuilletEditorView* text = EditorOf(doc);
    ASSERT_NE(text, nullptr);
    // After a Yes, the text view holds the exact bytes and the document counts as unmodified.
    EXPECT_TRUE(text->GetCtrl().GetTextBytes() == bytes);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(HexViewTest, ReloadKeepsTheTextWhenTheFileGotALineTooLong)
{
    const std::string path = WriteFile("grows.txt", "short\n");
    TovDoc* doc = Open(path);
    ASSERT_NE(EditorOf(doc), nullptr);
    // The file on disk grows a line past the bound after the document was opened as text.
    WriteFile("grows.txt", std::string(kLongestTextLine + 1, 'w'));
    m_box.answer = 0;  // Reload
    wxCommandEvent command(wxEVT_MENU, cmd::ID_FILE_RELOAD);
    Frame()->ProcessWindowEvent(command);
    qtest::PumpEvents();
    // The reload is refused with a report, and the text view keeps the text it already had rather
    // than the new content.
    ASSERT_NE(EditorOf(doc), nullptr);
    EXPECT_EQ(EditorOf(doc)->GetCtrl().GetTextBytes(), "short\n");
    ASSERT_EQ(m_framePrompt.reports.size(), 1u);
    EXPECT_TRUE(m_framePrompt.reports[0].Contains("was not read again")) << m_framePrompt.reports[0];
}
