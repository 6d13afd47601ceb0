// The brace and call-tip styles keep the default style's font until they are
// first shown or their font is asked for, and get their own font back then.
#include "tests/component/CtrlFixture.h"

#include <functional>

namespace {

using ctest::CtrlTest;

// Scintilla's fixed style numbers for brace highlight, bad brace, call tip, default and line
// number.
enum : int {
    kBraceLight = 34, kBraceBad = 35, kCallTip = 38, kDefault = 32, kLineNumber = 33,
};

class HeldFontsTest : public CtrlTest {
protected:
    // StyleClearAll copies the Monospace 11 default to every style before SetOwnFonts runs, so
    // each held style differs from the default only in weight or size.
    void SetUp() override {
        CtrlTest::SetUp();
        stc = ctrl->GetControl();
        stc->StyleSetFaceName(kDefault, "Monospace");
        stc->StyleSetSize(kDefault, 11);
        stc->StyleClearAll();
        SetOwnFonts();
    }
    // The fonts the editor gives these styles.
    void SetOwnFonts() {
        // Bold at the default size, and smaller for the call tip; by the second test neither can
        // raise the line height, so all three may be held.
        stc->StyleSetBold(kBraceLight, true);
        stc->StyleSetBold(kBraceBad, true);
        stc->StyleSetSize(kCallTip, 10);
    }
    void Hold() { ctrl->HoldRarelyShownFonts({kBraceLight, kBraceBad, kCallTip}); }
    // The font the packaged control loads for the style: the default one?
    bool LoadsDefaultFont(int style) {
        // While a style is held, its weight, fractional size and face must all read as the default
        // style's.
        return stc->StyleGetWeight(style) == stc->StyleGetWeight(kDefault) &&
               stc->StyleGetSizeFractional(style) == stc->StyleGetSizeFractional(kDefault) &&
               stc->StyleGetFaceName(style) == stc->StyleGetFaceName(kDefault);
    }
    bool HasOwnFonts() {
        // Also checks that the call tip did not pick up bold and that the brace size stayed 11, so
        // a release cannot hand one style another's font.
        return stc->StyleGetBold(kBraceLight) && stc->StyleGetBold(kBraceBad) && stc->StyleGetSize(kCallTip) == 10 &&
               !stc->StyleGetBold(kCallTip) && stc->StyleGetSize(kBraceLight) == 11;
    }

