// settings.xml: first run, round trip of every option, the reading rules, import,
// unreadable files and failed writes.
#include "core/AppSettings.h"
#include "core/AppSettingsTable.h"
#include "core/FileAssociationManager.h"
#include "core/XmlFile.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <tinyxml.h>

#include <chrono>
#include <fstream>
#include <functional>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using settings::Kind;
using settings::OptionRow;

namespace {

// Concatenates `count` copies of `text`; a count of zero or below gives an empty string. The tests
// use it to build deeply nested or very long XML without spelling it out.
std::string Repeat(const std::string& text, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += text;
    return out;
}

// Answers "associated" for the extensions it was given.
class FakeAssociations : public FileAssociationManager {
public:
    // Keeps the list of extensions that the fake reports as associated with the system.
    explicit FakeAssociations(std::vector<wxString> associated) : m_associated(std::move(associated)) {}
    // Matches the extension exactly against the list and ignores the second argument. Loading uses
    // this answer, so a type saved as enabled reads back enabled only when its extension is in the
    // list.
    bool IsAssociated(const wxString& extension, const wxString&) override
    {
        return std::find(m_associated.begin(), m_associated.end(), extension) != m_associated.end();
    }
    // Association and unassociation report success and change nothing, so saving settings never
    // touches the real system.
    bool Associate(const wxString&, const wxString&, bool) override { return true; }
    bool Unassociate(const wxString&) override { return true; }
    // Records each call in order and reports success, so a test can check how often the file
    // manager entry was set and to what.
    bool RegisterShellOpenWith(bool on) override
    {
        shellEntryCalls.push_back(on);
        return true;
    }

    std::vector<bool> shellEntryCalls;

private:
    std::vector<wxString> m_associated;
};

// Installs a FakeAssociations as the global association manager for the lifetime of this object
// and puts the previous manager back afterwards.
class ScopedAssociations {
public:
    explicit ScopedAssociations(std::vector<wxString> associated)
    {
        auto fake = std::make_unique<FakeAssociations>(std::move(associated));
        // The raw pointer is taken before ownership moves into the global, so Fake() can still
        // reach the installed fake.
        m_fake = fake.get();
        m_old = SetFileAssociationManager(std::move(fake));
    }
    // Puts the previous manager back. The returned owner of the fake is a temporary that dies at
    // the end of this statement, so no reference from Fake() may be used after destruction.
    ~ScopedAssociations() { SetFileAssociationManager(std::move(m_old)); }
    FakeAssociations& Fake() { return *m_fake; }

private:
    FakeAssociations* m_fake = nullptr;
    std::unique_ptr<FileAssociationManager> m_old;
};

// The value of a row as text, for comparing two settings objects.
std::string RowText(const OptionRow& row, CAppSettings& s)
{
    // Each kind is turned into text: bools as true/false, ints in decimal, colours in HTML syntax,
    // texts as UTF-8. Two settings objects then compare row by row with plain string equality.
    switch (row.kind) {
    case Kind::Bool:
        return *row.boolField(s) ? "true" : "false";
    case Kind::Int:
        return std::to_string(*row.intField(s));
    case Kind::Colour:
        return row.colourField(s)->GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
    case Kind::Text:
        return row.textField(s)->utf8_string();
    }
    // Reached only for a kind that the switch does not list; such a row compares as an empty
    // string.
    return {};
}

// Labels a failing expectation with the row's element and attribute, for example
// systemGeneral/recentFileNum.
std::string Describe(const OptionRow& row)
{
    return std::string(row.element) + "/" + row.attribute;
}

}  // namespace

class SettingsFileTest : public qtest::SandboxTest {
protected:
    // Global settings are freed before each test and the FTP reconnect switch is set back to on,
    // because a load can change that global and one test would otherwise leak into the next.
    void SetUp() override
    {
        qtest::SandboxTest::SetUp();
        FreeAppSettings();
        g_ftpAutoReconnect = true;
    }
    void TearDown() override
    {
        FreeAppSettings();
        g_ftpAutoReconnect = true;
        qtest::SandboxTest::TearDown();
    }

    // Path of the settings file inside the sandbox home. WriteSettings writes to the same place
    // through the relative sandbox path.
    std::string SettingsPath() const { return GetSettingsFilePath().utf8_string(); }

    // Writes settings.xml with `body` inside the root.
    void WriteSettings(const std::string& body) const
    {
        // The relative path must name the same file as GetSettingsFilePath, or loads would not see
        // what is written here.
        WriteFile("home/.config/Quillet Editor/settings.xml", "<settings>" + body + "</settings>");
    }

    // Records a failure when the file does not load, but still returns the document. After a
    // failed parse, RootElement can be null in the caller.
    static TiXmlDocument Parse(const std::string& path)
    {
        TiXmlDocument doc;
        EXPECT_EQ(app::LoadXmlFile(path, doc), app::XmlLoadResult::Loaded);
        return doc;
    }
};

