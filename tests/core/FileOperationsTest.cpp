/*
 * Tests for the rename, recycle and FTP rename and delete helpers, with every dialog answered by a
 * ScriptedMessageBox. renameTo is the name typed into the rename prompt, and an empty name acts as
 * cancel. answers are button indexes used one per question, with -1 meaning the box was closed.
 * asked records each shown box's text and buttons. FTP calls go through FakeFtp, an in-memory set
 * of paths whose failures are switched on by flags.
 */
#include "core/FileOperations.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

// The sandbox fixture gives each test its own folder for WriteFile, Path, ReadFile and Exists.
class FileOperationsTest : public qtest::SandboxTest {};

TEST_F(FileOperationsTest, RenameMovesTheFile)
{
    ScriptedMessageBox box;
    std::string from = WriteFile("dir/a.txt", "A");
    box.renameTo = "b.txt";
    // Renaming returns the new full path, in the same folder as the old file.
    EXPECT_EQ(RenameFileWithDialog(from), wxString(Path("dir/b.txt")));
    EXPECT_FALSE(Exists(from));
    EXPECT_EQ(ReadFile(Path("dir/b.txt")), "A");

    // Names are case-sensitive here: a change of case is a real rename.
    box.renameTo = "B.TXT";
    EXPECT_EQ(RenameFileWithDialog(Path("dir/b.txt")), wxString(Path("dir/B.TXT")));
    EXPECT_EQ(ReadFile(Path("dir/B.TXT")), "A");

    // A cancelled prompt returns an empty path; no box was asked for in any rename of this test.
    box.renameTo = "";  // cancelled
    EXPECT_EQ(RenameFileWithDialog(Path("dir/B.TXT")), "");
    EXPECT_TRUE(box.asked.empty());
}

TEST_F(FileOperationsTest, RenameOntoAnExistingFileAsks)
{
    ScriptedMessageBox box;
    std::string a = WriteFile("a.txt", "A");
    std::string b = WriteFile("b.txt", "B");
    box.renameTo = "b.txt";

    // Answers index the buttons of the box: 0 is Overwrite, 1 is Cancel.
    box.answers = {1};  // Cancel
    EXPECT_EQ(RenameFileWithDialog(a), "");
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].buttons, (std::vector<wxString>{"Overwrite", "Cancel"}));
    EXPECT_EQ(ReadFile(a), "A");
    EXPECT_EQ(ReadFile(b), "B");

    box.answers = {-1};  // closed: the same as Cancel
    EXPECT_EQ(RenameFileWithDialog(a), "");
    EXPECT_EQ(ReadFile(b), "B");

    box.answers = {0};  // Overwrite
    // After Overwrite, the result is the target path, the source is gone and the target holds the
    // source's content.
    EXPECT_EQ(RenameFileWithDialog(a), wxString(b));
    EXPECT_FALSE(Exists(a));
    EXPECT_EQ(ReadFile(b), "A");
}

TEST_F(FileOperationsTest, RenameFailureIsShown)
{
    ScriptedMessageBox box;
    box.renameTo = "new.txt";
    // Renaming a file that does not exist fails with one box that has only an OK button.
    EXPECT_EQ(RenameFileWithDialog(Path("missing.txt")), "");
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_TRUE(box.asked[0].text.StartsWith("Rename file failed :\n ")) << box.asked[0].text;
    EXPECT_EQ(box.asked[0].buttons, std::vector<wxString>{"OK"});
}

TEST_F(FileOperationsTest, RecycleAsksAndReportsFailures)
{
    ScriptedMessageBox box;
    std::string file = WriteFile("doomed.txt", "x");

    box.answers = {1};  // Cancel
    EXPECT_FALSE(RecycleFile(file));
    EXPECT_TRUE(Exists(file));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, wxString("Move file \"" + file + "\" to the Trash?"));
    EXPECT_EQ(box.asked[0].buttons, (std::vector<wxString>{"Delete", "Cancel"}));

    box.asked.clear();
    // The second argument skips the question, so the only box shown is the failure.
    EXPECT_FALSE(RecycleFile(Path("missing.txt"), true));  // quiet: no question, only the failure
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Failed to delete");

    box.asked.clear();
    box.answers = {0};
    EXPECT_TRUE(ConfirmRecycleItems(3));
    EXPECT_EQ(box.asked[0].text, "Move these 3 items to the Trash?");
    // With no answer left the box counts as closed, which declines the recycle.
    EXPECT_FALSE(ConfirmRecycleItems(2));  // no answer left: closed box
}

namespace {

// Keeps a set of paths. refuse makes rename and remove fail, and lookupFails makes every lookup
// report Failed.
class FakeFtp : public IFtpFileConnection {
public:
    std::set<wxString> files;
    bool refuse = false;
    bool lookupFails = false;

    Lookup FindFile(const wxString& path) override
    {
        if (lookupFails)
            return Lookup::Failed;
        return files.count(path) ? Lookup::Exists : Lookup::Missing;
    }
    bool RenameFile(const wxString& from, const wxString& to) override
    {
        // A rename also fails when the source path is not in the set.
        if (refuse || !files.erase(from))
            return false;
        files.insert(to);
        return true;
    }
    bool RemoveFile(const wxString& path) override { return !refuse && files.erase(path) > 0; }
};

}  // namespace

TEST(FtpFileOperations, RenameAndDelete)
{
    ScriptedMessageBox box;
    FakeFtp ftp;
    ftp.files = {"/www/a.html", "/www/b.html"};

    // A null connection returns at once, and no box or prompt is shown.
    EXPECT_EQ(RenameFtpFileWithDialog(nullptr, "/www/a.html"), "");
    EXPECT_FALSE(DeleteFtpFile(nullptr, "/www/a.html"));
    EXPECT_TRUE(box.asked.empty());
    EXPECT_TRUE(box.renameAsked.empty());

    box.renameTo = "b.html";
    // Renaming onto an existing name shows one message and leaves both files in place.
    EXPECT_EQ(RenameFtpFileWithDialog(&ftp, "/www/a.html"), "");
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "A file with the same name exist.");
    EXPECT_EQ(ftp.files, (std::set<wxString>{"/www/a.html", "/www/b.html"}));

    box.renameTo = "A.HTML";  // same name but for case: nothing to do
    EXPECT_EQ(RenameFtpFileWithDialog(&ftp, "/www/a.html"), "");

    box.renameTo = "c.html";
    ftp.lookupFails = true;
    // A failed lookup of the target ends the rename with an empty result.
    EXPECT_EQ(RenameFtpFileWithDialog(&ftp, "/www/a.html"), "");
    ftp.lookupFails = false;
    // The new name is joined to the source's folder, "/www/", and replaces a.html in the set.
    EXPECT_EQ(RenameFtpFileWithDialog(&ftp, "/www/a.html"), "/www/c.html");
    EXPECT_EQ(ftp.files, (std::set<wxString>{"/www/b.html", "/www/c.html"}));

    box.asked.clear();
    // One answer confirms each of the two deletes; the second delete is refused and ends with the
    // failure box.
    box.answers = {0, 0};
    EXPECT_TRUE(DeleteFtpFile(&ftp, "/www/b.html"));
    EXPECT_EQ(box.asked[0].text, "Delete file \"/www/b.html\" ?");
    ftp.refuse = true;
    EXPECT_FALSE(DeleteFtpFile(&ftp, "/www/c.html"));
    EXPECT_EQ(box.asked.back().text, "Failed to delete");
}
