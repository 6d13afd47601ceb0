// The save-before-close walk the application runs, over real editor documents.
#include "app/SaveModified.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "tests/core/MessageBoxDouble.h"
#include "tests/support/TestSupport.h"

#include <wx/docview.h>

namespace {

// The documents' own close question must never be needed here.
class NoDocumentQuestions : public IDocumentPrompt {
public:
    // Counts how often the document-level close question is reached; the test expects zero because
    // the walk asks through the message box instead.
    int asked = 0;
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override
    {
        ++asked;
        return wxID_CANCEL;
    }
    void Report(const wxString&, const wxString&, long) override {}
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

class SaveModifiedDocsTest : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        manager = qtest::NewEditorDocManager();
        SetDocumentPrompt(&prompt);
    }
    void TearDown() override
    {
        // Clearing the modified flags first lets CloseDocuments(true) close the remaining
        // documents without a question. Events are pumped after the manager is deleted so pending
        // window destruction completes before the prompt is unset.
        for (wxDocument* doc : manager->GetDocumentsVector())
            doc->Modify(false);
        manager->CloseDocuments(true);
        delete manager;
        qtest::PumpEvents();
        SetDocumentPrompt(nullptr);
        SandboxTest::TearDown();
    }
    CQuilletEditorDoc* NewModified()
    {
        auto* doc = wxDynamicCast(manager->CreateDocument(wxString(), wxDOC_NEW), CQuilletEditorDoc);
        // Inserting text through the view's editor control is what marks the new untitled document
        // as modified.
        doc->GetTovView()->GetStc()->InsertTextRaw(0, "text");
        return doc;
    }

    wxDocManager* manager = nullptr;
    NoDocumentQuestions prompt;
    ScriptedMessageBox box;
};

}  // namespace

TEST_F(SaveModifiedDocsTest, DiscardAllClosesEveryUntitledDocument)
{
    NewModified();
    NewModified();
    // Opens a real file without dialogs, then edits it, so it becomes a titled modified document.
    CQuilletEditorDoc* titled = wxDynamicCast(manager->CreateDocument(WriteFile("a.txt", "a"), wxDOC_SILENT),
                                              CQuilletEditorDoc);
    ASSERT_NE(titled, nullptr);
    titled->GetTovView()->GetStc()->InsertTextRaw(0, "more ");
    ASSERT_EQ(manager->GetDocumentsVector().size(), 3u);

    // Traced: one question covers all three documents. Discard All closes both untitled ones, and
    // the titled one goes to the Save Files dialog. Its unchecked row leaves it open with modified
    // state 2 and its file still holding "a".
    box.answers = {2};                // "Discard All" on the first untitled document
    box.saveChecks = {false};         // and leave the titled one unsaved in the Save Files dialog
    EXPECT_TRUE(SaveModifiedOpenDocuments(false, nullptr));
    EXPECT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(prompt.asked, 0);
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], titled);
    EXPECT_EQ(box.saveRows, std::vector<wxString>{"a.txt"});
    EXPECT_EQ(titled->GetModifiedState(), 2);  // marked not to be saved
    EXPECT_EQ(ReadFile(Path("a.txt")), "a");
}
