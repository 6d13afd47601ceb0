// The record of a copy of unsaved text, as the next start reads it from the state
// folder: any bytes are refused or read, what is read writes back the same, a
// copy whose record is refused is kept aside with its text, and any bytes as the
// text of a copy with a whole record are offered as they are.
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
    bool hex = false;
    if (ParseUnsavedRecord(bytes, path, title, &hex)) {
        wxString again, againTitle;
        bool againHex = !hex;
        FUZZ_CHECK(ParseUnsavedRecord(FormatUnsavedRecord(path, title, hex), again, againTitle, &againHex));
        FUZZ_CHECK(again == path && againTitle == title && againHex == hex);
    }
    // Every field of the record, the remote location and the save form too.
    UnsavedRecord record, again;
    if (ParseUnsavedRecord(bytes, record)) {
        FUZZ_CHECK(record.remote.empty() || record.path.empty());
        FUZZ_CHECK(record.encoding >= -1 && record.encoding < 5 && record.eol >= -1 && record.eol < 3);
        FUZZ_CHECK(ParseUnsavedRecord(FormatUnsavedRecord(record), again));
        FUZZ_CHECK(again.path == record.path && again.title == record.title && again.remote == record.remote &&
                   again.encoding == record.encoding && again.eol == record.eol && again.hexBytes == record.hexBytes);
    }
    // The same bytes as a record beside a copy in the folder the start reads.
    const std::string folder = fuzz::Sandbox() + "/state";
    std::filesystem::remove_all(folder);
    fuzz::WriteSandboxFile("state/unsaved-Ab12Cd", "text");
    fuzz::WriteSandboxFile("state/unsaved-Ab12Cd.doc", bytes);
    std::vector<std::string> aside;
    const std::vector<UnsavedCopy> found = FindUnsavedCopies(true, folder, &aside);
    for (const UnsavedCopy& copy : found)
        FUZZ_CHECK((copy.path.empty() || copy.path.StartsWith("/")) && (copy.path.empty() || copy.remote.empty()));
    // The copy is offered, or its record cannot be read and its text is kept aside.
    FUZZ_CHECK(found.size() + aside.size() == 1);
    std::string kept;
    FUZZ_CHECK(aside.empty() || (platform::ReadWholeFile(aside[0], kept) && kept == "text"));

    // The same bytes as the text of a copy with a whole record: offered, and
    // read back as they are.
    std::filesystem::remove_all(folder);
    fuzz::WriteSandboxFile("state/unsaved-Ef34Gh", bytes);
    fuzz::WriteSandboxFile("state/unsaved-Ef34Gh.doc", FormatUnsavedRecord("/w/a.txt", "a.txt"));
    aside.clear();
    const std::vector<UnsavedCopy> offered = FindUnsavedCopies(true, folder, &aside);
    FUZZ_CHECK(offered.size() == 1 && aside.empty());
    FUZZ_CHECK(offered.empty() || (ReadUnsavedText(offered[0], kept) && kept == bytes));
    return 0;
}
