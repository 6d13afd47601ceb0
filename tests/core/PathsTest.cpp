/*
 * Checks the path helpers against real folders in a per-test sandbox. It covers splitting a path
 * into folder, title, extension and file name, resolving a relative path against a base, walking
 * up to the nearest existing folder, and locating the settings, program and documents folders. The
 * sandbox fixture supplies Path, WriteFile and Root. The expected values require the sandbox's
 * home folder to act as the user's home. The dialog-folder test lays out the order of fallbacks a
 * file dialog goes through before it settles on the home folder.
 */
#include "core/AppSettings.h"
#include "core/Paths.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>
#include <filesystem>

// Gives these tests the sandbox helpers; the fixture adds nothing of its own.
class PathsTest : public qtest::SandboxTest {};

// Needs no sandbox because splitting is pure string work. The folder keeps its trailing slash, and
// the extension starts at the last dot of the last component only, so "archive.tar.gz" splits into
// "archive.tar" and ".gz". A path ending in a slash has an empty title, extension and file name.
TEST(PathParts, SplitsLikeTheRuntime)
{
    struct Row {
        const char* path;
        const char* folder;
        const char* title;
        const char* extension;
        const char* fileName;
    } rows[] = {
        {"/a/b/c.txt", "/a/b/", "c", ".txt", "c.txt"},
        {"c.txt", "", "c", ".txt", "c.txt"},
        {"/a/Makefile", "/a/", "Makefile", "", "Makefile"},
        {"/a.d/b", "/a.d/", "b", "", "b"},                 // a dot in a folder is no extension
        {"/a/archive.tar.gz", "/a/", "archive.tar", ".gz", "archive.tar.gz"},
        {"/a/b/", "/a/b/", "", "", ""},
        {"/x y/Dätei ü.Cpp", "/x y/", "Dätei ü", ".Cpp", "Dätei ü.Cpp"},
        {"", "", "", "", ""},
    };
    for (const Row& r : rows) {
        // Rows are read as UTF-8, so the non-ASCII row is compared as characters rather than as
        // bytes in the local encoding.
        wxString path = wxString::FromUTF8(r.path);
        SCOPED_TRACE(r.path);
        EXPECT_EQ(GetPathFolder(path), wxString::FromUTF8(r.folder));
        EXPECT_EQ(GetPathTitle(path), wxString::FromUTF8(r.title));
        EXPECT_EQ(GetPathExtension(path), wxString::FromUTF8(r.extension));
        EXPECT_EQ(GetPathFileName(path), wxString::FromUTF8(r.fileName));
    }
}

TEST_F(PathsTest, ResolveRelativePath)
{
    std::string prog = Path("prog");
    // Writing a file under prog creates prog as a real folder, which matters because an existing
    // file base is joined differently from a folder base, as the .bak row shows.
    WriteFile("prog/ctags/ctags", "x");
    std::string file = WriteFile("base.txt", "x");
    struct Row {
        std::string relative, base, expected;
    } rows[] = {
        {"./ctags/ctags", prog, prog + "/ctags/ctags"},
        {"./ctags/ctags", prog + "/", prog + "/ctags/ctags"},
        {".", prog + "/", prog},
        {"..", prog, prog + "/.."},
        {"../x", "/opt/a", "/opt/a/../x"},
        {"/abs/x/", prog, "/abs/x"},                       // absolute parts kept, trailing "/" dropped
        {"/", prog, "/"},
        {"sub", "/missing/base", "/missing/base/sub"},      // a missing base counts as a folder
        {".bak", file, file + ".bak"},                      // an existing file gets no separator
        {"ctags", prog, prog + "/ctags"},
    };
    // Traced: "./" is dropped and a single trailing slash on the base is ignored, so
    // "./ctags/ctags" against either prog or prog + "/" gives prog + "/ctags/ctags". ".." is
    // appended literally, not collapsed.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.relative + " against " + r.base);
        EXPECT_EQ(ResolveRelativePath(r.relative, r.base), wxString(r.expected));
    }
}

