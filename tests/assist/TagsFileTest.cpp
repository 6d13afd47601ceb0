// The tags file in memory: line splitting, the cache's sharing and reloading,
// and the lookups over a real ctags run.
#include "core/Processes.h"
#include "languages/CtagsFile.h"
#include "languages/FileTimeProbe.h"
#include "languages/TagsFileCache.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TestSupport.h"

#include <wx/arrstr.h>
#include <wx/filename.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <random>

namespace {

class TagsFileTest : public qtest::SandboxTest {
protected:
    void TearDown() override {
        DestroyProjectTagsRef();
        GetProjectTags().seenLoadCount = 0;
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
        // Only TABs separate: names, patterns and scopes keep their blanks.
        {"operator ()\tg.cpp\t/^  bool operator ()(int a) const$/;\"\tf\tline:7\tclass:ns::Big Box\n", true,
         "g.cpp", "/^  bool operator ()(int a) const$/", 'f', 7, "ns::Big Box", 'c'},
        {"_H\th.h\t/^#define _H\t/;\"\td\tline:2\n", true, "h.h", "/^#define _H\t/", 'd', 2, "", 0},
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

TEST_F(TagsFileTest, NamesEndAtTheTabAndLinesWithoutATabAreSkipped) {
    auto file = Load("operator ()\ta.cpp\t1;\"\tf\nno tab at all\n\n  \nlast\tb.c\t2;\"\tv");
    ASSERT_EQ(file->GetCount(), 2u);
    EXPECT_STREQ(file->Entries()[0].name, "operator ()");
    EXPECT_STREQ(file->Entries()[1].name, "last");
    TagLineFields f;
    ASSERT_TRUE(file->Entries()[1].GetFields(f));
    EXPECT_STREQ(f.exCommand, "2");
    EXPECT_EQ(f.kind, 'v');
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

TEST_F(TagsFileTest, AFileRewrittenWithinTheSameSecondIsReloaded) {
    namespace fs = std::filesystem;
    const std::string path = WriteFile("same/tags", "one\tx.c\t1;\"\tf\n");
    const auto when = fs::last_write_time(path);
    IncludeFileRef ref;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), ref));
    ASSERT_EQ(static_cast<CtagsFile*>(ref.file)->GetCount(), 1u);
    ProjectTags project;
    project.ref.file = ref.file;
    project.seenLoadCount = ref.file->loadCount;

    // Same time to the nanosecond, another size.
    WriteFile("same/tags", "one\tx.c\t1;\"\tf\ntwo\tx.c\t2;\"\tf\n");
    fs::last_write_time(path, when);
    ref.file->lastCheckTick -= 2000;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), ref));
    EXPECT_EQ(static_cast<CtagsFile*>(ref.file)->GetCount(), 2u);

    // Same size, a few nanoseconds later within the same second.
    WriteFile("same/tags", "one\tx.c\t1;\"\tf\nTWO\tx.c\t2;\"\tf\n");
    fs::last_write_time(path, when + std::chrono::nanoseconds(7));
    ref.file->lastCheckTick -= 2000;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), ref));
    EXPECT_STREQ(static_cast<CtagsFile*>(ref.file)->Entries()[1].name, "TWO");
    // The project reference sees the reloads as one change.
    project.ref.file->lastCheckTick -= 2000;
    EXPECT_TRUE(project.CheckChanged());
    EXPECT_FALSE(project.CheckChanged());
    project.ref.file = nullptr;
    ref.Release();
}

TEST_F(TagsFileTest, AFailedLoadIsNeverReportedAsLoaded) {
    struct UnreadableFile : IncludeFile {
        using IncludeFile::IncludeFile;
        bool Load() override { return false; }
    };
    const std::string path = WriteFile("bad/tags", "x\ty.c\t1;\"\tf\n");
    UnreadableFile file(NullableString::FromString(wxString::FromUTF8(path)));
    EXPECT_FALSE(file.RefreshFileStamp(1));
    // Nothing changed on disk since: still not loaded.
    EXPECT_FALSE(file.RefreshFileStamp(5000));
    EXPECT_FALSE(file.lastLoadResult);
    EXPECT_EQ(file.loadCount, 0u);
}

TEST_F(TagsFileTest, AMissingFileIsOwnedByItsReferenceAndNeverCached) {
    IncludeFileRef ref;
    EXPECT_FALSE(OpenTagsFile(wxString::FromUTF8(Path("none/tags")), ref));
    ASSERT_NE(ref.file, nullptr);
    EXPECT_TRUE(ref.owned);
    EXPECT_EQ(TagsFileCache::Instance().GetCount(), 0u);
    ref.Release();
}

