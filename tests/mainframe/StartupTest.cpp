// Start-up and shut-down of the application: which files exist afterwards, the
// frame's bars and panes, the layout file across two runs, the blank document and
// the command line.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/ScintillaView.h"
#include "core/CommandIds.h"
#include "mainframe/LayoutFile.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/TovStatusBar.h"

#include <wx/aui/auibar.h>

#include <sys/stat.h>

namespace {

const std::vector<int> kOpenByDefault = {cmd::ID_PANE_ID_EXPLORER, cmd::ID_PANE_ID_OPEN_FILE,
                                         cmd::ID_PANE_ID_OUTLINE, cmd::ID_PANE_ID_SEARCH,
                                         cmd::ID_PANE_ID_BOOKMARKS};
const std::vector<int> kClosedByDefault = {cmd::ID_PANE_ID_FTP, cmd::ID_PANE_ID_CLIPBOARD};

}  // namespace

TEST_F(AppTest, FirstStartBuildsTheWindowAndWritesTheLayoutOnlyAtClose)
{
    WriteSettings("hideAllPanes=\"0\"");
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());

    // Menu bar, seven toolbars, ten status panes, seven panes in their default places.
    ASSERT_NE(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetMenuBar()->FindMenu("Language"), 5);
    for (const char* name : {"File", "Edit", "Search", "View", "Format", "Window", "Address"}) {
        wxAuiPaneInfo& bar = frame->GetDockingPaneManager().GetPane(name);
        ASSERT_TRUE(bar.IsOk()) << name;
        EXPECT_TRUE(bar.IsToolbar() && bar.IsShown()) << name;
        EXPECT_EQ(bar.dock_row, std::string(name) == "Address" || std::string(name) == "Format" ||
                                        std::string(name) == "Window"
                                    ? 1
                                    : 0)
            << name;
    }
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 10);
    for (int id : kOpenByDefault)
        EXPECT_FALSE(frame->IsPaneClosed(id)) << id;
    for (int id : kClosedByDefault)
        EXPECT_TRUE(frame->IsPaneClosed(id)) << id;
    EXPECT_EQ(frame->FindPane(cmd::ID_PANE_ID_EXPLORER)->dock_direction, wxAUI_DOCK_LEFT);
    EXPECT_EQ(frame->FindPane(cmd::ID_PANE_ID_SEARCH)->dock_direction, wxAUI_DOCK_BOTTOM);
    EXPECT_EQ(frame->FindPane(cmd::ID_PANE_ID_CLIPBOARD)->dock_direction, wxAUI_DOCK_RIGHT);
    // Panes that start hidden get their window when first shown.
    EXPECT_EQ(frame->m_panFTP, nullptr);
    EXPECT_EQ(frame->m_panClipboard, nullptr);

    // Start-up wrote the settings and copied the user's keyword and snippet files;
    // the layout file waits for the close.
    EXPECT_TRUE(Exists(UserFile("settings.xml")));
    EXPECT_TRUE(Exists(UserFile("keywords.xml")));
    EXPECT_TRUE(Exists(UserFile("snippet.xml")));
    EXPECT_FALSE(Exists(GetLayoutFilePath().utf8_string()));

    ASSERT_TRUE(CloseFrame());
    m_app->ExitInstance();
    WindowLayout layout;
    ASSERT_TRUE(ReadLayoutFile(GetLayoutFilePath(), layout));
    EXPECT_EQ(layout.toolbars.size(), 7u);
    EXPECT_NE(ReadFile(UserFile("settings.xml")).find("<displays"), std::string::npos);
}

TEST_F(AppTest, HiddenPanesStayHiddenAndNoLayoutIsWritten)
{
    // No settings file: hideAllPanes is on by default.
    ASSERT_TRUE(Start());
    for (int id : Frame()->GetPaneIds())
        EXPECT_TRUE(Frame()->IsPaneClosed(id)) << id;
    ASSERT_TRUE(CloseFrame());
    EXPECT_FALSE(Exists(GetLayoutFilePath().utf8_string()));
}

