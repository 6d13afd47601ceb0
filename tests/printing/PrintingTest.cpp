// Printing: the header and footer texts, and whole documents printed to a PDF file
// and read back as text with pdftotext.
#include "core/AppSettings.h"
#include "component/ScintillaCtrl.h"
#include "editor/PrintDocument.h"
#include "editor/PrintHeaders.h"
#include "editor/QuilletEditorView.h"
#include "tests/printing/PrintTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/filename.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/print.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace {

using editor::PrintPlaceholderValues;
using printtest::AnswerPrintDialog;
using printtest::AssertionCatcher;
using printtest::PrintToPdfTest;

// Fixed inputs for the placeholder table. The path and title hold "%d", so the expected strings
// show whether a substituted value is scanned again for codes. tm_year counts from 1900 and tm_mon
// from zero, so 11 comes out as "12" under %m.
PrintPlaceholderValues Values() {
    PrintPlaceholderValues v;
    v.page = 3;
    v.fullPath = "/home/u/100%done/a%d.c";
    v.title = "a%d.c";
    v.when.tm_year = 2026 - 1900;
    v.when.tm_mon = 11;
    v.when.tm_mday = 14;
    v.when.tm_hour = 6;
    v.when.tm_min = 45;
    v.when.tm_wday = 1;
    v.when.tm_yday = 347;
    return v;
}

// Each row pairs a header text with its expansion under Values(). The rows check four cases: a
// trailing lone "%" stays as it is, "%%" gives a literal "%", and after an unknown code such as %Q
// nothing further is expanded, not even a later %P.
TEST(PrintPlaceholders, Expansion) {
    const std::string longText(300, 'x');
    const struct {
        wxString text;
        wxString result;
    } rows[] = {
        {"", ""},
        {"%P", "3"},
        {"Page %P of %f", "Page 3 of /home/u/100%done/a%d.c"},   // a "%" in the path is not a code
        {"%n, %Y-%m-%d %H:%M", "a%d.c, 2026-12-14 06:45"},
        {"%P %Q %Y %P", "3 %Q %Y %P"},                          // unknown code: no date formatting after it
        {"50%", "50%"},
        {"%%P", "%P"},
        {wxString(longText) + " %P", wxString(longText) + " 3"},  // no length limit
    };
    for (const auto& row : rows) {
        EXPECT_EQ(editor::ExpandPrintPlaceholders(row.text, Values()), row.result) << row.text;
    }
    // With no full path, as for a file never saved, %f falls back to the title.
    PrintPlaceholderValues unsaved = Values();
    unsaved.fullPath.clear();
    EXPECT_EQ(editor::ExpandPrintPlaceholders("%f", unsaved), "a%d.c");
}

// Margins are kept in thousandths of an inch and rounded to the nearest whole unit. At 72 dpi, 150
// gives 150·72/1000 = 10.8, stored as 11; at 96 dpi it gives 14.4, stored as 14. For millimetres,
// 1000 gives 25.4 → 25 and 150 gives 3.81 → 4. Going back, 25 mm gives 984.25 → 984.
TEST(PrintMargins, Conversions) {
    EXPECT_EQ(editor::MarginToDevice(150, 72), 11);     // 10.8 points
    EXPECT_EQ(editor::MarginToDevice(150, 600), 90);
    EXPECT_EQ(editor::MarginToDevice(150, 96), 14);
    EXPECT_EQ(editor::ThousandthsToMillimetres(1000), 25);
    EXPECT_EQ(editor::ThousandthsToMillimetres(150), 4);
    EXPECT_EQ(editor::MillimetresToThousandths(25), 984);
}

// Numbered body lines from 1 with unique text, so a test can look for any one line, or count them
// by their shared " of the body" suffix.
std::string Lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + " of the body\n";
    return text;
}

// Headers 0 and 2 and footer 1 are enabled with different codes. 150 lines are enough to force at
// least two pages, so the header and footer are checked on every page and page breaks are checked
// for lost or repeated lines.
TEST_F(PrintToPdfTest, EveryPageCarriesItsHeaderAndFooter) {
    CAppSettings& settings = *GetAppSettings();
    settings.printHeaders[0].enabled = true;
    settings.printHeaders[0].text = "%n";
    settings.printHeaders[2].enabled = true;
    settings.printHeaders[2].text = "Page %P";
    settings.printFooters[1].enabled = true;
    settings.printFooters[1].text = "%f printed %Y";
    m_ctrl->SetText(wxString(Lines(150)));

    const std::string pdf = Path("out.pdf");
    std::string error;
    // The full path contains "50%off", which checks that a "%" inside an expanded value prints
    // literally in the footer.
    ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "notes.c", "/srv/50%off/notes.c", pdf, &error)) << error;
    const std::vector<std::string> pages = PdfPages(pdf);
    // Setting QUILLET_KEEP_PDF keeps a copy of the output for inspection; the test itself does not
    // depend on it.
    if (const char* keep = getenv("QUILLET_KEEP_PDF")) wxCopyFile(pdf, keep);
    ASSERT_GE(pages.size(), 2u);
    // %Y expands to the time of printing, not to a fixed value, so the expected year is read from
    // the local clock here.
    char year[8];
    const std::time_t now = std::time(nullptr);
    std::strftime(year, sizeof year, "%Y", std::localtime(&now));
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NE(pages[i].find("notes.c"), std::string::npos);
        // Page i+1 must carry "Page i+1", which proves %P follows the physical page number.
        EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos);
        EXPECT_NE(pages[i].find(std::string("/srv/50%off/notes.c printed ") + year), std::string::npos);
    }
    EXPECT_NE(pages.front().find("line 1 of the body"), std::string::npos);
    EXPECT_NE(pages.back().find("line 150 of the body"), std::string::npos);
    // Every line is printed once.
    size_t bodyLines = 0;
    for (const std::string& page : pages) {
        // The search restarts one byte past each match, so every occurrence is counted once. A
        // total of 150 shows that no line was dropped or printed twice across page breaks.
        for (size_t at = page.find(" of the body"); at != std::string::npos; at = page.find(" of the body", at + 1)) {
            ++bodyLines;
        }
    }
    EXPECT_EQ(bodyLines, 150u);
}

