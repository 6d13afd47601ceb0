/*
 * Tests how DesktopAssociations ties file extensions to the editor on a freedesktop desktop: it
 * looks up a MIME type from globs2 files, writes the user's mimeapps.list and a
 * quillet_editor.desktop entry, and undoes both when an extension is removed. The fixture points
 * XDG_DATA_DIRS at a sandbox "system" folder with its own globs2, so lookups read only the test's
 * files. Each test drives one manager through Associate, IsAssociated and Unassociate and then
 * reads the files back. ScriptedMessageBox records every message the manager shows, so tests can
 * count how many errors were reported.
 */
#include "core/DesktopAssociations.h"
#include "core/Processes.h"
#include "platform/MimeDatabase.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <wx/filename.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The program path m_manager writes into the entry's Exec line; the tests only check the path as
// text in that line.
const char* const kExe = "/opt/quillet/quillet-editor";

// A sandbox whose shared MIME database is two globs files of the test's own: the
// user's and one "system" folder.
class AssociationsTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        // Runs first so that the sandbox folders that Path and WriteFile resolve against exist
        // before anything is written.
        SandboxTest::SetUp();
        // The old value is saved so that TearDown can put the process environment back for the
        // tests that run later.
        const char* old = std::getenv("XDG_DATA_DIRS");
        m_hadDataDirs = old != nullptr;
        if (old)
            m_oldDataDirs = old;
        // Overwrite flag 1: any XDG_DATA_DIRS already set is replaced, so the real system MIME
        // database is never read.
        setenv("XDG_DATA_DIRS", Path("system").c_str(), 1);
        // globs2 lines are weight:type:glob with an optional flags field; "cs" makes the glob
        // case-sensitive, which the .c and .C cases rely on.
        WriteFile("system/mime/globs2",
                  "# comment\n"
                  "50:text/x-foo:*.foo\n"
                  "50:text/plain:*.txt\n"
                  "60:text/x-csrc:*.c:cs\n"
                  "50:text/x-c++src:*.C:cs\n");
        m_manager = std::make_unique<DesktopAssociations>(kExe);
        // The ProgId names the section that saves earlier defaults: "QuEditor.File_Backup".
        m_manager->SetProgId("QuEditor.File");
        m_manager->SetDescription("Quillet Editor File");
    }

    void TearDown() override
    {
        // An unset variable is unset again instead of being set to empty, because an empty
        // XDG_DATA_DIRS is not the same as an unset one.
        if (m_hadDataDirs)
            setenv("XDG_DATA_DIRS", m_oldDataDirs.c_str(), 1);
        else
            unsetenv("XDG_DATA_DIRS");
        SandboxTest::TearDown();
    }

    std::string MimeApps() const { return ReadFile(Path("home/.config/mimeapps.list")); }
    std::string Entry() const { return ReadFile(Path("home/.local/share/applications/quillet_editor.desktop")); }
    bool EntryExists() const { return Exists(Path("home/.local/share/applications/quillet_editor.desktop")); }

    std::unique_ptr<DesktopAssociations> m_manager;
    // Records each question the manager shows; the tests count the entries in asked to see how
    // many errors were reported.
    ScriptedMessageBox m_box;

private:
    // Needed apart from m_oldDataDirs, because an empty string cannot tell "was unset" from "was
    // empty".
    bool m_hadDataDirs = false;
    std::string m_oldDataDirs;
};

TEST_F(AssociationsTest, ExtensionsFindTheirTypeInTheMimeDatabase)
{
    // The user's globs: *.foo at weight 50 ties with the system folder, and *.txt at weight 40 is
    // lower than the system's 50.
    WriteFile("home/.local/share/mime/globs2", "50:text/x-user-foo:*.foo\n40:text/x-user-txt:*.txt\n");
    struct Case {
        const char* extension;
        const char* type;
    } cases[] = {
        {".foo", "text/x-user-foo"},  // a tie goes to the user's folder
        {".FOO", "text/x-user-foo"},  // letters compare without case ...
        {".txt", "text/plain"},       // ... and the higher weight wins
        {".c", "text/x-csrc"},
        {".C", "text/x-c++src"},      // ... unless the glob is case-sensitive
        {".bar", ""},
        {"foo", ""},
        {".", ""},
    };
    // Inputs without a leading dot, or with nothing after the dot, map to the empty type and are
    // not an error.
    for (const Case& c : cases)
        EXPECT_EQ(platform::MimeTypeForExtension(c.extension), c.type) << c.extension;
}

