// Format > Comment, Uncomment and Reformat, File > Export, Page Setup and Print Setup,
// sent to the main window as its menu sends them.
#include "tests/mainframe/AppFixture.h"

#include "component/export/ExportFile.h"
#include "core/AppSettings.h"
#include "editor/LongOperation.h"
#include "editor/PrintDocument.h"
#include "editor/QuilletEditorView.h"
#include "editor/TovDoc.h"
#include "core/CommandIds.h"
#include "mainframe/TovStatusBar.h"
#include "platform/KeyInput.h"
#include "tests/printing/PrintTestSupport.h"

#include <wx/cmndata.h>
#include <wx/filename.h>
#include <wx/prntbase.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <filesystem>

class FormatAndPrintCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        // The toolkit's printing spools in the temporary folder GLib took at its
        // first use, the sandbox of an earlier test, since removed: it is made
        // again for this test.
        m_spool = g_get_tmp_dir();
        std::error_code ec;
        m_madeSpool = !std::filesystem::exists(m_spool, ec) && std::filesystem::create_directories(m_spool, ec);
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        editor::SetPageSetupDialogRunner({});
        editor::SetPrintSetupDialogRunner({});
        AppTest::TearDown();
        if (m_madeSpool) {
            std::error_code ec;
            std::filesystem::remove_all(m_spool, ec);
            std::filesystem::remove(m_spool.parent_path(), ec);   // its sandbox, when empty
        }
    }
    std::filesystem::path m_spool;
    bool m_madeSpool = false;
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    CQuilletEditorView* OpenView(const std::string& name, const std::string& text)
    {
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile(name, text)));
        return doc ? wxDynamicCast(doc->GetFirstView(), CQuilletEditorView) : nullptr;
    }
};

TEST_F(FormatAndPrintCommandsTest, MenuOffersTheCommands)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const struct {
        int id;
        const char* text;
    } rows[] = {
        {cmd::ID_COMMENT, "&Comment"}, {cmd::ID_UNCOMMENT, "&Uncomment"}, {cmd::ID_REFORMAT, "&Reformat"},
        {cmd::ID_PAGE_SETUP, "Pa&ge Setup..."}, {cmd::ID_FILE_PRINT_SETUP, "Print Set&up..."},
    };
    for (const auto& row : rows) {
        wxMenuItem* item = bar->FindItem(CommandToWxId(row.id));
        ASSERT_NE(item, nullptr) << row.id;
        EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), row.text);
    }
}

TEST_F(FormatAndPrintCommandsTest, CommentUncommentAndReformatTheActiveView)
{
    CAppSettings* settings = GetAppSettings();
    settings->trimTrailingSpaces = true;
    settings->indentation = true;
    CQuilletEditorView* view = OpenView("a.c", "int f() {\nreturn 1;   \n}\n");
    ASSERT_NE(view, nullptr);
    CScintillaCtrl& ctrl = view->GetCtrl();
    ctrl.SetSel(0, ctrl.PositionFromLine(2));
    Command(cmd::ID_COMMENT);
    EXPECT_EQ(ctrl.GetTextBytes(), "//int f() {\n//return 1;   \n}\n");
    ctrl.SetSel(0, ctrl.PositionFromLine(2));
    Command(cmd::ID_UNCOMMENT);
    EXPECT_EQ(ctrl.GetTextBytes(), "int f() {\nreturn 1;   \n}\n");
    ctrl.SetSel(0, 0);
    Command(cmd::ID_REFORMAT);
    EXPECT_EQ(ctrl.GetTextBytes(), "int f() {\n\treturn 1;\n}\n");
}