// Words w0000, w0001, ... joined by blanks: every one can be found in the output.
std::string NumberedWords(int count) {
    std::string text;
    char word[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(word, sizeof word, "w%04d ", i);
        text += word;
    }
    return text;
}

TEST_F(PrintToPdfTest, LineLongerThanAPageIsPrintedWhole) {
    CAppSettings& settings = *GetAppSettings();
    settings.printHeaders[1].enabled = true;
    settings.printHeaders[1].text = "Page %P";
    const int words = 3000;  // about 18 KB on one line, over several pages
    const struct {
        std::string text;
        bool selection;
    } rows[] = {
        {"first short line\n" + NumberedWords(words) + "\nlast short line\n", false},
        {"first short line\n" + NumberedWords(words) + "\nlast short line", false},
        {NumberedWords(words) + "\n" + NumberedWords(words) + "\nlast short line\n", false},
        {Lines(30) + NumberedWords(words) + "\nlast short line\n" + Lines(3), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 30));
        m_ctrl->SetText(wxString(row.text));
        if (row.selection) m_ctrl->SetSel(m_ctrl->PositionFromLine(30), m_ctrl->PositionFromLine(32));
        const std::string pdf = Path("long.pdf");
        std::string error;
        // The last argument asks for the current selection only, instead of the whole text.
        ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf, &error, row.selection)) << error;
        const std::vector<std::string> pages = PdfPages(pdf);
        if (const char* keep = getenv("QUILLET_KEEP_PDF")) wxCopyFile(pdf, keep);
        ASSERT_GE(pages.size(), 3u);
        std::string all;
        for (const std::string& page : pages) all += page;
        // Only the row that begins with a long line repeats it, so only there must each word
        // appear twice.
        const int copies = row.text.compare(0, 5, "w0000") == 0 ? 2 : 1;
        std::map<std::string, int> counts;
        std::istringstream tokens(all);
        // Each whitespace-separated token is counted. A word broken across a line or page boundary
        // would then show up as a missing count.
        for (std::string token; tokens >> token;) ++counts[token];
        for (int i = 0; i < words; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "w%04d", i);
            ASSERT_EQ(counts[word], copies) << word;
        }
        EXPECT_NE(pages.back().find("last short line"), std::string::npos);
        EXPECT_EQ(all.find("line 30 of"), std::string::npos);
        if (row.selection) {
            EXPECT_EQ(all.find("line 1 of"), std::string::npos);
        } else if (copies == 1) {
            EXPECT_NE(pages.front().find("first short line"), std::string::npos);
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos) << i;
        }
    }
}

TEST_F(PrintToPdfTest, DisabledHeadersPrintNothingAndSelectionPrintsOnlyItself) {
    CAppSettings& settings = *GetAppSettings();
    // Every header and footer is disabled but given visible text, so any printed "HIDDEN" would
    // mean the enabled flag was ignored.
    for (auto* items : {&settings.printHeaders, &settings.printFooters}) {
        for (PrintHeaderItem& item : *items) {
            item.enabled = false;
            item.text = "HIDDEN";
        }
    }
    m_ctrl->SetText(wxString(Lines(10)));
    m_ctrl->SetSel(m_ctrl->PositionFromLine(2), m_ctrl->PositionFromLine(4));
    const std::string pdf = Path("sel.pdf");
    std::string error;
    ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf, &error, true)) << error;
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].find("HIDDEN"), std::string::npos);
    EXPECT_EQ(pages[0].find("line 2 "), std::string::npos);
    EXPECT_NE(pages[0].find("line 3 of the body"), std::string::npos);
    EXPECT_NE(pages[0].find("line 4 of the body"), std::string::npos);
    EXPECT_EQ(pages[0].find("line 5 "), std::string::npos);
}

// The left edge of the first word spelled `word` on page 1, in points.
double FirstWordLeft(const std::string& bboxHtml, const std::string& word) {
    const size_t end = bboxHtml.find(">" + word + "</word>");
    if (end == std::string::npos) return -1;
    const size_t at = bboxHtml.rfind("xMin=\"", end);
    return std::stod(bboxHtml.substr(at + 6));
}