TEST_F(SettingsFileTest, FirstRunWritesCompleteFileOfDefaults)
{
    // The sandbox starts empty, so this load is a first run.
    ASSERT_FALSE(Exists(SettingsPath()));
    CAppSettings settings;
    SettingsLoadResult result = LoadSettings(&settings);
    EXPECT_TRUE(result.wroteDefaults);
    EXPECT_TRUE(result.message.empty());
    ASSERT_TRUE(Exists(SettingsPath()));

    TiXmlDocument doc = Parse(SettingsPath());
    TiXmlElement* root = doc.RootElement();
    ASSERT_STREQ(root->Value(), "settings");
    TiXmlElement* options = root->FirstChildElement("options");
    ASSERT_TRUE(options);
    EXPECT_STREQ(options->Attribute("version"), "020502");
    EXPECT_STREQ(root->FirstChildElement("displays")->Attribute("version"), "020502");

    // Every option of the table is in the file, at its place.
    for (const OptionRow& row : settings::GetOptionTable()) {
        const TiXmlElement* element = nullptr;
        switch (row.place) {
        case settings::Place::Options: element = options->FirstChildElement(row.element); break;
        case settings::Place::View: element = root->FirstChildElement("displays")->FirstChildElement("view"); break;
        default: element = root->FirstChildElement(row.element); break;
        }
        ASSERT_TRUE(element) << Describe(row);
        EXPECT_TRUE(element->Attribute(row.attribute)) << Describe(row);
    }

    // A few defaults as the file spells them.
    const TiXmlElement* general = options->FirstChildElement("systemGeneral");
    EXPECT_STREQ(general->Attribute("recentFileNum"), "16");
    EXPECT_STREQ(general->Attribute("openblankdoc"), "1");
    EXPECT_STREQ(options->FirstChildElement("appearEditor")->Attribute("generalTabColor"), "#e6e6e6");
    EXPECT_STREQ(options->FirstChildElement("appearEditor")->Attribute("remoteTabColor"), "#e6b414");
    EXPECT_STREQ(options->FirstChildElement("autoc")->Attribute("fillup"), " .([");
    EXPECT_STREQ(options->FirstChildElement("ctagsGeneral")->Attribute("parameter"), "-R");
    EXPECT_STREQ(root->FirstChildElement("displays")->FirstChildElement("view")->Attribute("wrapFile"), "0");
    EXPECT_STREQ(root->FirstChildElement("startupWindowPlacement")->Attribute("rcNormalPosition.right"), "1050");
    EXPECT_STREQ(root->FirstChildElement("margins")->Attribute("marginTop"), "150");
    // Each print header must use Courier New and have an align equal to its position, so the three
    // headers read 0, 1 and 2.
    int headers = 0;
    for (const TiXmlElement* h = options->FirstChildElement("PrintHeaders")->FirstChildElement(); h;
         h = h->NextSiblingElement(), ++headers) {
        EXPECT_STREQ(h->Attribute("fontface"), "Courier New");
        EXPECT_EQ(std::string(h->Attribute("align")), std::to_string(headers));
    }
    EXPECT_EQ(headers, 3);
    int groups = 0;
    // Counts the default file association groups written on first run.
    for (const TiXmlElement* g = options->FirstChildElement("fileAssociation")->FirstChildElement(); g;
         g = g->NextSiblingElement())
        ++groups;
    EXPECT_EQ(groups, 5);

    // Read back, every value is still the default.
    CAppSettings fresh, back;
    LoadSettings(&back);
    for (const OptionRow& row : settings::GetOptionTable())
        EXPECT_EQ(RowText(row, back), RowText(row, fresh)) << Describe(row);
    ASSERT_EQ(back.fileAssoGroups.size(), 5u);
    // Spot-checks one default group and one of its types by position, to confirm the order
    // survives the write and the read.
    EXPECT_EQ(back.fileAssoGroups[2]->name, "Programming");
    EXPECT_EQ(back.fileAssoGroups[2]->types[8]->extension, ".MAGIK");
}

TEST_F(SettingsFileTest, EveryOptionRoundTrips)
{
    // Only .txt is reported as associated, so the enabled .ini below must read back off.
    ScopedAssociations associations({".txt"});
    CAppSettings saved;
    // Fills the five default groups, so the indices 0 and 4 used below exist.
    AddDefaultFileAssociations(&saved);

    // Every row gets a value other than its default.
    int n = 0;
    for (const OptionRow& row : settings::GetOptionTable()) {
        ++n;
        switch (row.kind) {
        case Kind::Bool:
            *row.boolField(saved) = !*row.boolField(saved);
            break;
        case Kind::Int: {
            int& value = *row.intField(saved);
            // Steps the value one unit while staying within range: 16 with a maximum of 20 becomes
            // 17, and a value already at its maximum drops by one. Rows whose minimum is INT_MIN
            // are then set to -1000 - n, for example -1040 for row 40, to test negative numbers.
            value = (value < row.maxValue) ? value + 1 : value - 1;
            if (row.minValue == INT_MIN)
                value = -1000 - n;  // window coordinates may be negative
            break;
        }
        case Kind::Colour:
            *row.colourField(saved) = wxColour(n, 255 - n, (n * 7) % 256);
            break;
        case Kind::Text:
            *row.textField(saved) = wxString::FromUTF8("  <a & \"b\" 'c'> \xC3\xA9 ") + row.attribute;
            break;
        }
    }
    saved.favorites = {"/home/u/one", wxString::FromUTF8("/home/u/\xC3\xA9t\xC3\xA9")};
    saved.printHeaders[1].enabled = true;
    saved.printHeaders[1].text = "Page %P";
    saved.printHeaders[1].fontFace = "DejaVu Sans";
    saved.printHeaders[1].fontSize = 14;
    saved.printFooters[2].text = "%f";
    saved.ctagsSourceDirHistory = {"/src/a", "/src/b c"};
    saved.fileAssoGroups[0]->types[0]->enable = true;   // .txt, associated
    saved.fileAssoGroups[0]->types[1]->enable = true;   // .ini, not associated: read back off
    saved.fileAssoGroups[4]->AddType(".foo", "Edit", false);
    // Writes every option, the lists and the association groups to settings.xml.
    ASSERT_TRUE(saved.SaveAllSettings());

    // The reconnect switch is flipped before loading, so the load runs with a global that differs
    // from the one at save time.
    const bool ftpSwitch = g_ftpAutoReconnect;
    g_ftpAutoReconnect = !ftpSwitch;
    CAppSettings back;
    SettingsLoadResult result = LoadSettings(&back);
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.wroteDefaults);
    for (const OptionRow& row : settings::GetOptionTable())
        EXPECT_EQ(RowText(row, back), RowText(row, saved)) << Describe(row);

    EXPECT_EQ(back.favorites, saved.favorites);
    // Compares the three headers and the three footers field by field, pairing each read-back
    // entry with its saved one.
    for (size_t i = 0; i < 3; ++i) {
        for (auto [a, b] : {std::make_pair(&back.printHeaders[i], &saved.printHeaders[i]),
                            std::make_pair(&back.printFooters[i], &saved.printFooters[i])}) {
            EXPECT_EQ(a->enabled, b->enabled);
            EXPECT_EQ(a->text, b->text);
            EXPECT_EQ(a->fontFace, b->fontFace);
            EXPECT_EQ(a->fontSize, b->fontSize);
            EXPECT_EQ(a->align, b->align);
        }
    }
    EXPECT_EQ(back.ctagsSourceDirHistory, saved.ctagsSourceDirHistory);
    ASSERT_EQ(back.fileAssoGroups.size(), 5u);
    EXPECT_TRUE(back.fileAssoGroups[0]->types[0]->enable);
    EXPECT_FALSE(back.fileAssoGroups[0]->types[1]->enable);
    ASSERT_EQ(back.fileAssoGroups[4]->types.size(), 1u);
    EXPECT_EQ(back.fileAssoGroups[4]->types[0]->extension, ".foo");
    EXPECT_EQ(back.fileAssoGroups[4]->types[0]->action, "Edit");
}