// What the tags path names may change under the reader: only a regular file is
// read; a folder or a FIFO put in its place fails at once, and what was read
// before stays. A read still waiting after the deadline is released by opening
// the FIFO's other end, so the test ends either way.
TEST_F(TagsFileTest, OnlyARegularFileIsReadAndAnythingElseFailsAtOnce) {
    namespace fs = std::filesystem;
    enum class Kind { kFolder, kFifo, kFile };
    const struct {
        const char* name;
        Kind kind;
        size_t entries;  // after the read; 0: the read fails and the old entry stays
    } rows[] = {
        {"folder", Kind::kFolder, 0},
        {"FIFO", Kind::kFifo, 0},
        {"regular file", Kind::kFile, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = std::string("kinds/") + row.name;
        const std::string path = WriteFile(folder + "/tags", "old\tx.c\t1;\"\tf\n");
        const wxString name = wxString::FromUTF8(path);
        CtagsFile loaded(NullableString::FromString(name));
        ASSERT_TRUE(loaded.Load());
        fs::remove(path);
        switch (row.kind) {
        case Kind::kFolder:
            WriteFile(folder + "/tags/inside", "x\n");
            break;
        case Kind::kFifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Kind::kFile:
            WriteFile(folder + "/tags", "new\tx.c\t1;\"\tf\nmore\tx.c\t2;\"\tf\n");
            break;
        }
        // Runs `read` on a thread of its own: its answer, and whether it came
        // within the deadline.
        const auto readInTime = [&](const std::function<bool()>& read, bool& inTime) {
            auto done = std::async(std::launch::async, read);
            inTime = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
            while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
                const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) ::close(writer);
            }
            return done.get();
        };
        bool inTime = false;
        EXPECT_EQ(readInTime([&] { return loaded.Load(); }, inTime), row.entries != 0);
        EXPECT_TRUE(inTime) << "the read waited";
        EXPECT_EQ(loaded.GetCount(), row.entries != 0 ? row.entries : 1u);
        if (row.entries == 0 && loaded.GetCount() == 1u) {
            EXPECT_STREQ(loaded.Entries()[0].name, "old");
        }

        IncludeFileRef ref;
        EXPECT_EQ(readInTime([&] { return OpenTagsFile(name, ref); }, inTime), row.entries != 0);
        EXPECT_TRUE(inTime) << "opening waited";
        ref.Release();
    }

    // A tags file named inside an archive that has become a FIFO: its look
    // for changes and its read fail at once too.
    const std::string archive = Path("kinds/lib.jar");
    ASSERT_EQ(::mkfifo(archive.c_str(), 0600), 0);
    const wxString inJar = wxString::FromUTF8(archive + "/tags");
    auto done = std::async(std::launch::async, [&] {
        CtagsFile jar(NullableString::FromString(inJar));
        return !jar.Load() && GetFileStamp(NullableString::FromString(inJar)).seconds == 0;
    });
    const bool inTime = done.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = ::open(archive.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
    }
    EXPECT_TRUE(done.get());
    EXPECT_TRUE(inTime) << "the archive's read waited";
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

    // Absolute paths in a tags file stay as they are, found on disk or not.
    const wxString other = wxString::FromUTF8(
        WriteFile("abs/tags", "gone\t/nowhere/gone.c\t/^int gone;$/;\"\tv\tline:3\n"
                              "here\t" + Path("src/shape.cpp") + "\t8;\"\td\tline:8\n"));
    ASSERT_TRUE(OpenTagsFile(other, project.ref));
    FindDefinitions(project, "gone", rows);
    FindDefinitions(project, "here", rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->path, "/nowhere/gone.c");
    EXPECT_EQ(rows[0]->pattern, "int gone;");
    EXPECT_EQ(rows[1]->path, Path("src/shape.cpp"));
    EXPECT_EQ(rows[1]->pattern, "8");
    for (TagDefinition* r : rows) delete r;
    rows.clear();
    ASSERT_TRUE(OpenTagsFile(tags, project.ref));

    // Every name once, case ignored in the order, no header lines.
    const wxArrayString names = wxSplit(wxString::FromUTF8(CollectScopeMembers(project, "", '\n')), '\n', 0);
    EXPECT_EQ(names.Index("area"), names.Index("area", true, true)) << "area (declared and defined) listed twice";
    EXPECT_NE(names.Index("Area"), wxNOT_FOUND);
    for (const wxString& n : names) EXPECT_FALSE(n.StartsWith("!"));
    EXPECT_LT(names.Index("helper"), names.Index("LIMIT"));
    EXPECT_LT(names.Index("LIMIT"), names.Index("Shape"));
}