// Margins are thousandths of an inch and PDF units are points, 72 to the inch. So 150 should put
// the text 10.8 points from the left edge and 1000 should put it 72 points in, within one point.
TEST_F(PrintToPdfTest, MarginsAreThousandthsOfAnInch) {
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    m_ctrl->SetText(wxString("alpha\n"));
    const struct {
        int margin;
        double points;
    } rows[] = {{150, 10.8}, {1000, 72.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.margin);
        settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom = row.margin;
        const std::string pdf = Path("m.pdf");
        ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf));
        const std::string html = Path("m.html");
        wxArrayString output, errors;
        // The -bbox option makes pdftotext write an HTML page that gives every word's box in
        // points.
        ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                            wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
        EXPECT_NEAR(FirstWordLeft(ReadFile(html), "alpha"), row.points, 1.0);
    }
}

TEST_F(PrintToPdfTest, FailedWriteIsReported) {
    m_ctrl->SetText(wxString(Lines(400)));
    // The target already holds "old", so the test can see whether a failed print damaged an
    // existing file.
    const std::string pdf = WriteFile("old.pdf", "old");
    std::string error;
    {
        // While this limit is in scope, the 400-line PDF cannot be written in full. The call must
        // then return false, fill the error text, and leave the old contents in place.
        qtest::ScopedFileSizeLimit limit(2048);
        EXPECT_FALSE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(pdf), "old");
}

}  // namespace

namespace {

// One word of pdftotext's -bbox output: its text and where it stands (points).
struct PdfWord {
    // The box fields are -1 when the attribute is missing from the tag.
    std::string text;
    double xMin = 0, yMin = 0, yMax = 0;
};

std::vector<PdfWord> PdfWords(const std::string& bboxHtml) {
    std::vector<PdfWord> words;
    // Each "<word " starts a tag. `close` ends its attribute list, and the word's text runs from
    // there to "</word>". A tag without both ends stops the scan.
    for (size_t at = bboxHtml.find("<word "); at != std::string::npos; at = bboxHtml.find("<word ", at + 1)) {
        const size_t close = bboxHtml.find('>', at);
        const size_t end = bboxHtml.find("</word>", close);
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = bboxHtml.substr(at, close - at);
        auto attribute = [&tag](const char* name) {
            // The search includes `="`, so a name only matches a whole attribute, and "yMin"
            // cannot match "yMax".
            const size_t p = tag.find(std::string(name) + "=\"");
            return p == std::string::npos ? -1.0 : std::stod(tag.substr(p + std::strlen(name) + 2));
        };
        words.push_back({bboxHtml.substr(close + 1, end - close - 1), attribute("xMin"), attribute("yMin"),
                         attribute("yMax")});
    }
    return words;
}

}  // namespace

// The line-number margin prints, when it is shown, each number level with its
// own line and left of the text. Visible white space prints as the screen shows
// it (the component's range formatting prints what the view shows but the
// selection, caret line, markers and indentation guides) and moves no text.
TEST_F(PrintToPdfTest, LineNumbersStandBesideTheirLines) {
    // Headers and footers are off, so the only numbers on the page are line numbers. That lets
    // each number 1–12 be matched to exactly one word.
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    std::string text;
    const char* names[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliet", "kilo", "lima"};
    // Every line starts with a tab, so switching visible white space on adds a mark before each
    // name.
    for (const char* name : names) text += std::string("\t") + name + " x\n";
    m_ctrl->SetText(wxString(text));
    // Margin 0 is made a line-number margin (type 1 in Scintilla) 40 pixels wide.
    m_ctrl->Call(SCI_SETMARGINTYPEN, 0, 1);
    m_ctrl->Call(SCI_SETMARGINWIDTHN, 0, 40);
    std::vector<std::pair<double, double>> textPlaces;
    long ink[2] = {0, 0};
    // The first pass, with white space hidden, records the word positions and ink; the second pass
    // compares against them.
    for (int shown : {0, 1}) {
        SCOPED_TRACE(shown ? "white space shown" : "white space hidden");
        m_ctrl->Call(SCI_SETVIEWWS, shown, 0);
        const std::string pdf = Path("n.pdf");
        ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf));
        if (const char* keep = getenv("QUILLET_KEEP_PDF")) wxCopyFile(pdf, wxString(keep) + std::to_string(shown));
        const std::string html = Path("n.html");
        wxArrayString output, errors;
        ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                            wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
        const std::vector<PdfWord> words = PdfWords(ReadFile(html));
        std::string all;
        // The words with their positions go into the failure trace, to help diagnose which line
        // went wrong.
        for (const PdfWord& w : words) all += w.text + "@" + std::to_string(int(w.xMin)) + "," + std::to_string(int(w.yMin)) + " ";
        SCOPED_TRACE(all);
        for (int line = 1; line <= 12; ++line) {
            SCOPED_TRACE(line);
            const std::string number = std::to_string(line);
            std::vector<PdfWord> numbers, bodies;
            for (const PdfWord& w : words) {
                if (w.text == number) numbers.push_back(w);
                if (w.text == names[line - 1]) bodies.push_back(w);
            }
            ASSERT_EQ(numbers.size(), 1u);
            ASSERT_EQ(bodies.size(), 1u);
            // A number counts as level with its line when their tops differ by at most 2 points.
            EXPECT_NEAR(numbers[0].yMin, bodies[0].yMin, 2.0);
            EXPECT_LT(numbers[0].xMin, bodies[0].xMin);
            EXPECT_GT(numbers[0].xMin, 5.0);  // inside the page margin, not in its corner
        }
        // The text stands where it stood without the marks.
        std::vector<std::pair<double, double>> places;
        for (const PdfWord& w : words) places.emplace_back(w.xMin, w.yMin);
        // textPlaces is empty on the first pass and filled there, so the comparison runs only with
        // white space shown. Any shift of a word by a tab mark fails it.
        if (shown) {
            EXPECT_EQ(places, textPlaces);
        }
        textPlaces = places;
        // Dark pixels of the first page at 72 dots per inch.
        ASSERT_EQ(wxExecute(wxString::Format("pdftoppm -gray -r 72 -f 1 -l 1 \"%s\" \"%s\"", pdf, Path("page")),
                            output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
        const std::string pgm = ReadFile(Path("page-1.pgm"));
        size_t header = 0;
        // The loop skips the PGM header, counted as four fields: the magic, then width and height
        // split by a blank, then the maximum. A blank only ends a field among the first three, and
        // a newline ends any field. For "P5\n595 842\n255\n" the count reaches 4 at the last
        // newline, which leaves `header` on the first pixel byte.
        for (int fields = 0; fields < 4 && header < pgm.size(); ++header)
            if (pgm[header] == '\n' || (fields < 3 && pgm[header] == ' ')) ++fields;
        // The cast to unsigned char keeps bright bytes from reading as negative where char is
        // signed. Any byte below 128 counts as a dark pixel.
        ink[shown] = std::count_if(pgm.begin() + static_cast<long>(header), pgm.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 128; });
    }
    // Shown on screen, the marks of tabs and blanks are printed too.
    EXPECT_GT(ink[1], ink[0]);
}

