// Under a dark desktop theme every pane and the About box draw their text so
// that it reads: at least 4.5:1 against the ground it is drawn on, measured on
// the pixels the screen shows. The editing area keeps the editor's own colours,
// and its fold margin does not turn into a dark stripe beside them.
#include "tests/mainframe/AppFixture.h"
#include "tests/theme/Screen.h"

#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/DlgAboutBox.h"
#include "mainframe/PanClipboard.h"
#include "mainframe/PanOutline.h"
#include "mainframe/TovPanBookmark.h"
#include "search/PanOutputSearch.h"
#include "search/SearchTxtUtil.h"

#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

using themetest::Legibility;
using themetest::WaitForReadableText;

namespace {

// Builds the failure text for a Legibility from the measured colours in HTML hex form, the best
// ratio found, and the count of pixels at 4.5:1.
std::string Describe(const Legibility& l)
{
    return "ground " + l.ground.GetAsString(wxC2S_HTML_SYNTAX).ToStdString() + ", ink " +
           l.ink.GetAsString(wxC2S_HTML_SYNTAX).ToStdString() + ", " + std::to_string(l.ratio) + ":1 at best, " +
           std::to_string(l.inkPixels) + " pixels at 4.5:1";
}

// A piece of text to read: the window it is drawn in and where, in client units.
struct Spot {
    // Passed to SCOPED_TRACE, so a failing expectation names the text it was checking.
    std::string what;
    wxWindow* window;
    wxRect rect;
};

// SetUp starts the application shown with its panes and moves the frame to the screen origin. This
// keeps its client rectangles inside the screen area, since Grab clamps its area to the screen.
class ReadableTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartShownWithPanes());
        Frame()->Move(0, 0);
        qtest::PumpEvents();
    }
    void TearDown() override
    {
        // Clears the dialog runner because a test's runner captures locals by reference, and those
        // locals die with the test.
        TovDialog::SetDialogRunner({});
        AppTest::TearDown();
    }
    // Shows and selects the pane, then pumps events so it is laid out before it is measured. The
    // result is null when the page is not a Pane, which the callers assert against.
    template <class Pane>
    Pane* PaneShown(int paneId)
    {
        Frame()->ShowPane(paneId);
        SelectPaneTab(paneId);
        qtest::PumpEvents();
        return dynamic_cast<Pane*>(Frame()->PanePage(paneId));
    }
    // An ASSERT here returns only from this function, so the spots after a hidden window are not
    // checked. WaitForReadableText gives back its last measure even after a timeout, and the
    // expectation then prints that measure.
    static void ExpectReadable(const std::vector<Spot>& spots)
    {
        for (const Spot& spot : spots) {
            SCOPED_TRACE(spot.what);
            ASSERT_TRUE(spot.window->IsShownOnScreen());
            const Legibility l = WaitForReadableText(spot.window, spot.rect);
            EXPECT_GE(l.inkPixels, 12) << Describe(l);
        }
    }
    // A cell's inside, clear of the grid lines.
    static wxRect Inside(wxRect rect) { return rect.Deflate(3, 2); }
};

}  // namespace

TEST_F(ReadableTest, SearchResultsRowsAndTheOpenedRowsBand)
{
    auto* pane = PaneShown<PanOutputSearch>(cmd::ID_PANE_ID_SEARCH);
    ASSERT_NE(pane, nullptr);
    // One file with two hits gives four rows, as asserted below: banner, two hit lines and
    // summary.
    pane->BeginSearchResults(">Find in Files", nullptr);
    auto hits = std::make_unique<SearchFileHits>();
    hits->path = wxString::FromUTF8(Path("notes.txt"));
    hits->text = "a line with a word in it";
    hits->hits.push_back({14, 4, 0, 14, 0, static_cast<uint32_t>(hits->text.size())});
    hits->hits.push_back({14, 4, 1, 14, 0, static_cast<uint32_t>(hits->text.size())});
    pane->AddSearchHits(std::move(hits));
    pane->EndSearchResults("2 occurrence(s) have been found.");
    qtest::PumpEvents();
    SearchResultsList* list = pane->GetResultsList();
    ASSERT_EQ(list->GetItemCount(), 4);
    // Puts the opened-row band on the second hit line, which is the third spot checked.
    pane->SetHighlightedRow(2);
    // GetItemRect gives the row in the list's client coordinates, which is what Grab expects.
    auto row = [list](long item) {
        wxRect rect;
        list->GetItemRect(item, rect);
        return rect;
    };
    ExpectReadable({{"banner", list, row(0)},
                    {"hit line", list, row(1)},
                    {"hit line under the band of the opened row", list, row(2)},
                    {"summary", list, row(3)}});
}

