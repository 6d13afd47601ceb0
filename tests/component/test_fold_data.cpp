#include "CtrlFixture.h"

#include <vector>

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
    ctrl->SendMessage(SCI_UNDO);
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

// The -1 that a folder writes for a line opening no fold is no position: edits
// above, on and below the line leave it as it is, whether or not the folder
// comes back to the line.
TEST_F(FoldDataTest, LinesOpeningNoFoldKeepTheirValueThroughEdits) {
    Fill();
    for (int line : {2, 3, 8, 9})
        ctrl->SetFoldStartPos(line, -1);
    auto expectMarks = [&](std::vector<int> lines) {
        for (int line : lines)
            EXPECT_EQ(ctrl->SendMessage(SCI_GETFOLDSTARTPOS, line), -1) << line;
    };
    ctrl->InsertText(1, "abc");                                  // typing on the first line
    expectMarks({2, 3, 8, 9});
    ctrl->InsertText(ctrl->PositionFromLine(3), "x");            // on a marked line
    ctrl->GetControl()->DeleteRange(ctrl->PositionFromLine(5), 1);
    expectMarks({2, 3, 8, 9});
    ctrl->InsertText(ctrl->PositionFromLine(1), "new\n");        // a line above
    expectMarks({3, 4, 9, 10});
    ExpectLine(5, 4);
    ctrl->SendMessage(SCI_UNDO);
    ctrl->SendMessage(SCI_UNDO);
    ctrl->SendMessage(SCI_UNDO);
    ctrl->SendMessage(SCI_UNDO);
    expectMarks({2, 3, 8, 9});
    for (int orig = 4; orig <= 7; ++orig)
        ExpectLine(orig, orig);
}

TEST_F(FoldDataTest, ControlsOnOneDocumentShareItsStore) {
    Fill();
    CScintillaCtrl second;
    ASSERT_TRUE(second.Create(frame));
    second.SendMessage(SCI_SETDOCPOINTER, 0, ctrl->SendMessage(SCI_GETDOCPOINTER));
    EXPECT_EQ(second.SendMessage(SCI_GETFOLDKIND, 5), 130);
    // An edit is applied once, whichever control makes it.
    second.InsertText(0, "top\n");
    ExpectLine(6, 5);
    EXPECT_EQ(second.SendMessage(SCI_GETFOLDKIND, 6), 130);

    // A fresh document starts with empty stores, also when Scintilla hands out
    // the address of a document it freed before.
    ctrl->SendMessage(SCI_SETDOCPOINTER, 0, 0);
    second.SendMessage(SCI_SETDOCPOINTER, 0, 0);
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

// Edits far apart and reads in between (the pending shift moves up and down the
// document): every line keeps the values a plain walk over all lines gives.
TEST(FoldStoreEdits, ShiftsFarApartMatchAWalkOverEveryLine) {
    struct Ref {
        int start = 0;
        int end = -1;
    };
    const int lines = 200;
    component::LineFoldData d;
    std::vector<Ref> ref(lines);
    for (int i = 0; i < lines; ++i) {
        ref[i] = {i * 10 + 3, i * 10 + 7};
        d.SetFoldStartPos(i, ref[i].start);
        d.SetFoldEndPos(i, ref[i].end, 0);
    }
    auto shift = [&](int pos, int delta, int line) {
        d.ShiftPositions(pos, delta, line);
        for (int i = line; i < static_cast<int>(ref.size()); ++i) {
            for (int* v : {&ref[i].start, &ref[i].end}) {
                if (*v < pos) continue;
                *v = (delta < 0 && *v < pos - delta) ? pos : *v + delta;
            }
        }
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(d.Size(), ref.size());
        for (int i = 0; i < static_cast<int>(ref.size()); ++i) {
            ASSERT_EQ(d.GetFoldStartPos(i), ref[i].start) << i;
            ASSERT_EQ(d.GetFoldEndPos(i, 0), ref[i].end) << i;
            ASSERT_EQ((*d.GetFoldEnds(i))[0].value, ref[i].end) << i;
        }
    };
    shift(5, 4, 0);                        // typing on the first line
    EXPECT_EQ(d.GetFoldEndPos(150, 0), ref[150].end);
    shift(1905, 2, 190);                   // then near the end
    shift(55, -3, 5);                      // a deletion inside line 5, past its start position
    check("after single-line edits");
    d.InsertLines(10, true, 3);            // three new lines at the start of line 10
    ref.insert(ref.begin() + 10, 3, Ref{0, -1});
    for (int i = 10; i < 13; ++i) d.SetFoldEndPos(i, -1, 0);
    shift(ref[13].start - 3, 30, 10);
    d.SetFoldStartPos(11, ref[13].start - 1);   // a value written on a line after the pending shift
    ref[11].start = ref[13].start - 1;
    d.SetFoldEndPos(11, ref[13].start, 0);
    ref[11].end = ref[13].start;
    d.DeleteLines(100, false, 2);          // lines 101 and 102 go
    ref.erase(ref.begin() + 101, ref.begin() + 103);
    shift(ref[100].end + 1, -25, 100);
    for (int i = 10; i < 13; ++i)
        if (i != 11) ref[i] = Ref{0, -1};
    for (int i = 0; i < static_cast<int>(ref.size()); ++i) {
        if (ref[i].end == -1) continue;
        ASSERT_EQ(d.GetFoldStartPos(i), ref[i].start) << i;
        ASSERT_EQ(d.GetFoldEndPos(i, 0), ref[i].end) << i;
    }
}

}  // namespace