// Header and footer stand inside the page setup's margins, where a printer's
// unprintable border cannot clip them: the header's top at or below the top
// margin, the footer's bottom at or above the bottom margin, both from the left one.
TEST_F(PrintToPdfTest, HeaderAndFooterStandInsideTheMargins) {
    // Only header 0 and footer 0 are enabled, each with one word that appears nowhere else, so
    // each can be found by its text.
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    settings.printHeaders[0].enabled = true;
    settings.printHeaders[0].text = "headword";
    settings.printFooters[0].enabled = true;
    settings.printFooters[0].text = "footword";
    m_ctrl->SetText(wxString("bodyword\n"));
    const struct {
        int left, top, right, bottom;   // millimetres
    } rows[] = {{30, 20, 10, 15}, {4, 4, 4, 4}, {10, 40, 30, 50}};
    // The height of an A4 page in points. pdftotext's y grows downward from the top edge, so the
    // bottom margin line sits at 842 minus the margin.
    const double pageHeight = 842;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.left) + " " + std::to_string(row.top) + " " + std::to_string(row.bottom));
        settings.marginLeft = editor::MillimetresToThousandths(row.left);
        settings.marginTop = editor::MillimetresToThousandths(row.top);
        settings.marginRight = editor::MillimetresToThousandths(row.right);
        settings.marginBottom = editor::MillimetresToThousandths(row.bottom);
        // As a worked example, top 20 mm becomes 787 thousandths, then 787·72/1000 = 56.664
        // points. Bottom 15 mm becomes 591 thousandths, or 42.552 points, which puts the limit at
        // 799.448.
        const double left = settings.marginLeft * 72.0 / 1000, top = settings.marginTop * 72.0 / 1000;
        const double bottom = pageHeight - settings.marginBottom * 72.0 / 1000;
        const std::string pdf = Path("hf.pdf");
        ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf));
        const std::string html = Path("hf.html");
        wxArrayString output, errors;
        ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                            wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
        std::map<std::string, PdfWord> found;
        for (const PdfWord& word : PdfWords(ReadFile(html))) found[word.text] = word;
        // Each key of the map is present at most once. A sum of 3 means all three words were found
        // before the map is read through operator[], which would insert empty entries.
        ASSERT_EQ(found.count("headword") + found.count("footword") + found.count("bodyword"), 3u);
        const PdfWord& head = found["headword"];
        const PdfWord& foot = found["footword"];
        const PdfWord& body = found["bodyword"];
        // The header may start no higher than the top margin and the footer may end no lower than
        // the bottom one. The body must start below the header, and all three must line up with
        // the left margin within 1.5 points.
        EXPECT_GE(head.yMin, top);
        EXPECT_LE(foot.yMax, bottom);
        EXPECT_GT(body.yMin, head.yMax);
        EXPECT_NEAR(head.xMin, left, 1.5);
        EXPECT_NEAR(foot.xMin, left, 1.5);
        EXPECT_NEAR(body.xMin, left, 1.5);
    }
}