// One row per reading rule or guard: the body of settings.xml, the state before
// loading and what must hold afterwards.
struct ReadCase {
    const char* name;
    const char* body;
    std::function<void(CAppSettings&)> before;
    std::function<void(const CAppSettings&)> check;
};

TEST_F(SettingsFileTest, ReadingRules)
{
    // Used by cases that need no state before the load.
    auto none = [](CAppSettings&) {};
    const ReadCase cases[] = {
        {"bool attribute missing from a present element turns the option off",
         "<options><systemGeneral recentFileNum=\"9\"/></options>",
         [](CAppSettings& s) { s.singleInstance = true; },
         [](const CAppSettings& s) {
             // singleInstance was on before the load; its attribute is missing from a present
             // systemGeneral, so it ends up off.
             EXPECT_FALSE(s.singleInstance);
             EXPECT_EQ(s.recentFileNum, 9);
             // openblankdoc is missing as well and still reads on, so the off rule does not hold
             // for every bool.
             EXPECT_EQ(s.openFileSizeLimit, 1024);  // int? missing keeps the value
             EXPECT_TRUE(s.openblankdoc);
         }},
        {"only the text 1 is true",
         "<options><systemGeneral singleInstance=\"true\" saveLastOpenDocs=\"1\" openblankdoc=\"2\""
         " showcontextmenu=\" 1\"/></options>",
         [](CAppSettings& s) { s.singleInstance = true; },
         [](const CAppSettings& s) {
             // "true" and "2" read as off; "1" and " 1" read as on. The value is read as a number,
             // leading white space is skipped, and only 1 counts as true.
             EXPECT_FALSE(s.singleInstance);
             EXPECT_TRUE(s.saveLastOpenDocs);
             EXPECT_FALSE(s.openblankdoc);
             EXPECT_TRUE(s.showcontextmenu);
         }},
        {"missing text attributes give empty texts",
         "<options><ctagsGeneral sourceDir=\"/src\"/><autoc/></options>", none,
         [](const CAppSettings& s) {
             // An absent text attribute gives an empty text, even for fillup, whose default is "
             // .([".
             EXPECT_EQ(s.sourceDir, "/src");
             EXPECT_EQ(s.parameter, "");
             EXPECT_EQ(s.executionPath, "");
             EXPECT_EQ(s.fillup, "");
         }},
        {"counts and sizes of zero or below fall back to their defaults",
         "<options><systemGeneral recentFileNum=\"0\" openFileSizeLimit=\"-5\"/>"
         "<editorGeneral tabWidth=\"0\" bufferSizeForBinaryRead=\"0\" duplicateLineNum=\"100000\"/>"
         "<appearPane transparentFloatingPanes=\"300\"/></options>"
         "<margins marginLeft=\"-1\" marginTop=\"0\"/>",
         none,
         [](const CAppSettings& s) {
             // Each out-of-range value gives its default. recentFileNum 0 becomes 16,
             // openFileSizeLimit -5 becomes 1024, tabWidth 0 becomes 4, bufferSizeForBinaryRead 0
             // becomes 4096, duplicateLineNum 100000 becomes 1, transparentFloatingPanes 300
             // becomes 200 and marginLeft -1 becomes 150. marginTop keeps 0, so zero lies within
             // the margin range.
             EXPECT_EQ(s.recentFileNum, 16);
             EXPECT_EQ(s.openFileSizeLimit, 1024);
             EXPECT_EQ(s.editorSettings->tabWidth, 4);
             EXPECT_EQ(s.bufferSizeForBinaryRead, 4096);
             EXPECT_EQ(s.duplicateLineNum, 1);
             EXPECT_EQ(s.transparentFloatingPanes, 200);
             EXPECT_EQ(s.marginLeft, 150);
             EXPECT_EQ(s.marginTop, 0);
         }},
        {"colours that are no colour and numbers beyond int fall back to their defaults",
         "<options><editorGeneral highlighterColor=\"white\"/>"
         "<systemGeneral recentFileNum=\"99999999999999\"/>"
         "<editorCaret caretColor=\"#12345\"/></options>",
         [](CAppSettings& s) { s.highlighterColor = *wxRED; },
         [](const CAppSettings& s) {
             // The red set before the load does not survive "white". A number beyond int gives
             // recentFileNum its default of 16.
             EXPECT_EQ(s.highlighterColor, wxColour(255, 255, 255));
             EXPECT_EQ(s.recentFileNum, 16);
             EXPECT_EQ(s.caretColor, wxColour(0x01, 0x23, 0x45));
         }},
        {"wrapFile is a number 0-2",
         "<displays><view wrapFile=\"2\" showLineNumber=\"1\"/></displays>",
         [](CAppSettings& s) { s.hideAllPanes = true; },
         [](const CAppSettings& s) {
             // hideAllPanes has no attribute in a present view element, so it ends up off although
             // it was on before.
             EXPECT_EQ(s.wrapFile, 2);
             EXPECT_TRUE(s.showLineNumber);
             EXPECT_FALSE(s.hideAllPanes);
         }},
        {"wrapFile out of range is off", "<displays><view wrapFile=\"7\"/></displays>",
         [](CAppSettings& s) { s.wrapFile = 1; }, [](const CAppSettings& s) { EXPECT_EQ(s.wrapFile, 0); }},
        {"missing elements keep what the settings hold",
         "<options/><unknown a=\"1\"/>",
         [](CAppSettings& s) { s.singleInstance = true; s.wrapFile = 1; s.marginLeft = 7; },
         [](const CAppSettings& s) {
             // With only an empty options element and an unknown element, every value set before
             // the load stays, and the five default association groups are there.
             EXPECT_TRUE(s.singleInstance);
             EXPECT_EQ(s.wrapFile, 1);
             EXPECT_EQ(s.marginLeft, 7);
             EXPECT_EQ(s.fileAssoGroups.size(), 5u);
         }},
        {"four print headers: the fourth is ignored; the first is read from its own name on",
         "<options><PrintHeaders><PrintHeader string=\"a\" enable=\"1\" fontsize=\"0\"/>"
         "<PrintHeader string=\"b\" align=\"9\"/><PrintHeader string=\"c\"/><PrintHeader string=\"d\"/>"
         "</PrintHeaders></options>",
         none,
         [](const CAppSettings& s) {
             // A font size of 0 is kept, while align 9 on the second header gives 1. The fourth
             // header is not read, and the footers stay empty.
             EXPECT_EQ(s.printHeaders[0].text, "a");
             EXPECT_TRUE(s.printHeaders[0].enabled);
             EXPECT_EQ(s.printHeaders[0].fontSize, 0);   // printed in the default size
             EXPECT_EQ(s.printHeaders[1].text, "b");
             EXPECT_EQ(s.printHeaders[1].align, 1);
             EXPECT_EQ(s.printHeaders[2].text, "c");
             EXPECT_EQ(s.printFooters[0].text, "");
         }},
        {"ctags history reads `number` entries and appends",
         "<options><ctagsSourceDirHistory number=\"2\"><ctagsSourceDir path=\"/a\"/>"
         "<ctagsSourceDir/><ctagsSourceDir path=\"/c\"/></ctagsSourceDirHistory></options>",
         [](CAppSettings& s) { s.ctagsSourceDirHistory = {"/old"}; },
         [](const CAppSettings& s) { EXPECT_EQ(s.ctagsSourceDirHistory, (std::vector<wxString>{"/old", "/a"})); }},
        {"FTP reconnect switch follows ftpGeneral", "<options><ftpGeneral/></options>", none,
         [](const CAppSettings&) { EXPECT_FALSE(g_ftpAutoReconnect); }},
        {"favourites and placement", 
         "<favorites><favorite link=\"/x\"/><favorite/><favorite link=\"/y\"/></favorites>"
         "<startupWindowPlacement flag=\"0\" rcNormalPosition.left=\"-20\" lastVisitPath=\"/p\"/>",
         none,
         [](const CAppSettings& s) {
             // A favourite without a link is skipped. A missing placement attribute gives 0
             // instead of keeping the earlier value.
             EXPECT_EQ(s.favorites, (std::vector<wxString>{"/x", "/y"}));
             EXPECT_EQ(s.startupWindowPlacement.flags, 0);
             EXPECT_EQ(s.startupWindowPlacement.rcNormalPosition.left, -20);
             EXPECT_EQ(s.startupWindowPlacement.rcNormalPosition.top, 0);  // int: missing gives 0
             EXPECT_EQ(s.startupWindowPlacement.length, 0);
             EXPECT_EQ(s.lastVisitPath, "/p");
         }},
    };
    // Each case gets the switch set to on again, a fresh settings object and its own file. The FTP
    // case expects the switch off after reading an empty ftpGeneral element.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_ftpAutoReconnect = true;
        WriteSettings(c.body);
        CAppSettings s;
        c.before(s);
        SettingsLoadResult result = LoadSettings(&s);
        // Every case is a file that parses, so the load must succeed with no message.
        EXPECT_TRUE(result.loaded);
        EXPECT_TRUE(result.message.empty());
        c.check(s);
    }
}

