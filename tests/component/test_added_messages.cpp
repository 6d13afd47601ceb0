#include "CtrlFixture.h"

#include <vector>

using namespace ctest;

namespace {

class AddedMessagesTest : public CtrlTest {
protected:
    // The packaged control gives these numbers to margin texts and
    // annotations. A trap on line 0 shows whether any of them got through.
    void SetTrap() {
        wxStyledTextCtrl* stc = ctrl->GetControl();
        stc->MarginSetText(0, "abc");
        stc->AnnotationSetText(0, "note");
    }
    void ExpectTrapIntact() {
        wxStyledTextCtrl* stc = ctrl->GetControl();
        EXPECT_EQ(stc->MarginGetText(0), "abc");
        EXPECT_EQ(stc->AnnotationGetText(0), "note");
    }
};

TEST_F(AddedMessagesTest, DefaultsAfterCreation) {
    struct Row {
        int msg;
        sptr_t expected;
    };
    const Row rows[] = {
        {SCI_GETPLACEHOLDERMODE, 0}, {SCI_GETBRACEHIGHLIGHTSTYLE, 35}, {SCI_GETUSERFLAG, 0},
        {SCI_GETFOLDSTARTPOS, 0},    {SCI_GETFOLDKIND, 0},             {SCI_GETFOLDENDPOS, -1},
        {2520, 0},                   {2539, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ctrl->SendMessage(r.msg), r.expected) << "message " << r.msg;
    EXPECT_TRUE(ctrl->GetReleaseDocument());
    EXPECT_TRUE(ctrl->GetHotspotHover());
    EXPECT_EQ(ctrl->GetPlaceholderText(FOLDKIND_DEFAULT), "...");
    EXPECT_EQ(ctrl->GetPlaceholderText(FOLDKIND_METHOD), "method");
    EXPECT_FALSE(ctrl->HasPlaceholderText(FOLDKIND_MARKUP1));
}

TEST_F(AddedMessagesTest, NoAddedNumberReachesThePackagedControl) {
    SetText("f(a) { g[1]; }\nsecond line\n");
    SetTrap();
    // 2534 carries an end position where the packaged control reads a style
    // pointer for line 0's margin text: passed through, it would read
    // address 3 and crash.
    EXPECT_EQ(ctrl->SendMessage(SCI_BRACERANGEHIGHLIGHT, 0, 3), 0);
    // 2530 carries a predicate where the packaged control takes line 0's
    // margin text: passed through, the margin text would be replaced.
    BraceStylePredicate never = [](int) { return false; };
    EXPECT_EQ(ctrl->SendMessage(SCI_BRACEBLOCKSTART, 1, reinterpret_cast<sptr_t>(never)), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_BRACEBLOCKSTART, 1, 0), 1);
    ExpectTrapIntact();

    // Every other added number, with zero arguments: the trap stays.
    std::vector<int> numbers = {2062, 2472, 2600, 2700, 2701, 4012};
    for (int n = 2520; n <= 2547; ++n)
        if (n != SCI_SETRELEASEDOCUMENT && n != SCI_SETPARENTSCROLLBARS)
            numbers.push_back(n);
    for (int n : numbers) {
        EXPECT_TRUE(CScintillaCtrl::IsAddedMessage(n)) << n;
        if (n == SCI_SETRELEASEDOCUMENT)
            continue;   // would keep the document past the control
        ctrl->SendMessage(n, 0, 0);
    }
    ExpectTrapIntact();
    EXPECT_FALSE(CScintillaCtrl::IsAddedMessage(2519));
    EXPECT_FALSE(CScintillaCtrl::IsAddedMessage(2548));
}

// The component's own names for the numbers the added messages answer are
// refused by the wrapper: 2530 under its own name SCI_MARGINSETTEXT carries a
// text where the added message reads a brace predicate, and calling that text
// as a function would crash. Each such send asserts and reaches nothing.
namespace {
std::vector<wxString> g_asserts;
void RecordAssert(const wxString&, int, const wxString&, const wxString&, const wxString& msg) {
    g_asserts.push_back(msg);
}
}  // namespace

TEST_F(AddedMessagesTest, ShadowedComponentMessagesAreRefused) {
    SetText("f(a) { g[1]; }\nsecond line\n");
    SetTrap();
    const char* text = "not a function";
    const sptr_t textArg = reinterpret_cast<sptr_t>(text);
    const struct {
        ShadowedSciMessage msg;
        uptr_t wParam;
        sptr_t lParam;
    } rows[] = {
        {SCI_MARGINSETTEXT, 1, textArg},        // 2530: brace block start
        {SCI_MARGINGETTEXT, 1, textArg},        // 2531: brace block end
        {SCI_MARGINSETSTYLES, 0, textArg},      // 2534: brace range highlight
        {SCI_ANNOTATIONSETTEXT, 1, textArg},    // 2540: anchor mode
        {SCI_ANNOTATIONGETLINES, 1, 0},         // 2546: user flag
        {SCI_GETLEXERLANGUAGE, 0, 0},           // 4012: release document
    };
    const wxAssertHandler_t previous = wxSetAssertHandler(RecordAssert);
    g_asserts.clear();
    for (const auto& r : rows) {
        EXPECT_TRUE(CScintillaCtrl::IsAddedMessage(r.msg)) << r.msg;
        EXPECT_EQ(ctrl->SendMessage(r.msg, r.wParam, r.lParam), 0) << r.msg;
        EXPECT_EQ(ctrl->Call(r.msg, r.wParam, r.lParam), 0) << r.msg;
    }
    const std::size_t asserted = g_asserts.size();
    wxSetAssertHandler(previous);
    EXPECT_EQ(asserted, 2 * std::size(rows));
    ExpectTrapIntact();
    EXPECT_FALSE(ctrl->GetAnchorMode());
    EXPECT_FALSE(ctrl->GetBraceRangeMode());
    EXPECT_TRUE(ctrl->GetReleaseDocument());
    EXPECT_EQ(ctrl->SendMessage(SCI_GETUSERFLAG), 0);
    // The same numbers as plain integers are the added messages.
    EXPECT_EQ(ctrl->SendMessage(static_cast<int>(SCI_ANNOTATIONSETTEXT), 1), 0);
    EXPECT_TRUE(ctrl->GetAnchorMode());
}

// Hotspot text acts as a link (hand cursor, active colour, click) only while
// Ctrl is held; 2538 turns the hovering off, a Ctrl+click still reaches it.
TEST_F(AddedMessagesTest, HotspotsReactOnlyWhileCtrlIsHeld) {
    wxStyledTextCtrl* stc = ctrl->GetControl();
    frame->Show();
    SetText("alpha beta\n");
    ctrl->SendMessage(SCI_SETLEXER, 0);   // container: the styles stay as set here
    ctrl->SendMessage(SCI_STARTSTYLING, 0, 0xFF);
    ctrl->SendMessage(SCI_SETSTYLING, 5, 11);
    ctrl->SendMessage(SCI_STYLESETHOTSPOT, 11, 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_STYLEGETHOTSPOT, 11), 1);
    qtest::PumpEvents();
    int clicks = 0;
    stc->Bind(wxEVT_STC_HOTSPOT_CLICK, [&](wxStyledTextEvent&) { ++clicks; });
    // Clicks come quickly: each one lands on another character of the word, so
    // that none is taken as a double click.
    int clickAt = 0;
    const int y = stc->PointFromPosition(0).y + 2;
    auto mouse = [&](wxEventType type, bool ctrlDown) {
        wxMouseEvent e(type);
        if (type == wxEVT_LEFT_DOWN) clickAt = (clickAt + 2) % 6;
        e.m_x = stc->PointFromPosition(clickAt).x + 1;
        e.m_y = y;
        e.m_leftDown = type == wxEVT_LEFT_DOWN;
        e.SetControlDown(ctrlDown);
        e.SetEventObject(stc);
        stc->GetEventHandler()->ProcessEvent(e);
        qtest::PumpEvents();
    };
    auto key = [&](wxEventType type) {
        wxKeyEvent e(type);
        e.m_keyCode = WXK_CONTROL;
        e.SetControlDown(type == wxEVT_KEY_DOWN);
        e.SetEventObject(stc);
        stc->GetEventHandler()->ProcessEvent(e);
    };
    // The packaged control treats the style as a link only while it has the attribute.
    auto linked = [&]() { return stc->StyleGetHotSpot(11); };

