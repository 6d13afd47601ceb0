// Files changed by other programs: checked when the program is activated again,
// and never written over by a save without asking.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

class FileCheckTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }

    CQuilletEditorDoc* Open(const std::string& path)
    {
        auto* doc = wxDynamicCast(m_app->OpenDocumentFile(wxString::FromUTF8(path)), CQuilletEditorDoc);
        qtest::PumpEvents();
        return doc;
    }
    static std::string Text(CQuilletEditorDoc* doc) { return doc->GetTovView()->GetCtrl().GetTextBytes(); }
    // Another program appends to the file, right away (same second as our write).
    static void AppendOutside(const std::string& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::app | std::ios::binary) << bytes;
    }
    // The user comes back to the program: the frame is activated, and the
    // files are checked.
    void Activate()
    {
        wxActivateEvent event(wxEVT_ACTIVATE, true, Frame()->GetId());
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        WaitForFileCheck();
    }
    void WaitForFileCheck()
    {
        ASSERT_TRUE(qtest::PumpUntil([this] { return !Frame()->IsCheckingFiles(); }));
        qtest::PumpEvents();
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    size_t Asked(const char* start) const
    {
        size_t n = 0;
        for (const wxString& q : m_prompt.questions)
            n += q.StartsWith(start) ? 1 : 0;
        return n;
    }
};

TEST_F(FileCheckTest, AnOutsideAppendIsNeverSavedOverWithoutAsking)
{
    const std::string path = WriteFile("log.txt", "first\n");
    CQuilletEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->GetTovView()->GetStc()->InsertTextRaw(0, "mine ");
    qtest::PumpEvents();
    ASSERT_TRUE(doc->IsModified());

    AppendOutside(path, "outside\n");
    m_prompt.answer = wxID_NO;  // keep my text for now
    Activate();
    ASSERT_EQ(Asked("Warning: The file has been modified externally."), 1u);
    EXPECT_EQ(Text(doc), "mine first\n");

    // Save asks before writing over the other program's line; declined, the
    // file keeps it.
    Command(cmd::ID_FILE_SAVE);
    ASSERT_EQ(Asked("The file \""), 1u);
    EXPECT_EQ(ReadFile(path), "first\noutside\n");
    EXPECT_TRUE(doc->IsModified());

    // Confirmed, the save goes ahead, and the next save asks nothing.
    m_prompt.answer = wxID_YES;
    Command(cmd::ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(path), "mine first\n");
    doc->GetTovView()->GetStc()->InsertTextRaw(0, "+");
    Command(cmd::ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(path), "+mine first\n");
    EXPECT_EQ(Asked("The file \""), 2u);
}

TEST_F(FileCheckTest, ActivationOffersToReloadAChangedFileOnce)
{
    const std::string path = WriteFile("a.c", "int a;\n");
    CQuilletEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);

    Activate();  // nothing changed: nothing asked
    EXPECT_TRUE(m_prompt.questions.empty());

    AppendOutside(path, "int b;\n");
    m_prompt.answer = wxID_NO;
    Activate();
    Activate();  // declined: not asked again until the file changes once more
    EXPECT_EQ(m_prompt.questions.size(), 1u);
    EXPECT_EQ(Text(doc), "int a;\n");

    AppendOutside(path, "int c;\n");
    m_prompt.answer = wxID_YES;
    Activate();
    EXPECT_EQ(m_prompt.questions.size(), 2u);
    EXPECT_EQ(Text(doc), "int a;\nint b;\nint c;\n");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(FileCheckTest, ADeletedFileKeepsItsTextAndIsToldOnce)
{
    const std::string path = WriteFile("gone.txt", "keep me\n");
    CQuilletEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    fs::remove(path);
    Activate();
    Activate();
    ASSERT_EQ(m_prompt.reports.size(), 1u);
    EXPECT_NE(m_prompt.reports[0].Find("deleted or moved"), wxNOT_FOUND);
    EXPECT_EQ(Documents().size(), 1u);
    EXPECT_EQ(Text(doc), "keep me\n");
    // Unsaved now: closing asks, and Save writes the file again without a question.
    EXPECT_TRUE(doc->IsModified());
    Command(cmd::ID_FILE_SAVE);
    EXPECT_EQ(ReadFile(path), "keep me\n");
    EXPECT_TRUE(m_prompt.questions.empty());
}

