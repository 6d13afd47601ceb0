// The property grid's spin item: the arrows step within the item's bounds, on a
// typed text first, over the whole 32-bit range.
#include "controls/CustomItemSpin.h"
#include "tests/dialogs/DialogFixture.h"

#include <wx/propgrid/propgrid.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <climits>

namespace {

// The fixture puts a property grid on the test frame, and each test appends its spin items to it.
class SpinItemTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        m_grid = new wxPropertyGrid(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    }
    CCustomItemSpin* Add(int value, int minimum, int maximum)
    {
        // The counter gives each item its own name ("item1", "item2", ...), because a grid keeps
        // property names apart.
        auto* item = new CCustomItemSpin("Tab Width", wxString::Format("item%d", ++m_count), value, minimum, maximum);
        // The grid takes ownership of the appended property.
        m_grid->Append(item);
        return item;
    }
    wxPropertyGrid* m_grid = nullptr;
    int m_count = 0;
};

}  // namespace

TEST_F(SpinItemTest, ArrowsStepWithinTheBounds)
{
    struct Case {
        int value, minimum, maximum, delta, expected;
    };
    // Stepping past a bound stays at that bound. This includes INT_MAX + 1 and INT_MIN - 1, which
    // would overflow as plain int sums. The 70000 case checks values outside the 16-bit range.
    const Case cases[] = {
        {32, 1, 32, +1, 32},
        {32, 1, 32, -1, 31},
        {1, 1, 32, -1, 1},
        {70000, 0, 1000000, +1, 70001},         // beyond 16 bits
        {INT_MAX, INT_MIN, INT_MAX, +1, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        CCustomItemSpin* item = Add(c.value, c.minimum, c.maximum);
        // Step both returns the new value and stores it in the item.
        EXPECT_EQ(item->Step(c.delta), c.expected) << c.value << " " << c.delta;
        EXPECT_EQ(item->GetValue().GetLong(), c.expected);
    }
}

TEST_F(SpinItemTest, ATypedNumberIsTakenBeforeTheStepAndThenClamped)
{
    CCustomItemSpin* item = Add(30, 1, 32);
    // Selecting the item with focus creates its text editor.
    m_grid->SelectProperty(item, true);
    auto* edit = wxDynamicCast(m_grid->GetEditorControl(), wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    edit->SetValue("40");
    // The typed 40 is read first: 40 - 1 = 39, which is clamped to the maximum 32. The edit then
    // shows "32".
    EXPECT_EQ(item->Step(-1), 32);
    EXPECT_EQ(item->GetValue().GetLong(), 32);
    EXPECT_EQ(edit->GetValue(), "32");

    edit->SetValue("7");
    // The uncommitted "7" is taken as the base, so +1 gives 8.
    EXPECT_EQ(item->Step(+1), 8);
}

TEST_F(SpinItemTest, TheRowsSpinButtonClampsATypedNumber)
{
    // The frame is shown and events are pumped so the row's editor and spin button are in place.
    m_frame->Show();
    CCustomItemSpin* item = Add(30, 1, 32);
    m_grid->SelectProperty(item, true);
    qtest::PumpEvents();
    auto* edit = wxDynamicCast(m_grid->GetEditorControl(), wxTextCtrl);
    wxWindow* button = m_grid->GetEditorControlSecondary();
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    struct Case {
        const char* typed;
        wxEventType arrow;
        const char* shown;
    };
    // Typing 40 then pressing down shows 32. At the maximum, up stays at 32, while down gives 31.
    const Case cases[] = {{"40", wxEVT_SPIN_DOWN, "32"}, {"32", wxEVT_SPIN_UP, "32"}, {"32", wxEVT_SPIN_DOWN, "31"}};
    for (const Case& c : cases) {
        edit->SetValue(c.typed);
        wxSpinEvent press(c.arrow, button->GetId());
        press.SetEventObject(button);
        // The spin event goes through the button's own handler, as a real click would.
        button->GetEventHandler()->ProcessEvent(press);
        qtest::PumpEvents();
        EXPECT_EQ(edit->GetValue(), c.shown) << c.typed;
    }
    m_frame->Hide();
}
