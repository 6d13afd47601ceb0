// Names of files and folders that are not UTF-8 on every road a user takes to
// them, in the toolkit's own dialogs: the folder of Find in Files and Replace
// All chosen with "...", Save As into such a folder and over such a file,
// Export, and Import and Export of the settings. Each file is the file the
// system names, each name is shown with the replacement character for every
// byte that is no text, and nothing is written under another name.
#include "tests/mainframe/FileChooserScript.h"
#include "tests/options/OptionsFixture.h"
#include "tests/searchui/SearchUiFixture.h"
#include "tests/support/ToolkitMessages.h"

#include "editor/DocEnumeration.h"
#include "languages/DlgGenerateCtags.h"
#include "languages/TagsFileCache.h"
#include "platform/FileNames.h"

#include <wx/button.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Every name of a folder, as the system has them.
std::set<std::string> NamesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

wxString Shown(const std::string& utf8) { return wxString::FromUTF8(utf8.c_str()); }

// What the toolkit printed, less what the chooser says of itself whatever
// the names on a busy machine: that an icon it looked up in the background
// came back for a folder button of a dialog already closed.
std::vector<std::string> Complaints(const qtest::ToolkitMessages& messages)
{
    std::vector<std::string> lines;
    for (const std::string& line : messages.Collected())
        if (line.find("invalid unclassed pointer in cast to 'GtkImage'") == std::string::npos &&
            line.find("gtk_image_set_from_gicon: assertion") == std::string::npos)
            lines.push_back(line);
    return lines;
}

}  // namespace

class FileNameRoadsTest : public SearchUiTest {
protected:
    // The six names in "odd/" and a plain file in a folder whose name is not
    // UTF-8, each holding `text`.
    void WriteOddTree(const std::string& text)
    {
        for (const auto& n : qtest::NamesThatAreNotUtf8())
            m_files.push_back(WriteFile("odd/" + n.name, text));
        m_files.push_back(WriteFile("odd/d\xE9ir/plain.txt", text));
    }
    // The folder chosen with the "..." button of the dialog's page `page`, in
    // the toolkit's folder dialog, as the user picks it there.
    void BrowseTo(TovDlgFindPage* page, const std::string& folder)
    {
        FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::Pick(folder),
                                  FileChooserScript::Accept()});
        wxCommandEvent click(wxEVT_BUTTON, page->BrowseButton()->GetId());
        click.SetEventObject(page->BrowseButton());
        page->BrowseButton()->ProcessWindowEvent(click);
        qtest::PumpEvents();
        EXPECT_EQ(choose.dialogs, 1);
        EXPECT_FALSE(choose.timedOut) << "the folder dialog did not take " << folder;
    }
    std::vector<std::string> m_files;
};

