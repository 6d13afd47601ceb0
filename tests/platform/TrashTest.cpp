// Moving files to the desktop trash. GLib reads the user's folders once per
// process, so this binary has one test that trashes for real.
#include "core/FileOperations.h"
#include "tests/support/TestSupport.h"

class TrashTest : public qtest::SandboxTest {};

TEST_F(TrashTest, RecycledFileLandsInTheUsersTrash)
{
    std::string file = WriteFile("docs/old notes.txt", "keep me");
    ASSERT_TRUE(RecycleFile(file, true));
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(ReadFile(Path("home/.local/share/Trash/files/old notes.txt")), "keep me");
    std::string info = ReadFile(Path("home/.local/share/Trash/info/old notes.txt.trashinfo"));
    EXPECT_NE(info.find("old%20notes.txt"), std::string::npos) << info;
}
