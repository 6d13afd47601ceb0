// Zoom commands and pane, language pane, the line-number margin, the end-of-line
// menu checks and the clickable panes of the status bar.
#include "tests/status/StatusFixture.h"

#include "editor/ViewStatus.h"
#include "mainframe/TovStatusBar.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using statustest::StatusTest;


class StatusPanesTest : public StatusTest {
protected:
    // Fails the test when the status has no text for the id, and then returns an empty string.
    static wxString PaneText(CQuilletEditorView* v, int id) {
        wxString text;
        EXPECT_TRUE(editor::PullViewStatus(*v).PaneText(id, text)) << id;
        return text;
    }
    static int NineWidth(CQuilletEditorView* v) {
        // Style 33 is Scintilla's line-number style, so this is the pixel width of one digit in
        // the margin's font.
        return static_cast<int>(Send(v, SCI_TEXTWIDTH, 33, reinterpret_cast<sptr_t>("9")));
    }
    // True only when the view's handler both set a check state and set it on; an unhandled event
    // leaves GetSetChecked false.
    static bool Checked(CQuilletEditorView* v, int id) {
        wxUpdateUIEvent event(id);
        v->ProcessEvent(event);
        return event.GetSetChecked() && event.GetChecked();
    }
};

TEST_F(StatusPanesTest, ZoomCommandsAndPanes) {
    CQuilletEditorView* v = Open("z.c", "int a;\n");
    ASSERT_TRUE(v);
    EXPECT_EQ(PaneText(v, cmd::ID_INDICATOR_ZOOM), "+0");
    RunCommand(v, cmd::ID_ZOOM_IN);
    RunCommand(v, cmd::ID_ZOOM_IN);
    // Two zoom-ins from 0 give a Scintilla zoom of 2, which the pane shows with its sign, "+2".
    EXPECT_EQ(Send(v, SCI_GETZOOM), 2);
    EXPECT_EQ(PaneText(v, cmd::ID_INDICATOR_ZOOM), "+2");
    RunCommand(v, cmd::ID_ZOOM_RESTORE);
    // Restore goes back to 0 first, so three zoom-outs give -3 rather than -1.
    for (int i = 0; i < 3; ++i) RunCommand(v, cmd::ID_ZOOM_OUT);
    EXPECT_EQ(PaneText(v, cmd::ID_INDICATOR_ZOOM), "-3");

    const ScintillaLexer* language = GetAppSettings()->GetLexer(v->GetLexer());
    ASSERT_TRUE(language);
    EXPECT_FALSE(language->name.empty());
    EXPECT_EQ(PaneText(v, cmd::ID_INDICATOR_VIEW), language->name);
}

TEST_F(StatusPanesTest, LineNumberMarginFollowsDigitsZoomAndTheSwitch) {
    // The setting is read when the view opens; resetting it right after shows the view keeps its
    // own flag.
    GetAppSettings()->showLineNumber = true;
    CQuilletEditorView* v = Open("n.txt", "1\n2\n3\n4\n5\n6\n7\n8\n9");
    GetAppSettings()->showLineNumber = false;
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->GetLineNumbersShown());
    // The expected width is digits times the width of "9", plus a padding of the zoom but at least
    // 2, plus 4: nine lines need one digit and zoom 0 gives 1 × nine + 2 + 4.
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), NineWidth(v) + 2 + 4);

    v->GetStc()->AppendText("\n10");  // the tenth line widens it at once
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), 2 * NineWidth(v) + 2 + 4);

    v->GetStc()->SetZoom(5);  // the zoom notification recomputes it
    // At zoom 5 the padding is 5, so two digits give 2 × nine + 5 + 4.
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), 2 * NineWidth(v) + 5 + 4);
    v->GetStc()->SetZoom(-3);  // never less than 2 extra pixels
    // At zoom -3 the padding stays at its floor of 2.
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), 2 * NineWidth(v) + 2 + 4);

    v->SetLineNumbersShown(false);
    v->UpdateLineNumberMargin();
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), 0);
    v->GetStc()->AppendText("\n11");
    // Once switched off, a growing line count leaves the margin at 0.
    EXPECT_EQ(Send(v, SCI_GETMARGINWIDTHN, 0), 0);
}

