// The RTF, HTML and XML writers on small documents built in memory, one row per
// rule; the RTF reader on the RTF they and other programs write.
#include "component/export/HtmlWriter.h"
#include "component/export/RtfWriter.h"
#include "component/export/XmlWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using exporter::StyledDocument;

// A document in style 0 (or the given styles), with styles 0 and 32 defined as
// Courier New 10, black on white.
StyledDocument MakeDoc(const std::string& text, const std::vector<int>& styles = {}) {
    // Every byte starts in style 0. Given styles cover only their own length, and entries beyond
    // the text are dropped.
    StyledDocument doc;
    doc.text = text;
    doc.styles.assign(text.size(), '\0');
    for (size_t i = 0; i < styles.size() && i < text.size(); ++i) doc.styles[i] = static_cast<char>(styles[i]);
    for (int s : {0, 32}) {
        doc.style[s].defined = true;
        doc.style[s].font = "Courier New";
        doc.style[s].size = 10;
    }
    // A single fold level of 1024; the folding tests replace it with one entry per line.
    doc.foldLevels.assign(1, 1024);
    return doc;
}

// The RTF body: everything after the header line.
std::string RtfBody(const std::string& rtf) { return rtf.substr(rtf.find('\n') + 1); }

// The words written before any text of a style-0 document: font 0, size 10 given as 20
// half-points, colour 0, and no underline.
const char kBodyStart[] = "\\f0\\fs20\\cf0 \\fs20\\ulnone ";

struct RtfCase {
    const char* name;
    std::string text;
    std::vector<int> styles;
    // When set, this becomes export.rtf.tabs; null leaves the property unset.
    const char* tabsProperty;
    std::string body;       // expected after kBodyStart
    std::string readBack;   // RtfToText of the result
};