TEST_F(PathsTest, NearestExistingFolder)
{
    std::string a = Path("a");
    WriteFile("a/f.txt", "");
    // Missing components are stripped until a folder exists, and the result has no trailing slash.
    // An existing file comes back unchanged, and a path with no existing ancestor ends at the
    // root.
    EXPECT_EQ(GetNearestExistingFolder(a + "/missing/deeper/"), wxString(a));
    EXPECT_EQ(GetNearestExistingFolder(a + "/"), wxString(a));
    EXPECT_EQ(GetNearestExistingFolder(a + "/f.txt"), wxString(a + "/f.txt"));
    EXPECT_EQ(GetNearestExistingFolder("/no-such-root-folder/x/y"), wxString("/"));
    EXPECT_EQ(GetNearestExistingFolder("/"), wxString("/"));
}

TEST_F(PathsTest, FileExistsForFilesAndFolders)
{
    WriteFile("d/f", "");
    EXPECT_TRUE(FileExists(Path("d")));
    EXPECT_TRUE(FileExists(Path("d/f")));
    EXPECT_FALSE(FileExists(Path("d/g")));
    EXPECT_FALSE(FileExists(""));
}

TEST_F(PathsTest, AppDataFolderFollowsTheEnvironment)
{
    std::string config = Path("home/.config");
    // With XDG_CONFIG_HOME unset, the folder sits under the home folder's .config. The plain call
    // only names the folder; passing true also creates it.
    EXPECT_EQ(GetAppDataFolder(), wxString(config + "/Quillet Editor"));
    EXPECT_FALSE(Exists(config + "/Quillet Editor"));  // readers do not create it
    EXPECT_EQ(GetAppDataFolder(true), wxString(config + "/Quillet Editor"));
    EXPECT_TRUE(Exists(config + "/Quillet Editor"));
    EXPECT_EQ(GetUserAccountsPath(), wxString(config + "/Quillet Editor/user_accounts.xml"));

    // An absolute XDG_CONFIG_HOME takes precedence, and its trailing slash is not doubled in the
    // result. The variable is cleared again afterwards so the later checks see the default.
    setenv("XDG_CONFIG_HOME", Path("other/").c_str(), 1);
    EXPECT_EQ(GetAppDataFolder(), wxString(Path("other") + "/Quillet Editor"));
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetAppDataFolder(), wxString(Path("home") + "/.config/Quillet Editor"));
    setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // not absolute: the default applies
    EXPECT_EQ(GetAppDataFolder(), wxString(Path("home") + "/.config/Quillet Editor"));
}

TEST_F(PathsTest, ProgramAndDocumentsFolders)
{
    // This is the folder of the running test binary, without a trailing slash, so folder + "/" +
    // title names a file that exists.
    wxString exe = GetExecutableFolder();
    EXPECT_EQ(exe, wxString(qtest::BinaryFolder()));
    EXPECT_FALSE(exe.EndsWith("/"));
    EXPECT_TRUE(FileExists(exe + "/" + GetExecutableTitle()));
    EXPECT_EQ(GetExecutableTitle(), "test_core");

    wxString docs = GetMyDocumentsAppFolder();
    EXPECT_TRUE(docs.EndsWith("/Quillet Editor"));
    EXPECT_TRUE(docs.StartsWith(Root()));
    EXPECT_FALSE(FileExists(docs));  // named only; made when the user saves into it
}

TEST_F(PathsTest, FileDialogsStartInAnExistingFolder)
{
    const wxString home = wxString::FromUTF8(Path("home"));
    const wxString docs = GetMyDocumentsAppFolder();
    const wxString project = wxString::FromUTF8(Path("project"));
    std::filesystem::create_directories(Path("project"));
    // Each case gives the wanted folder, the active document's folder and the folder the dialog
    // must open in. The wanted folder is used if it exists (minus its trailing slash), then the
    // active folder if it exists, and otherwise home. The nearest existing ancestor of a missing
    // active folder is not used.
    struct {
        wxString wanted, active, start;
    } cases[] = {
        {project, "", project},
        {project + "/", docs, project},
        {docs, project, project},  // the documents folder does not exist yet
        {docs, "", home},
        {"", "", home},
        {docs, project + "/gone", home},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseDialogFolder(c.wanted, c.active), c.start) << c.wanted << " | " << c.active;
    // The documents folder is preferred only once it exists. While it is missing the given folder
    // is returned, and right after it is created the same call returns it, so existence is checked
    // on each call.
    EXPECT_EQ(GetAppSettings()->GetInitialDialogFolder(project), project);
    EXPECT_FALSE(FileExists(docs));
    std::filesystem::create_directories(docs.utf8_string());
    EXPECT_EQ(GetAppSettings()->GetInitialDialogFolder(project), docs);
}