TEST_F(StatusPanesTest, EndOfLineMenuChecksFollowTheMode) {
    CQuilletEditorView* v = Open("m.txt", "a\r\nb\r\n");
    ASSERT_TRUE(v);
    const struct {
        int command;
        int mode;
    } modes[] = {{cmd::ID_EOL_DOS, 0}, {cmd::ID_EOL_MAC, 1}, {cmd::ID_EOL_UNIX, 2}};
    for (const auto& m : modes) {
        RunCommand(v, m.command);
        SCOPED_TRACE(m.mode);
        EXPECT_EQ(v->GetStc()->GetEOLMode(), m.mode);
        // After each switch exactly one of the three menu items is checked, the one matching the
        // new mode.
        for (const auto& other : modes) EXPECT_EQ(Checked(v, other.command), other.mode == m.mode) << other.command;
    }
    wxUpdateUIEvent toggle(cmd::ID_TOGGLE_BOOKMARK);
    // The event arrives disabled, so a true result shows the view's handler enabled Toggle
    // Bookmark.
    toggle.Enable(false);
    v->ProcessEvent(toggle);
    EXPECT_TRUE(toggle.GetEnabled());
}

TEST_F(StatusPanesTest, StatusBarPanesAnswerClicks) {
    // A bar in a frame of its own, not tied to any view; the size event lays out its fields so
    // GetFieldRect has rectangles to return.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(900, 200));
    auto* bar = new TovStatusBar(frame, wxID_ANY);
    frame->SetStatusBar(bar);
    frame->SendSizeEvent();
    EXPECT_EQ(bar->GetPaneTextById(cmd::ID_INDICATOR_CAPS), "CAP");
    wxRect readOnly, eol;
    ASSERT_TRUE(bar->GetFieldRect(bar->CommandToIndex(cmd::ID_INDICATOR_READ_ONLY), readOnly));
    ASSERT_TRUE(bar->GetFieldRect(bar->CommandToIndex(cmd::ID_INDICATOR_EOL), eol));
    // A point two pixels inside the read-only pane's corner, used for every click on that pane.
    const wxPoint onReadOnly = readOnly.GetLeftTop() + wxPoint(2, 2);

    // No editor view: nothing happens.
    EXPECT_FALSE(bar->HandlePaneClick(onReadOnly));

    CQuilletEditorView* v = Open("c.txt", "text\n");
    ASSERT_TRUE(v);
    // Clicks only act on the active editor view, so the view is activated before the bar can
    // toggle it.
    m_manager->ActivateView(v, true);
    EXPECT_TRUE(bar->HandlePaneClick(onReadOnly));
    EXPECT_EQ(Send(v, SCI_GETREADONLY), 1);
    // A second click on the same pane flips read-only back off.
    EXPECT_TRUE(bar->HandlePaneClick(onReadOnly));
    EXPECT_EQ(Send(v, SCI_GETREADONLY), 0);
    EXPECT_FALSE(bar->HandlePaneClick(wxPoint(1, 1)));  // the message pane

    // The menu is the caller's to delete; mode 1 (CR) must check only the Mac item.
    std::unique_ptr<wxMenu> menu(TovStatusBar::CreateEolMenu(1));
    EXPECT_EQ(menu->GetLabelText(CommandToWxId(cmd::ID_EOL_DOS)), "Convert to Dos");
    EXPECT_FALSE(menu->IsChecked(CommandToWxId(cmd::ID_EOL_DOS)));
    EXPECT_FALSE(menu->IsChecked(CommandToWxId(cmd::ID_EOL_UNIX)));
    EXPECT_TRUE(menu->IsChecked(CommandToWxId(cmd::ID_EOL_MAC)));
    frame->Destroy();
}