// Numbers are read as the C library reads them: leading white space and a sign,
// the digits up to the first other character, 0 for a text without digits. A
// value outside an option's range then gives its default.
TEST_F(SettingsFileTest, NumbersAreReadUpToTheFirstCharacterThatIsNoDigit)
{
    // .c is reported as associated, so the last row's enabled type can read back as 1.
    ScopedAssociations associations({".c"});
    // Each row holds a file body, a getter for the value under test and the expected number.
    // Worked examples: "  +12abc" reads 12; "x" reads 0, which is out of range for
    // openFileSizeLimit and gives 1024; "-3" as a font size gives 10; "four" as indentWidth gives
    // 0, which is kept.
    const struct {
        const char* body;
        std::function<int(const CAppSettings&)> value;
        // A text far below int reads as INT_MIN, which the window position keeps because its range
        // starts there. "2 of 3" limits the history to two entries.
        int expected;
    } rows[] = {
        {"<options><systemGeneral openFileSizeLimit=\"  +12abc\"/></options>",
         [](const CAppSettings& s) { return s.openFileSizeLimit; }, 12},
        {"<options><systemGeneral openFileSizeLimit=\"x\"/></options>",   // 0 is out of range
         [](const CAppSettings& s) { return s.openFileSizeLimit; }, 1024},
        {"<options><PrintHeaders><PrintHeader fontsize=\"x\"/></PrintHeaders></options>",
         [](const CAppSettings& s) { return s.printHeaders[0].fontSize; }, 0},
        {"<options><PrintFooters><PrintFooter/><PrintFooter fontsize=\"\n\t14pt\"/></PrintFooters></options>",
         [](const CAppSettings& s) { return s.printFooters[1].fontSize; }, 14},
        {"<options><PrintHeaders><PrintHeader fontsize=\"-3\"/></PrintHeaders></options>",
         [](const CAppSettings& s) { return s.printHeaders[0].fontSize; }, 10},
        {"<options><PrintHeaders><PrintHeader align=\"2nd\"/></PrintHeaders></options>",
         [](const CAppSettings& s) { return s.printHeaders[0].align; }, 2},
        {"<options><editorGeneral tabWidth=\"8 columns\"/></options>",
         [](const CAppSettings& s) { return s.editorSettings->tabWidth; }, 8},
        {"<options><editorGeneral indentWidth=\"four\"/></options>",
         [](const CAppSettings& s) { return s.editorSettings->indentWidth; }, 0},
        {"<options><editorGeneral defaultEOL=\"1x\"/></options>", [](const CAppSettings& s) { return s.defaultEOL; }, 1},
        {"<options><editorCaret caretWidth=\"\"/></options>", [](const CAppSettings& s) { return s.caretWidth; }, 0},
        {"<options><systemGeneral openblankdoc=\" +1st\"/></options>",
         [](const CAppSettings& s) { return int(s.openblankdoc); }, 1},
        {"<options><systemGeneral openblankdoc=\"true\"/></options>",
         [](const CAppSettings& s) { return int(s.openblankdoc); }, 0},
        {"<displays><view wrapFile=\"2 (character)\"/></displays>", [](const CAppSettings& s) { return s.wrapFile; }, 2},
        {"<startupWindowPlacement rcNormalPosition.left=\" -20px\"/>",
         [](const CAppSettings& s) { return s.startupWindowPlacement.rcNormalPosition.left; }, -20},
        {"<startupWindowPlacement rcNormalPosition.top=\"-99999999999\"/>",
         [](const CAppSettings& s) { return s.startupWindowPlacement.rcNormalPosition.top; }, INT_MIN},
        {"<margins marginLeft=\"500 thousandths\"/>", [](const CAppSettings& s) { return s.marginLeft; }, 500},
        {"<options><ctagsSourceDirHistory number=\"2 of 3\"><ctagsSourceDir path=\"/a\"/>"
         "<ctagsSourceDir path=\"/b\"/><ctagsSourceDir path=\"/c\"/></ctagsSourceDirHistory></options>",
         [](const CAppSettings& s) { return int(s.ctagsSourceDirHistory.size()); }, 2},
        {"<options><fileAssociation><fileAssoGroup><talFileType extension=\".c\" action=\"Open\" enable=\"1 (on)\"/>"
         "</fileAssoGroup></fileAssociation></options>",
         [](const CAppSettings& s) { return int(s.fileAssoGroups.at(0)->types.at(0)->enable); }, 1},
    };
    // Each row gets its own settings file and a fresh settings object; the trace shows the body of
    // a failing row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.body);
        WriteSettings(row.body);
        CAppSettings s;
        const SettingsLoadResult result = LoadSettings(&s);
        EXPECT_TRUE(result.loaded);
        EXPECT_EQ(row.value(s), row.expected);
    }
}

