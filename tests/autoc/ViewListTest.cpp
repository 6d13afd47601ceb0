// The editor view's side of the list: the size it remembers and Escape.
#include "core/AppSettings.h"
#include "editor/QuilletEditorView.h"
#include "tests/autoc/AutoCFixture.h"

#include <memory>

using namespace autoctest;

namespace {

class ViewListTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        // A top-level frame gives the view a parent for its control.
        frame = new wxFrame(nullptr, wxID_ANY, "view list test", wxDefaultPosition, wxSize(800, 600));
        view = std::make_unique<CQuilletEditorView>();
        ASSERT_TRUE(view->CreateControl(frame));
        // Each test starts with "x " and the caret after the space, at 2.
        view->GetCtrl().SetText(std::string("x "));
        view->GetCtrl().SetSel(2, 2);
    }
    void TearDown() override {
        // The view is released before its frame is destroyed.
        view.reset();
        frame->Destroy();
        // Destroying a top-level frame is deferred, so events are pumped to let it finish before
        // the sandbox is torn down.
        qtest::PumpEvents(2);
        qtest::SandboxTest::TearDown();
    }
    void Show(const char* list) {
        view->GetCtrl().SendMessage(SCI_AUTOCSHOW, 0, reinterpret_cast<sptr_t>(list));
    }
    bool Active() { return view->GetCtrl().SendMessage(SCI_AUTOCACTIVE) != 0; }

    wxFrame* frame = nullptr;
    std::unique_ptr<CQuilletEditorView> view;
};

}  // namespace

TEST_F(ViewListTest, RemembersTheDraggedSizeForTheNextList) {
    CAppSettings* settings = GetAppSettings();
    // These are the settings' starting values for the list size, in pixels.
    EXPECT_EQ(settings->autoCListWidth, 200);
    EXPECT_EQ(settings->autoCListHeight, 190);
    std::string items;
    for (int i = 0; i < 30; ++i)
        items += "n" + std::to_string(i) + " ";
    Show(items.c_str());
    TovListBoxX* list = view->GetCtrl().GetAutoCompletion()->GetList();
    ASSERT_NE(list, nullptr);
    const wxSize before = list->GetSize();
    const wxPoint screen = list->ClientToScreen(wxPoint(before.x / 2, before.y - 1));
    // The drag is driven through the list's own methods with screen points: one pixel above the
    // bottom edge, then 33 pixels lower.
    list->BeginResizeDrag(TovListBoxX::FRAME_BOTTOM, screen);
    list->FollowResizeDrag(screen + wxPoint(0, 33));
    list->EndResizeDrag();
    EXPECT_EQ(settings->autoCListWidth, before.x);
    // Ending the drag stores the dragged width and height in the settings.
    EXPECT_EQ(settings->autoCListHeight, before.y + 33);

    // The next list keeps that height when it is sent back.
    view->GetCtrl().SendMessage(SCI_AUTOCSETLISTHEIGHT, settings->autoCListWidth, settings->autoCListHeight);
    Show("a b");
    // The two-item list opens at the remembered height, not at the two rows it would need.
    EXPECT_EQ(view->GetCtrl().GetAutoCompletion()->GetList()->GetSize().y, before.y + 33);
}

TEST_F(ViewListTest, EscapeClosesTheListBeforeTheKeyRuns) {
    Show("apple banana");
    ASSERT_TRUE(Active());
    int cancelled = 0;
    view->GetStc()->Bind(wxEVT_STC_AUTOCOMP_CANCELLED, [&cancelled](wxStyledTextEvent&) { ++cancelled; });
    wxKeyEvent hook(wxEVT_CHAR_HOOK);
    hook.m_keyCode = WXK_ESCAPE;
    hook.SetEventObject(view->GetStc());
    // The char hook arrives before the key itself.
    view->GetStc()->GetEventHandler()->ProcessEvent(hook);
    EXPECT_FALSE(Active());
    // The list closes without a cancel notification.
    EXPECT_EQ(cancelled, 0);   // closed by the view, not by the user's cancel
    // The text is unchanged, so the key did not reach the document.
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "x ");
}
