// Format > Comment, Uncomment and Reformat, and File > Page Setup and Print Setup,
// sent to the main window as its menu sends them.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/PrintDocument.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"

#include <wx/cmndata.h>
#include <wx/menu.h>
#include <wx/utils.h>

class FormatAndPrintCommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        editor::SetPageSetupDialogRunner({});
        editor::SetPrintSetupDialogRunner({});
        AppTest::TearDown();
    }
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
// offered with none open, as the menu asks the frame before it opens. The
// Advanced menu offers nothing it cannot do.
TEST_F(FormatAndPrintCommandsTest, CommandsThatNeedNoDocumentAreOfferedWithoutOne)
{
    ASSERT_TRUE(Documents().empty());
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    for (int id : {cmd::ID_PAGE_SETUP, cmd::ID_FILE_PRINT_SETUP, cmd::ID_FTP_PROFILE_MANAGER}) {
        ASSERT_NE(bar->FindItem(CommandToWxId(id)), nullptr) << id;
        // The menu's own update, as it runs when the menu opens.
        wxUpdateUIEvent update(CommandToWxId(id));
        update.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(update);
        EXPECT_TRUE(!update.GetSetEnabled() || update.GetEnabled()) << id;
    }
    const int advanced = bar->FindMenu("Advanced");
    ASSERT_NE(advanced, wxNOT_FOUND);
    for (wxMenuItem* item : bar->GetMenu(static_cast<size_t>(advanced))->GetMenuItems())
        EXPECT_NE(item->GetItemLabelText(), "Customize...");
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
