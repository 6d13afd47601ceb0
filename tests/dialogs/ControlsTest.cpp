// The list and combo controls, and the page-setup dialog's Restore to Default.
#include "controls/PageSetupDialog.h"
#include "controls/TovListBox.h"
#include "core/AppSettings.h"
#include "core/FileTypes.h"
#include "editor/PrintDocument.h"
#include "tests/dialogs/DialogFixture.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <memory>

namespace {

// Each test gets a fresh TovDialog with a 400 x 300 client area on the fixture's frame. The
// controls a test makes are its children, so destroying it in TearDown takes them along before the
// base fixture tears down.
class ControlsTest : public DialogFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, and the host dialog is then made on its m_frame.
        DialogFixture::SetUp();
        m_dialog = new TovDialog(m_frame, wxID_ANY, "host");
        m_dialog->SetClientSize(400, 300);
    }
    void TearDown() override
    {
        m_dialog->Destroy();
        DialogFixture::TearDown();
    }
    TovDialog* m_dialog = nullptr;
};

// Collects the events a control sends to its parent.
struct EventLog {
    // The int is GetInt for combo selection changes, 0 for edit commits and the window id for
    // buttons, so one vector compares all three kinds in order.
    std::vector<std::pair<wxEventType, int>> events;  // type, id or row
    // Binding on an ancestor catches what its children send, because command events travel up to
    // parents; the tests watch either the dialog or the combo's panel.
    void Watch(wxWindow* window)
    {
        window->Bind(EVT_COMBO_SELCHANGED, [this](wxCommandEvent& e) { events.push_back({e.GetEventType(), e.GetInt()}); });
        window->Bind(EVT_LISTBOX_EDIT_COMMIT, [this](wxCommandEvent& e) { events.push_back({e.GetEventType(), 0}); });
        window->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { events.push_back({e.GetEventType(), e.GetId()}); });
    }
};

// The four margin boxes of Page Setup, left, top, right, bottom.
wxString ShownMargins(const CTovPageSetupDialog& dialog)
{
    // Gives the four texts joined by single spaces, as in "1 2 1 1", read straight from the
    // dialog's margin boxes.
    return dialog.m_marginLeftText->GetValue() + " " + dialog.m_marginTopText->GetValue() + " " +
           dialog.m_marginRightText->GetValue() + " " + dialog.m_marginBottomText->GetValue();
}

}  // namespace

