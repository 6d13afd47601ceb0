// Which pages a print job prints: the pages typed into the print dialog, and a
// long line printed over many pages with the settings a user saved (line
// numbers, headers and footers, wide margins), in print and in preview.
#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/LanguageFiles.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "platform/KeyInput.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/printing/PrintTestSupport.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ToolkitMessages.h"

#include <wx/clipbrd.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using printtest::AnswerPrintDialog;
using printtest::AssertionCatcher;
using printtest::PrintToPdfTest;

// The first line with text on each page of a PDF file, without its indent.
std::vector<std::string> FirstLines(const std::vector<std::string>& pages) {
    std::vector<std::string> firsts;
    for (const std::string& page : pages) {
        std::istringstream lines(page);
        std::string first;
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find_first_not_of(" \t");
            if (at == std::string::npos) continue;
            first = line.substr(at, line.find_last_not_of(" \t\r") + 1 - at);
            break;
        }
        firsts.push_back(first);
    }
    return firsts;
}

std::string NumberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "body line " + std::to_string(i) + "\n";
    return text;
}

// The preview frame open over the document, or null.
wxPreviewFrame* OpenPreview() {
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = wxDynamicCast(window, wxPreviewFrame)) frame = found;
    }
    return frame;
}

// Presses the printer button at the left of the preview's toolbar, as the user does.
void PressPreviewPrintButton(wxPreviewFrame* frame) {
    wxWindow* button = frame->GetControlBar()->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(button, nullptr);
    wxCommandEvent press(wxEVT_BUTTON, wxID_PREVIEW_PRINT);
    press.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(press);
}

// The roads to the print dialog: the command File > Print (Ctrl+P and the
// toolbar's button run it too) and the printer button of the print preview.
enum class PrintRoad { Command, Preview };

const char* RoadName(PrintRoad road) {
    return road == PrintRoad::Command ? "File > Print" : "the preview's print button";
}

}  // namespace

// Pages typed into the print dialog ("Pages: 2-4") print those pages of the
// document, each as it prints among all the others, wherever they stand in it,
// on every road to the dialog.
TEST_F(PrintToPdfTest, ThePagesTypedInThePrintDialogAreThePagesPrinted) {
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    m_ctrl->SetText(wxString(NumberedLines(1500)));

    // (The dialog offers the file of the previous job: every job writes the same one.)
    const std::string pdf = Path("pages.pdf");
    auto print = [&](PrintRoad road, const std::string& pages) {
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        std::unique_ptr<AnswerPrintDialog> answer = pages.empty()
            ? std::make_unique<AnswerPrintDialog>(GTK_PRINT_PAGES_ALL, pdf)
            : std::make_unique<AnswerPrintDialog>(pages, pdf);
        if (road == PrintRoad::Command) {
            editor::RunPrint(*m_ctrl, "t", "", m_frame);
        } else {
            editor::RunPrintPreview(*m_ctrl, "t", "", m_frame);
            wxPreviewFrame* preview = OpenPreview();
            EXPECT_NE(preview, nullptr);
            if (preview) {
                PressPreviewPrintButton(preview);
                preview->Destroy();
                qtest::PumpEvents();
            }
        }
        EXPECT_TRUE(answer->seen);
        answer.reset();
        EXPECT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0))
            << "nothing printed for " << pages;
        return wxFileExists(pdf) ? FirstLines(PdfPages(pdf)) : std::vector<std::string>();
    };
    const std::vector<std::string> all = print(PrintRoad::Command, "");
    ASSERT_GE(all.size(), 21u);
    const int last = static_cast<int>(all.size());
    const struct {
        std::string typed;
        std::vector<int> printed;
    } rows[] = {
        {"", {}},
        {"2-3", {2, 3}},
        {"2-4", {2, 3, 4}},
        {"1,3", {1, 3}},
        {"5", {5}},
        {"19-20", {19, 20}},
        {"1,4-5,17", {1, 4, 5, 17}},
        {std::to_string(last), {last}},
    };
    for (PrintRoad road : {PrintRoad::Command, PrintRoad::Preview}) {
        for (const auto& row : rows) {
            if (row.typed.empty() && road == PrintRoad::Command) continue;   // printed above
            SCOPED_TRACE(std::string(RoadName(road)) + ": pages " + row.typed);
            const std::vector<std::string> firsts = print(road, row.typed);
            std::vector<std::string> expected;
            if (row.typed.empty()) expected = all;
            for (int page : row.printed) expected.push_back(all[static_cast<size_t>(page) - 1]);
            EXPECT_EQ(firsts, expected);
        }
    }
}

