// Typing into the focused editor view of the real application with the
// settings as installed (auto-indent and auto-closing on, tabs of 4), through
// real key events of the X server, and Snippet Suggestion on the shipped
// snippets. The keys go to the window with the input focus, so this binary
// runs alone on the display.
#include "tests/assist/AssistFixture.h"

#include "core/CommandIds.h"

#include <wx/menu.h>
#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <memory>
#include <thread>

namespace assisttest {
namespace {


// Key presses of the X server's test extension: they reach the window with the
// input focus exactly as the keyboard's own do.
class Keyboard {
public:
    Keyboard() : m_display(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (m_display) XCloseDisplay(m_display);
    }
    bool Ok() const { return m_display != nullptr; }
    // Printable ASCII as typed; "\n" is Return.
    void Type(const std::string& keys) {
        for (char c : keys) Press(c == '\n' ? XK_Return : static_cast<KeySym>(static_cast<unsigned char>(c)));
        XFlush(m_display);
    }
    void Press(KeySym key, KeySym modifier = NoSymbol) {
        const KeyCode code = XKeysymToKeycode(m_display, key);
        KeyCode held[2] = {0, 0};
        if (modifier != NoSymbol) held[0] = XKeysymToKeycode(m_display, modifier);
        // A character on the shifted level of its key ("{", "(", "A").
        if (XkbKeycodeToKeysym(m_display, code, 0, 0) != key) held[1] = XKeysymToKeycode(m_display, XK_Shift_L);
        for (KeyCode k : held)
            if (k) XTestFakeKeyEvent(m_display, k, True, 0);
        XTestFakeKeyEvent(m_display, code, True, 0);
        XTestFakeKeyEvent(m_display, code, False, 0);
        for (KeyCode k : held)
            if (k) XTestFakeKeyEvent(m_display, k, False, 0);
        XFlush(m_display);
    }
    // The window that has the X input focus now (PointerRoot while the keys
    // follow the pointer).
    ::Window FocusWindow() {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        return focus;
    }
    // The keys go to `window`, as a window manager or the toolkit puts them there.
    void FocusOn(::Window window) {
        XSetInputFocus(m_display, window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    // The keys go to whatever window the pointer is in, and the pointer is put
    // in `window`.
    void FollowPointerInto(::Window window) {
        XWarpPointer(m_display, None, window, 0, 0, 0, 0, 20, 20);
        XSetInputFocus(m_display, PointerRoot, RevertToPointerRoot, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

// The X window of the top-level window that holds `window`.
::Window TopXWindow(wxWindow* window) {
    wxWindow* top = wxGetTopLevelParent(window);
    GdkWindow* gdk = top ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    return gdk ? GDK_WINDOW_XID(gdk) : 0;
}

class TypingTest : public AssistTest {
protected:
    void SetUp() override {
        AssistTest::SetUp();
        ASSERT_TRUE(keyboard.Ok());
    }
    // Gives the view the keyboard focus, as a click on its tab and text would,
    // and waits until the X server sends the keys to its window and the
    // toolkit has heard so: a change of the input focus reported after the
    // first keys would come between them.
    bool Focus(CQuilletEditorView* v) {
        wxWindow* stc = v->GetStc();
        auto* top = wxDynamicCast(wxGetTopLevelParent(stc), wxTopLevelWindow);
        if (!top) return false;
        top->Raise();
        stc->SetFocus();
        if (!PumpUntil([&] { return keyboard.FocusWindow() == TopXWindow(stc); })) return false;
        // What the server reported before is in the toolkit's queue after a round trip.
        gdk_display_sync(gdk_display_get_default());
        return PumpUntil([&] { return top->IsActive() && wxWindow::FindFocus() == stc; });
    }
    template <class Predicate> static bool PumpUntil(Predicate done) {
        return qtest::PumpUntil(done, 30);
    }
    // Waits until the text holds what was typed (key events arrive in order).
    bool TypedUntil(CQuilletEditorView* v, const std::string& expected) {
        return PumpUntil([&] { return Text(v) == expected; });
    }
    void Keys(const std::string& keys) {
        keyboard.Type(keys);
        qtest::PumpEvents();
    }
    bool ShowSnippetSuggestion(CQuilletEditorView* v) {
        keyboard.Press(XK_period, XK_Alt_L);  // Alt+.
        return PumpUntil([&] { return Send(v, SCI_AUTOCACTIVE) == 1; });
    }

    Keyboard keyboard;
};

// Return between "{" and the "}" that auto-closing added: the caret on an
// indented line of its own, the brace on the next line at the block's column.
TEST_F(TypingTest, ReturnBetweenBracesOpensTheBlockInCJavaAndJavaScript) {
    struct Row {
        const char* file;
        std::string text;     // "|" is the caret
        std::string keys;
        std::string expected;
    };
    const Row rows[] = {
        {"a.c", "|", "if (x) {\ny();", "if (x) {\n\ty();|\n}"},
        {"a.c", "int f() {\n\t|\n}\n", "if (x) {\ny();\nz();", "int f() {\n\tif (x) {\n\t\ty();\n\t\tz();|\n\t}\n}\n"},
        {"A.java", "class A {\n\t|\n}\n", "void f() {\ng();", "class A {\n\tvoid f() {\n\t\tg();|\n\t}\n}\n"},
        {"a.js", "|", "function f(a) {\nreturn a;", "function f(a) {\n\treturn a;|\n}"},
        {"a.js", "|", "f(\na,", "f(\n\ta,|\n)"},
        {"b.js", "if (x) {\n\t|\n}\n", "while (y) {\nz();\n", "if (x) {\n\twhile (y) {\n\t\tz();\n\t\t|\n\t}\n}\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.keys);
        const size_t caret = r.text.find('|');
        std::string text = r.text;
        text.erase(caret, 1);
        std::string expected = r.expected;
        const size_t expectedCaret = expected.find('|');
        expected.erase(expectedCaret, 1);
        CQuilletEditorView* v = Open(WriteFile(r.file, text));
        ASSERT_NE(v, nullptr);
        v->GetCtrl().SendMessage(SCI_GOTOPOS, caret);
        ASSERT_TRUE(Focus(v));
        Keys(r.keys);
        EXPECT_TRUE(TypedUntil(v, expected)) << Text(v);
        EXPECT_EQ(v->GetCtrl().GetCurrentPos(), static_cast<int>(expectedCaret));
        wxDocument* doc = v->GetDocument();
        doc->Modify(false);
        doc->GetDocumentManager()->CloseDocument(doc, true);
        qtest::PumpEvents();
    }
}

TEST_F(TypingTest, ReturnAfterAClosedBraceOnlyIndentsTheNewLine) {
    CQuilletEditorView* v = Open(WriteFile("c.c", ""));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Focus(v));
    // "}" typed over the automatic closer: nothing pending, Return is plain.
    Keys("if (x) {}\ny();");
    EXPECT_TRUE(TypedUntil(v, "if (x) {}\ny();")) << Text(v);
    // Undo takes the opened pair back to the plain line end first.
    CQuilletEditorView* w = Open(WriteFile("d.c", ""));
    ASSERT_TRUE(Focus(w));
    Keys("{\n");
    ASSERT_TRUE(TypedUntil(w, "{\n\t\n}")) << Text(w);
    Send(w, SCI_UNDO);
    EXPECT_EQ(Text(w), "{\n}");
}

// The X server may move the keyboard focus onto the window only after the
// first keys went to it (they followed the pointer until then): the window
// hears of a loss and a return of the focus between two keys. The closer
// typed after them still steps over the automatic one.
TEST_F(TypingTest, AFocusTakenBackBetweenTwoKeysKeepsThePendingCloser) {
    CQuilletEditorView* v = Open(WriteFile("late.c", ""));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Focus(v));
    wxWindow* stc = v->GetStc();
    auto focusIns = std::make_shared<int>(0);
    stc->Bind(wxEVT_SET_FOCUS, [focusIns](wxFocusEvent& event) {
        event.Skip();
        ++*focusIns;
    });
    keyboard.FollowPointerInto(TopXWindow(stc));
    gdk_display_sync(gdk_display_get_default());
    qtest::PumpEvents();
    ASSERT_EQ(keyboard.FocusWindow(), static_cast<::Window>(PointerRoot));
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == stc; }));
    Keys("if (");
    ASSERT_TRUE(TypedUntil(v, "if ()")) << Text(v);
    const int before = *focusIns;
    keyboard.FocusOn(TopXWindow(stc));
    ASSERT_TRUE(PumpUntil([&] { return *focusIns > before; }));
    Keys("x) {}\ny();");
    EXPECT_TRUE(TypedUntil(v, "if (x) {}\ny();")) << Text(v);

    // The focus gone from the window for a while: the closer is forgotten,
    // the one typed on coming back is a second one.
    Keys("(");
    ASSERT_TRUE(TypedUntil(v, "if (x) {}\ny();()")) << Text(v);
    keyboard.FocusOn(None);
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == nullptr; }));
    qtest::PumpEvents();
    const int away = *focusIns;
    keyboard.FocusOn(TopXWindow(stc));
    ASSERT_TRUE(PumpUntil([&] { return *focusIns > away; }));
    Keys(")");
    EXPECT_TRUE(TypedUntil(v, "if (x) {}\ny();())")) << Text(v);
}