TEST_F(SettingsFileTest, FileAssociationsComeFromTheFileOrTheDefaults)
{
    ScopedAssociations associations({".c"});
    // One group with three types: .c is enabled and associated, .d is enabled but not associated,
    // and the last type has no attributes at all.
    WriteSettings(
        "<options><fileAssociation><fileAssoGroup name=\"Mine\">"
        "<talFileType extension=\".c\" action=\"Open\" enable=\"1\"/>"
        "<talFileType extension=\".d\" enable=\"1\"/><talFileType/>"
        "</fileAssoGroup></fileAssociation></options>");
    // Loading this file replaces the groups with the file's single group, instead of adding the
    // five defaults.
    CAppSettings s;
    LoadSettings(&s);
    ASSERT_EQ(s.fileAssoGroups.size(), 1u);
    const TalFileAssoGroup& group = *s.fileAssoGroups[0];
    EXPECT_EQ(group.name, "Mine");
    ASSERT_EQ(group.types.size(), 3u);
    EXPECT_TRUE(group.types[0]->enable);
    EXPECT_FALSE(group.types[1]->enable);       // the system says it is not associated
    EXPECT_EQ(group.types[1]->action, "Open");  // default action
    // A type with no attributes is kept with an empty extension instead of being dropped.
    EXPECT_EQ(group.types[2]->extension, "");

    EXPECT_TRUE(associations.Fake().shellEntryCalls.empty());  // no systemGeneral, nothing to align

    // A file without fileAssociation replaces the list with the five defaults; the
    // file manager's entry follows showcontextmenu.
    WriteSettings("<options><systemGeneral showcontextmenu=\"0\"/></options>");
    // The same settings object is loaded again. A file without fileAssociation replaces the single
    // group with the defaults, and systemGeneral sets the file manager entry once, to off.
    LoadSettings(&s);
    EXPECT_EQ(associations.Fake().shellEntryCalls, std::vector<bool>{false});
    ASSERT_EQ(s.fileAssoGroups.size(), 5u);
    EXPECT_EQ(s.fileAssoGroups[0]->name, "General");
    // The fifth default group holds no types.
    EXPECT_EQ(s.fileAssoGroups[4]->types.size(), 0u);
}