namespace {

// The editor as a user set it up: settings.xml read from the user's folder, with
// the margins of the case, and documents opened as the editor opens them.
class PrintWithUserSettingsTest : public PrintToPdfTest {
protected:
    void TearDown() override {
        if (m_manager) {
            m_manager->CloseDocuments(true);
            delete m_manager;
            qtest::PumpEvents();
        }
        FreeAppSettings();   // the next test starts from the defaults
        PrintToPdfTest::TearDown();
    }

    // Installs the saved settings with these margins (thousandths of an inch).
    void InstallSettings(const std::array<int, 4>& margins) {
        std::string xml = ReadFile(qtest::TestDataPath("print/settings.xml"));
        char wanted[160];
        std::snprintf(wanted, sizeof wanted,
                      "<margins marginLeft=\"%d\" marginTop=\"%d\" marginRight=\"%d\" marginBottom=\"%d\" />",
                      margins[0], margins[1], margins[2], margins[3]);
        xml = std::regex_replace(xml, std::regex("<margins [^>]*>"), wanted);
        std::string path = GetSettingsFilePath().utf8_string();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << xml;
        FreeAppSettings();
        CAppSettings& settings = *GetAppSettings();
        ASSERT_TRUE(LoadSettings(&settings).loaded);
        const std::string dir = qtest::BinaryFolder() + "/";
        langdata::LoadLexerStylesFrom(settings, wxString::FromUTF8(dir + "style.xml"), false);
        langdata::LoadKeywordsFrom(settings, wxString::FromUTF8(dir + "keywords.xml"));
        ASSERT_EQ(settings.marginLeft, margins[0]);
        ASSERT_TRUE(settings.showLineNumber);
        ASSERT_TRUE(settings.printHeaders[1].enabled);
    }