    // The wrapped control from GetControl, set in SetUp and used for direct style calls.
    wxStyledTextCtrl* stc = nullptr;
};

TEST_F(HeldFontsTest, HeldUntilShownOrAskedForThenOwnFontsBack) {
    SetText("f(a) {x}\n");
    // Measured before any hold; each case requires this height while fonts are held and after
    // release.
    const int lineHeight = static_cast<int>(ctrl->SendMessage(SCI_TEXTHEIGHT, 0));
    struct Case {
        const char* name;
        std::function<sptr_t()> act;
        bool releases;
        sptr_t answer;   // what the message answers, when checked (-2: not checked)
    } cases[] = {
        {"no brace to highlight", [&] { return ctrl->SendMessage(SCI_BRACEHIGHLIGHT, -1, -1); }, false, -2},
        {"no unmatched brace", [&] { return ctrl->SendMessage(SCI_BRACEBADLIGHT, -1); }, false, -2},
        {"colour of a held style", [&] { return ctrl->SendMessage(SCI_STYLEGETFORE, kBraceLight); }, false, -2},
        {"colour set on a held style", [&] { return ctrl->SendMessage(SCI_STYLESETFORE, kBraceBad, 0x0000FF); }, false, -2},
        {"size of a style not held", [&] { return ctrl->SendMessage(SCI_STYLEGETSIZE, kLineNumber); }, false, 11},
        {"a brace pair highlighted", [&] { return ctrl->SendMessage(SCI_BRACEHIGHLIGHT, 1, 3); }, true, -2},
        {"an unmatched brace shown", [&] { return ctrl->SendMessage(SCI_BRACEBADLIGHT, 5); }, true, -2},
        {"a call tip shown",
         [&] {
             // The tip is cancelled at once; showing it must already have released the fonts.
             ctrl->SendMessage(SCI_CALLTIPSHOW, 0, reinterpret_cast<sptr_t>("tip"));
             return ctrl->SendMessage(SCI_CALLTIPCANCEL);
         },
         true, -2},
        {"the brace style's weight asked for", [&] { return ctrl->SendMessage(SCI_STYLEGETBOLD, kBraceLight); }, true, 1},
        {"the call-tip style's size asked for", [&] { return ctrl->SendMessage(SCI_STYLEGETSIZE, kCallTip); }, true, 10},
        {"a held style's face set",
         [&] { return ctrl->SendMessage(SCI_STYLESETFONT, kBraceBad, reinterpret_cast<sptr_t>("Monospace")); }, true, -2},
        {"the default style's size set", [&] { return ctrl->SendMessage(SCI_STYLESETSIZE, kDefault, 11); }, true, -2},
        {"every style reset to the default", [&] { return ctrl->SendMessage(SCI_STYLECLEARALL); }, true, -2},
    };
    // Each case sets the own fonts and holds again, because the case before it may have released
    // them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOwnFonts();
        Hold();
        ASSERT_TRUE(ctrl->HasHeldFonts());
        // While held the component has one font for all of them, and lines keep their height.
        EXPECT_TRUE(LoadsDefaultFont(kBraceLight));
        EXPECT_TRUE(LoadsDefaultFont(kBraceBad));
        EXPECT_TRUE(LoadsDefaultFont(kCallTip));
        EXPECT_EQ(ctrl->SendMessage(SCI_TEXTHEIGHT, 0), lineHeight);
        const sptr_t answer = c.act();
        EXPECT_EQ(ctrl->HasHeldFonts(), !c.releases);
        if (c.answer != -2) {
            EXPECT_EQ(answer, c.answer);
        }
        // StyleClearAll gives every style the default font, so the own fonts cannot come back in
        // that case.
        if (c.releases && std::string(c.name) != "every style reset to the default") {
            EXPECT_TRUE(HasOwnFonts());
        }
        // Called even when the action already released, and the own fonts must still read
        // correctly afterward.
        ctrl->ReleaseHeldFonts();
        EXPECT_TRUE(std::string(c.name) == "every style reset to the default" || HasOwnFonts());
        EXPECT_EQ(ctrl->SendMessage(SCI_TEXTHEIGHT, 0), lineHeight);
    }
}

TEST_F(HeldFontsTest, OnlyFontsThatCannotRaiseTheLineHeightAreHeld) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool held;
    } cases[] = {
        {"bold at the default size", [&] { stc->StyleSetBold(kBraceLight, true); }, true},
        {"smaller", [&] { stc->StyleSetSize(kBraceLight, 9); }, true},
        {"the default font already", [] {}, false},
        {"larger", [&] { stc->StyleSetSize(kBraceLight, 14); }, false},
        {"another face", [&] {
             stc->StyleSetFaceName(kBraceLight, "Serif");
             stc->StyleSetBold(kBraceLight, true);
         }, false},
        {"slanted", [&] {
             stc->StyleSetItalic(kBraceLight, true);
             stc->StyleSetBold(kBraceLight, true);
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts kBraceLight back to the default font, so each case starts from the SetUp font.
        ctrl->SendMessage(SCI_STYLECLEARALL);
        c.set();
        // What the style reports before holding; the release must give back exactly these values.
        const wxString face = stc->StyleGetFaceName(kBraceLight);
        const int size = stc->StyleGetSizeFractional(kBraceLight);
        const int weight = stc->StyleGetWeight(kBraceLight);
        ctrl->HoldRarelyShownFonts({kBraceLight});
        EXPECT_EQ(ctrl->HasHeldFonts(), c.held);
        // A style already on the default font is not held, yet it still loads the default font.
        EXPECT_EQ(LoadsDefaultFont(kBraceLight), c.held || std::string(c.name) == "the default font already");
        ctrl->ReleaseHeldFonts();
        EXPECT_EQ(stc->StyleGetFaceName(kBraceLight), face);
        EXPECT_EQ(stc->StyleGetSizeFractional(kBraceLight), size);
        EXPECT_EQ(stc->StyleGetWeight(kBraceLight), weight);
    }
}

}  // namespace
