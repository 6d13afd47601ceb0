// The document window: its fixed columns, the overview ruler's frame, the scroll
// bars it owns for the editor, tab colours and titles.
#include "tests/frame/FrameFixture.h"
#include "component/SciMessages.h"

#include "component/ParentScrollBar.h"
#include "editor/MainSplitterWnd.h"
#include "mainframe/MainFrame.h"
#include "editor/OverviewRuler.h"
#include <dlfcn.h>
#include <wx/aui/auibook.h>

#include <memory>

namespace {

std::string Lines(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "line " + std::to_string(i) + "\n";
    return s;
}
}  // namespace

struct RulerCase {
    const char* name;
    int top0, bottom, lines, firstDoc, lastDoc;
    bool drawn;
    int y1, y2;
};

class RulerFrameTest : public ::testing::TestWithParam<RulerCase> {};

TEST_P(RulerFrameTest, FrameOfTheVisibleLines)
{
    const RulerCase& c = GetParam();
    int y1 = -1, y2 = -1;
    ASSERT_EQ(TovOverviewRuler::ComputeVisibleFrame(c.top0, c.bottom, c.lines, c.firstDoc, c.lastDoc, y1, y2), c.drawn);
    if (c.drawn) {
        EXPECT_EQ(y1, c.y1);
        EXPECT_EQ(y2, c.y2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RulerFrameTest,
    ::testing::Values(RulerCase{"OneLineDrawsNothing", 16, 500, 1, 0, 0, false, 0, 0},
                      RulerCase{"Middle", 10, 410, 100, 25, 50, true, 110, 210},
                      RulerCase{"OnePixelStillShows", 0, 100, 100000, 500, 510, true, 0, 1},
                      RulerCase{"LastLinePastTheEndIsTheLastLine", 0, 100, 10, 0, 40, true, 0, 90},
                      // Far more lines than pixels times height would overflow 32 bits.
                      RulerCase{"HugeDocument", 0, 1000, 50000000, 25000000, 25000040, true, 500, 500 + 1}),
    [](const auto& info) { return std::string(info.param.name); });

class ChildFrameTest : public FrameTest {
protected:
    // The frame's vertical bar, checked to be made, lent to the view's control,
    // shown and spanning its 600 lines; null when there is none.
    ParentScrollBar* ShownVerticalBar(CChildFrame* frame, CQuilletEditorView* view)
    {
        ParentScrollBar* vbar = frame->GetParentScrollBar(true);
        if (!vbar)
            return nullptr;
        EXPECT_TRUE(vbar->IsMade());
        EXPECT_EQ(vbar->GetAttachedCtrl(), &view->GetCtrl());
        EXPECT_EQ(view->GetCtrl().GetParentScrollBar(true), vbar);
        EXPECT_TRUE(vbar->IsShown());
        EXPECT_GE(vbar->GetRange(), 600);
        return vbar;
    }
};

TEST_F(ChildFrameTest, EditorPaneAndRulerInFixedColumns)
{
    TovDoc* doc = Open(WriteFile("a.txt", "abc\n"));
    CChildFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    CMyMainSplitterWnd* splitter = frame->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(splitter->IsFixed());
    EXPECT_EQ(EditorOf(doc)->GetStc()->GetParent(), splitter->GetPane(0, 0));
    EXPECT_EQ(splitter->GetPane(0, 1), frame->GetRuler());

    const int width = frame->GetClientSize().x;
    EXPECT_EQ(splitter->GetColumnWidth(1), 7);
    EXPECT_EQ(splitter->GetColumnWidth(0), width - 7 - 1);

    // A press and a drag on the divider change nothing.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.m_x = width - 8;
    down.SetEventObject(splitter);
    splitter->ProcessWindowEvent(down);
    wxMouseEvent drag(wxEVT_MOTION);
    drag.m_x = width / 2;
    drag.m_leftDown = true;
    drag.SetEventObject(splitter);
    splitter->ProcessWindowEvent(drag);
    EXPECT_EQ(splitter->GetColumnWidth(1), 7);

    splitter->LayoutColumns(false);
    EXPECT_EQ(splitter->GetColumnWidth(0), width);
    EXPECT_EQ(splitter->GetColumnWidth(1), 0);
}

// Each repaint of the text goes through the windows around it. Those that
// draw nothing of their own are left to the theme's background, which skips
// their erase events: that is only right while nothing handles one.
TEST_F(ChildFrameTest, WindowsAroundTheTextHandleNoEraseOfTheirOwn)
{
    TovDoc* doc = Open(WriteFile("a.txt", "abc\n"));
    CChildFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(GetMainFrame(), nullptr);
    wxWindow* splitter = frame->GetSplitter();
    ASSERT_NE(splitter, nullptr);
    const std::vector<wxWindow*> windows = {frame, splitter, splitter->GetChildren().front(),
                                            GetMainFrame()->GetStatusBar()};
    for (wxWindow* window : windows) {
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetBackgroundStyle(), wxBG_STYLE_SYSTEM) << window->GetClassInfo()->GetClassName();
        wxEraseEvent erase(window->GetId(), nullptr);
        erase.SetEventObject(window);
        EXPECT_FALSE(window->GetEventHandler()->ProcessEvent(erase)) << window->GetClassInfo()->GetClassName();
    }
    EXPECT_EQ(splitter->GetChildren().front(), EditorOf(doc)->GetStc()->GetParent());
}

TEST_F(ChildFrameTest, WindowOwnsTheEditorsScrollBarsAndTheRulerFollowsThem)
{
    TovDoc* doc = Open(WriteFile("long.txt", Lines(600)));
    CQuilletEditorView* view = EditorOf(doc);
    CChildFrame* frame = FrameOf(doc);
    ASSERT_TRUE(view && frame);
    qtest::PumpEvents();
    ParentScrollBar* vbar = ShownVerticalBar(frame, view);
    ASSERT_NE(vbar, nullptr);

    // The control scrolls: the bar follows at once; the ruler asks for a repaint
    // and paints from the event loop, never inside the control's scroll.
    TovOverviewRuler* ruler = frame->GetRuler();
    ASSERT_TRUE(ruler->IsShownOnScreen());
    const int redraws = ruler->GetRedrawCount();
    const int paints = ruler->GetPaintCount();
    view->Send(SCI_SETFIRSTVISIBLELINE, 300);
    EXPECT_EQ(vbar->GetThumbPosition(), 300);
    EXPECT_GT(ruler->GetRedrawCount(), redraws);
    EXPECT_EQ(ruler->GetPaintCount(), paints);

    // The bar scrolls: the control follows.
    vbar->SetThumbPosition(120);
    wxScrollEvent thumb(wxEVT_SCROLL_THUMBTRACK, vbar->GetId(), 120, wxVERTICAL);
    thumb.SetEventObject(vbar);
    vbar->ProcessWindowEvent(thumb);
    EXPECT_EQ(view->Send(SCI_GETFIRSTVISIBLELINE), 120);

    // A short document needs no vertical bar.
    TovDoc* shortDoc = Open(WriteFile("short.txt", "one\ntwo\n"));
    qtest::PumpEvents();
    EXPECT_FALSE(FrameOf(shortDoc)->GetParentScrollBar(true)->IsShown());
}

// The bars the editor shows as it opens a file are laid out before the window
// is next drawn, not after it (they appeared first in a corner of the text).
TEST_F(ChildFrameTest, ScrollBarsShownAsAFileOpensAreInPlaceBeforeAnyEventIsHandled)
{
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("long.txt", Lines(600))));
    CChildFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    ParentScrollBar* vbar = frame->GetParentScrollBar(true);
    ParentScrollBar* hbar = frame->GetParentScrollBar(false);
    ASSERT_TRUE(vbar->IsShown());
    ASSERT_TRUE(hbar->IsShown());
    wxWindow* pane = frame->GetSplitter()->GetPane(0, 0);
    auto expectInPlace = [&] {
        const wxSize text = pane->GetSize();
        EXPECT_EQ(vbar->GetPosition(), wxPoint(text.x, 0));
        EXPECT_EQ(vbar->GetSize().y, text.y);
        EXPECT_EQ(hbar->GetPosition(), wxPoint(0, text.y));
        EXPECT_EQ(hbar->GetSize().x, text.x);
        EXPECT_EQ(text.y + hbar->GetSize().y, frame->GetSplitter()->GetClientSize().y);
        EXPECT_EQ(EditorOf(doc)->GetStc()->GetSize(), text);
    };
    expectInPlace();
    const wxRect before = hbar->GetRect();
    qtest::PumpEvents();
    expectInPlace();
    EXPECT_EQ(hbar->GetRect(), before);
}