// A tags file searched where it lies (what a large one is) answers as the same
// file read whole: every name of a real ctags run over the editor's own
// sources, and a few that are absent, gives the same definitions, and the
// suggestion list is the same. Sorted files are searched over their bytes;
// unsorted and case-folded ones through the worker's index, ready after a while.
TEST_F(TagsFileTest, ALargeFileSearchedInPlaceAnswersAsTheFileReadWhole) {
    const std::string sources = std::string(qtest::SourceDir()) + "/languages";
    const struct {
        const char* name;
        const char* sort;
        bool crlf;
        bool shuffled;
        bool searchedOverBytes;
    } rows[] = {
        {"sorted", "--sort=yes", false, false, true},
        {"sorted, CR LF", "--sort=yes", true, false, true},
        {"unsorted", "--sort=no", false, false, false},
        {"case folded", "--sort=foldcase", false, false, true},
        {"sorted, its lines shuffled", "--sort=no", false, true, false},
    };
    const uint64_t defaultBytes = CtagsFile::InPlaceBytes();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = std::string("differ/") + row.name;
        const wxString generated = wxString::FromUTF8(Path(folder + "/generated"));
        wxFileName::Mkdir(wxString::FromUTF8(Path(folder)), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        RunProgram({"ctags", "-R", "--fields=+n", row.sort, "-f", generated, wxString::FromUTF8(sources)});
        std::string bytes;
        {
            std::ifstream in(generated.utf8_string(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        ASSERT_GT(bytes.size(), 10000u);
        if (row.shuffled) {
            std::vector<std::string> lines;
            for (size_t p = 0; p < bytes.size();) {
                const size_t end = bytes.find('\n', p);
                lines.push_back(bytes.substr(p, end - p + 1));
                p = end + 1;
            }
            std::mt19937 random(4);
            std::shuffle(lines.begin(), lines.end(), random);
            bytes.clear();
            for (const std::string& line : lines) bytes += line;
        }
        if (row.crlf) {
            std::string crlf;
            for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
            bytes = crlf;
        }

        ProjectTags whole, inPlace;
        CtagsFile::SetInPlaceBytes(uint64_t(1) << 40);
        ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(WriteFile(folder + "/whole", bytes)), whole.ref));
        CtagsFile::SetInPlaceBytes(0);
        ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(WriteFile(folder + "/in-place", bytes)), inPlace.ref));
        CtagsFile::SetInPlaceBytes(defaultBytes);
        auto* wholeFile = static_cast<CtagsFile*>(whole.ref.file);
        TagsFileSearch* search = static_cast<CtagsFile*>(inPlace.ref.file)->InPlace();
        ASSERT_EQ(wholeFile->InPlace(), nullptr);
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->IsSorted(), row.searchedOverBytes);
        ASSERT_TRUE(qtest::PumpUntil([&] { return search->IsIndexed(); }, 300));

        std::vector<std::string> names{"", "absent_name", "!_TAG_FILE_SORTED", "~"};
        for (TagEntry& e : *wholeFile) names.push_back(e.name);
        const auto rowsOf = [](ProjectTags& project, const std::string& name) {
            std::vector<TagDefinition*> found;
            EXPECT_TRUE(FindDefinitions(project, name, found));
            std::string text;
            for (TagDefinition* d : found) {
                text += d->path + "|" + d->pattern + "|" + d->kindDescription + "|" + d->kindLetter + "|" + d->line + "\n";
                delete d;
            }
            return text;
        };
        // Every name of the file is found, the same way either way.
        for (const std::string& name : names) {
            const std::string expected = rowsOf(whole, name);
            if (!name.empty() && name[0] != '!' && name != "absent_name" && name != "~") {
                EXPECT_FALSE(expected.empty()) << name;
            }
            ASSERT_EQ(rowsOf(inPlace, name), expected) << name;
        }

        bool preparing = true;
        std::string list;
        ASSERT_TRUE(qtest::PumpUntil(
            [&] {
                list = CollectScopeMembers(inPlace, "", '\n', &preparing);
                return !preparing;
            },
            300));
        EXPECT_EQ(list, CollectScopeMembers(whole, "", '\n'));
        EXPECT_GT(list.size(), 1000u);
        // The entries of the file searched in place are read when walked.
        EXPECT_EQ(static_cast<CtagsFile*>(inPlace.ref.file)->GetCount(), wholeFile->GetCount());
        whole.ref.Release();
        inPlace.ref.Release();
    }
}

