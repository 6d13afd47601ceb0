#include "CtrlFixture.h"

#include <algorithm>
#include <functional>
#include <string>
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

// The store against a plain list of lines that follows the same rules, over
// enough lines for several of the store's chunks: every line reads the same
// after each step of a table of edits and writes, then after a long seeded
// mix of them.
namespace model {

struct Line {
    int start = 0;
    bool startMoves = false;   // a position (written > 0), not a value
    int kind = 0;
    std::vector<component::FoldEndNode> ends;
};

struct Store {
    std::vector<Line> lines;

    void Grow(int line) {
        if (line >= static_cast<int>(lines.size())) lines.resize(static_cast<size_t>(line) + 1);
    }
    void SetStart(int line, int pos) {
        Grow(line);
        lines[line].start = pos;
        lines[line].startMoves = pos > 0;
    }
    void SetKind(int line, int kind) {
        Grow(line);
        lines[line].kind = kind;
    }
    void SetEnd(int line, int pos, int key) {
        if (pos == -1) {
            if (line < static_cast<int>(lines.size())) lines[line].ends.clear();
            return;
        }
        Grow(line);
        for (auto& n : lines[line].ends)
            if (n.key == key) {
                n.value = pos;
                return;
            }
        lines[line].ends.push_back({key, pos, true});
    }
    void SetExpanded(int line, int key, bool expanded) {
        if (line >= static_cast<int>(lines.size())) return;
        for (auto& n : lines[line].ends)
            if (n.key == key) n.expanded = expanded;
    }
    void Insert(int line, bool atStart, int count) {
        const size_t at = static_cast<size_t>(atStart ? line : line + 1);
        if (at < lines.size()) lines.insert(lines.begin() + static_cast<long>(at), static_cast<size_t>(count), Line());
    }
    void Delete(int line, bool atStart, int count) {
        const size_t from = static_cast<size_t>(atStart ? line : line + 1);
        if (from >= lines.size()) return;
        lines.erase(lines.begin() + static_cast<long>(from),
                    lines.begin() + static_cast<long>(std::min(lines.size(), from + static_cast<size_t>(count))));
    }
    void Shift(int pos, int delta, int line) {
        auto move = [&](int& v) {
            if (v < pos) return;
            v = (delta < 0 && v < pos - delta) ? pos : v + delta;
        };
        for (size_t i = static_cast<size_t>(line); i < lines.size(); ++i) {
            Line& l = lines[i];
            if (static_cast<int>(i) == line) {
                if (l.startMoves) {
                    move(l.start);
                    if (l.start == 0) l.startMoves = false;
                }
                for (auto& n : l.ends)
                    if (n.value >= 0) move(n.value);
            } else {
                if (l.startMoves) l.start += delta;
                for (auto& n : l.ends) n.value += delta;
            }
        }
    }
    void ClearRange(int first, int last) {
        for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lines.size()); ++i) lines[i] = Line();
    }
};

void ExpectSame(const component::LineFoldData& d, const Store& m, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_EQ(d.Size(), m.lines.size());
    for (int i = 0; i < static_cast<int>(m.lines.size()); ++i) {
        const Line& l = m.lines[i];
        ASSERT_EQ(d.GetFoldStartPos(i), l.start) << "line " << i;
        ASSERT_EQ(d.GetFoldKind(i), l.kind) << "line " << i;
        const auto* ends = d.GetFoldEnds(i);
        ASSERT_EQ(ends ? ends->size() : 0u, l.ends.size()) << "line " << i;
        for (size_t k = 0; k < l.ends.size(); ++k) {
            ASSERT_EQ((*ends)[k].key, l.ends[k].key) << "line " << i;
            ASSERT_EQ((*ends)[k].value, l.ends[k].value) << "line " << i;
            ASSERT_EQ((*ends)[k].expanded, l.ends[k].expanded) << "line " << i;
        }
        if (l.ends.empty()) {
            ASSERT_EQ(d.GetFoldLevelAtLine(i), -1) << "line " << i;
        }
    }
}

}  // namespace model

