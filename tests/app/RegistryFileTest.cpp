// The registry file's reader: the lines it refuses before the toolkit's reader
// sees them are those that reader would skip or not expect, and none it reads
// as written; what the editor writes is read back without a problem.
#include "app/RegistryFile.h"
#include "tests/support/TestSupport.h"

#include <wx/log.h>

class RegistryFileTest : public qtest::SandboxTest {};

TEST_F(RegistryFileTest, TheLinesRefusedAreThoseTheToolkitsReaderWouldSkip)
{
    const struct {
        const char* text;
        size_t problems;
    } cases[] = {
        {"", 0},
        {"[My Recent Files]\nFile1=/home/u/a.txt\nFile2=/home/u/b=c.txt\n", 0},
        {"# comment\n; comment\n\n  \t\n[a] # after\n[a/b]\nk = v\n", 0},
        {"[a\\]b]\nx\\=y=1\ny\\ z=2\n", 0},
        {"[a]\r\nk=1\r\n[b]\rk=1\r", 0},
        {"root=1\n[a]\nroot=1\n", 0},
        {"[a]\nk=1\n[a/b]\nk=2\n", 0},
        {"[a]\nno value\n", 1},
        {"[a\nk=1\n", 1},
        {"[a] tail\nk=1\n", 1},
        {"[a]\nk=1\nk=2\n", 1},
        // The toolkit's reader finds names whatever their case.
        {"[a]\n[A]\n", 1},
        {"[a/b]\n[A/./B/]\n", 1},
        {"[a]\nk=1\nK=2\n", 1},
        {"K=1\n[a]\nk=1\n[/]\nk=2\n", 1},
        {"[a]\nk=1\n[a/k]\nk=1\n", 0},
        {"[a]\nk=1\n[/a/]\n", 1},
        {"[a]\n[b]\n[./a]\n", 1},
        {"[a/..]\nk=1\n", 0},
        {"[..]\n", 1},
        {"[a]\n = v\n", 1},
        {"[a]\n\\ = v\n", 1},
        {"[a]\n\\\t= v\n", 1},
        {"x\ny\nz\n[w\n[v] t\nk=1\nk=1\n", 6},
        // Marks of the encoding: UTF-8 is read as it is, UTF-16 is not what the editor writes.
        {"\xef\xbb\xbf[a]\nk=1\n", 0},
        {"\xfe\xff\xff\xff\xf3=", 1},
        {"\xff\xfe[a]=1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RegistryProblems problems;
        RegistryFile::CheckText(c.text, problems);
        EXPECT_EQ(problems.count, c.problems) << problems.Text();
        EXPECT_LE(problems.shown.size(), RegistryProblems::kShown);
        if (c.problems > RegistryProblems::kShown) {
            EXPECT_TRUE(problems.Text().EndsWith(wxString::Format("... and %zu more.", c.problems - 5)))
                << problems.Text();
        }
        if (c.problems != 0)
            continue;
        // What passes is read by the toolkit's reader without a word.
        const std::string path = WriteFile("Ortolan.conf", c.text);
        RegistryProblems read;
        EXPECT_NE(RegistryFile::Open("Quillet Editor", "Ortolan", wxString::FromUTF8(path), read), nullptr);
        EXPECT_TRUE(read.empty()) << read.Text();
    }
    RegistryProblems zero;
    RegistryFile::CheckText(std::string("[a]\nk=1\0tail\n", 13), zero);
    EXPECT_EQ(zero.count, 1u);
}

TEST_F(RegistryFileTest, WhatIsWrittenIsReadBackWithoutAProblem)
{
    const std::string path = Path("Ortolan.conf");
    {
        RegistryProblems problems;
        std::unique_ptr<RegistryFile> config =
            RegistryFile::Open("Quillet Editor", "Ortolan", wxString::FromUTF8(path), problems);
        ASSERT_NE(config, nullptr);
        ASSERT_TRUE(problems.empty());
        // Names with every character a key, a group or a value escapes.
        config->Write("/My Recent Files/File1", wxString::FromUTF8("/home/u/caf\xc3\xa9 [1]=a;b#c\\d.txt"));
        config->Write("/Group [x]=y/Key [1]=2", " leading blank");
        config->Write("/Shortcuts/Profile", wxMemoryBuffer());
        ASSERT_TRUE(config->Flush()) << config->LastError();
    }
    RegistryProblems problems;
    std::unique_ptr<RegistryFile> config =
        RegistryFile::Open("Quillet Editor", "Ortolan", wxString::FromUTF8(path), problems);
    ASSERT_NE(config, nullptr) << problems.Text();
    EXPECT_TRUE(problems.empty()) << problems.Text() << "\n" << ReadFile(path);
    EXPECT_EQ(config->Read("/My Recent Files/File1", wxString()),
              wxString::FromUTF8("/home/u/caf\xc3\xa9 [1]=a;b#c\\d.txt"));
    EXPECT_EQ(config->Read("/Group [x]=y/Key [1]=2", wxString()), " leading blank");
}