// Every line that names a name is found, in file order, whatever order the
// file has and whether it is read whole or searched where it lies: sorted by
// bytes, case-folded (names equal but for case in any order among themselves),
// unsorted with the header saying so, without a header; with LF, CR LF and CR
// line ends; and a line longer than the longest line kept, which hides neither
// its own name's other lines nor the line after it.
TEST_F(TagsFileTest, EveryDefinitionIsFoundInEveryKindOfFile) {
    struct Tag {
        std::string name;
        std::string line;   // without its line end
    };
    const std::vector<std::string> names{
        "Alpha", "alpha", "ALPHA", "Alpha_fn", "aZ", "a_", "a_b", "ab", "b", "Zy", "zz", "_z",
        "\xc3\xa9t", "operator ()", "dup", "Beta", "~tilde"};
    // The pattern numbers every line, so that a row tells which line it is.
    std::vector<Tag> tags;
    int number = 0;
    auto add = [&](const std::string& name, const std::string& padding = std::string()) {
        ++number;
        tags.push_back({name, name + "\tsrc/f" + std::to_string(number % 3) + ".c\t/^line " + std::to_string(number) +
                                  "$/;\"\tv\tline:" + std::to_string(number) + padding});
    };
    for (const std::string& name : names) add(name);
    add("dup");
    add("dup");
    // One line longer than the bound of a line's text, its padding after every field.
    add("Beta", "\tpad:" + std::string(TagsFileSearch::kMaxLineBytes + TagsFileSearch::kMaxLineBytes / 2, 'x'));
    add("Beta");
    add("Alpha");

    auto byBytes = [](const Tag& a, const Tag& b) { return a.name < b.name; };
    auto folded = [](const std::string& n) {
        std::string f = n;
        for (char& c : f)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return f;
    };
    auto byFolded = [&](const Tag& a, const Tag& b) { return folded(a.name) < folded(b.name); };

    enum Order { kBytes, kFolded, kShuffled };
    const struct {
        const char* name;
        const char* header;
        Order order;
    } kinds[] = {
        {"sorted", "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/", kBytes},
        {"case folded", "!_TAG_FILE_SORTED\t2\t/0=unsorted, 1=sorted, 2=foldcase/", kFolded},
        {"unsorted", "!_TAG_FILE_SORTED\t0\t/0=unsorted, 1=sorted, 2=foldcase/", kShuffled},
        {"no header", "", kShuffled},
    };
    const std::pair<const char*, const char*> ends[] = {{"LF", "\n"}, {"CR LF", "\r\n"}, {"CR", "\r"}};
    const uint64_t defaultBytes = CtagsFile::InPlaceBytes();
    int fileNumber = 0;
    for (const auto& kind : kinds) {
        std::vector<Tag> lines = tags;
        if (kind.order == kBytes) std::stable_sort(lines.begin(), lines.end(), byBytes);
        if (kind.order == kFolded) {
            // Names equal but for case mixed: reversed before a stable sort
            // (lines of one exact name stay in their order).
            std::stable_sort(lines.begin(), lines.end(), byBytes);
            std::vector<Tag> mixed;
            for (size_t i = 0; i < lines.size();) {
                size_t j = i;
                while (j < lines.size() && lines[j].name == lines[i].name) ++j;
                mixed.insert(mixed.begin(), lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(j));
                i = j;
            }
            std::stable_sort(mixed.begin(), mixed.end(), byFolded);
            lines = mixed;
        }
        if (kind.order == kShuffled) {
            std::mt19937 random(82);
            std::shuffle(lines.begin(), lines.end(), random);
        }
        for (const auto& [endName, end] : ends) {
            for (const bool inPlace : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", " + endName + (inPlace ? ", in place" : ", whole"));
                std::string bytes;
                if (*kind.header) bytes += std::string(kind.header) + end;
                for (const Tag& t : lines) bytes += t.line + end;
                ProjectTags project;
                CtagsFile::SetInPlaceBytes(inPlace ? 0 : uint64_t(1) << 40);
                const std::string path = WriteFile("kinds/" + std::to_string(++fileNumber), bytes);
                const bool opened = OpenTagsFile(wxString::FromUTF8(path), project.ref);
                CtagsFile::SetInPlaceBytes(defaultBytes);
                ASSERT_TRUE(opened);
                if (inPlace) {
                    TagsFileSearch* search = static_cast<CtagsFile*>(project.ref.file)->InPlace();
                    ASSERT_NE(search, nullptr);
                    EXPECT_EQ(search->IsSorted(), kind.order != kShuffled);
                    ASSERT_TRUE(qtest::PumpUntil([&] { return search->IsIndexed(); }, 300));
                }
                std::vector<std::string> asked = names;
                asked.insert(asked.end(), {"", "alph", "Alpha_", "absent", "ALPHa", "zzz", "\x7f"});
                for (const std::string& name : asked) {
                    std::string expected;
                    for (const Tag& t : lines)
                        if (t.name == name) expected += t.line.substr(t.line.find("/^") + 2, t.line.find("$/") - t.line.find("/^") - 2) + "\n";
                    std::vector<TagDefinition*> found;
                    EXPECT_TRUE(FindDefinitions(project, name, found));
                    std::string got;
                    for (TagDefinition* d : found) {
                        got += d->pattern + "\n";
                        delete d;
                    }
                    EXPECT_EQ(got, expected) << name;
                }
                project.ref.Release();
            }
        }
    }
}

