// What the user is told at start-up and at exit, and how the window is left for
// the first keystrokes: broken and unwritable user files, command-line paths that
// cannot be opened, names of new documents, the recent-file list, a hand-over that
// comes too late, the Language menu and the keyboard focus.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "app/SingleInstance.h"
#include "editor/ChildFrame.h"
#include "editor/QuilletEditorView.h"
#include "editor/TextFile.h"
#include "core/CommandIds.h"
#include "platform/LocalSocket.h"

#include <wx/filehistory.h>
#include <wx/menu.h>

#include <filesystem>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Contains(const wxString& text, const wxString& part)
{
    return text.Find(part) != wxNOT_FOUND;
}

}  // namespace

TEST_F(AppTest, BrokenSettingsAreToldOnceOverTheShownWindowAndEveryKeptCopyStays)
{
    // Two starts, each finding a broken file: both copies are kept.
    for (const char* content : {"<settings><options>", "<settings attr=>"}) {
        WriteFile(UserFile("settings.xml"), content);
        m_box.questions.clear();
        m_box.parents.clear();
        m_box.parentShown.clear();
        ASSERT_TRUE(Start());
        ASSERT_EQ(m_box.questions.size(), 1u);
        EXPECT_TRUE(Contains(m_box.questions[0], "Error occurs while loading settings")) << m_box.questions[0];
        EXPECT_EQ(m_box.parents[0], Frame());
        EXPECT_TRUE(m_box.parentShown[0]);
        Exit();
    }
    EXPECT_EQ(ReadFile(UserFile("settings.xml.bad")), "<settings><options>");
    EXPECT_EQ(ReadFile(UserFile("settings.xml.1.bad")), "<settings attr=>");
    EXPECT_TRUE(Contains(m_box.questions[0], "settings.xml.1.bad")) << m_box.questions[0];
}

TEST_F(AppTest, UserFolderOpenToOthersIsNarrowedAtStart)
{
    WriteSettings("hideAllPanes=\"1\"");
    const std::string folder = Path("home/.config/Quillet Editor");
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec,
                    fs::perm_options::replace);
    ASSERT_TRUE(Start());
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(AppTest, AnInterruptedInPlaceSaveIsOfferedBackAtTheNextStart)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    const std::string old(200000, 'o');
    const std::string path = WriteFile("work/linked.txt", old);
    fs::create_hard_link(path, Path("work/second.txt"));
    // A save of a file with two names writes it in place; the editor is killed
    // halfway through the write (the file size limit's signal ends it).
    auto killedSave = [&](char fill) {
        const pid_t child = ::fork();
        if (child == 0) {
            struct rlimit limit = {300000, 300000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ::signal(SIGXFSZ, SIG_DFL);
            const std::string text(400000, fill);
            WriteTextFile(path, text.data(), text.size(), kEncodingUtf8NoMark);
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
    };
    ASSERT_TRUE(killedSave('n'));
    ASSERT_TRUE(ReadFile(path) == std::string(300000, 'n'));

    m_box.answer = 0;  // Restore
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_box.questions.size(), 1u);
    EXPECT_TRUE(Contains(m_box.questions[0], path)) << m_box.questions[0];
    EXPECT_EQ(m_box.lastButtons, (std::vector<wxString>{"Restore", "Keep"}));
    EXPECT_EQ(m_box.parents[0], Frame());
    EXPECT_TRUE(ReadFile(Path("work/second.txt")) == old);
    Exit();

    // Kept: the copy named in the question outlives the exit that empties the
    // temporary folder, and is not offered again.
    ASSERT_TRUE(killedSave('k'));
    m_box.questions.clear();
    m_box.answer = 1;  // Keep
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_box.questions.size(), 1u);
    const wxString told = m_box.questions[0];
    Exit();
    const wxString copy = told.AfterFirst('\n').AfterFirst('"').BeforeFirst('"');
    EXPECT_TRUE(ReadFile(copy.utf8_string()) == old) << told;
    EXPECT_TRUE(ReadFile(path) == std::string(300000, 'k'));
    m_box.questions.clear();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_box.questions.empty());
}

