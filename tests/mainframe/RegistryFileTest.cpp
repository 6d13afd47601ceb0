// The configuration file behind the registry key (shortcut profile, recent-file
// lists) is replaced the safe way, once per command, and a start that finds only
// the new text of an interrupted write takes it.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"

#include <wx/filehistory.h>

#include <filesystem>

#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Counts what happens to one file name in one folder.
class FolderWatch {
public:
    FolderWatch(const std::string& folder, const std::string& name) : m_name(name)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM);
    }
    ~FolderWatch() { ::close(m_fd); }

    // Reads what has happened so far.
    void Read()
    {
        alignas(inotify_event) char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (char* at = buffer; at < buffer + n;) {
                auto* event = reinterpret_cast<inotify_event*>(at);
                if (event->len && m_name == event->name) {
                    if (event->mask & IN_MOVED_TO)
                        ++replaced;
                    if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                        ++removed;
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

    int replaced = 0;
    int removed = 0;

private:
    int m_fd = -1;
    std::string m_name;
};

}  // namespace

TEST_F(AppTest, CloseAllWritesTheRegistryFileOnceAndNeverRemovesIt)
{
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    ASSERT_TRUE(Start());
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("work/f" + std::to_string(i) + ".txt", "x\n"))),
                  nullptr);
    qtest::PumpEvents();
    FolderWatch watch(Path("home/.config/Quillet Editor"), "Ortolan.conf");
    wxCommandEvent closeAll(wxEVT_MENU, cmd::ID_FILE_CLOSE_ALL);
    closeAll.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(closeAll);
    qtest::PumpEvents();
    EXPECT_TRUE(Documents().empty());
    watch.Read();
    EXPECT_EQ(watch.replaced, 1);
    EXPECT_EQ(watch.removed, 0);
    // The file holds the closed documents, most recent first.
    const std::string text = ReadFile(UserFile("Ortolan.conf"));
    EXPECT_NE(text.find("File1=" + Path("work/f29.txt")), std::string::npos) << text;

    // The exit writes what changed since, by the same road.
    Exit();
    watch.Read();
    EXPECT_EQ(watch.removed, 0);
    EXPECT_LE(watch.replaced, 3);
}

TEST_F(AppTest, AStartThatFindsOnlyTheNewTextOfTheRegistryFileTakesIt)
{
    // The new text under the temporary name of the toolkit's own write (left by
    // earlier versions) and under that of the editor's writer.
    for (const char* orphan : {"OrtolanAb12Cd", ".Ortolan.conf.quillet-Zy98Xw"}) {
        SCOPED_TRACE(orphan);
        fs::remove(UserFile("Ortolan.conf"));
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        const std::string text = "[Recent File List]\nFile1=" + Path("work/kept.txt") + "\n";
        WriteFile(UserFile(orphan), text);
        // An older leftover of the same kind loses to the newer one.
        WriteFile(UserFile("OrtolanOld123"), "[Recent File List]\nFile1=/old.txt\n");
        fs::last_write_time(UserFile("OrtolanOld123"), fs::file_time_type::clock::now() - std::chrono::hours(1));
        m_box.questions.clear();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(m_box.questions.empty());
        wxFileHistory* history = m_app->GetDocManager()->GetFileHistory();
        ASSERT_GE(history->GetCount(), 1u);
        EXPECT_EQ(history->GetHistoryFile(0), wxString::FromUTF8(Path("work/kept.txt")));
        EXPECT_FALSE(Exists(UserFile(orphan)));
        Exit();
        fs::remove(UserFile("OrtolanOld123"));
    }
}
