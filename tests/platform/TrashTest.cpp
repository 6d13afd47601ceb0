// Moving files to the desktop trash. GLib reads the user's folders once per
// process: the trash is in the test binary's own data folder.
#include "core/FileOperations.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

class TrashTest : public qtest::SandboxTest {};

TEST_F(TrashTest, RecycledFileLandsInTheUsersTrash)
{
    std::string file = WriteFile("docs/old notes.txt", "keep me");
    ASSERT_TRUE(RecycleFile(file, true));
    EXPECT_FALSE(Exists(file));
    const std::string trash = qtest::ProcessDataFolder() + "/Trash";
    EXPECT_EQ(ReadFile(trash + "/files/old notes.txt"), "keep me");
    std::string info = ReadFile(trash + "/info/old notes.txt.trashinfo");
    EXPECT_NE(info.find("old%20notes.txt"), std::string::npos) << info;
    std::error_code ec;
    std::filesystem::remove_all(trash, ec);
}
