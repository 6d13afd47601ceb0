// bookmarks.xml read and written directly: what a save keeps of the file, the
// counter of bookmark names, damaged files and failed writes.
#include "core/BookmarkList.h"
#include "core/BookmarksFile.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <tinyxml.h>

#include <string>

namespace {

class BookmarksFileTest : public qtest::SandboxTest {
protected:
    std::string FilePath() const { return Path("home/.config/Quillet Editor/bookmarks.xml"); }
    std::string WriteBookmarks(const std::string& text) const
    {
        return WriteFile("home/.config/Quillet Editor/bookmarks.xml", text);
    }

    ScriptedMessageBox m_box;
};

// The file as the editor writes it: no declaration, four blanks a level, CR LF,
// attributes quoted as the XML library does (single quotes around a value that
// holds a double quote); a new file has no counter yet, the next save adds it.
TEST_F(BookmarksFileTest, BytesOfANewFileAndOfTheNextSave)
{
    BookmarkList list;
    list.AddNamed("/src/a&b.c", 3);
    list.AddNamed("/src/x.c", 12)->name = "main \"loop\"";
    ASSERT_TRUE(SaveBookmarks(list));
    EXPECT_EQ(ReadFile(FilePath()),
              "<project version=\"020502\">\r\n"
              "    <target name=\"bookmarks\">\r\n"
              "        <bookmark name=\"bookmark 1\" filelocation=\"/src/a&amp;b.c\" line=\"3\" />\r\n"
              "        <bookmark name='main &quot;loop&quot;' filelocation=\"/src/x.c\" line=\"12\" />\r\n"
              "    </target>\r\n"
              "</project>\r\n");
    list.Remove(list.at(0));
    ASSERT_TRUE(SaveBookmarks(list));
    EXPECT_EQ(ReadFile(FilePath()),
              "<project version=\"020502\">\r\n"
              "    <target name=\"bookmarks\">\r\n"
              "        <bookmark name='main &quot;loop&quot;' filelocation=\"/src/x.c\" line=\"12\" />\r\n"
              "    </target>\r\n"
              "    <nextBMIndex nextIndex=\"2\" />\r\n"
              "</project>\r\n");

    // A byte-order mark stays when the file had one, and only then.
    WriteBookmarks("\xEF\xBB\xBF<project version=\"1\" />");
    ASSERT_TRUE(SaveBookmarks(list));
    const std::string withBom = ReadFile(FilePath());
    EXPECT_EQ(withBom.substr(0, 31), "\xEF\xBB\xBF<project version=\"020502\">\r\n");
}

TEST_F(BookmarksFileTest, RecordsRoundTripAndNamesCountOnAfterARestart)
{
    BookmarkList list;
    list.AddNamed(wxString::FromUTF8("/tmp/Ünï cödé/a&b \"c\" <d>.txt"), 3);
    list.AddNamed("/tmp/x.c", 120)->name = wxString::FromUTF8("my name ✓");
    wxString error;
    ASSERT_TRUE(SaveBookmarks(list, &error)) << error;

    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(FilePath().c_str()));
    const TiXmlElement* project = doc.FirstChildElement("project");
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(project->Attribute("version"), "020502");
    // A new file holds no counter: the loader counts on from the names in the list.
    EXPECT_EQ(project->FirstChildElement("nextBMIndex"), nullptr);

    BookmarkList loaded;
    ASSERT_TRUE(LoadBookmarks(loaded, &error)) << error;
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(0)->name, "bookmark 1");
    EXPECT_EQ(loaded.at(0)->fileLocation, wxString::FromUTF8("/tmp/Ünï cödé/a&b \"c\" <d>.txt"));
    EXPECT_EQ(loaded.at(0)->line, 3);
    EXPECT_EQ(loaded.at(1)->name, wxString::FromUTF8("my name ✓"));
    EXPECT_EQ(loaded.at(1)->line, 120);
    EXPECT_EQ(loaded.at(1)->markerHandle, -1);
    EXPECT_EQ(loaded.AddNamed("/tmp/y", 1)->name, "bookmark 2");
}