TEST_F(SettingsFileTest, ImportKeepsFavouritesAndPlacementAndReplacesGroups)
{
    CAppSettings s;
    // There is no settings.xml yet, so this load writes and reads the defaults. The changes that
    // follow mark what the import must keep.
    LoadSettings(&s);  // first run: defaults
    s.favorites = {"/mine"};
    s.startupWindowPlacement.rcNormalPosition.left = 77;
    s.lastVisitPath = "/last";
    s.fileAssoGroups[0]->name = "Renamed";

    std::string import = WriteFile("import.xml",
        "<settings><options><systemGeneral recentFileNum=\"5\"/>"
        "<fileAssociation><fileAssoGroup name=\"Imported\"/></fileAssociation></options>"
        "<displays><view showLineNumber=\"1\"/></displays>"
        "<favorites><favorite link=\"/theirs\"/></favorites>"
        "<startupWindowPlacement rcNormalPosition.left=\"1\" lastVisitPath=\"/theirs\"/>"
        "<margins marginLeft=\"500\"/></settings>");
    // The third argument makes this an import of the given file. Options, displays and margins are
    // taken from it; favourites, the window placement and the last visited path are not.
    SettingsLoadResult result = LoadSettings(&s, wxString::FromUTF8(import.c_str()), true);
    EXPECT_TRUE(result.loaded);
    EXPECT_FALSE(result.wroteDefaults);
    EXPECT_EQ(s.recentFileNum, 5);
    EXPECT_TRUE(s.showLineNumber);
    EXPECT_EQ(s.marginLeft, 500);
    EXPECT_EQ(s.favorites, std::vector<wxString>{"/mine"});
    EXPECT_EQ(s.startupWindowPlacement.rcNormalPosition.left, 77);
    EXPECT_EQ(s.lastVisitPath, "/last");
    // The imported association list replaces the local one entirely, so the renamed first group is
    // gone.
    ASSERT_EQ(s.fileAssoGroups.size(), 1u);
    EXPECT_EQ(s.fileAssoGroups[0]->name, "Imported");

    // An import file that cannot be parsed is reported and left where it is.
    std::string broken = WriteFile("broken.xml", "<settings><options>");
    result = LoadSettings(&s, wxString::FromUTF8(broken.c_str()), true);
    // A broken import is not renamed to .bad, unlike a broken settings.xml, and the settings stay
    // as they were, as recentFileNum 5 shows.
    EXPECT_FALSE(result.loaded);
    EXPECT_FALSE(result.keptAsBad);
    EXPECT_NE(result.message.find("broken.xml"), wxString::npos);
    EXPECT_TRUE(Exists(broken));
    EXPECT_EQ(s.recentFileNum, 5);
}

TEST_F(SettingsFileTest, UnreadableFileIsKeptAsideAndReported)
{
    // Five unreadable files: an unclosed element, nesting too deep to parse, deep nesting hidden
    // behind a processing instruction, stray end tags followed by deep nesting, and 33 MiB of
    // spaces, which is 34,603,008 bytes.
    const std::string cases[] = {
        "<settings><options></settings>",
        // Far deeper than the parser's recursion could take.
        std::string("<settings>") + Repeat("<a>", 200000),
        // ... also behind markup the parser ends sooner than a quick count would:
        // such a file crashed every start before it could be kept aside.
        "<?xml version=\"1.0\"?>\n<?x>" + Repeat("<a>", 60000) + "?>\n<settings/>\n",
        Repeat("</x>", 60000) + "<settings>" + Repeat("<a>", 60000),
        // Larger than any settings file the editor writes.
        "<settings>" + std::string(33u * 1024 * 1024, ' ') + "</settings>",
    };
    for (const std::string& bytes : cases) {
        WriteFile("home/.config/Quillet Editor/settings.xml", bytes);
        // Removes any .bad copy from the previous case, so the copy checked below belongs to this
        // case.
        std::remove((SettingsPath() + ".bad").c_str());
        CAppSettings s;
        // A value differing from the default shows that a failed load leaves the object's options
        // untouched.
        s.recentFileNum = 3;
        SettingsLoadResult result = LoadSettings(&s);
        EXPECT_FALSE(result.loaded);
        EXPECT_TRUE(result.keptAsBad);
        EXPECT_NE(result.message.find("settings.xml.bad"), wxString::npos) << result.message;
        // The .bad copy holds exactly the bytes that could not be read.
        EXPECT_EQ(ReadFile(SettingsPath() + ".bad"), bytes);
        EXPECT_EQ(s.recentFileNum, 3);
        // The five default association groups are present after the failed load.
        EXPECT_EQ(s.fileAssoGroups.size(), 5u);
        // A fresh file of defaults takes its place; the kept copy is untouched.
        EXPECT_TRUE(result.wroteDefaults);
        TiXmlDocument doc = Parse(SettingsPath());
        EXPECT_TRUE(doc.RootElement()->FirstChildElement("options"));
    }
}

namespace {

// Runs `work` in a child process and returns its exit code, or -1 when the child
// was still running after `deadline` or grew past `maxBytes` of memory (it is
// then killed): a read that waits for ever, or takes in an endless file.
int RunBounded(const std::function<int()>& work, std::chrono::seconds deadline, long maxBytes)
{
    // The child runs `work` and leaves with _exit, passing its return value as the exit status. A
    // crash or a hang in the child cannot take the test process down.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work());
    // The deadline is measured on the steady clock, so changes to the wall clock do not move it.
    const auto end = std::chrono::steady_clock::now() + deadline;
    // /proc/<pid>/statm counts in pages, so the page size turns the resident count into bytes.
    const long page = ::sysconf(_SC_PAGESIZE);
    for (;;) {
        int status = 0;
        // WNOHANG polls without blocking. A child that ended by a signal returns -1, the same as a
        // killed one.
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        long size = 0, resident = 0;
        // Reads the total and resident page counts. If the file cannot be read, both stay 0 and
        // only the deadline applies.
        std::ifstream("/proc/" + std::to_string(child) + "/statm") >> size >> resident;
        // Past the deadline or over the memory bound, the child is killed, then reaped so it does
        // not linger as a zombie.
        if (std::chrono::steady_clock::now() > end || resident * page > maxBytes) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        ::usleep(20000);
    }
}

}  // namespace

