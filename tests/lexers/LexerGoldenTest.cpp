// Golden files of our lexers and folders.
//
// For each sample in tests/data/lexers the styles, fold levels and fold data are
// written as text (one row per line) and compared with <sample>.golden; on a
// difference the actual text goes to <sample>.golden.new for review (copy it over
// the golden file when it is right). Each sample is also lexed in pieces, split at
// every position, and with CR LF line ends: both must give the same result.
#include "component/ScintillaCtrl.h"
#include "component/lexers/LexerModules.h"
#include "component/lexers/MemoryDocument.h"
#include "component/lexers/StcLexerHost.h"
#include "tests/support/SourcePaths.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

using namespace lexers;

namespace {

struct GoldenCase {
    const char* file;
    int languageId;
    std::map<int, std::string> keywords;
    std::map<std::string, std::string> props;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.file; }

const std::string kCppWords = "int char void return if else class public private namespace const";

std::vector<GoldenCase> Cases() {
    return {
        // The editor views run the C lexer without preprocessor tracking.
        {"c.c", 3, {{0, kCppWords}}, {{"fold.comment", "1"}, {"lexer.cpp.track.preprocessor", "0"}}},
        {"cpp.cpp", 3, {{0, kCppWords}},
         {{"fold.comment", "1"}, {"fold.at.else", "1"}, {"lexer.cpp.track.preprocessor", "0"}}},
        {"js.js", 90, {{0, "function var return null"}}, {{"fold.comment", "1"}, {"fold.compact", "0"}}},
        {"java.java", 89,
         {{0, "package import public class private int return new void"}, {1, "void"}, {2, "param inheritDoc"}},
         {{"fold.comment", "1"}, {"fold.import", "1"}, {"fold.innerclass", "1"}, {"fold.method", "1"}}},
        {"html.html", 4, {{0, "html head meta title script body div p br img type class src charset id"},
                          {1, "function return"}}, {}},
        {"xml.xml", 5, {}, {}},
        {"php.php", 30, {{0, "function if return echo"}}, {{"fold", "1"}, {"fold.html", "1"}}},
        {"jsp.jsp", 91, {{0, "string int if null page import"}}, {{"fold", "1"}, {"fold.html", "1"}}},
    };
}

std::string DataPath(const std::string& name) { return qtest::TestDataPath("lexers/" + name); }

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string ToCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out.push_back('\r');
        out.push_back(c);
    }
    return out;
}

// Positions are shown as line:column so that CR LF and LF files read the same.
std::string Where(DocumentSource& doc, int pos) {
    if (pos < 0) return "-";
    const int line = doc.LineFromPosition(pos);
    return std::to_string(line) + ":" + std::to_string(pos - doc.LineStart(line));
}

// One row per line: level word, fold data and the text with {style} marks.
std::string Render(DocumentSource& doc) {
    std::string out;
    const int length = doc.Length();
    std::vector<char> chars(length);
    std::vector<unsigned char> styles(length);
    if (length > 0) doc.Read(0, length, chars.data(), styles.data());
    for (int line = 0; line < doc.LineCount(); ++line) {
        const int start = doc.LineStart(line);
        const int end = line + 1 < doc.LineCount() ? doc.LineStart(line + 1) : length;
        const int level = doc.GetLevel(line);
        char head[64];
        std::snprintf(head, sizeof head, "%03X>%03X %c%c ", level & 0xFFF, (level >> 16) & 0xFFF,
                      (level & kFoldLevelHeaderFlag) ? 'H' : '-', (level & kFoldLevelWhiteFlag) ? 'W' : '-');
        out += head;
        out += "s=" + Where(doc, doc.GetFoldStartPos(line)) + " k=" + std::to_string(doc.GetFoldKind(line)) + " e=[";
        bool first = true;
        for (const auto& [depth, pos] : doc.FoldEnds(line)) {
            out += (first ? "" : ",") + Where(doc, pos) + "@" + std::to_string(depth);
            first = false;
        }
        out += "] |";
        int lastStyle = -1;
        for (int p = start; p < end; ++p) {
            if (chars[p] == '\r' || chars[p] == '\n') continue;
            if (styles[p] != lastStyle) {
                out += "{" + std::to_string(styles[p]) + "}";
                lastStyle = styles[p];
            }
            out += chars[p];
        }
        out += "\n";
    }
    return out;
}

struct Keywords {
    explicit Keywords(const GoldenCase& c) : lists(9) {
        for (const auto& [set, words] : c.keywords) lists[set].Set(words);
        for (lexers::WordList& w : lists) ptrs.push_back(&w);
    }
    std::vector<lexers::WordList> lists;
    KeywordSets ptrs;
};

PropertySet Props(const GoldenCase& c) {
    PropertySet props;
    for (const auto& [name, value] : c.props) props.Set(name, value);
    return props;
}

// Styles of a packaged colouriser, taken from a real control.
std::vector<unsigned char> PackagedStyles(const GoldenCase& c, const std::string& text, std::string* rendered) {
    qtest::HiddenStc hidden;
    wxStyledTextCtrl& stc = *hidden.Stc();
    StcLexerHost* host = AttachLexer(stc, c.languageId);
    EXPECT_NE(host, nullptr);
    for (const auto& [set, words] : c.keywords) host->SetKeyWords(set, words);
    for (const auto& [name, value] : c.props) host->SetProperty(name, value);
    stc.SetText(wxString::FromUTF8(text));
    host->StyleTo(-1);
    if (rendered) *rendered = Render(host->Source());
    std::vector<unsigned char> styles(text.size());
    std::vector<char> chars(text.size());
    if (!text.empty()) host->Source().Read(0, static_cast<int>(text.size()), chars.data(), styles.data());
    return styles;
}

