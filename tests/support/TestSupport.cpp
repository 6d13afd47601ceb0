/*
 * Gives each test binary and each test private folders for the user's home, configuration, data,
 * cache and temporary files, and offers helpers that drive the wx event loop, cap file sizes and
 * read PDF files through poppler's command-line tools. ProcessDataFolder must run first in the
 * process, before glib reads HOME, because glib keeps what it reads; SandboxTest then points the
 * same variables at a fresh folder for each test and removes it afterwards. PumpUntil is built on
 * PumpEvents. The PDF helpers run pdftotext or pdftoppm through the shell into a file named after
 * the process id, read that file back and delete it.
 */
#include "tests/support/TestSupport.h"

#include <glib.h>

#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qtest {

namespace {

// The real temporary folder, taken before any test points TMPDIR elsewhere.
const fs::path& RealTempFolder() {
    // The static is set on the first call, which ProcessDataFolder makes from main before any
    // sandbox points TMPDIR elsewhere, so later calls keep that first answer.
    static const fs::path base = fs::temp_directory_path();
    return base;
}

std::string MakeTempRoot() {
    std::string tmpl = (RealTempFolder() / "quillet-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkdtemp rewrites the six X's in place, so it needs a writable, NUL-terminated copy of the
    // template; the folder it creates is reachable only by its owner.
    if (!mkdtemp(buf.data())) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    return buf.data();
}

}  // namespace

const std::string& ProcessDataFolder() {
    // The lambda runs once, on the first call; every later call returns the same path.
    static const std::string folder = [] {
        // The home folder too: the trash is the home folder's for files on
        // its disk, which the library finds by the home folder it read first.
        const std::string home = MakeTempRoot() + "/home";
        const std::string data = home + "/.local/share";
        fs::create_directories(data);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // These two calls make glib read and keep HOME and XDG_DATA_HOME now, while they point
        // here, so later sandboxes do not change what glib uses.
        g_get_home_dir();
        g_get_user_data_dir();
        return data;
    }();
    return folder;
}

void RemoveProcessDataFolder() {
    std::error_code ec;
    // The data folder is <root>/home/.local/share, so three parent_path steps (share to .local,
    // .local to home, home to root) reach the folder that MakeTempRoot created.
    fs::remove_all(fs::path(ProcessDataFolder()).parent_path().parent_path().parent_path(), ec);
}

void SandboxTest::SetUp() {
    m_root = MakeTempRoot();
    const char* dirs[][2] = {{"HOME", "home"},
                             {"XDG_CONFIG_HOME", "home/.config"},
                             {"XDG_DATA_HOME", "home/.local/share"},
                             {"XDG_CACHE_HOME", "home/.cache"},
                             {"XDG_STATE_HOME", "home/.local/state"},
                             {"XDG_RUNTIME_DIR", "run"},
                             {"TMPDIR", "tmp"},
                             {"QUILLET_VAR_TMP", "vartmp"}};
    // Setting with overwrite replaces the previous test's values, so every variable points into
    // this test's root.
    for (auto& d : dirs) {
        fs::path p = fs::path(m_root) / d[1];
        fs::create_directories(p);
        setenv(d[0], p.c_str(), 1);
    }
    // The XDG base directory specification asks for a runtime folder that only its owner can
    // reach; replace leaves exactly owner read, write and search.
    fs::permissions(fs::path(m_root) / "run", fs::perms::owner_all, fs::perm_options::replace);
}

void SandboxTest::TearDown() {
    std::error_code ec;
    // A test may have changed into its sandbox, so the current folder is moved out before removal;
    // the error_code overloads keep teardown from throwing.
    fs::current_path(RealTempFolder(), ec);
    // Give back write access to anything a test made read-only before removing it.
    for (auto it = fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Symlinks are skipped because fs::permissions follows them by default and could change a
        // target outside the sandbox.
        if (!it->is_symlink(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(m_root, ec);
}

std::string SandboxTest::Path(const std::string& name) const {
    return (fs::path(m_root) / name).string();
}

std::string SandboxTest::WriteFile(const std::string& name, const std::string& bytes) const {
    // An absolute name is used as it stands, so this can also write outside the root.
    fs::path p = fs::path(name).is_absolute() ? fs::path(name) : fs::path(m_root) / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return p.string();
}

// A file that cannot be opened gives an empty string.
std::string SandboxTest::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool SandboxTest::Exists(const std::string& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling symlink still counts as existing; an
    // error counts as absent.
    return fs::exists(fs::symlink_status(path, ec));
}

HiddenStc::HiddenStc() {
    // The frame is never shown; its size gives the control room to lay out.
    m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(800, 600));
    m_stc = new wxStyledTextCtrl(m_frame, wxID_ANY);
    m_frame->Layout();
}

HiddenStc::~HiddenStc() {
    // Destroy only schedules the deletion of the frame and its child control for idle time, so
    // events are pumped to carry it out before the next test.
    m_frame->Destroy();
    PumpEvents(2);
}

void PumpEvents(int rounds) {
    if (!wxTheApp) return;
    for (int i = 0; i < rounds; ++i) {
        // Each round runs queued handler work such as CallAfter, then every native event waiting
        // in the active loop, then idle handling, where deferred deletions happen.
        wxTheApp->ProcessPendingEvents();
        if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
            while (loop->Pending()) loop->Dispatch();
        }
        wxTheApp->ProcessIdle();
    }
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // done is checked before the clock, so a condition that is already true returns true even
        // when seconds is zero.
        if (std::chrono::steady_clock::now() > end) return false;
        PumpEvents(1);
        // The sleep is skipped once done holds, so a finished wait returns without a delay.
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(unsigned long bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    // SIGXFSZ kills the process by default; ignored, a write past the limit fails with EFBIG
    // instead.
    m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit lim = m_old;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    signal(SIGXFSZ, m_oldHandler);
}

namespace {

// Runs a command line through the shell; its exit status.
int Shell(const std::string& command) {
    // A command ended by a signal rather than by exit gives -1.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    // Each single quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s' for
    // the shell.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string TempName(const char* what) {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps binaries that run side by side apart; inside a sandbox TMPDIR points at
    // the test's own tmp folder.
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + what + "-" + std::to_string(::getpid());
}

}  // namespace

std::vector<PdfWord> PdfWords(const std::string& pdf) {
    const std::string html = TempName("words") + ".html";
    std::vector<PdfWord> words;
    if (Shell("pdftotext -q -bbox " + Quoted(pdf) + " " + Quoted(html)) != 0) return words;
    const std::string bbox = Slurp(html);
    std::remove(html.c_str());
    // atof reads the attribute's number and stops at the closing quote, so xMin="72.5" gives 72.5;
    // a missing attribute gives -1.
    auto number = [](const std::string& tag, const char* name) {
        const size_t at = tag.find(std::string(name) + "=\"");
        return at == std::string::npos ? -1.0 : std::atof(tag.c_str() + at + std::strlen(name) + 2);
    };
    int page = 0;
    // Each <page tag raises the counter, so words carry 1-based page numbers.
    for (size_t at = bbox.find('<'); at != std::string::npos; at = bbox.find('<', at + 1)) {
        if (bbox.compare(at, 6, "<page ") == 0) {
            ++page;
        } else if (bbox.compare(at, 6, "<word ") == 0) {
            const size_t close = bbox.find('>', at);
            const size_t end = bbox.find("</word>", close);
            if (close == std::string::npos || end == std::string::npos) break;
            // The tag keeps everything up to the closing '>', and the word's text is what lies
            // between that '>' and </word>.
            const std::string tag = bbox.substr(at, close - at);
            words.push_back({bbox.substr(close + 1, end - close - 1), page, number(tag, "xMin"), number(tag, "yMin"),
                             number(tag, "xMax"), number(tag, "yMax")});
        }
    }
    return words;
}

long PdfInk(const std::string& pdf, int page) {
    const std::string picture = TempName("page");
    const std::string at = std::to_string(page);
    // -singlefile makes pdftoppm write exactly picture.pgm with no page suffix, -gray makes it a
    // PGM, and 72 dots per inch gives one pixel per point.
    if (Shell("pdftoppm -q -gray -r 72 -singlefile -f " + at + " -l " + at + " " + Quoted(pdf) + " " +
              Quoted(picture)) != 0)
        return -1;
    const std::string pgm = Slurp(picture + ".pgm");
    std::remove((picture + ".pgm").c_str());
    // "P5 width height 255" and one byte a pixel.
    size_t header = 0;
    // Counts a field at the first whitespace after each run of non-whitespace; for "P5\n10
    // 20\n255\n" the fourth count comes at index 12, leaving header at 13, the first pixel byte.
    for (int fields = 0; fields < 4 && header < pgm.size(); ++header)
        if (std::isspace(static_cast<unsigned char>(pgm[header])) &&
            (header == 0 || !std::isspace(static_cast<unsigned char>(pgm[header - 1]))))
            ++fields;
    if (header >= pgm.size()) return -1;
    // On the 0 to 255 grey scale, bytes below 128 are darker than mid-grey.
    return std::count_if(pgm.begin() + static_cast<long>(header), pgm.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 128; });
}

std::string BinaryFolder() {
    // On Linux /proc/self/exe links to the running binary.
    return fs::read_symlink("/proc/self/exe").parent_path().string();
}

wxDocManager* NewEditorDocManager()
{
    auto* manager = new wxDocManager;
    // The template's constructor registers it with the manager, which then deletes it along with
    // itself.
    new wxDocTemplate(manager, "All files", "*", "", "", "Text", "Editor", wxCLASSINFO(CQuilletEditorDoc),
                      wxCLASSINFO(CQuilletEditorView));
    return manager;
}

const std::vector<ByteName>& NamesThatAreNotUtf8()
{
    static const std::string R = "\xEF\xBF\xBD";  // U+FFFD
    static const std::vector<ByteName> names = {
        {"caf\xe9.txt", "caf" + R + ".txt"},
        {"a\xf4\x90\x80\x80.txt", "a" + R + R + R + R + ".txt"},
        {"\xf7\xbf\xbf\xbf.c", R + R + R + R + ".c"},
        {"s\xed\xa0\x80.txt", "s" + R + R + R + ".txt"},
        {"o\xc0\xaf.txt", "o" + R + R + ".txt"},
        {"cut\xf0\x9f\x98.txt", "cut" + R + R + R + ".txt"},
    };
    return names;
}

}  // namespace qtest