TEST_F(AppTest, UnreadableRegistryFileIsKeptAsideAndTold)
{
    WriteSettings("hideAllPanes=\"1\"");
    WriteFile(UserFile("Ortolan.conf"), "[My Recent Files]\nthis line has no value\n");
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_box.questions.size(), 1u);
    EXPECT_TRUE(Contains(m_box.questions[0], "Ortolan.conf")) << m_box.questions[0];
    EXPECT_TRUE(Contains(m_box.questions[0], "Ortolan.conf.bad")) << m_box.questions[0];
    EXPECT_EQ(ReadFile(UserFile("Ortolan.conf.bad")), "[My Recent Files]\nthis line has no value\n");
    EXPECT_EQ(m_box.parents[0], Frame());
}

// The toolkit's reader takes the two groups for one and would stop at its
// assertion (or read on without a word): the file is kept aside as well.
TEST_F(AppTest, RegistryFileWithAGroupTwiceInDifferentCaseIsKeptAsideAndTold)
{
    WriteSettings("hideAllPanes=\"1\"");
    const std::string text = "[My Recent Files]\nFile1=/a.txt\n[my recent files]\nFile2=/b.txt\n";
    WriteFile(UserFile("Ortolan.conf"), text);
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_box.questions.size(), 1u);
    EXPECT_TRUE(Contains(m_box.questions[0], "Ortolan.conf.bad")) << m_box.questions[0];
    EXPECT_EQ(ReadFile(UserFile("Ortolan.conf.bad")), text);
}

TEST_F(AppTest, UnwritableUserFolderIsToldOnceAtStartAndOnceAtExit)
{
    // Every write fails (as in a read-only folder, which does not stop root).
    std::string settingsPath = UserFile("settings.xml");
    {
        qtest::ScopedFileSizeLimit full(0);
        ASSERT_TRUE(Start());
    }
    ASSERT_EQ(m_box.questions.size(), 1u);
    EXPECT_TRUE(Contains(m_box.questions[0], "Error occurs while saving settings")) << m_box.questions[0];

    // A file in the recent-file lists gives the registry file something to write.
    WriteFile("work/a.txt", "text\n");
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(Path("work/a.txt"))), nullptr);
    m_box.questions.clear();
    {
        qtest::ScopedFileSizeLimit full(0);
        ASSERT_TRUE(CloseFrame());
        m_app->ExitInstance();
    }
    ASSERT_EQ(m_box.questions.size(), 1u);
    const wxString& told = m_box.questions[0];
    EXPECT_TRUE(Contains(told, "bookmarks could not be saved")) << told;
    EXPECT_TRUE(Contains(told, "Error occurs while saving settings")) << told;
    EXPECT_TRUE(Contains(told, "Ortolan.conf")) << told;
}

TEST_F(AppTest, CommandLinePathsThatCannotBeOpenedAreNamedInOneMessage)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    fs::create_directories(Path("work/folder"));
    std::string good = WriteFile("work/good.txt", "good\n");
    ASSERT_TRUE(Start({wxString::FromUTF8(Path("work/missing.txt")), wxString::FromUTF8(Path("work/folder")),
                       wxString::FromUTF8(good)}));
    ASSERT_EQ(Documents().size(), 1u);
    ASSERT_EQ(m_box.questions.size(), 1u);
    const wxString& told = m_box.questions[0];
    EXPECT_TRUE(Contains(told, Path("work/missing.txt"))) << told;
    EXPECT_TRUE(Contains(told, "does not exist")) << told;
    EXPECT_TRUE(Contains(told, Path("work/folder"))) << told;
    EXPECT_TRUE(Contains(told, "is a folder")) << told;
    EXPECT_EQ(m_box.parents[0], Frame());
}