TEST(RtfWriter, CharacterAndStyleRules) {
    const std::vector<RtfCase> cases = {
        {"braces and backslash", "a{b}\\c", {}, nullptr, "a\\{b\\}\\\\c}", "a{b}\\c"},
        {"tab expanded to the next stop", "ab\tc", {}, nullptr, "ab  c}", "ab  c"},
        {"tab as control word", "ab\tc", {}, "1", "ab\\tab c}", "ab\tc"},
        {"every kind of line end", "a\r\nb\nc\rd", {}, nullptr, "a\\par\nb\\par\nc\\par\nd}", "a\nb\nc\nd"},
        {"tab stops restart after CR LF", "x\r\n\ty", {}, nullptr, "x\\par\n    y}", "x\n    y"},
        {"non-ASCII as Unicode escapes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {}, nullptr,
         "\\u233?\\u8364?\\u-10179?\\u-8704?}", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"},
        {"invalid UTF-8 byte", "a\xff" "b", {}, nullptr, "a\\u-3?b}", "a\xef\xbf\xbd" "b"},
        // A wide character takes two cells, as in the editor: the tab stop after it is at 4.
        {"tab after a wide character", "\xe5\xad\x97\tc", {}, nullptr, "\\u23383?  c}", "\xe5\xad\x97  c"},
        // Style 5 is not defined: it writes nothing and the next defined style writes all its words.
        {"undefined style", "aba", {0, 5, 0}, nullptr, "ab\\f0\\fs20\\cf0\\highlight1\\b0\\i0\\ulnone a}", "aba"},
    };
    // Each case exports the whole document as one range, checks the body against kBodyStart plus
    // the expected text, then reads the RTF back.
    for (const RtfCase& c : cases) {
        SCOPED_TRACE(c.name);
        StyledDocument doc = MakeDoc(c.text, c.styles);
        if (c.tabsProperty) doc.properties["export.rtf.tabs"] = c.tabsProperty;
        const std::string rtf =
            exporter::BuildRtfSelection(doc, {{0, doc.Length()}});
        EXPECT_EQ(RtfBody(rtf), kBodyStart + c.body);
        std::string text;
        exporter::RtfToText(rtf.c_str(), text);
        EXPECT_EQ(text, c.readBack);
    }
}

// Faces are matched without regard to case, so COURIER NEW reuses entry 0 and only Sans{x} adds
// entry 1, with its braces escaped. Colours are 0x00BBGGRR, and the table starts with black and
// white, so red comes third as \red255 and is written as cf2. In the body only the words that
// differ from the previous style appear: b adds cf2 and b, and c switches to f1, cf0 and b0.
TEST(RtfWriter, TablesOfFontsAndColours) {
    StyledDocument doc = MakeDoc("abc", {0, 1, 2});
    doc.style[1] = doc.style[0];
    doc.style[1].font = "COURIER NEW";   // the same face: entry 0
    doc.style[1].fore = 0x0000FF;        // red
    doc.style[1].bold = true;
    doc.style[2] = doc.style[0];
    doc.style[2].font = "Sans{x}";       // a new face, escaped in the table
    doc.style[2].back = 0;               // black background: colour entry 1
    const std::string rtf = exporter::BuildRtfSelection(doc, {{0, 3}});
    EXPECT_EQ(rtf.substr(0, rtf.find('\n')),
              "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil\\fcharset1 Courier New;}"
              "{\\f1\\fnil\\fcharset1 Sans\\{x\\};}}{\\colortbl\\red0\\green0\\blue0;"
              "\\red255\\green255\\blue255;\\red255\\green0\\blue0;}");
    EXPECT_EQ(RtfBody(rtf), std::string(kBodyStart) + "a\\cf2\\b b\\f1\\cf0\\b0 c}");
}

// Here style 0 is red, so the opening words already carry cf2. Style 40 then writes nothing
// between a and b. An empty document writes only the opening words and the closing brace.
TEST(RtfWriter, DocumentExportUsesStyleZeroAboveTheDefaultStyle) {
    StyledDocument doc = MakeDoc("ab\n", {0, 40, 40});
    doc.style[0].fore = 0x0000FF;
    // Style 40 takes style 0's definition: no change is written between a and b.
    EXPECT_EQ(RtfBody(exporter::BuildRtfDocument(doc)), "\\f0\\fs20\\cf0 \\fs20\\cf2\\ulnone ab\\par\n}");
    EXPECT_EQ(RtfBody(exporter::BuildRtfDocument(MakeDoc(""))), "\\f0\\fs20\\cf0 }");
}

TEST(RtfReader, OtherWritersRtf) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl}\n}", ""},
        {"no header line", ""},
        {"{\\rtf1}\n\\pard caf\\'e9 \\'80}", "caf\xc3\xa9 \xe2\x82\xac"},
        {"{\\rtf1}\n\\uc0\\u233 x\\uc2\\u8364\\'80\\'80y}", "\xc3\xa9x\xe2\x82\xacy"},
        {"{\\rtf1}\n\\b bold\\b0  plain\\par\r\nnext}", "bold plain\r\nnext"},
        {"{\\rtf1}\n\\{x\\}\\\\}", "{x}\\"},
        // A word processor's clipboard: tables and generator groups are no text.
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\f0\\fs22\\lang9 Hello caf\\'e9\\par\r\nWorld\\par\r\n}\r\n",
         "Hello caf\xc3\xa9\r\nWorld\r\n"},
        {"{\\rtf1\\ansi\\deff4\n{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss Arial;}}\n"
         "{\\colortbl;\\red0\\green0\\blue0;}\n{\\stylesheet{\\s0\\snext0 Normal;}}\n"
         "{\\info{\\creatim\\yr2026\\mo12}{\\author Someone}}{\\*\\userprops{\\propname x}}\n"
         "\\pard\\plain \\s0\\f0 {\\rtlch \\ltrch\\loch one two}\\par \\pard\\plain {\\loch three\\tab 3}\n\\par }",
         "one two\nthree\t3\n"},
        {"{\\rtf1{\\pict\\pngblip 89504e47}\\u8220?q\\u8221?\\~\\emdash}", "\xe2\x80\x9cq\xe2\x80\x9d\xc2\xa0\xe2\x80\x94"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf);
        std::string text;
        exporter::RtfToText(c.rtf, text);
        EXPECT_EQ(text, c.text);
    }
}

