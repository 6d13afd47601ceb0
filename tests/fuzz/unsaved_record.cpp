// The record of a copy of unsaved text, as the next start reads it from the state
// folder: any bytes are refused or read, what is read writes back the same, and
// a copy whose record is refused is kept aside with its text, and so is one whose
// text is not UTF-8.
#include "core/UnsavedCopies.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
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
    std::vector<std::string> aside;
    const std::vector<UnsavedCopy> found = FindUnsavedCopies(true, folder, &aside);
    for (const UnsavedCopy& copy : found)
        FUZZ_CHECK(copy.path.empty() || copy.path.StartsWith("/"));
    // The copy is offered, or its record cannot be read and its text is kept aside.
    FUZZ_CHECK(found.size() + aside.size() == 1);
    std::string kept;
    FUZZ_CHECK(aside.empty() || (platform::ReadWholeFile(aside[0], kept) && kept == "text"));

    // The same bytes as the text of a copy with a whole record: offered when
    // they are UTF-8 throughout, else kept aside as they are.
    std::filesystem::remove_all(folder);
    fuzz::WriteSandboxFile("state/unsaved-Ef34Gh", bytes);
    fuzz::WriteSandboxFile("state/unsaved-Ef34Gh.doc", FormatUnsavedRecord("/w/a.txt", "a.txt"));
    aside.clear();
    const size_t offered = FindUnsavedCopies(true, folder, &aside).size();
    bool utf8 = true;
    for (size_t i = 0; i < bytes.size() && utf8;) {
        const size_t length = platform::Utf8CharacterLength(bytes.data() + i, bytes.size() - i);
        utf8 = length > 0;
        i += length;
    }
    FUZZ_CHECK(offered == (utf8 ? 1u : 0u) && aside.size() == (utf8 ? 0u : 1u));
    FUZZ_CHECK(aside.empty() || (platform::ReadWholeFile(aside[0], kept) && kept == bytes));
    return 0;
}