TEST_F(ControlsTest, InPlaceEditorStartsOnlyOnAnExistingRow)
{
    auto* list = new TovListBox(m_dialog, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    list->Append("one");
    list->Append("two");
    // With two rows, -1, 2 (one past the last) and 5 all lie outside 0..1; each must be refused
    // without a row being added.
    for (int row : {-1, 2, 5}) {
        CLBEditorWnd editor(list);
        EXPECT_FALSE(editor.StartEdit(row)) << row;
        EXPECT_EQ(list->GetCount(), 2u);
    }
}

TEST_F(ControlsTest, InPlaceEditorCommitsByItsRules)
{
    auto* list = new TovListBox(m_dialog, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    EventLog log;
    log.Watch(m_dialog);
    // Path checking is off, so the committed text need not name a path.
    list->checkPaths = false;

    // Any text with path checking off; the owner hears of the commit.
    list->AddAndEditItem("start");
    ASSERT_NE(list->GetEditor(), nullptr);
    list->GetEditor()->SetValue("not a path");
    // Tab reaches the editor as a char-hook event. It commits, selects the new row and sends one
    // EVT_LISTBOX_EDIT_COMMIT that climbs to the dialog.
    wxKeyEvent tab(wxEVT_CHAR_HOOK);
    tab.m_keyCode = WXK_TAB;
    list->GetEditor()->GetEventHandler()->ProcessEvent(tab);
    ASSERT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(list->GetString(0), "not a path");
    EXPECT_EQ(list->GetSelection(), 0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].first, EVT_LISTBOX_EDIT_COMMIT);

    // Blanks only: nothing is added.
    list->AddAndEditItem("x");
    // Text of blanks only commits nothing, so the count stays at the one row from before.
    list->GetEditor()->SetValue("   ");
    list->GetEditor()->Commit();
    EXPECT_EQ(list->GetCount(), 1u);

    // Focus to a tree drops the entry; to any other window commits it.
    auto* tree = new wxTreeCtrl(m_dialog, wxID_ANY);
    list->AddAndEditItem("dropped");
    // Losing focus to a tree drops the entry and removes the editor. A null window counts as any
    // other window and commits "kept", giving two rows.
    list->GetEditor()->OnFocusLost(tree);
    EXPECT_EQ(list->GetEditor(), nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    list->AddAndEditItem("kept");
    list->GetEditor()->OnFocusLost(nullptr);
    EXPECT_EQ(list->GetCount(), 2u);
    // Pending events run while the dialog and its list still exist.
    qtest::PumpEvents();
}

TEST_F(ControlsTest, CancelButtonTakingTheFocusCancelsWithoutAddingTheEntry)
{
    auto* list = new TovListBox(m_dialog, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    list->checkPaths = false;
    // A button captioned "Cancel" that is not the Cancel button commits as usual:
    // the button is known by its id, not by its caption.
    auto* lookalike = new wxButton(m_dialog, wxID_ANY, "Cancel");
    // This button has the id wxID_CANCEL but another caption; the counter bound on it shows
    // whether a focus loss presses it.
    auto* cancel = new wxButton(m_dialog, wxID_CANCEL, "Abort");
    int cancelled = 0;
    cancel->Bind(wxEVT_BUTTON, [&cancelled](wxCommandEvent&) { ++cancelled; });

    list->AddAndEditItem("a");
    // Focus to the lookalike commits "a" and presses nothing.
    list->GetEditor()->OnFocusLost(lookalike);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(cancelled, 0);

    list->AddAndEditItem("b");
    // Focus to the real Cancel button drops "b", removes the editor and presses that button once.
    list->GetEditor()->OnFocusLost(cancel);
    EXPECT_EQ(list->GetEditor(), nullptr);
    EXPECT_EQ(list->GetCount(), 1u);
    EXPECT_EQ(cancelled, 1);
    qtest::PumpEvents();
}

TEST_F(ControlsTest, ContextMenuOffersBrowseAndCopyOnlyWithASelection)
{
    auto* list = new TovQEditorListBox(m_dialog, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    list->Append("/tmp");
    // The caller owns the returned menu, and unique_ptr deletes each one.
    std::unique_ptr<wxMenu> menu(list->CreateContextMenu());
    EXPECT_EQ(menu->GetLabelText(TovQEditorListBox::ID_BROWSE), "Browse");
    EXPECT_EQ(menu->GetLabelText(TovQEditorListBox::ID_ADD), "Add");
    EXPECT_EQ(menu->GetLabelText(TovQEditorListBox::ID_NEW), "New");
    EXPECT_EQ(menu->GetLabelText(TovQEditorListBox::ID_COPY), "Copy");
    EXPECT_FALSE(menu->IsEnabled(TovQEditorListBox::ID_BROWSE));
    EXPECT_FALSE(menu->IsEnabled(TovQEditorListBox::ID_COPY));
    list->SetSelection(0);
    // The menu is built again after selecting, since its enabled items are fixed when it is made.
    menu.reset(list->CreateContextMenu());
    EXPECT_TRUE(menu->IsEnabled(TovQEditorListBox::ID_BROWSE));
    EXPECT_TRUE(menu->IsEnabled(TovQEditorListBox::ID_COPY));
}

TEST_F(ControlsTest, ComboDropDownShowsUpToTenItemsAsWideAsTheLongest)
{
    struct Case {
        int items;
        int rows;
    };
    // Ten rows is the cap: 25 items give 10, 3 give 3 and none give 0. Item i is a run of i + 1
    // 'x' characters, so the last item is the longest.
    for (const Case c : {Case{25, 10}, Case{3, 3}, Case{0, 0}}) {
        auto* combo = new TovComboBox(m_dialog, wxID_ANY, wxString(), wxDefaultPosition, wxSize(80, -1));
        for (int i = 0; i < c.items; ++i)
            combo->Append(wxString('x', i + 1));
        combo->FitDropDown();
        EXPECT_EQ(combo->GetDropDownRows(), c.rows) << c.items;
        // The drop-down is never narrower than the client area of the 80-pixel box.
        EXPECT_GE(combo->GetDropDownWidth(), combo->GetClientSize().x);
        // Each combo is destroyed so that the next case starts alone.
        combo->Destroy();
    }
    auto* combo = new TovComboBox(m_dialog);
    combo->Append("short");
    combo->Append("a much longer entry");
    combo->Delete(1);
    // Deleting the long entry still leaves it as the longest text.
    EXPECT_EQ(combo->GetLongestText(), "a much longer entry");  // never shortened
    int width = 0, height = 0;
    combo->GetTextExtent("a much longer entry", &width, &height);
    // The width is the larger of the client width and the longest text's extent plus the 10 given;
    // for example, a 150-pixel text gives 160 beside an 80-pixel box.
    combo->FitDropDown(10);
    EXPECT_EQ(combo->GetDropDownWidth(), std::max(combo->GetClientSize().x, width + 10));
}

TEST_F(ControlsTest, LocationComboTellsItsOwnerOfEnterEscapeAndAPick)
{
    auto* panel = new wxPanel(m_dialog);
    auto* combo = new TovFtpLocationCombo(panel);
    combo->Append("/www");
    EventLog log;
    // The log watches the panel, the combo's parent, so it sees the events as the combo's owner
    // does.
    log.Watch(panel);
    // Return and Escape are taken (true) and become OK and Cancel button events; 'a' is left to
    // the control (false).
    EXPECT_TRUE(combo->HandleKey(WXK_RETURN));
    EXPECT_TRUE(combo->HandleKey(WXK_ESCAPE));  // the list is closed: Cancel
    EXPECT_FALSE(combo->HandleKey('a'));
    wxCommandEvent picked(wxEVT_COMBOBOX, combo->GetId());
    picked.SetEventObject(combo);
    // A pick arrives as wxEVT_COMBOBOX and is passed on as EVT_COMBO_SELCHANGED, with 0 as its int
    // here.
    combo->GetEventHandler()->ProcessEvent(picked);
    using Entry = std::pair<wxEventType, int>;
    EXPECT_EQ(log.events, (std::vector<Entry>{{wxEVT_BUTTON, wxID_OK}, {wxEVT_BUTTON, wxID_CANCEL},
                                              {EVT_COMBO_SELCHANGED, 0}}));
}

TEST_F(ControlsTest, AssociationListKeepsOneComboPerRowAfterADeletion)
{
    auto* list = new TovFileAssociationListCtrl(m_dialog, wxID_ANY, wxPoint(0, 0), wxSize(380, 280));
    list->AppendColumn("Extension", wxLIST_FORMAT_LEFT, 100);
    list->AppendColumn("Action", wxLIST_FORMAT_LEFT, 100);
    // The list's item data holds raw pointers into these objects, so the vector keeps them alive
    // for the whole test.
    std::vector<std::unique_ptr<TalFileType>> types;
    const char* actions[] = {"Open", "Edit", "Open", "Edit", "Edit"};
    for (int row = 0; row < 5; ++row) {
        types.push_back(std::make_unique<TalFileType>());
        types.back()->extension = wxString::Format(".e%d", row);
        types.back()->action = actions[row];
        list->InsertItem(row, types.back()->extension);
        list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(types.back().get()));
    }
    // Each row's combo takes its selection from the row's action and offers two choices, as row 1
    // shows.
    for (int row = 0; row < 5; ++row)
        list->AddRowComboBox(row);
    ASSERT_EQ(list->GetComboCount(), 5u);
    EXPECT_EQ(list->FindRowComboBox(1)->GetStringSelection(), "Edit");
    EXPECT_EQ(list->FindRowComboBox(1)->GetCount(), 2u);

    // Row 2 ("Open") goes and the combos of rows 3 and 4 move up, so the rows left read Open,
    // Edit, Edit, Edit and row 4 has none.
    ASSERT_TRUE(list->DeleteRow(2));
    ASSERT_EQ(list->GetComboCount(), 4u);
    const char* left[] = {"Open", "Edit", "Edit", "Edit"};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list->FindRowComboBox(row)->GetStringSelection(), left[row]) << row;
    EXPECT_EQ(list->FindRowComboBox(4), nullptr);

    // Picking in a row's combo tells the owner that row.
    EventLog log;
    log.Watch(m_dialog);
    // Row 3 was row 4 before the deletion; the event carries 3, the row as it now stands.
    ComboBoxItem* combo = list->FindRowComboBox(3);
    combo->SetSelection(0);
    wxCommandEvent picked(wxEVT_CHOICE, combo->GetId());
    picked.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(picked);
    using Entry = std::pair<wxEventType, int>;
    EXPECT_EQ(log.events, (std::vector<Entry>{{EVT_COMBO_SELCHANGED, 3}}));

    // Deleting every row also deletes every combo.
    EXPECT_TRUE(list->DeleteAllRows());
    EXPECT_EQ(list->GetComboCount(), 0u);
}

TEST_F(ControlsTest, PageSetupRestoreToDefaultPutsOneInEveryMarginBox)
{
    CAppSettings& settings = *GetAppSettings();
    // The margins are stored in thousandths of an inch.
    settings.marginLeft = 1000;
    settings.marginTop = 500;
    settings.marginRight = 150;
    settings.marginBottom = 2000;
    wxString shown;
    // The runner is called with the built dialog in place of the modal run and returns its result
    // code. It is cleared with {} once the run is over.
    CTovPageSetupDialog::SetModalRunner([&shown](CTovPageSetupDialog& dialog) {
        EXPECT_EQ(dialog.GetTitle(), "Page Setup");
        EXPECT_EQ(dialog.GetRestoreButton()->GetLabel(), "Restore to Default");
        // 1000 thousandths of an inch is 25.4 mm, which shows as 25.
        EXPECT_EQ(dialog.m_marginLeftText->GetValue(), "25");  // millimetres
        // The Restore button is pressed by sending its own wxEVT_BUTTON through its handler.
        wxCommandEvent press(wxEVT_BUTTON, dialog.GetRestoreButton()->GetId());
        press.SetEventObject(dialog.GetRestoreButton());
        dialog.GetRestoreButton()->GetEventHandler()->ProcessEvent(press);
        shown = ShownMargins(dialog);
        return wxID_OK;
    });
    editor::RunPageSetup(m_frame);
    CTovPageSetupDialog::SetModalRunner({});
    // 1 in every box, in the dialog's millimetres, and so in the settings.
    EXPECT_EQ(shown, "1 1 1 1");
    // One millimetre is 39.37 thousandths of an inch. The conversion gives 39, and OK stores that
    // in all four margins.
    const int oneMillimetre = editor::MillimetresToThousandths(1);
    EXPECT_EQ(oneMillimetre, 39);
    EXPECT_EQ(settings.marginLeft, oneMillimetre);
    EXPECT_EQ(settings.marginTop, oneMillimetre);
    EXPECT_EQ(settings.marginRight, oneMillimetre);
    EXPECT_EQ(settings.marginBottom, oneMillimetre);

    // Cancel keeps the margins.
    settings.marginLeft = 1000;
    CTovPageSetupDialog::SetModalRunner([](CTovPageSetupDialog& dialog) {
        // With Restore and then Cancel, the defaults reach only the boxes, and marginLeft keeps
        // its 1000.
        dialog.OnRestoreDefault();
        return wxID_CANCEL;
    });
    editor::RunPageSetup(m_frame);
    CTovPageSetupDialog::SetModalRunner({});
    EXPECT_EQ(settings.marginLeft, 1000);
}

// Margins stored in thousandths of an inch show rounded to millimetres; after
// Restore to Default every one is 1 mm, also one whose box already showed 1.
TEST_F(ControlsTest, PageSetupRestoreToDefaultStoresEveryMargin)
{
    CAppSettings& settings = *GetAppSettings();
    settings.marginLeft = 50;
    settings.marginTop = 60;
    settings.marginRight = 20;
    settings.marginBottom = 30;
    wxString shown;
    CTovPageSetupDialog::SetModalRunner([&shown](CTovPageSetupDialog& dialog) {
        shown = ShownMargins(dialog);
        dialog.OnRestoreDefault();
        return wxID_OK;
    });
    editor::RunPageSetup(m_frame);
    CTovPageSetupDialog::SetModalRunner({});
    // 50, 60, 20 and 30 thousandths are 1.27, 1.52, 0.51 and 0.76 mm, which round to 1, 2, 1 and
    // 1.
    EXPECT_EQ(shown, "1 2 1 1");
    // The left box already showed 1, yet its margin still changes from 50 to 39: every margin is
    // stored, not only those whose text changed.
    EXPECT_EQ(settings.marginLeft, 39);
    EXPECT_EQ(settings.marginTop, 39);
    EXPECT_EQ(settings.marginRight, 39);
    EXPECT_EQ(settings.marginBottom, 39);
}

// The dialog shows the paper in use, and its OK refuses margins that leave no
// room for a line of text on it, saying why; the dialog stays open.
TEST_F(ControlsTest, PageSetupShowsThePaperAndRefusesMarginsWithNoRoomForText)
{
    CAppSettings& settings = *GetAppSettings();
    // Each margin is 150 thousandths (3.81 mm), and a refused row must leave these untouched.
    settings.marginLeft = settings.marginTop = settings.marginRight = settings.marginBottom = 150;
    // The header and footer lists are saved here and put back at the end, since slot 1 of each is
    // turned on with "%P" for this test.
    const auto headers = settings.printHeaders;
    const auto footers = settings.printFooters;
    settings.printHeaders[1].enabled = settings.printFooters[1].enabled = true;
    settings.printHeaders[1].text = settings.printFooters[1].text = "%P";
    // Fresh print data is set here; the paper the dialog must show is A4, 210 x 297 mm.
    editor::ApplicationPrintData() = wxPrintData();
    const struct {
        const char* left;
        const char* top;
        const char* right;
        const char* bottom;
        const char* why;   // empty: accepted
    } rows[] = {
        {"110", "4", "110", "4", "left and right margins (220 mm together)"},
        {"114", "4", "114", "4", "left and right margins (228 mm together)"},
        {"4", "152", "4", "152", "top and bottom margins (304 mm together)"},
        {"4", "140", "4", "140", "top and bottom margins (280 mm together)"},
        {"90", "120", "90", "120", ""},
    };
    // Left and right margins of 220 or 228 mm together exceed the 210 mm width, and top and bottom
    // margins of 304 mm exceed the 297 mm height. 280 mm is below that height yet still refused,
    // while 180 mm across and 240 mm down are accepted.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.left) + " " + row.top);
        // The reports are cleared for each row, so the single report checked belongs to this row.
        m_box.reports.clear();
        wxString paper;
        bool stayedOpen = false;
        CTovPageSetupDialog::SetModalRunner([&](CTovPageSetupDialog& dialog) {
            // CallAfter queues the typing and pressing until ShowModal's own loop runs them; the
            // paper name is read before that loop starts.
            dialog.CallAfter([&dialog, &row, &stayedOpen] {
                dialog.m_marginLeftText->SetValue(row.left);
                dialog.m_marginTopText->SetValue(row.top);
                dialog.m_marginRightText->SetValue(row.right);
                dialog.m_marginBottomText->SetValue(row.bottom);
                auto press = [&dialog](int id) {
                    wxWindow* button = dialog.FindWindow(id);
                    ASSERT_NE(button, nullptr);
                    wxCommandEvent event(wxEVT_BUTTON, id);
                    event.SetEventObject(button);
                    button->GetEventHandler()->ProcessEvent(event);
                };
                // OK on refused margins leaves the dialog modal, and Cancel then ends the loop so
                // the run can return.
                press(wxID_OK);
                stayedOpen = dialog.IsModal();
                if (stayedOpen)
                    press(wxID_CANCEL);
            });
            paper = dialog.m_paperTypeChoice->GetValue();
            // Only OK maps to OK; any other result is reported as Cancel.
            return dialog.ShowModal() == wxID_OK ? wxID_OK : wxID_CANCEL;
        });
        const bool confirmed = editor::RunPageSetup(m_frame);
        CTovPageSetupDialog::SetModalRunner({});
        EXPECT_EQ(paper.ToStdString(), "A4 sheet, 210 x 297 mm");
        if (*row.why) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_FALSE(confirmed);
            ASSERT_EQ(m_box.reports.size(), 1u);
            EXPECT_TRUE(m_box.reports[0].Contains(row.why)) << m_box.reports[0];
            // A refused row leaves the stored margins at 150.
            EXPECT_EQ(settings.marginLeft, 150);
            EXPECT_EQ(settings.marginTop, 150);
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(confirmed);
            EXPECT_TRUE(m_box.reports.empty());
            // Accepted margins are stored in thousandths, so 90 mm is stored as
            // MillimetresToThousandths(90).
            EXPECT_EQ(settings.marginLeft, editor::MillimetresToThousandths(90));
        }
    }
    settings.printHeaders = headers;
    settings.printFooters = footers;
}