TEST_F(FormatAndPrintCommandsTest, PageSetupEditsTheMarginsOfTheSettings)
{
    CAppSettings* settings = GetAppSettings();
    settings->marginLeft = settings->marginTop = settings->marginRight = settings->marginBottom = 1000;
    wxWindow* parent = nullptr;
    wxPoint shownTopLeft;
    editor::SetPageSetupDialogRunner([&](wxWindow* p, wxPageSetupDialogData& data) {
        parent = p;
        shownTopLeft = data.GetMarginTopLeft();
        data.SetMarginTopLeft(wxPoint(10, 25));   // millimetres: left changed, top as shown
        data.SetMarginBottomRight(wxPoint(25, 20));
        return true;
    });
    Command(cmd::ID_PAGE_SETUP);
    EXPECT_EQ(parent, Frame());
    EXPECT_EQ(shownTopLeft, wxPoint(25, 25));
    EXPECT_EQ(settings->marginLeft, 394);
    EXPECT_EQ(settings->marginTop, 1000);    // unchanged: no rounding through millimetres
    EXPECT_EQ(settings->marginRight, 1000);
    EXPECT_EQ(settings->marginBottom, 787);
    // Kept in settings.xml at once.
    const std::string xml = ReadFile(UserFile("settings.xml"));
    EXPECT_NE(xml.find("394"), std::string::npos) << xml;

    // Cancel changes nothing.
    editor::SetPageSetupDialogRunner([](wxWindow*, wxPageSetupDialogData& data) {
        data.SetMarginTopLeft(wxPoint(1, 1));
        return false;
    });
    Command(cmd::ID_PAGE_SETUP);
    EXPECT_EQ(settings->marginLeft, 394);
}

TEST_F(FormatAndPrintCommandsTest, PrintSetupChoosesTheApplicationsPrinter)
{
    wxWindow* parent = nullptr;
    editor::SetPrintSetupDialogRunner([&](wxWindow* p, wxPrintDialogData& data) {
        parent = p;
        data.GetPrintData().SetPaperId(wxPAPER_LETTER);
        data.GetPrintData().SetOrientation(wxLANDSCAPE);
        return true;
    });
    Command(cmd::ID_FILE_PRINT_SETUP);
    EXPECT_EQ(parent, Frame());
    EXPECT_EQ(editor::ApplicationPrintData().GetPaperId(), wxPAPER_LETTER);
    EXPECT_EQ(editor::ApplicationPrintData().GetOrientation(), wxLANDSCAPE);
    editor::ApplicationPrintData() = wxPrintData();
}

// Page Setup, Print Setup and the FTP Profile Manager need no document: they are
// offered with none open, as the menu asks the frame before it opens; so is
// the Advanced menu's Customize.
TEST_F(FormatAndPrintCommandsTest, CommandsThatNeedNoDocumentAreOfferedWithoutOne)
{
    ASSERT_TRUE(Documents().empty());
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (int id : {cmd::ID_PAGE_SETUP, cmd::ID_FILE_PRINT_SETUP, cmd::ID_FTP_PROFILE_MANAGER, cmd::ID_CUSTOMIZE}) {
        ASSERT_NE(bar->FindItem(CommandToWxId(id)), nullptr) << id;
        // The menu's own update, as it runs when the menu opens.
        wxUpdateUIEvent update(CommandToWxId(id));
        update.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(update);
        EXPECT_TRUE(!update.GetSetEnabled() || update.GetEnabled()) << id;
    }
}