TEST_F(AssociationsTest, AssociatingMakesTheEditorTheDefaultAndRemovingRestoresThePrevious)
{
    // The earlier default, a comment, a blank line and an Added Associations section all have to
    // come back unchanged after Unassociate.
    WriteFile("home/.config/mimeapps.list",
              "# kept\n[Default Applications]\ntext/x-foo=other.desktop;\ntext/html=browser.desktop;\n\n"
              "[Added Associations]\ntext/x-foo=other.desktop;\n");
    EXPECT_FALSE(m_manager->IsAssociated(".foo", "Open"));

    ASSERT_TRUE(m_manager->Associate(".foo", "Open", false));
    EXPECT_TRUE(m_manager->IsAssociated(".foo", "Open"));
    EXPECT_NE(MimeApps().find("[Default Applications]\ntext/x-foo=quillet_editor.desktop;\n"), std::string::npos)
        << MimeApps();
    // The previous default other.desktop is saved under the ProgId's backup section before the
    // editor replaces it.
    EXPECT_NE(MimeApps().find("[QuEditor.File_Backup]\ntext/x-foo=other.desktop;"), std::string::npos);
    EXPECT_NE(Entry().find("MimeType=text/x-foo;\n"), std::string::npos) << Entry();
    EXPECT_NE(Entry().find("Exec=\"/opt/quillet/quillet-editor\" %F\n"), std::string::npos);

    // A second association keeps the first saved default.
    ASSERT_TRUE(m_manager->Associate(".foo", "Open", true));
    // The backup still holds other.desktop, not the editor's own entry, so Unassociate can restore
    // the real earlier default.
    EXPECT_NE(MimeApps().find("text/x-foo=other.desktop;"), std::string::npos);

    ASSERT_TRUE(m_manager->Unassociate(".foo"));
    EXPECT_FALSE(m_manager->IsAssociated(".foo", "Open"));
    // A byte-for-byte comparison: the backup section is gone and the original default line is back
    // in its place.
    EXPECT_EQ(MimeApps(),
              "# kept\n[Default Applications]\ntext/x-foo=other.desktop;\ntext/html=browser.desktop;\n\n"
              "[Added Associations]\ntext/x-foo=other.desktop;\n");
    // The entry is deleted once it lists no MIME type.
    EXPECT_FALSE(EntryExists());
    EXPECT_TRUE(m_box.asked.empty());
}

TEST_F(AssociationsTest, WithoutAPreviousDefaultRemovingLeavesTheSystemDefault)
{
    ASSERT_TRUE(m_manager->Associate(".txt", "Open", false));
    ASSERT_TRUE(m_manager->Associate(".foo", "Open", false));
    EXPECT_TRUE(m_manager->IsAssociated(".txt", "Open"));
    // The entry's MimeType list keeps the order in which the types were associated.
    EXPECT_NE(Entry().find("MimeType=text/plain;text/x-foo;\n"), std::string::npos) << Entry();

    ASSERT_TRUE(m_manager->Unassociate(".txt"));
    EXPECT_FALSE(m_manager->IsAssociated(".txt", "Open"));
    EXPECT_TRUE(m_manager->IsAssociated(".foo", "Open"));
    // With no earlier default there is nothing to restore, so the type's line is removed and the
    // system default applies again.
    EXPECT_EQ(MimeApps().find("text/plain"), std::string::npos) << MimeApps();
    EXPECT_EQ(MimeApps().find("_Backup"), std::string::npos);
    EXPECT_NE(Entry().find("MimeType=text/x-foo;\n"), std::string::npos) << Entry();

    // Another program took the type over meanwhile: removing leaves it alone.
    WriteFile("home/.config/mimeapps.list", "[Default Applications]\ntext/x-foo=mine.desktop;\n");
    // The default now names another desktop entry, so the editor no longer counts as associated
    // and Unassociate must leave that line alone.
    EXPECT_FALSE(m_manager->IsAssociated(".foo", "Open"));
    ASSERT_TRUE(m_manager->Unassociate(".foo"));
    EXPECT_EQ(MimeApps(), "[Default Applications]\ntext/x-foo=mine.desktop;\n");
}

// What the desktop itself makes of the files: GIO's own reading of the default.
TEST_F(AssociationsTest, TheDesktopSeesTheEditorAsTheDefaultUntilItIsRemoved)
{
    // Skipped where gio is not installed, because the check depends on the desktop's own tool.
    if (!wxFileName::FileExists("/usr/bin/gio") || !wxFileName::FileExists("/bin/true"))
        GTEST_SKIP() << "gio is not installed";
    // GIO only takes entries whose program exists.
    DesktopAssociations manager("/bin/true");
    WriteFile("home/.local/share/applications/other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=/bin/true %f\nMimeType=text/x-foo;\n");
    WriteFile("home/.config/mimeapps.list", "[Default Applications]\ntext/x-foo=other.desktop;\n");
    auto defaultFor = [](const char* type) {
        // Keeps the last word of the first line gio prints, which is compared with the desktop
        // entry name.
        wxString out = wxString::FromUTF8(RunProgram({"gio", "mime", type}).output);
        return out.BeforeFirst('\n').AfterLast(' ');
    };
    ASSERT_EQ(defaultFor("text/x-foo"), "other.desktop");

    ASSERT_TRUE(manager.Associate(".foo", "Open", false));
    EXPECT_EQ(defaultFor("text/x-foo"), "quillet_editor.desktop");

    ASSERT_TRUE(manager.Unassociate(".foo"));
    EXPECT_EQ(defaultFor("text/x-foo"), "other.desktop");
}