// A settings.xml that is no file to read (a FIFO no one writes, a link to an
// endless device) neither stops the start nor eats the memory: it is refused at
// once and kept aside like a file that does not parse.
TEST_F(SettingsFileTest, SettingsThatAreNoRegularFileAreKeptAsideAtOnce)
{
    // Each case names the kind of non-regular file and makes it at the settings path.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); }},
        {"folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = SettingsPath();
        // remove_all clears what the previous case left, a folder included; for a symbolic link it
        // removes the link, not its target.
        std::filesystem::remove_all(path);
        std::filesystem::remove_all(path + ".bad");
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        c.make(path);
        // The child process cannot share memory with the test, so the load's message comes back
        // through a file. The stream is a temporary, closed before the lambda returns and the
        // child exits.
        const std::string messageFile = Path("message.txt");
        const int code = RunBounded(
            [&]() {
                CAppSettings s;
                SettingsLoadResult result = LoadSettings(&s);
                std::ofstream(messageFile) << result.message.utf8_string();
                // Exit code 0 only when the load failed, kept the entry aside and wrote defaults;
                // any other outcome gives 3.
                return !result.loaded && result.keptAsBad && result.wroteDefaults ? 0 : 3;
            },
            std::chrono::seconds(120), 2L << 30);
        ASSERT_EQ(code, 0);
        const std::string message = ReadFile(messageFile);
        EXPECT_NE(message.find("settings.xml.bad"), std::string::npos) << message;
        EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
        struct stat kept;
        // lstat examines the kept entry itself. A link, FIFO or folder moved aside must still be
        // what it was, not a regular file.
        ASSERT_EQ(::lstat((path + ".bad").c_str(), &kept), 0);
        EXPECT_FALSE(S_ISREG(kept.st_mode));
        // A fresh file of defaults takes its place.
        TiXmlDocument doc = Parse(path);
        EXPECT_TRUE(doc.RootElement()->FirstChildElement("options"));
    }
}

TEST_F(SettingsFileTest, SaveViewSettingsReplacesOnlyItsElements)
{
    // The file has two displays elements and a custom element that the save must not touch.
    WriteSettings(
        "<options version=\"020502\"><systemGeneral recentFileNum=\"7\"/></options>"
        "<displays><view/></displays><displays/><custom keep=\"yes\"> text  kept </custom>");
    CAppSettings s;
    LoadSettings(&s);
    // An all-blank favourite is expected to be dropped, and one with surrounding spaces to be
    // saved trimmed.
    s.favorites = {"/a", "   ", " /b "};
    s.wrapFile = 1;
    ASSERT_TRUE(s.SaveViewSettings());
    // A second save must not add elements; the counts below show one displays element, with the
    // duplicate gone.
    ASSERT_TRUE(s.SaveViewSettings());

    TiXmlDocument doc = Parse(SettingsPath());
    TiXmlElement* root = doc.RootElement();
    std::map<std::string, int> counts;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
        ++counts[e->Value()];
    EXPECT_EQ(counts, (std::map<std::string, int>{{"options", 1}, {"displays", 1}, {"favorites", 1},
                                                   {"startupWindowPlacement", 1}, {"margins", 1}, {"custom", 1}}));
    EXPECT_STREQ(root->FirstChildElement("options")->FirstChildElement("systemGeneral")->Attribute("recentFileNum"),
                 "7");
    // The custom element's text keeps its spaces exactly.
    EXPECT_STREQ(root->FirstChildElement("custom")->GetText(), " text  kept ");
    std::vector<std::string> links;
    for (TiXmlElement* f = root->FirstChildElement("favorites")->FirstChildElement(); f; f = f->NextSiblingElement())
        links.push_back(f->Attribute("link"));
    EXPECT_EQ(links, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_STREQ(root->FirstChildElement("displays")->FirstChildElement("view")->Attribute("wrapFile"), "1");
    // Lines end with a line feed only; no carriage return is written.
    EXPECT_EQ(ReadFile(SettingsPath()).find('\r'), std::string::npos);
}

TEST_F(SettingsFileTest, SettingsKeptBehindALinkAreWrittenThroughIt)
{
    // A settings file kept elsewhere (with the user's other dotfiles) and linked in.
    const std::string target = WriteFile("dotfiles/settings.xml", "<settings><custom keep=\"yes\"/></settings>");
    std::filesystem::create_directories(std::filesystem::path(SettingsPath()).parent_path());
    // settings.xml is a symbolic link to the file in dotfiles.
    std::filesystem::create_symlink(target, SettingsPath());
    CAppSettings s;
    LoadSettings(&s);
    s.wrapFile = 1;
    ASSERT_TRUE(s.SaveViewSettings());
    // After the save, the link is still a link, and the target holds both its old custom element
    // and the new view value.
    EXPECT_TRUE(std::filesystem::is_symlink(SettingsPath()));
    const std::string text = ReadFile(target);
    EXPECT_NE(text.find("keep=\"yes\""), std::string::npos) << text;
    EXPECT_NE(text.find("wrapFile=\"1\""), std::string::npos) << text;
}

// The writer adds no XML declaration and keeps one the file has; a byte-order
// mark is written only when the file read had one.
TEST_F(SettingsFileTest, WriterAddsNoDeclarationAndKeepsTheFilesOwn)
{
    const struct {
        std::string before;
        // The start of each row shows where the written view settings go: first in a new file,
        // after existing elements otherwise.
        std::string start;   // the file's first bytes after a save
    } rows[] = {
        {"", "<settings>\n    <displays version=\"020502\">\n        <view "},
        {"<settings><custom a=\"1\" /></settings>", "<settings>\n    <custom a=\"1\" />\n    <displays "},
        {"<?xml version=\"1.0\" ?>\n<settings />", "<?xml version=\"1.0\" ?>\n<settings>\n    <displays "},
        {"\xEF\xBB\xBF<settings />", "\xEF\xBB\xBF<settings>\n    <displays "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.before);
        // Removes the file, so the empty row starts with no settings.xml at all.
        std::remove(SettingsPath().c_str());
        if (!row.before.empty())
            WriteFile("home/.config/Quillet Editor/settings.xml", row.before);
        CAppSettings s;
        ASSERT_TRUE(s.SaveViewSettings());
        const std::string bytes = ReadFile(SettingsPath());
        EXPECT_EQ(bytes.substr(0, row.start.size()), row.start);
        // Searching from offset 1 allows a declaration only at the very start, so a declaration is
        // never written a second time.
        EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos);
        // Twelve characters: the closing root tag and one line feed.
        EXPECT_EQ(bytes.substr(bytes.size() - 12), "</settings>\n");
    }
}