    mouse(wxEVT_MOTION, false);
    EXPECT_FALSE(linked());
    mouse(wxEVT_LEFT_DOWN, false);
    mouse(wxEVT_LEFT_UP, false);
    EXPECT_EQ(clicks, 0);
    key(wxEVT_KEY_DOWN);
    EXPECT_TRUE(linked());
    key(wxEVT_KEY_UP);
    EXPECT_FALSE(linked());
    mouse(wxEVT_MOTION, true);
    EXPECT_TRUE(linked());
    mouse(wxEVT_LEFT_DOWN, true);
    mouse(wxEVT_LEFT_UP, true);
    EXPECT_EQ(clicks, 1);
    mouse(wxEVT_MOTION, false);
    EXPECT_FALSE(linked());

    ctrl->SendMessage(SCI_SETHOTSPOTHOVER, 0);
    mouse(wxEVT_MOTION, true);
    EXPECT_FALSE(linked());
    key(wxEVT_KEY_DOWN);
    EXPECT_FALSE(linked());
    mouse(wxEVT_LEFT_DOWN, true);
    mouse(wxEVT_LEFT_UP, true);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(ctrl->SendMessage(SCI_STYLEGETHOTSPOT, 11), 1);
}

TEST_F(AddedMessagesTest, FoldStoreMessages) {
    SetText("a\nb\nc\nd\ne\n");   // six lines
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDSTARTPOS, 4, 7), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDSTARTPOS, 4, 8), 7);   // previous value
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, 2), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDKIND, 1, FOLDKIND_CLASS), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 1), FOLDKIND_CLASS);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDENDPOS, 3, 5), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDENDPOS, 3, 0), 5);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDENDPOS, 3, 1), -1);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDENDPOS, 3, static_cast<sptr_t>(-1)), 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDENDPOS, 3, 0), -1);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDENDPOS, 2, static_cast<sptr_t>(-1)), 1);   // no list there

    // Readers never grow the store; writers stop at the line count.
    const std::size_t size = ctrl->FoldData().Size();
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 100000), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDENDPOS, 100000, 0), -1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, static_cast<uptr_t>(-1)), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDKIND, 6, 39), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDSTARTPOS, static_cast<uptr_t>(-3), 9), 0);
    EXPECT_EQ(ctrl->SendMessage(SCI_SETFOLDENDPOS, 1000000000, 9), -1);
    EXPECT_EQ(ctrl->FoldData().Size(), size);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 6), 0);
}