// Find All over a folder chosen in the folder dialog searches every file of
// it, in a sub-folder whose name is not UTF-8 too; each row shows the name
// with U+FFFD for each byte that is no text and leads to that file.
TEST_F(FileNameRoadsTest, FindInFilesSearchesAndShowsEveryFile)
{
    WriteOddTree("a needle here\n");
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    std::vector<std::string> shown;
    for (const auto& n : names)
        shown.push_back(Path("odd/") + n.shown);
    shown.push_back(Path("odd/d\xEF\xBF\xBDir/plain.txt"));
    struct Case {
        std::string folder;
        size_t first;  // the files of m_files, and so of `shown`, under it
    } cases[] = {{Path("odd"), 0}, {Path("odd/d\xE9ir"), names.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        qtest::ToolkitMessages messages;
        Command(cmd::ID_FIND);
        DlgFindText* page = FindPage();
        ASSERT_NE(page, nullptr);
        page->FindWhatBox()->ChangeValue("needle");
        page->OnFindWhatChanged();
        page->IncludeSubfoldersBox()->SetValue(true);
        BrowseTo(page, c.folder);
        EXPECT_EQ(platform::PathBytes(page->LookInBox()->GetValue()), c.folder);
        FindAll(page);

        std::vector<std::string> rows, expected, opened, files;
        for (long row = 0; Pane() && row < Pane()->GetRowCount(); ++row) {
            const OutputSearchLine record = Pane()->GetRecord(row);
            if (record.lineKind != OutputSearchLine::kHit)
                continue;
            rows.push_back(Pane()->GetRowText(row).utf8_string());
            files.push_back(platform::PathBytes(record.filePath));
        }
        for (size_t i = c.first; i < m_files.size(); ++i)
            expected.push_back("\"" + shown[i] + "\"(1,3):a needle here");
        std::sort(rows.begin(), rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected);
        std::sort(files.begin(), files.end());
        std::vector<std::string> under(m_files.begin() + static_cast<long>(c.first), m_files.end());
        std::sort(under.begin(), under.end());
        EXPECT_EQ(files, under);
        EXPECT_EQ(Complaints(messages), std::vector<std::string>());
    }
    // A double-click on a row opens the file it names, shown as the row shows it.
    const long last = Pane()->GetRowCount() - 2;
    const OutputSearchLine record = Pane()->GetRecord(last);
    ASSERT_EQ(record.lineKind, OutputSearchLine::kHit);
    DoubleClickRow(last);
    ASSERT_TRUE(qtest::PumpUntil([&] { return !Documents().empty(); }));
    EXPECT_EQ(platform::PathBytes(Documents().back()->GetFilename()), platform::PathBytes(record.filePath));
    EXPECT_EQ(Documents().back()->GetTitle(), "plain.txt");
}

// Replace All over a folder chosen in the folder dialog rewrites every file
// of it, and writes no other.
TEST_F(FileNameRoadsTest, ReplaceAllOverAFolderRewritesEveryFile)
{
    WriteOddTree("a needle here\n");
    qtest::ToolkitMessages messages;
    Command(cmd::ID_REPLACE);
    DlgReplace* page = ReplacePage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("needle");
    page->ReplaceWithBox()->ChangeValue("pin");
    page->OnFindWhatChanged();
    page->IncludeSubfoldersBox()->SetValue(true);
    BrowseTo(page, Path("odd"));
    m_framePrompt.answer = wxID_YES;
    page->OnReplaceAll();
    qtest::PumpEvents();
    for (const std::string& file : m_files)
        EXPECT_EQ(ReadFile(file), "a pin here\n") << file;
    EXPECT_EQ(NamesIn(Path("odd")).size(), qtest::NamesThatAreNotUtf8().size() + 1);
    EXPECT_EQ(NamesIn(Path("odd/d\xE9ir")), std::set<std::string>{"plain.txt"});
    EXPECT_EQ(m_framePrompt.reports, std::vector<wxString>{"7 occurrence(s) replaced."});
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}

// Save As in the toolkit's dialog: into a folder whose name is not UTF-8 the
// file is written there and the tab takes its name; over each of the six
// names, picked in the list, that file is replaced once the user says so, and
// no other is made.
TEST_F(FileNameRoadsTest, SaveAsWritesTheFileChosenInTheDialog)
{
    WriteOddTree("old\n");
    SetDocumentPrompt(nullptr);
    qtest::ToolkitMessages messages;
    const std::string folder = Path("odd/d\xE9ir");
    m_box.answer = 0;

    Command(cmd::ID_FILE_NEW);
    ASSERT_EQ(Documents().size(), 1u);
    wxDocument* doc = Documents()[0];
    EditorOf(doc)->GetStc()->AddText("new\n");
    {
        FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::GoTo(folder),
                                  FileChooserScript::Accept()});
        Command(cmd::ID_FILE_SAVE_AS);
        EXPECT_EQ(choose.dialogs, 1);
        ASSERT_FALSE(choose.timedOut) << "the dialog did not save";
    }
    EXPECT_FALSE(doc->IsModified());
    const std::string written = platform::PathBytes(doc->GetFilename());
    EXPECT_EQ(written.substr(0, folder.size() + 1), folder + "/");
    EXPECT_EQ(ReadFile(written), "new\n");
    EXPECT_EQ(NamesIn(folder).size(), 2u);
    EXPECT_EQ(doc->GetTitle(), wxString::FromUTF8(fs::path(written).filename().string()));

    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    std::string text = "new\n";
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].shown);
        EditorOf(doc)->GetStc()->AddText("more\n");
        text += "more\n";
        m_box.questions.clear();
        {
            FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::Pick(m_files[i]),
                                      FileChooserScript::Accept()});
            Command(cmd::ID_FILE_SAVE_AS);
            ASSERT_FALSE(choose.timedOut) << "the dialog did not save";
        }
        EXPECT_EQ(m_box.questions,
                  std::vector<wxString>{"\"" + Shown(names[i].shown) + "\" already exists.\nDo you want to replace it?"});
        EXPECT_EQ(platform::PathBytes(doc->GetFilename()), m_files[i]);
        EXPECT_EQ(doc->GetTitle(), Shown(names[i].shown));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(ReadFile(m_files[i]), text);
        EXPECT_EQ(NamesIn(Path("odd")).size(), names.size() + 1);
    }
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}