// Snippet Suggestion offers the snippets that start with the word before the
// caret (by name or abbreviation); the chosen one replaces that word.
TEST_F(TypingTest, SnippetSuggestionNarrowsToTheWordAndReplacesIt) {
    CQuilletEditorView* v = Open(WriteFile("s.c", "int x;\n"));
    ASSERT_NE(v, nullptr);
    v->GetCtrl().SendMessage(SCI_GOTOPOS, 7);
    ASSERT_TRUE(Focus(v));
    Keys("ife");
    ASSERT_TRUE(TypedUntil(v, "int x;\nife"));
    ASSERT_TRUE(ShowSnippetSuggestion(v));
    TovListBoxX* list = v->GetCtrl().GetAutoCompletion()->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Length(), 1);
    EXPECT_EQ(list->GetValue(0), "if else");
    Keys("\n");
    EXPECT_TRUE(TypedUntil(v, "int x;\nif (condition) {\n\t\n} else {\n\t\n}")) << Text(v);

    // "i" matches two names; an empty word lists every C snippet.
    Keys("\ni");
    ASSERT_TRUE(TypedUntil(v, "int x;\nif (condition) {\n\t\n} else {\n\t\n}\ni")) << Text(v);
    // However fast the keys came, the caret stays after what was typed.
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), static_cast<int>(Text(v).size()));
    ASSERT_TRUE(ShowSnippetSuggestion(v));
    list = v->GetCtrl().GetAutoCompletion()->GetList();
    ASSERT_EQ(list->Length(), 2);
    EXPECT_EQ(list->GetValue(0), "if else");
    EXPECT_EQ(list->GetValue(1), "include guard");
    keyboard.Press(XK_Escape);
    ASSERT_TRUE(PumpUntil([&] { return Send(v, SCI_AUTOCACTIVE) == 0; }));
    Keys(" ");
    ASSERT_TRUE(ShowSnippetSuggestion(v));
    EXPECT_EQ(v->GetCtrl().GetAutoCompletion()->GetList()->Length(),
              static_cast<int>(GetAppSettings()->GetLexer(3)->snippets.size()));
    keyboard.Press(XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return Send(v, SCI_AUTOCACTIVE) == 0; }));
}