// A document printed from its view as the user sees it, with line numbers on:
// each number stands level with its own line, left of the text.
TEST_F(FormatAndPrintCommandsTest, PrintedLineNumbersStandBesideTheirLines)
{
    std::string text;
    const char* names[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    for (const char* name : names)
        text += std::string("\t") + name + " x\n";
    CQuilletEditorView* view = OpenView("numbers.c", text);
    ASSERT_NE(view, nullptr);
    if (!GetAppSettings()->showLineNumber)
        Command(cmd::ID_LINE_NUMBER);
    qtest::PumpEvents();
    const std::string pdf = Path("numbers.pdf");
    ASSERT_TRUE(editor::PrintToPdfFile(view->GetCtrl(), "numbers.c", wxString::FromUTF8(Path("numbers.c")), pdf));
    const std::string html = Path("numbers.html");
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                        wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    const std::string bbox = ReadFile(html);
    // xMin and yMin of every word spelled `word`.
    auto places = [&bbox](const std::string& word) {
        std::vector<std::pair<double, double>> found;
        for (size_t end = bbox.find(">" + word + "</word>"); end != std::string::npos;
             end = bbox.find(">" + word + "</word>", end + 1)) {
            const size_t x = bbox.rfind("xMin=\"", end);
            const size_t y = bbox.rfind("yMin=\"", end);
            found.emplace_back(std::stod(bbox.substr(x + 6)), std::stod(bbox.substr(y + 6)));
        }
        return found;
    };
    for (int line = 1; line <= 6; ++line) {
        SCOPED_TRACE(line);
        const auto number = places(std::to_string(line));
        const auto body = places(names[line - 1]);
        ASSERT_EQ(number.size(), 1u) << bbox;
        ASSERT_EQ(body.size(), 1u);
        EXPECT_NEAR(number[0].second, body[0].second, 2.0);
        EXPECT_LT(number[0].first, body[0].first);
        EXPECT_GT(number[0].first, 5.0);
    }
}

// A C header opened in the editor prints each word where its view shows it on
// the screen (a screen pixel is 3/4 point on paper), tabs included.
TEST_F(FormatAndPrintCommandsTest, PrintedTabsStandWhereTheViewShowsThem)
{
    const std::string text = "#define _STDIO_H\t1\n\tint x7 =\t7;\n";
    CQuilletEditorView* view = OpenView("stdio.h", text);
    ASSERT_NE(view, nullptr);
    qtest::PumpEvents();
    const std::string pdf = Path("stdio.pdf");
    ASSERT_TRUE(editor::PrintToPdfFile(view->GetCtrl(), "stdio.h", wxString::FromUTF8(Path("stdio.h")), pdf));
    const std::string html = Path("stdio.html");
    wxArrayString output, errors;
    ASSERT_EQ(wxExecute(wxString::Format("pdftotext -bbox \"%s\" \"%s\"", pdf, html), output, errors,
                        wxEXEC_SYNC | wxEXEC_NODISABLE), 0);
    const std::string bbox = ReadFile(html);
    auto printedX = [&bbox](const std::string& word) {
        const size_t end = bbox.find(">" + word + "</word>");
        return end == std::string::npos ? -1.0 : std::stod(bbox.substr(bbox.rfind("xMin=\"", end) + 6));
    };
    auto screenX = [view](size_t pos) {
        return static_cast<double>(view->GetCtrl().SendMessage(SCI_POINTXFROMPOSITION, 0, static_cast<sptr_t>(pos)));
    };
    const double left = printedX("#define");
    ASSERT_GT(left, 0) << bbox;
    for (const char* word : {"_STDIO_H", "1", "int", "x7", "=", "7;"}) {
        SCOPED_TRACE(word);
        const size_t pos = std::string(word) == "1" ? text.find("\t1") + 1 : text.find(word);
        EXPECT_NEAR(printedX(word), left + (screenX(pos) - screenX(0)) * 72 / 96, 0.5) << bbox;
    }
}

namespace {

// Answers each file dialog: the name put into its name field, then Save; a
// dialog with no name left is cancelled.
class TypeIntoFileDialogs : public wxModalDialogHook {
public:
    explicit TypeIntoFileDialogs(std::vector<wxString> names) : m_names(std::move(names)) { Register(); }
    ~TypeIntoFileDialogs() override { Unregister(); }

    std::vector<wxString> proposed;  // the name each dialog offered as it opened

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* files = wxDynamicCast(dialog, wxFileDialog);
        // The toolkit's file dialog passes here twice as it starts.
        if (!files || files == m_last)
            return wxID_NONE;
        m_last = files;
        proposed.push_back(files->GetFilename());
        const size_t index = proposed.size() - 1;
        dialog->CallAfter([this, files, index] {
            if (index < m_names.size()) {
                files->SetFilename(m_names[index]);
                files->EndModal(wxID_OK);
            } else {
                files->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        if (dialog == m_last)
            m_last = nullptr;
    }

private:
    std::vector<wxString> m_names;
    wxDialog* m_last = nullptr;
};

}  // namespace

// File > Export: the file asked about before it is replaced is the file written,
// also when the command adds the extension to the name typed.
TEST_F(FormatAndPrintCommandsTest, ExportAsksAboutTheFileItWrites)
{
    CQuilletEditorView* view = OpenView("doc.c", "int x;\n");
    ASSERT_NE(view, nullptr);
    const struct {
        const char* name;
        int command;
        const char* typed;
        const char* existing;   // a file there before, holding "OLD"
        int answer;             // 0 Yes, 1 No
        const char* asked;      // the file named in the question; empty: no question
        const char* written;    // the file that must hold the export; empty: none
        const char* marker;     // a text the export's format writes
    } rows[] = {
        {"RTF, name without extension, No", cmd::ID_EXPORT_RTF, "silent", "silent.rtf", 1, "silent.rtf", "", ""},
        {"RTF, name without extension, Yes", cmd::ID_EXPORT_RTF, "silent", "silent.rtf", 0, "silent.rtf", "silent.rtf",
         "{\\rtf1"},
        {"RTF, an existing name without the extension", cmd::ID_EXPORT_RTF, "version", "version", 0, "", "version.rtf",
         "{\\rtf1"},
        {"HTML, Yes", cmd::ID_EXPORT_HTML, "page", "page.html", 0, "page.html", "page.html", "<html"},
        {"XML, typed with the extension, No", cmd::ID_EXPORT_XML, "data.xml", "data.xml", 1, "data.xml", "", ""},
        {"XML, Yes", cmd::ID_EXPORT_XML, "data", "data.xml", 0, "data.xml", "data.xml", "<document"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string existing = WriteFile(row.existing, "OLD\n");
        m_box.questions.clear();
        m_box.answer = row.answer;
        TypeIntoFileDialogs dialogs({row.typed});
        Command(row.command);
        const bool asked = *row.asked != 0;
        ASSERT_EQ(m_box.questions.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(m_box.questions[0], wxString("\"") + row.asked + "\" already exists.\nDo you want to replace it?");
        }
        if (*row.written) {
            EXPECT_NE(ReadFile(Path(row.written)).find(row.marker), std::string::npos);
        }
        if (std::string(row.written) != row.existing) {
            EXPECT_EQ(ReadFile(existing), "OLD\n");
        }
        // No brings the dialog back with the completed name; it was cancelled then.
        ASSERT_EQ(dialogs.proposed.size(), row.answer == 1 ? 2u : 1u);
        EXPECT_EQ(dialogs.proposed[0], "doc" + wxString(row.command == cmd::ID_EXPORT_RTF ? ".rtf"
                                                         : row.command == cmd::ID_EXPORT_HTML ? ".html" : ".xml"));
        if (row.answer == 1) {
            EXPECT_EQ(dialogs.proposed[1], row.asked);
        }
    }
}

// A large export runs as a long operation: its progress and Cancel show in the
// status bar. Cancel leaves the old file and no temporary file; an export run
// to its end is what the writers make of the whole document at once, although
// it was read and written a piece at a time.
TEST_F(FormatAndPrintCommandsTest, LargeExportShowsProgressAndCancelLeavesTheOldFile)
{
    std::string text;
    for (int i = 0; text.size() < (2u << 20); ++i)
        text += "int value" + std::to_string(i) + " = compute(\"caf\xc3\xa9\", 0x1f); /* { \\ } */\n\tif (x) {\n\t}\n";
    CQuilletEditorView* view = OpenView("big.c", text);
    ASSERT_NE(view, nullptr);
    LongOperation::SetShowDelay(0, 0);
    const struct {
        int command;
        exporter::ExportFormat format;
        const char* name;
    } rows[] = {
        {cmd::ID_EXPORT_RTF, exporter::ExportFormat::Rtf, "out.rtf"},
        {cmd::ID_EXPORT_HTML, exporter::ExportFormat::Html, "out.html"},
        {cmd::ID_EXPORT_XML, exporter::ExportFormat::Xml, "out.xml"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string target = WriteFile(row.name, "OLD\n");
        m_box.answer = 0;
        wxString shown;
        bool cancelShown = false;
        int steps = 0;
        LongOperation::SetStepHook([&](LongOperation&) {
            TovStatusBar* bar = Frame()->GetTovStatusBar();
            shown = bar->GetStatusText(0);
            wxWindow* button = bar->GetCancelButton();
            cancelShown = button != nullptr;
            // The user clicks Cancel once the export has written a part of the file.
            if (++steps == 6 && button) {
                wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                click.SetEventObject(button);
                button->ProcessWindowEvent(click);
            }
        });
        {
            TypeIntoFileDialogs dialogs({row.name});
            Command(row.command);
        }
        EXPECT_GE(steps, 6);
        EXPECT_TRUE(shown.StartsWith(wxString("Exporting ") + row.name + "... ")) << shown;
        EXPECT_TRUE(cancelShown);
        EXPECT_TRUE(ReadFile(target) == "OLD\n");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(target).parent_path()))
            EXPECT_EQ(entry.path().filename().string().rfind(".out", 0), std::string::npos) << entry.path();
        EXPECT_EQ(Frame()->GetTovStatusBar()->GetCancelButton(), nullptr);

        steps = 0;
        LongOperation::SetStepHook([&](LongOperation&) { ++steps; });
        {
            TypeIntoFileDialogs dialogs({row.name});
            Command(row.command);
        }
        EXPECT_GT(steps, 6);
        const std::string whole = exporter::RenderExport(exporter::ReadStyledDocument(view->GetCtrl()), row.format, target);
        const std::string written = ReadFile(target);
        EXPECT_EQ(written.size(), whole.size());
        EXPECT_TRUE(written == whole);
    }
    LongOperation::SetStepHook(nullptr);
    LongOperation::SetShowDelay(500);
}

namespace {

// The preview frame open over the main window, or null.
wxPreviewFrame* OpenPreviewFrame()
{
    wxPreviewFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* found = wxDynamicCast(window, wxPreviewFrame))
            frame = found;
    }
    return frame;
}

}  // namespace

// A long document prints what the user asks for, without waiting on what he did
// not: a job of page 1 lays out and colours page 1 alone; every page is laid out
// as a long operation, its progress and Cancel in the status bar, for File >
// Print and for Print Preview (before the preview shows); Cancel prints nothing,
// shows no preview and says nothing more.
TEST_F(FormatAndPrintCommandsTest, ALongDocumentPrintsWhatIsAskedWithProgressAndCancel)
{
    std::string text;
    for (int i = 1; i <= 30000; ++i)
        text += "int line_" + std::to_string(i) + " = compute(" + std::to_string(i) + "); /* weighted */\n";
    CQuilletEditorView* view = OpenView("long.c", text);
    ASSERT_NE(view, nullptr);
    CScintillaCtrl& ctrl = view->GetCtrl();
    m_box.questions.clear();   // the question before opening a large file
    // The view's colouring in the background stops, so that what printing colours shows.
    ctrl.Call(SCI_SETIDLESTYLING, wxSTC_IDLESTYLING_NONE);
    editor::ApplicationPrintData() = wxPrintData();
    editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
    LongOperation::SetShowDelay(0, 0);
    int steps = 0;
    int cancelAt = 0;
    wxString shown;
    bool cancelShown = false;
    bool previewDuringLayout = false;
    LongOperation::SetStepHook([&](LongOperation&) {
        TovStatusBar* bar = Frame()->GetTovStatusBar();
        shown = bar->GetStatusText(0);
        wxWindow* button = bar->GetCancelButton();
        cancelShown = cancelShown || button != nullptr;
        previewDuringLayout = previewDuringLayout || OpenPreviewFrame() != nullptr;
        // The user clicks Cancel while the pages are being laid out.
        if (++steps == cancelAt && button) {
            wxCommandEvent click(wxEVT_BUTTON, button->GetId());
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
        }
    });
    const std::string pdf = Path("long.pdf");
    auto print = [&](const std::string& pages) {
        if (wxFileExists(pdf))
            wxRemoveFile(pdf);
        auto answer = pages.empty() ? std::make_unique<printtest::AnswerPrintDialog>(GTK_PRINT_PAGES_ALL, pdf)
                                    : std::make_unique<printtest::AnswerPrintDialog>(pages, pdf);
        Command(cmd::ID_FILE_PRINT);
        EXPECT_TRUE(answer->seen);
    };
    auto pdfPages = [&]() -> int {
        if (!qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0))
            return 0;
        wxArrayString output, errors;
        wxExecute(wxString::Format("pdfinfo \"%s\"", pdf), output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE);
        for (const wxString& line : output) {
            if (line.StartsWith("Pages:"))
                return wxAtoi(line.Mid(6).Trim(false));
        }
        return 0;
    };

    // Page 1 alone: nothing past it laid out, nor coloured.
    steps = 0;
    print("1");
    EXPECT_EQ(pdfPages(), 1);
    EXPECT_EQ(steps, 0);
    EXPECT_LT(ctrl.Call(SCI_GETENDSTYLED), ctrl.GetLength() / 20);

    // Every page, cancelled on the way: no pages, no message, the status bar as before.
    steps = 0;
    cancelAt = 3;
    print("");
    EXPECT_GE(steps, 3);
    EXPECT_TRUE(shown.StartsWith("Laying out pages... ")) << shown;
    EXPECT_TRUE(cancelShown);
    qtest::PumpEvents();
    EXPECT_FALSE(wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0);
    EXPECT_TRUE(m_box.questions.empty()) << (m_box.questions.empty() ? wxString() : m_box.questions[0]);
    EXPECT_EQ(Frame()->GetTovStatusBar()->GetCancelButton(), nullptr);

    // Every page, to the end.
    steps = 0;
    cancelAt = 0;
    print("");
    const int all = pdfPages();
    EXPECT_GT(all, 100);
    EXPECT_GT(steps, 3);

    // Print Preview: cancelled, no preview; else the preview shows once every page is laid out.
    steps = 0;
    cancelAt = 2;
    shown.clear();
    Command(cmd::ID_FILE_PRINT_PREVIEW);
    EXPECT_GE(steps, 2);
    EXPECT_TRUE(shown.StartsWith("Laying out pages... ")) << shown;
    EXPECT_EQ(OpenPreviewFrame(), nullptr);
    EXPECT_TRUE(m_box.questions.empty()) << (m_box.questions.empty() ? wxString() : m_box.questions[0]);
    steps = 0;
    cancelAt = 0;
    Command(cmd::ID_FILE_PRINT_PREVIEW);
    EXPECT_GT(steps, 3);
    EXPECT_FALSE(previewDuringLayout);
    wxPreviewFrame* frame = OpenPreviewFrame();
    ASSERT_NE(frame, nullptr);
    const int stepsBeforeShown = steps;
    wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
    EXPECT_TRUE(qtest::PumpUntil([&] { return preview->GetMaxPage() > 1; }, 60.0));
    EXPECT_EQ(preview->GetMaxPage(), all);
    // The preview draws its pages from the layout made before it showed.
    EXPECT_EQ(steps, stepsBeforeShown);
    frame->Destroy();
    qtest::PumpEvents();
    LongOperation::SetStepHook(nullptr);
    LongOperation::SetShowDelay(500);
}

