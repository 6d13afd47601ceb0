// A snippet's stored text from a snippet file, in both forms; and every text the
// snippet editor writes reads back exactly.
#include "core/SnippetText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = fuzz::Bytes(data, size);
    DecodeSnippetTextUtf8(bytes, SnippetTextForm::Legacy);
    DecodeSnippetTextUtf8(bytes, SnippetTextForm::Escaped);
    DecodeSnippetText(bytes, SnippetTextForm::Escaped);

    const std::string stored = EncodeSnippetTextUtf8(bytes);
    // It sits in a CDATA section, which "]]>" would end.
    FUZZ_CHECK(stored.find("]]>") == std::string::npos);
    FUZZ_CHECK(DecodeSnippetTextUtf8(stored, SnippetTextForm::Escaped) == bytes);
    return 0;
}