namespace {

// The words of each page of a PDF file, as pdftotext reads them, without the
// numbers (line numbers and the page number of the header).
std::vector<std::vector<std::string>> PdfPageWords(const std::string& pdf, const std::string& txt) {
    // EXPECT rather than ASSERT is used here, because gtest's ASSERT macros need a function that
    // returns void.
    wxArrayString output, errors;
    EXPECT_EQ(wxExecute(wxString::Format("pdftotext \"%s\" \"%s\"", pdf, txt), output, errors,
                        wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    std::vector<std::vector<std::string>> pages;
    std::ifstream file(txt, std::ios::binary);
    std::stringstream all;
    all << file.rdbuf();
    std::string page;
    // pdftotext ends each page with a form feed, so splitting on '\f' gives one string per page.
    // The empty piece after the last form feed is dropped by the emptiness check.
    while (std::getline(all, page, '\f')) {
        std::vector<std::string> words;
        std::istringstream tokens(page);
        for (std::string token; tokens >> token;) {
            // Tokens made only of digits are dropped. This removes line numbers and the "%P"
            // header and footer, so the first kept word of a page is body text.
            if (token.find_first_not_of("0123456789") != std::string::npos) words.push_back(token);
        }
        if (!words.empty()) pages.push_back(words);
    }
    return pages;
}

}  // namespace

// Print Preview shows what prints: the preview's pages start where the printed
// pages start, for a text with tabs and with lines wrapped over several rows,
// line numbers, a header and margins as a user sets them.
TEST_F(PrintToPdfTest, PreviewPagesStartWhereThePrintedPagesStart) {
    // The header and footer hold only "%P", so PdfPageWords strips them, while they still take up
    // room on the page as a user's header would.
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    settings.printHeaders[2].enabled = true;
    settings.printHeaders[2].text = "%P";
    settings.printFooters[1].enabled = true;
    settings.printFooters[1].text = "%P";
    // 600 thousandths puts 0.6 inch on every side.
    settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom = 600;
    m_ctrl->Call(SCI_SETMARGINTYPEN, 0, 1);
    m_ctrl->Call(SCI_SETMARGINWIDTHN, 0, 40);
    m_ctrl->Call(SCI_SETTABWIDTH, 4);
    // Unique words: a page starting inside a wrapped line starts with one of them.
    std::string text;
    for (int line = 0; line < 260; ++line) {
        text += "t" + std::to_string(line) + (line % 3 ? "\t" : "\t\t") + "#define";
        const int words = line % 9 == 4 ? 60 : line % 5 == 1 ? 14 : 2;
        for (int w = 0; w < words; ++w) text += (w % 4 == 3 ? "\t" : " ") + ("w" + std::to_string(line) + "_" + std::to_string(w));
        text += "\n";
    }
    m_ctrl->SetText(wxString(text));
    // Page starts from the printout are byte offsets, so the first word of a page is read from the
    // raw bytes.
    const std::string bytes = m_ctrl->GetTextBytes();

    const std::string pdf = Path("preview.pdf");
    ASSERT_TRUE(editor::PrintToPdfFile(*m_ctrl, "t", "", pdf));
    const auto printed = PdfPageWords(pdf, Path("preview.txt"));
    ASSERT_GE(printed.size(), 4u);

    // The preview as the command shows it, on the same paper.
    editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
    editor::RunPrintPreview(*m_ctrl, "t", "", m_frame);
    wxPreviewFrame* frame = nullptr;
    // The preview frame is found by its class among all top-level windows. If several match, the
    // last one wins.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = wxDynamicCast(window, wxPreviewFrame)) frame = found;
    }
    ASSERT_NE(frame, nullptr);
    wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
    auto* printout = dynamic_cast<editor::CQuilletPrintout*>(preview->GetPrintout());
    ASSERT_NE(printout, nullptr);
    // Laid out before the preview shows; its count known once it draws its first page.
    ASSERT_TRUE(qtest::PumpUntil([&] { return preview->GetMaxPage() > 1; }, 30.0));
    EXPECT_EQ(preview->GetMaxPage(), static_cast<int>(printed.size()));
    const std::vector<int> starts = printout->GetPageStarts();
    ASSERT_EQ(starts.size(), printed.size());
    for (size_t page = 0; page < starts.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        // The first word of the preview's page against the first word printed on it.
        const size_t from = bytes.find_first_not_of(" \t\n", static_cast<size_t>(starts[page]));
        const std::string first = bytes.substr(from, bytes.find_first_of(" \t\n", from) - from);
        EXPECT_EQ(first, printed[page].front());
        // Every page is drawn in the preview too.
        EXPECT_TRUE(preview->SetCurrentPage(static_cast<int>(page) + 1));
    }
    // A page drawn as the preview draws it, on a bitmap: the text shows.
    wxBitmap bitmap(595, 842, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        EXPECT_TRUE(printout->OnPrintPage(1));
        // The DC is detached before the wxMemoryDC goes out of scope, so the printout is not left
        // holding a destroyed DC.
        printout->SetDC(nullptr);
    }
    const wxImage image = bitmap.ConvertToImage();
    long dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) dark += image.GetRed(x, y) < 128 ? 1 : 0;
    }
    // More than 2000 pixels with red below 128 shows that text was actually drawn, not just a
    // blank page.
    EXPECT_GT(dark, 2000);
    if (const char* keep = getenv("QUILLET_KEEP_PREVIEW")) image.SaveFile(keep, wxBITMAP_TYPE_BMP);
    // The frame is destroyed and events are pumped so that it is gone before anything else
    // searches the top-level windows.
    frame->Destroy();
    qtest::PumpEvents();
}


