/*
 * Drives the save-before-close walk over fake documents so each decision can be checked without an
 * editor. Modified untitled documents are asked about one at a time through the scripted message
 * box, and titled ones are gathered into one Save Files dialog. Each fake logs the actions it
 * received. The fixture owns the fakes and also keeps the plain pointer list the walk takes, with
 * the active document and except-active flag passed through Run. A false result means the walk was
 * cancelled.
 */
#include "app/SaveModified.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <memory>

namespace {

// A document as the walk sees it, recording what was done to it.
class FakeDoc : public ISaveModifiedDocument {
public:
    FakeDoc(wxString title, wxString path, bool modified) : title(title), path(path), modified(modified) {}

    bool IsEditorDocument() const override { return editor; }
    wxString GetPath() const override { return path; }
    wxString GetTitle() const override { return title; }
    bool IsModified() const override { return modified; }
    bool IsRemote() const override { return remote; }
    bool SaveAs() override
    {
        log += "saveas;";
        return saveWorks;
    }
    bool Save() override
    {
        log += "save;";
        return saveWorks;
    }
    void MarkNotToSave() override { log += "nosave;"; }
    void CloseWithoutAsking() override { log += "close;"; }

    wxString title, path;
    bool modified;
    // The defaults describe a local editor document whose save succeeds; tests change them per
    // case.
    bool editor = true;
    bool remote = false;
    bool saveWorks = true;
    // Each action appends a tag ending in a semicolon, so the order and count of calls show up in
    // one string.
    wxString log;
};

class SaveModifiedTest : public qtest::SandboxTest {
protected:
    // Ownership stays in docs, while the walk receives raw pointers in insertion order.
    FakeDoc* Add(const wxString& title, const wxString& path, bool modified)
    {
        docs.push_back(std::make_unique<FakeDoc>(title, path, modified));
        all.push_back(docs.back().get());
        return docs.back().get();
    }
    bool Run(ISaveModifiedDocument* active = nullptr, bool exceptActive = false)
    {
        return SaveModifiedDocuments(all, active, exceptActive);
    }

    ScriptedMessageBox box;
    std::vector<std::unique_ptr<FakeDoc>> docs;
    std::vector<ISaveModifiedDocument*> all;
};

}  // namespace

TEST_F(SaveModifiedTest, DiscardAllClosesEveryUntitledDocumentWithOneQuestion)
{
    FakeDoc* first = Add("Untitled1", "", true);
    FakeDoc* second = Add("Untitled2", "", true);
    FakeDoc* third = Add("Untitled3", "", true);
    // One Discard All answer covers every remaining untitled document, so the second and third are
    // closed without a question and none is saved.
    box.answers = {2};  // "Discard All"
    EXPECT_TRUE(Run());
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Save file: Untitled1?");
    // The button order fixes the answer indexes: 0 Save, 1 Don't Save, 2 Discard All, 3 Cancel.
    // The trailing blank on Save comes from the string table.
    EXPECT_EQ(box.asked[0].buttons, (std::vector<wxString>{"Save ", "Don't Save", "Discard All", "Cancel"}));
    for (FakeDoc* d : {first, second, third})
        EXPECT_EQ(d->log, "close;") << d->title;
    EXPECT_TRUE(box.saveRows.empty());  // nothing titled: no Save Files dialog
}

TEST_F(SaveModifiedTest, UntitledAnswers)
{
    FakeDoc* saved = Add("Untitled1", "", true);
    FakeDoc* dropped = Add("Untitled2", "", true);
    FakeDoc* clean = Add("Untitled3", "", false);
    FakeDoc* other = Add("Picture", "", true);
    other->editor = false;
    // Only modified editor documents are asked about; the clean one and the non-editor one are
    // closed silently, so two answers cover four documents.
    box.answers = {0, 1};  // Save, Don't Save
    EXPECT_TRUE(Run());
    EXPECT_EQ(saved->log, "saveas;");
    EXPECT_EQ(dropped->log, "close;");
    EXPECT_EQ(clean->log, "close;");  // unmodified: closed without a question
    EXPECT_EQ(other->log, "close;");
    EXPECT_EQ(box.asked.size(), 2u);
}

