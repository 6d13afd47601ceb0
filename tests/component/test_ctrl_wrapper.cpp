/*
 * Checks CScintillaCtrl as a wrapper. It is created in code page 65001 and can be found again from
 * its window. It converts between wxString and the control's code page without losing characters,
 * and reads and writes text through typed calls. It also backs free helpers such as
 * GetSelectionEndLine, FindMatchingBraceOnLine, GetLineFoldDepth and GetReindentLevel. The last
 * test destroys the control's window through its parent and checks that the wrapper then reports
 * not created and answers 0.
 */
#include "CtrlFixture.h"

using namespace ctest;

namespace {

class WrapperTest : public CtrlTest {};

TEST_F(WrapperTest, CreatedInUtf8AndReachableFromTheWindow) {
    EXPECT_EQ(ctrl->SendMessage(SCI_GETCODEPAGE), 65001);
    EXPECT_EQ(ctrl->GetCodePage(), 65001);
    EXPECT_EQ(CScintillaCtrl::FromControl(ctrl->GetControl()), ctrl.get());
    // FromControl returns null for any window that is not a wrapped control, here the frame.
    EXPECT_EQ(CScintillaCtrl::FromControl(frame), nullptr);
}

TEST_F(WrapperTest, ConversionsKeepEveryCharacter) {
    EXPECT_EQ(ctrl->WideToCodePage(wxString()), "");
    EXPECT_EQ(ctrl->WideToCodePage(wxString::FromUTF8("grüße €")), "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
    // The second argument cuts the result to three, giving "abc".
    EXPECT_EQ(ctrl->WideToCodePage(wxString::FromUTF8("abcdef"), 3), "abc");
    // Invalid bytes become replacement characters, never an empty string.
    const wxString decoded = ctrl->CodePageToWide("ok\xFF" "x");
    EXPECT_EQ(decoded, wxString::FromUTF8("ok\xEF\xBF\xBDx"));

    ctrl->SetCodePage(1252);
    // 1252 is single-byte, so the control's code page reads 0 and each of the two characters
    // becomes one byte.
    EXPECT_EQ(ctrl->SendMessage(SCI_GETCODEPAGE), 0);
    EXPECT_EQ(ctrl->WideToCodePage(wxString::FromUTF8("\xC3\xBC\xE2\x82\xAC")), "\xFC\x80");
    EXPECT_EQ(ctrl->CodePageToWide("\xFC\x80"), wxString::FromUTF8("\xC3\xBC\xE2\x82\xAC"));
    // A byte the code page leaves undefined keeps its value both ways.
    const wxString undefined = ctrl->CodePageToWide("a\x81\xE9");
    EXPECT_EQ(undefined, wxString::FromUTF8("a\xC2\x81\xC3\xA9"));
    EXPECT_EQ(ctrl->WideToCodePage(undefined), "a\x81\xE9");
}

TEST_F(WrapperTest, TypedCallsReadAndWriteText) {
    EXPECT_EQ(ctrl->GetSelText(), wxString());
    ctrl->SetText(std::string("line one\nzw\xC3\xB6lf\nend"));
    EXPECT_EQ(ctrl->GetLineCount(), 3);
    EXPECT_EQ(ctrl->GetLine(1), wxString::FromUTF8("zw\xC3\xB6lf\n"));
    EXPECT_EQ(ctrl->GetLineEndPosition(1), 15);
    // Byte 11 is the first byte of the two-byte character. GetCharAt returns it sign-extended as a
    // char, which gives a negative value.
    EXPECT_EQ(ctrl->GetCharAt(11), static_cast<int>(static_cast<signed char>('\xC3')));
    ctrl->SetSel(9, 15);
    EXPECT_EQ(ctrl->GetSelText(), wxString::FromUTF8("zw\xC3\xB6lf"));
    ctrl->ReplaceSel(wxString::FromUTF8("\xE2\x82\xAC"));
    EXPECT_EQ(Text(), "line one\n\xE2\x82\xAC\nend");
    // Inserting two bytes at 0 shifts the text, so bytes 0..6 read "> line".
    ctrl->InsertText(0, "> ");
    EXPECT_EQ(ctrl->GetTextRangeBytes(0, 6), "> line");
    // Text with a zero byte survives whole: saving reads raw bytes.
    ctrl->SetText(std::string("a\0b", 3));
    EXPECT_EQ(ctrl->GetLength(), 3);
    EXPECT_EQ(Text(), std::string("a\0b", 3));
}

TEST_F(WrapperTest, SelectionEndLineAndBraceOnLine) {
    SetText("0\n1\n2\n3 (x)\n4 {\n5 }\n6");
    ctrl->SetSel(ctrl->PositionFromLine(3), ctrl->PositionFromLine(5));
    EXPECT_EQ(GetSelectionEndLine(*ctrl), 4);
    ctrl->SetSel(ctrl->PositionFromLine(5), ctrl->PositionFromLine(5));
    EXPECT_EQ(GetSelectionEndLine(*ctrl), 5);

    const int open = ctrl->PositionFromLine(3) + 2;
    EXPECT_EQ(FindMatchingBraceOnLine(*ctrl, open), open + 2);
    EXPECT_EQ(FindMatchingBraceOnLine(*ctrl, ctrl->PositionFromLine(4) + 2), -1);
}

TEST_F(WrapperTest, FoldDepthAndReindentLevelFromFoldLevels) {
    SetText("a\nb\nc\nd");
    // Line 0 header at depth 0 opening depth 1; line 1 inside; a comment run
    // on lines 1-2 indents like the line heading it.
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 0, 1024 | 0x2000 | (1025 << 16));
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 1, 1025 | (1025 << 16));
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 2, 1025 | (1024 << 16));
    ctrl->SendMessage(SCI_SETFOLDLEVEL, 3, 1024);
    EXPECT_EQ(GetLineFoldDepth(*ctrl, 0), 0);
    EXPECT_EQ(GetLineFoldDepth(*ctrl, 1), 1);
    EXPECT_EQ(GetLineFoldDepth(*ctrl, 3), 0);
    EXPECT_EQ(GetReindentLevel(*ctrl, -1, 1, 2, false), 0);
    EXPECT_EQ(GetReindentLevel(*ctrl, 1, 1, 2, false), 1);
    EXPECT_EQ(GetReindentLevel(*ctrl, 2, 1, 2, false), 0);
}

TEST(WrapperLifetime, WindowDestroyedByItsParentFirst) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "t");
    auto* parent = new wxWindow(frame, wxID_ANY);
    CScintillaCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(parent));
    // Deleting the parent destroys the control's child window, while the wrapper on the stack
    // lives on.
    delete parent;   // takes the control's window with it
    EXPECT_FALSE(ctrl.IsCreated());
    EXPECT_EQ(ctrl.SendMessage(SCI_GETLENGTH), 0);
    frame->Destroy();
    // The frame's deletion is deferred, so events are pumped before returning.
    qtest::PumpEvents(2);
}

}  // namespace
