// Entry of every test binary: starts wx once, then runs the tests inside a
// running event loop so that CallAfter, timers and idle work behave as in the
// editor.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    // A failed assertion inside an event handler must not abort silently.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override {
        std::fprintf(stderr, "wx assertion: %s:%d %s: %s %s\n", wxString(file).utf8_str().data(), line,
                     wxString(func).utf8_str().data(), wxString(cond).utf8_str().data(),
                     wxString(msg).utf8_str().data());
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Every editor a test starts ends at a failed assertion, so that the test
    // sees it (the editor as installed writes it out and goes on).
    ::setenv("QUILLET_FATAL_ASSERTIONS", "1", 0);
    // The toolkit's dialogs keep their own settings (the file chooser its view):
    // a store of the process's own, never the desktop's, which is the user's and
    // is reached through a session bus a test display does not have.
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    qtest::ProcessDataFolder();
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx: is there a display? (run under xvfb-run)\n");
        return 1;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxTheApp->CallOnInit();
    int result = 0;
    {
        // A loop object makes wxEventLoopBase::GetActive() valid for the tests.
        wxEventLoop loop;
        wxEventLoopActivator activate(&loop);
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    qtest::RemoveProcessDataFolder();
    return result;
}
