// The two-column list window: columns, painting, size, frame drags, wheel,
// scroll bars and placement on the screen.
#include "tests/autoc/AutoCFixture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/settings.h>

using namespace autoctest;

namespace {

// Rows of the list painted into a bitmap, as the list paints them.
wxImage PaintRows(const TovListBoxX& list, int width, int rows) {
    const int h = list.GetItemHeight();
    // The height covers exactly the requested rows, each one item height tall, with 24-bit colour.
    wxBitmap bitmap(width, h * rows, 24);
    {
        // The DC is scoped so the bitmap is released from it before ConvertToImage reads it.
        wxMemoryDC dc(bitmap);
        for (int i = 0; i < rows; ++i)
            list.DrawRow(dc, wxRect(0, i * h, width, h), static_cast<size_t>(i), false);
    }
    return bitmap.ConvertToImage();
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& c) {
    // Only red, green and blue are compared; any alpha is ignored.
    return image.GetRed(x, y) == c.Red() && image.GetGreen(x, y) == c.Green() && image.GetBlue(x, y) == c.Blue();
}

// Leftmost and rightmost columns holding a pixel other than the background at (0, y0).
void InkSpan(const wxImage& image, int y0, int y1, int& first, int& last) {
    first = -1;
    last = -1;
    // The background is the pixel at column 0 of the first row, so that column is assumed to hold
    // no ink.
    const wxColour bg(image.GetRed(0, y0), image.GetGreen(0, y0), image.GetBlue(0, y0));
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = y0; y < y1; ++y)
            if (!IsColour(image, x, y, bg)) {
                if (first < 0)
                    first = x;
                last = x;
                // One differing pixel is enough for a column, so the scan moves on. If no column
                // differs, both results stay -1.
                break;
            }
}

}  // namespace