    CQuilletEditorView* Open(const std::string& name, const std::string& bytes) {
        if (!m_manager) m_manager = qtest::NewEditorDocManager();
        WriteFile(name, bytes);
        auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString::FromUTF8(Path(name)), wxDOC_SILENT),
                                  CQuilletEditorDoc);
        return doc ? wxDynamicCast(doc->GetTovView(), CQuilletEditorView) : nullptr;
    }

    static void Command(CQuilletEditorView* view, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        view->ProcessEvent(event);
    }

    // File > Print on `view` (or the print button of its preview), to a PDF
    // file with the range `range` chosen: its pages as text.
    std::vector<std::string> Print(CQuilletEditorView* view, PrintRoad road = PrintRoad::Command,
                                   GtkPrintPages range = GTK_PRINT_PAGES_ALL) {
        const std::string pdf = Path("printed.pdf");
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        {
            AnswerPrintDialog answer(range, pdf);
            if (road == PrintRoad::Command) {
                Command(view, cmd::ID_FILE_PRINT);
            } else {
                Command(view, cmd::ID_FILE_PRINT_PREVIEW);
                wxPreviewFrame* preview = OpenPreview();
                EXPECT_NE(preview, nullptr);
                if (!preview) return {};
                PressPreviewPrintButton(preview);
                preview->Destroy();
                qtest::PumpEvents();
            }
            EXPECT_TRUE(answer.seen);
            if (range == GTK_PRINT_PAGES_SELECTION) {
                EXPECT_EQ(answer.preselected, GTK_PRINT_PAGES_SELECTION);
            }
        }
        EXPECT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0));
        if (const char* keep = getenv("QUILLET_KEEP_PDF")) wxCopyFile(pdf, keep);
        return wxFileExists(pdf) ? PdfPages(pdf) : std::vector<std::string>();
    }

    // File > Print Preview on `view`, showing page `page` (0: the last one).
    void Preview(CQuilletEditorView* view, int page) {
        editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
        qtest::ToolkitMessages messages;
        Command(view, cmd::ID_FILE_PRINT_PREVIEW);
        wxPreviewFrame* frame = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = wxDynamicCast(window, wxPreviewFrame)) frame = found;
        }
        ASSERT_NE(frame, nullptr);
        wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
        ASSERT_TRUE(qtest::PumpUntil([&] { return preview->GetMaxPage() > 1; }, 30.0));
        EXPECT_TRUE(preview->SetCurrentPage(page > 0 ? page : preview->GetMaxPage()));
        qtest::PumpEvents();
        // The preview's window lays out its controls at their full size.
        EXPECT_TRUE(qtest::PumpUntil([&] { return frame->GetControlBar()->IsShownOnScreen(); }, 30.0));
        qtest::PumpEvents();
        for (const std::string& message : messages.Collected())
            EXPECT_EQ(message.find("Negative content"), std::string::npos) << message;
        frame->Destroy();
        qtest::PumpEvents();
    }

    static std::string Seen() {
        std::string seen;
        for (const std::string& assertion : AssertionCatcher::Seen()) seen += assertion + "\n";
        return seen;
    }

    wxDocManager* m_manager = nullptr;
};

// One line of the words w00001 to w06000.
std::string LongLineOfWords() {
    std::string text;
    char word[16];
    for (int i = 1; i <= 6000; ++i) {
        std::snprintf(word, sizeof word, i > 1 ? " w%05d" : "w%05d", i);
        text += word;
    }
    return text + "\n";
}

}  // namespace

// A line of 42,000 characters printed over many pages with line numbers,
// headers and footers, at the margins users choose: every word printed once,
// every page numbered, and no failed assertion on the way.
TEST_F(PrintWithUserSettingsTest, ALongLinePrintsWholeAtEveryMargin) {
    const std::array<int, 4> rows[] = {{150, 150, 150, 150}, {1181, 787, 500, 500}, {1000, 1000, 1000, 1000}};
    for (const auto& margins : rows) {
        SCOPED_TRACE("margins " + std::to_string(margins[0]) + " " + std::to_string(margins[1]));
        InstallSettings(margins);
        CQuilletEditorView* view = Open("ll_words.txt", LongLineOfWords());
        ASSERT_NE(view, nullptr);
        std::vector<std::string> pages;
        {
            AssertionCatcher catcher;
            pages = Print(view);
            EXPECT_TRUE(AssertionCatcher::Seen().empty()) << Seen();
        }
        ASSERT_GE(pages.size(), 5u);
        std::map<std::string, int> counts;
        for (const std::string& page : pages) {
            std::istringstream tokens(page);
            for (std::string token; tokens >> token;) ++counts[token];
        }
        for (int i = 1; i <= 6000; ++i) {
            char word[16];
            std::snprintf(word, sizeof word, "w%05d", i);
            ASSERT_EQ(counts[word], 1) << word;
        }
        for (size_t i = 0; i < pages.size(); ++i) {
            EXPECT_NE(pages[i].find("C:" + std::to_string(i + 1)), std::string::npos) << "page " << i + 1;
            EXPECT_NE(pages[i].find("L:ll_words.txt"), std::string::npos) << "page " << i + 1;
        }
        {
            AssertionCatcher catcher;
            Preview(view, 0);
            EXPECT_TRUE(AssertionCatcher::Seen().empty()) << "preview:\n" << Seen();
        }
        m_manager->CloseDocuments(true);
        qtest::PumpEvents();
    }
}

