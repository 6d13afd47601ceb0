// The bytes of a server's reply on the control connection, read past the
// Telnet sequences a server that reads Telnet writes in its lines.
#include "ftp/FtpConnection.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    const FtpReplyScan scan = ScanFtpReply(bytes);
    // Never more than came, and only whole lines.
    FUZZ_CHECK(scan.reply.size() <= bytes.size());
    if (scan.complete) {
        const size_t last = scan.reply.rfind('\n');
        const std::string line = scan.reply.substr(last == std::string::npos ? 0 : last + 1);
        FUZZ_CHECK(line.size() >= 3 && line.find_first_not_of("0123456789") >= 3);
    }
    bool met = false;
    const std::string rest = DropTelnetSequences(bytes, &met);
    FUZZ_CHECK(rest.size() <= bytes.size());
    FUZZ_CHECK(bytes.find('\xff') != std::string::npos || rest == bytes);
    return 0;
}
