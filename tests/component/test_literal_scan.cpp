// The literal search against a plain scan, over texts long enough for the
// vector path and its tail, with and without case.
#include "component/DocumentSearch.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

using component::ByteSource;
using component::DocumentSearch;

namespace {

int PlainFind(const std::string& text, const std::string& needle, int from, bool matchCase) {
    for (size_t p = static_cast<size_t>(from); p + needle.size() <= text.size(); ++p) {
        size_t j = 0;
        while (j < needle.size() &&
               (matchCase ? text[p + j] == needle[j]
                          : std::toupper(static_cast<unsigned char>(text[p + j])) ==
                                std::toupper(static_cast<unsigned char>(needle[j]))))
            ++j;
        if (j == needle.size()) return static_cast<int>(p);
    }
    return -1;
}

}  // namespace

TEST(LiteralScanTest, EveryMatchAsAPlainScanFindsIt) {
    std::mt19937 random(7);
    const std::string alphabet = "abAB_ \n";
    for (int round = 0; round < 200; ++round) {
        std::string text(static_cast<size_t>(random() % 300), ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        std::string needle(static_cast<size_t>(1 + random() % 5), ' ');
        for (char& c : needle) c = alphabet[random() % 4];
        const bool matchCase = round % 2 == 0;
        const int flags = matchCase ? component::SEARCH_MATCHCASE : 0;
        DocumentSearch search;
        const int length = static_cast<int>(text.size());
        for (int from = 0; from <= length; from += 1 + static_cast<int>(random() % 40)) {
            SCOPED_TRACE(text + " / " + needle);
            int matchLength = 0;
            EXPECT_EQ(search.FindText(ByteSource(text), from, length, needle.c_str(), -1, flags, &matchLength),
                      PlainFind(text, needle, from, matchCase));
        }
    }
}
