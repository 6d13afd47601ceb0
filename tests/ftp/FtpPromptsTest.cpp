// The FTP pane's questions in the running program go through the editor's own
// dialogs: the input box, the rename dialog (names only) and the permissions
// dialog.
#include "controls/EditDialogs.h"
#include "controls/SmallDialogs.h"
#include "controls/TovDialog.h"
#include "ftp/FtpPaneHost.h"
#include "tests/support/TestSupport.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

namespace {

// The tests replace the way dialogs are shown, so no dialog waits for a user.
class FtpPromptsTest : public qtest::SandboxTest {
protected:
    void TearDown() override
    {
        // The runner is cleared so that no later test gets this fixture's answers.
        TovDialog::SetDialogRunner({});
        SandboxTest::TearDown();
    }
    DefaultFtpPaneHost m_host;
};

TEST_F(FtpPromptsTest, QuestionsRunTheSharedDialogs)
{
    std::vector<wxString> shown;
    // The runner is called in place of showing each dialog; it picks its answer by the dialog's
    // type, fills in the value and returns OK only when the dialog's Confirm accepts it.
    TovDialog::SetDialogRunner([&](TovDialog& dialog) -> int {
        if (auto* input = dynamic_cast<DlgInputBox*>(&dialog)) {
            shown.push_back("input");
            input->GetEdit()->ChangeValue("secret");
            return input->Confirm() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* rename = dynamic_cast<DlgRename*>(&dialog)) {
            shown.push_back("rename");
            rename->GetEdit()->ChangeValue("new name.txt");
            return rename->Confirm() ? wxID_OK : wxID_CANCEL;
        }
        if (auto* chmod = dynamic_cast<DlgChmod*>(&dialog)) {
            shown.push_back("chmod");
            // Checking a box from code sends no change event, so the handler is called by hand to
            // update the permission text.
            chmod->GetBox(8)->SetValue(true);  // others: execute
            chmod->OnCheckChanged();
            return chmod->Confirm() ? wxID_OK : wxID_CANCEL;
        }
        // Any other dialog is cancelled.
        return int(wxID_CANCEL);
    });

    wxString password;
    ASSERT_TRUE(m_host.AskText("FTP", "Password:", true, password));
    EXPECT_EQ(password, "secret");

    wxString name = "old.txt";
    ASSERT_TRUE(m_host.AskName("Rename", name));
    EXPECT_EQ(name, "new name.txt");

    wxString permissions = "-rw-r--r--";
    ASSERT_TRUE(m_host.AskPermissions("run.sh", permissions));
    // Only the others' execute bit is added to "-rw-r--r--".
    EXPECT_EQ(permissions, "-rw-r--r-x");

    // Each question showed exactly one dialog, in the order asked.
    EXPECT_EQ(shown, (std::vector<wxString>{"input", "rename", "chmod"}));
}

TEST_F(FtpPromptsTest, ACancelledQuestionLeavesTheValue)
{
    // Every dialog is cancelled; the values passed in must come back unchanged.
    TovDialog::SetDialogRunner([](TovDialog&) { return int(wxID_CANCEL); });
    wxString name = "old.txt";
    EXPECT_FALSE(m_host.AskName("New File", name));
    EXPECT_EQ(name, "old.txt");
    wxString permissions = "-rw-r--r--";
    EXPECT_FALSE(m_host.AskPermissions("a", permissions));
    EXPECT_EQ(permissions, "-rw-r--r--");
}

}  // namespace