// The results as Find in Files writes them, through the search engine, into
// a Search pane that was closed: it is made then, before it shows.
TEST_F(ReadableTest, SearchResultsWrittenBeforeThePaneShows)
{
    Frame()->ClosePane(cmd::ID_PANE_ID_SEARCH);
    Frame()->ClosePane(cmd::ID_PANE_ID_BOOKMARKS);
    qtest::PumpEvents();
    // The results output is taken from the search engine while the Search pane is still closed.
    ISearchResultsOutput* out = Frame()->GetSearchEngine()->GetResultsPane();
    ASSERT_NE(out, nullptr);
    out->BeginSearchResults(">Find in Files", nullptr);
    auto hits = std::make_unique<SearchFileHits>();
    hits->path = wxString::FromUTF8(Path("notes.txt"));
    hits->text = "a line with a word in it";
    hits->hits.push_back({14, 4, 0, 14, 0, static_cast<uint32_t>(hits->text.size())});
    out->AddSearchHits(std::move(hits));
    out->EndSearchResults("1 occurrence(s) have been found.");
    // The pane is shown only after the results are written into it.
    auto* pane = PaneShown<PanOutputSearch>(cmd::ID_PANE_ID_SEARCH);
    ASSERT_NE(pane, nullptr);
    SearchResultsList* list = pane->GetResultsList();
    // A single hit gives three rows: banner, hit line and summary.
    ASSERT_EQ(list->GetItemCount(), 3);
    auto row = [list](long item) {
        wxRect rect;
        list->GetItemRect(item, rect);
        return rect;
    };
    ExpectReadable({{"banner", list, row(0)}, {"summary", list, row(2)}});
}

// The selected tab of a pane group is told from the others at a glance: the
// foot of the tab, below its title, against the ground of a tab not selected.
TEST_F(ReadableTest, TheSelectedPaneTabStandsOut)
{
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    PaneGroup* group = Frame()->FindPaneGroup(cmd::ID_PANE_ID_OPEN_FILE);
    wxWindow* strip = group->book->GetTabStrip();
    ASSERT_TRUE(strip->IsShownOnScreen());
    const std::vector<PaneTabBook::TabPlace> tabs = group->book->TabPlaces();
    const int selected = group->book->GetSelection();
    ASSERT_GE(tabs.size(), 2u);
    // Compares the selected tab with a neighbour: tab 1 when tab 0 is selected, otherwise tab 0.
    const wxRect other = tabs[selected == 0 ? 1 : 0].rect;
    const wxRect mine = tabs[static_cast<size_t>(selected)].rect;
    // Below the titles: the last few pixels above each tab's bottom line.
    const int below = (mine.height - strip->GetCharHeight()) / 2 - 1;
    ASSERT_GE(below, 2);
    // The foot is inset 3 pixels on each side and ends one pixel above the tab's height, counted
    // from the strip's top rather than from tab.y. With a height of 30 and 6 rows below, it covers
    // y 23 to 28.
    auto foot = [&](const wxRect& tab) { return wxRect(tab.x + 3, tab.height - 1 - below, tab.width - 6, below); };
    double ratio = 1;
    ASSERT_TRUE(qtest::PumpUntil(
        [&] {
            strip->Refresh();
            strip->Update();
            const wxColour ground = themetest::Measure(themetest::Grab(strip, foot(other))).ground;
            const wxColour mark = themetest::Measure(themetest::Grab(strip, foot(mine))).ground;
            // An empty grab has no valid ground and counts as 1:1, so the wait goes on.
            ratio = ground.IsOk() && mark.IsOk() ? themetest::Contrast(ground, mark) : 1;
            // The tab marking has to reach 3:1, which is less than the 4.5:1 asked of text.
            return ratio >= 3.0;
        },
        10.0))
        << ratio << ":1 between the foot of the selected tab and a tab not selected";
}

