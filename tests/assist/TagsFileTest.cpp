// The tags file in memory: line splitting, the cache's sharing and reloading,
// and the lookups over a real ctags run.
#include "core/Processes.h"
#include "languages/CtagsFile.h"
#include "languages/TagsFileCache.h"
#include "tests/support/TestSupport.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include <cstring>
#include <memory>

namespace {

class TagsFileTest : public qtest::SandboxTest {
protected:
    void TearDown() override {
        DestroyProjectTagsRef();
        GetProjectTags().seenFileTime = 0;
        TagsFileCache::Instance().Clear();
        SandboxTest::TearDown();
    }
    std::unique_ptr<CtagsFile> Load(const std::string& bytes) {
        auto file = std::make_unique<CtagsFile>(NullableString::FromString(wxString::FromUTF8(WriteFile("tags", bytes))));
        EXPECT_TRUE(file->Load());
        return file;
    }
    static void SetTime(const std::string& path, time_t t) {
        wxDateTime when(t);
        ASSERT_TRUE(wxFileName(wxString::FromUTF8(path)).SetTimes(&when, &when, nullptr));
    }
};

struct LineCase {
    const char* line;
    bool hasDefinition;
    const char* file;
    const char* exCommand;
    char kind;
    int lineNo;
    const char* scope;
    char scopeKind;
};

TEST_F(TagsFileTest, LinesSplitIntoTheirFields) {
    const LineCase cases[] = {
        {"main\ta.c\t/^int main()$/;\"\tf\tline:12\tclass:App\n", true, "a.c", "/^int main()$/", 'f', 12, "App", 'c'},
        {"p\tb.c\t/^a\\/b$/;\"\tv\n", true, "b.c", "/^a\\/b$/", 'v', 0, "", 0},
        {"M\tc.h\t42;\"\td\tline:42\n", true, "c.h", "42", 'd', 42, "", 0},
        // Old format: nothing after the command is read as fields.
        {"old\td.c\t/^old$/\n", true, "d.c", "/^old$/", 0, 0, "", 0},
        // The long form of the kind is not the kind letter; a later scope wins.
        {"k\te.c\t/^k$/;\"\tkind:f\tstruct:S\tunion:U\n", true, "e.c", "/^k$/", 0, 0, "U", 'u'},
        {"two\tf.c\n", false, nullptr, nullptr, 0, 0, "", 0},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        auto file = Load(c.line);
        ASSERT_EQ(file->GetCount(), 1u);
        TagLineFields f;
        EXPECT_EQ(file->Entries()[0].GetFields(f), c.hasDefinition);
        if (c.file) EXPECT_STREQ(f.file, c.file); else EXPECT_EQ(f.file, nullptr);
        if (c.exCommand) EXPECT_STREQ(f.exCommand, c.exCommand); else EXPECT_EQ(f.exCommand, nullptr);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.line, c.lineNo);
        EXPECT_STREQ(f.scope, c.scope);
        EXPECT_EQ(f.scopeKind, c.scopeKind);
    }
}

TEST_F(TagsFileTest, CrLfReadsAsLfAndALastLineWithoutEndIsKept) {
    auto lf = Load("a\tx.c\t1;\"\tf\nb\tx.c\t2;\"\tv");
    auto crlf = Load("a\tx.c\t1;\"\tf\r\nb\tx.c\t2;\"\tv");
    for (CtagsFile* f : {lf.get(), crlf.get()}) {
        ASSERT_EQ(f->GetCount(), 2u);
        TagLineFields fields;
        EXPECT_STREQ(f->Entries()[0].name, "a");
        EXPECT_TRUE(f->Entries()[0].GetFields(fields));
        EXPECT_STREQ(fields.exCommand, "1");
        EXPECT_STREQ(f->Entries()[1].name, "b");
        EXPECT_TRUE(f->Entries()[1].GetFields(fields));
        EXPECT_EQ(fields.kind, 'v');
    }
    EXPECT_EQ(Load("")->GetCount(), 0u);
}