TEST_F(StatusPanesTest, ChangedPanesWaitForTheNextPaintAndWidenOnlyForWiderTexts) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(900, 200));
    auto* bar = new TovStatusBar(frame, wxID_ANY);
    frame->SetStatusBar(bar);
    frame->Show();
    // The frame is shown and its first paints are let through before paints are counted, so only
    // later repaints are seen.
    for (int i = 0; i < 20; ++i) {
        qtest::PumpEvents();
        wxMilliSleep(5);
    }
    // The handler keeps a copy of the shared counter, so the count stays valid for as long as the
    // binding lives, even past this scope.
    auto paints = std::make_shared<int>(0);
    bar->Bind(wxEVT_PAINT, [paints](wxPaintEvent& event) {
        ++*paints;
        event.Skip();
    });
    const int position = bar->CommandToIndex(cmd::ID_INDICATOR_POSITION);
    const int width = bar->GetStatusWidth(position);
    // Typing changes a few panes in one idle update: none of them paints there.
    bar->SetPaneTextById(cmd::ID_INDICATOR_POSITION, "ln 2, col 3, pos 11");
    bar->SetPaneTextById(cmd::ID_INDICATOR_FOLD_LEVEL, "lv 1");
    bar->SetPaneTextById(cmd::ID_INDICATOR_EOL, "Dos");
    // Setting pane texts does not paint at once; the drawing waits for the next paint event.
    EXPECT_EQ(*paints, 0);
    qtest::PumpUntil([&] { return *paints > 0; }, 30);
    EXPECT_GT(*paints, 0) << "the changed panes were never drawn";
    // Texts no wider than the pane leave its width as it was.
    EXPECT_EQ(bar->GetStatusWidth(position), width);

    // A text wider than any before widens its pane for good.
    bar->SetPaneTextById(cmd::ID_INDICATOR_POSITION, "ln 1234567, col 12345678, pos 1234567890123");
    const int wide = bar->GetStatusWidth(position);
    EXPECT_GT(wide, width);
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    // The widened pane is at least as wide as the text measured in the bar's font.
    EXPECT_GE(wide, dc.GetTextExtent("ln 1234567, col 12345678, pos 1234567890123").GetWidth());
    bar->SetPaneTextById(cmd::ID_INDICATOR_POSITION, "ln 1, col 1, pos 0");
    // A shorter text afterwards keeps the widened width rather than shrinking back.
    EXPECT_EQ(bar->GetStatusWidth(position), wide);
    frame->Destroy();
}

// The bar draws a pane whose text fits without asking wx to shorten it; the
// pixels must be those wx draws.
class OpenStatusBar : public TovStatusBar {
public:
    using TovStatusBar::TovStatusBar;
    using TovStatusBar::DrawWholeText;
    // Calls the base wx drawing, bypassing the bar's own, to produce the pixels it must match.
    void DrawAsWx(wxDC& dc, const wxRect& rect, int i, int textHeight) {
        wxStatusBar::DrawFieldText(dc, rect, i, textHeight);
    }
};

// Draws into a white bitmap of the bar's size with its font and a transparent background, so two
// drawings of the same field can be compared pixel by pixel.
wxImage Drawn(const wxSize& size, const wxFont& font, const std::function<void(wxDC&)>& draw) {
    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // As in a paint: drawn through a graphics context.
        EXPECT_NE(dc.GetGraphicsContext(), nullptr);
        draw(dc);
    }
    return bitmap.ConvertToImage();
}

