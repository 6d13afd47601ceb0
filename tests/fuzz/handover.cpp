// The hand-over message a later start sends to the running instance: any message
// is taken apart without harm, and the files of a start arrive as they were
// named, whatever characters their names hold.
#include "app/SingleInstance.h"
#include "core/TextConvert.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    SingleInstance::ParseMessage(bytes);

    // The input as names of files, separated by zero bytes.
    std::vector<wxString> paths;
    size_t start = 0;
    while (start <= bytes.size() && paths.size() < 64) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos)
            end = bytes.size();
        const wxString name = Utf8ToCString(bytes.substr(start, end - start).c_str());
        if (name.find(wxUniChar(0)) == wxString::npos)
            paths.push_back("/" + name);
        start = end + 1;
    }
    const std::string message = SingleInstance::BuildMessage(paths, "/current");
    FUZZ_CHECK(SingleInstance::ParseMessage(message) == paths);
    return 0;
}
