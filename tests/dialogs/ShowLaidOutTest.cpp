// A window laid out for its size before it is shown is not laid out again while
// it shows at that size; a size change while it shows is still laid out.
#include "controls/ShowLaidOut.h"
#include "platform/TopLevelWindow.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

namespace {

TEST(ShowLaidOutTest, ChildrenKeepTheirPlacesUnlessTheSizeChangesWhileShowing)
{
    struct Case {
        const char* name;
        wxSize sizeWhileShowing;   // wxDefaultSize: none
        bool laidOutAgain;
    } cases[] = {
        {"shown at the size it was laid out for", wxDefaultSize, false},
        {"resized as it is shown", wxSize(560, 430), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "laid out", wxDefaultPosition, wxSize(500, 400));
        auto* child = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(child, 1, wxEXPAND | wxALL, 4);
        frame->SetSizer(sizer);
        ASSERT_TRUE(platform::LayOutBeforeFirstShow(frame->GetHandle(), 500, 400));
        const wxRect placed = child->GetRect();
        ASSERT_EQ(placed.GetSize(), frame->GetClientSize() - wxSize(8, 8));

        int childSizeEvents = 0;
        child->Bind(wxEVT_SIZE, [&childSizeEvents](wxSizeEvent& event) {
            ++childSizeEvents;
            event.Skip();
        });
        if (c.sizeWhileShowing != wxDefaultSize) {
            frame->Bind(wxEVT_SHOW, [frame, &c](wxShowEvent& event) {
                if (event.IsShown())
                    frame->SetSize(c.sizeWhileShowing);
                event.Skip();
            });
        }
        EXPECT_TRUE(ShowLaidOutWindow(*frame));
        qtest::PumpEvents();
        EXPECT_TRUE(frame->IsShown());
        EXPECT_EQ(childSizeEvents > 0, c.laidOutAgain);
        // Wherever it ends, the child fills the client area as the sizer says.
        EXPECT_EQ(child->GetSize(), frame->GetClientSize() - wxSize(8, 8));
        EXPECT_EQ(child->GetPosition(), wxPoint(4, 4));
        // The filter is gone: a later size change is laid out.
        childSizeEvents = 0;
        frame->SetSize(frame->GetSize() + wxSize(20, 10));
        qtest::PumpEvents();
        EXPECT_GT(childSizeEvents, 0);
        EXPECT_EQ(child->GetSize(), frame->GetClientSize() - wxSize(8, 8));
        frame->Destroy();
        qtest::PumpEvents();
    }
}

}  // namespace
