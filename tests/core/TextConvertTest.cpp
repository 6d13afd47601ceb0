/*
 * Checks the text conversion helpers. These cover UTF-8 decoding with U+FFFD for bad bytes,
 * encoding back, the ANSI code page (which behaves as code page 1252), other numbered code pages,
 * and counting UTF-16 units. The file also covers colour and number formatting and reading text
 * and selections from an editor control, whose positions are bytes. Wide results are compared
 * through W so that mismatches print as wide text.
 */
#include "core/TextConvert.h"
#include "tests/support/TestSupport.h"

#include <string>

namespace {

// Converts to std::wstring so gtest compares and prints against wide literals directly.
std::wstring W(const wxString& s) { return s.ToStdWstring(); }

}  // namespace

TEST(Utf8Conversion, DecodesAndReplacesInvalidBytes)
{
    // The replacement rule, traced: a truncated sequence such as E2 82 before "x" becomes a single
    // U+FFFD. An overlong, surrogate or out-of-range form gives one U+FFFD per byte, that is 2, 3
    // and 4.
    struct Row {
        std::string bytes;
        std::wstring expected;
    } rows[] = {
        {"", L""},
        {"plain", L"plain"},
        {"\xC3\xA9", L"\u00E9"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        {"a\xFF" "b", L"a\uFFFDb"},                         // stray byte
        {"a\xC3", L"a\uFFFD"},                              // cut sequence at the end
        {"\xE2\x82" "x", L"\uFFFDx"},                       // cut sequence is one replacement
        {"\xC0\xAF", L"\uFFFD\uFFFD"},                      // overlong form
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {std::string("a\0b", 3), std::wstring(L"a\0b", 3)}, // counted zero byte kept
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(r.bytes));
        // The pointer-plus-length and std::string entry points must agree, and the embedded zero
        // survives because the length is passed rather than found.
        EXPECT_EQ(W(Utf8BufferToCString(r.bytes.data(), r.bytes.size())), r.expected);
        EXPECT_EQ(W(StdStringToCString(r.bytes, CP_UTF8_CODEPAGE)), r.expected);
    }
    // Invalid input never collapses to an empty string.
    EXPECT_EQ(W(Utf8ToCString("\xFF\xFE")), L"\uFFFD\uFFFD");
    // A lone byte that cannot start a valid sequence becomes one replacement character between the
    // intact neighbours.
    EXPECT_EQ(W(Utf8ToWide("x\xE9y")), L"x\uFFFDy");
}

TEST(Utf8Conversion, EncodesAndRoundTrips)
{
    EXPECT_EQ(CStringToUtf8(wxString()), "");
    EXPECT_EQ(CStringToUtf8(wxString(L"\u00E9")), "\xC3\xA9");
    wxString mixed(L"A\u00E9\u4E2D\U0001F600z");
    // The round trip through UTF-8 keeps a character outside the Basic Multilingual Plane intact.
    EXPECT_EQ(Utf8ToCString(CStringToUtf8(mixed).c_str()), mixed);
    wxString withZero(L"a\0b", 3);
    // The encoder follows the wxString length, so the embedded zero is written out too.
    std::string bytes = CStringToUtf8(withZero);
    EXPECT_EQ(bytes, std::string("a\0b", 3));
}

TEST(CodePageConversion, AnsiIsWindows1252AndRoundTripsEveryByte)
{
    // Each nonzero byte maps to exactly one character, so the lengths match and encoding back
    // restores all 255 bytes.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    wxString text = StdStringToCString(all, CP_ANSI);
    EXPECT_EQ(text.length(), all.size());
    EXPECT_EQ(text[0x80 - 1], wxUniChar(0x20AC));  // euro sign
    EXPECT_EQ(text[0x81 - 1], wxUniChar(0x81));    // undefined byte kept as its C1 control
    EXPECT_EQ(CStringToStdString(text, CP_ANSI), all);
    EXPECT_EQ(CStringToStdString(text, 1252), all);
    // A character the code page cannot hold becomes "?".
    EXPECT_EQ(CStringToStdString(wxString(L"a\u4E2Db"), CP_ANSI), "a?b");
}

