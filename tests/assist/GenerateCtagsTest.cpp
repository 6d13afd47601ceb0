// The Generate Ctags File dialog, run by the frame's menu command with the real
// ctags program over a folder of the sandbox.
#include "core/CommandIds.h"
#include "core/XmlFile.h"
#include "languages/DlgGenerateCtags.h"
#include "tests/assist/AssistFixture.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dir.h>
#include <wx/textctrl.h>

#include <functional>

namespace assisttest {
namespace {

// Fixture that opens the Generate Ctags File dialog through the main frame's menu command, with a
// modal runner put in place of the real modal loop so that each test works the dialog directly and
// then dismisses it.
class GenerateCtagsTest : public AssistTest {
protected:
    void TearDown() override {
        // The runner is static state of the dialog class; clearing it here keeps a lambda that
        // captured one test's locals by reference from reaching a later test.
        DlgGenerateCtags::SetModalRunner(nullptr);
        AssistTest::TearDown();
    }

    // Runs the menu command; `drive` works the dialog while it is up.
    void Generate(const std::function<void(DlgGenerateCtags&)>& drive) {
        bool ran = false;
        // The lambda holds `ran` and `drive` by reference, so it is only valid while Generate is
        // still on the stack. Returning wxID_CANCEL reports the dialog as dismissed, so any
        // settings stored got there through the pressed button rather than through the dialog's
        // result.
        DlgGenerateCtags::SetModalRunner([&](DlgGenerateCtags& dialog) {
            ran = true;
            EXPECT_EQ(dialog.GetParent(), GetMainFrame());
            EXPECT_EQ(dialog.GetTitle(), "Generate Ctags File");
            drive(dialog);
            return static_cast<int>(wxID_CANCEL);
        });
        wxCommandEvent event(wxEVT_MENU, cmd::ID_GENERATE_CTAGS);
        event.SetEventObject(GetMainFrame());
        GetMainFrame()->ProcessWindowEvent(event);
        // If `ran` is still false, the command never reached the runner, `drive` never ran, and
        // every check inside it would have passed unseen.
        EXPECT_TRUE(ran);
    }
    // Sets the three fields and presses Generate; the output box's text.
    static wxString Press(DlgGenerateCtags& dialog, const std::string& folder, const wxString& program,
                          const wxString& argument) {
        dialog.GetSourceCombo()->SetValue(wxString::FromUTF8(folder));
        dialog.GetProgramEdit()->SetValue(program);
        dialog.GetArgumentEdit()->SetValue(argument);
        // A wxID_OK button event sent straight to the dialog runs its Generate handler in this
        // call, so the output box is read only after the run has finished.
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(press);
        return dialog.GetOutputBox()->GetValue();
    }
    // Names of the files in the user data folder.
    static std::vector<wxString> DataFiles() {
        std::vector<wxString> names;
        wxDir dir(GetAppDataFolder(true));
        wxString name;
        // wxDIR_FILES lists plain files only, so the ".part" checks below see files in the user
        // data folder and skip its subfolders.
        for (bool more = dir.GetFirst(&name, wxString(), wxDIR_FILES); more; more = dir.GetNext(&name))
            names.push_back(name);
        return names;
    }
    static size_t Definitions(const std::string& name) {
        std::vector<TagDefinition*> rows;
        FindDefinitions(GetProjectTags(), name, rows);
        // The rows belong to the caller and are deleted here; only the vector's size is used
        // afterwards, never the deleted pointers.
        for (TagDefinition* r : rows) delete r;
        return rows.size();
    }
};

TEST_F(GenerateCtagsTest, GeneratesTheGlobalTagsWhichDocumentsUseAtOnceAndStoresTheSettings) {
    WriteFile("proj/one.cpp", "int first() { return 1; }\n");
    // An initial tags file that holds only `first`, so finding `second` later shows the dialog's
    // run replaced it.
    GenerateGlobalTags("proj");
    CQuilletEditorView* view = Open(WriteFile("proj/use.cpp", "int x = first();\n"));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Definitions("first"), 1u);

    WriteFile("proj/sub/two.cpp", "int second() { return 2; }\n");
    wxString output;
    Generate([&](DlgGenerateCtags& dialog) {
        // "-R" makes ctags descend into proj/sub, which is the only way two.cpp and its `second`
        // get into the new file.
        output = Press(dialog, Path("proj"), "/usr/bin/ctags", "-R --fields=+n");
    });
    EXPECT_TRUE(output.EndsWith("Ctags file generated.\n\n")) << output;
    // The new file is read at once, even within the cache's probe interval.
    EXPECT_EQ(Definitions("second"), 1u);
    std::vector<TagDefinition*> rows;
    // The same lookup again, this time keeping the row to check the path stored for `second`.
    FindDefinitions(GetProjectTags(), "second", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->path, Path("proj/sub/two.cpp"));
    delete rows[0];
    // No scratch file is left beside the tags file.
    for (const wxString& name : DataFiles()) EXPECT_FALSE(name.Contains(".part")) << name;