TEST(ListColumns, SplitLikeTheTokenSplitter) {
    struct Row {
        const char* text;
        std::vector<std::string> tokens;
    };
    // From the table: text before the TAB is the first token, and runs of '-' after it split the
    // rest while spaces stay ("void ", " note"). A leading TAB yields no empty token, and empty
    // text yields no tokens.
    const Row rows[] = {
        {"int\tcount", {"int", "count"}},
        {"plain", {"plain"}},
        {"f\tvoid - note", {"f", "void ", " note"}},
        {"\tlead", {"lead"}},
        {"a\t--b--c", {"a", "b", "c"}},
        {"", {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(SplitListColumns(r.text), r.tokens) << r.text;
}

TEST_F(AutoCTest, RowsShowBothColumnsOnAlternatingBackgrounds) {
    SetTextAt("", 0);
    // Items are split at spaces, so underscores keep "void_-_note" one item; its second column
    // shows only the text after the '-'.
    Show("int\tcount char\tname plain f\tvoid_-_note");
    ASSERT_NE(List(), nullptr);
    TovListBoxX& list = *List();
    struct Row {
        int index;
        const char* first;
        const char* second;
    };
    for (const Row& r : {Row{0, "int", "count"}, Row{1, "char", "name"}, Row{2, "plain", ""}, Row{3, "f", "_note"}}) {
        wxString first, second;
        list.GetRowColumns(static_cast<size_t>(r.index), first, second);
        EXPECT_EQ(first, r.first);
        EXPECT_EQ(second, r.second);
    }
    EXPECT_EQ(list.GetValue(0), "int\tcount");   // the value keeps both columns

    const int width = 300;
    const int h = list.GetItemHeight();
    const wxImage image = PaintRows(list, width, 3);
    // Each row is sampled at x 0, halfway down the row: rows 0 and 2 have the window colour and
    // row 1 the alternate colour.
    EXPECT_TRUE(IsColour(image, 0, h / 2, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    EXPECT_TRUE(IsColour(image, 0, h + h / 2, TovListBoxX::kAlternateRow));
    EXPECT_TRUE(IsColour(image, 0, 2 * h + h / 2, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));

    // First column at the left, second one against the right edge; a row
    // without a TAB has nothing on the right.
    int first = 0, last = 0;
    // Row 0's ink runs from near the left edge to within 10 pixels of the right, so the second
    // column is drawn against the right edge.
    InkSpan(image, 0, h, first, last);
    EXPECT_LT(first, 10);
    EXPECT_GT(last, width - 10);
    InkSpan(image, 2 * h, 3 * h, first, last);
    EXPECT_LT(first, 10);
    // Row 2 ("plain") has no TAB, so its ink ends before the middle.
    EXPECT_LT(last, width / 2);
}

TEST_F(AutoCTest, DesiredWidthFitsTheWidestOfEachColumn) {
    // The widest first column and the widest second column are in different
    // items; both must fit side by side.
    SetTextAt("", 0);
    const std::string a(60, 'w');
    const std::string b(60, 'm');
    // Two items: "x" with the 60-'m' second column, and the 60-'w' first column with "y".
    const std::string items = "x\t" + b + " " + a + "\ty";
    Show(items.c_str());
    ASSERT_NE(List(), nullptr);
    TovListBoxX& list = *List();
    int wa = 0, wb = 0, h = 0;
    list.GetTextExtent(a, &wa, &h, nullptr, nullptr, &list.GetListFont());
    // The first-column text is measured in the list font and the second-column text in the bold
    // font, the fonts the assertion expects.
    list.GetTextExtent(b, &wb, &h, nullptr, nullptr, &list.GetBoldFont());
    const wxRect desired = list.GetDesiredRect();
    EXPECT_GE(desired.width - 2 * TovListBoxX::kFrame, wa + wb);
    // The minimum client width is capped at a third of the screen area's width.
    EXPECT_LE(list.MinimumClientWidth(), list.GetScreenArea().width / 3);
    // Two items give two item heights plus the frame on the top and bottom.
    EXPECT_EQ(desired.height, 2 * list.GetItemHeight() + 2 * TovListBoxX::kFrame);
}

TEST_F(AutoCTest, FixedHeightAndBackToTheListsOwn) {
    // The extra lines give the list room below the first line.
    SetTextAt("x\n\n\n", 0);
    // lParam gives the list height, 150 pixels; 0 later goes back to the height the items need.
    ctrl->SendMessage(SCI_AUTOCSETLISTHEIGHT, 0, 150);
    Show("one two");
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetSize().y, 150);
    const int lineBottom = ctrl->GetControl()->ClientToScreen(wxPoint(0, 0)).y +
                           static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    // The list opens right below the caret's line: its top is the control's screen top plus one
    // text line's height.
    EXPECT_EQ(List()->GetPosition().y, lineBottom);

    ctrl->SendMessage(SCI_AUTOCSETLISTHEIGHT, 0, 0);
    Show("one two");
    EXPECT_EQ(List()->GetSize().y, 2 * List()->GetItemHeight() + 2 * TovListBoxX::kFrame);
    // Only frame drags send the size notification.
    EXPECT_EQ(Count(wxEVT_QSCI_AUTOCLISTSIZE), 0);   // showing and placing report nothing
}

TEST_F(AutoCTest, MaximumWidthCountsCharacters) {
    SetTextAt("", 0);
    const std::string wide = std::string(80, 'n') + "\tlong";
    ctrl->SendMessage(SCI_AUTOCSETMAXWIDTH, 12);
    Show(wide.c_str());
    ASSERT_NE(List(), nullptr);
    // The limit of 12 counts characters, so the width is 12 times the list's average character
    // width, however long the item is.
    EXPECT_EQ(List()->GetSize().x, 12 * List()->GetAverageCharWidth());
}

TEST_F(AutoCTest, DraggingTheFrameReportsEachSize) {
    SetTextAt("", 0);
    std::string items;
    // Thirty rows make a list the drags below can stretch.
    for (int i = 0; i < 30; ++i)
        items += "item" + std::to_string(i) + "\tint ";
    Show(items.c_str());
    ASSERT_NE(List(), nullptr);
    TovListBoxX& list = *List();
    const wxSize before = list.GetSize();

    auto mouse = [&list](wxEventType type, wxPoint p) {
        wxMouseEvent e(type);
        e.SetPosition(p);
        // The button counts as held for every event except the release.
        e.m_leftDown = type != wxEVT_LEFT_UP;
        e.SetEventObject(&list);
        list.GetEventHandler()->ProcessEvent(e);
    };
    // Bottom edge down by 40, then 20 more; the top edge does not resize.
    const wxPoint bottom(before.x / 2, before.y - 2);
    mouse(wxEVT_LEFT_DOWN, bottom);
    mouse(wxEVT_MOTION, bottom + wxPoint(0, 40));
    mouse(wxEVT_MOTION, bottom + wxPoint(0, 60));
    mouse(wxEVT_LEFT_UP, bottom + wxPoint(0, 60));
    EXPECT_EQ(list.GetSize(), wxSize(before.x, before.y + 60));
    // Each motion during the drag sends one size notification, so there are 2, and the last one
    // has the final size.
    ASSERT_EQ(Count(wxEVT_QSCI_AUTOCLISTSIZE), 2);
    EXPECT_EQ(Last(wxEVT_QSCI_AUTOCLISTSIZE)->x, before.x);
    EXPECT_EQ(Last(wxEVT_QSCI_AUTOCLISTSIZE)->y, before.y + 60);

    mouse(wxEVT_LEFT_DOWN, wxPoint(before.x / 2, 1));
    mouse(wxEVT_MOTION, wxPoint(before.x / 2, -30));
    mouse(wxEVT_LEFT_UP, wxPoint(before.x / 2, -30));
    EXPECT_EQ(list.GetSize(), wxSize(before.x, before.y + 60));
    // A drag from the top edge changes nothing and sends nothing.
    EXPECT_EQ(Count(wxEVT_QSCI_AUTOCLISTSIZE), 2);

    // The right edge widens it; the bottom never goes below the screen.
    const wxSize now = list.GetSize();
    mouse(wxEVT_LEFT_DOWN, wxPoint(now.x - 1, now.y / 2));
    mouse(wxEVT_MOTION, wxPoint(now.x + 9, now.y / 2));
    mouse(wxEVT_LEFT_UP, wxPoint(now.x + 9, now.y / 2));
    // Moving 10 pixels right, from now.x - 1 to now.x + 9, widens the list by 10.
    EXPECT_EQ(list.GetSize(), wxSize(now.x + 10, now.y));
    EXPECT_EQ(Count(wxEVT_QSCI_AUTOCLISTSIZE), 3);

    const wxRect area = list.GetScreenArea();
    const wxPoint origin = list.GetPosition();
    mouse(wxEVT_LEFT_DOWN, wxPoint(now.x / 2, now.y - 1));
    // The target is 50 pixels below the screen area's bottom, converted from screen to list
    // coordinates by subtracting the list's top.
    mouse(wxEVT_MOTION, wxPoint(now.x / 2, area.GetBottom() + 50 - origin.y));
    mouse(wxEVT_LEFT_UP, wxPoint(now.x / 2, area.GetBottom() + 50 - origin.y));
    // GetBottom is the last pixel inside the area, so the list's exclusive bottom may be at most
    // one past it.
    EXPECT_LE(list.GetPosition().y + list.GetSize().y, area.GetBottom() + 1);
}

TEST_F(AutoCTest, WheelScrollsTheListByWholeNotches) {
    SetTextAt("", 0);
    std::string items;
    for (int i = 0; i < 40; ++i)
        items += "w" + std::to_string(100 + i) + " ";
    Show(items.c_str());
    ASSERT_NE(List(), nullptr);
    // This sets a known top row before the Down key selects a row; the selection and the editor's
    // first line are saved to check later.
    List()->SetTopIndex(5);
    Key(WXK_DOWN);
    const int selected = Current();
    const int firstLine = static_cast<int>(ctrl->SendMessage(SCI_GETFIRSTVISIBLELINE));

    auto wheel = [this](int rotation) {
        wxMouseEvent e(wxEVT_MOUSEWHEEL);
        e.m_wheelRotation = rotation;
        e.m_wheelDelta = 120;
        // Each 120-unit notch moves 3 rows.
        e.m_linesPerAction = 3;
        e.SetEventObject(ctrl->GetControl());
        ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
        return List()->GetTopIndex();
    };
    // The top row is set to 5 again after the key press, so the wheel steps start from a known
    // row.
    List()->SetTopIndex(5);
    EXPECT_EQ(wheel(-120), 8);    // towards the user: later rows
    EXPECT_EQ(wheel(120), 5);
    EXPECT_EQ(wheel(60), 5);      // half a notch waits for the other half
    EXPECT_EQ(wheel(60), 2);
    // Going up 3 rows from 2 would reach -1, so the top row is clamped to 0.
    EXPECT_EQ(wheel(120), 0);     // stops at the first row
    EXPECT_EQ(Current(), selected);
    // The wheel only scrolls the list; the selection, the editor's view and the list's open state
    // stay as they were.
    EXPECT_EQ(static_cast<int>(ctrl->SendMessage(SCI_GETFIRSTVISIBLELINE)), firstLine);
    EXPECT_TRUE(Active());
}

TEST_F(AutoCTest, ScrollBarUseClosesTheList) {
    SetTextAt("x ", 2);
    Show("apple banana");
    ASSERT_TRUE(Active());
    wxScrollWinEvent e(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    e.SetEventObject(ctrl->GetControl());
    ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    EXPECT_FALSE(Active());
    // Closing because of a scroll bar sends no cancel notification.
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 0);
}

TEST_F(AutoCTest, ClickInTheTextClosesTheList) {
    frame->Show();   // the control grabs the pointer while the button is down
    qtest::PumpEvents();
    SetTextAt("x ", 2);
    Show("a b");
    wxMouseEvent e(wxEVT_LEFT_DOWN);
    e.SetPosition(wxPoint(1, 1));
    e.SetEventObject(ctrl->GetControl());
    ctrl->GetControl()->GetEventHandler()->ProcessEvent(e);
    EXPECT_FALSE(Active());
    // A click in the text counts as the user's cancel and sends one notification.
    EXPECT_EQ(Count(wxEVT_STC_AUTOCOMP_CANCELLED), 1);
    // The release is sent to end the press that started above.
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(wxPoint(1, 1));
    up.SetEventObject(ctrl->GetControl());
    ctrl->GetControl()->GetEventHandler()->ProcessEvent(up);
    frame->Hide();
}

TEST_F(AutoCTest, ListStaysOnTheScreen) {
    // The control reaches past the bottom of the screen: a list at its first
    // line cannot go above it and is kept inside the screen; a list at a
    // lower line opens above that line.
    frame->Show();
    const wxRect area = wxDisplay(0u).GetClientArea();
    // The frame starts 120 pixels above the bottom of display 0's client area and is 800 pixels
    // tall, so the control reaches below the screen.
    frame->SetSize(area.x + 10, area.GetBottom() - 120, 600, 800);
    ctrl->GetControl()->SetSize(frame->GetClientSize());
    qtest::PumpEvents();
    wxPoint origin = ctrl->GetControl()->ClientToScreen(wxPoint(0, 0));
    // The test is skipped when the window manager moved the frame and fewer than 40 pixels are
    // left below the control's top.
    if (origin.y + 40 > area.GetBottom())
        GTEST_SKIP() << "the display does not place the frame where asked";
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "line\n";
    // The fixed height of 150 needs more room than is left below the first line.
    ctrl->SendMessage(SCI_AUTOCSETLISTHEIGHT, 0, 150);

    SetTextAt(text, 0);
    Show("one two three");
    ASSERT_NE(List(), nullptr);
    wxRect r(List()->GetPosition(), List()->GetSize());
    EXPECT_TRUE(area.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height << " in " << area.x
                                  << "," << area.y << " " << area.width << "x" << area.height << " origin "
                                  << origin.y;
    // A list at the first line stays inside the screen and does not go above the control's top.
    EXPECT_GE(r.y, origin.y);

    // Lower on the screen, a line with room above it but not below.
    frame->SetSize(area.x + 10, area.GetBottom() - 300, 600, 800);
    ctrl->GetControl()->SetSize(frame->GetClientSize());
    qtest::PumpEvents();
    origin = ctrl->GetControl()->ClientToScreen(wxPoint(0, 0));
    const int lineHeight = static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    const int line = 150 / lineHeight + 2;
    const int pos = ctrl->PositionFromLine(line);
    ctrl->SetSel(pos, pos);
    const int lineTop = origin.y + static_cast<int>(ctrl->SendMessage(SCI_POINTYFROMPOSITION, 0, pos));
    // The test is skipped when the 150-pixel list would still fit below the line.
    if (lineTop + lineHeight + 150 <= area.GetBottom())
        GTEST_SKIP() << "the line is not near the bottom of the screen";
    Show("one two three");
    r = wxRect(List()->GetPosition(), List()->GetSize());
    // The list's bottom edge meets the top of the caret's line.
    EXPECT_EQ(r.GetBottom() + 1, lineTop);
    EXPECT_TRUE(area.Contains(r)) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    frame->Hide();
}