// A selection prints only itself, from where it starts, also inside a long
// wrapped line, on every road to the print dialog: every word selected once,
// no other word, and the first page begins with the first word selected.
TEST_F(PrintWithUserSettingsTest, OnlyTheSelectedWordsArePrinted) {
    InstallSettings({150, 150, 150, 150});
    CQuilletEditorView* view = Open("ll_words.txt", LongLineOfWords());
    ASSERT_NE(view, nullptr);
    CScintillaCtrl& ctrl = view->GetCtrl();
    auto word = [](int number) {
        char text[16];
        std::snprintf(text, sizeof text, "w%05d", number);
        return std::string(text);
    };
    const struct {
        int first, last;
    } rows[] = {{3001, 3010}, {1001, 2000}};
    for (PrintRoad road : {PrintRoad::Command, PrintRoad::Preview}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(RoadName(road)) + ": " + word(row.first) + "-" + word(row.last));
            // As Ctrl+Shift+Right leaves it: up to the start of the next word.
            const std::string text = ctrl.GetTextBytes();
            ctrl.SetSel(static_cast<int>(text.find(word(row.first))), static_cast<int>(text.find(word(row.last + 1))));
            const std::vector<std::string> pages = Print(view, road, GTK_PRINT_PAGES_SELECTION);
            ASSERT_FALSE(pages.empty());
            std::map<std::string, int> counts;
            std::string firstWord;
            for (const std::string& page : pages) {
                std::istringstream tokens(page);
                for (std::string token; tokens >> token;) {
                    if (!std::regex_match(token, std::regex("w[0-9]{5}"))) continue;
                    ++counts[token];
                    if (firstWord.empty()) firstWord = token;
                }
            }
            EXPECT_EQ(firstWord, word(row.first));
            EXPECT_EQ(counts.size(), static_cast<size_t>(row.last - row.first + 1));
            for (int i = row.first; i <= row.last; ++i) EXPECT_EQ(counts[word(i)], 1) << word(i);
            // The line keeps its number.
            EXPECT_TRUE(std::regex_search(pages.front(), std::regex("(^|\\s)1\\s+" + word(row.first))))
                << pages.front().substr(0, 400);
        }
    }
}

// Margins that leave no room for a line of text print nothing: File > Print and
// File > Print Preview say why, with no print dialog or preview shown.
TEST_F(PrintWithUserSettingsTest, MarginsWithNoRoomForTextAreTold) {
    const std::array<int, 4> rows[] = {
        {4331, 150, 4331, 150},   // 110 mm each side of A4's 210
        {4500, 150, 4500, 150},
        {150, 6000, 150, 6000},
    };
    for (const auto& margins : rows) {
        SCOPED_TRACE("margins " + std::to_string(margins[0]) + " " + std::to_string(margins[1]));
        InstallSettings(margins);
        CQuilletEditorView* view = Open("twenty.txt", NumberedLines(1200));
        ASSERT_NE(view, nullptr);
        editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
        ScriptedMessageBox box;
        const std::string pdf = Path("printed.pdf");
        {
            AnswerPrintDialog answer(GTK_PRINT_PAGES_ALL, pdf);
            Command(view, cmd::ID_FILE_PRINT);
            qtest::PumpEvents();
            EXPECT_FALSE(answer.seen);
            Command(view, cmd::ID_FILE_PRINT_PREVIEW);
            wxPreviewFrame* preview = OpenPreview();
            EXPECT_EQ(preview, nullptr);
            if (preview) preview->Destroy();
            qtest::PumpEvents();
        }
        EXPECT_FALSE(wxFileExists(pdf));
        ASSERT_EQ(box.asked.size(), 2u);
        for (const AskedQuestion& asked : box.asked)
            EXPECT_TRUE(asked.text.Contains("margins leave no room for a line of text")) << asked.text;
        m_manager->CloseDocuments(true);
        qtest::PumpEvents();
    }
}

