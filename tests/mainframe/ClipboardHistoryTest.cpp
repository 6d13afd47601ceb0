// Cut and copy in an editor window feed the Clipboard Monitor pane; what they,
// Copy as RTF and a drag carry of a document's bytes, whichever road put them in.
#include "tests/mainframe/AppFixture.h"

#include "component/export/RtfClipboard.h"
#include "core/AppSettings.h"
#include "core/CommandIds.h"
#include "core/UnsavedCopies.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"
#include "mainframe/PanClipboard.h"
#include "platform/KeyInput.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <wx/aui/auibar.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/listctrl.h>

class ClipboardHistoryTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\" clipboard=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    // The Edit command as the menu sends it to the main frame.
    void EditCommand(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
};

TEST_F(ClipboardHistoryTest, CutAndCopyAreRecordedOncePerDistinctText)
{
    ASSERT_TRUE(GetAppSettings()->clipboard);
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("a.txt", "alpha beta\ngamma\n")));
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);

    // The pane starts hidden and is made only when first shown; what was copied
    // before is listed then, the last text selected and shown.
    ASSERT_EQ(Frame()->m_panClipboard, nullptr);
    view->GetCtrl().SetSel(0, 5);
    EditCommand(cmd::ID_EDIT_COPY);
    view->GetCtrl().SetSel(6, 10);
    EditCommand(cmd::ID_EDIT_COPY);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(Frame()->m_panClipboard, nullptr);
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->IsShown());
    EXPECT_FALSE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntry(0), "alpha");
    EXPECT_EQ(pane->GetEntryLabel(0), "alpha");
    EXPECT_EQ(pane->GetEntry(1), "beta");
    EXPECT_EQ(pane->GetSelectedRow(), 1);
    EXPECT_EQ(pane->GetShownText(), "beta");

    // Once shown, the same text copied again is still not repeated.
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    // Hidden again, the pane keeps its window and goes on recording.
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    EXPECT_TRUE(Frame()->IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD));
    EXPECT_EQ(Frame()->m_panClipboard, pane);
    view->GetCtrl().SetSel(0, 5);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 3u);
    wxCommandEvent deleteAll(wxEVT_MENU, PanClipboard::ID_DELETE_ALL);
    pane->ProcessWindowEvent(deleteAll);
    ASSERT_EQ(pane->GetEntryCount(), 0u);

    view->GetCtrl().SetSel(6, 10);
    EditCommand(cmd::ID_EDIT_COPY);
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 1u);
    EXPECT_EQ(pane->GetEntry(0), "beta");

    // Nothing selected: the whole line, cut.
    view->GetCtrl().SetSel(12, 12);
    EditCommand(cmd::ID_EDIT_CUT);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntry(1), "gamma\n");
    EXPECT_EQ(pane->GetEntryLabel(1), "gamma");
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "alpha beta\n");
}

namespace {
wxString ClipboardText()
{
    wxString text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}
void PutClipboardText(const wxString& text)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}
}  // namespace

TEST_F(ClipboardHistoryTest, PickedTextsGoBackOnTheClipboardAndPaste)
{
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("p.txt", "one two\nthree\n")));
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);
    wxListCtrl* list = pane->GetList();
    // Shown from the View menu, the pane has the keyboard: back to the text.
    view->GetStc()->SetFocus();
    qtest::PumpEvents();
    view->GetCtrl().SetSel(0, 3);
    EditCommand(cmd::ID_EDIT_COPY);
    view->GetCtrl().SetSel(4, 13);  // two lines: listed by the first
    EditCommand(cmd::ID_EDIT_COPY);
    ASSERT_EQ(pane->GetEntryCount(), 2u);
    EXPECT_EQ(pane->GetEntryLabel(1), "two");
    EXPECT_EQ(pane->GetShownText(), "two\nthree");

    // Another program's text is not recorded, and stays until the user picks a row.
    PutClipboardText("theirs");
    EXPECT_EQ(pane->GetEntryCount(), 2u);
    auto pick = [&](long row, wxEventType type) {
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(type, list->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
        qtest::PumpEvents();
    };
    EXPECT_EQ(ClipboardText(), "theirs");
    pick(0, wxEVT_LIST_ITEM_SELECTED);
    EXPECT_EQ(ClipboardText(), "one");
    EXPECT_EQ(pane->GetShownText(), "one");

    // A double click pastes at the caret of the active editor window.
    view->GetCtrl().SetSel(0, 0);
    pick(1, wxEVT_LIST_ITEM_ACTIVATED);
    EXPECT_EQ(view->GetCtrl().GetTextBytes(), "two\nthreeone two\nthree\n");

    // Delete takes the row out, and its text off the clipboard: no row is
    // selected after it.
    wxCommandEvent del(wxEVT_MENU, PanClipboard::ID_DELETE);
    pane->ProcessWindowEvent(del);
    EXPECT_EQ(pane->GetEntryCount(), 1u);
    EXPECT_EQ(pane->GetEntry(0), "one");
    EXPECT_EQ(pane->GetSelectedRow(), -1);
    EXPECT_EQ(ClipboardText(), "");

    // Enable switches the monitor off: copies still work, unrecorded.
    wxCommandEvent enable(wxEVT_MENU, PanClipboard::ID_ENABLE);
    pane->ProcessWindowEvent(enable);
    EXPECT_FALSE(GetAppSettings()->clipboard);
    view->GetCtrl().SetSel(0, 2);
    EditCommand(cmd::ID_EDIT_COPY);
    EXPECT_EQ(ClipboardText(), "tw");
    EXPECT_EQ(pane->GetEntryCount(), 1u);
    wxCommandEvent all(wxEVT_MENU, PanClipboard::ID_DELETE_ALL);
    pane->ProcessWindowEvent(all);
    EXPECT_EQ(pane->GetEntryCount(), 0u);
    EXPECT_EQ(pane->GetShownText(), "");
}

