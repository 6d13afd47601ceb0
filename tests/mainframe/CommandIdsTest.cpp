// Command numbers above what wx takes as item ids: the table hands wx ids it
// accepts, and the items' events reach the frame and the views as commands.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"

#include <wx/menu.h>

#include <set>

namespace {

std::set<int> CommandsGivenToWx()
{
    std::set<int> ids;
    for (const auto& info : AllCommands())
        ids.insert(info.id);
    for (const auto& row : MainMenuRows())
        if (row.id > 0)
            ids.insert(row.id);
    for (const auto& row : DefaultAccelerators())
        ids.insert(row.id);
    for (const auto& bar : MainToolbars())
        for (int id : bar.commands)
            if (id > 0)
                ids.insert(id);
    for (int id = cmd::ID_LANGUAGE_FIRST; id <= cmd::ID_LANGUAGE_LAST; ++id)
        ids.insert(id);
    for (int id = cmd::ID_INSERT_SNIPPET_FIRST; id <= cmd::ID_INSERT_SNIPPET_LAST; ++id)
        ids.insert(id);
    return ids;
}

}  // namespace

TEST(CommandIds, EveryCommandHasItsOwnWxIdBelowTheLimitAndComesBack)
{
    std::set<int> wxIds;
    for (int command : CommandsGivenToWx()) {
        const int wxId = CommandToWxId(command);
        EXPECT_GT(wxId, 0) << command;
        EXPECT_LT(wxId, 0x7fff) << command;
        EXPECT_EQ(WxIdToCommand(wxId), command) << command;
        // A command numbered inside the mapped block would be taken for another.
        EXPECT_FALSE(command >= kFirstMappedWxId && command <= kLastMappedWxId) << command;
        EXPECT_TRUE(wxIds.insert(wxId).second) << "two commands share wx id " << wxId;
    }
    // Commands wx accepts keep their number; ids outside the block are no commands of it.
    EXPECT_EQ(CommandToWxId(cmd::ID_FIND), cmd::ID_FIND);
    EXPECT_NE(CommandToWxId(cmd::ID_EDIT_PASTE), cmd::ID_EDIT_PASTE);
    EXPECT_EQ(WxIdToCommand(cmd::ID_EDIT_PASTE), cmd::ID_EDIT_PASTE);
    EXPECT_EQ(WxIdToCommand(wxID_OK), wxID_OK);
}

TEST_F(AppTest, MenuItemsOfHighCommandsReachTheViewAndTheFrameAsCommands)
{
    ASSERT_TRUE(Start());
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("a.txt", "abc def\n")));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    qtest::PumpEvents();
    wxMenuBar* bar = Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);

    // Format > Upper Case (35004): the item carries the mapped id, the view's
    // handler for the command number runs.
    wxMenu* menu = nullptr;
    EXPECT_EQ(bar->FindItem(cmd::ID_UPPER_CASE), nullptr);
    wxMenuItem* item = bar->FindItem(CommandToWxId(cmd::ID_UPPER_CASE), &menu);
    ASSERT_NE(item, nullptr);
    view->GetCtrl().SetSel(0, 3);
    menu->SendEvent(item->GetId());
    qtest::PumpEvents();
    EXPECT_EQ(view->GetCtrl().GetText(), "ABC def\n");

    // View > Line Number (35027), answered by the frame; the item's check mark
    // follows the setting through the command's update handler.
    const bool before = GetAppSettings()->showLineNumber;
    item = bar->FindItem(CommandToWxId(cmd::ID_LINE_NUMBER), &menu);
    ASSERT_NE(item, nullptr);
    menu->SendEvent(item->GetId(), before ? 0 : 1);
    EXPECT_NE(GetAppSettings()->showLineNumber, before);
    menu->UpdateUI(Frame()->GetEventHandler());
    EXPECT_EQ(item->IsChecked(), GetAppSettings()->showLineNumber);
}