TEST_F(ChildFrameTest, LinesHiddenAboveTheViewKeepTheRulerFrameInOrder)
{
    TovDoc* doc = Open(WriteFile("folded.txt", Lines(400)));
    CQuilletEditorView* view = EditorOf(doc);
    CChildFrame* frame = FrameOf(doc);
    ASSERT_TRUE(view && frame);
    // 200 lines above the view are hidden, as in a collapsed fold.
    view->Send(SCI_HIDELINES, 20, 219);
    view->Send(SCI_SETFIRSTVISIBLELINE, 100);
    const int firstDoc = static_cast<int>(view->Send(SCI_DOCLINEFROMVISIBLE, 100));
    ASSERT_EQ(firstDoc, 300);
    ASSERT_LT(view->Send(SCI_LINESONSCREEN), 200);

    int y1 = 0, y2 = 0;
    ASSERT_TRUE(frame->GetRuler()->GetVisibleFrame(*view, y1, y2));
    EXPECT_LT(y1, y2);
    const int height = frame->GetRuler()->GetClientSize().y;
    // The frame starts at document line 300 of 400, three quarters down.
    EXPECT_NEAR(static_cast<double>(y1) / height, 0.75, 0.05);
}

TEST_F(ChildFrameTest, TabColourFollowsTheDocument)
{
    CAppSettings* settings = GetAppSettings();
    settings->generalTabColor = wxColour(100, 110, 120);
    settings->readOnlyTabColor = wxColour(250, 10, 130);
    TovDoc* doc = Open(WriteFile("a.txt", "abc\n"));
    CChildFrame* frame = FrameOf(doc);
    EXPECT_EQ(frame->GetTabColor(), wxColour(80, 90, 100));

    EditorOf(doc)->Send(SCI_SETREADONLY, 1);
    EXPECT_EQ(frame->GetTabColor(), wxColour(215, 0, 110));
    EditorOf(doc)->Send(SCI_SETREADONLY, 0);

    TovDoc* binary = Open(WriteFile("b.bin", std::string("\x01\x02", 2)));
    ASSERT_NE(HexOf(binary), nullptr);
    EXPECT_EQ(FrameOf(binary)->GetTabColor(), wxColour(215, 0, 110));
}