TEST(FoldStoreEdits, CompactStoreReadsAsAPlainListOfLines) {
    component::LineFoldData d;
    model::Store m;
    // What a folder writes over 1500 lines of 20 bytes: most lines open no
    // fold, every fifth opens one, every seventh closes one or more.
    auto writeAll = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const int start = i % 5 == 0 ? i * 20 + 4 : -1;
            const int kind = i % 50 == 0 ? 129 : i % 333 == 0 ? 77 : 39;
            d.SetFoldStartPos(i, start);
            m.SetStart(i, start);
            d.SetFoldKind(i, kind);
            m.SetKind(i, kind);
            d.SetFoldEndPos(i, -1, 0);
            m.SetEnd(i, -1, 0);
            for (int k = 0; k < (i % 7 == 0 ? 1 + i % 4 : 0); ++k) {
                d.SetFoldEndPos(i, i * 20 + k, k);
                m.SetEnd(i, i * 20 + k, k);
            }
        }
    };
    writeAll(0, 1500);
    model::ExpectSame(d, m, "written");

    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"typing on line 700", [&] { d.ShiftPositions(700 * 20 + 2, 1, 700); m.Shift(700 * 20 + 2, 1, 700); }},
        {"a line break at a line start", [&] { d.InsertLines(300, true, 1); m.Insert(300, true, 1); }},
        {"a line break inside a line", [&] { d.InsertLines(301, false, 2); m.Insert(301, false, 2); }},
        {"a paste of 900 lines", [&] { d.InsertLines(500, false, 900); m.Insert(500, false, 900); }},
        {"the paste shifts what follows", [&] { d.ShiftPositions(600 * 20, 900 * 20, 500); m.Shift(600 * 20, 900 * 20, 500); }},
        {"deleting 1000 lines across chunks", [&] { d.DeleteLines(200, true, 1000); m.Delete(200, true, 1000); }},
        {"the deletion pulls what follows", [&] { d.ShiftPositions(200 * 20, -700 * 20, 200); m.Shift(200 * 20, -700 * 20, 200); }},
        {"joining two lines", [&] { d.DeleteLines(10, false, 1); m.Delete(10, false, 1); }},
        {"a deletion inside a fold start", [&] { d.ShiftPositions(1000 * 20 + 2, -5, 1000 - 700); m.Shift(1000 * 20 + 2, -5, 1000 - 700); }},
        {"collapsing folds", [&] { for (int i = 0; i < 1400; i += 7) { d.SetFoldExpanded(i, 1, false); m.SetExpanded(i, 1, false); } }},
        {"clearing a range", [&] { d.ClearRange(250, 780); m.ClearRange(250, 780); }},
        {"the folder back over the range", [&] { writeAll(240, 800); }},
        {"growing the store", [&] { d.SetFoldKind(3000, 130); m.SetKind(3000, 130); }},
        {"deleting up to the end", [&] { d.DeleteLines(1000, true, 5000); m.Delete(1000, true, 5000); }},
        {"undo of the deletion", [&] { d.InsertLines(999, false, 2001); m.Insert(999, false, 2001); }},
    };
    for (const Step& s : steps) {
        s.apply();
        model::ExpectSame(d, m, s.what);
    }

    // A long mix of everything, from a fixed seed.
    unsigned seed = 7;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    for (int op = 0; op < 3000; ++op) {
        const int size = static_cast<int>(m.lines.size());
        const int line = next(size + 10);
        switch (next(9)) {
        case 0: { const bool s = next(2); const int c = 1 + next(next(4) ? 3 : 600); d.InsertLines(line, s, c); m.Insert(line, s, c); break; }
        case 1: { const bool s = next(2); const int c = 1 + next(next(4) ? 3 : 600); d.DeleteLines(line, s, c); m.Delete(line, s, c); break; }
        case 2: { const int p = line * 20 + next(20), dl = next(40) - 20; d.ShiftPositions(p, dl, line); m.Shift(p, dl, line); break; }
        case 3: { const int p = next(3) ? line * 20 + next(20) : -1 - next(3) ; d.SetFoldStartPos(line, p); m.SetStart(line, p); break; }
        case 4: { const int k = next(3) ? 39 : 120 + next(20); d.SetFoldKind(line, k); m.SetKind(line, k); break; }
        case 5: { const int p = next(4) ? line * 20 + next(20) : -1, k = next(5); d.SetFoldEndPos(line, p, k); m.SetEnd(line, p, k); break; }
        case 6: { const int k = next(5); const bool e = next(2); d.SetFoldExpanded(line, k, e); m.SetExpanded(line, k, e); break; }
        case 7: { const int to = line + next(300); d.ClearRange(line, to); m.ClearRange(line, to); break; }
        default: writeAll(line, std::min(line + next(400), size)); break;
        }
        if (op % 100 == 99) model::ExpectSame(d, m, "mixed step " + std::to_string(op));
        if (HasFatalFailure()) return;
    }
    model::ExpectSame(d, m, "after the mix");
}
