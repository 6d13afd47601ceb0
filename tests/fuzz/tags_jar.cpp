// A Java archive holding a tags file ("lib.jar/tags"): the archive's bytes are
// the input, read through the archive reader and then the tags reader.
#include "tests/fuzz/TagsSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    fuzz::ReadTags(fuzz::WriteSandboxFile("lib.jar", fuzz::Bytes(data, size)) + "/tags");
    return 0;
}