    // Stored in the settings and in settings.xml.
    CAppSettings* settings = GetAppSettings();
    EXPECT_EQ(settings->GetCtagsSourceDir(), wxString::FromUTF8(Path("proj")));
    EXPECT_EQ(settings->GetCtagsParameter(), "-R --fields=+n");
    TiXmlDocument doc;
    ASSERT_EQ(app::LoadXmlFile(UserFile("settings.xml"), doc), app::XmlLoadResult::Loaded);
    const TiXmlElement* options = doc.FirstChildElement("settings")->FirstChildElement("options");
    ASSERT_NE(options, nullptr);
    const TiXmlElement* general = options->FirstChildElement("ctagsGeneral");
    ASSERT_NE(general, nullptr);
    EXPECT_STREQ(general->Attribute("sourceDir"), Path("proj").c_str());
    EXPECT_STREQ(general->Attribute("executionPath"), "/usr/bin/ctags");
    EXPECT_STREQ(general->Attribute("parameter"), "-R --fields=+n");
    // With one folder saved, the history element counts one entry and names that folder.
    const TiXmlElement* history = options->FirstChildElement("ctagsSourceDirHistory");
    ASSERT_NE(history, nullptr);
    EXPECT_STREQ(history->Attribute("number"), "1");
    EXPECT_STREQ(history->FirstChildElement("ctagsSourceDir")->Attribute("path"), Path("proj").c_str());
}

TEST_F(GenerateCtagsTest, AFailedRunKeepsTheOldTagsFileAndBadInputRunsNothing) {
    WriteFile("proj/one.cpp", "int first() { return 1; }\n");
    GenerateGlobalTags("proj");
    // The tags file's bytes before the failing runs; every case must leave them exactly as they
    // were.
    const std::string before = ReadFile(UserFile("tags"));
    ASSERT_NE(before.find("first"), std::string::npos);

    struct Case {
        std::string folder;
        wxString program;
        wxString argument;
        const char* last;
    };
    // The cases are a ctags option error, a program path that does not exist, a folder given as
    // the program, and a missing source folder. Each `last` is the text the output box must end
    // with.
    const Case cases[] = {
        {Path("proj"), "/usr/bin/ctags", "-R --no-such-option", "Fail to generate Ctags file."},
        {Path("proj"), wxString::FromUTF8(Path("no-ctags")), "-R", "Invalid Ctags Program Path."},
        {Path("proj"), "/usr/bin", "-R", "Invalid Ctags Program Path."},
        {Path("nowhere"), "/usr/bin/ctags", "-R", "Source Code Directory doesn't exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        wxString output;
        Generate([&](DlgGenerateCtags& dialog) { output = Press(dialog, c.folder, c.program, c.argument); });
        EXPECT_TRUE(output.EndsWith(c.last)) << output;
        // Checked after every case, so a failed run that left a partial or emptied tags file shows
        // up at once.
        EXPECT_EQ(ReadFile(UserFile("tags")), before);
        for (const wxString& name : DataFiles()) EXPECT_FALSE(name.Contains(".part")) << name;
    }
    // ctags' own complaint is shown; rejected input is not stored.
    EXPECT_EQ(GetAppSettings()->GetCtagsParameter(), "-R --no-such-option");
    EXPECT_EQ(GetAppSettings()->GetCtagsSourceDir(), wxString::FromUTF8(Path("proj")));
}

TEST_F(GenerateCtagsTest, TheBrowseButtonIsWideEnoughToShowItsLabel) {
    Generate([](DlgGenerateCtags& dialog) {
        auto* browse = wxDynamicCast(dialog.FindWindow(DlgGenerateCtags::IDC_BROWSE), wxButton);
        ASSERT_NE(browse, nullptr);
        EXPECT_EQ(browse->GetLabel(), "...");
        // The theme's best size for the label fits into the place it was given.
        EXPECT_LE(browse->GetBestSize().x, browse->GetSize().x);
    });
}

TEST_F(GenerateCtagsTest, TheFolderHistoryKeepsNineAndUnchangedTextsAreNotWrittenAgain) {
    Generate([&](DlgGenerateCtags& dialog) {
        // Saves ten folders, /src/f0 to /src/f9. Once f8 fills the ninth slot, f9 takes that last
        // slot in its place, which is why history[7] is f7 and history[8] is f9.
        for (int i = 0; i < 10; ++i) {
            dialog.GetSourceCombo()->SetValue(wxString::Format("/src/f%d", i));
            EXPECT_TRUE(dialog.SaveCtagsSettings());
        }
        const std::vector<wxString>& history = GetAppSettings()->ctagsSourceDirHistory;
        ASSERT_EQ(history.size(), 9u);
        EXPECT_EQ(history[7], "/src/f7");
        EXPECT_EQ(history[8], "/src/f9");   // the tenth replaced the ninth
        // The combo lists f9 first, and f8 is gone from it as well as from the stored history.
        EXPECT_EQ(dialog.GetSourceCombo()->GetString(0), "/src/f9");
        EXPECT_EQ(dialog.GetSourceCombo()->FindString("/src/f8", true), wxNOT_FOUND);
        // Saving again with the unchanged text /src/f9 returns false, since there is nothing to
        // write.
        EXPECT_FALSE(dialog.SaveCtagsSettings());
    });
    TiXmlDocument doc;
    ASSERT_EQ(app::LoadXmlFile(UserFile("settings.xml"), doc), app::XmlLoadResult::Loaded);
    const TiXmlElement* history =
        doc.FirstChildElement("settings")->FirstChildElement("options")->FirstChildElement("ctagsSourceDirHistory");
    ASSERT_NE(history, nullptr);
    // settings.xml holds the same cap of nine as the settings in memory.
    EXPECT_STREQ(history->Attribute("number"), "9");
}

}  // namespace
}  // namespace assisttest
