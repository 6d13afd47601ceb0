// The record of a copy of unsaved text, as the next start reads it from the state
// folder: any bytes are refused or read, and what is read writes back the same.
#include "core/UnsavedCopies.h"
#include "tests/fuzz/FuzzSupport.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    const std::string bytes = fuzz::Bytes(data, size);
    wxString path, title;
    if (ParseUnsavedRecord(bytes, path, title)) {
        wxString again, againTitle;
        FUZZ_CHECK(ParseUnsavedRecord(FormatUnsavedRecord(path, title), again, againTitle));
        FUZZ_CHECK(again == path && againTitle == title);
    }
    // The same bytes as a record beside a copy in the folder the start reads.
    const std::string folder = fuzz::Sandbox() + "/state";
    std::filesystem::remove_all(folder);
    fuzz::WriteSandboxFile("state/unsaved-Ab12Cd", "text");
    fuzz::WriteSandboxFile("state/unsaved-Ab12Cd.doc", bytes);
    for (const UnsavedCopy& copy : FindUnsavedCopies(true, folder))
        FUZZ_CHECK(copy.path.empty() || copy.path.StartsWith("/"));
    return 0;
}
