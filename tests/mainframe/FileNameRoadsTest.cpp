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

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/PrintDocument.h"
#include "languages/DlgGenerateCtags.h"
#include "languages/TagsFileCache.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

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

// Save As of a document whose file's name is not UTF-8 starts on that file
// (the dialog cannot show the name as it is): Save asks about replacing it
// and writes it, no file of the shown name is made, and the tab stays on it.
TEST_F(FileNameRoadsTest, SaveAsStartsOnTheDocumentsOwnFile)
{
    WriteOddTree("old\n");
    SetDocumentPrompt(nullptr);
    qtest::ToolkitMessages messages;
    m_box.answer = 0;
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].shown);
        wxDocument* doc = m_app->OpenDocumentFile(platform::PathFromBytes(m_files[i]));
        qtest::PumpEvents();
        ASSERT_NE(EditorOf(doc), nullptr);
        EditorOf(doc)->GetStc()->AddText("new\n");
        m_box.questions.clear();
        std::string proposed;
        {
            FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::NameBoxFilled(&proposed),
                                      FileChooserScript::Accept()});
            Command(cmd::ID_FILE_SAVE_AS);
            EXPECT_EQ(choose.dialogs, 1);
            ASSERT_FALSE(choose.timedOut) << "the dialog did not save";
        }
        // The name box shows the file as the list does, or as the messages do
        // while the folder is still being read.
        const std::string listed = fs::path(FileChooserScript::ShownPath(m_files[i])).filename().string();
        EXPECT_TRUE(proposed == listed || proposed == names[i].shown) << proposed;
        EXPECT_EQ(m_box.questions,
                  std::vector<wxString>{"\"" + Shown(names[i].shown) + "\" already exists.\nDo you want to replace it?"});
        EXPECT_EQ(platform::PathBytes(doc->GetFilename()), m_files[i]);
        EXPECT_EQ(doc->GetTitle(), Shown(names[i].shown));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(ReadFile(m_files[i]), "new\nold\n");
        EXPECT_EQ(NamesIn(Path("odd")).size(), names.size() + 1);
    }
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}

// Export of a document whose file's name is not UTF-8 proposes the
// document's name with the format's extension as the dialog can show it, and
// writes the file of the document's own name; a second export asks about
// replacing that file.
TEST_F(FileNameRoadsTest, ExportProposesTheDocumentsOwnName)
{
    WriteOddTree("exported text\n");
    qtest::ToolkitMessages messages;
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    const struct {
        int command;
        std::string extension;
    } formats[] = {{cmd::ID_EXPORT_RTF, ".rtf"}, {cmd::ID_EXPORT_HTML, ".html"}, {cmd::ID_EXPORT_XML, ".xml"}};
    // The name without its extension, as bytes and as shown.
    auto stem = [](const std::string& name) { return name.substr(0, name.rfind('.')); };
    std::set<std::string> expected = NamesIn(Path("odd"));
    for (size_t i = 0; i < names.size(); ++i) {
        const auto& format = formats[i % 3];
        SCOPED_TRACE(names[i].shown + format.extension);
        wxDocument* doc = m_app->OpenDocumentFile(platform::PathFromBytes(m_files[i]));
        qtest::PumpEvents();
        ASSERT_NE(EditorOf(doc), nullptr);
        const std::string target = Path("odd/") + stem(names[i].name) + format.extension;
        for (int round = 0; round < (i == 0 ? 2 : 1); ++round) {
            m_box.questions.clear();
            m_box.answer = 0;
            std::string proposed;
            {
                FileChooserScript choose({FileChooserScript::Shown(), FileChooserScript::NameBoxFilled(&proposed),
                                          FileChooserScript::Accept()});
                Command(format.command);
                EXPECT_EQ(choose.dialogs, 1);
                ASSERT_FALSE(choose.timedOut) << "the dialog did not take the name";
            }
            if (round == 0) {
                EXPECT_EQ(proposed, stem(names[i].shown) + format.extension);
                EXPECT_EQ(m_box.questions, std::vector<wxString>());
            } else {
                EXPECT_EQ(m_box.questions,
                          std::vector<wxString>{"\"" + Shown(stem(names[i].shown) + format.extension) +
                                                "\" already exists.\nDo you want to replace it?"});
            }
            expected.insert(stem(names[i].name) + format.extension);
            EXPECT_EQ(NamesIn(Path("odd")), expected);
            EXPECT_NE(ReadFile(target).find("exported"), std::string::npos) << ReadFile(target);
        }
    }
    EXPECT_EQ(Complaints(messages), std::vector<std::string>());
}