TEST_F(AppTest, QuestionsDuringStartUpSitOverTheShownMainWindow)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\" openFileSizeLimit=\"1\"");
    std::string big = WriteFile("work/big.txt", std::string(4096, 'x'));
    m_box.answer = 1;  // No
    ASSERT_TRUE(Start({wxString::FromUTF8(big)}));
    ASSERT_EQ(m_box.questions.size(), 1u);
    EXPECT_TRUE(Contains(m_box.questions[0], "Continue to Open?"));
    EXPECT_EQ(m_box.parents[0], Frame());
    EXPECT_TRUE(m_box.parentShown[0]);
}

TEST_F(AppTest, NewDocumentsAreUntitled)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"1\"");
    ASSERT_TRUE(Start());
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetUserReadableName(), "Untitled1");
    EXPECT_EQ(Frame()->GetTitle(), "Quillet Editor - Untitled1");
    ASSERT_NE(m_app->NewDocument(), nullptr);
    EXPECT_EQ(Documents().back()->GetUserReadableName(), "Untitled2");
}

TEST_F(AppTest, RecentFileListTakesItsSizeFromTheSettingsAndKeepsAbsolutePaths)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\" recentFileNum=\"4\"");
    std::string file = WriteFile("work/sub/r.txt", "r\n");
    fs::current_path(Path("work"));
    ASSERT_TRUE(Start({"sub/../sub/r.txt"}));
    wxFileHistory* history = m_app->GetDocManager()->GetFileHistory();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->GetMaxFiles(), 4u);
    auto docs = Documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->GetFilename(), wxString::FromUTF8(file));
    ASSERT_GE(history->GetCount(), 1u);
    EXPECT_EQ(history->GetHistoryFile(0), wxString::FromUTF8(file));
}

TEST_F(AppTest, FilesHandedOverAfterTheWindowWentAreDropped)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\" singleInstance=\"1\"");
    ASSERT_TRUE(Start());
    std::string file = WriteFile("work/late.txt", "late\n");
    // The list arrives (it waits in the event queue), then the window goes
    // before the queue is run.
    ASSERT_EQ(platform::SendToLocalServer(SingleInstance::SocketPath().utf8_string(),
                                          SingleInstance::BuildMessage({wxString::FromUTF8(file)}, Root())),
              platform::SendResult::Delivered);
    Frame()->Destroy();
    qtest::PumpEvents();
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_TRUE(Documents().empty());
    // Later starts are not heard any more.
    EXPECT_NE(platform::SendToLocalServer(SingleInstance::SocketPath().utf8_string(),
                                          SingleInstance::BuildMessage({wxString::FromUTF8(file)}, Root()), 500),
              platform::SendResult::Delivered);
    qtest::PumpEvents();
    EXPECT_TRUE(Documents().empty());
}

// A later start handing over thousands of paths that do not exist: one message
// that names a few of them and says how many there were, laid out at once.
TEST_F(AppTest, AHandOverOfManyMissingPathsIsToldInABoundedMessage)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\" singleInstance=\"1\"");
    ASSERT_TRUE(Start());
    std::vector<wxString> missing;
    for (int i = 0; i < 2000; ++i)
        missing.push_back(wxString::FromUTF8(Path("work/missing-" + std::to_string(i) + ".txt")));
    ASSERT_EQ(platform::SendToLocalServer(SingleInstance::SocketPath().utf8_string(),
                                          SingleInstance::BuildMessage(missing, Root())),
              platform::SendResult::Delivered);
    ASSERT_TRUE(qtest::PumpUntil([this] { return !m_box.questions.empty(); }));
    qtest::PumpEvents();
    ASSERT_EQ(m_box.questions.size(), 1u);
    const wxString& told = m_box.questions[0];
    EXPECT_TRUE(Contains(told, missing[0] + "\" does not exist")) << told;
    EXPECT_FALSE(Contains(told, missing[1999])) << "every path is listed";
    EXPECT_TRUE(Contains(told, "2000 messages in all")) << told;
    EXPECT_LT(told.size(), 4000u);
    EXPECT_TRUE(Documents().empty());
}