// Bytes that are no UTF-8 in a document reach the clipboard as text, the same
// text whichever road put them in: a copy of unsaved text restored at the
// start keeps the byte as it was; opening, reloading or switching the same
// bytes back from the hex view gives the byte's character; a UTF-8 file keeps a
// stray byte. Select All, Copy, Copy as RTF, Cut and Paste are typed or chosen
// on each, and the Clipboard Monitor records what the clipboard got.
class ClipboardBytesTest : public AppTest {
protected:
    static constexpr char kBytes[] = "precious line one\nprecious \xff line two\n";
    static constexpr char kText[] = "precious line one\nprecious \xc3\xbf line two\n";

    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"0\" clipboard=\"1\"", "openblankdoc=\"0\"");
    }
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, CommandToWxId(id));
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    void Press(CQuilletEditorView* view, int key, int modifiers = wxMOD_CONTROL)
    {
        view->GetStc()->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(view->GetStc(), key, modifiers));
        qtest::PumpEvents();
    }
    static wxString PrimaryText()
    {
        wxTheClipboard->UsePrimarySelection(true);
        const wxString text = ClipboardText();
        wxTheClipboard->UsePrimarySelection(false);
        return text;
    }
    static CQuilletEditorView* ActiveView()
    {
        return wxDynamicCast(GetActiveChildView(), CQuilletEditorView);
    }
};

