// A tags file written by ctags (or by anyone else), read by the tags reader.
#include "tests/fuzz/TagsSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    fuzz::ReadTags(fuzz::WriteSandboxFile("tags", fuzz::Bytes(data, size)));
    return 0;
}
