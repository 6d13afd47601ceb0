// Save Files, favourites, permissions and new-association dialogs, driven
// through their controls.
#include "app/SaveModified.h"
#include "controls/DlgNewFileAssociation.h"
#include "controls/EditDialogs.h"
#include "controls/SmallDialogs.h"
#include "controls/TovDlgSave.h"
#include "controls/TovListBox.h"
#include "core/AppSettings.h"
#include "tests/dialogs/DialogFixture.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>

namespace {

// Each test here gets m_frame as the parent for Create, m_box to collect message-box reports, and
// AnswerWith to stand in for modal runs; TearDown clears the runner again.
class EditDialogsTest : public DialogFixture {};

// A document as the save-before-close walk sees it.
class FakeDoc : public ISaveModifiedDocument {
public:
    // remote defaults to false, so a local document needs only title, path and the modified flag.
    FakeDoc(wxString title, wxString path, bool modified, bool remote = false)
        : title(title), path(path), modified(modified), remote(remote)
    {
    }
    bool IsEditorDocument() const override { return true; }
    wxString GetPath() const override { return path; }
    wxString GetTitle() const override { return title; }
    bool IsModified() const override { return modified; }
    bool IsRemote() const override { return remote; }
    // SaveAs goes through Save, so both routes leave the same "save;" entry and the tests cannot
    // tell them apart.
    bool SaveAs() override { return Save(); }
    bool Save() override
    {
        // log keeps every call in the order made; tests compare the whole string, so a document
        // saved once reads exactly "save;".
        log += "save;";
        return true;
    }
    // Marked-not-to-save and closed-without-asking documents leave their own entries, so the tests
    // can check which branch the walk took for each document.
    void MarkNotToSave() override { log += "nosave;"; }
    void CloseWithoutAsking() override { log += "close;"; }

    wxString title, path;
    bool modified, remote;
    wxString log;
};

}  // namespace

