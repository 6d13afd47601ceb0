// A server's reply to SIZE, read as the length a file written in place must have,
// the same bytes as a reply to MDTM, read as the time a save compares, and as
// the refusal of an upload that a save's message quotes, and as the refusal of any
// command that an error box quotes.
#include "ftp/FtpConnection.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply = fuzz::Bytes(data, size);
    std::uint64_t length = 0;
    if (ParseSizeReply(reply, length)) {
        FUZZ_CHECK(reply.compare(0, 4, "213 ") == 0);
        // The number is the digits of the reply, leading zeros aside.
        const size_t end = reply.find_first_not_of("0123456789", 4);
        const std::string run = reply.substr(4, end == std::string::npos ? std::string::npos : end - 4);
        const size_t nonZero = run.find_first_not_of('0');
        FUZZ_CHECK((nonZero == std::string::npos ? std::string("0") : run.substr(nonZero)) == std::to_string(length));
    }
    std::string time;
    if (ParseMdtmReply(reply, time)) {
        FUZZ_CHECK(reply.compare(0, 4, "213 ") == 0);
        FUZZ_CHECK(time.size() >= 14 && reply.compare(4, time.size(), time) == 0);
        FUZZ_CHECK(time.find_first_not_of("0123456789.") == std::string::npos);
    }
    // The message quotes one line of the server's at most.
    const wxString response = wxString::FromUTF8(reply.data(), reply.size());
    for (const wxString& said : {NoRoomMessage("/f.txt", response), CutUploadMessage("/f.txt", response)}) {
        FUZZ_CHECK(said.Contains("\"/f.txt\""));
        FUZZ_CHECK(!said.Contains("\n") && !said.Contains("\r"));
    }
    // A refusal reported for a file: the operation, then the file's name and
    // the server's first line, on one line.
    FtpError refusal;
    refusal.code = ftperr::kExtendedError;
    refusal.response = response;
    refusal.message = response;
    const wxString told = DescribeFtpFailure("Rename failed.", "/f.txt", refusal);
    FUZZ_CHECK(told.StartsWith("Rename failed."));
    FUZZ_CHECK(told.Contains("\"/f.txt\""));
    FUZZ_CHECK(told.Freq('\n') <= 1 && !told.Contains("\r"));
    return 0;
}
