// Byte-level encodings: detection, decoding, encoding and line ends, through real
// files where the file layer is involved.
#include "core/TextConvert.h"
#include "editor/Encoding.h"
#include "editor/TextFile.h"
#include "tests/support/TestSupport.h"

#include <array>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string r;
    for (size_t i = 0; i < n; ++i) r += s;
    return r;
}

// UTF-16 units of a UTF-8 literal, for building UCS-2 fixtures.
std::string Ucs2(const std::u16string& units, bool big, bool mark) {
    std::string out;
    if (mark) out += big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t u : units) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        out += big ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

struct RoundTripCase {
    const char* name;
    std::string bytes;
    int code;              // detected encoding
    std::string text;      // expected UTF-8 in the editor ("" = don't check)
    bool checkText;
};

class EncodingRoundTrip : public qtest::SandboxTest {};

TEST_F(EncodingRoundTrip, EveryEncodingLoadsAndSavesByteForByte) {
    // é over byte 4096, after another é that lets the first block pass as UTF-8.
    const std::string across = "h\xC3\xA9" + Repeat("a", 4092) + "\xC3\xA9" + "tail";
    const std::string ascii4096 = Repeat("x", 4096);
    // A surrogate pair of U+1F600 whose units straddle the first 4096-byte block.
    std::u16string longUnits(2046, u'b');
    longUnits += u"\xD83D\xDE00";
    longUnits += u"end";
    std::string longUtf8 = Repeat("b", 2046) + "\xF0\x9F\x98\x80" + "end";

    const RoundTripCase cases[] = {
        {"empty", "", kEncodingUtf8NoMark, "", true},
        {"one byte", "a", kEncodingUtf8NoMark, "a", true},
        {"one high byte", "\xE9", kEncodingAnsi, "\xC3\xA9", true},
        {"ansi 1252", "caf\xE9 \x80 \x93q\x94", kEncodingAnsi, "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D", true},
        {"ansi undefined bytes", "\x81\x8D\x8F\x90\x9D", kEncodingAnsi, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", true},
        {"ansi crlf", "a\r\nb\r\n\xE9", kEncodingAnsi, "a\r\nb\r\n\xC3\xA9", true},
        {"7-bit crlf", "a\r\nb\r\n", kEncodingUtf8NoMark, "a\r\nb\r\n", true},
        {"7-bit first block then utf-8", ascii4096 + "\xC3\xA9", kEncodingUtf8NoMark, ascii4096 + "\xC3\xA9", true},
        // Detection sees the first block only: later bytes that are not UTF-8 stay
        // as they are and are written back unchanged.
        {"7-bit first block then latin-1", ascii4096 + "\xE9", kEncodingUtf8NoMark, ascii4096 + "\xE9", true},
        {"utf-8 mark", "\xEF\xBB\xBFh\xC3\xA9llo \xF0\x9F\x98\x80", kEncodingUtf8, "h\xC3\xA9llo \xF0\x9F\x98\x80", true},
        {"utf-8 mark then invalid byte", "\xEF\xBB\xBF" "a\xFF" "b", kEncodingUtf8, "a\xFF" "b", true},
        {"utf-8 without mark", "h\xC3\xA9llo", kEncodingUtf8NoMark, "h\xC3\xA9llo", true},
        {"utf-8 char across 4096", across, kEncodingUtf8NoMark, across, true},
        {"utf-8 without mark, invalid later", across + "\xFE\x80", kEncodingUtf8NoMark, across + "\xFE\x80", true},
        {"ucs-2 le", Ucs2(u"h\u00e9\u65e5\r\n", false, true), kEncodingUcs2LittleEndian, "h\xC3\xA9\xE6\x97\xA5\r\n", true},
        {"ucs-2 be", Ucs2(u"h\u00e9\u65e5\r\n", true, true), kEncodingUcs2BigEndian, "h\xC3\xA9\xE6\x97\xA5\r\n", true},
        {"ucs-2 le beyond U+FFFF", Ucs2(u"a\xD83D\xDE00z", false, true), kEncodingUcs2LittleEndian, "a\xF0\x9F\x98\x80z", true},
        {"ucs-2 be beyond U+FFFF", Ucs2(u"a\xD83D\xDE00z", true, true), kEncodingUcs2BigEndian, "a\xF0\x9F\x98\x80z", true},
        {"ucs-2 pair across 4096", Ucs2(longUnits, false, true), kEncodingUcs2LittleEndian, longUtf8, true},
        {"ucs-2 pair across 4096 be", Ucs2(longUnits, true, true), kEncodingUcs2BigEndian, longUtf8, true},
        {"ucs-2 lone surrogates", Ucs2(u"a\xDC00" "b\xD800", false, true), kEncodingUcs2LittleEndian, "", false},
        {"ucs-2 odd length", Ucs2(u"ab", false, true) + "c", kEncodingUcs2LittleEndian, "ab", true},
        {"ucs-2 odd length be", Ucs2(u"ab", true, true) + "c", kEncodingUcs2BigEndian, "ab", true},
        // Only the mark and the half unit: the half unit is kept all the same.
        {"ucs-2 mark and odd byte", "\xFF\xFE" "c", kEncodingUcs2LittleEndian, "", true},
        {"ucs-2 mark and odd byte be", "\xFE\xFF" "c", kEncodingUcs2BigEndian, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = WriteFile("in.txt", c.bytes);
        std::string text, error;
        TextLoadInfo info;
        ASSERT_TRUE(ReadTextFile(path, [&](const char* p, size_t n) { text.append(p, n); return true; }, info, &error))
            << error;
        EXPECT_EQ(c.code, info.encoding);
        if (c.checkText) {
            EXPECT_EQ(c.text, text);
        }
        std::string out = Path("out.txt");
        TextSaveResult r = WriteTextFile(out, text.data(), text.size(), info.encoding, info.oddByte);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(c.bytes, ReadFile(out));
        // Memory decoding (the hex view switching back) gives the same text.
        std::string fromBytes;
        TextLoadInfo info2;
        DecodeTextBytes(c.bytes.data(), c.bytes.size(), [&](const char* p, size_t n) { fromBytes.append(p, n); return true; }, info2);
        EXPECT_EQ(text, fromBytes);
        EXPECT_EQ(info.oddByte, info2.oddByte);
    }
}

TEST_F(EncodingRoundTrip, CharacterCutByTheEndOfTheFirstBlockIsJudgedWhole) {
    // The first character above 7 bits starts in the last bytes of the block
    // that detection reads: every cut of 2-, 3- and 4-byte characters.
    const std::string chars[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"};
    for (const std::string& ch : chars) {
        for (size_t inBlock = 1; inBlock < ch.size(); ++inBlock) {
            SCOPED_TRACE(std::to_string(ch.size()) + "-byte character, " + std::to_string(inBlock) + " in the block");
            const std::string bytes = Repeat("a", kFirstBlockSize - inBlock) + ch + " tail\n";
            std::string path = WriteFile("cut.txt", bytes);
            std::string text;
            TextLoadInfo info;
            ASSERT_TRUE(ReadTextFile(path, [&](const char* p, size_t n) { text.append(p, n); return true; }, info, nullptr));
            EXPECT_EQ(kEncodingUtf8NoMark, info.encoding);
            EXPECT_TRUE(bytes == text);  // 4 KB: not printed
            // An edit saves as UTF-8 still: the file stays valid.
            text += "\xC3\xA9";
            ASSERT_TRUE(WriteTextFile(path, text.data(), text.size(), info.encoding).ok);
            EXPECT_TRUE(bytes + "\xC3\xA9" == ReadFile(path));
            std::string fromBytes;
            TextLoadInfo memory;
            DecodeTextBytes(bytes.data(), bytes.size(), [&](const char* p, size_t n) { fromBytes.append(p, n); return true; }, memory);
            EXPECT_EQ(kEncodingUtf8NoMark, memory.encoding);
        }
    }
    // A lead byte at the same place whose next byte is no continuation is no
    // UTF-8: the file is "ANSI" and comes back byte for byte.
    const std::string invalid = Repeat("a", kFirstBlockSize - 1) + "\xE2x tail\n";
    std::string path = WriteFile("bad.txt", invalid);
    std::string text;
    TextLoadInfo info;
    ASSERT_TRUE(ReadTextFile(path, [&](const char* p, size_t n) { text.append(p, n); return true; }, info, nullptr));
    EXPECT_EQ(kEncodingAnsi, info.encoding);
    EXPECT_TRUE(Repeat("a", kFirstBlockSize - 1) + "\xC3\xA2x tail\n" == text);
    TextLoadInfo memory;
    DecodeTextBytes(invalid.data(), invalid.size(), [](const char*, size_t) { return true; }, memory);
    EXPECT_EQ(kEncodingAnsi, memory.encoding);
}

TEST_F(EncodingRoundTrip, MarkOnlyFileSavesEmpty) {
    // An empty document writes nothing, not even a mark.
    for (auto mark : {std::make_pair(std::string("\xEF\xBB\xBF"), kEncodingUtf8),
                      std::make_pair(std::string("\xFF\xFE"), kEncodingUcs2LittleEndian)}) {
        std::string path = WriteFile("bom.txt", mark.first);
        std::string text;
        TextLoadInfo info;
        ASSERT_TRUE(ReadTextFile(path, [&](const char* p, size_t n) { text.append(p, n); return true; }, info, nullptr));
        EXPECT_EQ(mark.second, info.encoding);
        EXPECT_EQ("", text);
        ASSERT_TRUE(WriteTextFile(path, text.data(), 0, info.encoding).ok);
        EXPECT_EQ("", ReadFile(path));
    }
}

TEST(Encoding, DetectionTable) {
    struct {
        std::string bytes;
        int code;
        int mark;
    } cases[] = {
        {"\xFE\xFF", 1, 2},
        {"\xFF\xFE\xEF\xBB\xBF", 2, 2},          // the first two bytes decide
        {"\xEF\xBB\xBF", 3, 3},
        {"\xEF\xBB", 4, 0},                       // a cut mark is not a mark
        {"plain", 4, 0},                          // 7-bit text is UTF-8 here
        {"", 4, 0},
        {"a", 4, 0},
        {"\xE9", 0, 0},
        {"\xC3\xA9" "b\xC3", 4, 0},                // lead byte cut by the block end
        {"ab\xC3", 0, 0},                          // ... but it alone proves nothing
        {"\xC3\xA9\x80\x80x", 4, 0},               // extra continuation bytes pass
        {"\x80" "abc", 0, 0},                      // continuation without a lead
        {"a\xC3" "b", 0, 0},                       // lead without continuation
        {"caf\xE9", 0, 0},
        {"a\xFF" "b", 0, 0},                       // never in UTF-8, no continuation either
    };
    for (const auto& c : cases) {
        int code = 0;
        int mark = DetectEncoding(c.bytes.size(), reinterpret_cast<const unsigned char*>(c.bytes.data()), code);
        EXPECT_EQ(c.code, code) << c.bytes;
        EXPECT_EQ(c.mark, mark) << c.bytes;
    }
}

TEST(Encoding, EncodingInBlocksEqualsWholeText) {
    // Blocks may cut any character; the result must not depend on where.
    std::string text = Repeat("a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\r\n", 700);
    for (int code : {0, 1, 2, 3, 4}) {
        std::string src = code == 0 ? Repeat("a\xC3\xA9\xE2\x82\xAC\r\n", 900) : text;
        std::string whole;
        ASSERT_TRUE(EncodeWholeText(src, code, whole)) << code;
        for (size_t block : {1u, 2u, 3u, 5u, 4096u}) {
            FileTextEncoder e;
            StartFileText(e, code);
            std::string out;
            for (size_t off = 0; off < src.size(); off += block)
                ASSERT_TRUE(EncodeFileText(e, std::min(block, src.size() - off), src.data() + off, out));
            ASSERT_TRUE(FinishEncodeFileText(e, out));
            EXPECT_EQ(whole, out) << "code " << code << " block " << block;
        }
        EXPECT_EQ(src, DecodeWholeText(whole, code)) << code;
    }
}

class UnencodableSave : public qtest::SandboxTest {};

TEST_F(UnencodableSave, RefusesAndLeavesTheFile) {
    struct {
        std::string text;
        int code;
        uint64_t offset;
    } cases[] = {
        {"ab\xE2\x82\xAC" "c\xE6\x97\xA5", kEncodingAnsi, 6},   // euro fits windows-1252, 日 does not
        {"ok\xF0\x9F\x98\x80", kEncodingAnsi, 2},
        {"x\xFFy", kEncodingUcs2LittleEndian, 1},                 // not UTF-8
        {"x\xC3", kEncodingUcs2BigEndian, 1},                     // cut at the end
    };
    for (const auto& c : cases) {
        std::string path = WriteFile("keep.txt", "old content");
        TextSaveResult r = WriteTextFile(path, c.text.data(), c.text.size(), c.code);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.unencodable);
        EXPECT_EQ(c.offset, r.badOffset);
        EXPECT_NE(std::string::npos, r.error.find("keep.txt")) << r.error;
        EXPECT_EQ("old content", ReadFile(path));
    }
    // Any bytes can be stored as UTF-8.
    std::string path = WriteFile("keep.txt", "old");
    EXPECT_TRUE(WriteTextFile(path, "x\xFFy", 3, kEncodingUtf8NoMark).ok);
    EXPECT_EQ("x\xFFy", ReadFile(path));
}

TEST(LineEnds, DetectionTable) {
    std::string crlf100 = Repeat("l\r\n", 100);
    struct {
        std::string text;
        int mode;  // -1: none or mixed
        int kinds;
    } cases[] = {
        {"a\r\nb\r\n", kEolCrLf, 1 << kEolCrLf},
        {"a\nb\n", kEolLf, 1 << kEolLf},
        {"a\rb\r", kEolCr, 1 << kEolCr},
        {"one line", -1, 0},
        {"", -1, 0},
        {"a\r\nb\nc", -1, (1 << kEolCrLf) | (1 << kEolLf)},
        {"a\rb\r\n", -1, (1 << kEolCr) | (1 << kEolCrLf)},
        {crlf100 + "x\ny\n", kEolCrLf, 1 << kEolCrLf},          // only the first 100 lines count
        {Repeat("l\r\n", 99) + "x\ny\n", -1, (1 << kEolCrLf) | (1 << kEolLf)},
        {"end\r", kEolCr, 1 << kEolCr},
    };
    for (const auto& c : cases) {
        int kinds = ScanLineEnds(c.text.data(), c.text.size());
        EXPECT_EQ(c.kinds, kinds) << c.text;
        EXPECT_EQ(c.mode, SingleEolMode(kinds)) << c.text;
    }
    EXPECT_EQ("a\r\nb\r\nc\r\n\r\n", ConvertLineEnds("a\nb\rc\r\n\n", kEolCrLf));
    EXPECT_EQ("a\nb\n", ConvertLineEnds("a\r\nb\r", kEolLf));
}

TEST(AnsiCodePageTest, FollowsTheApplicationsAnsiCodePage) {
    SetAnsiCodePage(1251);
    EXPECT_EQ("\xD0\x96", DecodeWholeText("\xC6", kEncodingAnsi));  // Ж
    SetAnsiCodePage(932);  // multi-byte: not taken, the last table stays
    EXPECT_EQ(1251, AnsiCodePage::Process().Number());
    SetAnsiCodePage(1252);
    EXPECT_EQ("\xC3\x86", DecodeWholeText("\xC6", kEncodingAnsi));  // Æ
}

TEST(AnsiCodePageTest, OtherCodePageRoundTrips) {
    AnsiCodePage page;
    ASSERT_TRUE(page.Build(1251));
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    std::string text;
    page.Decode(bytes.data(), bytes.size(), text);
    EXPECT_NE(std::string::npos, text.find("\xD0\x96"));  // Ж from 0xC6
    FileTextEncoder e;
    StartFileText(e, kEncodingAnsi, &page);
    std::string back;
    ASSERT_TRUE(EncodeFileText(e, text.size(), text.data(), back));
    ASSERT_TRUE(FinishEncodeFileText(e, back));
    EXPECT_EQ(bytes, back);
}

// The text that leaves the component for the clipboard: UTF-8 characters as
// they are, every other byte as the ANSI code page's character for it, the
// one an open of that byte alone shows.
TEST(ComponentTextTest, StrayBytesComeAsTheirCodePageCharacters) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"precious \xff line", "precious \xc3\xbf line"},
        {"caf\xc3\xa9 \xff", "caf\xc3\xa9 \xc3\xbf"},          // UTF-8 kept beside a stray byte
        {"end \xc3", "end \xc3\x83"},                          // a character cut by the end
        {"\xc3 x", "\xc3\x83 x"},                               // a lead byte without its follower
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                       // an overlong form
        {"\x81\x8d", "\xc2\x81\xc2\x8d"},                       // bytes windows-1252 leaves undefined
        {"\xe2\x82\xac\x80", "\xe2\x82\xac\xe2\x82\xac"},       // the euro sign, then its byte
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},               // four bytes
        {"a\xed\xa0\x80" "b", "a\xed\xa0\x80" "b"},              // a lone surrogate of a UCS-2 file
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"", ""},
    };
    const std::array<uint32_t, 256> table = StrayByteCharacters();
    for (const Case& c : cases) {
        EXPECT_EQ(ComponentBytesToText(c.bytes.data(), c.bytes.size()), c.text) << c.bytes;
        // A lone stray byte is what the table gives the writers.
        if (c.bytes.size() == 1) {
            std::string one;
            AppendUtf8(one, table[static_cast<unsigned char>(c.bytes[0])]);
            EXPECT_EQ(one, c.text);
        }
    }
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = static_cast<char>(b);
        std::string one;
        AppendUtf8(one, table[static_cast<size_t>(b)]);
        EXPECT_EQ(ComponentBytesToText(&byte, 1), one) << b;
        EXPECT_EQ(DecodeWholeText(std::string(1, byte), kEncodingAnsi), one) << b;
    }
    // The code page the application uses.
    SetAnsiCodePage(1251);
    EXPECT_EQ(ComponentBytesToText("\xc6", 1), "\xd0\x96");  // Ж
    EXPECT_EQ(StrayByteCharacters()[0xC6], 0x416u);
    SetAnsiCodePage(1252);
}

}  // namespace

// The watch on line lengths of an open: the same answer whatever blocks the
// text comes in, with LF, CR LF and CR line ends.
TEST(LineLengthWatchTest, LongestLineAcrossBlocks) {
    struct Case {
        std::vector<std::string> blocks;
        size_t limit;
        bool exceeded;
    };
    const Case cases[] = {
        {{"aa\ra", "aaaa"}, 5, false},      // a CR ended a line in the block before
        {{"aaa", "aaaa"}, 6, true},         // one line over two blocks
        {{"ab\r", "\nabc"}, 3, false},      // CR LF cut between the blocks
        {{"abcd\r\nab"}, 3, true},
        {{"abc\nabc\rabc\r\nabc"}, 3, false},
        {{"", "abc", "", "d"}, 3, true},
    };
    for (const Case& c : cases) {
        LineLengthWatch watch(c.limit);
        bool fed = true;
        for (const std::string& block : c.blocks) fed = fed && watch.Feed(block.data(), block.size());
        EXPECT_EQ(watch.Exceeded(), c.exceeded) << c.blocks[0] << " / limit " << c.limit;
        EXPECT_EQ(fed, !c.exceeded);
    }
}