TEST_F(SettingsFileTest, FailedWritesKeepTheOldFileAndAreReported)
{
    CAppSettings s;
    LoadSettings(&s);
    const std::string before = ReadFile(SettingsPath());
    s.showLineNumber = true;
    wxString error;
    {
        // The size limit holds only inside this scope, so the reads after it work normally.
        qtest::ScopedFileSizeLimit full(16);
        EXPECT_FALSE(s.SaveViewSettings(&error));
    }
    EXPECT_NE(error.find("settings.xml"), wxString::npos) << error;
    // The failed save reports an error that names settings.xml and leaves the file's old bytes in
    // place.
    EXPECT_EQ(ReadFile(SettingsPath()), before);

    // First run on a full disk: the editor goes on with its defaults and says why.
    std::remove(SettingsPath().c_str());
    CAppSettings fresh;
    SettingsLoadResult result;
    {
        qtest::ScopedFileSizeLimit full(16);
        // A first run under the size limit cannot write the defaults, so wroteDefaults is false.
        // The write error is kept, and the message mentions saving settings.
        result = LoadSettings(&fresh);
    }
    EXPECT_FALSE(result.wroteDefaults);
    EXPECT_FALSE(result.writeError.empty());
    EXPECT_NE(result.message.find("saving settings"), wxString::npos);
    // The settings object still holds the defaults, recentFileNum 16 among them.
    EXPECT_EQ(fresh.recentFileNum, 16);
}

TEST_F(SettingsFileTest, SaveSettingsElementStartsARootWhenThereIsNone)
{
    // The file has a declaration and a root that is not settings.
    WriteFile("home/.config/Quillet Editor/settings.xml", "<?xml version=\"1.0\" ?><other/>");
    TiXmlElement options("options");
    options.SetAttribute("version", GetSettingsVersion().utf8_string());
    // Saves one element on its own into settings.xml.
    ASSERT_TRUE(SaveSettingsElement(options));
    TiXmlDocument doc = Parse(SettingsPath());
    // The declaration and the foreign root stay; a settings root is added after them.
    EXPECT_TRUE(doc.FirstChild()->ToDeclaration());
    TiXmlElement* settingsRoot = doc.FirstChildElement("settings");
    ASSERT_TRUE(settingsRoot);
    EXPECT_TRUE(doc.FirstChildElement("other"));
    EXPECT_STREQ(settingsRoot->FirstChildElement("options")->Attribute("version"), "020502");
}

TEST_F(SettingsFileTest, ImportedCtagsProgramIsTakenOnlyWhenTheUserAgrees)
{
    // The scripted box records each question in `asked` and answers from `answers` in order.
    ScriptedMessageBox box;
    CAppSettings s;
    LoadSettings(&s);
    const wxString before = s.executionPath;
    std::string import = WriteFile("import.xml", "<settings><options><ctagsGeneral executionPath=\"/tmp/not-ctags\" "
                                                 "parameter=\"-R\"/></options></settings>");
    struct Case {
        int answer;  // button chosen: 0 use, 1 keep, -1 box closed
        bool taken;
    };
    // Declining, closing the box and agreeing are tried in that order. Only agreeing takes the
    // imported program; the other ctags values are taken in every case.
    for (const Case& c : {Case{1, false}, Case{-1, false}, Case{0, true}}) {
        // The program is reset before each import, so each case asks about a program that differs
        // from the current one.
        s.executionPath = before;
        box.asked.clear();
        box.answers = {c.answer};
        LoadSettings(&s, wxString::FromUTF8(import.c_str()), true);
        ASSERT_EQ(box.asked.size(), 1u);
        EXPECT_NE(box.asked[0].text.Find("/tmp/not-ctags"), wxNOT_FOUND);
        EXPECT_EQ(s.executionPath, c.taken ? wxString("/tmp/not-ctags") : before) << c.answer;
        EXPECT_EQ(s.parameter, "-R");
    }

    // The same program as now, and the user's own settings.xml, ask nothing.
    box.asked.clear();
    LoadSettings(&s, wxString::FromUTF8(import.c_str()), true);
    WriteFile(SettingsPath(), "<settings><options><ctagsGeneral executionPath=\"/opt/ctags\"/></options></settings>");
    LoadSettings(&s);
    EXPECT_TRUE(box.asked.empty());
    EXPECT_EQ(s.executionPath, "/opt/ctags");
}
