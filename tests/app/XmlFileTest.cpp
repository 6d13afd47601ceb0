#include "core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <cstring>
#include <functional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

class XmlFileTest : public qtest::SandboxTest {};

TEST_F(XmlFileTest, SaveThenLoadKeepsTextWhiteSpace) {
    TiXmlDocument doc;
    auto* root = new TiXmlElement("project");
    root->SetAttribute("version", "020502");
    auto* item = new TiXmlElement("item");
    item->LinkEndChild(new TiXmlText("  two  spaces\tand tab "));
    root->LinkEndChild(item);
    doc.LinkEndChild(root);
    std::string path = Path("a.xml");
    ASSERT_TRUE(app::SaveXmlFile(path, doc));

    TiXmlDocument back;
    ASSERT_EQ(app::LoadXmlFile(path, back), app::XmlLoadResult::Loaded);
    EXPECT_STREQ(back.RootElement()->Attribute("version"), "020502");
    EXPECT_STREQ(back.RootElement()->FirstChildElement("item")->GetText(), "  two  spaces\tand tab ");
    EXPECT_EQ(ReadFile(path).find('\r'), std::string::npos);
}

TEST_F(XmlFileTest, MissingAndUnreadableFiles) {
    TiXmlDocument doc;
    EXPECT_EQ(app::LoadXmlFile(Path("none.xml"), doc), app::XmlLoadResult::Missing);

    std::string bad = WriteFile("bad.xml", "<project><open></project>");
    std::string error;
    EXPECT_EQ(app::LoadXmlFile(bad, doc, &error), app::XmlLoadResult::Unreadable);
    EXPECT_FALSE(Exists(bad));
    EXPECT_EQ(ReadFile(bad + ".bad"), "<project><open></project>");
    EXPECT_NE(error.find("bad.xml"), std::string::npos);

    // Each later broken copy is kept beside the earlier ones, never over them.
    for (const char* next : {".1.bad", ".2.bad"}) {
        WriteFile("bad.xml", std::string("<broken") + next + ">");
        std::string keptAs;
        EXPECT_EQ(app::LoadXmlFile(bad, doc, &error, nullptr, &keptAs), app::XmlLoadResult::Unreadable);
        EXPECT_EQ(keptAs, bad + next);
        EXPECT_EQ(ReadFile(bad + next), std::string("<broken") + next + ">");
    }
    EXPECT_EQ(ReadFile(bad + ".bad"), "<project><open></project>");
}

TEST_F(XmlFileTest, FailedWriteKeepsOldFile) {
    std::string path = WriteFile("keep.txt", "old");
    std::string error;
    {
        qtest::ScopedFileSizeLimit full(2);  // the disk "fills" after two bytes
        EXPECT_FALSE(platform::WriteFileAtomic(path, "new text", &error));
    }
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_NE(error.find("keep.txt"), std::string::npos);
}

// Far deeper than TinyXML's recursion could take, in every shape that once got
// past the depth guard.
std::vector<std::pair<std::string, std::string>> DeepTexts() {
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    const int n = 60000;
    return {
        {"plain", repeat("<a>", n) + repeat("</a>", n)},
        // A processing instruction ends at its first ">" for the parser.
        {"processing instruction", "<?xml version=\"1.0\"?>\n<?x>" + repeat("<a>", n) + "?>\n<settings/>"},
        // Closing tags at the top are nodes of their own for the parser.
        {"stray closing tags", repeat("</x>", n) + repeat("<a>", n)},
        // So is a declaration, whatever brackets it holds.
        {"bracketed declaration", "<!DOCTYPE x [ >" + repeat("<a>", n) + "]>"},
        {"unknown markup", "<!x>" + repeat("<b x='1'>", n)},
    };
}

TEST_F(XmlFileTest, DeeplyNestedTextIsRefusedWithoutCrash) {
    for (const auto& [name, text] : DeepTexts()) {
        SCOPED_TRACE(name);
        TiXmlDocument doc;
        std::string error;
        app::XmlErrorLocation where;
        EXPECT_FALSE(app::ParseXmlText(text, doc, &error, &where));
        EXPECT_NE(error.find("nested"), std::string::npos) << error;
        EXPECT_GE(where.row, 1);
        EXPECT_GT(where.column, 1);
        // The prefix reader takes what lies within the depth and no more.
        app::ParseXmlPrefix(text, doc, 50);
        int depth = 0;
        for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->FirstChildElement()) ++depth;
        EXPECT_LE(depth, 50);
    }
    // Comments, CDATA and quoted '>' do not count as nesting.
    TiXmlDocument doc;
    std::string error;
    EXPECT_TRUE(app::ParseXmlText("<r a=\"x>y\"><!-- <b> --><![CDATA[<c>]]><d/></r>", doc, &error)) << error;
    // Up to the limit is fine.
    std::string limit;
    for (int i = 0; i < app::kMaxXmlNesting; ++i) limit = "<a>" + limit + "</a>";
    EXPECT_TRUE(app::ParseXmlText(limit, doc, &error)) << error;
    EXPECT_FALSE(app::ParseXmlText("<b>" + limit + "</b>", doc, &error));
}