// Lexes (or, for a packaged colouriser, folds over the given styles) a fresh
// document in pieces: [0, split) and then [split, end) in steps of `step`.
std::string LexInPieces(const GoldenCase& c, const std::string& text, const std::vector<unsigned char>& styles,
                        int split, int step) {
    const LexerModule& module = *FindLexerModule(c.languageId);
    MemoryDocument doc(text);
    if (!module.colourise) doc.MutableStyles() = styles;
    Keywords kw(c);
    const PropertySet props = Props(c);
    const int length = doc.Length();
    int pos = 0;
    int next = split;
    while (true) {
        next = std::min(next, length);
        LexDocumentRange(module, doc, props, kw.ptrs, pos, next);
        if (next >= length) break;
        // The next request starts where styling stopped, at its line start.
        pos = next;
        next = pos + step;
    }
    return Render(doc);
}

std::string LexWhole(const GoldenCase& c, const std::string& text, std::string* controlRender = nullptr) {
    const LexerModule& module = *FindLexerModule(c.languageId);
    std::vector<unsigned char> styles;
    if (!module.colourise) styles = PackagedStyles(c, text, controlRender);
    return LexInPieces(c, text, styles, static_cast<int>(text.size()), 1);
}

class LexerGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(LexerGolden, MatchesGoldenFile) {
    const GoldenCase& c = GetParam();
    const std::string text = ReadText(DataPath(c.file));
    ASSERT_FALSE(text.empty()) << c.file;
    std::string controlRender;
    const std::string actual = LexWhole(c, text, &controlRender);
    const std::string goldenPath = DataPath(std::string(c.file) + ".golden");
    const std::string expected = ReadText(goldenPath);
    if (actual != expected) {
        std::ofstream(goldenPath + ".new", std::ios::binary) << actual;
        ADD_FAILURE() << c.file << " differs from its golden file; see " << goldenPath << ".new";
    } else {
        std::remove((goldenPath + ".new").c_str());
    }
    // Running on the real control gives the same as running on a memory document.
    if (!controlRender.empty()) {
        EXPECT_EQ(controlRender, actual) << c.file;
    }
}

// The editor's road: a real control with its wrapper, styled in steps as far as
// it is shown and then to the end, talking to the component's document directly
// and, as builds without that path do, through the control's messages.
TEST_P(LexerGolden, ControlStyledInStepsMatchesTheGoldenFile) {
    const GoldenCase& c = GetParam();
    const std::string text = ReadText(DataPath(c.file));
    const std::string expected = ReadText(DataPath(std::string(c.file) + ".golden"));
    ASSERT_FALSE(expected.empty()) << c.file;
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "through the document" : "through messages");
        EnableComponentDocument(direct);
        qtest::HiddenStc hidden;
        CScintillaCtrl ctrl;
        ASSERT_TRUE(ctrl.Create(hidden.Frame()));
        wxStyledTextCtrl& stc = *ctrl.GetControl();
        StcLexerHost* host = AttachLexer(stc, c.languageId);
        ASSERT_NE(host, nullptr);
        ASSERT_TRUE(host->Source().UsesSharedFoldData());
        for (const auto& [set, words] : c.keywords) host->SetKeyWords(set, words);
        for (const auto& [name, value] : c.props) host->SetProperty(name, value);
        ctrl.SetText(text);
        EXPECT_EQ(ComponentDocumentOf(stc) != nullptr, direct);
        const int length = static_cast<int>(text.size());
        for (int pos : {length / 5, length / 2, length * 3 / 4}) host->StyleTo(pos);
        host->StyleTo(-1);
        EXPECT_EQ(Render(host->Source()), expected) << c.file;
        EnableComponentDocument(true);
    }
}

TEST_P(LexerGolden, PiecesGiveTheSameResultAsTheWhole) {
    const GoldenCase& c = GetParam();
    const std::string text = ReadText(DataPath(c.file));
    const LexerModule& module = *FindLexerModule(c.languageId);
    std::vector<unsigned char> styles;
    if (!module.colourise) styles = PackagedStyles(c, text, nullptr);
    const std::string whole = LexInPieces(c, text, styles, static_cast<int>(text.size()), 1);
    for (int split = 1; split < static_cast<int>(text.size()); ++split) {
        ASSERT_EQ(LexInPieces(c, text, styles, split, static_cast<int>(text.size())), whole)
            << c.file << " split at " << split;
    }
    for (int step : {1, 7, 40}) {
        EXPECT_EQ(LexInPieces(c, text, styles, step, step), whole) << c.file << " step " << step;
    }
}

TEST_P(LexerGolden, CrLfGivesTheSameResultAsLf) {
    const GoldenCase& c = GetParam();
    const std::string text = ReadText(DataPath(c.file));
    EXPECT_EQ(LexWhole(c, ToCrLf(text)), LexWhole(c, text)) << c.file;
}

INSTANTIATE_TEST_SUITE_P(Samples, LexerGolden, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

}  // namespace