// SetRows must come before Create, which builds one row per entry with every row checked. Changes
// to the checks reach GetChecked only through Confirm, except DiscardAll, which clears the result
// directly.
TEST_F(EditDialogsTest, SaveFilesRowsStartCheckedAndTheButtonsSetThem)
{
    TovDlgSave dialog;
    // Captions and paths are parallel vectors: caption i is row i and path i is its tooltip.
    dialog.SetRows({"a.txt", "b.txt", "index.html (remote file)"}, {"/p/a.txt", "/p/b.txt", "/www/index.html"});
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(dialog.GetTitle(), "Save Files");
    wxCheckListBox* list = dialog.GetList();
    ASSERT_EQ(list->GetCount(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(list->IsChecked(i));
    EXPECT_EQ(list->GetString(2), "index.html (remote file)");

    // Unchecking row 1 on the control alone; the following Confirm turns the three rows into
    // {true, false, true}.
    list->Check(1, false);
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_EQ(dialog.GetChecked(), (std::vector<bool>{true, false, true}));
    dialog.DeselectAll();
    dialog.Confirm();
    EXPECT_EQ(dialog.GetChecked(), (std::vector<bool>{false, false, false}));
    dialog.SelectAll();
    dialog.Confirm();
    EXPECT_EQ(dialog.GetChecked(), (std::vector<bool>{true, true, true}));
    // No Confirm follows, yet GetChecked already reads all false.
    dialog.DiscardAll();
    EXPECT_EQ(dialog.GetChecked(), (std::vector<bool>{false, false, false}));
}

// UpdateTooltip returns the row under a point and sets the tooltip to that row's path. A row with
// an empty path, or a point on no row, leaves the text empty.
TEST_F(EditDialogsTest, SaveFilesRowTooltipIsTheFullPath)
{
    TovDlgSave dialog;
    dialog.SetRows({"a.txt", "Untitled1"}, {"/p/a.txt", ""});
    ASSERT_TRUE(dialog.Create(m_frame));
    // Frame and dialog are shown and events pumped so the list has real row geometry for HitTest.
    m_frame->Show();
    dialog.SetSize(dialog.GetSize());
    dialog.Show();
    qtest::PumpEvents();
    wxCheckListBox* list = dialog.GetList();
    // Find a point on each row and one below the last row.
    int rowY[2] = {-1, -1};
    int belowY = -1;
    // Scans down the client area at x = 20, keeping the first y that hits each row and the first y
    // after row 1 that hits nothing.
    for (int y = 0; y < list->GetClientSize().y; ++y) {
        const int row = list->HitTest(wxPoint(20, y));
        if (row >= 0 && row < 2 && rowY[row] < 0)
            rowY[row] = y;
        // belowY is taken only once row 1 has been seen, so an empty strip above row 0 is not
        // mistaken for the space below the rows.
        if (row == wxNOT_FOUND && rowY[1] >= 0) {
            belowY = y;
            break;
        }
    }
    ASSERT_GE(rowY[0], 0);
    ASSERT_GE(rowY[1], 0);
    ASSERT_GE(belowY, 0);
    EXPECT_EQ(dialog.UpdateTooltip(wxPoint(20, rowY[0])), 0);
    EXPECT_EQ(dialog.GetTooltipText(), "/p/a.txt");
    // Untitled1 has an empty path, so its row gives an empty tooltip.
    EXPECT_EQ(dialog.UpdateTooltip(wxPoint(20, rowY[1])), 1);
    EXPECT_EQ(dialog.GetTooltipText(), "");
    // Going back to row 0 first sets a non-empty tooltip, so the empty text after the -1 shows
    // that leaving the rows clears it.
    dialog.UpdateTooltip(wxPoint(20, rowY[0]));
    EXPECT_EQ(dialog.UpdateTooltip(wxPoint(20, belowY)), -1);
    EXPECT_EQ(dialog.GetTooltipText(), "");
    dialog.Hide();
}

TEST_F(EditDialogsTest, CloseWalkRunsTheSaveFilesDialogAndSkipsUnchangedRemoteFiles)
{
    // The real message box with the program's dialogs, as at start-up.
    SetMessageBox(nullptr);
    // From here SaveModifiedDocuments reaches TovDlgSave through the modal runner, which
    // AnswerWith replaces.
    InstallMessageBoxDialogs();
    FakeDoc first("a.txt", wxString::FromUTF8(Path("a.txt")), true);
    FakeDoc second("b.txt", wxString::FromUTF8(Path("b.txt")), true);
    FakeDoc remoteChanged("index.html", "/www/index.html", true, true);
    FakeDoc remoteUnchanged("style.css", "/www/style.css", false, true);
    // Although the documents come in this mixed order, the rows appear as a.txt, b.txt,
    // index.html. The unmodified remote style.css gets no row at all.
    std::vector<ISaveModifiedDocument*> all{&second, &remoteUnchanged, &first, &remoteChanged};

    std::vector<wxString> rows;
    // The answer records the captions, unchecks row 1 (b.txt), and confirms so the checks are
    // stored before returning wxID_OK.
    AnswerWith<TovDlgSave>([&rows](TovDlgSave& dialog) {
        for (unsigned i = 0; i < dialog.GetList()->GetCount(); ++i)
            rows.push_back(dialog.GetList()->GetString(i));
        dialog.GetList()->Check(1, false);  // b.txt
        dialog.Confirm();
        return wxID_OK;
    });
    // Checked rows are saved and unchecked ones are marked not to save, and the walk reports true.
    EXPECT_TRUE(SaveModifiedDocuments(all, nullptr, false));
    EXPECT_EQ(rows, (std::vector<wxString>{"a.txt", "b.txt", "index.html (remote file)"}));
    EXPECT_EQ(first.log, "save;");
    EXPECT_EQ(second.log, "nosave;");
    // A modified remote file is offered with the "(remote file)" suffix and saved like a local
    // one.
    EXPECT_EQ(remoteChanged.log, "save;");
    EXPECT_EQ(remoteUnchanged.log, "");  // never uploaded over the server's copy

    // Cancel: nothing is saved or marked.
    first.log.clear();
    second.log.clear();
    AnswerWith<TovDlgSave>([](TovDlgSave&) { return wxID_CANCEL; });
    // Cancelling the dialog makes the walk return false without touching any document.
    EXPECT_FALSE(SaveModifiedDocuments(all, nullptr, false));
    EXPECT_EQ(first.log + second.log, "");
}

TEST_F(EditDialogsTest, FavoritesAreEditedOnACopyAndStoredOnOk)
{
    const wxString folderA = wxString::FromUTF8(Path("a"));
    const wxString folderB = wxString::FromUTF8(Path("b"));
    WriteFile("a/x", "");
    WriteFile("b/x", "");
    std::vector<wxString>& favorites = GetAppSettings()->favorites;
    // The blank entry "   " sits in the settings so the test can show that the dialog skips it.
    favorites = {folderA, "   ", folderB};

    {
        DlgEditFavorite dialog;
        ASSERT_TRUE(dialog.Create(m_frame));
        EXPECT_EQ(dialog.GetTitle(), "Edit Favorites");
        EXPECT_EQ(dialog.GetHelpTopic(), "Favorites.html");
        TovListBox* list = dialog.GetList();
        ASSERT_EQ(list->GetCount(), 2u);  // the blank favourite is not shown
        // The list is now folderA, folderB, folderA.
        list->Append(folderA);            // an equal row
        list->SetSelection(1);
        // Moving row 1 up gives folderB, folderA, folderA.
        dialog.OnUp();
        EXPECT_EQ(list->GetString(0), folderB);
        dialog.OnUp();  // already first: nothing moves
        EXPECT_EQ(list->GetString(0), folderB);
        list->SetSelection(2);
        dialog.OnDown();  // already last
        EXPECT_EQ(list->GetString(2), folderA);
        // Confirm writes the list into the settings, keeping only the first of the two folderA
        // rows.
        ASSERT_TRUE(dialog.Confirm());
        EXPECT_EQ(favorites, (std::vector<wxString>{folderB, folderA}));  // the first of equal rows only
    }
    {
        DlgEditFavorite dialog;
        ASSERT_TRUE(dialog.Create(m_frame));
        dialog.GetList()->SetSelection(0);
        dialog.OnRemove();
        EXPECT_EQ(dialog.GetList()->GetCount(), 1u);
        // After removing row 0, the selection stays at index 0, which is now the next row.
        EXPECT_EQ(dialog.GetList()->GetSelection(), 0);
        dialog.OnReload();  // discards the unsaved edits
        EXPECT_EQ(dialog.GetList()->GetCount(), 2u);
        // The dialog ends without Confirm, so this removal and the reload never reach the
        // settings.
        dialog.OnRemove();
        // Cancel: the settings stay as they were.
    }
    EXPECT_EQ(favorites, (std::vector<wxString>{folderB, folderA}));
}

TEST_F(EditDialogsTest, FavoritesNewRowIsTypedInPlace)
{
    GetAppSettings()->favorites.clear();
    const wxString folder = wxString::FromUTF8(Path("c"));
    WriteFile("c/x", "");
    DlgEditFavorite dialog;
    ASSERT_TRUE(dialog.Create(m_frame));
    TovListBox* list = dialog.GetList();

    // New, then Escape: nothing is added and the list is idle again.
    dialog.OnNew();
    ASSERT_NE(list->GetEditor(), nullptr);
    // idle is false while a row is being typed.
    EXPECT_FALSE(list->idle);
    EXPECT_EQ(list->GetCount(), 0u);  // the editor stands in place of the row
    // Escape goes to the editor's handler as a char-hook event, which cancels the edit and removes
    // the editor.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    list->GetEditor()->GetEventHandler()->ProcessEvent(escape);
    EXPECT_EQ(list->GetEditor(), nullptr);
    EXPECT_TRUE(list->idle);
    EXPECT_EQ(list->GetCount(), 0u);
    qtest::PumpEvents();

    // A path that names nothing keeps the editor open; an existing one is taken.
    dialog.OnNew();
    CLBEditorWnd* editor = list->GetEditor();
    ASSERT_NE(editor, nullptr);
    editor->SetValue(wxString::FromUTF8(Path("missing")));
    editor->Commit();
    // The path names nothing, so the same editor stays open and no row is added.
    EXPECT_EQ(list->GetEditor(), editor);
    // The surrounding spaces are trimmed, so the stored row equals folder exactly.
    editor->SetValue("  " + folder + " ");
    editor->Commit();
    EXPECT_EQ(list->GetEditor(), nullptr);
    ASSERT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), folder);
    qtest::PumpEvents();
    ASSERT_TRUE(dialog.Confirm());
    EXPECT_EQ(GetAppSettings()->favorites, (std::vector<wxString>{folder}));
}

