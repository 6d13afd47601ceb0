// Writes the editor did not finish (it was killed halfway) are found by the next
// start, wherever the temporary folder of the killed process pointed: the copy of
// a file written in place is offered back with its exact bytes, and the
// temporary file of a write by rename is removed from beside its file.
#include "tests/mainframe/AppFixture.h"

#include "editor/TextFile.h"

#include <wx/utils.h>

#include <filesystem>
#include <functional>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every file below `folder` whose name holds `part`.
std::vector<std::string> FilesNamed(const std::string& folder, const std::string& part)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path().string());
    }
    return found;
}

}  // namespace

TEST_F(AppTest, AKilledWriteIsFoundAndUndoneWhateverTheTemporaryFolderWas)
{
    const std::string user = wxGetUserId().utf8_string();
    struct Environment {
        const char* what;
        std::function<void(const std::string& root)> set;  // run in the killed process
    };
    const std::vector<Environment> environments = {
        {"TMPDIR set", [](const std::string& root) { ::setenv("TMPDIR", (root + "/othertmp").c_str(), 1); }},
        {"only TMP set",
         [](const std::string& root) {
             ::unsetenv("TMPDIR");
             ::setenv("TMP", (root + "/vartmp").c_str(), 1);
         }},
        {"none set",
         [](const std::string&) {
             for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"})
                 ::unsetenv(name);
         }},
        {"the temporary folder not private",
         [user](const std::string& root) {
             // Its folder of the editor is a link planted by someone else.
             ::setenv("TMPDIR", (root + "/badtmp").c_str(), 1);
             fs::create_directories(root + "/badtmp");
             fs::create_directories(root + "/planted");
             if (!fs::is_symlink(root + "/badtmp/QuEditor_tmp-" + user))
                 fs::create_directory_symlink(root + "/planted", root + "/badtmp/QuEditor_tmp-" + user);
         }},
    };
    struct Target {
        const char* what;
        // Makes the file and returns the name the save writes to.
        std::function<std::string()> make;
        bool inPlace;
    };
    const std::string old = std::string(150000, 'o') + "\r\n\xE2\x82\xAC " + std::string(49990, 'p');
    const std::vector<Target> targets = {
        {"a file with two names",
         [&] {
             const std::string path = WriteFile("work/linked.txt", old);
             fs::create_hard_link(path, Path("work/second.txt"));
             return path;
         },
         true},
        {"a symbolic link to a file",
         [&] {
             const std::string target = WriteFile("work/real.txt", old);
             fs::create_symlink(target, Path("work/link.txt"));
             return Path("work/link.txt");
         },
         false},
        {"a symbolic link to a file with two names",
         [&] {
             const std::string target = WriteFile("work/real.txt", old);
             fs::create_hard_link(target, Path("work/second.txt"));
             fs::create_symlink(target, Path("work/link.txt"));
             return Path("work/link.txt");
         },
         true},
    };
    WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
    const std::string state = Path("home/.local/state/quillet-editor");
    for (const Environment& environment : environments) {
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(environment.what) + ", " + target.what);
            fs::remove_all(Path("work"));
            const std::string path = target.make();
            const std::string real = fs::canonical(path).string();
            // The save is killed once 300,000 bytes are written (the file size
            // limit's signal ends it).
            const pid_t child = ::fork();
            if (child == 0) {
                try {
                    environment.set(Root());
                } catch (...) {
                    ::_exit(3);
                }
                struct rlimit limit = {300000, 300000};
                ::setrlimit(RLIMIT_FSIZE, &limit);
                ::signal(SIGXFSZ, SIG_DFL);
                const std::string text(400000, 'n');
                WriteTextFile(path, text.data(), text.size(), kEncodingUtf8NoMark);
                ::_exit(1);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
            if (target.inPlace)
                ASSERT_EQ(fs::file_size(real), 300000u);
            else
                ASSERT_EQ(FilesNamed(Path("work"), ".quillet-").size(), 1u);

            m_box.questions.clear();
            m_box.answer = 0;  // Restore
            ASSERT_TRUE(Start());
            if (target.inPlace) {
                ASSERT_EQ(m_box.questions.size(), 1u);
                EXPECT_NE(m_box.questions[0].Find(wxString::FromUTF8(real.c_str())), wxNOT_FOUND) << m_box.questions[0];
            } else {
                EXPECT_TRUE(m_box.questions.empty()) << m_box.questions[0];
            }
            Exit();
            EXPECT_TRUE(ReadFile(real) == old);
            if (Exists(Path("work/second.txt"))) {
                EXPECT_EQ(fs::equivalent(real, Path("work/second.txt")), true);
            }
            // Nothing of the killed write is left anywhere.
            EXPECT_EQ(FilesNamed(Path("work"), ".quillet-"), std::vector<std::string>());
            EXPECT_EQ(FilesNamed(Root(), "QuEditor-backup-"), std::vector<std::string>());
            EXPECT_EQ(FilesNamed(state, "unfinished-"), std::vector<std::string>());
            EXPECT_EQ(fs::status(state).permissions() & fs::perms::all, fs::perms::owner_all);
        }
    }
}
