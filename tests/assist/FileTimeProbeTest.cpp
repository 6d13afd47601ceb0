// The file-time probe: local files, entries of Java archives and URLs answered
// by a local HTTP server.
#include "languages/CtagsFile.h"
#include "languages/FileTimeProbe.h"
#include "languages/TagsFileCache.h"
#include "tests/support/TestSupport.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

class FileTimeProbeTest : public qtest::SandboxTest {
protected:
    void TearDown() override {
        StopServer();
        TagsFileCache::Instance().Clear();
        SandboxTest::TearDown();
    }

    static int64_t Probe(const std::string& name) {
        return GetFileModifiedTime(NullableString::FromString(wxString::FromUTF8(name)));
    }

    // Writes a zip archive with the given entries, each stamped `when`.
    void WriteJar(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries,
                  const wxDateTime& when) {
        WriteFile(name, "");
        wxFFileOutputStream out(wxString::FromUTF8(Path(name)));
        wxZipOutputStream zip(out);
        for (const auto& e : entries) {
            auto* entry = new wxZipEntry(wxString::FromUTF8(e.first), when);
            ASSERT_TRUE(zip.PutNextEntry(entry));
            zip.Write(e.second.data(), e.second.size());
        }
        ASSERT_TRUE(zip.Close());
    }

    // Python's own HTTP server over a folder of the sandbox, on a free port of
    // 127.0.0.1; the port it took, or 0.
    int StartServer(const std::string& folder) {
        static const char* const kScript =
            "import http.server,os,sys\n"
            "os.chdir(sys.argv[1])\n"
            "class Quiet(http.server.SimpleHTTPRequestHandler):\n"
            "    def log_message(self,*a): pass\n"
            "s=http.server.HTTPServer(('127.0.0.1',0),Quiet)\n"
            "print(s.server_address[1],flush=True)\n"
            "s.serve_forever()\n";
        m_server = new wxProcess();
        m_server->Redirect();
        const std::string dir = Path(folder);
        const char* argv[] = {"python3", "-c", kScript, dir.c_str(), nullptr};
        m_pid = wxExecute(const_cast<char**>(argv), wxEXEC_ASYNC | wxEXEC_MAKE_GROUP_LEADER, m_server);
        if (m_pid <= 0) return 0;
        wxInputStream* in = m_server->GetInputStream();
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            if (m_server->IsInputAvailable()) {
                const int c = in->GetC();
                if (c == '\n') return std::atoi(line.c_str());
                if (c != wxEOF) line += static_cast<char>(c);
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return 0;
    }

    void StopServer() {
        if (m_pid > 0) {
            wxProcess::Kill(static_cast<int>(m_pid), wxSIGKILL, wxKILL_CHILDREN);
            m_pid = 0;
        }
        if (m_server) {
            m_server->Detach();
            m_server = nullptr;
        }
    }

    wxProcess* m_server = nullptr;
    long m_pid = 0;
};

TEST_F(FileTimeProbeTest, LocalFilesGiveTheirTimeAndMissingOnesZero) {
    const std::string path = WriteFile("tags", "a\tb.c\t1;\"\tf\n");
    wxDateTime when(static_cast<time_t>(1600000000));
    ASSERT_TRUE(wxFileName(wxString::FromUTF8(path)).SetTimes(&when, &when, nullptr));
    EXPECT_EQ(Probe(path), 1600000000);
    EXPECT_EQ(Probe(Path("none")), 0);
    EXPECT_EQ(Probe(Root()), 0) << "a folder is no file";
    // Names that only look like URLs are local paths, and there is no such file.
    EXPECT_EQ(Probe("HTTP://127.0.0.1/tags"), 0);
    EXPECT_EQ(Probe("ftp://127.0.0.1/tags"), 0);
}

TEST_F(FileTimeProbeTest, APathIntoAJarGivesTheEntrysTimeAndLoads) {
    const wxDateTime when(14, wxDateTime::Mar, 2021, 10, 20, 30);
    WriteJar("lib/tools.jar", {{"META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n"},
                               {"ctags/tags", "Jarred\tJ.java\t/^class Jarred {$/;\"\tc\tline:1\n"}},
                 when);
    // The archive itself has another time.
    wxDateTime later(static_cast<time_t>(1700000000));
    ASSERT_TRUE(wxFileName(wxString::FromUTF8(Path("lib/tools.jar"))).SetTimes(&later, &later, nullptr));

    const struct {
        std::string name;
        int64_t expected;
    } cases[] = {
        {Path("lib/tools.jar") + "/ctags/tags", when.GetTicks()},
        {Path("lib/tools.jar") + "\\\\ctags\\tags", when.GetTicks()},
        {Path("lib/tools.jar") + "/ctags/none", 0},
        {Path("lib/tools.jar"), 1700000000},   // nothing after the archive: the file itself
        {Path("lib/tools.jarfile") + "/x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Probe(c.name), c.expected) << c.name;
    // ".JAR" in capitals is an archive too.
    ASSERT_EQ(std::rename(Path("lib/tools.jar").c_str(), Path("lib/TOOLS.JAR").c_str()), 0);
    EXPECT_EQ(Probe(Path("lib/TOOLS.JAR") + "/ctags/tags"), when.GetTicks());

    // The cache loads the entry.
    IncludeFileRef ref;
    ASSERT_TRUE(OpenTagsFile(wxString::FromUTF8(Path("lib/TOOLS.JAR") + "/ctags/tags"), ref));
    auto* file = dynamic_cast<CtagsFile*>(ref.file);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->GetCount(), 1u);
    EXPECT_STREQ(file->Entries()[0].name, "Jarred");
    ref.Release();
}

TEST_F(FileTimeProbeTest, AUrlGivesTheServersLastModifiedTime) {
    const std::string path = WriteFile("site/tags", "web\tw.c\t1;\"\tf\n");
    wxDateTime when(static_cast<time_t>(1500000000));
    ASSERT_TRUE(wxFileName(wxString::FromUTF8(path)).SetTimes(&when, &when, nullptr));
    const int port = StartServer("site");
    ASSERT_GT(port, 0) << "the local HTTP server did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_EQ(Probe(base + "/tags"), 1500000000);
    EXPECT_EQ(Probe(base + "/missing"), 0) << "a 404 has no time";
    // A folder listing carries no Last-Modified header.
    EXPECT_EQ(Probe(base + "/"), 0);

    // The cache sees the URL's file as current, but cannot read it.
    IncludeFileRef ref;
    EXPECT_FALSE(OpenTagsFile(wxString::FromUTF8(base + "/tags"), ref));
    ref.Release();

    StopServer();
    // Nobody listens any more: refused at once.
    EXPECT_EQ(Probe(base + "/tags"), 0);
}

}  // namespace