// The HTML body between "<body ...>\n" and "\n</body>".
std::string HtmlBody(const std::string& html) {
    // The +2 steps over the body tag's '>' and the line end after it; both searches assume the
    // tags are there.
    const size_t start = html.find('>', html.find("<body")) + 2;
    return html.substr(start, html.rfind("\n</body>") - start);
}

// A run of blanks at a line start is all &nbsp;; inside a line the first blank stays a plain space
// and the rest become &nbsp;. A tab at column 1 fills three cells up to stop 4. In the
// wide-character case, two wide characters fill 4 cells, so the tab pads 4 spaces to column 8; the
// bar then takes the column to 9, the four-byte character takes two cells to 11, and the next tab
// adds one space.
TEST(HtmlWriter, TextRules) {
    const struct {
        const char* name;
        std::string text;
        const char* wysiwyg;
        const char* tabs;
        std::string body;
    } cases[] = {
        {"empty document", "", nullptr, nullptr, "<span><span class=\"S0\"></span></span>"},
        {"blanks at a line start", "   a", nullptr, nullptr, "<span><span class=\"S0\">&nbsp;&nbsp;&nbsp;a</span></span>"},
        {"blanks inside a line", "a   b", nullptr, nullptr, "<span><span class=\"S0\">a &nbsp;&nbsp;b</span></span>"},
        {"tab at column 1", "a\tb", nullptr, nullptr, "<span><span class=\"S0\">a&nbsp; &nbsp;b</span></span>"},
        {"markup characters", "<&>\"", nullptr, nullptr, "<span><span class=\"S0\">&lt;&amp;&gt;\"</span></span>"},
        {"line ends", "a\r\nb\n", nullptr, nullptr,
         "<span><span class=\"S0\">a</span><br />\n<span class=\"S0\">b</span><br />\n<span class=\"S0\"></span></span>"},
        {"preformatted, tabs expanded", "a\tb", "0", nullptr, "<pre><span class=\"S0\">a   b</span></pre>"},
        {"preformatted, tabs kept", "a\tb", "0", "1", "<pre><span class=\"S0\">a\tb</span></pre>"},
        {"tab after wide characters", "\xe5\xad\x97\xe5\xad\x97\t|\xf0\x9f\x98\x80\t|", "0", nullptr,
         "<pre><span class=\"S0\">\xe5\xad\x97\xe5\xad\x97    |\xf0\x9f\x98\x80 |</span></pre>"},
        // A page break is no character the page can hold: it is left out, not replaced.
        {"form feed", "a\fb", nullptr, nullptr, "<span><span class=\"S0\">ab</span></span>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledDocument doc = MakeDoc(c.text);
        if (c.wysiwyg) doc.properties["export.html.wysiwyg"] = c.wysiwyg;
        if (c.tabs) doc.properties["export.html.tabs"] = c.tabs;
        // wysiwyg "0" switches to a pre block with plain spaces; tabs "1" keeps the tab byte as it
        // is.
        EXPECT_EQ(HtmlBody(exporter::BuildHtml(doc, "x.html")), c.body);
    }
}

TEST(HtmlWriter, TitleAndFontNamesCannotBreakTheMarkup) {
    StyledDocument doc = MakeDoc("x");
    // The quote, semicolon, brace and angle brackets are dropped from the font name and the spaces
    // are kept, which leaves "Evil  /stylescript".
    doc.style[0].font = "Evil'; } </style><script>";
    const std::string html = exporter::BuildHtml(doc, "/tmp/a&b/<c>'d\".html");
    EXPECT_NE(html.find("<title>/tmp/a&amp;b/&lt;c&gt;&#39;d&quot;.html</title>"), std::string::npos);
    EXPECT_NE(html.find("\tfont-family: 'Evil  /stylescript', monospace;\n"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("charset=utf-8"), std::string::npos);
}

TEST(HtmlWriter, FoldHeadersToggleTheirBodies) {
    StyledDocument doc = MakeDoc("a{\nb\n}\n");
    doc.foldLevels = {1024 | 0x2000, 1025, 1025, 1024};
    doc.properties["export.html.folding"] = "1";
    const std::string html = exporter::BuildHtml(doc, "x.html");
    EXPECT_NE(html.find("function toggle(id)"), std::string::npos);
    EXPECT_NE(html.find("<span id=\"hd0\" onclick=\"toggle('1')\"><span id=\"bt0\">- </span>"), std::string::npos);
    EXPECT_NE(html.find("<span id=\"ln1\">&nbsp; "), std::string::npos);
}

std::string XmlText(const std::string& xml) {
    // The +7 skips "<text>\n"; an empty document yields an empty string.
    const size_t start = xml.find("<text>\n") + 7;
    return xml.substr(start, xml.find("</text>") - start);
}

// Blank runs collapse into one s element with a count, unless collapse.spaces is "0", which writes
// one s per blank. Runs of empty lines collapse into one unnumbered line element, unless
// collapse.lines is "0". Blanks at a line end move to the start of the next line's text. <, &, >
// and # become elements while the apostrophe stays, and a control byte becomes the replacement
// character.
TEST(XmlWriter, LinesRunsAndBlanks) {
    const struct {
        const char* name;
        std::string text;
        std::vector<int> styles;
        const char* collapseLines;
        const char* collapseSpaces;
        std::string body;
    } cases[] = {
        {"empty document", "", {}, nullptr, nullptr, ""},
        {"blank run", "a  b", {}, nullptr, nullptr, "<line n='1'><t n='0'>a<s n='2'/>b</t></line>\n"},
        {"blank run not collapsed", "a  b", {}, nullptr, "0", "<line n='1'><t n='0'>a<s/><s/>b</t></line>\n"},
        {"empty lines collapsed", "a\n\n\nb", {}, nullptr, nullptr,
         "<line n='1'><t n='0'>a</t></line>\n<line/>\n<line n='4'><t n='0'>b</t></line>\n"},
        {"empty lines numbered", "a\r\n\r\nb", {}, "0", nullptr,
         "<line n='1'><t n='0'>a</t></line>\n<line n='2'/>\n<line n='3'><t n='0'>b</t></line>\n"},
        {"trailing blanks move to the next text", "x  \ny", {}, nullptr, nullptr,
         "<line n='1'><t n='0'>x</t></line>\n<line n='2'><s n='2'/><t n='0'>y</t></line>\n"},
        {"markup characters", "<&>#'", {}, nullptr, nullptr, "<line n='1'><t n='0'><l/><a/><g/><h/>'</t></line>\n"},
        {"style change", "ab", {1, 2}, nullptr, nullptr, "<line n='1'><t n='1'>a</t><t n='2'>b</t></line>\n"},
        {"tab counts to the next stop", "a\tb", {}, nullptr, nullptr, "<line n='1'><t n='0'>a<s n='3'/>b</t></line>\n"},
        {"characters XML cannot carry", "a\x01" "b", {}, nullptr, nullptr,
         "<line n='1'><t n='0'>a\xef\xbf\xbd" "b</t></line>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StyledDocument doc = MakeDoc(c.text, c.styles);
        if (c.collapseLines) doc.properties["export.xml.collapse.lines"] = c.collapseLines;
        if (c.collapseSpaces) doc.properties["export.xml.collapse.spaces"] = c.collapseSpaces;
        EXPECT_EQ(XmlText(exporter::BuildXml(doc, "x.xml")), c.body);
    }
}

TEST(XmlWriter, DeclaresUtf8AndEscapesTheFileName) {
    const std::string xml = exporter::BuildXml(MakeDoc("\xc3\xa9"), "/tmp/it's <&>.xml");
    // rfind from position 0 returns 0 only when the declaration is the prefix.
    EXPECT_EQ(xml.rfind("<?xml version='1.0' encoding='utf-8'?>\n", 0), 0u);
    EXPECT_NE(xml.find("filename='/tmp/it&apos;s &lt;&amp;&gt;.xml'"), std::string::npos);
    EXPECT_NE(xml.find("<t n='0'>\xc3\xa9</t>"), std::string::npos);
}

}  // namespace

namespace {

// The writers' output for a document handed to them whole and a few bytes at a
// time, through the window the component's reader uses: the same, wherever the
// pieces end (inside a character, between CR and LF, in a run of blanks).
TEST(Writers, DocumentInPiecesWritesWhatTheWholeOneDoes) {
    // Mixes CR LF, a lone LF followed by a lone CR, a tab, blank runs, a form feed, multi-byte
    // characters and markup characters, so that pieces of 16, 17, 19 and 23 bytes end inside
    // characters, between CR and LF, and inside blank runs.
    const std::string text = "int a;\r\n\tif (x) {\r\n   caf\xc3\xa9 \xf0\x9f\x98\x80 <&>#\r\n}\r\n\r\n  \x0c end\n\rx  \xe5\xad\x97";
    std::vector<int> styles;
    // Styles cycle through 0, 1, 2 and 3 every three bytes, so style changes also fall inside
    // characters.
    for (size_t i = 0; i < text.size(); ++i) styles.push_back(static_cast<int>(i / 3 % 4));
    StyledDocument whole = MakeDoc(text, styles);
    for (int s : {1, 2, 3}) {
        whole.style[s].defined = true;
        whole.style[s].fore = 0x102030u * static_cast<uint32_t>(s);
    }
    whole.foldLevels = {1024 | 0x2000, 1025 | 0x2000, 1026, 1025, 1024, 1024 | 0x2000, 1025, 1024};
    for (const char* folding : {"0", "1"}) {
        for (const char* wysiwyg : {"0", "1"}) {
            SCOPED_TRACE(std::string("folding ") + folding + " wysiwyg " + wysiwyg);
            whole.properties["export.html.folding"] = folding;
            whole.properties["export.html.wysiwyg"] = wysiwyg;
            // collapse.lines follows the folding value, so both XML settings are covered by the
            // same loop.
            whole.properties["export.xml.collapse.lines"] = folding;
            for (int piece : {16, 17, 19, 23}) {
                SCOPED_TRACE(piece);
                StyledDocument pieces = whole;
                // The copy keeps no text, and its window starts at the full length, so no byte
                // lies in the window and every read has to go through refill.
                pieces.text.clear();
                pieces.styles.clear();
                pieces.length = static_cast<int>(text.size());
                pieces.windowStart = pieces.length;
                pieces.refill = [&whole, piece](int start, std::string& t, std::string& st) {
                    // substr stops at the end of the text, so the last refill may return fewer
                    // than piece bytes.
                    t = whole.text.substr(static_cast<size_t>(start), static_cast<size_t>(piece));
                    st = whole.styles.substr(static_cast<size_t>(start), static_cast<size_t>(piece));
                };
                EXPECT_EQ(exporter::BuildRtfDocument(pieces), exporter::BuildRtfDocument(whole));
                EXPECT_EQ(exporter::BuildHtml(pieces, "t"), exporter::BuildHtml(whole, "t"));
                EXPECT_EQ(exporter::BuildXml(pieces, "t"), exporter::BuildXml(whole, "t"));
                // Handed on in blocks, the output is the same too.
                std::string blocks;
                // The sink appends each block and the second callback always returns true, so
                // WriteHtml must succeed and its blocks joined must equal the whole page.
                exporter::ExportStream stream([&blocks](const std::string& block) {
                    blocks += block;
                    return true;
                }, [](int) { return true; });
                EXPECT_TRUE(exporter::WriteHtml(pieces, "t", stream));
                EXPECT_EQ(blocks, exporter::BuildHtml(whole, "t"));
            }
        }
    }
}

}  // namespace