TEST_F(EditDialogsTest, PermissionBoxesFollowTheStringAndRebuildIt)
{
    struct Case {
        const char* in;
        const char* checks;  // nine 0/1
        int click;           // box toggled, -1 none
        const char* out;
    };
    // Characters 1 to 9 of the string map to boxes 0 to 8. For example, toggling box 2 (owner
    // execute) in "-rw-r--r--" gives "-rwxr--r--". Without a click the string comes back
    // unchanged, 's' included; after a click the string is rebuilt from the boxes. A short string
    // is padded with '-' to ten characters.
    const Case cases[] = {
        {"-rw-r--r--", "110100100", 2, "-rwxr--r--"},
        {"drwxr-sr-x", "111101101", -1, "drwxr-sr-x"},
        {"drwxr-sr-x", "111101101", 0, "d-wxr-xr-x"},  // rebuilt: the s becomes x
        {"-rw", "110000000", 8, "-rw------x"},         // padded to ten characters
    };
    for (const Case& c : cases) {
        DlgChmod dialog(c.in, "index.html");
        ASSERT_TRUE(dialog.Create(m_frame));
        EXPECT_EQ(dialog.GetTitle(), "Permissions - index.html");
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(dialog.GetBox(k)->GetValue(), c.checks[k] == '1') << c.in << " box " << k;
        if (c.click >= 0) {
            wxCheckBox* box = dialog.GetBox(c.click);
            // SetValue sends no event, so the checkbox event is processed by hand to run the
            // dialog's handler.
            box->SetValue(!box->GetValue());
            wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
            clicked.SetEventObject(box);
            box->GetEventHandler()->ProcessEvent(clicked);
        }
        ASSERT_TRUE(dialog.Confirm());
        EXPECT_EQ(dialog.GetPermissions(), c.out) << c.in;
    }
    DlgChmod dialog("-rw-r--r--", "a");
    ASSERT_TRUE(dialog.Create(m_frame));
    EXPECT_EQ(dialog.GetBox(0)->GetLabel(), "read");
    EXPECT_EQ(dialog.GetBox(1)->GetLabel(), "write");
    EXPECT_EQ(dialog.GetBox(2)->GetLabel(), "execute");
    // The shown text is the permission string passed in.
    EXPECT_EQ(dialog.GetShownText(), "-rw-r--r--");
}

