// A LIST reply from an FTP server, parsed line by line as the FTP pane reads it,
// in blocks of a size taken from the input, with every column turned into what
// the pane shows, within bounds small enough for the input to reach them; every
// name goes back to the server as the bytes it came as.
#include "ftp/FtpListReader.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the block size, so that lines fall across blocks.
    const size_t blockSize = 1 + data[0] % 64 * 64;
    const std::string listing = fuzz::Bytes(data + 1, size - 1);
    FtpLimits& limits = GetFtpLimits();
    limits.listEntries = 200;
    limits.listBytes = 16 * 1024;
    limits.lineLength = 512;
    FtpListReader reader(nullptr);
    reader.SetAskLongListing(false);
    reader.SetNow(wxDateTime(15, wxDateTime::Jun, 2024, 12, 0));
    reader.StartText(listing, blockSize);
    size_t entries = 0;
    while (reader.ParseListLine()) {
        ++entries;
        const FtpListEntry& entry = reader.Entry();
        FUZZ_CHECK(!entry.name.empty());
        // Savers look at the first letter of the permissions (a link's 'l').
        FUZZ_CHECK(entry.permissions.size() >= 10);
        // A name that holds a line break is kept whole, and never sent.
        FUZZ_CHECK(HasUnsafeCommandChars(reader.GetListRawName()) ==
                   (entry.name.find_first_of("\r\n") != std::string::npos || entry.name.find('\0') != std::string::npos));
        reader.GetListName();
        reader.GetListSizeText();
        reader.GetListSize();
        reader.GetListPermissions();
        reader.FormatListDate();
        reader.GetListDate();
        reader.IsDirectoryEntry();
        reader.IsDotsEntry();
        FUZZ_CHECK(CutLinkTarget(entry.name).size() <= entry.name.size());
        const wxString raw = reader.GetListRawName();
        FUZZ_CHECK(RemoteNameToBytes(raw) == entry.name);
        FUZZ_CHECK(!RemoteDisplayName(raw).empty());
    }
    FUZZ_CHECK(entries <= listing.size());
    FUZZ_CHECK(entries <= limits.listEntries);
    FUZZ_CHECK(!reader.ParseListLine());
    return 0;
}
