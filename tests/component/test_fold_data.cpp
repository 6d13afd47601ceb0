#include "CtrlFixture.h"

using namespace ctest;

namespace {

class FoldDataTest : public CtrlTest {
protected:
    // Ten lines "L0".."L9"; lines 4-7 carry fold data.
    void Fill() {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "L" + std::to_string(i) + "\n";
        SetText(text);
        for (int line = 4; line <= 7; ++line) {
            ctrl->SetFoldKind(line, 129 + line - 4);
            ctrl->SetFoldStartPos(line, ctrl->PositionFromLine(line) + 1);
            ctrl->SetFoldEndPos(line, ctrl->PositionFromLine(line) + 2, line - 4);
        }
    }
    // Expects that the data written for original line `orig` sits on `line`.
    void ExpectLine(int line, int orig) {
        SCOPED_TRACE("line " + std::to_string(line) + " from " + std::to_string(orig));
        EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, line), 129 + orig - 4);
        EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, line), ctrl->PositionFromLine(line) + 1);
        EXPECT_EQ(ctrl->FoldData().GetFoldEndPos(line, orig - 4), ctrl->PositionFromLine(line) + 2);
    }
    void ExpectEmpty(int line) {
        EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, line), 0) << line;
        EXPECT_FALSE(ctrl->FoldData().HasFoldEnds(line)) << line;
    }
};

TEST_F(FoldDataTest, ValuesFollowTheirLinesThroughEditsAbove) {
    Fill();
    ctrl->InsertText(ctrl->PositionFromLine(1), "new a\nnew b\n");   // two lines at a line start
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig + 2, orig);
    ExpectEmpty(4);
    // Undo takes the lines out again; redo puts them back.
    ctrl->SendMessage(kUndo);
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig, orig);
    ctrl->GetControl()->Redo();
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig + 2, orig);

    ctrl->InsertText(ctrl->PositionFromLine(0) + 1, "x\ny");   // one line inside a line
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig + 3, orig);

    // Delete whole lines 1-2, then join line 0 with line 1.
    ctrl->GetControl()->DeleteRange(ctrl->PositionFromLine(1), ctrl->PositionFromLine(3) - ctrl->PositionFromLine(1));
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig + 1, orig);
    ctrl->GetControl()->DeleteRange(ctrl->GetLineEndPosition(0), 1);
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig, orig);
}

TEST_F(FoldDataTest, DeletingFoldLinesDropsTheirData) {
    Fill();
    ctrl->GetControl()->DeleteRange(ctrl->PositionFromLine(5), ctrl->PositionFromLine(7) - ctrl->PositionFromLine(5));
    ExpectLine(4, 4);
    ExpectLine(5, 7);
    ExpectEmpty(6);
}

TEST_F(FoldDataTest, EditsOnTheSameLineMoveItsPositions) {
    Fill();
    const int start = static_cast<int>(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, 6));
    ctrl->InsertText(ctrl->PositionFromLine(6), "abc");   // before the fold's opening character
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, 6), start + 3);
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 6), 131);
}

TEST_F(FoldDataTest, ControlsOnOneDocumentShareItsStore) {
    Fill();
    CScintillaCtrl second;
    ASSERT_TRUE(second.Create(frame));
    second.SendMessage(kSetDocPointer, 0, ctrl->SendMessage(kGetDocPointer));
    EXPECT_EQ(second.SendMessage(SCI_GETFOLDKIND, 5), 130);
    // An edit is applied once, whichever control makes it.
    second.InsertText(0, "top\n");
    ExpectLine(6, 5);
    EXPECT_EQ(second.SendMessage(SCI_GETFOLDKIND, 6), 130);

    // A fresh document starts with empty stores, also when Scintilla hands out
    // the address of a document it freed before.
    ctrl->SendMessage(kSetDocPointer, 0, 0);
    second.SendMessage(kSetDocPointer, 0, 0);
    SetText("a\nb\nc\nd\ne\nf\ng\n");
    EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDKIND, 5), 0);
    EXPECT_EQ(second.SendMessage(SCI_GETFOLDKIND, 5), 0);
}

TEST_F(FoldDataTest, StoreListsAndLevels) {
    component::LineFoldData d;
    // Same key keeps one node with the second value; other keys append in order.
    d.SetFoldEndPos(2, 10, 0);
    d.SetFoldEndPos(2, 20, 1);
    d.SetFoldEndPos(2, 30, 0);
    ASSERT_NE(d.GetFoldEnds(2), nullptr);
    ASSERT_EQ(d.GetFoldEnds(2)->size(), 2u);
    EXPECT_EQ(d.GetFoldEndPos(2, 0), 30);
    EXPECT_EQ(d.GetFoldEndPos(2, 1), 20);
    // All expanded: the first node's level; collapsed nodes with key < 100
    // win, the last of them.
    EXPECT_EQ(d.GetFoldLevelAtLine(2), 1024);
    d.SetFoldEndPos(2, 40, 150);
    d.SetFoldExpanded(2, 150, false);
    EXPECT_EQ(d.GetFoldLevelAtLine(2), 1024);
    d.SetFoldExpanded(2, 1, false);
    d.SetFoldExpanded(2, 0, false);
    EXPECT_EQ(d.GetFoldLevelAtLine(2), 1025);
    EXPECT_EQ(d.GetFoldLevelAtLine(3), -1);
    d.SetFoldEndPos(2, -1, 0);
    EXPECT_EQ(d.GetFoldEnds(2), nullptr);
    EXPECT_EQ(d.GetFoldEndPos(2, 1), -1);
    // Clearing a range resets it to the defaults.
    d.SetFoldKind(1, 39);
    d.SetFoldStartPos(3, 7);
    d.ClearRange(0, 2);
    EXPECT_EQ(d.GetFoldKind(1), 0);
    EXPECT_EQ(d.GetFoldStartPos(3), 7);
}

}  // namespace