TEST_F(ClipboardBytesTest, EveryRoadPutsTheSameTextOnTheClipboard)
{
    struct Road {
        const char* name;
        std::string fileBytes;  // the file the road starts from (none: a restored copy, a paste)
        std::function<void(const std::string& path)> open;
        std::string expected;   // the text on the clipboard, as UTF-8
        std::string rtf;        // what Copy as RTF writes for the odd character
    };
    const std::string bytes = kBytes;
    const std::string text = kText;
    const std::string rtf = "precious \\u255? line two";
    auto openFile = [this](const std::string& path) {
        ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
    };
    const std::vector<Road> roads = {
        {"unsaved copy restored at the start", "", nullptr, text, rtf},
        {"file opened from disk", bytes, openFile, text, rtf},
        {"UTF-8 file with a mark and a stray byte", "\xef\xbb\xbf" + bytes, openFile, text, rtf},
        {"UCS-2 file with a lone surrogate", std::string("\xff\xfe" "a\0\x00\xd8" "b\0", 8), openFile,
         "a\xed\xa0\x80" "b", "a\\u-10240?b"},
        {"hex view and back", bytes,
         [this](const std::string& path) {
             ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
             Command(cmd::ID_SWITCH_HEX_VIEW);
             Command(cmd::ID_SWITCH_HEX_VIEW);
         },
         text, rtf},
        {"reloaded from disk", bytes,
         [this](const std::string& path) {
             const std::string target = WriteFile("reload.txt", "before\n");
             ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(target)), nullptr);
             std::error_code ec;
             std::filesystem::copy_file(path, target,
                                        std::filesystem::copy_options::overwrite_existing, ec);
             ASSERT_FALSE(ec);
             Command(cmd::ID_FILE_RELOAD);
         },
         text, rtf},
        {"pasted from another program", "",
         [this](const std::string&) {
             Command(cmd::ID_FILE_NEW);
             PutClipboardText(wxString::FromUTF8(kText));
             Press(ActiveView(), 'V');
         },
         text, rtf},
    };
    // The restored copy is written before the start that offers it.
    ASSERT_TRUE(WriteUnsavedCopy(wxString(), "Untitled1", bytes));
    m_box.answer = 0;  // Restore
    ASSERT_TRUE(Start());
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    Command(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);

    int index = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        if (road.open) {
            const std::string path =
                road.fileBytes.empty() ? std::string() : WriteFile("road" + std::to_string(index) + ".txt", road.fileBytes);
            road.open(path);
        }
        ++index;
        CQuilletEditorView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetStc(), nullptr);
        const std::string held = view->GetCtrl().GetTextBytes();
        ASSERT_FALSE(held.empty());
        const wxString expected = wxString::FromUTF8(road.expected);

        struct Key {
            int code;
            int modifiers;
        };
        for (const Key& copy : {Key{'C', wxMOD_CONTROL}, Key{WXK_INSERT, wxMOD_CONTROL}}) {
            SCOPED_TRACE(copy.code);
            PutClipboardText("earlier");
            Press(view, 'A');
            // Selected whole, the text is what a middle click pastes elsewhere.
            EXPECT_EQ(PrimaryText(), expected);
            Press(view, copy.code, copy.modifiers);
            EXPECT_EQ(ClipboardText(), expected);
            ASSERT_GT(pane->GetEntryCount(), 0u);
            EXPECT_EQ(pane->GetEntry(pane->GetEntryCount() - 1), expected);
        }

        Command(cmd::ID_COPY_RTF);
        std::string copiedRtf;
        EXPECT_TRUE(exporter::GetClipboardRtf(copiedRtf));
        EXPECT_NE(copiedRtf.find(road.rtf), std::string::npos) << copiedRtf;

        // A cut takes the text off the document only once it is on the clipboard;
        // Undo brings back the very bytes.
        for (const Key& cut : {Key{WXK_DELETE, wxMOD_SHIFT}, Key{'X', wxMOD_CONTROL}}) {
            SCOPED_TRACE(cut.code);
            PutClipboardText("earlier");
            Press(view, 'A');
            Press(view, cut.code, cut.modifiers);
            EXPECT_EQ(ClipboardText(), expected);
            EXPECT_EQ(view->GetCtrl().GetTextBytes(), "");
            if (cut.code == WXK_DELETE) {
                Press(view, 'Z');
                EXPECT_EQ(view->GetCtrl().GetTextBytes(), held);
            }
        }
        Press(view, 'V');
        EXPECT_EQ(view->GetCtrl().GetTextBytes(), road.expected);
    }
}

// With no row left selected, Delete and Delete All clicked in the pane's
// toolbar take the deleted text off the system clipboard too: Ctrl+V pastes
// nothing, whichever program held the clipboard, and the text view is empty.
TEST_F(ClipboardHistoryTest, DeletingTheLastRowsEmptiesTheSystemClipboard)
{
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile("w.txt", "word other\n")));
    auto* view = wxDynamicCast(doc->GetFirstView(), CQuilletEditorView);
    ASSERT_NE(view, nullptr);
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    EditCommand(cmd::ID_PANE_CLIPBOARD);
    PanClipboard* pane = Frame()->m_panClipboard;
    ASSERT_NE(pane, nullptr);
    auto* bar = dynamic_cast<wxAuiToolBar*>(pane->FindWindow("Clipboard Toolbar"));
    ASSERT_NE(bar, nullptr);
    auto click = [&](int tool) {
        bar->UpdateWindowUI();
        const wxRect button = bar->GetToolRect(tool);
        ASSERT_FALSE(button.IsEmpty());
        for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
            wxMouseEvent mouse(type);
            mouse.SetPosition(button.GetPosition() + wxPoint(button.width / 2, button.height / 2));
            mouse.m_leftDown = type == wxEVT_LEFT_DOWN;
            mouse.SetEventObject(bar);
            bar->GetEventHandler()->ProcessEvent(mouse);
        }
        qtest::PumpEvents();
    };
    auto pasted = [&] {
        view->GetCtrl().SetText(std::string());
        view->GetStc()->SetFocus();
        EXPECT_TRUE(platform::SendKeyPress(view->GetStc(), 'V', wxMOD_CONTROL));
        qtest::PumpEvents();
        return view->GetCtrl().GetTextBytes();
    };
    struct Case {
        const char* name;
        int tool;
        bool otherProgramLast;  // another program's text on the clipboard after the copy
    };
    const Case cases[] = {
        {"Delete on the only row", PanClipboard::ID_DELETE, false},
        {"Delete All", PanClipboard::ID_DELETE_ALL, false},
        {"Delete All over another program's text", PanClipboard::ID_DELETE_ALL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->GetCtrl().SetText(std::string("word other\n"));
        view->GetCtrl().SetSel(0, 4);
        view->GetStc()->SetFocus();
        ASSERT_TRUE(platform::SendKeyPress(view->GetStc(), 'C', wxMOD_CONTROL));
        qtest::PumpEvents();
        ASSERT_EQ(pane->GetEntryCount(), 1u);
        ASSERT_EQ(pane->GetSelectedRow(), 0);
        if (c.otherProgramLast)
            PutClipboardText("theirs");
        click(c.tool);
        EXPECT_EQ(pane->GetEntryCount(), 0u);
        EXPECT_EQ(pane->GetShownText(), "");
        EXPECT_EQ(ClipboardText(), "");
        EXPECT_EQ(pasted(), "");
    }
}