// File > Print with three lines selected: the print dialog offers "Selection",
// chosen at first; the range the user picks is the range printed.
TEST_F(PrintToPdfTest, ThePrintDialogsRangeIsTheRangePrinted) {
    // Both rows keep three lines selected. The dialog must offer and preselect "Selection" either
    // way, and the printed lines follow the range that is answered.
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    const struct {
        const char* name;
        GtkPrintPages range;
        int firstLine, lastLine;   // the body lines printed
    } rows[] = {
        {"All Pages", GTK_PRINT_PAGES_ALL, 1, 12},
        {"Selection", GTK_PRINT_PAGES_SELECTION, 4, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_ctrl->SetText(wxString(Lines(12)));
        m_ctrl->SetSel(m_ctrl->PositionFromLine(3), m_ctrl->PositionFromLine(6));
        const std::string pdf = Path("range.pdf");
        // Any earlier output is removed first, so the wait below cannot succeed on a stale file.
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        // The dialog answer is kept for this whole iteration. It picks the given range and this
        // output file, and it records whether the dialog was seen, whether Selection was offered
        // and which range was preselected.
        AnswerPrintDialog answer(row.range, pdf);
        editor::RunPrint(*m_ctrl, "t", "", m_frame);
        ASSERT_TRUE(answer.seen);
        EXPECT_TRUE(answer.selectionOffered);
        EXPECT_EQ(answer.preselected, GTK_PRINT_PAGES_SELECTION);
        // Printing from the dialog finishes while events are pumped, so the test waits for a
        // non-empty file for up to 30 seconds.
        ASSERT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 30.0));
        const std::vector<std::string> pages = PdfPages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        for (int line = 1; line <= 12; ++line) {
            const bool printed = line >= row.firstLine && line <= row.lastLine;
            EXPECT_EQ(pages[0].find("line " + std::to_string(line) + " of the body") != std::string::npos, printed)
                << line;
        }
    }
}

namespace {

// Lines of a C header as they come, then a tab after prefixes of every length
// up to two tab widths.
std::vector<std::string> TabLines(int tabWidth) {
    // For tab width 4, the loop adds lengths 0 to 9. The prefixes go from "" to "abcdefghi", so a
    // tab follows text of every length up to past the second tab stop.
    std::vector<std::string> lines = {"#define _STDIO_H\t1", "\tint x7 =\t7;", "\t\tx\t=\t42;\t// two"};
    std::string prefix;
    for (int length = 0; length <= 2 * tabWidth + 1; ++length) {
        lines.push_back(prefix + "\tM" + std::to_string(length) + "\tEnd");
        prefix += static_cast<char>('a' + length);
    }
    return lines;
}

// The words of a page grouped into lines, top to bottom, each left to right.
std::vector<std::vector<PdfWord>> WordLines(std::vector<PdfWord> words) {
    // Line numbers may have a font of their own: a word's line is told by its middle.
    auto middle = [](const PdfWord& word) { return (word.yMin + word.yMax) / 2; };
    // Words are sorted by their vertical middle. A new line starts when a word's middle is more
    // than 3 points below the first word of the current line, and each line is then ordered left
    // to right.
    std::sort(words.begin(), words.end(), [&](const PdfWord& a, const PdfWord& b) { return middle(a) < middle(b); });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& word : words) {
        if (lines.empty() || middle(word) - middle(lines.back().front()) > 3.0) lines.emplace_back();
        lines.back().push_back(word);
    }
    for (auto& line : lines) {
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    }
    return lines;
}

// The ink of a page, line by line: for each run of rows with ink, which
// columns have ink in it.
using InkLines = std::vector<std::vector<bool>>;
// Rows that hold any dark pixel are joined into bands of adjacent rows. Each band is then reduced
// to one mask, where a column is set if any row of the band is dark there. Two pages are compared
// band by band, so they must give the same number of bands.
InkLines Ink(int width, int height, const std::function<bool(int, int)>& dark) {
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < height; ++y) {
        bool ink = false;
        for (int x = 0; x < width && !ink; ++x) ink = dark(x, y);
        if (!ink) continue;
        if (bands.empty() || bands.back().second != y - 1) bands.emplace_back(y, y);
        else bands.back().second = y;
    }
    InkLines lines;
    for (const auto& band : bands) {
        std::vector<bool> columns(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x) {
            for (int y = band.first; y <= band.second && !columns[static_cast<size_t>(x)]; ++y)
                columns[static_cast<size_t>(x)] = dark(x, y);
        }
        lines.push_back(columns);
    }
    return lines;
}

// Columns with ink in `a` that have none within a pixel in `b`.
int InkNotIn(const std::vector<bool>& a, const std::vector<bool>& b) {
    int missing = 0;
    for (size_t x = 0; x < a.size(); ++x) {
        if (!a[x]) continue;
        bool near = false;
        // A column in `a` counts as matched if `b` has ink at x-1, x or x+1. This allows one pixel
        // of shift between the two renderings.
        for (size_t n = x == 0 ? 0 : x - 1; n <= x + 1 && n < b.size(); ++n) near = near || b[n];
        missing += near ? 0 : 1;
    }
    return missing;
}

// Ink: a pixel far from white in any colour.
bool Inked(int red, int green, int blue) { return std::min({red, green, blue}) < 160; }

