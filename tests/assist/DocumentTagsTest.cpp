// The ctags run over one document's temporary copy.
#include "core/AppSettings.h"
#include "core/TempFolder.h"
#include "languages/DocumentTags.h"
#include "tests/support/TestSupport.h"

#include <cstring>

namespace {

class DocumentTagsTest : public qtest::SandboxTest {
protected:
    void TearDown() override {
        TagsFileCache::Instance().Clear();
        SandboxTest::TearDown();
    }
};

TEST_F(DocumentTagsTest, RunsCtagsOverTheCopyInSourceOrderAndRefusesARunThatComplains) {
    const wxString document = wxString::FromUTF8(Path("src/main.cpp"));
    DocumentTags tags;
    // No temporary copy yet: nothing runs.
    EXPECT_FALSE(GenerateDocumentTags(tags, document, "C++"));

    ASSERT_TRUE(CreateTempFileExclusive(GetTempCopyPath(document), "int zeta() { return 0; }\nint alpha;\n"));
    ASSERT_TRUE(GenerateDocumentTags(tags, document, "C++"));
    EXPECT_EQ(tags.documentPath, document);
    // Scratch names follow the whole path: main.cpp elsewhere, and main.h beside
    // it, get tags files of their own.
    EXPECT_TRUE(GetDocumentTagsPath(document).StartsWith(GetTagsTempFolder() + "$"));
    EXPECT_TRUE(GetDocumentTagsPath(document).EndsWith("-main.ctags"));
    EXPECT_NE(GetDocumentTagsPath(document), GetDocumentTagsPath(wxString::FromUTF8(Path("other/main.cpp"))));
    EXPECT_NE(GetDocumentTagsPath(document), GetDocumentTagsPath(wxString::FromUTF8(Path("src/main.h"))));
    auto* file = dynamic_cast<CtagsFile*>(tags.ref.file);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> names;
    for (TagEntry& e : *file)
        if (e.name[0] != '!') names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha"}));

    // An error or warning from ctags means no tags, even when a file was written.
    EXPECT_FALSE(GenerateDocumentTags(tags, document, "NoSuchLanguage"));
    EXPECT_TRUE(tags.documentPath.empty());
}

}  // namespace

namespace {

TEST_F(DocumentTagsTest, BareProgramNameIsLookedUpOnThePath) {
    const wxString document = wxString::FromUTF8(Path("src/names.c"));
    ASSERT_TRUE(CreateTempFileExclusive(GetTempCopyPath(document), "int only;\n"));
    CAppSettings* settings = GetAppSettings();
    const wxString saved = settings->GetCtagsExecutionPath();
    settings->SetCtagsExecutionPath("ctags");
    DocumentTags tags;
    const bool ran = GenerateDocumentTags(tags, document, "C");
    settings->SetCtagsExecutionPath(saved);
    EXPECT_TRUE(ran);
    EXPECT_EQ(tags.documentPath, document);
}

}  // namespace
