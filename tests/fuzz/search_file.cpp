// A closed file searched as Find in Files searches it: any bytes, any pattern
// (literal or regular expression, with or without case and whole words). Every
// hit lies inside the text, its line and column are those of its position, the
// line text it keeps lies inside the kept text and gives the hit's row.
#include "search/SearchDocument.h"
#include "search/SearchTxtUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the options, the bytes up to the first zero (at most
    // 32) are the pattern, the rest is the file.
    if (size < 2)
        return 0;
    fuzz::StartWx();
    const uint8_t flags = data[0];
    size_t end = 1;
    while (end < size && end < 33 && data[end] != 0)
        ++end;
    const std::string find(reinterpret_cast<const char*>(data + 1), end - 1);
    if (find.empty())
        return 0;
    const std::string bytes = fuzz::Bytes(data + std::min(end + 1, size), size - std::min(end + 1, size));
    const std::string path = fuzz::WriteSandboxFile("closed/file.txt", bytes);

    SearchOptions options;
    options.findWhat = wxString::FromUTF8(find.data(), find.size());
    options.matchCase = flags & 1;
    options.wholeWord = (flags >> 1) & 1;
    options.regularExpression = (flags >> 2) & 1;
    options.tabWidth = 1 + (flags >> 4);

    TemporaryDocument document;
    PrepareTemporaryDocument(document, wxString::FromUTF8(path), options.tabWidth);
    SearchFileHits hits;
    hits.path = wxString::FromUTF8(path);
    SearchTxtUtil::CollectHits(document, options, find, -1, -1, -1, hits);

    const int length = document.GetLength();
    int last = -1;
    for (const SearchHit& hit : hits.hits) {
        FUZZ_CHECK(hit.position >= 0 && hit.length >= 0 && hit.position + hit.length <= length);
        FUZZ_CHECK(hit.position >= last);
        last = hit.position;
        FUZZ_CHECK(hit.line == document.LineFromPosition(hit.position));
        FUZZ_CHECK(hit.column == document.GetColumn(hit.position));
        FUZZ_CHECK(size_t(hit.textOffset) + hit.textLength <= hits.text.size());
        const wxString row = FormatSearchHitRow(hits, hit);
        FUZZ_CHECK(row.StartsWith("\"") && row.Contains(wxString::Format("(%d,%d):", hit.line + 1, hit.column + 1)));
    }
    return 0;
}