TEST(CodePageConversion, OtherCodePagesThroughIconv)
{
    struct Row {
        unsigned codePage;
        std::string bytes;
        std::wstring text;
    } rows[] = {
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
        {28592, "\xB1", L"\u0105"},
        {932, "\x93\xFA\x96\x7B", L"\u65E5\u672C"},
        {1200, std::string("A\0\x3D\xD8\x00\xDE", 6), L"A\U0001F600"},
        {1201, std::string("\0A", 2), L"A"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.codePage);
        size_t units = 0;
        // units receives the UTF-16 length of the decoded text; for code page 1200 the surrogate
        // pair counts as two.
        wxString text = MultiByteBufferToCString(r.codePage, r.bytes.data(), r.bytes.size(), &units);
        EXPECT_EQ(W(text), r.text);
        EXPECT_EQ(units, Utf16Length(text));
        size_t count = 0;
        // Encoding back must reproduce the original bytes and report their number in count.
        EXPECT_EQ(WideToMultiByte(text, r.codePage, &count), r.bytes);
        EXPECT_EQ(count, r.bytes.size());
    }
}

TEST(CodePageConversion, InvalidBytesBecomeReplacementsNotEmptyText)
{
    // Shift-JIS: a lead byte without a valid trail byte, and one cut at the end.
    std::string bytes = "\x93\xFA" "\x81" " \x96\x7B" "\x93";
    // Traced: the first pair decodes, the lone 0x81 becomes one replacement while the blank after
    // it survives, and the cut lead byte at the end becomes another.
    EXPECT_EQ(W(StdStringToCString(bytes, 932)), L"\u65E5\uFFFD \u672C\uFFFD");
    // A zero byte inside the counted buffer stays a character.
    std::string withZero("\xCF\0\xF0", 3);
    EXPECT_EQ(W(StdStringToCString(withZero, 1251)), std::wstring(L"\u041F\0\u0440", 3));
    // A lone surrogate in UTF-16 and an odd last byte.
    std::string utf16("\x00\xD8" "A\0" "B", 5);
    // In code page 1200 the unpaired high surrogate gives one replacement and the odd trailing
    // byte another.
    EXPECT_EQ(W(StdStringToCString(utf16, 1200)), L"\uFFFDA\uFFFD");
}

TEST(CodePageConversion, CountsUtf16Units)
{
    size_t units = 0;
    MultiByteToWide("\xF0\x9F\x98\x80" "ab", CP_UTF8_CODEPAGE, &units);
    // One 4-byte UTF-8 character needs two UTF-16 units and the two ASCII letters one each, so 2 +
    // 2 = 4.
    EXPECT_EQ(units, 4u);
    EXPECT_EQ(Utf16Length(wxString(L"\U0001F600\u00E9")), 3u);
}

TEST(Formatters, ColoursAndNumbers)
{
    EXPECT_EQ(ColorToHtmlHex(*wxWHITE), "#ffffff");
    EXPECT_EQ(ColorToHtmlHex(wxColour(0x12, 0xAB, 0x0C)), "#12ab0c");
    wxColour red = HtmlHexToColor("#ff0000");
    EXPECT_EQ(red, wxColour(255, 0, 0));
    EXPECT_EQ(ColorToHtmlHex(red), "#ff0000");
    EXPECT_EQ(HtmlHexToColor("#00FF80"), wxColour(0, 255, 0x80));
    // The digits are parsed as the number 0xfff rather than expanded as shorthand, so blue is
    // 0xff, green 0x0f and red 0.
    EXPECT_EQ(HtmlHexToColor("#fff"), wxColour(0, 0x0f, 0xff));  // read as a number, like "#%x"
    // A missing "#", non-hex digits, a blank, too many digits and null all fall back to black.
    for (const char* bad : {"", "#", "ff0000", "#ff00zz", "# ff0000", "#123456789", "red"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(HtmlHexToColor(bad), *wxBLACK);
    }
    EXPECT_EQ(HtmlHexToColor(nullptr), *wxBLACK);

    EXPECT_EQ(UInt64ToString(0), "0");
    EXPECT_EQ(UInt64ToString(1234567), "1234567");
    EXPECT_EQ(UInt64ToString(18446744073709551615ull), "18446744073709551615");
}

TEST(ComponentText, CodePageAndSelection)
{
    qtest::HiddenStc stc;
    stc.Stc()->SetText(wxString(L"x \u00E9t\u00E9 \U0001F600 y"));
    // The result follows the control's code page, which here is UTF-8, as the two-byte result
    // shows.
    EXPECT_EQ(WideToEditorCodePage(*stc.Stc(), wxString(L"\u00E9")), "\xC3\xA9");
    EXPECT_EQ(WideToEditorCodePage(*stc.Stc(), wxString()), "");
    // Traced: bytes 2 to 6 hold the accented word, byte 7 the blank and bytes 8 to 11 the emoji,
    // so the range 2 to 12 covers exactly those characters.
    stc.Stc()->SetSelection(2, 12);  // byte positions: "été" 5 bytes, a blank, the emoji 4
    EXPECT_EQ(W(GetSelectedText(*stc.Stc())), L"\u00E9t\u00E9 \U0001F600");
}
