// Shared helpers of the test binaries.
//
// Every test binary starts wx once (a display is needed: `make test` runs under
// xvfb-run when there is none) and gives each test its own HOME and XDG folders
// inside a fresh temporary folder, so nothing a test writes reaches the real user.
#pragma once

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/stc/stc.h>

#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace qtest {

// File names that are not UTF-8, each with the text it is shown as (a U+FFFD for
// each byte that is no text): a Latin-1 letter, values above U+10FFFF, an
// encoded surrogate, an overlong form and a cut sequence.
struct ByteName {
    std::string name, shown;
};
const std::vector<ByteName>& NamesThatAreNotUtf8();

// The folder of the current test: created empty before each test, removed after.
// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, XDG_STATE_HOME and
// TMPDIR (and QUILLET_VAR_TMP, the folder that stands for /var/tmp) point inside
// it for the length of the test.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Root() const { return m_root; }
    // Absolute path of a name inside the sandbox.
    std::string Path(const std::string& name) const;
    // Writes bytes exactly (creating parent folders); returns the absolute path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const;
    static std::string ReadFile(const std::string& path);
    static bool Exists(const std::string& path);

private:
    std::string m_root;
};

// A hidden top-level frame holding one real editing component.
class HiddenStc {
public:
    HiddenStc();
    ~HiddenStc();
    wxFrame* Frame() const { return m_frame; }
    wxStyledTextCtrl* Stc() const { return m_stc; }

private:
    wxFrame* m_frame;
    wxStyledTextCtrl* m_stc;
};

// While alive, any write that would make a file larger than `bytes` fails with
// EFBIG, as on a full disk. Works for root too (read-only folders do not stop root).
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(unsigned long bytes);
    ~ScopedFileSizeLimit();

private:
    struct rlimit m_old;
    void (*m_oldHandler)(int);
};

// Runs pending events and CallAfter work until none is left (bounded).
void PumpEvents(int rounds = 5);
// Runs events until `done` answers true (work of other threads posted to the
// event loop included); false when it still does not after `seconds`.
bool PumpUntil(const std::function<bool()>& done, double seconds = 60);

// Folder of the running test binary (the "program folder" with the shipped files).
std::string BinaryFolder();

// The desktop library reads the user's home and data folders once per process,
// and the toolkit keeps things there (the list of recently used files, the trash)
// that it writes at any later time. So each test binary has a data folder of
// its own that lives as long as the process, made by the first call, before
// anything reads it; the tests' sandboxes name theirs for the editors they start.
const std::string& ProcessDataFolder();
// Removes that folder; the binary's last act.
void RemoveProcessDataFolder();

// A document manager whose one template opens every file as the editor's own
// document and view; the caller deletes it.
wxDocManager* NewEditorDocManager();

// One word of a PDF file as pdftotext reads it: its text, its page (from 1) and
// its box in points from the page's top left corner.
struct PdfWord {
    std::string text;
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
// Every word of the file in pdftotext's order (`pdftotext -bbox`); empty when
// it cannot be read.
std::vector<PdfWord> PdfWords(const std::string& pdf);
// Pixels darker than mid-grey on a page of the file drawn at 72 dots per inch
// (pdftoppm); -1 when it cannot be drawn.
long PdfInk(const std::string& pdf, int page);

}  // namespace qtest