// A drag of a selection inside the editor moves its text, a byte that is no
// UTF-8 included: the pointer of the X server presses on the selection, moves
// to the start of the first line and lets go there once the editor has seen
// the drag over it.
TEST_F(ClipboardBytesTest, ADragInsideTheEditorMovesItsText)
{
    ASSERT_TRUE(Start());
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    // A UTF-8 file keeps its stray byte in the component as it is.
    const std::string path = WriteFile("drag.txt", "\xef\xbb\xbf" + std::string(kBytes));
    ASSERT_NE(m_app->OpenDocumentFile(wxString::FromUTF8(path)), nullptr);
    CQuilletEditorView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    wxStyledTextCtrl* stc = view->GetStc();
    ASSERT_TRUE(qtest::PumpUntil([&] { return stc->IsShownOnScreen(); }, 30));
    ASSERT_EQ(view->GetCtrl().GetTextBytes(), kBytes);
    const int start = stc->PositionFromLine(1);
    const int end = start + 10;  // "precious " and the byte
    stc->SetFocus();
    stc->SetSelection(start, end);
    qtest::PumpEvents();
    const int half = stc->TextHeight(0) / 2;
    const wxPoint from = stc->ClientToScreen(stc->PointFromPosition(start + 3) + wxPoint(0, half));
    const wxPoint to = stc->ClientToScreen(stc->PointFromPosition(0) + wxPoint(1, half));
    const int targetPos = 0;

    std::atomic<bool> overTarget{false};
    stc->Bind(wxEVT_STC_DRAG_OVER, [&](wxStyledTextEvent& e) {
        if (e.GetPosition() == targetPos)
            overTarget = true;
        e.Skip();
    });
    std::atomic<bool> done{false};
    std::thread mouse([&] {
        Display* display = XOpenDisplay(nullptr);
        if (!display) {
            done = true;
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto moveTo = [&](int x, int y) {
            XTestFakeMotionEvent(display, -1, x, y, 0);
            XSync(display, False);
        };
        moveTo(from.x, from.y);
        XTestFakeButtonEvent(display, 1, True, 0);
        XSync(display, False);
        // Along the way in steps, then over the target until the editor has
        // seen the drag there.
        for (int step = 1; !overTarget && std::chrono::steady_clock::now() < deadline; ++step) {
            const int k = std::min(step, 20);
            moveTo(from.x + k * (to.x - from.x) / 20 + (step > 20 ? step % 2 : 0), from.y + k * (to.y - from.y) / 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XTestFakeButtonEvent(display, 1, False, 0);
        XSync(display, False);
        XCloseDisplay(display);
        done = true;
    });
    const std::string moved = "precious \xc3\xbf" "precious line one\n line two\n";
    const bool dropped = qtest::PumpUntil([&] { return done && view->GetCtrl().GetTextBytes() == moved; }, 60);
    qtest::PumpUntil([&] { return done.load(); }, 60);
    mouse.join();
    EXPECT_TRUE(overTarget) << "the drag never reached the first line";
    EXPECT_TRUE(dropped) << view->GetCtrl().GetTextBytes();
}