TEST_F(TagsFileTest, ReferencesShareOneCachedFileWhichIsReloadedWhenItsTimeMoves) {
    const std::string path = WriteFile("shared/tags", "one\tx.c\t1;\"\tf\n");
    SetTime(path, 1000000);
    IncludeFileRef a, b;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), a));
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), b));
    EXPECT_EQ(a.file, b.file);
    EXPECT_EQ(a.file->refCount, 2);
    EXPECT_FALSE(a.owned);

    WriteFile("shared/tags", "one\tx.c\t1;\"\tf\ntwo\tx.c\t2;\"\tf\n");
    SetTime(path, 2000000);
    // Within 2000 ms of the last probe nothing is re-read.
    EXPECT_TRUE(OpenTagsFile(wxString::FromUTF8(path), a));
    EXPECT_EQ(static_cast<CtagsFile*>(a.file)->GetCount(), 1u);
    a.file->lastCheckTick -= 2000;
    EXPECT_TRUE(OpenTagsFile(wxString::FromUTF8(path), a));
    EXPECT_EQ(static_cast<CtagsFile*>(a.file)->GetCount(), 2u);

    IncludeFile* shared = a.file;
    a.Release();
    b.Release();
    EXPECT_EQ(shared->refCount, 0);
    TagsFileCache::Instance().Sweep(shared->lastCheckTick + 59999);
    EXPECT_EQ(TagsFileCache::Instance().GetCount(), 1u);
    TagsFileCache::Instance().Sweep(shared->lastCheckTick + 60000);
    EXPECT_EQ(TagsFileCache::Instance().GetCount(), 0u);
}

TEST_F(TagsFileTest, AMissingFileIsOwnedByItsReferenceAndNeverCached) {
    IncludeFileRef ref;
    EXPECT_FALSE(OpenTagsFile(wxString::FromUTF8(Path("none/tags")), ref));
    ASSERT_NE(ref.file, nullptr);
    EXPECT_TRUE(ref.owned);
    EXPECT_EQ(TagsFileCache::Instance().GetCount(), 0u);
    ref.Release();
}

TEST_F(TagsFileTest, DefinitionsAndNamesOfARealCtagsRun) {
    WriteFile("src/shape.cpp",
              "#define LIMIT 4\n"
              "class Shape {\n"
              "public:\n"
              "    int area();\n"
              "    int Area;\n"
              "};\n"
              "int Shape::area() { return 0; }\n"
              "static int helper(int a) { return a; }\n");
    const wxString tags = wxString::FromUTF8(Path("tags"));
    RunProgram({"ctags", "-R", "--fields=+n", "-f", tags, wxString::FromUTF8(Path("src"))});
    ProjectTags& project = GetProjectTags();
    ASSERT_TRUE(OpenTagsFile(tags, project.ref));

    std::vector<TagDefinition*> rows;
    FindDefinitions(project, "helper", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->path, Path("src/shape.cpp"));
    EXPECT_EQ(rows[0]->pattern, "static int helper(int a) { return a; }");
    EXPECT_EQ(rows[0]->kindLetter, "f");
    EXPECT_EQ(rows[0]->kindDescription, "function or method name");
    EXPECT_EQ(rows[0]->line, "8");
    delete rows[0];
    rows.clear();

    FindDefinitions(project, "LIMIT", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->kindLetter, "d");
    EXPECT_EQ(rows[0]->line, "1");
    delete rows[0];
    rows.clear();

    FindDefinitions(project, "nothing", rows);
    EXPECT_TRUE(rows.empty());

    // Every name once, case ignored in the order, no header lines.
    const wxArrayString names = wxSplit(wxString::FromUTF8(CollectScopeMembers(project, "", '\n')), '\n', 0);
    EXPECT_EQ(names.Index("area"), names.Index("area", true, true)) << "area (declared and defined) listed twice";
    EXPECT_NE(names.Index("Area"), wxNOT_FOUND);
    for (const wxString& n : names) EXPECT_FALSE(n.StartsWith("!"));
    EXPECT_LT(names.Index("helper"), names.Index("LIMIT"));
    EXPECT_LT(names.Index("LIMIT"), names.Index("Shape"));
}

}  // namespace