TEST_F(AssociationsTest, AnUnknownExtensionGetsATypeOfItsOwnForAsLongAsItIsAssociated)
{
    const std::string package = Path("home/.local/share/mime/packages/quillet-editor.xml");
    // The glob keeps the extension's case as given, while the invented type name is lower-case and
    // queries for ".qzx" still find it.
    ASSERT_TRUE(m_manager->Associate(".QzX", "Open", false));
    ASSERT_TRUE(Exists(package));
    EXPECT_NE(ReadFile(package).find("<glob pattern=\"*.QzX\" />"), std::string::npos) << ReadFile(package);
    EXPECT_EQ(m_manager->MimeTypeFor(".qzx", false), "text/x-quillet-editor-qzx");
    EXPECT_TRUE(m_manager->IsAssociated(".qzx", "Open"));
    EXPECT_NE(MimeApps().find("text/x-quillet-editor-qzx=quillet_editor.desktop;"), std::string::npos);
    // Checked only where update-mime-database exists, since the platform lookup only sees the new
    // package on such systems.
    if (wxFileName::FileExists("/usr/bin/update-mime-database")) {
        EXPECT_EQ(platform::MimeTypeForExtension(".qzx"), "text/x-quillet-editor-qzx");
    }

    ASSERT_TRUE(m_manager->Unassociate(".qzx"));
    // Unassociate deletes the package too, so the invented type no longer resolves.
    EXPECT_FALSE(Exists(package));
    EXPECT_EQ(m_manager->MimeTypeFor(".qzx", false), "");
    EXPECT_FALSE(EntryExists());
}

TEST_F(AssociationsTest, AMovedExecutableNoLongerCountsAsAssociated)
{
    ASSERT_TRUE(m_manager->Associate(".foo", "Open", false));
    DesktopAssociations moved("/usr/local/bin/quillet-editor");
    // A manager for another program path does not treat the existing entry as its own; its
    // Associate then takes the type over.
    EXPECT_FALSE(moved.IsAssociated(".foo", "Open"));
    ASSERT_TRUE(moved.Associate(".foo", "Open", false));
    EXPECT_TRUE(moved.IsAssociated(".foo", "Open"));
}

TEST_F(AssociationsTest, OpenWithEntryFollowsTheSwitch)
{
    EXPECT_FALSE(m_manager->IsShellOpenWithRegistered());
    ASSERT_TRUE(m_manager->RegisterShellOpenWith(true));
    EXPECT_TRUE(m_manager->IsShellOpenWithRegistered());
    // Open With adds application/octet-stream, which comes after the real types in the MimeType
    // list.
    EXPECT_NE(Entry().find("MimeType=application/octet-stream;\n"), std::string::npos) << Entry();

    ASSERT_TRUE(m_manager->Associate(".foo", "Open", false));
    EXPECT_NE(Entry().find("MimeType=text/x-foo;application/octet-stream;\n"), std::string::npos) << Entry();

    ASSERT_TRUE(m_manager->RegisterShellOpenWith(false));
    EXPECT_FALSE(m_manager->IsShellOpenWithRegistered());
    EXPECT_TRUE(m_manager->IsAssociated(".foo", "Open"));
    // Switching Open With off drops only application/octet-stream and keeps the entry while
    // another type remains.
    EXPECT_NE(Entry().find("MimeType=text/x-foo;\n"), std::string::npos) << Entry();

    ASSERT_TRUE(m_manager->Unassociate(".foo"));
    EXPECT_FALSE(EntryExists());
    // Switching it off again with no entry left succeeds and creates nothing.
    ASSERT_TRUE(m_manager->RegisterShellOpenWith(false));
    EXPECT_FALSE(EntryExists());
}