TEST_F(AddedMessagesTest, PlaceholderTextsAreCopied) {
    {
        std::string text = "{ body }";
        ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, FOLDKIND_METHOD, reinterpret_cast<sptr_t>(text.c_str()));
        ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, FOLDKIND_MARKUP2, reinterpret_cast<sptr_t>("tag"));
        text.assign(text.size(), 'X');   // the caller's buffer changes and goes
    }
    EXPECT_EQ(ctrl->GetPlaceholderText(FOLDKIND_METHOD), "{ body }");
    EXPECT_EQ(ctrl->GetPlaceholderText(FOLDKIND_MARKUP2), "tag");
    // Other kinds and null texts change nothing.
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, 40, reinterpret_cast<sptr_t>("x"));
    ctrl->SendMessage(SCI_SETPLACEHOLDERTEXT, FOLDKIND_CLASS, 0);
    EXPECT_EQ(ctrl->GetPlaceholderText(FOLDKIND_CLASS), "class");
    ctrl->SendMessage(SCI_SETPLACEHOLDERMODE, 1);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETPLACEHOLDERMODE), 1);
}

TEST_F(AddedMessagesTest, SwitchesAndFlags) {
    EXPECT_EQ(ctrl->SendMessage(SCI_SETANCHORMODE, 1), 0);
    EXPECT_TRUE(ctrl->GetAnchorMode());
    ctrl->SendMessage(SCI_SETHOTSPOTHOVER, 0);
    EXPECT_FALSE(ctrl->GetHotspotHover());
    ctrl->SendMessage(SCI_SETUSERFLAG, 7);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETUSERFLAG), 1);
    // Only lParam carries the release flag.
    ctrl->SendMessage(SCI_SETRELEASEDOCUMENT, 1, 0);
    EXPECT_FALSE(ctrl->GetReleaseDocument());
    ctrl->SendMessage(SCI_SETRELEASEDOCUMENT, 0, 1);
    EXPECT_TRUE(ctrl->GetReleaseDocument());
    ctrl->SendMessage(SCI_STYLESETDEFINED, 12, 1);
    EXPECT_TRUE(ctrl->IsStyleDefined(12));
    EXPECT_FALSE(ctrl->IsStyleDefined(13));
    ctrl->SendMessage(SCI_AUTOCSETLISTHEIGHT, 5, 120);
    EXPECT_EQ(ctrl->GetAutoCListHeight(), 120);
    ctrl->SendMessage(SCI_AUTOCSETLISTHEIGHT, 6, 0);   // back to the list's own height
    EXPECT_EQ(ctrl->GetAutoCListHeight(), 0);
    ctrl->SendMessage(SCI_SETPARENTSCROLLBARS, 1);
    EXPECT_TRUE(ctrl->GetParentScrollBars());
    EXPECT_FALSE(ctrl->GetControl()->GetUseVerticalScrollBar());
}

