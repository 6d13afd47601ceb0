// Reformat runs the view's steps in order over the right lines, as one undo step.
#include "editor/Reformat.h"
#include "tests/export/ExportFixture.h"

#include <sstream>

namespace {

using exporttest::StyledControl;

// Steps that edit for real where the order matters (trim, blank lines) and record
// every call.
class RecordingHost : public editor::ReformatHost {
public:
    // Forwards to a real control and records, as text, each step call in calls and each progress
    // report in progress, so a test can compare them as strings.
    explicit RecordingHost(CScintillaCtrl& ctrl) : m_ctrl(ctrl) {}
    CScintillaCtrl& GetCtrl() override { return m_ctrl; }

    // A negative last means up to the final line. Lines are walked from last to first so that
    // removing blanks from one line never shifts the positions of lines still to visit. On each
    // line the cut point steps back over spaces and tabs only as far as the two flags allow.
    void TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) override {
        Log("trim", first, last, tabs, spaces);
        if (last < 0) last = m_ctrl.GetLineCount() - 1;
        for (int line = last; line >= first; --line) {
            const int start = m_ctrl.PositionFromLine(line);
            int end = m_ctrl.GetLineEndPosition(line);
            int cut = end;
            while (cut > start) {
                const int c = m_ctrl.GetCharAt(cut - 1);
                if (!((c == ' ' && spaces) || (c == '\t' && tabs))) break;
                --cut;
            }
            if (cut < end) {
                m_ctrl.SetSel(cut, end);
                m_ctrl.ReplaceSel(wxString());
            }
        }
    }
    void RemoveBlankLines(int first, int last, bool duplicatesOnly) override {
        Log("blank", first, last, duplicatesOnly);
        if (last < 0) last = m_ctrl.GetLineCount() - 1;
        for (int line = last; line >= first; --line) {
            if (m_ctrl.PositionFromLine(line) == m_ctrl.GetLineEndPosition(line) && line + 1 < m_ctrl.GetLineCount()) {
                m_ctrl.SetSel(m_ctrl.PositionFromLine(line), m_ctrl.PositionFromLine(line + 1));
                m_ctrl.ReplaceSel(wxString());
            }
        }
    }
    // Indentation and tab conversion are only logged, so the tests check their order and arguments
    // but not any edit.
    void ReIndent(int first, int last, bool flag, bool skipBlank) override { Log("indent", first, last, flag, skipBlank); }
    void ConvertTabsAndSpaces(int first, int last, bool toSpaces) override { Log("tabs", first, last, toSpaces); }
    void BeginProgress() override { progress << "begin"; }
    void SetProgress(int percent) override { progress << " " << percent; }
    void EndProgress() override { progress << " end"; }
    void SetRedraw(bool) override {}

    std::ostringstream calls;
    std::ostringstream progress;

private:
    template <typename... Flags>
    void Log(const char* name, int first, int last, Flags... flags) {
        calls << name << "(" << first << "," << last;
        ((calls << "," << (flags ? 1 : 0)), ...);
        calls << ") ";
    }
    CScintillaCtrl& m_ctrl;
};

TEST(Reformat, WholeDocumentIsOneUndoStep) {
    StyledControl control;
    const std::string text = "a  \n\n\nb\t\n";
    control.SetPlain(text);
    // Emptying the undo history means the single SCI_UNDO below must restore the whole original
    // text, which holds only if every edit of the reformat forms one undo step.
    control.Ctrl().Call(SCI_EMPTYUNDOBUFFER);
    RecordingHost host(control.Ctrl());
    editor::ReformatOptions options;   // defaults: trim both, remove all blank lines, indent
    // Value 2 shows up as tabs(...,0) in the log, while value 1 in the next test shows up as
    // tabs(...,1).
    options.spaceTabConversion = 2;
    editor::OnReformat(host, options);
    // Both blank-line options on: all blank lines go.
    EXPECT_EQ(host.calls.str(), "trim(0,-1,1,1) blank(0,-1,0) indent(0,-1,0,0) tabs(0,-1,0) ");
    // Four steps ran, so progress is reported in quarters.
    EXPECT_EQ(host.progress.str(), "begin 25 50 75 100 end");
    EXPECT_EQ(control.Text(), "a\nb\n");
    control.Ctrl().Call(SCI_UNDO);
    EXPECT_EQ(control.Text(), text);
}

TEST(Reformat, SelectionGivesItsLinesAndOptionsChooseTheSteps) {
    StyledControl control;
    control.SetPlain("l0\nl1\nl2\nl3\n");
    control.Ctrl().SetSel(4, 9);   // from line 1 to the start of line 3: lines 1-2
    RecordingHost host(control.Ctrl());
    editor::ReformatOptions options;
    options.trimTrailingSpaces = false;
    options.trimTrailingTabs = true;
    options.removeBlankLine = false;
    options.indentation = false;
    options.spaceTabConversion = 1;
    editor::OnReformat(host, options);
    // With removeBlankLine off, the blank step still runs but with duplicatesOnly set; with
    // indentation off, no indent call appears.
    EXPECT_EQ(host.calls.str(), "trim(1,2,1,0) blank(1,2,1) tabs(1,2,1) ");
}

}  // namespace