TEST_F(ReadableTest, BookmarksRowsAndColumnHeadings)
{
    // Three lines give the bookmarks real line numbers to point at.
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("marked.txt", "one\ntwo\nthree\n")));
    auto* view = doc ? wxDynamicCast(doc->GetFirstView(), TovView) : nullptr;
    ASSERT_NE(view, nullptr);
    auto* pane = PaneShown<TovPanBookmark>(cmd::ID_PANE_ID_BOOKMARKS);
    ASSERT_NE(pane, nullptr);
    pane->AddBookmark(wxString::FromUTF8(Path("marked.txt")), 2, view);
    pane->AddBookmark(wxString::FromUTF8(Path("marked.txt")), 3, view);
    pane->SetCurrentBookmark(nullptr);
    qtest::PumpEvents();
    wxGrid* grid = pane->GetGrid();
    ASSERT_EQ(grid->GetNumberRows(), 2);
    // Clearing the selection keeps every cell drawn with the grid's normal colours and not its
    // selection colours.
    grid->ClearSelection();
    auto cell = [grid](int row, int col) {
        // CellToRect gives unscrolled grid coordinates, and CalcScrolledPosition maps them into
        // the grid window's client area, which is where Grab reads.
        const wxRect rect = grid->CellToRect(row, col);
        return Inside(wxRect(grid->CalcScrolledPosition(rect.GetTopLeft()), rect.GetSize()));
    };
    wxWindow* labels = grid->GetGridColLabelWindow();
    auto heading = [grid](int col) {
        // The heading spans the column's left edge and width at the height of the label row, in
        // the label window's coordinates.
        return Inside(wxRect(grid->CellToRect(0, col).GetLeft(), 0, grid->GetColSize(col), grid->GetColLabelSize()));
    };
    ExpectReadable({{"heading Bookmark", labels, heading(0)},
                    {"heading File Location", labels, heading(1)},
                    {"row name", grid->GetGridWindow(), cell(0, 0)},
                    {"row file", grid->GetGridWindow(), cell(0, 1)},
                    {"row line", grid->GetGridWindow(), cell(1, 2)}});
}

TEST_F(ReadableTest, ClipboardPreviewOfTheChosenText)
{
    GetAppSettings()->clipboard = true;
    auto* pane = PaneShown<PanClipboard>(cmd::ID_PANE_ID_CLIPBOARD);
    ASSERT_NE(pane, nullptr);
    pane->CaptureClipboard("copied text\nand its second line");
    qtest::PumpEvents();
    ASSERT_EQ(pane->GetShownText(), "copied text\nand its second line");
    // The read-only text under the list, in the same splitter.
    wxWindow* preview = nullptr;
    // Searches the list's siblings and keeps the last wxTextCtrl among them.
    for (wxWindow* w : pane->GetList()->GetParent()->GetChildren())
        if (wxDynamicCast(w, wxTextCtrl))
            preview = w;
    ASSERT_NE(preview, nullptr);
    const wxSize size = preview->GetClientSize();
    // The rectangle is inset 4 by 2 pixels and capped at 200 by 40. A 500 by 120 client gives (4,
    // 2, 200, 40), and a 150 by 30 client gives 142 by 26.
    ExpectReadable({{"preview", preview, wxRect(4, 2, std::min(size.x - 8, 200), std::min(size.y - 4, 40))}});
}