// Text in several scripts, with tabs, empty lines and a word longer than a row,
// at wide margins: printed and previewed without a failed assertion.
TEST_F(PrintWithUserSettingsTest, UnicodeTextAtWideMarginsPrintsAndPreviews) {
    InstallSettings({1181, 787, 500, 500});
    CQuilletEditorView* view = Open("unicode.txt", ReadFile(qtest::TestDataPath("print/unicode.txt")));
    ASSERT_NE(view, nullptr);
    std::vector<std::string> pages;
    {
        AssertionCatcher catcher;
        pages = Print(view);
        EXPECT_TRUE(AssertionCatcher::Seen().empty()) << Seen();
    }
    ASSERT_GE(pages.size(), 2u);
    EXPECT_NE(pages.front().find("Unicode sample"), std::string::npos);
    EXPECT_NE(pages.back().find("last line"), std::string::npos);
    {
        AssertionCatcher catcher;
        Preview(view, 2);
        EXPECT_TRUE(AssertionCatcher::Seen().empty()) << "preview:\n" << Seen();
    }
}

namespace {

// The words of pdftotext's -bbox output with their right edges (points).
std::vector<std::pair<std::string, double>> WordsWithRightEdges(const std::string& bboxHtml) {
    std::vector<std::pair<std::string, double>> words;
    for (size_t at = bboxHtml.find("<word "); at != std::string::npos; at = bboxHtml.find("<word ", at + 1)) {
        const size_t close = bboxHtml.find('>', at);
        const size_t end = bboxHtml.find("</word>", close);
        if (close == std::string::npos || end == std::string::npos) break;
        const std::string tag = bboxHtml.substr(at, close - at);
        const size_t x = tag.find("xMax=\"");
        words.emplace_back(bboxHtml.substr(close + 1, end - close - 1), x == std::string::npos ? -1.0 : std::stod(tag.substr(x + 6)));
    }
    return words;
}

}  // namespace

// Left and right margins that leave room for the printed line numbers but not
// for a character of text are refused by File > Print with the message; any a
// little narrower print every character once, in order, each inside the right
// margin. Across the edge between the two, in steps of a quarter of a millimetre.
TEST_F(PrintWithUserSettingsTest, MarginsLeaveRoomForTheNumbersAndACharacterOrAreRefused) {
    std::string text;
    for (int line = 0; line < 4; ++line) text += "abcdefghijklmnopqrstuvwxyz\n";
    int refused = 0, printed = 0;
    bool refusedBefore = false;
    for (int margin = 3600; margin <= 3900; margin += 10) {
        SCOPED_TRACE("margins " + std::to_string(margin));
        InstallSettings({margin, 150, margin, 150});
        CAppSettings& settings = *GetAppSettings();
        for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
        for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
        CQuilletEditorView* view = Open("narrow.txt", text);
        ASSERT_NE(view, nullptr);
        editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
        ScriptedMessageBox box;
        const std::string pdf = Path("narrow.pdf");
        if (wxFileExists(pdf)) wxRemoveFile(pdf);
        bool seen = false;
        {
            AnswerPrintDialog answer(GTK_PRINT_PAGES_ALL, pdf);
            Command(view, cmd::ID_FILE_PRINT);
            qtest::PumpEvents();
            seen = answer.seen;
        }
        if (!seen) {
            ++refused;
            refusedBefore = true;
            ASSERT_EQ(box.asked.size(), 1u);
            EXPECT_TRUE(box.asked[0].text.Contains("margins leave no room for a line of text")) << box.asked[0].text;
        } else {
            ++printed;
            EXPECT_FALSE(refusedBefore) << "printed with wider margins than some refused";
            EXPECT_TRUE(box.asked.empty());
            ASSERT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0));
            const std::string html = Path("narrow.html");
            wxArrayString output, errors;
            EXPECT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                                wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
            // A4 is 595.28 points wide; pages are laid out in units of 3/4 point, to
            // which the margins are rounded.
            const double limit = 595.28 - margin * 72.0 / 1000 + 0.75;
            std::string letters;
            for (const auto& [word, right] : WordsWithRightEdges(ReadFile(html))) {
                if (word.find_first_not_of("0123456789") == std::string::npos) continue;   // a line number
                letters += word;
                EXPECT_LE(right, limit) << word << " past the right margin";
            }
            std::string expected;
            for (char c : text) if (c != '\n') expected += c;
            EXPECT_EQ(letters, expected);
        }
        m_manager->CloseDocuments(true);
        qtest::PumpEvents();
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(printed, 0);
}