TEST_F(EditDialogsTest, NewAssociationTakesOnlyADotFollowedByNameCharacters)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {{".txt", true}, {".c++", true}, {".tar_gz-2", true}, {"txt", false}, {"", false},
                          {".", false},   {".a/b", false}, {".a b", false},    {"..", false}};
    for (const Case& c : cases) {
        m_box.reports.clear();
        DlgNewFileAssociation dialog;
        ASSERT_TRUE(dialog.Create(m_frame));
        EXPECT_EQ(dialog.GetTitle(), "New File Association");
        dialog.GetEdit()->SetValue(c.typed);
        // Starting from wxID_CANCEL means only an accepting OnOK can make the return code wxID_OK.
        dialog.SetReturnCode(wxID_CANCEL);
        dialog.OnOK();
        EXPECT_EQ(dialog.GetReturnCode() == wxID_OK, c.accepted) << "'" << c.typed << "'";
        if (c.accepted) {
            EXPECT_EQ(dialog.m_extension, c.typed);
            EXPECT_TRUE(m_box.reports.empty());
        } else {
            // Each rejected entry gives exactly one report, and the return code stays wxID_CANCEL.
            EXPECT_EQ(m_box.reports, (std::vector<wxString>{"Invalid extension."}));
        }
    }
}

namespace {

// The captions of a window's buttons, check boxes, group boxes and texts.
void CollectLabels(wxWindow* window, std::vector<wxString>& labels)
{
    // Depth-first and in pre-order, so captions of controls nested inside other windows are found
    // too.
    for (wxWindow* child : window->GetChildren()) {
        if (!child->GetLabel().empty())
            labels.push_back(child->GetLabel());
        CollectLabels(child, labels);
    }
}

bool HasLabel(const std::vector<wxString>& labels, const wxString& label)
{
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace

TEST_F(EditDialogsTest, DialogsCarryTheirCaptions)
{
    // Only checks that each expected caption is present; extra captions do not fail.
    auto check = [](TovDialog& dialog, std::initializer_list<const char*> expected) {
        std::vector<wxString> labels;
        CollectLabels(&dialog, labels);
        for (const char* label : expected)
            EXPECT_TRUE(HasLabel(labels, label)) << dialog.GetTitle() << ": " << label;
    };
    TovDlgSave save;
    // TovDlgSave needs its rows before Create, even for this caption check.
    save.SetRows({"a"}, {""});
    ASSERT_TRUE(save.Create(m_frame));
    check(save, {"Select All", "Deselect All", "Discard All", "OK", "Cancel"});
    DlgEditFavorite favorites;
    ASSERT_TRUE(favorites.Create(m_frame));
    check(favorites, {"Add Folder", "Add File", "Remove", "Up", "Down", "New", "Reload from Saved", "OK", "Cancel"});
    DlgChmod chmod("-rwxr-xr-x", "run.sh");
    ASSERT_TRUE(chmod.Create(m_frame));
    check(chmod, {"owner", "group", "other users", "read", "write", "execute", "Change", "Cancel"});
}