TEST_F(AddedMessagesTest, BraceHighlightStyleFollowsTheLastCall) {
    SetText("(abc) [def]");
    struct Step {
        int msg;
        uptr_t w;
        sptr_t l;
        int style;
        bool rangeMode;
    };
    const Step steps[] = {
        {SCI_BRACEHIGHLIGHT, 0, 4, 34, false},
        {SCI_BRACERANGEBADLIGHT, 0, 5, 135, true},
        {SCI_BRACERANGEHIGHLIGHT, 6, 11, 134, true},
        {SCI_BRACERANGEHIGHLIGHT2, 0, 5, 134, true},
        {SCI_BRACEBADLIGHT, 0, 0, 35, false},
    };
    for (const Step& s : steps) {
        ctrl->SendMessage(s.msg, s.w, s.l);
        EXPECT_EQ(ctrl->SendMessage(SCI_GETBRACEHIGHLIGHTSTYLE), s.style) << s.msg;
        EXPECT_EQ(ctrl->GetBraceRangeMode(), s.rangeMode) << s.msg;
    }
    int s1, e1, s2, e2;
    ctrl->SendMessage(SCI_BRACERANGEBADLIGHT, 0, 5);
    ctrl->GetBraceRanges(s1, e1, s2, e2);
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(e1, 5);
    EXPECT_EQ(s2, -1);
    // A new document resets the brace state.
    ctrl->SendMessage(SCI_SETDOCPOINTER, 0, 0);
    EXPECT_FALSE(ctrl->GetBraceRangeMode());
    ctrl->GetBraceRanges(s1, e1, s2, e2);
    EXPECT_EQ(s1, -1);
}

TEST_F(AddedMessagesTest, LineEndSmartIsRecordedInMacros) {
    SetText("abc\ndef");
    std::vector<int> recorded;
    ctrl->GetControl()->Bind(wxEVT_STC_MACRORECORD, [&](wxStyledTextEvent& e) { recorded.push_back(e.GetMessage()); });
    ctrl->SendMessage(SCI_STARTRECORD);
    ctrl->SendMessage(SCI_LINEENDSMART);
    ctrl->SendMessage(SCI_BRACEBLOCKSTART, 0, 0);
    ctrl->SendMessage(SCI_STOPRECORD);
    ctrl->SendMessage(SCI_LINEENDSMART);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], SCI_LINEENDSMART);
}

TEST_F(AddedMessagesTest, ExtensionHandlersAnswerTheirNumbers) {
    int calls = 0;
    CScintillaCtrl::SetExtensionHandler(SCI_EXPORTHTML, [&](CScintillaCtrl& c, uptr_t w, sptr_t) -> sptr_t {
        ++calls;
        EXPECT_EQ(&c, ctrl.get());
        return std::string(reinterpret_cast<const char*>(w)) == "/tmp/x.html" ? 1 : 0;
    });
    EXPECT_EQ(ctrl->SendMessage(SCI_EXPORTHTML, reinterpret_cast<uptr_t>("/tmp/x.html")), 1);
    CScintillaCtrl::SetExtensionHandler(SCI_EXPORTHTML, nullptr);
    EXPECT_EQ(ctrl->SendMessage(SCI_EXPORTHTML, reinterpret_cast<uptr_t>("/tmp/x.html")), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(AddedMessagesTest, DocumentOutlivesTheControlWhenReleaseIsOff) {
    SetText("kept text");
    const sptr_t doc = ctrl->SendMessage(SCI_GETDOCPOINTER);
    ctrl->SetFoldKind(0, FOLDKIND_CLASS);
    ctrl->SendMessage(SCI_SETRELEASEDOCUMENT, 0, 0);
    ctrl.reset();

    ctrl = std::make_unique<CScintillaCtrl>();
    ASSERT_TRUE(ctrl->Create(frame));
    ctrl->SendMessage(SCI_SETDOCPOINTER, 0, doc);
    ctrl->SendMessage(SCI_RELEASEDOCUMENT, 0, doc);   // drop the reference the old control left
    EXPECT_EQ(Text(), "kept text");
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 0), FOLDKIND_CLASS);
}

}  // namespace
