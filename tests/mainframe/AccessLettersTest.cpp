// Access letters (Alt + the underlined letter) of the program's dialogs, each
// opened through its own command: no two controls of one dialog (or of one tab
// of it) share a letter, counting the letters the toolkit gives stock buttons.
#include "tests/mainframe/AppFixture.h"

#include "core/CommandIds.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/stockitem.h>

#include <map>

namespace {

// The letter Alt reaches a label with, lower case; 0 when it has none.
wxChar AccessLetter(const wxString& label)
{
    for (size_t i = 0; i + 1 < label.length(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return wxTolower(label[i + 1]);
    }
    return 0;
}

// The label a control shows, with its access letter: a button with a stock id and
// the stock text shows the toolkit's stock label, which has one.
wxString ShownLabel(wxControl* control)
{
    const wxString label = control->GetLabel();
    if (wxDynamicCast(control, wxButton) && wxIsStockID(control->GetId()) &&
        wxIsStockLabel(control->GetId(), label))
        return wxGetStockLabel(control->GetId(), wxSTOCK_WITH_MNEMONIC);
    return label;
}

// The controls of `window` that take part, by the scope in which their letters
// must differ: the dialog itself, or one page of a tab control in it.
void CollectLetters(wxWindow* window, const wxString& scope,
                    std::map<wxString, std::map<wxChar, std::vector<wxString>>>& letters)
{
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (auto* control = wxDynamicCast(child, wxControl)) {
            const wxString label = ShownLabel(control);
            if (const wxChar letter = AccessLetter(label))
                letters[scope][letter].push_back(label);
        }
        if (auto* book = wxDynamicCast(child, wxBookCtrlBase)) {
            for (size_t page = 0; page < book->GetPageCount(); ++page)
                CollectLetters(book->GetPage(page), scope + " > " + book->GetPageText(page), letters);
            continue;
        }
        CollectLetters(child, scope, letters);
    }
}

// Letters shared within a scope of `dialog`, one line each.
std::vector<wxString> SharedLetters(wxDialog* dialog)
{
    std::map<wxString, std::map<wxChar, std::vector<wxString>>> letters;
    CollectLetters(dialog, dialog->GetTitle(), letters);
    std::vector<wxString> shared;
    for (const auto& [scope, byLetter] : letters) {
        for (const auto& [letter, labels] : byLetter) {
            if (labels.size() < 2)
                continue;
            wxString line = scope + ": '" + wxString(letter) + "' in";
            for (const wxString& label : labels)
                line += " \"" + label + "\"";
            shared.push_back(line);
        }
    }
    return shared;
}

wxString Lines(const std::vector<wxString>& lines)
{
    wxString all;
    for (const wxString& line : lines)
        all += line + "\n";
    return all;
}

// Looks at each modal dialog as it opens, then closes it unanswered.
class InspectModalDialogs : public wxModalDialogHook {
public:
    InspectModalDialogs() { Register(); }
    ~InspectModalDialogs() override { Unregister(); }
    int dialogs = 0;
    std::vector<wxString> shared;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++dialogs;
        for (const wxString& line : SharedLetters(dialog))
            shared.push_back(line);
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

}  // namespace

class AccessLettersTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
};

TEST_F(AccessLettersTest, NoTwoControlsOfADialogShareALetter)
{
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("doc.c", "int main(void) { return 0; }\n"))),
              nullptr);
    qtest::PumpEvents();
    const struct {
        const char* name;
        int command;
    } modal[] = {
        {"FTP profiles", cmd::ID_FTP_PROFILE_MANAGER}, {"Go to line", cmd::ID_GOTO_LINE},
        {"Generate Ctags", cmd::ID_GENERATE_CTAGS},   {"Shortcut mapper", cmd::ID_SHORTCUT_MAPPER},
        {"Snippet editor", cmd::ID_SNIPPET_EDITOR},    {"Highlight settings", cmd::ID_HIGHLIGHT_SETTINGS},
        {"Configuration", cmd::ID_CONFIGURATION},      {"Page setup", cmd::ID_PAGE_SETUP},
        {"Edit favorites", cmd::ID_EDIT_FAVORITES},    {"About", cmd::ID_APP_ABOUT},
        {"Customize", cmd::ID_CUSTOMIZE},
    };
    for (const auto& row : modal) {
        SCOPED_TRACE(row.name);
        InspectModalDialogs inspect;
        Command(row.command);
        EXPECT_EQ(inspect.dialogs, 1);
        EXPECT_TRUE(inspect.shared.empty()) << Lines(inspect.shared);
    }
    // The Search dialog stays open beside the document: each of its tabs.
    for (int command : {cmd::ID_FIND, cmd::ID_REPLACE}) {
        SCOPED_TRACE(command);
        Command(command);
        wxDialog* search = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = wxDynamicCast(window, wxDialog); dialog && dialog->IsShown())
                search = dialog;
        }
        ASSERT_NE(search, nullptr);
        const std::vector<wxString> shared = SharedLetters(search);
        EXPECT_TRUE(shared.empty()) << Lines(shared);
        search->Hide();
    }
}

// Alt+F, X closes the program: no other entry of the File menu (Export's
// sub-menu among them) answers that letter.
TEST_F(AccessLettersTest, TheFileMenuGivesExitItsLetterAlone)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    wxMenu* file = bar->GetMenu(static_cast<size_t>(bar->FindMenu("File")));
    ASSERT_NE(file, nullptr);
    wxMenuItem* exit = file->FindItem(CommandToWxId(cmd::ID_APP_EXIT));
    ASSERT_NE(exit, nullptr);
    const wxChar letter = AccessLetter(exit->GetItemLabel());
    EXPECT_EQ(letter, 'x');
    std::vector<wxString> sharing;
    wxString exportLabel;
    for (wxMenuItem* item : file->GetMenuItems()) {
        if (item->GetItemLabelText() == "Export")
            exportLabel = item->GetItemLabel();
        if (item != exit && AccessLetter(item->GetItemLabel()) == letter)
            sharing.push_back(item->GetItemLabel());
    }
    EXPECT_FALSE(exportLabel.empty());
    EXPECT_NE(AccessLetter(exportLabel), 0);
    EXPECT_TRUE(sharing.empty()) << Lines(sharing);
}