// A rectangular selection made with Alt+Shift+arrows prints what Copy gives of
// it, each row a line beside its line number, through File > Print and the
// preview's print button with "Selection" chosen: no character outside the
// column, no line between whole.
TEST_F(PrintWithUserSettingsTest, ARectangularSelectionPrintsWhatCopyGives) {
    InstallSettings({150, 150, 150, 150});
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders) item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters) item.enabled = false;
    std::string text;
    for (int line = 1; line <= 12; ++line) {
        char row[64];
        std::snprintf(row, sizeof row, "r%02d AAAAAAAAAA|B%02dBBBBBBB|CCCCCCCCCC end%02d\n", line, line, line);
        text += row;
    }
    CQuilletEditorView* view = Open("columns.txt", text);
    ASSERT_NE(view, nullptr);
    wxWindow* stc = view->GetStc();
    stc->GetParent()->Show();
    platform::GiveFocus(stc);
    qtest::PumpEvents();
    // Rows 5 to 9 of the column between the bars, by the keys.
    CScintillaCtrl& ctrl = view->GetCtrl();
    ctrl.SetSel(ctrl.PositionFromLine(4) + 15, ctrl.PositionFromLine(4) + 15);
    for (int key : {WXK_RIGHT, WXK_DOWN}) {
        for (int i = 0; i < (key == WXK_RIGHT ? 10 : 4); ++i) {
            ASSERT_TRUE(platform::SendKeyPress(stc, key, wxMOD_ALT | wxMOD_SHIFT));
            qtest::PumpEvents();
        }
    }
    ASSERT_TRUE(ctrl.Call(SCI_SELECTIONISRECTANGLE));
    // Edit > Copy (Ctrl+C is the main window's shortcut for it).
    Command(view, cmd::ID_EDIT_COPY);
    std::string copied;
    EXPECT_TRUE(qtest::PumpUntil([&] {
        if (wxTheClipboard->Open()) {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data)) copied = data.GetText().utf8_string();
            wxTheClipboard->Close();
        }
        return !copied.empty();
    }, 30.0));
    std::vector<std::string> rows;
    std::istringstream lines(copied);
    for (std::string row; std::getline(lines, row);) {
        if (!row.empty() && row.back() == '\r') row.pop_back();
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 5u) << copied;
    EXPECT_EQ(rows.front(), "B05BBBBBBB");
    for (PrintRoad road : {PrintRoad::Command, PrintRoad::Preview}) {
        SCOPED_TRACE(RoadName(road));
        const std::vector<std::string> pages = Print(view, road, GTK_PRINT_PAGES_SELECTION);
        ASSERT_EQ(pages.size(), 1u);
        // Each printed line: its number, then the row.
        std::vector<std::string> printed;
        std::istringstream page(pages.front());
        for (std::string line; std::getline(page, line);) {
            std::smatch match;
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            ASSERT_TRUE(std::regex_match(line, match, std::regex("\\s*([0-9]+)\\s+(\\S*)\\s*"))) << line;
            printed.push_back(match[1].str() + " " + match[2].str());
        }
        std::vector<std::string> expected;
        for (size_t i = 0; i < rows.size(); ++i) expected.push_back(std::to_string(5 + i) + " " + rows[i]);
        EXPECT_EQ(printed, expected) << pages.front();
    }
}