// A change of the tab's colour draws the tab bar again, and only the tab bar:
// the document's text stays as drawn.
TEST_F(ChildFrameTest, TabColourChangeRedrawsTheTabBarAlone)
{
    TovDoc* doc = Open(WriteFile("a.txt", "abc\n"));
    wxStyledTextCtrl* stc = EditorOf(doc)->GetStc();
    wxWindow* tabs = nullptr;
    for (wxWindow* child : Frame()->GetNotebook()->GetChildren()) {
        if (wxDynamicCast(child, wxAuiTabCtrl))
            tabs = child;
    }
    ASSERT_NE(tabs, nullptr);
    ASSERT_TRUE(stc->IsShownOnScreen());
    // Shared: the windows outlive this test body.
    auto stcPaints = std::make_shared<int>(0), tabPaints = std::make_shared<int>(0);
    stc->Bind(wxEVT_PAINT, [stcPaints](wxPaintEvent& event) {
        ++*stcPaints;
        event.Skip();
    });
    tabs->Bind(wxEVT_PAINT, [tabPaints](wxPaintEvent& event) {
        ++*tabPaints;
        event.Skip();
    });
    // Drawn once as it is; idle time then draws nothing more.
    tabs->Refresh();
    qtest::PumpUntil([&] { return *tabPaints > 0; }, 30);
    ASSERT_GT(*tabPaints, 0);
    qtest::PumpEvents();
    *stcPaints = *tabPaints = 0;
    for (int i = 0; i < 5; ++i) {
        wxWakeUpIdle();
        qtest::PumpEvents();
        wxMilliSleep(5);
    }
    EXPECT_EQ(*tabPaints, 0);

    EditorOf(doc)->Send(SCI_SETREADONLY, 1);
    for (int i = 0; i < 200 && *tabPaints == 0; ++i) {
        qtest::PumpEvents();
        wxMilliSleep(5);
    }
    EXPECT_GT(*tabPaints, 0);
    qtest::PumpEvents();
    EXPECT_EQ(*stcPaints, 0);
}

TEST_F(ChildFrameTest, TitleIsTheFullPathOnRequest)
{
    GetAppSettings()->showFullPath = false;
    const std::string path = WriteFile("dir/name.txt", "abc\n");
    TovDoc* doc = Open(path);
    EXPECT_EQ(FrameOf(doc)->GetTitle(), "name.txt");

    GetAppSettings()->showFullPath = true;
    TovDoc* other = Open(WriteFile("dir/other.txt", "abc\n"));
    EXPECT_EQ(FrameOf(other)->GetTitle(), wxString::FromUTF8(Path("dir/other.txt")));
    other->SetModified(1);
    EXPECT_EQ(FrameOf(other)->GetTitle(), wxString::FromUTF8(Path("dir/other.txt")) + "*");
}

TEST_F(ChildFrameTest, ViewBringsItsOwnTabToTheFront)
{
    TovDoc* first = Open(WriteFile("first.txt", "1\n"));
    TovDoc* second = Open(WriteFile("second.txt", "2\n"));
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Frame()->GetActiveChild(), FrameOf(second));
    EditorOf(first)->ActivateParentFrame();
    qtest::PumpEvents();
    EXPECT_EQ(Frame()->GetActiveChild(), FrameOf(first));
}

