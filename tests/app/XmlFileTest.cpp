#include "core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <sys/stat.h>

class XmlFileTest : public qtest::SandboxTest {};

TEST_F(XmlFileTest, SaveThenLoadKeepsTextWhiteSpace) {
    TiXmlDocument doc;
    auto* root = new TiXmlElement("project");
    root->SetAttribute("version", "020502");
    auto* item = new TiXmlElement("item");
    item->LinkEndChild(new TiXmlText("  two  spaces\tand tab "));
    root->LinkEndChild(item);
    doc.LinkEndChild(root);
    std::string path = Path("a.xml");
    ASSERT_TRUE(app::SaveXmlFile(path, doc));

    TiXmlDocument back;
    ASSERT_EQ(app::LoadXmlFile(path, back), app::XmlLoadResult::Loaded);
    EXPECT_STREQ(back.RootElement()->Attribute("version"), "020502");
    EXPECT_STREQ(back.RootElement()->FirstChildElement("item")->GetText(), "  two  spaces\tand tab ");
    EXPECT_EQ(ReadFile(path).find('\r'), std::string::npos);
}

TEST_F(XmlFileTest, MissingAndUnreadableFiles) {
    TiXmlDocument doc;
    EXPECT_EQ(app::LoadXmlFile(Path("none.xml"), doc), app::XmlLoadResult::Missing);

    std::string bad = WriteFile("bad.xml", "<project><open></project>");
    std::string error;
    EXPECT_EQ(app::LoadXmlFile(bad, doc, &error), app::XmlLoadResult::Unreadable);
    EXPECT_FALSE(Exists(bad));
    EXPECT_EQ(ReadFile(bad + ".bad"), "<project><open></project>");
    EXPECT_NE(error.find("bad.xml"), std::string::npos);

    // Each later broken copy is kept beside the earlier ones, never over them.
    for (const char* next : {".1.bad", ".2.bad"}) {
        WriteFile("bad.xml", std::string("<broken") + next + ">");
        std::string keptAs;
        EXPECT_EQ(app::LoadXmlFile(bad, doc, &error, nullptr, &keptAs), app::XmlLoadResult::Unreadable);
        EXPECT_EQ(keptAs, bad + next);
        EXPECT_EQ(ReadFile(bad + next), std::string("<broken") + next + ">");
    }
    EXPECT_EQ(ReadFile(bad + ".bad"), "<project><open></project>");
}

TEST_F(XmlFileTest, FailedWriteKeepsOldFile) {
    std::string path = WriteFile("keep.txt", "old");
    std::string error;
    {
        qtest::ScopedFileSizeLimit full(2);  // the disk "fills" after two bytes
        EXPECT_FALSE(platform::WriteFileAtomic(path, "new text", &error));
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_NE(error.find("keep.txt"), std::string::npos);
}

TEST_F(XmlFileTest, DeeplyNestedFileIsRefusedWithoutCrash) {
    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";
    for (int i = 0; i < 200000; ++i) deep += "</a>";
    TiXmlDocument doc;
    std::string error;
    EXPECT_FALSE(app::ParseXmlText(deep, doc, &error));
    EXPECT_NE(error.find("nested"), std::string::npos);
    // Comments, CDATA and quoted '>' do not count as nesting.
    EXPECT_TRUE(app::ParseXmlText("<r a=\"x>y\"><!-- <b> --><![CDATA[<c>]]><d/></r>", doc, &error)) << error;
}