TEST_F(BookmarksFileTest, ASaveKeepsWhatElseTheFileHolds)
{
    WriteBookmarks("<?xml version=\"1.0\" ?>\n"
                   "<project version=\"010000\">\n"
                   "    <target name=\"bookmarks\"><bookmark name=\"one\" filelocation=\"/a\" line=\"1\" /></target>\n"
                   "    <target name=\"other\"><item value=\"kept\" /></target>\n"
                   "    <extra>text kept</extra>\n"
                   "    <target name=\"bookmarks\"><bookmark name=\"two\" filelocation=\"/b\" line=\"2\" />\n"
                   "        <bookmark name=\"no line\" filelocation=\"/c\" />\n"
                   "        <bookmark name=\"no file\" line=\"4\" />\n"
                   "        <bookmark filelocation=\"/e\" line=\"5x\" /></target>\n"
                   "    <nextBMIndex nextIndex=\"9\" />\n"
                   "    <nextBMIndex nextIndex=\"4\" />\n"
                   "</project>\n");
    BookmarkList list;
    ASSERT_TRUE(LoadBookmarks(list));
    // Both lists are read, in file order; records without a file or a line are left out.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0)->name, "one");
    EXPECT_EQ(list.at(1)->name, "two");
    EXPECT_EQ(list.at(2)->name, "");
    EXPECT_EQ(list.at(2)->line, 5);
    EXPECT_EQ(list.GetNextIndex(), 9);

    list.Remove(list.at(0));
    ASSERT_TRUE(SaveBookmarks(list));
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(FilePath().c_str()));
    const TiXmlElement* project = doc.FirstChildElement("project");
    EXPECT_STREQ(project->Attribute("version"), "020502");
    std::vector<std::string> children;
    for (const TiXmlElement* child = project->FirstChildElement(); child; child = child->NextSiblingElement())
        children.push_back(std::string(child->Value()) + ":" + (child->Attribute("name") ? child->Attribute("name") : ""));
    // Only the first counter is replaced (by one at the end); the second stays.
    EXPECT_EQ(children, (std::vector<std::string>{"target:other", "extra:", "nextBMIndex:", "target:bookmarks",
                                                  "nextBMIndex:"}));
    EXPECT_STREQ(project->FirstChildElement("extra")->GetText(), "text kept");
    EXPECT_STREQ(project->FirstChildElement("nextBMIndex")->Attribute("nextIndex"), "4");
    EXPECT_STREQ(project->LastChild("nextBMIndex")->ToElement()->Attribute("nextIndex"), "9");
    // The declaration the file had is kept.
    EXPECT_EQ(ReadFile(FilePath()).substr(0, 24), "<?xml version=\"1.0\" ?>\r\n");

    // The loader takes the first counter; it is behind no name in the list.
    BookmarkList again;
    ASSERT_TRUE(LoadBookmarks(again));
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(again.GetNextIndex(), 4);
}

TEST_F(BookmarksFileTest, NamesNeverRepeatEvenWhenTheCounterIsMissingOrBehind)
{
    struct Case {
        const char* counter;
        int expected;
    } cases[] = {
        {"", 12},                                        // a file written without it
        {"<nextBMIndex nextIndex=\"3\" />", 12},         // behind the names in the list
        {"<nextBMIndex nextIndex=\"40\" />", 40},
        {"<nextBMIndex nextIndex=\"junk\" />", 12},
    };
    for (const Case& c : cases) {
        WriteBookmarks(std::string("<project><target name=\"bookmarks\">"
                                   "<bookmark name=\"bookmark 12\" filelocation=\"/a\" line=\"1\" />"
                                   "<bookmark name=\"bookmark 7\" filelocation=\"/a\" line=\"2\" />"
                                   "<bookmark name=\"bookmark 99 copy\" filelocation=\"/a\" line=\"3\" />"
                                   "</target>") + c.counter + "</project>");
        BookmarkList list;
        ASSERT_TRUE(LoadBookmarks(list));
        EXPECT_EQ(list.GetNextIndex(), c.expected) << c.counter;
    }
}

TEST_F(BookmarksFileTest, ADamagedFileIsKeptAsideAndReported)
{
    const std::string damaged = "<project><target name=\"bookmarks\"><bookmark name=\"x\"";
    WriteBookmarks(damaged);
    BookmarkList list;
    list.AddNamed("/kept", 1);
    EXPECT_FALSE(LoadBookmarks(list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.GetNextIndex(), 1);
    ASSERT_EQ(m_box.asked.size(), 1u);
    EXPECT_NE(m_box.asked[0].text.Find("bookmarks.xml.bad"), wxNOT_FOUND);
    EXPECT_EQ(ReadFile(FilePath() + ".bad"), damaged);

    ASSERT_TRUE(SaveBookmarks(list));
    EXPECT_EQ(ReadFile(FilePath() + ".bad"), damaged);
    BookmarkList loaded;
    ASSERT_TRUE(LoadBookmarks(loaded));
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(BookmarksFileTest, AFailedWriteIsReportedAndKeepsTheOldFile)
{
    const std::string old = "<project version=\"020502\"><target name=\"bookmarks\" /></project>";
    WriteBookmarks(old);
    BookmarkList list;
    for (int i = 0; i < 20; ++i)
        list.AddNamed("/a/rather/long/path/to/some/file.txt", i + 1);
    {
        qtest::ScopedFileSizeLimit limit(256);
        wxString error;
        EXPECT_FALSE(SaveBookmarks(list, &error));
        EXPECT_NE(error.Find("bookmarks.xml"), wxNOT_FOUND) << error;
        EXPECT_FALSE(SaveBookmarks(list));
    }
    EXPECT_EQ(m_box.asked.size(), 1u);
    EXPECT_EQ(ReadFile(FilePath()), old);
}

}  // namespace
