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
    bool editor = true;
    bool remote = false;
    bool saveWorks = true;
    wxString log;
};

class SaveModifiedTest : public qtest::SandboxTest {
protected:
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
    box.answers = {2};  // "Discard All"
    EXPECT_TRUE(Run());
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].text, "Save file: Untitled1?");
    EXPECT_EQ(box.asked[0].buttons, (std::vector<wxString>{"Save ", "Don't Save", "Discard All"}));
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
    first->saveWorks = false;  // Save As cancelled
    box.answers = {0};
    EXPECT_FALSE(Run());
    EXPECT_EQ(second->log, "");

    // Closing the question box is a cancel too, never a discard.
    first->log.clear();
    box.answers = {-1};
    EXPECT_FALSE(Run());
    EXPECT_EQ(first->log, "");
    EXPECT_EQ(second->log, "");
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
    EXPECT_FALSE(Run(active, true));
    EXPECT_EQ(gone->log, "save;");
    EXPECT_EQ(modified->log, "");

    box.saveResult = wxID_CANCEL;
    EXPECT_FALSE(Run());
}
