/*
 * Checks the per-user temporary folder under the sandbox's tmp folder. It must be created private
 * to its owner, give per-path names to file copies, create files exclusively, and refuse planted
 * symbolic links and folders owned by someone else with a message. At exit it is emptied only when
 * no other instance holds the instance lock. Each test installs a ScriptedMessageBox so refusals
 * are recorded in asked instead of being shown.
 */
#include "core/TempFolder.h"
#include "platform/FileSystem.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <wx/utils.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

class TempFolderTest : public qtest::SandboxTest {
protected:
    // The folder name ends in the user id, so users sharing the temporary root get separate
    // folders.
    std::string Expected() const { return Path("tmp/QuEditor_tmp-" + std::string(wxGetUserId().utf8_str())); }
};

TEST_F(TempFolderTest, PrivateFolderIsCreatedOnce)
{
    ScriptedMessageBox box;
    wxString folder = GetTagsTempFolder();
    EXPECT_EQ(folder, wxString(Expected() + "/"));
    fs::perms perms = fs::status(Expected()).permissions();
    // With all permission bits masked, only the owner's read, write and execute bits may remain.
    EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_all);
    // Copies keep the file name behind a prefix of their own per path.
    const wxString copy = GetTempCopyPath("/src/main.cpp");
    // The same file name under two paths gets different prefixes, and the same path gets the same
    // name on every call.
    EXPECT_TRUE(copy.StartsWith(folder + "$")) << copy;
    EXPECT_TRUE(copy.EndsWith("-main.cpp")) << copy;
    EXPECT_NE(copy, GetTempCopyPath("/other/main.cpp"));
    EXPECT_EQ(copy, GetTempCopyPath("/src/main.cpp"));

    // Files in it are created exclusively.
    wxString file = folder + "_$tmp";
    EXPECT_TRUE(CreateTempFileExclusive(file, "one"));
    wxString error;
    // Creating an existing name fails with an error text and leaves the first content in place.
    EXPECT_FALSE(CreateTempFileExclusive(file, "two", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(std::string(file.utf8_str())), "one");
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(TempFolderTest, PlantedSymlinkIsRefused)
{
    ScriptedMessageBox box;
    fs::create_directory(Path("elsewhere"));
    fs::create_directory_symlink(Path("elsewhere"), Expected());
    // A link where the folder should be makes both getters return empty strings and raises a
    // message naming the link, instead of the code writing into the link's target.
    EXPECT_EQ(GetTagsTempFolder(), "");
    EXPECT_EQ(GetTempCopyPath("/src/main.cpp"), "");
    ASSERT_FALSE(box.asked.empty());
    EXPECT_TRUE(box.asked[0].text.Contains("symbolic link")) << box.asked[0].text;
    // A link planted in place of a file is not written through either.
    fs::remove(Expected());
    wxString folder = GetTagsTempFolder();
    ASSERT_FALSE(folder.empty());
    // Once the link is removed the folder is created normally. A link is then planted where a
    // temporary file will go, and exclusive creation must fail without creating the link's target.
    fs::create_symlink(Path("elsewhere/target"), std::string((folder + "_$tmp").utf8_str()));
    EXPECT_FALSE(CreateTempFileExclusive(folder + "_$tmp", "x"));
    EXPECT_FALSE(Exists(Path("elsewhere/target")));
}

TEST_F(TempFolderTest, ExitEmptiesTheFolderOnlyForTheLastInstance)
{
    ScriptedMessageBox box;
    std::string folder = std::string(GetTagsTempFolder().utf8_str());
    WriteFile(folder + "$a.cpp", "x");
    WriteFile(folder + "sub/deep.txt", "x");
    fs::create_directory(Path("outside"));
    WriteFile("outside/keep.txt", "x");
    // This link inside the folder points at content outside it that must survive the cleanup.
    fs::create_directory_symlink(Path("outside"), folder + "link");

    RegisterRunningInstance();
    {
        // Another instance holds its registration.
        platform::InstanceLock other;
        // Holding the instance lock in the runtime folder makes this process look like a second
        // instance, so the cleanup declines and the files stay.
        ASSERT_TRUE(other.Acquire(std::string(GetRuntimeFolder().utf8_str()) + "/instances.lock"));
        EXPECT_FALSE(EmptyTempFolderIfLastInstance());
        EXPECT_TRUE(Exists(folder + "$a.cpp"));
    }
    // When the block ends the other lock is released, and the cleanup empties the folder, removing
    // the link itself rather than what it points to.
    EXPECT_TRUE(EmptyTempFolderIfLastInstance());
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(Exists(Path("outside/keep.txt")));  // the link was removed, not followed
}

// The one temporary folder of the editor (scratch files, remote documents) is
// never a planted link nor someone else's folder; one of ours that is open to
// others is narrowed before use.
TEST_F(TempFolderTest, OnlyAPrivateFolderOfOursIsUsed)
{
    struct Case {
        const char* what;
        std::function<bool(const std::string& folder, const std::string& elsewhere)> plant;
        bool usable;
    };
    // Each case plants something at the expected path and states whether the folder may then be
    // used. A plant that returns false cannot be set up here, and its case is skipped.
    const std::vector<Case> cases = {
        {"a link to another folder",
         [](const std::string& folder, const std::string& elsewhere) {
             fs::create_directory_symlink(elsewhere, folder);
             return true;
         },
         false},
        {"our own folder open to everyone",
         [](const std::string& folder, const std::string&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::all);
             return true;
         },
         true},
        {"someone else's private folder",
         [](const std::string& folder, const std::string&) {
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
             // Handing the folder to another user id needs root rights; without them chown fails
             // and the case is skipped.
             return ::chown(folder.c_str(), 65534, 65534) == 0;  // only root can hand one over
         },
         false},
    };
    fs::create_directory(Path("elsewhere"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessageBox box;
        fs::remove_all(Expected());
        if (!c.plant(Expected(), Path("elsewhere")))
            continue;
        const wxString folder = GetTagsTempFolder();
        EXPECT_EQ(!folder.empty(), c.usable) << folder;
        if (c.usable) {
            // A usable folder that was open to everyone must have been narrowed to owner-only
            // permissions.
            EXPECT_EQ(fs::status(Expected()).permissions() & fs::perms::all, fs::perms::owner_all);
        }
        // No case may write through to the elsewhere folder.
        EXPECT_TRUE(fs::is_empty(Path("elsewhere")));
    }
}