// The first page of a PDF file as pdftoppm draws it at 144 dots per inch.
InkLines PdfInk(const std::string& pdf, const std::string& stem) {
    wxArrayString output, errors;
    // Without -gray, pdftoppm writes a colour PPM file named after the stem with "-1" for page 1.
    // At 144 dpi each point becomes two pixels.
    EXPECT_EQ(wxExecute(wxString::Format("pdftoppm -r 144 -f 1 -l 1 \"%s\" \"%s\"", pdf, stem), output, errors,
                        wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    std::ifstream file(stem + "-1.ppm", std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    // A single whitespace byte follows the maximum value, and the pixel data starts right after
    // it.
    const size_t start = static_cast<size_t>(header.tellg()) + 1;
    // Each pixel is taken as three bytes, so the file must hold at least width × height × 3 bytes
    // past the header.
    if (magic != "P6" || ppm.size() < start + 3 * static_cast<size_t>(width) * height) {
        ADD_FAILURE() << "no page image";
        return {};
    }
    return Ink(width, height, [&](int x, int y) {
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.data()) + start + 3 * (static_cast<size_t>(y) * width + x);
        return Inked(p[0], p[1], p[2]);
    });
}

// The preview's first page as the preview draws it, at 144 dots per inch.
InkLines PreviewInk(CScintillaCtrl& ctrl, wxFrame* parent) {
    editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
    editor::RunPrintPreview(ctrl, "t", "", parent);
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = wxDynamicCast(window, wxPreviewFrame)) frame = found;
    }
    if (!frame) {
        ADD_FAILURE() << "no preview";
        return {};
    }
    auto* printout = dynamic_cast<editor::CQuilletPrintout*>(frame->GetControlBar()->GetPrintPreview()->GetPrintout());
    EXPECT_TRUE(printout && qtest::PumpUntil([&] { return printout->GetPageCount() > 0; }, 30.0));
    // Twice the A4 size in points gives the same 144-dpi scale as PdfInk, so the two sets of ink
    // bands can be compared column by column.
    wxBitmap bitmap(2 * 595, 2 * 842, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        printout->SetDC(&dc);
        EXPECT_TRUE(printout->OnPrintPage(1));
        printout->SetDC(nullptr);
    }
    // The frame is destroyed before the image is examined, so the next call to PreviewInk finds
    // only its own preview frame.
    frame->Destroy();
    qtest::PumpEvents();
    const wxImage image = bitmap.ConvertToImage();
    if (const char* keep = getenv("QUILLET_KEEP_PREVIEW")) image.SaveFile(keep, wxBITMAP_TYPE_BMP);
    return Ink(image.GetWidth(), image.GetHeight(), [&image](int x, int y) {
        return Inked(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    });
}

}  // namespace

// Every printed word stands at the column the editor shows, with the tab width
// in force and with or without line numbers: a C header in the editor's own
// view, printed through the print dialog to a PDF file, has each word after a
// tab where the view puts it on the screen (a screen pixel is 3/4 point on
// paper); and the preview's page has its ink where the printed page has it.
TEST_F(PrintToPdfTest, TabsStandAtTheEditorsColumns) {
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    // A full editor view with the C-header language styles the text as the editor does. Showing
    // the frame lets Scintilla lay out the text, so screen x positions can be queried.
    auto view = std::make_unique<CQuilletEditorView>();
    ASSERT_TRUE(view->CreateControl(m_frame));
    view->ApplyLanguage(FindLanguageByExtension(".h"));
    CScintillaCtrl& ctrl = view->GetCtrl();
    m_frame->Show();
    const struct {
        int tabWidth;
        bool numbered;
    } rows[] = {{4, false}, {4, true}, {8, false}, {3, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE("tab width " + std::to_string(row.tabWidth) + (row.numbered ? ", line numbers" : ""));
        const std::vector<std::string> lines = TabLines(row.tabWidth);
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
        ctrl.SetText(wxString(text));
        ctrl.Call(SCI_SETTABWIDTH, row.tabWidth);
        ctrl.Call(SCI_SETMARGINTYPEN, 0, wxSTC_MARGIN_NUMBER);
        // Width 0 hides the number margin, so the same text is checked with and without line
        // numbers.
        ctrl.Call(SCI_SETMARGINWIDTHN, 0, row.numbered ? 40 : 0);
        qtest::PumpEvents();
        ASSERT_EQ(ctrl.Call(SCI_GETTABWIDTH), row.tabWidth);

        const std::string pdf = Path("tabs.pdf");
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        {
            AnswerPrintDialog answer(GTK_PRINT_PAGES_ALL, pdf);
            editor::RunPrint(ctrl, "stdio.h", "", m_frame);
            ASSERT_TRUE(answer.seen);
        }
        ASSERT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 30.0));
        if (const char* keep = getenv("QUILLET_KEEP_PDF")) wxCopyFile(pdf, keep);
        const std::string html = Path("tabs.html");
        wxArrayString output, errors;
        ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                            wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
        std::vector<std::vector<PdfWord>> printed = WordLines(PdfWords(ReadFile(html)));
        // Headers and footers are off, so every printed line of words must be one text line.
        ASSERT_EQ(printed.size(), lines.size());
        if (row.numbered) {
            for (size_t i = 0; i < printed.size(); ++i) {
                // With numbers shown, each line's leftmost word must be its one-based number. It
                // is then removed so only body words remain.
                EXPECT_EQ(printed[i].front().text, std::to_string(i + 1));
                printed[i].erase(printed[i].begin());
            }
        }
        // The first line starts in the first column.
        const double textLeft = printed[0].front().xMin;
        auto screenX = [&ctrl](int pos) { return static_cast<double>(ctrl.Call(SCI_POINTXFROMPOSITION, 0, pos)); };
        for (size_t i = 0; i < lines.size(); ++i) {
            const int lineStart = ctrl.PositionFromLine(static_cast<int>(i));
            std::string places;
            for (const PdfWord& word : printed[i]) places += word.text + "@" + std::to_string(word.xMin) + " ";
            SCOPED_TRACE(lines[i] + "  printed: " + places);
            std::vector<std::pair<std::string, int>> words;   // the words of the line and their positions
            // Words are split at blanks and tabs, and each keeps its byte position in the document
            // so its screen x can be queried.
            for (size_t at = lines[i].find_first_not_of(" \t"); at != std::string::npos;
                 at = lines[i].find_first_not_of(" \t", at)) {
                const size_t end = std::min(lines[i].find_first_of(" \t", at), lines[i].size());
                words.emplace_back(lines[i].substr(at, end - at), lineStart + static_cast<int>(at));
                at = end;
            }
            ASSERT_EQ(printed[i].size(), words.size());
            for (size_t w = 0; w < words.size(); ++w) {
                EXPECT_EQ(printed[i][w].text, words[w].first);
                // The screen runs at 96 pixels per inch and paper at 72 points, so a word 32
                // pixels right of its line start must print 24 points right of textLeft, within
                // half a point.
                const double expected = textLeft + (screenX(words[w].second) - screenX(lineStart)) * 72 / 96;
                EXPECT_NEAR(printed[i][w].xMin, expected, 0.5) << words[w].first;
            }
        }

        const InkLines onPaper = PdfInk(pdf, Path("tabs"));
        const InkLines previewed = PreviewInk(ctrl, m_frame);
        ASSERT_EQ(previewed.size(), onPaper.size());
        for (size_t i = 0; i < onPaper.size(); ++i) {
            SCOPED_TRACE("preview, line of ink " + std::to_string(i + 1));
            // Per band of ink, at most two columns may be inked in one rendering and not within a
            // pixel in the other.
            EXPECT_LE(InkNotIn(previewed[i], onPaper[i]), 2);
            EXPECT_LE(InkNotIn(onPaper[i], previewed[i]), 2);
        }
    }
    view.reset();
}