// The prefix reader with a bound on elements keeps the first ones in document
// order, nested or not, and tells whether any was left out; markup that only
// looks like an element does not count.
TEST_F(XmlFileTest, PrefixReaderStopsAtTheElementBound) {
    const struct {
        const char* text;
        int bound;
        const char* kept;   // names in document order
        bool leftOut;
    } cases[] = {
        {"<r><a/><b/></r>", 3, "r,a,b", false},
        {"<r><a/><b/><c/></r>", 3, "r,a,b", true},
        {"<r><a><x/><y/></a><b/></r>", 3, "r,a,x", true},
        {"<r><!-- <a/><b/> --><![CDATA[<c/>]]><d/></r>", 2, "r,d", false},
        {"<?xml version=\"1.0\"?>\n<r/>\n<s/>\n<t/>", 2, "r,s", true},
        {"<r><a>", 1, "r", true},
        {"", 1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TiXmlDocument doc;
        bool leftOut = !c.leftOut;
        app::ParseXmlPrefix(c.text, doc, 50, c.bound, &leftOut);
        EXPECT_EQ(leftOut, c.leftOut);
        std::string names;
        std::function<void(const TiXmlElement*)> collect = [&](const TiXmlElement* e) {
            for (; e; e = e->NextSiblingElement()) {
                names += std::string(names.empty() ? "" : ",") + e->Value();
                collect(e->FirstChildElement());
            }
        };
        collect(doc.FirstChildElement());
        EXPECT_EQ(names, c.kept);
    }
}

// An element's attributes cost TinyXML n*n: more than the bound are refused,
// and cut away from what the prefix reader takes.
TEST_F(XmlFileTest, ElementsWithTooManyAttributesAreRefused) {
    auto element = [](const std::string& name, int count, const std::string& extra = std::string()) {
        std::string text = "<" + name;
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        return text + extra + "/>";
    };
    struct Case {
        const char* what;
        std::string text;
        bool parses;
        const char* error;
        const char* prefix;  // the top element's children the prefix reader keeps (null: not checked)
        int row;             // where the refusal points (0: not checked)
    };
    const Case cases[] = {
        {"at the bound", "<r><first/>" + element("wide", app::kMaxXmlAttributes) + "<after/></r>", true, "",
         "first,wide,after", 0},
        {"one over", "<r><first/>" + element("wide", app::kMaxXmlAttributes + 1) + "<after/></r>", false,
         "too many attributes", "first", 1},
        {"far over", "<r>\n<first/>\n" + element("wide", 80000) + "<after/></r>", false, "too many attributes",
         "first", 3},
        {"on the root", element("r", 80000), false, "too many attributes", "", 1},
        {"a name given twice", "<r>" + element("twice", 10, " a3=\"x\"") + "</r>", false, "Error", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiXmlDocument doc;
        std::string error;
        app::XmlErrorLocation where;
        EXPECT_EQ(app::ParseXmlText(c.text, doc, &error, &where), c.parses) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        if (c.row) {
            EXPECT_EQ(where.row, c.row);
        }
        TiXmlDocument prefix;
        app::ParseXmlPrefix(c.text, prefix, 50);
        std::string names;
        if (const TiXmlElement* root = prefix.RootElement()) {
            for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
                names += std::string(names.empty() ? "" : ",") + e->Value();
        }
        if (c.prefix) {
            EXPECT_EQ(names, c.prefix);
        }
    }
}

// The text followed by nothing readable: any read past its end faults.
class GuardedText {
public:
    explicit GuardedText(const std::string& text) {
        m_page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        m_size = (text.size() / m_page + 2) * m_page;
        m_base = static_cast<char*>(::mmap(nullptr, m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        ::mprotect(m_base + m_size - m_page, m_page, PROT_NONE);
        m_text = m_base + m_size - m_page - text.size();
        std::memcpy(m_text, text.data(), text.size());
    }
    ~GuardedText() { ::munmap(m_base, m_size); }
    const char* Data() const { return m_text; }

private:
    size_t m_page = 0, m_size = 0;
    char* m_base = nullptr;
    char* m_text = nullptr;
};

const char* const kEndsInsideACharacter[] = {
    "<root attr=\"value\">some text \xE2",
    "<root><b>text</b>\xF0",
    "<root attr=\"value \xE2",
    "<root>\xE2\x82",
};

TEST_F(XmlFileTest, TinyXmlStaysInsideThePaddedText) {
    for (const char* text : kEndsInsideACharacter) {
        SCOPED_TRACE(text);
        GuardedText guarded(app::PadXmlText(text));
        TiXmlDocument doc;
        doc.Parse(guarded.Data(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_TRUE(doc.Error());
        std::string error;
        EXPECT_FALSE(app::ParseXmlText(text, doc, &error));
    }
    // A zero byte ends the text, as it always did for the parser.
    TiXmlDocument doc;
    EXPECT_TRUE(app::ParseXmlText(std::string("<r/>\0<broken", 12), doc));
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_ADDRESS_SANITIZER 1
#include <sanitizer/common_interface_defs.h>
#endif
#endif

TEST_F(XmlFileTest, UnpaddedTextEndingInsideACharacterIsReadPastItsEnd) {
    // Why the padding is there: with only the terminating zero, TinyXML steps over
    // it and reads on.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
#if QUILLET_ADDRESS_SANITIZER
            // The fault is the one expected: the sanitizer reports it on the
            // child's standard error, not as a finding of the run.
            __sanitizer_set_report_path("stderr");
#endif
            GuardedText guarded(std::string(kEndsInsideACharacter[0]) + '\0');
            TiXmlDocument doc;
            doc.Parse(guarded.Data(), nullptr, TIXML_ENCODING_UTF8);
        },
        "");
}