// A file of more lines than 16 bits hold (a 53 MB log has 1.3 million) in the
// real document window: its vertical bar keeps the whole range, its thumb is at
// the line shown first wherever the view moves, and a drag moves the view.
TEST_F(ChildFrameTest, ScrollBarHoldsRangeAndPositionOnMillionsOfLines)
{
    const int lines = 1400000;
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 2);
    for (int i = 0; i < lines; ++i)
        text += "x\n";
    TovDoc* doc = Open(WriteFile("huge.log", text));
    CQuilletEditorView* view = EditorOf(doc);
    CChildFrame* frame = FrameOf(doc);
    ASSERT_TRUE(view && frame);
    ParentScrollBar* vbar = frame->GetParentScrollBar(true);
    ASSERT_EQ(vbar->GetAttachedCtrl(), &view->GetCtrl());
    auto first = [&] { return static_cast<int>(view->Send(SCI_GETFIRSTVISIBLELINE)); };

    view->GotoLine(1344886);
    qtest::PumpEvents();
    EXPECT_GT(first(), 1344886 - 100);
    EXPECT_TRUE(vbar->IsShown());
    EXPECT_GE(vbar->GetRange(), lines);
    EXPECT_EQ(vbar->GetThumbPosition(), first());

    // Ctrl+End, as typed.
    wxKeyEvent end(wxEVT_KEY_DOWN);
    end.m_keyCode = WXK_END;
    end.SetControlDown(true);
    end.SetEventObject(view->GetStc());
    view->GetStc()->GetEventHandler()->ProcessEvent(end);
    qtest::PumpEvents();
    EXPECT_GT(first(), lines - 100);
    EXPECT_EQ(vbar->GetThumbPosition(), first());

    // A drag of the thumb near the end.
    vbar->SetThumbPosition(1300000);
    wxScrollEvent thumb(wxEVT_SCROLL_THUMBTRACK, vbar->GetId(), 1300000, wxVERTICAL);
    thumb.SetEventObject(vbar);
    vbar->ProcessWindowEvent(thumb);
    qtest::PumpEvents();
    EXPECT_EQ(first(), 1300000);
    EXPECT_EQ(vbar->GetThumbPosition(), 1300000);
}

// A document opened behind its tab gets its scroll bars when it first comes to
// the front, and then behaves as one opened in front: its bars are in place
// and follow the text, and it is edited and saved.
TEST_F(ChildFrameTest, DocumentOpenedBehindItsTabGetsItsScrollBarsWhenBroughtToTheFront)
{
    const std::string firstPath = WriteFile("first.c", Lines(600));
    const std::string behindPath = WriteFile("behind.c", Lines(600));
    const std::string frontPath = WriteFile("front.c", Lines(600));
    // As the command line and the Open dialog open a list of files.
    Frame()->BeginOpeningMany();
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(firstPath)), nullptr);
    wxDocument* behind = m_app->OpenDocumentFile(wxString::FromUTF8(behindPath));
    wxDocument* front = m_app->OpenDocumentFile(wxString::FromUTF8(frontPath));
    Frame()->EndOpeningMany(front);
    qtest::PumpEvents();
    CChildFrame* frame = FrameOf(behind);
    CQuilletEditorView* view = EditorOf(behind);
    ASSERT_TRUE(frame && view);
    ASSERT_FALSE(frame->IsShown());
    ASSERT_NE(frame->GetParentScrollBar(true), nullptr);
    EXPECT_FALSE(frame->GetParentScrollBar(true)->IsMade());
    EXPECT_FALSE(frame->GetParentScrollBar(false)->IsMade());

    MenuCommand(cmd::ID_PREVIOUS_WINDOW);
    ASSERT_TRUE(frame->IsShown());
    ParentScrollBar* vbar = ShownVerticalBar(frame, view);
    ASSERT_NE(vbar, nullptr);
    wxWindow* pane = frame->GetSplitter()->GetPane(0, 0);
    EXPECT_EQ(vbar->GetPosition(), wxPoint(pane->GetSize().x, 0));
    EXPECT_EQ(vbar->GetSize().y, pane->GetSize().y);
    view->Send(SCI_SETFIRSTVISIBLELINE, 300);
    EXPECT_EQ(vbar->GetThumbPosition(), 300);

    view->Send(SCI_GOTOPOS, 0);
    view->Send(SCI_ADDTEXT, 5, reinterpret_cast<sptr_t>("edit\n"));
    MenuCommand(cmd::ID_FILE_SAVE);
    EXPECT_FALSE(behind->IsModified());
    EXPECT_EQ(ReadFile(behindPath), "edit\n" + Lines(600));
}