// A line of 36,000 characters wrapped over many pages, and wide margins, print
// through the print dialog with every row in place and no failed assertion.
TEST_F(PrintToPdfTest, LongWrappedLinesAndWideMarginsPrintInRange) {
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    settings.printHeaders[1].enabled = true;
    settings.printHeaders[1].text = "Page %P";
    auto view = std::make_unique<CQuilletEditorView>();
    ASSERT_TRUE(view->CreateControl(m_frame));
    view->ApplyLanguage(FindLanguageByExtension(".txt"));
    CScintillaCtrl& ctrl = view->GetCtrl();
    m_frame->Show();
    // Each numbered word is 6 bytes, so 6000 words make 36,000 characters on one line.
    const int words = 6000;   // 36,000 characters
    const struct {
        const char* name;
        std::string text;
        int margins[4];   // left, top, right, bottom
    } rows[] = {
        {"one long line", NumberedWords(words) + "\n", {150, 150, 150, 150}},
        {"one long word", std::string(36000, 'x') + "\n", {150, 150, 150, 150}},
        {"wide margins", Lines(80) + NumberedWords(words / 10) + "\n", {1181, 787, 500, 500}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        settings.marginLeft = row.margins[0];
        settings.marginTop = row.margins[1];
        settings.marginRight = row.margins[2];
        settings.marginBottom = row.margins[3];
        ctrl.SetText(wxString(row.text));
        ctrl.Call(SCI_SETWRAPMODE, wxSTC_WRAP_WORD);
        const std::string pdf = Path("wrapped.pdf");
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        {
            // The catcher collects any assertion raised while the dialog prints. The list must
            // come out empty.
            AssertionCatcher catcher;
            AnswerPrintDialog answer(GTK_PRINT_PAGES_ALL, pdf);
            editor::RunPrint(ctrl, "t", "", m_frame);
            ASSERT_TRUE(answer.seen);
            ASSERT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0));
            std::string seen;
            for (const std::string& assertion : AssertionCatcher::Seen()) seen += assertion + "\n";
            EXPECT_TRUE(AssertionCatcher::Seen().empty()) << AssertionCatcher::Seen().size() << " assertions:\n" << seen;
        }
        const std::vector<std::string> pages = PdfPages(pdf);
        std::string all;
        for (const std::string& page : pages) all += page;
        std::map<std::string, int> counts;
        std::istringstream tokens(all);
        for (std::string token; tokens >> token;) ++counts[token];
        // The single "x" word has no numbered words to count. The first row is 36,001 bytes long,
        // so it checks all 6000 words, while the shorter wide-margin row checks the 600 it holds.
        const int printedWords = row.text[0] == 'x' ? 0 : row.text.size() > 36000 ? words : words / 10;
        for (int i = 0; i < printedWords; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "w%04d", i);
            ASSERT_EQ(counts[word], 1) << word;
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos) << i;
        }
    }
    view.reset();
}
