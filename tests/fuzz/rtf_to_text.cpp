// RTF from the clipboard (another program's), turned into plain text for a paste.
#include "component/export/RtfWriter.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The clipboard hands the bytes on up to the first NUL.
    const std::string rtf = fuzz::Bytes(data, size);
    std::string text;
    exporter::RtfToText(rtf.c_str(), text);
    return 0;
}
