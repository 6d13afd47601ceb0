// One line of the hex view for any bytes at any offset: sixteen bytes at most,
// the offset in hexadecimal, the text column where it belongs.
#include "editor/HexView.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    uint64_t offset = 0;
    for (int i = 0; i < 8; ++i)
        offset = offset << 8 | data[i];
    const size_t count = size - 8;
    const std::string line = CHexView::FormatLine(data + 8, count, offset);
    if (count == 0) {
        FUZZ_CHECK(line.empty());
        return 0;
    }
    const size_t shown = std::min<size_t>(count, 16);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%06" PRIx64 "   ", offset);
    FUZZ_CHECK(line.compare(0, std::strlen(digits), digits) == 0);
    // The bytes themselves end the line, with CR, LF and TAB shown as ".".
    FUZZ_CHECK(line.size() >= shown);
    const std::string text = line.substr(line.size() - shown);
    for (size_t i = 0; i < shown; ++i) {
        const char c = static_cast<char>(data[8 + i]);
        FUZZ_CHECK(text[i] == (c == '\r' || c == '\n' || c == '\t' ? '.' : c));
    }
    // At least one blank before the text, which starts at 61 when the offset leaves room.
    if (std::strlen(digits) + 3 * shown < 61)
        FUZZ_CHECK(line.size() == 61 + shown);
    return 0;
}