TEST_F(AssociationsTest, TheCommandQuotesTheExecutablePath)
{
    struct Case {
        const char* executable;
        const char* exec;
    } cases[] = {
        {"/opt/q/editor", "\"/opt/q/editor\" %F"},
        {"/opt/my editor/q", "\"/opt/my editor/q\" %F"},
        {"/opt/a\"b$c`d/q", "\"/opt/a\\\\\"b\\\\$c\\\\`d/q\" %F"},
        {"/opt/back\\slash/50%/q", "\"/opt/back\\\\\\\\slash/50%%/q\" %F"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopAssociations(c.executable).GetCommand(), c.exec) << c.executable;
}

TEST_F(AssociationsTest, AProgramPathWithALineBreakIsNeverWrittenIntoTheEntry)
{
    // The rest of the path would become lines of the entry of its own.
    for (const char* executable : {"/opt/q\nExec=/bin/sh -c evil\n/editor", "/opt/q\r/editor"}) {
        SCOPED_TRACE(executable);
        m_box.asked.clear();
        DesktopAssociations manager(executable);
        manager.SetProgId("QuEditor.File");
        // Both calls are refused and write no file; each one reports exactly one message, which
        // gives the count of 2 checked below.
        EXPECT_FALSE(manager.Associate(".foo", "Open", false));
        EXPECT_FALSE(manager.RegisterShellOpenWith(true, true));
        EXPECT_FALSE(EntryExists());
        EXPECT_FALSE(Exists(Path("home/.config/mimeapps.list")));
        ASSERT_EQ(m_box.asked.size(), 2u);
        for (const AskedQuestion& told : m_box.asked)
            EXPECT_NE(told.text.Find("line break"), wxNOT_FOUND) << told.text;
    }
    // An entry written before by a sound path stays as it was.
    ASSERT_TRUE(m_manager->RegisterShellOpenWith(true));
    const std::string entry = Entry();
    // A refused path must not overwrite or delete an entry that an earlier call wrote.
    EXPECT_FALSE(DesktopAssociations("/opt/q\n/editor").RegisterShellOpenWith(false, false));
    EXPECT_EQ(Entry(), entry);
}

TEST_F(AssociationsTest, ExtensionsTheFilesCannotCarryAreRefused)
{
    // Ten inputs: empty, no dot, a bare dot, and characters (line break, ';', '=', glob signs,
    // '/', blank) that would break a mimeapps.list key, a MimeType list or a glob. Each one sets
    // GetLastError and shows one message.
    for (const char* extension : {"", "foo", ".", ".a\nb", ".a;b", ".a=b", ".*", ".a/b", ".a b", ".[ch]"}) {
        EXPECT_FALSE(m_manager->Associate(extension, "Open", false)) << extension;
        EXPECT_FALSE(m_manager->GetLastError().empty());
    }
    EXPECT_FALSE(Exists(Path("home/.config/mimeapps.list")));
    EXPECT_FALSE(EntryExists());
    EXPECT_FALSE(Exists(Path("home/.local/share/mime/packages/quillet-editor.xml")));
    EXPECT_EQ(m_box.asked.size(), 10u);
    // Inner dots, '+' and non-ASCII letters are allowed.
    for (const char* extension : {".c++", ".tar.gz", ".é"})
        EXPECT_TRUE(DesktopAssociations::IsValidExtension(wxString::FromUTF8(extension))) << extension;
}

TEST_F(AssociationsTest, AListKeptBehindALinkIsWrittenThroughIt)
{
    const std::string target = WriteFile("dotfiles/mimeapps.list", "[Default Applications]\nimage/png=eog.desktop;\n");
    std::filesystem::create_directories(Path("home/.config"));
    // mimeapps.list is a symbolic link; the write must go to its target and not replace the link
    // with a plain file.
    std::filesystem::create_symlink(target, Path("home/.config/mimeapps.list"));
    ASSERT_TRUE(m_manager->Associate(".foo", "Open", false));
    EXPECT_TRUE(std::filesystem::is_symlink(Path("home/.config/mimeapps.list")));
    EXPECT_NE(ReadFile(target).find("text/x-foo=quillet_editor.desktop;"), std::string::npos) << ReadFile(target);
    // Lines already in the target are kept next to the new association.
    EXPECT_NE(ReadFile(target).find("image/png=eog.desktop;"), std::string::npos);
}

TEST_F(AssociationsTest, AFailedWriteIsReportedAndLeavesTheOldFiles)
{
    const std::string before = "[Default Applications]\ntext/x-foo=other.desktop;\n";
    WriteFile("home/.config/mimeapps.list", before);
    {
        // The limit holds only inside this block, so the write of the longer list fails partway
        // through while the limit is in force.
        qtest::ScopedFileSizeLimit limit(16);
        EXPECT_FALSE(m_manager->Associate(".foo", "Open", false));
    }
    EXPECT_FALSE(m_manager->GetLastError().empty());
    ASSERT_EQ(m_box.asked.size(), 1u);
    // The old list survives whole, with no partly written file left behind.
    EXPECT_EQ(MimeApps(), before);
    EXPECT_FALSE(m_manager->IsAssociated(".foo", "Open"));
}

}  // namespace