// A file that opens in the hex view by itself (it holds NUL bytes): Print,
// Print Preview and Export are greyed out there, the status bar says why, and a
// road that reaches them all the same (the Opened Files pane's menu sends the
// command) says it again instead of doing nothing. In the text view they are
// offered again.
TEST_F(FormatAndPrintCommandsTest, TheHexViewGreysOutPrintAndExportAndSaysWhy)
{
    wxDocument* opened = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("bytes.bin", std::string("ab\0cd\0\n", 7))));
    auto* doc = wxDynamicCast(opened, TovDoc);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(qtest::PumpUntil([doc] { return doc->GetHexView() != nullptr; }, 10.0));
    auto enabled = [this](int id) {
        wxUpdateUIEvent event(CommandToWxId(id));
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    };
    auto status = [this] { return Frame()->GetTovStatusBar()->GetStatusText(0); };
    const int commands[] = {cmd::ID_FILE_PRINT, cmd::ID_FILE_PRINT_PREVIEW, cmd::ID_EXPORT_RTF, cmd::ID_EXPORT_HTML,
                            cmd::ID_EXPORT_XML};
    EXPECT_TRUE(qtest::PumpUntil([&] { return status().Contains("switch to the text view"); }, 10.0)) << status();
    for (int id : commands) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(enabled(id));
        Frame()->SetStatusText("", 0);
        MenuCommand(id);
        EXPECT_TRUE(status().Contains("hex view cannot be printed or exported")) << status();
    }
    EXPECT_EQ(OpenPreviewFrame(), nullptr);
    m_prompt.answer = wxID_YES;
    MenuCommand(cmd::ID_SWITCH_HEX_VIEW);
    ASSERT_TRUE(qtest::PumpUntil([doc] { return doc->GetHexView() == nullptr; }, 10.0));
    for (int id : commands)
        EXPECT_TRUE(enabled(id)) << id;
}

