// The menus get their items when first wanted. A menu opened from the keyboard
// before anything read the menus opens with all of its items: the key reaches
// the frame before the toolkit opens the menu, which the toolkit then lays out
// around the items (a menu filled only as it shows opens as an empty box).
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "platform/KeyInput.h"

#include <wx/menu.h>

namespace {

// Sits before the frame's own handlers and notes how many items each menu held
// when the toolkit showed it.
class MenuOpenRecorder : public wxEvtHandler {
public:
    MenuOpenRecorder() { Bind(wxEVT_MENU_OPEN, &MenuOpenRecorder::OnOpen, this); }

    wxMenu* menu = nullptr;
    size_t items = 0;

private:
    void OnOpen(wxMenuEvent& event)
    {
        if (!menu && event.GetMenu()) {
            menu = event.GetMenu();
            items = menu->GetMenuItemCount();
        }
        event.Skip();
    }
};

}  // namespace

TEST_F(AppTest, AMenuOpenedByItsKeysShowsEveryItem)
{
    const struct {
        const char* name;
        int key;
        int modifiers;
        const char* menu;
        int firstCommand;
    } cases[] = {
        {"Alt+F", 'F', wxMOD_ALT, "File", cmd::ID_FILE_NEW},
        {"F10", WXK_F10, 0, "File", cmd::ID_FILE_NEW},
        {"Alt+L", 'L', wxMOD_ALT, "Language", cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings("hideAllPanes=\"0\"");
        ASSERT_TRUE(Start());
        CMainFrame* frame = Frame();
        frame->Raise();
        qtest::PumpEvents(20);
        MenuOpenRecorder recorder;
        frame->PushEventHandler(&recorder);
        ASSERT_TRUE(platform::SendKeyPress(frame, c.key, c.modifiers));
        qtest::PumpUntil([&] { return recorder.menu != nullptr; }, 10);
        // Closed again before anything else runs.
        platform::SendKeyPress(frame, WXK_ESCAPE);
        qtest::PumpEvents(10);
        frame->RemoveEventHandler(&recorder);

        wxMenuBar* bar = frame->GetMenuBar();
        ASSERT_NE(recorder.menu, nullptr);
        EXPECT_EQ(recorder.menu, bar->GetMenu(static_cast<size_t>(bar->FindMenu(c.menu))));
        EXPECT_EQ(recorder.items, recorder.menu->GetMenuItemCount());
        EXPECT_GT(recorder.items, 10u);
        EXPECT_EQ(recorder.menu->FindItemByPosition(0)->GetId(), CommandToWxId(c.firstCommand));
        Exit();
    }
}

TEST_F(AppTest, MenusShownByAGlobalMenuAreWholeFromTheStart)
{
    // The window's own bar: the items wait for the first wish.
    // With the menu-export module a panel reads the bar as it stands.
    for (const bool globalMenu : {false, true}) {
        SCOPED_TRACE(globalMenu ? "global menu" : "own bar");
        if (globalMenu)
            ::setenv("GTK_MODULES", "gail:appmenu-gtk-module", 1);
        const bool started = Start();
        ::unsetenv("GTK_MODULES");
        ASSERT_TRUE(started);
        qtest::PumpEvents();
        // Read past the frame, which would fill the menus for the reader.
        wxMenuBar* bar = Frame()->wxFrameBase::GetMenuBar();
        ASSERT_NE(bar, nullptr);
        wxMenu* file = bar->GetMenu(0);
        if (globalMenu) {
            ASSERT_GT(file->GetMenuItemCount(), 10u);
            EXPECT_EQ(file->FindItemByPosition(0)->GetId(), CommandToWxId(cmd::ID_FILE_NEW));
        } else {
            EXPECT_EQ(file->GetMenuItemCount(), 0u);
        }
        Exit();
    }
}