TEST_F(ReadableTest, OutlineWithNothingToShow)
{
    auto* pane = PaneShown<PanOutline>(cmd::ID_PANE_ID_OUTLINE);
    ASSERT_NE(pane, nullptr);
    wxWindow* label = pane->FindWindow(PanOutline::IDC_EMPTY_LABEL);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->IsShownOnScreen());
    // Measures the label's whole client area.
    ExpectReadable({{"(No Outline Available)", label, wxRect(label->GetClientSize())}});
}

TEST_F(ReadableTest, AboutBoxLabelsAndLinksOnItsLightBlueGround)
{
    std::vector<Spot> spots;
    bool checked = false;
    // The runner stands in for running the dialog. It shows the dialog, pumps events so it lays
    // out, and collects its direct child labels and generic links while the box is on screen.
    TovDialog::SetDialogRunner([&](TovDialog& dialog) {
        dialog.Show();
        qtest::PumpEvents();
        for (wxWindow* child : dialog.GetChildren()) {
            if (auto* label = wxDynamicCast(child, wxStaticText))
                spots.push_back({label->GetLabel().ToStdString(), label, wxRect(label->GetClientSize())});
            if (auto* link = wxDynamicCast(child, wxGenericHyperlinkCtrl))
                spots.push_back({link->GetLabel().ToStdString(), link, wxRect(link->GetClientSize())});
        }
        EXPECT_GE(spots.size(), 8u);
        ExpectReadable(spots);
        checked = true;
        dialog.Hide();
        // This value is returned as the dialog's result.
        return wxID_OK;
    });
    // Sent as a menu event to the frame, as choosing the About item would send it.
    wxCommandEvent command(wxEVT_MENU, CommandToWxId(cmd::ID_APP_ABOUT));
    command.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(command);
    qtest::PumpEvents();
    // Proves the About command went through the runner, so the checks inside it really ran.
    EXPECT_TRUE(checked);
}

TEST_F(ReadableTest, FoldMarginKeepsTheEditorsLightColours)
{
    // A C function body gives the fold margin something to show.
    wxDocument* doc =
        m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("fold.c", "int f()\n{\n    return 0;\n}\n")));
    auto* view = doc ? wxDynamicCast(doc->GetFirstView(), CQuilletEditorView) : nullptr;
    ASSERT_NE(view, nullptr);
    wxStyledTextCtrl* stc = view->GetStc();
    qtest::PumpEvents();
    // Below the text, where the margins show only their ground.
    const int below = stc->GetClientSize().y - 40;
    // Margin n starts after the widths of margins 0 to n-1 and is inset 2 pixels on each side,
    // never narrower than 1. For example, widths 30, 0 and 16 put margin 2 at x 32 with width 12.
    auto margin = [&](int n) {
        int left = 0;
        for (int i = 0; i < n; ++i)
            left += stc->GetMarginWidth(i);
        return wxRect(left + 2, below, std::max(1, stc->GetMarginWidth(n) - 4), 20);
    };
    ASSERT_GT(stc->GetMarginWidth(2), 4);
    // The line-number margin is taken as margin 0 when it is wider than 4 pixels, otherwise margin
    // 1.
    const int numbers = stc->GetMarginWidth(0) > 4 ? 0 : 1;
    wxColour fold, number, page;
    ASSERT_TRUE(qtest::PumpUntil(
        [&] {
            stc->Refresh();
            stc->Update();
            fold = themetest::Measure(themetest::Grab(stc, margin(2))).ground;
            number = themetest::Measure(themetest::Grab(stc, margin(numbers))).ground;
            page = themetest::Measure(themetest::Grab(stc, wxRect(stc->GetClientSize().x / 2, below, 40, 20))).ground;
            // Waits until the page ground is within 1.2:1 of white, meaning the editor has drawn
            // its light colours.
            return page.IsOk() && themetest::Contrast(page, *wxWHITE) < 1.2;
        },
        20));
    // The fold margin's ground must stay within 1.5:1 of the number margin's ground.
    EXPECT_LT(themetest::Contrast(fold, number), 1.5)
        << "fold margin " << fold.GetAsString(wxC2S_HTML_SYNTAX) << ", number margin "
        << number.GetAsString(wxC2S_HTML_SYNTAX);
}