// Enter on a list with no item chosen closes it and types nothing, as Tab does:
// an empty C++ file with Snippet Suggestion, then Enter, is saved empty; in a
// file with text the keys that follow type where the caret was.
TEST_F(TypingTest, EnterOnAListWithNothingChosenClosesItAndTypesNothing) {
    const struct {
        const char* file;
        std::string text;
        KeySym key;
    } rows[] = {
        {"empty.cpp", "", XK_Return},
        {"enter.cpp", "int x;\n", XK_KP_Enter},
        {"tab.cpp", "int x;\n", XK_Tab},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = WriteFile(row.file, row.text);
        CQuilletEditorView* v = Open(path);
        ASSERT_NE(v, nullptr);
        v->GetCtrl().SendMessage(SCI_DOCUMENTEND);
        ASSERT_TRUE(Focus(v));
        // Keys reach the text: the focus has settled.
        Keys("z");
        ASSERT_TRUE(TypedUntil(v, row.text + "z")) << Text(v);
        keyboard.Press(XK_BackSpace);
        ASSERT_TRUE(TypedUntil(v, row.text)) << Text(v);
        // Advanced > Snippet Suggestion through its shortcut.
        ASSERT_TRUE(ShowSnippetSuggestion(v));
        ASSERT_EQ(Send(v, SCI_AUTOCGETCURRENT), -1);
        keyboard.Press(row.key);
        ASSERT_TRUE(PumpUntil([&] { return Send(v, SCI_AUTOCACTIVE) == 0; }));
        // A key that types proves the Enter was handled before it.
        Keys("z");
        ASSERT_TRUE(TypedUntil(v, row.text + "z")) << Text(v);
        Send(v, SCI_DELETEBACK);
        MenuCommand(cmd::ID_FILE_SAVE);
        EXPECT_EQ(ReadFile(path), row.text);
        wxDocument* doc = v->GetDocument();
        doc->Modify(false);
        doc->GetDocumentManager()->CloseDocument(doc, true);
        qtest::PumpEvents();
    }
}