TEST_F(StatusPanesTest, PanesDrawnWholeLookAsWxDrawsThem) {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "bar", wxDefaultPosition, wxSize(900, 200));
    auto* bar = new OpenStatusBar(frame, wxID_ANY);
    frame->SetStatusBar(bar);
    frame->Show();
    qtest::PumpEvents();
    bar->SetPaneTextById(cmd::ID_INDICATOR_EOL, "Dos");
    bar->SetPaneTextById(cmd::ID_INDICATOR_READ_ONLY, "RW");
    bar->SetPaneTextById(cmd::ID_INDICATOR_OVR, "INS");
    const wxSize size = bar->GetSize();
    int textHeight = 0;
    {
        wxClientDC dc(bar);
        dc.SetFont(bar->GetFont());
        textHeight = dc.GetCharHeight();
    }
    // A position far into a large file widens its pane to the text's measured
    // width; the next one of the same shape must still be drawn whole.
    const int position = bar->CommandToIndex(cmd::ID_INDICATOR_POSITION);
    bar->SetPaneTextById(cmd::ID_INDICATOR_POSITION, "ln 2232578, col 123, pos 50000012");
    // The first long position text widens the pane to its measured width.
    const int widened = bar->GetStatusWidth(position);
    bar->SetPaneTextById(cmd::ID_INDICATOR_POSITION, "ln 2232578, col 124, pos 50000013");
    // A text of the same shape but different digits must keep that width.
    EXPECT_EQ(bar->GetStatusWidth(position), widened);
    for (int id : {cmd::ID_INDICATOR_POSITION, cmd::ID_INDICATOR_EOL, cmd::ID_INDICATOR_OVR, cmd::ID_INDICATOR_CAPS,
                   cmd::ID_INDICATOR_READ_ONLY}) {
        const int i = bar->CommandToIndex(id);
        wxRect rect;
        ASSERT_TRUE(bar->GetFieldRect(i, rect));
        bool whole = false;
        const wxImage ours = Drawn(size, bar->GetFont(), [&](wxDC& dc) { whole = bar->DrawWholeText(dc, rect, i, textHeight); });
        const wxImage wx = Drawn(size, bar->GetFont(), [&](wxDC& dc) { bar->DrawAsWx(dc, rect, i, textHeight); });
        // Both images are compared as raw RGB data, three bytes per pixel, so any pixel that
        // differs fails the pane.
        EXPECT_TRUE(whole) << id;
        ASSERT_EQ(ours.GetWidth() * ours.GetHeight(), wx.GetWidth() * wx.GetHeight());
        EXPECT_EQ(0, memcmp(ours.GetData(), wx.GetData(), static_cast<size_t>(ours.GetWidth()) * ours.GetHeight() * 3))
            << "pane " << bar->GetPaneTextById(id);
    }
    // A text that does not fit is left to wx, which shortens it; the message
    // pane always is.
    wxRect narrow;
    ASSERT_TRUE(bar->GetFieldRect(position, narrow));
    // Twenty pixels cannot hold the position text, so the bar must report that it did not draw it
    // whole.
    narrow.width = 20;
    Drawn(size, bar->GetFont(), [&](wxDC& dc) { EXPECT_FALSE(bar->DrawWholeText(dc, narrow, position, textHeight)); });
    bar->SetStatusText("a message", 0);
    wxRect message;
    ASSERT_TRUE(bar->GetFieldRect(0, message));
    // Field 0, the message pane, is never drawn whole by the bar, even with a short text.
    Drawn(size, bar->GetFont(), [&](wxDC& dc) { EXPECT_FALSE(bar->DrawWholeText(dc, message, 0, textHeight)); });
    frame->Destroy();
}

TEST_F(StatusPanesTest, PasteIsOfferedWhileTheClipboardHoldsText) {
    CQuilletEditorView* v = Open("p.txt", "text\n");
    ASSERT_TRUE(v);
    // Paste is offered through the view's edit-command check, which is polled here instead of
    // reading the clipboard directly.
    auto pasteEnabled = [v] { return v->IsEditCommandEnabled(CScintillaView::ID_EDIT_PASTE); };
    // The state follows the clipboard's change notices, which arrive as events.
    auto settle = [&](bool expected) {
        // The enabled state changes only when the clipboard's change notice is handled, so events
        // are pumped until it matches or the wait runs out.
        qtest::PumpUntil([&] { return pasteEnabled() == expected; }, 30);
        return pasteEnabled();
    };
    auto put = [](wxDataObject* data) {
        ASSERT_TRUE(wxTheClipboard->Open());
        // The clipboard takes ownership of the data object passed to SetData.
        wxTheClipboard->SetData(data);
        wxTheClipboard->Close();
    };
    put(new wxTextDataObject("copied"));
    EXPECT_TRUE(settle(true));
    // A read-only document turns paste off even with text on the clipboard, and back on when
    // writable again.
    Send(v, SCI_SETREADONLY, 1);
    EXPECT_FALSE(pasteEnabled());
    Send(v, SCI_SETREADONLY, 0);
    EXPECT_TRUE(pasteEnabled());

    wxBitmap picture(4, 4);
    put(new wxBitmapDataObject(picture));
    // A bitmap on the clipboard holds no text, so paste is turned off.
    EXPECT_FALSE(settle(false));
    put(new wxTextDataObject("again"));
    EXPECT_TRUE(settle(true));
    ASSERT_TRUE(wxTheClipboard->Open());
    // Emptying the clipboard turns paste off as well.
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    EXPECT_FALSE(settle(false));
}

}  // namespace
