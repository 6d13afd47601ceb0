// The record of upload temporaries a login could not delete, as the next login
// reads it from the state folder: any bytes are read or dropped line by line,
// what is read writes back the same, and only the temporaries of uploads are
// ever handed over for deletion.
#include "ftp/FtpLeftTemporaries.h"
#include "platform/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    const std::string bytes = fuzz::Bytes(data, size);
    const std::vector<FtpLeftTemporary> read = ParseLeftTemporaries(bytes);
    FUZZ_CHECK(read.size() <= static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
    FUZZ_CHECK(ParseLeftTemporaries(FormatLeftTemporaries(read)) == read);

    // The same bytes as the record of the state folder.
    fuzz::Sandbox();
    const std::string folder = platform::StateFolder();
    FUZZ_CHECK(!folder.empty());
    FUZZ_CHECK(platform::WriteFileAtomicWithMode(folder + "/ftp-temporaries", bytes, 0600));
    for (const FtpLeftTemporary& temporary : read) {
        const std::vector<FtpLeftTemporary> handed = LeftTemporariesOf(temporary.host, temporary.port, temporary.user);
        for (const FtpLeftTemporary& one : handed) {
            FUZZ_CHECK(one.path.StartsWith("/"));
            FUZZ_CHECK(IsUploadTemporaryName(one.path.AfterLast('/')));
        }
        ForgetLeftTemporaries(handed);
        FUZZ_CHECK(LeftTemporariesOf(temporary.host, temporary.port, temporary.user).empty());
    }
    return 0;
}