TEST_F(AppTest, NextStartRestoresTheLayoutAndRewritesTheFile)
{
    WriteSettings("hideAllPanes=\"0\"");
    ASSERT_TRUE(Start());
    Frame()->ShowPane(cmd::ID_PANE_ID_CLIPBOARD);
    Frame()->ClosePane(cmd::ID_PANE_ID_SEARCH);
    Exit();

    // A caption changed in the file does not survive: the left group's is its
    // selected pane's title.
    std::string path = GetLayoutFilePath().utf8_string();
    std::string text = ReadFile(path);
    ASSERT_NE(text.find("caption=Explorer;"), std::string::npos);
    text.replace(text.find("caption=Explorer;"), 17, "caption=Elsewhere;");
    WriteFile(path, text);

    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    // A layout that shows a pane made on first show builds it at start, in its place.
    ASSERT_NE(Frame()->m_panClipboard, nullptr);
    // A group of one shows its pane without tabs.
    PaneTabBook* alone = Frame()->FindPaneGroup(cmd::ID_PANE_ID_CLIPBOARD)->book;
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_CLIPBOARD)->window, alone);
    EXPECT_EQ(alone->GetCurrentPage(), Frame()->m_panClipboard);
    EXPECT_FALSE(alone->GetTabStrip()->IsShown());
    EXPECT_TRUE(Frame()->m_panClipboard->IsShownOnScreen());
    EXPECT_GT(Frame()->m_panClipboard->GetSize().GetWidth(), 50);
    EXPECT_EQ(Frame()->m_panFTP, nullptr);
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_SEARCH));
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_FTP)->caption, "Explorer");
    // Search closed, its group shows the Bookmarks tab alone.
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_BOOKMARKS));
    EXPECT_EQ(Frame()->FindPane(cmd::ID_PANE_ID_BOOKMARKS)->caption, "Bookmarks");
    // Read, then written back at once.
    EXPECT_EQ(ReadFile(path).find("Elsewhere"), std::string::npos);
    Exit();

    // A file that loads unchanged is left alone: the window does not wait for a
    // write to the disk (an atomic write would give the file a new inode).
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(AppTest, UnreadableLayoutFileGivesTheDefaultsAndIsNotTouchedAtStart)
{
    WriteSettings("hideAllPanes=\"0\"");
    std::string path = GetLayoutFilePath().utf8_string();
    WriteFile(path, "<Layout><DockingPane perspective=");
    ASSERT_TRUE(Start());
    for (int id : kOpenByDefault)
        EXPECT_FALSE(Frame()->IsPaneClosed(id)) << id;
    EXPECT_EQ(ReadFile(path), "<Layout><DockingPane perspective=");
    Exit();
    WindowLayout layout;
    EXPECT_TRUE(ReadLayoutFile(GetLayoutFilePath(), layout));
}

TEST_F(AppTest, CancelledSaveQuestionKeepsTheFrameOpen)
{
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"1\"");
    ASSERT_TRUE(Start());
    ASSERT_EQ(Documents().size(), 1u);
    auto* view = dynamic_cast<CScintillaView*>(GetActiveChildView());
    ASSERT_NE(view, nullptr);
    view->GetStc()->AddText("unsaved");
    qtest::PumpEvents();
    ASSERT_TRUE(Documents()[0]->IsModified());

    m_box.answer = -1;  // the question box closed without an answer
    EXPECT_FALSE(CloseFrame());
    EXPECT_EQ(m_box.questions.size(), 1u);
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_FALSE(Exists(GetLayoutFilePath().utf8_string()));

    m_box.answer = 1;  // "Don't Save"
    EXPECT_TRUE(CloseFrame());
    EXPECT_TRUE(Documents().empty());
    EXPECT_TRUE(Exists(GetLayoutFilePath().utf8_string()));
}

struct BlankDocCase {
    const char* name;
    const char* openblankdoc;
    bool withFile;
    size_t documents;
    bool untitled;
};

class BlankDocTest : public AppTest, public ::testing::WithParamInterface<BlankDocCase> {};

TEST_P(BlankDocTest, BlankDocumentOnlyWhenNothingElseOpened)
{
    const BlankDocCase& c = GetParam();
    WriteSettings("hideAllPanes=\"0\"", std::string("openblankdoc=\"") + c.openblankdoc + "\"");
    std::vector<wxString> args;
    if (c.withFile)
        args.push_back(WriteFile("work/given.txt", "text\n"));
    ASSERT_TRUE(Start(args));
    auto docs = Documents();
    ASSERT_EQ(docs.size(), c.documents);
    if (!docs.empty()) {
        EXPECT_EQ(docs[0]->GetFilename().empty(), c.untitled);
        ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
        EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), docs.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BlankDocTest,
                         ::testing::Values(BlankDocCase{"OnNoFiles", "1", false, 1, true},
                                           BlankDocCase{"OnWithFile", "1", true, 1, false},
                                           BlankDocCase{"OffNoFiles", "0", false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, CommandLineDropsOneLeadingMinusAndSkipsBlankParameters)
{
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    std::string a = WriteFile("work/a.txt", "a\n");
    std::string b = WriteFile("work/b.txt", "b\n");
    ASSERT_TRUE(Start({"-" + wxString::FromUTF8(a), "   ", wxString::FromUTF8(b)}));
    const auto& params = m_app->GetCommandLineInfo().m_params;
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0], wxString::FromUTF8(a));
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0]->GetFilename(), wxString::FromUTF8(a));
    EXPECT_EQ(docs[1]->GetFilename(), wxString::FromUTF8(b));
    // The last file given is the active one, and the title names it.
    EXPECT_EQ(GetActiveChildDocument(), docs[1]);
    EXPECT_EQ(Frame()->GetTitle(), "Quillet Editor - b.txt");
}