// Page Setup refuses the left and right margins that File > Print refuses, and
// only those: both measure the row the front document would print (its line
// numbers at its printed font, then a character). Across the edge, a millimetre
// at a time, with the line numbers shown and hidden.
TEST_F(FormatAndPrintCommandsTest, PageSetupRefusesTheMarginsThePrintRefuses)
{
    CQuilletEditorView* view = OpenView("edge.c", "int main(void)\n{\n    return 0;\n}\n");
    ASSERT_NE(view, nullptr);
    CAppSettings& settings = *GetAppSettings();
    for (PrintHeaderItem& item : settings.printHeaders)
        item.enabled = false;
    for (PrintHeaderItem& item : settings.printFooters)
        item.enabled = false;
    settings.marginTop = settings.marginBottom = 150;
    editor::ApplicationPrintData() = wxPrintData();
    editor::ApplicationPrintData().SetPaperId(wxPAPER_A4);
    const std::string pdf = Path("edge.pdf");
    for (bool numbers : {true, false}) {
        if (settings.showLineNumber != numbers)
            MenuCommand(cmd::ID_LINE_NUMBER);
        ASSERT_EQ(settings.showLineNumber, numbers);
        int refused = 0, accepted = 0;
        for (int mm = numbers ? 90 : 98; mm <= (numbers ? 98 : 104); ++mm) {
            SCOPED_TRACE(std::string(numbers ? "numbers, " : "") + std::to_string(mm) + " mm");
            wxPageSetupDialogData data(editor::ApplicationPrintData());
            data.SetPaperSize(wxSize(210, 297));
            data.SetMarginTopLeft(wxPoint(mm, 4));
            data.SetMarginBottomRight(wxPoint(mm, 4));
            const bool pageSetupRefuses = !editor::RefuseMargins(data).empty();
            settings.marginLeft = settings.marginRight = editor::MillimetresToThousandths(mm);
            m_box.questions.clear();
            bool printed = false;
            {
                printtest::AnswerPrintDialog answer(GTK_PRINT_PAGES_ALL, pdf);
                Command(cmd::ID_FILE_PRINT);
                printed = answer.seen;
            }
            EXPECT_EQ(pageSetupRefuses, !printed);
            if (printed) {
                ++accepted;
                EXPECT_TRUE(qtest::PumpUntil([&] { return wxFileExists(pdf) && wxFileName::GetSize(pdf) > 0; }, 60.0));
                wxRemoveFile(pdf);
            } else {
                ++refused;
                EXPECT_EQ(m_box.questions.size(), 1u);
            }
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(accepted, 0);
    }
}