// What the system clipboard holds as text, read as a program that pastes
// reads it.
std::string ClipboardText()
{
    gchar* text = gtk_clipboard_wait_for_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    const std::string held = text ? text : "";
    g_free(text);
    return held;
}

// The file a file manager or a file dialog's location box opens for a
// pasted text, as the system names it.
std::string FileOfPastedText(const std::string& text)
{
    GFile* file = g_file_parse_name(text.c_str());
    gchar* path = g_file_get_path(file);
    const std::string named = path ? path : "";
    g_free(path);
    g_object_unref(file);
    return named;
}

// Every text that names a document's file whose name is not UTF-8 shows it
// one way, with U+FFFD for each byte that is no text, as the title does: the
// reload and trash questions, the question about a change made outside, and
// the printed header's full path. Copy File Path to Clipboard gives a text
// that a file manager takes back to the same file; a name that is text goes
// as it is.
TEST_F(FileNameRoadsTest, MessagesShowAndTheClipboardNamesTheFile)
{
    WriteOddTree("old\n");
    const std::vector<qtest::ByteName>& names = qtest::NamesThatAreNotUtf8();
    const std::string plain = WriteFile("odd/plain caf\xC3\xA9.txt", "old\n");
    CAppSettings& settings = *GetAppSettings();
    settings.printHeaders[0].enabled = true;
    settings.printHeaders[0].text = "[%f]";
    settings.printHeaders[2].enabled = true;
    settings.printHeaders[2].text = "{%n}";
    for (size_t i = 0; i <= names.size(); ++i) {
        const std::string file = i < names.size() ? m_files[i] : plain;
        const std::string shownPath = i < names.size() ? Path("odd/") + names[i].shown : plain;
        const std::string shownName = shownPath.substr(shownPath.rfind('/') + 1);
        SCOPED_TRACE(shownPath);
        auto* doc = wxDynamicCast(m_app->OpenDocumentFile(platform::PathFromBytes(file)), CQuilletEditorDoc);
        qtest::PumpEvents();
        ASSERT_NE(EditorOf(doc), nullptr);
        EXPECT_EQ(doc->GetTitle(), Shown(shownName));

        // On the clipboard: a text that names the file.
        Command(cmd::ID_COPY_FILE_PATH);
        const std::string copied = ClipboardText();
        EXPECT_EQ(FileOfPastedText(copied), file) << copied;
        if (i == names.size())
            EXPECT_EQ(copied, file);
        else
            EXPECT_EQ(copied.rfind("file:///", 0), 0u) << copied;

        m_box.answer = 1;  // Cancel
        m_box.questions.clear();
        Command(cmd::ID_FILE_RELOAD);
        Command(cmd::ID_FILE_DELETE);
        EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Are you sure to reload\n" + Shown(shownPath) + " ?",
                                                          "Move file \"" + Shown(shownPath) + "\" to the Trash?"}));
        EXPECT_TRUE(fs::exists(file));

        // A change made outside: the question names the file.
        m_framePrompt.questions.clear();
        m_framePrompt.answer = wxID_NO;
        std::ofstream(file, std::ios::app | std::ios::binary) << "outside\n";
        const auto later = fs::last_write_time(file) + std::chrono::seconds(2);
        fs::last_write_time(file, later);
        Frame()->CheckFileChanges();
        ASSERT_TRUE(qtest::PumpUntil([this] { return !Frame()->IsCheckingFiles(); }));
        qtest::PumpEvents();
        ASSERT_EQ(m_framePrompt.questions.size(), 1u);
        EXPECT_EQ(m_framePrompt.questions[0],
                  "Warning: The file has been modified externally.\n" + Shown(shownPath));

        // The printed header: the full path and the name as the title shows them.
        const std::string pdf = Path("header.pdf");
        std::string error;
        ASSERT_TRUE(editor::PrintToPdfFile(EditorOf(doc)->GetCtrl(), doc->GetUserReadableName(), doc->GetFilename(),
                                           pdf, &error))
            << error;
        wxArrayString output, errors;
        ASSERT_EQ(wxExecute(wxString::Format("pdftotext -layout \"%s\" -", Shown(pdf)), output, errors,
                            wxEXEC_SYNC | wxEXEC_NODISABLE),
                  0)
            << wxJoin(errors, '\n');
        const std::string page = wxJoin(output, '\n').utf8_string();
        EXPECT_NE(page.find("[" + shownPath + "]"), std::string::npos) << page;
        EXPECT_NE(page.find("{" + shownName + "}"), std::string::npos) << page;
        doc->GetDocumentManager()->CloseDocument(doc, true);
        qtest::PumpEvents();
    }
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