TEST_F(ControlsTest, ADialogClosedWhileAnEntryIsTypedTakesItsEditorAlong)
{
    // Both orders are run while the editor is open: the dialog alone, or the list and then the
    // dialog. The test passes if destruction and the pumped events finish.
    for (bool listFirst : {false, true}) {
        auto* dialog = new TovDialog(m_frame, wxID_ANY, "typing");
        auto* list = new TovListBox(dialog, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
        list->checkPaths = false;
        list->AddAndEditItem("being typed");
        ASSERT_NE(list->GetEditor(), nullptr);
        if (listFirst)
            list->Destroy();
        dialog->Destroy();
        qtest::PumpEvents();
    }
}

TEST_F(ControlsTest, ADialogDeletedRightAfterACommitLeavesNothingBehind)
{
    // As when OK commits the typed entry and the dialog object goes at once.
    auto* dialog = new TovDialog(m_frame, wxID_ANY, "typing");
    auto* list = new TovListBox(dialog, wxID_ANY, wxPoint(0, 0), wxSize(200, 100));
    list->checkPaths = false;
    list->AddAndEditItem("typed");
    list->GetEditor()->Commit();
    EXPECT_EQ(list->GetCount(), 1u);
    // A plain delete comes right after Commit instead of Destroy, so the events pumped afterwards
    // run with the dialog already gone.
    delete dialog;
    qtest::PumpEvents();
}