TEST_F(SaveModifiedTest, CancelStopsTheWalk)
{
    FakeDoc* first = Add("Untitled1", "", true);
    FakeDoc* second = Add("Untitled2", "", true);
    // Choosing Save while Save As fails counts as a cancel, and the second document is never
    // reached.
    first->saveWorks = false;  // Save As cancelled
    box.answers = {0};
    EXPECT_FALSE(Run());
    EXPECT_EQ(second->log, "");

    // Cancel, and closing the question box (Escape), stop the walk: never a discard.
    for (int answer : {3, -1}) {
        first->log.clear();
        box.answers = {answer};
        EXPECT_FALSE(Run()) << answer;
        EXPECT_EQ(first->log, "") << answer;
        EXPECT_EQ(second->log, "") << answer;
    }
}

// Closing some documents walks exactly those: the untitled ones kept are neither
// asked about nor closed, and the Save Files dialog lists only the listed ones.
TEST_F(SaveModifiedTest, OnlyTheListedDocumentsAreWalked)
{
    FakeDoc* keptUntitled = Add("Untitled1", "", true);
    FakeDoc* keptClean = Add("Untitled2", "", false);
    FakeDoc* keptTitled = Add("kept.txt", Path("kept.txt"), true);
    FakeDoc* closedUntitled = Add("Untitled3", "", true);
    FakeDoc* closedTitled = Add("closed.txt", Path("closed.txt"), true);
    const std::vector<ISaveModifiedDocument*> closing = {closedUntitled, closedTitled};
    box.answers = {1};  // "Don't Save"
    // The full list is still passed in, but the fourth argument limits both the questions and the
    // Save Files rows to the listed documents.
    EXPECT_TRUE(SaveModifiedDocuments(all, nullptr, false, &closing));
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Save file: Untitled3?");
    EXPECT_EQ(closedUntitled->log, "close;");
    EXPECT_EQ(box.saveRows, std::vector<wxString>{"closed.txt"});
    for (FakeDoc* kept : {keptUntitled, keptClean, keptTitled})
        EXPECT_EQ(kept->log, "") << kept->title;
}

TEST_F(SaveModifiedTest, TitledDocumentsGoToTheSaveFilesDialog)
{
    std::string kept = WriteFile("kept.txt", "x");
    FakeDoc* modified = Add("zeta.txt", Path("zeta.txt"), true);
    FakeDoc* unchanged = Add("kept.txt", kept, false);
    FakeDoc* gone = Add("gone.txt", Path("gone.txt"), false);  // file deleted on disk
    FakeDoc* remote = Add("index.html", "/www/index.html", true);
    remote->remote = true;
    FakeDoc* active = Add("Active.txt", Path("active.txt"), true);

    // The checks match rows in title order, so false unticks gone.txt while the remote file and
    // zeta.txt are saved. The unmodified file that still exists is left out, the unmodified one
    // missing on disk is listed, and the active one is skipped because exceptActive is true.
    box.saveChecks = {false, true, true};  // rows sorted by title
    EXPECT_TRUE(Run(active, true));
    EXPECT_EQ(box.saveRows, (std::vector<wxString>{"gone.txt", "index.html (remote file)", "zeta.txt"}));
    EXPECT_EQ(gone->log, "nosave;");
    EXPECT_EQ(remote->log, "save;");
    EXPECT_EQ(modified->log, "save;");
    EXPECT_EQ(unchanged->log, "");
    EXPECT_EQ(active->log, "");

    // A failed save cancels; the rows after it are left alone.
    for (auto& d : docs)
        d->log.clear();
    box.saveChecks.clear();
    remote->saveWorks = false;
    // With every row checked, gone.txt is saved first and then the remote save fails. That cancels
    // the walk before zeta.txt is reached.
    EXPECT_FALSE(Run(active, true));
    EXPECT_EQ(gone->log, "save;");
    EXPECT_EQ(modified->log, "");

    // Cancelling the Save Files dialog itself also makes the walk return false.
    box.saveResult = wxID_CANCEL;
    EXPECT_FALSE(Run());
}
