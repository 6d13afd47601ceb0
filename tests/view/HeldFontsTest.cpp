// A view's brace and call-tip styles keep the default font until a brace is
// highlighted; then they show the fonts of the language records.
#include "tests/view/ViewFixture.h"

namespace {

using viewtest::ViewTest;


class HeldFontsViewTest : public ViewTest {};

TEST_F(HeldFontsViewTest, BraceStylesTakeTheirRecordFontsWhenABraceIsFirstHighlighted) {
    CQuilletEditorView* v = Open("a.c", "int main(void) { return 0; }\n");
    ASSERT_TRUE(v);
    qtest::PumpEvents();
    wxStyledTextCtrl* stc = v->GetStc();
    CScintillaCtrl& ctrl = v->GetCtrl();
    const ScintillaLexer& general = *GetAppSettings()->GetLexer(kGeneralLanguageId);
    ASSERT_TRUE(general.styles[34].bold);
    // Opened, the document shows no brace: the component has one font for the
    // default, brace and call-tip styles.
    EXPECT_TRUE(ctrl.HasHeldFonts());
    for (int style : {34, 35, 38}) {
        EXPECT_EQ(stc->StyleGetWeight(style), stc->StyleGetWeight(32)) << style;
        EXPECT_EQ(stc->StyleGetSizeFractional(style), stc->StyleGetSizeFractional(32)) << style;
    }
    const sptr_t lineHeight = ctrl.SendMessage(SCI_TEXTHEIGHT, 0);

    // The caret moves next to a brace (the control's update notification,
    // sent as the control paints, highlights it; the frame here is hidden).
    ctrl.SendMessage(SCI_GOTOPOS, 16);
    v->UpdateBraceHighlight();
    ASSERT_EQ(v->GetBracePosition(), 15);
    EXPECT_FALSE(ctrl.HasHeldFonts());
    EXPECT_TRUE(stc->StyleGetBold(34));
    EXPECT_TRUE(stc->StyleGetBold(35) == general.styles[35].bold);
    EXPECT_EQ(stc->StyleGetSize(38), 10);
    EXPECT_EQ(stc->StyleGetSize(34), stc->StyleGetSize(32));
    EXPECT_EQ(ctrl.SendMessage(SCI_TEXTHEIGHT, 0), lineHeight);
}

TEST_F(HeldFontsViewTest, LanguageSwitchKeepsTheRecordFontsOfAShownBrace) {
    CQuilletEditorView* v = Open("b.c", "x = (1);\n");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->GetCtrl().HasHeldFonts());
    v->GetCtrl().SendMessage(SCI_GOTOPOS, 5);
    v->UpdateBraceHighlight();
    ASSERT_EQ(v->GetBracePosition(), 4);
    ASSERT_FALSE(v->GetCtrl().HasHeldFonts());
    // A new language holds them again until the next brace; asked through the
    // control's door, the styles answer their own fonts all along.
    v->ApplyLanguage(2);
    EXPECT_EQ(v->GetCtrl().SendMessage(SCI_STYLEGETBOLD, 34), 1);
    EXPECT_FALSE(v->GetCtrl().HasHeldFonts());
    EXPECT_TRUE(v->GetStc()->StyleGetBold(34));
}

}  // namespace
