// The user's mimeapps.list as the file associations edit it: any file is read;
// associating a type and removing the association again gives the type back the
// default it had.
#include "core/DesktopAssociations.h"
#include "core/KeyFile.h"
#include "platform/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SilentMessageBox.h"

#include <wx/log.h>

namespace {

const char* const kDefaults = "Default Applications";
const char* const kBackups = "QuEditor.File_Backup";
const char* const kType = "text/plain";

std::string ReadList()
{
    std::string text;
    platform::ReadWholeFile(DesktopAssociations::MimeAppsListPath().utf8_string(), text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    wxLog::EnableLogging(false);
    fuzz::InstallSilentMessageBox();
    static const bool once = [] {
        // A MIME database of our own, so that ".txt" is "text/plain" everywhere.
        fuzz::WriteSandboxFile("system/mime/globs2", "50:text/plain:*.txt\n");
        setenv("XDG_DATA_DIRS", (fuzz::Sandbox() + "/system").c_str(), 1);
        return true;
    }();
    (void)once;
    const std::string input = fuzz::Bytes(data, size);
    KeyFile before;
    before.Parse(input);

    fuzz::WriteSandboxFile("home/.config/mimeapps.list", input);
    DesktopAssociations associations("/opt/quillet/editor");
    associations.SetProgId("QuEditor.File");
    FUZZ_CHECK(associations.Associate(".txt", "Open", false));
    FUZZ_CHECK(associations.IsAssociated(".txt", "Open"));
    FUZZ_CHECK(associations.Unassociate(".txt"));
    FUZZ_CHECK(!associations.IsAssociated(".txt", "Open"));

    KeyFile after;
    after.Parse(ReadList());
    const std::optional<std::string> prior = before.Get(kDefaults, kType);
    const bool ours = prior && prior->rfind(DesktopAssociations::DesktopEntryId().utf8_string(), 0) == 0;
    if (prior && !prior->empty() && !ours && !before.Get(kBackups, kType))
        FUZZ_CHECK(after.Get(kDefaults, kType) == prior);
    return 0;
}