TEST_F(AppTest, LanguageMenuChecksTheActiveDocumentsLanguage)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    std::string c = WriteFile("work/a.c", "int main(void) { return 0; }\n");
    std::string txt = WriteFile("work/b.txt", "text\n");
    ASSERT_TRUE(Start({wxString::FromUTF8(txt), wxString::FromUTF8(c)}));
    auto* view = wxDynamicCast(GetActiveChildView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    const int language = view->GetLanguageId();
    ASSERT_NE(language, kGeneralLanguageId);

    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* menu = bar->GetMenu(bar->FindMenu("Language"));
    ASSERT_NE(menu, nullptr);
    // What the menu shows when it is opened.
    menu->UpdateUI(Frame());
    ASSERT_NE(menu->FindItem(CommandToWxId(cmd::ID_LANGUAGE_FIRST + language)), nullptr);
    EXPECT_TRUE(menu->IsChecked(CommandToWxId(cmd::ID_LANGUAGE_FIRST + language)));
    EXPECT_FALSE(menu->IsChecked(CommandToWxId(cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId)));

    // Back to the text file: the check follows.
    Frame()->ActivatePrevious();
    qtest::PumpEvents();
    menu->UpdateUI(Frame());
    EXPECT_TRUE(menu->IsChecked(CommandToWxId(cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId)));
    EXPECT_FALSE(menu->IsChecked(CommandToWxId(cmd::ID_LANGUAGE_FIRST + language)));
}

TEST_F(AppTest, ActiveDocumentHasTheKeyboardFocusAfterStartAndTabSwitch)
{
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    std::string a = WriteFile("work/a.txt", "a\n");
    std::string b = WriteFile("work/b.txt", "b\n");
    ASSERT_TRUE(Start({wxString::FromUTF8(a), wxString::FromUTF8(b)}));
    qtest::PumpEvents();
    // Tests share one display: only a focus this program holds can be checked.
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || wxGetTopLevelParent(focus) != Frame())
        GTEST_SKIP() << "the display gives this program no keyboard focus";
    auto* view = wxDynamicCast(GetActiveChildView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(focus, view->GetStc());

    Frame()->ActivatePrevious();
    qtest::PumpEvents();
    auto* other = wxDynamicCast(GetActiveChildView(), CQuilletEditorView);
    ASSERT_NE(other, view);
    if ((focus = wxWindow::FindFocus())) {
        EXPECT_EQ(focus, other->GetStc());
    }
}

// Files opened together from the command line tell what a document says of its
// file (here: a line too long for the text view) in one box once all are open,
// not one box each while the window is still being laid out.
TEST_F(AppTest, MessagesOfFilesOpenedTogetherComeOnceAllAreOpen)
{
    class CountingBox : public ScriptedMessageBox {
    public:
        int Ask(const wxString& text, const wxString& caption, long icon, const std::vector<wxString>& buttons) override
        {
            wxDocManager* manager = wxDocManager::GetDocumentManager();
            openWhenAsked.push_back(manager ? static_cast<int>(manager->GetDocumentsVector().size()) : -1);
            return ScriptedMessageBox::Ask(text, caption, icon, buttons);
        }
        std::vector<int> openWhenAsked;
    } box;
    SetMessageBox(&box);
    SetDocumentPrompt(nullptr);  // the documents' own prompt, as installed
    const std::string first = WriteFile("first.c", "int a;\n");
    const std::string longLine = WriteFile("long.json", "[" + std::string(600 * 1024, '1') + "]\n");
    const std::string last = WriteFile("last.c", "int b;\n");
    ASSERT_TRUE(Start({wxString::FromUTF8(first), wxString::FromUTF8(longLine), wxString::FromUTF8(last)}));
    ASSERT_TRUE(qtest::PumpUntil([&] { return !box.questions.empty(); }, 60.0));
    ASSERT_EQ(box.questions.size(), 1u);
    EXPECT_TRUE(Contains(box.questions[0], "has a line longer than")) << box.questions[0];
    EXPECT_EQ(box.openWhenAsked[0], 3);
    Exit();
    SetMessageBox(&m_box);
}