// The files' states are read off the thread of the windows, so that a slow
// file system never holds the window; what was read is still answered in the
// documents' order. A document closed or renamed meanwhile is left alone, and
// a return to the program during the check makes one more check after it.
// Closing the program during a check neither waits for it nor asks anything.
TEST_F(FileCheckTest, FilesAreReadOffTheWindowThreadAndAnsweredInOrder)
{
    std::vector<std::string> paths;
    std::vector<CQuilletEditorDoc*> docs;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(WriteFile("f" + std::to_string(i) + ".c", "int f" + std::to_string(i) + ";\n"));
        docs.push_back(Open(paths.back()));
        ASSERT_NE(docs.back(), nullptr);
    }
    const size_t read = DiskStampsReadOnMainThread();
    Activate();
    EXPECT_EQ(DiskStampsReadOnMainThread() - read, 0u) << "files read on the thread of the windows";
    EXPECT_TRUE(m_prompt.questions.empty());

    for (int i : {2, 5, 7, 9})
        AppendOutside(paths[i], "int more;\n");
    fs::remove(paths[4]);
    m_prompt.answer = wxID_YES;
    Frame()->CheckFileChanges();
    ASSERT_TRUE(Frame()->IsCheckingFiles());
    docs[5]->GetDocumentManager()->CloseDocument(docs[5], true);
    const std::string renamed = Path("renamed.c");
    fs::rename(paths[9], renamed);
    docs[9]->SetPathName(wxString::FromUTF8(renamed), false);
    AppendOutside(paths[11], "int more;\n");
    Frame()->CheckFileChanges();  // back to the program while the files are read
    WaitForFileCheck();

    // The first check answers in the documents' order; the renamed document
    // is asked about under its new name by the check that follows.
    std::vector<wxString> asked;
    for (const wxString& question : m_prompt.questions)
        asked.push_back(question.AfterLast('\n'));
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0], wxString::FromUTF8(paths[2]));
    EXPECT_EQ(asked[1], wxString::FromUTF8(paths[7]));
    std::sort(asked.begin() + 2, asked.end());
    EXPECT_EQ(asked[2], wxString::FromUTF8(paths[11]));
    EXPECT_EQ(asked[3], wxString::FromUTF8(renamed));
    ASSERT_EQ(m_prompt.reports.size(), 1u);
    EXPECT_NE(m_prompt.reports[0].Find(wxString::FromUTF8(paths[4])), wxNOT_FOUND);
    EXPECT_EQ(Text(docs[2]), "int f2;\nint more;\n");
    EXPECT_EQ(Text(docs[9]), "int f9;\nint more;\n");
    EXPECT_EQ(Text(docs[11]), "int f11;\nint more;\n");

    AppendOutside(paths[3], "int more;\n");
    docs[4]->Modify(false);  // nothing to save at the close
    m_prompt.questions.clear();
    Frame()->CheckFileChanges();
    ASSERT_TRUE(Frame()->IsCheckingFiles());
    Frame()->Close();
    qtest::PumpEvents();
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_TRUE(m_prompt.questions.empty());
}

TEST_F(FileCheckTest, TheViewFollowsTheFilesReadOnlyState)
{
    const std::string path = WriteFile("ro.txt", "x\n");
    CQuilletEditorDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    TovView* view = doc->GetTovView();
    ASSERT_EQ(view->Send(SCI_GETREADONLY), 0);  // SCI_GETREADONLY

    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Activate();
    EXPECT_EQ(view->Send(SCI_GETREADONLY), 1);
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    Activate();
    EXPECT_EQ(view->Send(SCI_GETREADONLY), 0);
    EXPECT_TRUE(m_prompt.questions.empty());
}

namespace {

// Looks at every modal dialog as it opens, then closes it with Escape's id.
class DialogWatch : public wxModalDialogHook {
public:
    DialogWatch() { Register(); }
    ~DialogWatch() override { Unregister(); }
    struct Seen {
        wxString title;
        std::vector<wxString> buttons;
        bool icon = false;  // a picture with pixels stands beside the text
    };
    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        Seen s;
        s.title = dialog->GetTitle();
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* button = wxDynamicCast(child, wxButton))
                s.buttons.push_back(button->GetLabel());
            if (auto* picture = wxDynamicCast(child, wxStaticBitmap))
                s.icon = s.icon || (picture->GetBitmap().IsOk() && picture->GetBitmap().GetWidth() > 0);
        }
        seen.push_back(s);
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

// The real message boxes: the file-changed question carries the program's name
// and its question icon, as does any box without a caption of its own.
TEST_F(FileCheckTest, TheChangedFileQuestionShowsTheProgramsNameAndItsIcon)
{
    const std::string path = WriteFile("seen.txt", "one\n");
    ASSERT_NE(Open(path), nullptr);
    AppendOutside(path, "two\n");
    SetDocumentPrompt(nullptr);
    SetMessageBox(nullptr);
    DialogWatch watch;
    Activate();
    SetDocumentPrompt(&m_prompt);
    SetMessageBox(&m_box);
    ASSERT_EQ(watch.seen.size(), 1u);
    EXPECT_EQ(watch.seen[0].title, "Quillet Editor");
    EXPECT_TRUE(watch.seen[0].icon);
    EXPECT_EQ(watch.seen[0].buttons, (std::vector<wxString>{"Reload", "Cancel"}));
}