TEST_F(TagsFileTest, TheSuggestionListIsInTheOrderTheComponentSearches) {
    // Upper-case folding puts '[' and '_' after the letters; names equal but for
    // case come in byte order, and each exact name once.
    const std::string path = WriteFile("order/tags",
                                       "!_TAG_FILE_SORTED\t1\t/0=unsorted/\n"
                                       "_x\ta.c\t1;\"\tv\nbar\ta.c\t2;\"\tv\nZed\ta.c\t3;\"\tv\n"
                                       "Bar\ta.c\t4;\"\tv\n[w\ta.c\t5;\"\tv\nbar\tb.c\t6;\"\tv\n"
                                       "apple\ta.c\t7;\"\tv\nbars\ta.c\t8;\"\tv\n");
    ProjectTags& project = GetProjectTags();
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path), project.ref));
    const std::string list = CollectScopeMembers(project, "", '\n');
    EXPECT_EQ(list, "apple\nBar\nbar\nbars\nZed\n[w\n_x");

    // The component finds every name of the list where it stands.
    qtest::HiddenStc stc;
    stc.Stc()->AutoCompSetSeparator('\n');
    stc.Stc()->AutoCompSetIgnoreCase(true);
    const wxArrayString names = wxSplit(wxString::FromUTF8(list), '\n', 0);
    for (size_t i = 0; i < names.size(); ++i) {
        stc.Stc()->AutoCompShow(0, wxString::FromUTF8(list));
        stc.Stc()->AutoCompSelect(names[i]);
        EXPECT_EQ(stc.Stc()->AutoCompGetCurrent(), static_cast<int>(i)) << names[i];
        stc.Stc()->AutoCompCancel();
    }
}

}  // namespace

// The name list of a file searched in place is built once by its worker and
// handed to every suggestion as it is: each project holds that one list, with
// its count of names, rather than a copy made on the window's thread.
TEST_F(TagsFileTest, TheNameListOfAFileInPlaceIsSharedNotCopied) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quillet-shared-names-" + std::to_string(::getpid()));
    std::ofstream(path, std::ios::binary) << "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
                                             "alpha\ta.c\t1;\"\tf\nbeta\tb.c\t2;\"\tf\ngamma\tc.c\t3;\"\tf\n";
    const uint64_t defaultBytes = CtagsFile::InPlaceBytes();
    CtagsFile::SetInPlaceBytes(1);
    ProjectTags first, second;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path.string()), first.ref));
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(path.string()), second.ref));
    bool preparing = true;
    ASSERT_TRUE(qtest::PumpUntil([&] {
        CollectSuggestions(first, "", '\n', 10, &preparing, nullptr);
        return !preparing;
    }, 60));
    CollectSuggestions(second, "", '\n', 10, &preparing, nullptr);
    EXPECT_FALSE(preparing);
    ASSERT_TRUE(first.nameList);
    EXPECT_EQ(*first.nameList, "alpha\nbeta\ngamma");
    EXPECT_EQ(first.nameCount, 3u);
    EXPECT_EQ(first.nameList.get(), second.nameList.get());
    first.ref.Release();
    second.ref.Release();
    CtagsFile::SetInPlaceBytes(defaultBytes);
    TagsFileCache::Instance().Clear();
    std::filesystem::remove(path);
}