// Escape never types a control character: with Anchor Mode on (every key taken
// as if Shift were held) it leaves the mode, and the selection made by keys and
// the text stay as they were.
TEST_F(TypingTest, EscapeInAnchorModeLeavesTheModeAndTypesNothing) {
    CQuilletEditorView* v = Open(WriteFile("anchor.txt", "hello world\n"));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(Focus(v));
    // Keys reach the text before the mode is switched on: the focus has settled.
    keyboard.Press(XK_End);
    ASSERT_TRUE(PumpUntil([&] { return v->GetCtrl().GetCurrentPos() == 11; }));
    keyboard.Press(XK_Home);
    ASSERT_TRUE(PumpUntil([&] { return v->GetCtrl().GetCurrentPos() == 0; }));
    wxCommandEvent anchor(wxEVT_MENU, CommandToWxId(cmd::ID_ANCHOR_MODE));
    anchor.SetEventObject(Frame());
    Frame()->ProcessWindowEvent(anchor);
    ASSERT_TRUE(v->IsAnchorMode());
    for (int i = 0; i < 5; ++i) keyboard.Press(XK_Right);
    ASSERT_TRUE(PumpUntil([&] { return v->GetCtrl().GetCurrentPos() == 5; }));
    EXPECT_EQ(Send(v, 2009 /* SCI_GETANCHOR */), 0);
    keyboard.Press(XK_Escape);
    EXPECT_TRUE(PumpUntil([&] { return !v->IsAnchorMode(); }));
    // A key that types proves every earlier key was handled.
    keyboard.Press(XK_End);
    Keys("!");
    ASSERT_TRUE(PumpUntil([&] { return Text(v).find('!') != std::string::npos; })) << Text(v);
    EXPECT_EQ(Text(v), "hello world!\n");
    // Shift+Escape outside the mode types nothing either.
    keyboard.Press(XK_Escape, XK_Shift_L);
    Keys("?");
    ASSERT_TRUE(PumpUntil([&] { return Text(v).find('?') != std::string::npos; })) << Text(v);
    EXPECT_EQ(Text(v), "hello world!?\n");
}

// The menus get their items when first wanted. A menu opened with the pointer
// before anything read the menus opens with all of its items: they are put in
// before the toolkit opens the menu and lays it out around them (a menu filled
// only as it shows opens as an empty box).
TEST_F(TypingTest, AMenuOpenedWithThePointerShowsEveryItem) {
    CMainFrame* frame = Frame();
    frame->Raise();
    qtest::PumpEvents(20);
    wxMenuBar* bar = frame->CMainFrameBase::GetMenuBar();  // as the window shows it, nothing filled
    ASSERT_NE(bar, nullptr);
    wxMenu* file = bar->GetMenu(0);
    size_t itemsWhenShown = 0;
    bool shown = false;
    wxEvtHandler recorder;
    recorder.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
        if (!shown && event.GetMenu() == file) {
            shown = true;
            itemsWhenShown = file->GetMenuItemCount();
        }
        event.Skip();
    });
    frame->PushEventHandler(&recorder);

    // A press and release on the "File" title, where the window shows it.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const wxPoint title = bar->GetScreenPosition() + wxPoint(15, bar->GetSize().y / 2);
    XTestFakeMotionEvent(display, -1, title.x, title.y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
    const bool opened = PumpUntil([&] { return shown; });
    keyboard.Press(XK_Escape);
    qtest::PumpEvents(10);
    XCloseDisplay(display);
    frame->RemoveEventHandler(&recorder);

    ASSERT_TRUE(opened);
    EXPECT_GT(itemsWhenShown, 10u);
    EXPECT_EQ(itemsWhenShown, file->GetMenuItemCount());
    EXPECT_EQ(file->FindItemByPosition(0)->GetId(), CommandToWxId(cmd::ID_FILE_NEW));
}

}  // namespace
}  // namespace assisttest
