// The registry file (recent-file lists, shortcut table) as the start reads it:
// any bytes are read or refused with a short list of causes, never met by an
// assertion of the toolkit's reader; what is read is written back as text the
// next start reads without a problem.
#include "app/RegistryFile.h"
#include "platform/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <wx/log.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    static wxLogNull quiet;
    // An assertion of the toolkit's reader ends the editor wherever faults
    // are to be caught: here it is a finding.
    static const bool fatal = [] {
        wxSetAssertHandler([](const wxString& file, int line, const wxString&, const wxString& condition,
                              const wxString&) {
            std::fprintf(stderr, "%s:%d: assertion failed: %s\n", static_cast<const char*>(file.utf8_str()), line,
                         static_cast<const char*>(condition.utf8_str()));
            std::abort();
        });
        return true;
    }();
    (void)fatal;
    const std::string bytes = fuzz::Bytes(data, size);
    const std::string path = fuzz::Sandbox() + "/home/.config/Ortolan.conf";
    fuzz::WriteSandboxFile("home/.config/Ortolan.conf", bytes);

    RegistryProblems problems;
    std::unique_ptr<RegistryFile> config = RegistryFile::Open("Quillet Editor", "Ortolan", path, problems);
    FUZZ_CHECK(config || !problems.empty());
    FUZZ_CHECK(problems.shown.size() <= RegistryProblems::kShown && problems.shown.size() <= problems.count);
    for (const wxString& cause : problems.shown)
        FUZZ_CHECK(cause.length() <= RegistryProblems::kShownLength + 3);
    if (!config || !problems.empty())
        return 0;
    // Written as the exit writes it (something changed, so it is written).
    config->Write("/My Recent Files/File1", "/w/a.txt");
    FUZZ_CHECK(config->Flush());
    config.reset();
    RegistryProblems again;
    FUZZ_CHECK(RegistryFile::Open("Quillet Editor", "Ortolan", path, again) && again.empty());
    return 0;
}