// Export to HTML into a folder whose name is not UTF-8 writes the file there.
TEST_F(FileNameRoadsTest, ExportWritesIntoTheFolderChosenInTheDialog)
{
    WriteOddTree("old\n");
    qtest::ToolkitMessages messages;
    const std::string folder = Path("odd/d\xE9ir");
    ASSERT_NE(Open(WriteFile("page.txt", "exported text\n")), nullptr);
    {
        FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::GoTo(folder),
                                  FileChooserScript::Accept()});
        Command(cmd::ID_EXPORT_HTML);
        EXPECT_EQ(choose.dialogs, 1);
        ASSERT_FALSE(choose.timedOut) << "the dialog did not take the folder";
    }
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"page.html", "plain.txt"}));
    EXPECT_NE(ReadFile(folder + "/page.html").find("exported text"), std::string::npos);
    EXPECT_EQ(m_box.questions, std::vector<wxString>());
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}

// Generate Ctags File over a folder chosen with its "..." button in the
// folder dialog: ctags runs there, and each definition names its file as the
// system does.
TEST_F(FileNameRoadsTest, GenerateCtagsRunsInTheFolderChosenInTheDialog)
{
    const std::string file = WriteFile("d\xE9ir/caf\xE9.cpp", "int first() { return 1; }\n");
    wxString output;
    bool ran = false;
    DlgGenerateCtags::SetModalRunner([&](DlgGenerateCtags& dialog) {
        ran = true;
        FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::Pick(Path("d\xE9ir")),
                                  FileChooserScript::Accept()});
        wxWindow* browse = dialog.FindWindow(DlgGenerateCtags::IDC_BROWSE);
        EXPECT_NE(browse, nullptr);
        if (browse) {
            wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
            click.SetEventObject(browse);
            browse->ProcessWindowEvent(click);
        }
        EXPECT_FALSE(choose.timedOut);
        EXPECT_EQ(platform::PathBytes(dialog.GetSourceCombo()->GetValue()), Path("d\xE9ir"));
        dialog.GetProgramEdit()->SetValue("/usr/bin/ctags");
        dialog.GetArgumentEdit()->SetValue("-R --fields=+n");
        wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
        dialog.ProcessWindowEvent(press);
        output = dialog.GetOutputBox()->GetValue();
        return static_cast<int>(wxID_CANCEL);
    });
    Command(cmd::ID_GENERATE_CTAGS);
    DlgGenerateCtags::SetModalRunner(nullptr);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(output.EndsWith("Ctags file generated.\n\n")) << output;
    // A document of the folder takes the tags.
    ASSERT_NE(m_app->OpenDocumentFile(platform::PathFromBytes(file)), nullptr);
    qtest::PumpEvents();
    std::vector<TagDefinition*> rows;
    FindDefinitions(GetProjectTags(), "first", rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->path, file);
    for (TagDefinition* row : rows)
        delete row;
}

class FileNameSettingsTest : public OptionsTest {};

// The settings are exported into a folder whose name is not UTF-8 and over a
// file whose name is not; a file of such a name is imported.
TEST_F(FileNameSettingsTest, ExportAndImportTakeTheFileChosenInTheDialog)
{
    qtest::ToolkitMessages messages;
    const std::string folder = Path("d\xE9ir");
    const std::string file = WriteFile("s\xE9t.xml", "old\n");
    WriteFile("d\xE9ir/plain.txt", "plain\n");
    m_box.answer = 0;  // the current settings are saved first, and the file replaced
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        {
            FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::GoTo(folder),
                                      FileChooserScript::Accept()});
            Press(&dialog, dialog.GetExportButton());
            EXPECT_FALSE(choose.timedOut);
        }
        {
            FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::Pick(file),
                                      FileChooserScript::Accept()});
            Press(&dialog, dialog.GetExportButton());
            EXPECT_FALSE(choose.timedOut);
        }
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
    const std::string saved = SettingsText();
    EXPECT_EQ(ReadFile(folder + "/settings.xml"), saved);
    EXPECT_EQ(ReadFile(file), saved);
    EXPECT_EQ(NamesIn(Root()).count("s\xEF\xBF\xBDt.xml (invalid encoding)"), 0u);

    std::string text = saved;
    const size_t at = text.find("tabWidth=\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, text.find('"', at + 10) + 1 - at, "tabWidth=\"12\"");
    WriteFile("s\xE9t.xml", text);
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::Pick(file),
                                  FileChooserScript::Accept()});
        Press(&dialog, dialog.GetImportButton());
        EXPECT_FALSE(choose.timedOut);
        EXPECT_TRUE(dialog.IsImported());
        EXPECT_EQ(EditorPage(dialog)->GetItemValue(*EditorPage(dialog)->FindItem("Tab Width")).number, 12);
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Save current setting?", "Save current setting?",
                                                       "\"" + Shown("s\xEF\xBF\xBDt.xml") + "\" already exists.\nDo you want to replace it?"}));
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}
