// user_accounts.xml as the FTP profile store reads it; what was read is saved and
// read again, and must come back the same, in both sections of the file.
#include "core/Paths.h"
#include "ftp/ProfileStore.h"
#include "tests/fuzz/FuzzSupport.h"

#include <wx/log.h>

namespace {

// Compares what a save keeps: the password only when it is saved, and the last working directory
// only in the pass that reads history.
bool Same(const TalFtpProfile& a, const TalFtpProfile& b, bool history)
{
    return a.GetProfileName() == b.GetProfileName() && a.GetHostName() == b.GetHostName() &&
           a.GetUserName() == b.GetUserName() && a.GetDefaultRemotePath() == b.GetDefaultRemotePath() &&
           a.port == b.port && a.passiveMode == b.passiveMode && a.savePassword == b.savePassword &&
           (!a.savePassword || a.GetPassword() == b.GetPassword()) &&
           (!history || a.GetLastWorkingDir() == b.GetLastWorkingDir());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    wxLog::EnableLogging(false);
    fuzz::Sandbox();
    const std::string path = GetUserAccountsPath().utf8_string();
    // Each pass writes the input again, because the pass before it saved over the file; the first
    // pass reads without history, the second with it.
    for (bool history : {false, true}) {
        fuzz::WriteSandboxFile("home/.config/Quillet Editor/user_accounts.xml", fuzz::Bytes(data, size));
        TalFtpProfileArray profiles;
        wxString error;
        // Input the loader refuses is skipped; only what it accepts must come back the same after
        // a save and a reload.
        if (!LoadFtpProfiles(profiles, history, &error))
            continue;
        FUZZ_CHECK(SaveFtpProfiles(profiles, history, &error));
        TalFtpProfileArray again;
        FUZZ_CHECK(LoadFtpProfiles(again, history, &error));
        FUZZ_CHECK(again.size() == profiles.size());
        // Profiles are compared by index, so a save must keep their order.
        for (size_t i = 0; i < profiles.size(); ++i)
            FUZZ_CHECK(Same(profiles[i], again[i], history));
    }
    // Removes the file and any ".bad" copy, so that the next input starts without them.
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());
    return 0;
}
