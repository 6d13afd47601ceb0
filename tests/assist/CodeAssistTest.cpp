// Code assistance in a real editor view of the real application: snippets,
// go to definition and the member list from a real ctags run, the context menu
// and the outline.
#include "tests/assist/AssistFixture.h"

#include "editor/DocEnumeration.h"
#include "languages/DlgGotoDefinition.h"
#include "core/CommandIds.h"
#include "mainframe/PanOutline.h"

#include <wx/aui/tabmdi.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace assisttest {
namespace {

// Language id whose snippets these tests replace; the .cpp files opened here are expected to use
// its lexer.
constexpr int kCpp = 3;

// Sends a menu command straight to the view, as choosing the item would, without building a menu.
void Command(CQuilletEditorView* view, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    view->ProcessEvent(event);
}

// Separators become "-", so a whole menu can be compared with a single vector.
std::vector<wxString> ItemTexts(wxMenu* menu) {
    std::vector<wxString> texts;
    for (wxMenuItem* item : menu->GetMenuItems()) texts.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText());
    return texts;
}

// ---------------------------------------------------------------------------
// Snippets

TEST_F(AssistTest, ShiftEnterExpandsAnAbbreviationAndLeavesTheCaretAtTheSnippetStart) {
    // The two abbreviations differ only in case, and the lowercase one is listed first.
    SetSnippets(kCpp, {{"for loop", "fori", "for (;;) {\r\n}\r\n"}, {"other", "Fori", "X"}});
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "int x;\nfori\n"));
    ASSERT_NE(v, nullptr);
    // Mode 2 is LF line ends, so the snippet's CR LF pairs must arrive as "\n".
    Send(v, SCI_SETEOLMODE, 2);
    // "fori" starts at 7 ("int x;\n" is 7 bytes), so the caret is at 9.
    CaretAt(v, "fori", 2);   // inside the abbreviation
    Command(v, cmd::ID_SNIPPET_COMPLETION);
    // Case counts, the first match wins, CR LF arrives as the document's LF.
    EXPECT_EQ(Text(v), "int x;\nfor (;;) {\n}\n\n");
    // 7 is where the abbreviation began: the caret goes back to the start of the inserted snippet.
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), 7);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), Send(v, SCI_GETSELECTIONEND));
}

TEST_F(AssistTest, AnUnknownAbbreviationChangesNothing) {
    SetSnippets(kCpp, {{"for loop", "fori", "for"}});
    // "forx" is no abbreviation, so text, caret (7 + 2 = 9) and empty selection all stay as they
    // were.
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "int x;\nforx y\n"));
    ASSERT_NE(v, nullptr);
    CaretAt(v, "forx", 2);
    Command(v, cmd::ID_SNIPPET_COMPLETION);
    EXPECT_EQ(Text(v), "int x;\nforx y\n");
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), 9);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), 9);
}

TEST_F(AssistTest, ChoosingFromTheSnippetListInsertsTheSnippetTextAsOneUndoStep) {
    SetSnippets(kCpp, {{"alpha", "a", "ALPHA();"}, {"beta", "b", "BETA();\n"}});
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "int x;\n"));
    ASSERT_NE(v, nullptr);
    // The first "\n" is at 6, so the caret goes to 7, the end of the text.
    CaretAt(v, "\n", 1);
    Command(v, cmd::ID_SNIPPET_SUGGESTION);
    ASSERT_EQ(Send(v, SCI_AUTOCACTIVE), 1);
    // 11, not the member list's 10, marks this list as snippets, so a choice inserts the snippet
    // text.
    EXPECT_EQ(Send(v, SCI_AUTOCGETSEPARATOR), 11);
    // "beta" is the second entry, so the current index becomes 1.
    Send(v, SCI_AUTOCSELECT, 0, reinterpret_cast<sptr_t>("beta"));
    EXPECT_EQ(Send(v, SCI_AUTOCGETCURRENT), 1);
    Send(v, SCI_AUTOCCOMPLETE);
    // Completion is handled through events, so they are pumped before the text is checked.
    qtest::PumpEvents();
    EXPECT_EQ(Send(v, SCI_AUTOCACTIVE), 0);
    EXPECT_EQ(Text(v), "int x;\nBETA();\n");
    // The caret ends after the inserted text.
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), static_cast<int>(Text(v).size()));
    // One undo removes the whole insertion, leaving the text as it was before the choice.
    Send(v, SCI_UNDO);
    EXPECT_EQ(Text(v), "int x;\n");
}

TEST_F(AssistTest, TheMemberListKeepsTheComponentsOwnCompletion) {
    // Separator 10 marks the member list: choosing an entry is not a snippet.
    SetSnippets(kCpp, {{"alpha", "a", "SNIPPET"}});
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "int x;\nal"));
    ASSERT_NE(v, nullptr);
    CaretAt(v, "al", 2);
    // Raw message numbers, named in the comments, show a list with two characters ("al") already
    // typed.
    Send(v, 2106 /* SCI_AUTOCSETSEPARATOR */, 10);
    Send(v, 2100 /* SCI_AUTOCSHOW */, 2, reinterpret_cast<sptr_t>("alpha\nalways"));
    Send(v, SCI_AUTOCCOMPLETE);
    qtest::PumpEvents();
    // The control completes "al" to the chosen "alpha"; the snippet text "SNIPPET" never appears.
    EXPECT_EQ(Text(v), "int x;\nalpha");
}

TEST_F(AssistTest, InsertSnippetMenuOffersAtMostThirtyAndInsertsAtTheCaret) {
    std::vector<std::vector<wxString>> rows;
    // 35 snippets, s00 to s34, have no abbreviation and the text "<i>".
    for (int i = 0; i < 35; ++i) rows.push_back({wxString::Format("s%02d", i), "", wxString::Format("<%d>", i)});
    SetSnippets(kCpp, rows);
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "ab\n"));
    ASSERT_NE(v, nullptr);
    wxMenu menu;
    v->FillSnippetMenu(&menu);
    // The menu stops at 30 items, ID_INSERT_SNIPPET_FIRST through LAST, so s29 is the last one
    // shown.
    ASSERT_EQ(menu.GetMenuItemCount(), 30u);
    EXPECT_EQ(menu.FindItemByPosition(29)->GetId(), cmd::ID_INSERT_SNIPPET_LAST);
    EXPECT_EQ(menu.FindItemByPosition(29)->GetItemLabelText(), "s29");

    CaretAt(v, "b");
    // Id FIRST + 12 picks s12, which inserts "<12>" at 1; the caret ends at 1 + 4 = 5.
    Command(v, cmd::ID_INSERT_SNIPPET_FIRST + 12);
    EXPECT_EQ(Text(v), "a<12>b\n");
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), 5);

    // With no snippets the menu keeps one disabled placeholder, and the update-UI event disables
    // the command as well.
    SetSnippets(kCpp, {});
    wxMenu none;
    v->FillSnippetMenu(&none);
    ASSERT_EQ(none.GetMenuItemCount(), 1u);
    EXPECT_EQ(none.FindItemByPosition(0)->GetItemLabelText(), "(Not Available)");
    EXPECT_FALSE(none.IsEnabled(cmd::ID_INSERT_SNIPPET_FIRST));
    wxUpdateUIEvent update(cmd::ID_INSERT_SNIPPET_FIRST);
    v->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
}

// ---------------------------------------------------------------------------
// Go to definition and the member list

class DefinitionTest : public AssistTest {
protected:
    void SetUp() override {
        AssistTest::SetUp();
        m_shape = WriteFile("src/shape.cpp",
                            "#define LIMIT 4\n"       // 1
                            "class Shape {\n"         // 2
                            "public:\n"               // 3
                            "    int area() {}\n"     // 4
                            "    int $edge_count;\n"  // 5
                            "    int height;\n"       // 6
                            "};\n"                    // 7
                            "void draw(int a) {}\n"   // 8
                            "int value;\n"            // 9
                            "void draw(char c) {}\n"  // 10
                            "\n\n"                    // 11, 12
                            "int value;\n");          // 13
        m_use = WriteFile("src/use.cpp",
                          "void f(Shape s) {\n"
                          "    s.area_x + value + LIMIT + draw(1);\n"
                          "}\n");
        // The tags are made anew for each test from these two files.
        GenerateGlobalTags("src");
    }
    std::string m_shape, m_use;
};

TEST_F(DefinitionTest, GoToDefinitionOpensTheFileAtTheWholeWordUnderTheCaret) {
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    // "Shape" starts at 7 in use.cpp, so the caret sits at 9, inside the word.
    CaretAt(use, "Shape", 2);   // inside the identifier: the whole word is looked up
    Command(use, cmd::ID_GOTO_DEFINITION);
    qtest::PumpEvents();
    CQuilletEditorView* target = ActiveView();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetDocument()->GetFilename(), wxString::FromUTF8(m_shape));
    EXPECT_EQ(CaretLine(target), 1);

    // A macro goes to its line without a search.
    CaretAt(use, "LIMIT");
    use->GotoDefinition();
    EXPECT_EQ(ActiveView(), target);
    EXPECT_EQ(CaretLine(target), 0);

    // A hotspot click looks up the word at the click, not at the caret.
    CaretAt(target, "height");
    wxStyledTextEvent click(wxEVT_STC_HOTSPOT_CLICK);
    click.SetPosition(static_cast<int>(Text(target).find("Shape")) + 1);
    target->OnHotSpotClick(click);
    EXPECT_EQ(CaretLine(target), 1);
}

TEST_F(DefinitionTest, WordCharactersIncludeDollarAndUnderscoreButNotDotOrMinus) {
    CQuilletEditorView* v = Open(WriteFile("w.cpp", "a.$b_c-d x.area_x\n"));
    ASSERT_NE(v, nullptr);
    CaretAt(v, "$b_c", 2);
    // With false the word ends at the caret: "$b" of "$b_c". With true it runs on to "$b_c" but
    // stops at "-", and the "." before "$" is not part of it.
    EXPECT_EQ(v->GetWordBeforeCaret(false, nullptr), "$b");
    EXPECT_EQ(v->GetWordBeforeCaret(true, nullptr), "$b_c");
    // A hotspot click looks up the word at the click's position.
    wxStyledTextEvent click(wxEVT_STC_HOTSPOT_CLICK);
    click.SetPosition(static_cast<int>(Text(v).find("area_x")) + 1);
    EXPECT_EQ(v->GetWordBeforeCaret(true, &click), "area_x");
}

TEST_F(DefinitionTest, SeveralDefinitionsAskWhichOneAndCancelDoesNothing) {
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    std::vector<std::string> offered;
    int answer = -1;
    // The chooser stands in for the dialog. It records each row's pattern and returns the index to
    // go to; -1 means cancel.
    CQuilletEditorView::SetDefinitionChooser([&](wxWindow*, const std::vector<TagDefinition*>& rows) {
        offered.clear();
        for (const TagDefinition* r : rows) offered.push_back(r->pattern);
        return answer;
    });
    CaretAt(use, "draw");
    use->GotoDefinition();
    // Both draw overloads are offered.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(ActiveView(), use);   // cancelled

    answer = 1;
    use->GotoDefinition();
    CQuilletEditorView* target = ActiveView();
    ASSERT_NE(target, use);
    // "void draw(" is 10 bytes, so 11 bytes are enough to tell the two rows apart by their 11th
    // character, 'i' or 'c'.
    EXPECT_EQ(Text(target).substr(target->GetCtrl().GetCurrentPos(), 11), offered[1].substr(0, 11));
}

TEST_F(DefinitionTest, SeveralDefinitionsAreChosenInTheGotoDefinitionDialog) {
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    CaretAt(use, "draw");
    // The real modal dialog, answered from inside its loop: the second row.
    bool shown = false;
    CMainFrame* frame = GetMainFrame();
    // The queued call runs inside the modal dialog's own event loop. It finds the dialog among the
    // top-level windows, checks it, selects row 1 and presses OK.
    frame->CallAfter([&shown, frame] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<DlgGotoDefinition*>(window);
            if (!dialog || !dialog->IsModal()) continue;
            shown = true;
            EXPECT_EQ(dialog->GetParent(), frame);
            EXPECT_EQ(dialog->GetTitle(), "Goto Definition");
            EXPECT_EQ(dialog->GetList()->GetItemCount(), 2);
            // Rows in tags-file order: "void draw(char c)" sorts first.
            EXPECT_EQ(dialog->GetList()->GetItemText(1, 1), "void draw(int a) {}");
            // The third column shows the row's line number as text.
            EXPECT_EQ(dialog->GetList()->GetItemText(1, 2), "8");
            dialog->GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
            dialog->ProcessWindowEvent(press);
        }
    });
    Command(use, cmd::ID_GOTO_DEFINITION);
    qtest::PumpEvents();
    // Without the chooser hook the real dialog must have been shown and answered.
    ASSERT_TRUE(shown);
    CQuilletEditorView* target = ActiveView();
    ASSERT_NE(target, use);
    EXPECT_EQ(CaretLine(target), 7);
}

TEST_F(DefinitionTest, AMacroGoesToItsLineNumberOnlyWhenItsCommandIsANumber) {
    const std::string macros = WriteFile("m/macros.h", "// macros\n\n#define MACRO_A 1\n\n#define MACRO_B 2\n");
    WriteFile("m/use.c", "MACRO_A MACRO_B\n");
    // A hand-written tags file: MACRO_A's command is the bare number 3, MACRO_B's is a search
    // pattern; both carry line fields.
    std::ofstream(GetTagsFilePath().utf8_string(), std::ios::trunc)
        << "MACRO_A\t" << macros << "\t3;\"\td\tline:3\n"
        << "MACRO_B\t" << macros << "\t/^#define MACRO_B 2$/;\"\td\tline:5\n";
    CQuilletEditorView* use = Open(Path("m/use.c"));
    ASSERT_NE(use, nullptr);
    // Reloaded explicitly, so the rewritten file is read before the lookups.
    ReloadTagsFile(GetTagsFilePath(), GetProjectTags().ref);
    for (const auto& [word, line] : {std::pair<std::string, int>{"MACRO_A", 2}, {"MACRO_B", 4}}) {
        CaretAt(use, word);
        use->GotoDefinition();
        CQuilletEditorView* target = ActiveView();
        ASSERT_NE(target, use) << word;
        EXPECT_EQ(CaretLine(target), line) << word;
        // The use view is made active again, so the next word's lookup starts from it and
        // ActiveView can be compared.
        wxDynamicCast(use->GetFrame(), wxAuiMDIChildFrame)->Activate();
        qtest::PumpEvents();
    }
}

TEST_F(DefinitionTest, TheSecondOfTwoEqualSourceLinesFindsTheSecondOccurrence) {
    // "int value;" stands on lines 9 and 13: the chosen row's line decides which
    // occurrence is meant (as numbers: line 13 comes after line 9).
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    int pick = -1;
    // Picks the row whose line field is "13". If there is none, pick stays -1, the chooser cancels
    // and the assertion below fails.
    CQuilletEditorView::SetDefinitionChooser([&](wxWindow*, const std::vector<TagDefinition*>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->line == "13") pick = static_cast<int>(i);
        return pick;
    });
    CaretAt(use, "value");
    use->GotoDefinition();
    ASSERT_GE(pick, 0);
    CQuilletEditorView* target = ActiveView();
    ASSERT_NE(target, use);
    EXPECT_EQ(CaretLine(target), 12);
}

TEST_F(DefinitionTest, MemberSuggestionListsTheClassMembersForTheTypedPart) {
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    // "area_x" follows "s.", and the caret after "ar" makes "ar" the typed part.
    CaretAt(use, "area_x", 2);   // "ar" typed
    Command(use, cmd::ID_CTAGS_SUGGESTION);
    // On failure the last status message explains why no list appeared.
    ASSERT_EQ(Send(use, SCI_AUTOCACTIVE), 1) << (m_status.empty() ? wxString() : m_status.back());
    EXPECT_EQ(Send(use, SCI_AUTOCGETSEPARATOR), 10);
    char current[64] = {};
    Send(use, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(current));
    // "area" is Shape's first member matching "ar", so it is selected first.
    EXPECT_STREQ(current, "area");
    // The list also holds Shape's other members, such as height.
    Send(use, SCI_AUTOCSELECT, 0, reinterpret_cast<sptr_t>("height"));
    Send(use, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(current));
    EXPECT_STREQ(current, "height");
    Send(use, SCI_AUTOCCANCEL);
}

// What the kernel counts as this process's memory, in MB: the peak since the
// last reset (VmHWM) or now (VmRSS).
long MemoryMb(const char* field) {
    // Lines read like "VmRSS:" followed by whitespace, a count and "kB". The count is parsed after
    // the field name plus one character (atol skips the remaining blanks), then kB / 1024 gives
    // MB, so 204800 kB is 200. A field that is never found gives -1.
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1) / 1024;
    return -1;
}

// A tags file of about 1.9 GB put where the editor reads it, in the middle of
// the session: the window goes on answering, the memory does not grow with the
// file, and once it is ready Go To Definition and the suggestion list answer as
// with the small file. Holes keep the files' disk use small: a sorted file whose
// lines are padded with holes (searched where it lies), and a hole of 1.9 GB
// before the lines (no sorted header: indexed by a worker).
TEST_F(DefinitionTest, ALargeTagsFilePutInPlaceKeepsTheWindowAnswering) {
    namespace fs = std::filesystem;
    // 2000 fillers, each with a 950 KiB hole, add about 1.95e9 bytes, above the 1800 MiB checked
    // below.
    constexpr std::streamoff kPad = 950 * 1024;
    constexpr int kFillers = 2000;
    std::string small;
    {
        // The fixture's small ctags file; its sorted header is required so that the first row
        // stays sorted.
        std::ifstream in(GetTagsFilePath().utf8_string(), std::ios::binary);
        small.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_NE(small.find("!_TAG_FILE_SORTED\t1"), std::string::npos);
    const struct {
        const char* name;
        bool sorted;
    } rows[] = {{"sorted, searched in place", true}, {"unsorted, indexed", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CQuilletEditorView* use = Open(m_use);
        ASSERT_NE(use, nullptr);
        const std::string big = Path("big-tags");
        {
            std::ofstream out(big, std::ios::binary | std::ios::trunc);
            // Filler names start with "zz_", which sorts after the real names, so appending them
            // keeps the file sorted. Each filler line ends in "pad:", a hole of kPad bytes and a
            // newline.
            if (row.sorted) {
                out << small;
                char name[32];
                for (int i = 0; i < kFillers; ++i) {
                    std::snprintf(name, sizeof name, "zz_filler_%05d", i);
                    out << name << "\tnone.c\t1;\"\tv\tpad:";
                    out.seekp(kPad, std::ios::cur);
                    out << "\n";
                }
            } else {
                // A hole of 1900 MiB comes first, so the header lines end up deep inside the file
                // rather than at its start.
                out.seekp(std::streamoff(1900) * 1024 * 1024);
                out << "\n" << small;
            }
        }
        ASSERT_GT(fs::file_size(big), 1800u * 1024 * 1024);
        fs::rename(big, GetTagsFilePath().utf8_string());
        // Some seconds later: the next look at the tags file reads it.
        if (IncludeFile* file = GetProjectTags().ref.file) file->lastCheckTick -= 2000;

        std::ofstream("/proc/self/clear_refs") << "5";   // restarts VmHWM
        // RSS before the lookups, the base for the peak growth measured below.
        const long before = MemoryMb("VmRSS:");
        m_status.clear();
        CaretAt(use, "Shape", 2);
        bool answered = false;
        CMainFrame* frame = GetMainFrame();
        // Both calls are queued, so the command runs from the event loop. answered becomes true
        // only after the command's handler has returned, which shows the loop keeps running.
        frame->CallAfter([use] { Command(use, cmd::ID_GOTO_DEFINITION); });
        frame->CallAfter([&answered] { answered = true; });
        ASSERT_TRUE(qtest::PumpUntil([&] { return answered; }));
        // A sorted file answers at once; the other says it is being read until
        // its index is ready.
        if (row.sorted) {
            // A sorted file is searched where it lies, so the first command already switches
            // views.
            EXPECT_NE(ActiveView(), use);
        }
        // Each pass either sees the jump or expects the status to say the file is still being
        // read, then tries again.
        ASSERT_TRUE(qtest::PumpUntil(
            [&] {
                if (ActiveView() != use) return true;
                EXPECT_FALSE(m_status.empty());
                if (!m_status.empty()) {
                    EXPECT_EQ(m_status.back(), "The tags file is still being read. Please try again in a moment.");
                }
                use->GotoDefinition();
                return ActiveView() != use;
            },
            300));
        CQuilletEditorView* target = ActiveView();
        // Once ready, the result is the same as with the small file.
        EXPECT_EQ(target->GetDocument()->GetFilename(), wxString::FromUTF8(m_shape));
        EXPECT_EQ(CaretLine(target), 1);

        // Back to the use view, for the member list on the same file.
        wxDynamicCast(use->GetFrame(), wxAuiMDIChildFrame)->Activate();
        qtest::PumpEvents();
        CaretAt(use, "area_x", 2);
        // Repeated until the list appears, since the file may still be indexed.
        ASSERT_TRUE(qtest::PumpUntil(
            [&] {
                Command(use, cmd::ID_CTAGS_SUGGESTION);
                return Send(use, SCI_AUTOCACTIVE) == 1;
            },
            300))
            << (m_status.empty() ? wxString() : m_status.back());
        char current[64] = {};
        Send(use, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(current));
        EXPECT_STREQ(current, "area");
        Send(use, SCI_AUTOCCANCEL);

        // Peak since the reset minus the RSS before: growth must stay under 300 MB.
        const long grown = MemoryMb("VmHWM:") - before;
        EXPECT_LT(grown, 300) << "MB more at the peak, for a file of 1.9 GB";

        // Back to the small file for the next row.
        wxRemoveFile(GetTagsFilePath());
        std::ofstream(GetTagsFilePath().utf8_string(), std::ios::binary) << small;
        if (IncludeFile* file = GetProjectTags().ref.file) file->lastCheckTick -= 2000;
        wxDynamicCast(use->GetFrame(), wxAuiMDIChildFrame)->Activate();
        qtest::PumpEvents();
    }
}

// A tags file of more names than the member list holds at a time: the list
// shows a part from the typed word on and follows the word as it is typed and
// erased (real keys on the view), so that every name can still be reached.
TEST_F(DefinitionTest, AMemberListOfManyNamesFollowsTheTypedWord) {
    // The header marks the file as sorted.
    std::string tags = "!_TAG_FILE_FORMAT\t2\t/extended format/\n"
                       "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n";
    char name[32];
    // 20000 names from m00000 to m19999, plus "zeta" at the end, all pointing at the "int value;"
    // line.
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(name, sizeof name, "m%05d", i);
        tags += std::string(name) + "\tsrc/shape.cpp\t/^int value;$/;\"\tv\n";
    }
    tags += "zeta\tsrc/shape.cpp\t/^int value;$/;\"\tv\n";
    std::ofstream(GetTagsFilePath().utf8_string(), std::ios::binary | std::ios::trunc) << tags;
    ASSERT_TRUE(ReloadTagsFile(GetTagsFilePath(), GetProjectTags().ref));

    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    // With the caret at 0 no word is typed, so the list starts at the first name.
    Send(use, SCI_GOTOPOS, 0);
    Command(use, cmd::ID_CTAGS_SUGGESTION);
    ASSERT_EQ(Send(use, SCI_AUTOCACTIVE), 1) << (m_status.empty() ? wxString() : m_status.back());
    TovListBoxX* list = use->GetCtrl().GetAutoCompletion()->GetList();
    ASSERT_NE(list, nullptr);
    // At most 5000 of the 20001 names are shown at a time.
    EXPECT_LE(list->Length(), 5000);
    EXPECT_EQ(list->GetValue(0), "m00000");

    wxStyledTextCtrl* stc = use->GetStc();
    // Like a real keystroke, a key-down the control does not handle is followed by a char event
    // for a key that has a character.
    auto key = [&](int code, wxChar uni) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.m_uniChar = uni;
        down.SetEventObject(stc);
        if (!stc->GetEventHandler()->ProcessEvent(down) && uni != WXK_NONE) {
            wxKeyEvent ch(wxEVT_CHAR);
            ch.m_keyCode = uni;
            ch.m_uniChar = uni;
            ch.SetEventObject(stc);
            stc->GetEventHandler()->ProcessEvent(ch);
        }
        qtest::PumpEvents(2);
    };
    // Reads the text of the selected entry.
    auto current = [&] {
        char text[64] = {};
        Send(use, SCI_AUTOCGETCURRENTTEXT, 0, reinterpret_cast<sptr_t>(text));
        return std::string(text);
    };
    const struct {
        const char* typed;   // letters typed, '\b' a Backspace
        const char* selected;
    } steps[] = {{"z", "zeta"}, {"", ""}, {"m1999", "m19990"}, {"9", "m19999"}, {"\b\b", "m19900"}, {"\b\b\b0", "m00000"}};
    for (const auto& step : steps) {
        // An empty step erases the typed "z" and reopens the list with no word.
        if (!*step.typed) {
            // The list shown again on a word erased.
            Send(use, SCI_AUTOCCANCEL);
            Send(use, SCI_DELETEBACK);
            Command(use, cmd::ID_CTAGS_SUGGESTION);
            ASSERT_EQ(Send(use, SCI_AUTOCACTIVE), 1);
            continue;
        }
        SCOPED_TRACE(step.typed);
        for (const char* c = step.typed; *c; ++c) {
            if (*c == '\b')
                key(WXK_BACK, WXK_NONE);
            else
                key(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c, static_cast<wxChar>(*c));
        }
        ASSERT_EQ(Send(use, SCI_AUTOCACTIVE), 1);
        EXPECT_EQ(current(), step.selected);
        // As the list follows the word it still never holds more than 5000 names.
        EXPECT_LE(use->GetCtrl().GetAutoCompletion()->GetList()->Length(), 5000);
    }
    Send(use, SCI_AUTOCCANCEL);
}

TEST_F(DefinitionTest, WithoutTagsFileTheStatusBarAsksToGenerateIt) {
    // With no tags file the suggestion shows no list and asks in the status bar for one to be
    // generated.
    wxRemoveFile(GetTagsFilePath());
    CQuilletEditorView* use = Open(m_use);
    ASSERT_NE(use, nullptr);
    use->ShowObjectSuggestion();
    EXPECT_EQ(Send(use, SCI_AUTOCACTIVE), 0);
    ASSERT_FALSE(m_status.empty());
    EXPECT_EQ(m_status.back(), "Please generate suggestion list first. (Advanced->Generate Ctags File...)");
}

TEST_F(DefinitionTest, TheChooserDialogListsTheRowsAndReturnsTheChosenOne) {
    // The second row's line is "0", which shows that the third column holds the row's line field
    // as given.
    TagDefinition a{"/x/a.c", "int a;", "variable", "v", "3"};
    TagDefinition b{"/x/a.c", "int b;", "variable", "v", "0"};
    std::vector<TagDefinition*> rows{&a, &b};
    for (int button : {wxID_OK, wxID_CANCEL}) {
        DlgGotoDefinition dialog(GetMainFrame(), rows);
        ASSERT_EQ(dialog.GetList()->GetItemCount(), 2);
        EXPECT_EQ(dialog.GetList()->GetItemText(1, 1), "int b;");
        EXPECT_EQ(dialog.GetList()->GetItemText(1, 2), "0");
        // Runs inside ShowModal's loop: it selects row 1 and presses the button under test.
        dialog.CallAfter([&dialog, button] {
            dialog.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            wxCommandEvent press(wxEVT_BUTTON, button);
            dialog.ProcessWindowEvent(press);
        });
        dialog.ShowModal();
        // OK returns the selected row, 1; Cancel returns -1 even with a row selected.
        EXPECT_EQ(dialog.selectedIndex, button == wxID_OK ? 1 : -1);
    }
}

// ---------------------------------------------------------------------------
// Context menu

TEST_F(AssistTest, ContextMenuInTheTextAndOverTheMargins) {
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "int first;\nint second;\n"));
    ASSERT_NE(v, nullptr);
    // Positions 0 to 3 select "int".
    v->GetCtrl().SetSel(0, 3);   // "int" selected
    // (-1, -1) stands for a menu opened from the keyboard; BuildContextMenu replaces it with the
    // caret's point.
    wxPoint keyboard(-1, -1);
    std::unique_ptr<wxMenu> text(v->BuildContextMenu(keyboard));
    const std::vector<wxString> expected{"Go to Definition", "-", "Insert Snippet", "Ctags Object Suggestion", "-",
                                         "Mark All", "Find Selected Previous", "Find Selected Next", "-",
                                         "Cut", "Copy", "Paste", "-", "Toggle Bookmark"};
    EXPECT_EQ(ItemTexts(text.get()), expected);
    EXPECT_GT(keyboard.x, 0);   // the caret's point
    // The click point lies inside the selection, so the selection is kept.
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), 0);   // inside the selection: kept
    EXPECT_EQ(Send(v, SCI_GETSELECTIONEND), 3);

    int margins = 0;
    // The widths of margins 0 to 2 are summed for the point's x; a y of lineHeight + 2 falls
    // within the second line.
    for (int m = 0; m <= 2; ++m) margins += static_cast<int>(Send(v, SCI_GETMARGINWIDTHN, m));
    const int lineHeight = v->GetStc()->TextHeight(0);
    wxPoint overMargin(margins, lineHeight + 2);
    std::unique_ptr<wxMenu> margin(v->BuildContextMenu(overMargin));
    EXPECT_EQ(ItemTexts(margin.get()), (std::vector<wxString>{"Toggle Bookmark", "Toggle Line Number"}));
    // A click over the margin moves the caret to that line, 0-based 1.
    EXPECT_EQ(CaretLine(v), 1);

    // A chosen item travels from the control, as a popup menu's command does, to the view.
    SetSnippets(kCpp, {{"mark", "", "/*X*/"}});
    // The event object is the control, and handling starts there; the snippet text appearing shows
    // the command reached the view.
    wxCommandEvent chosen(wxEVT_MENU, cmd::ID_INSERT_SNIPPET_FIRST);
    chosen.SetEventObject(v->GetStc());
    v->GetStc()->HandleWindowEvent(chosen);
    EXPECT_NE(Text(v).find("/*X*/"), std::string::npos);
}

TEST_F(AssistTest, FindSelectedAndMarkAllUseTheWordAtTheCaret) {
    CQuilletEditorView* v = Open(WriteFile("a.cpp", "alpha beta alpha beta\n"));
    ASSERT_NE(v, nullptr);
    // The caret at 7 is inside the first "beta" (6 to 10). Next selects the second one (17 to 21),
    // and Previous returns to 6.
    CaretAt(v, "beta", 1);
    Command(v, cmd::ID_FIND_SELECTED_NEXT);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), 17);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONEND), 21);
    Command(v, cmd::ID_FIND_SELECTED_PREVIOUS);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), 6);
    Command(v, cmd::ID_MARK_ALL);
    EXPECT_EQ(Send(v, SCI_GETSELECTIONSTART), 6);
}

// ---------------------------------------------------------------------------
// Outline

TEST_F(AssistTest, OutlineShowsCtagsSymbolsMarkupElementsOrNothing) {
    // The outline tab is selected first, so the pane follows the active document.
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OUTLINE));
    PanOutline* pane = GetMainFrame()->m_panOutline;
    ASSERT_NE(pane, nullptr);
    CQuilletEditorView* cpp = Open(WriteFile("src/shape.cpp",
                                             "class A {\n"
                                             "  void f();\n"
                                             "  class B { void g() {} };\n"
                                             "};\n"
                                             "void A::f() {}\n"));
    ASSERT_NE(cpp, nullptr);
    // A .cpp file gets the ctags outline.
    ASSERT_EQ(pane->GetMode(), PanOutline::MODE_CTAGS);
    wxTreeCtrl* tree = pane->GetTree();
    // By name: A, then its children B (with g) and f.
    wxTreeItemIdValue cookie;
    wxTreeItemId a = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(a.IsOk());
    EXPECT_EQ(tree->GetItemText(a), "A (class, 1)");
    wxTreeItemIdValue inner;
    wxTreeItemId b = tree->GetFirstChild(a, inner);
    ASSERT_TRUE(b.IsOk());
    // Records hold the qualified name, nested classes included.
    EXPECT_EQ(pane->GetRecord(b)->text, "A::B");
    wxTreeItemIdValue innermost;
    wxTreeItemId g = tree->GetFirstChild(b, innermost);
    ASSERT_TRUE(g.IsOk());
    EXPECT_EQ(pane->GetRecord(g)->text, "A::B::g");
    EXPECT_EQ(pane->GetRecord(g)->line, 3);

    // A double click takes the editor to the symbol's line.
    pane->GotoItem(g);
    EXPECT_EQ(CaretLine(cpp), 2);

    Open(WriteFile("doc.xml", "<root>\n  <child>\n    <leaf/>\n  </child>\n</root>\n"));
    // An XML file switches the mode at once, but the tree may still be building, so the test
    // waits.
    EXPECT_EQ(pane->GetMode(), PanOutline::MODE_XML);
    ASSERT_TRUE(qtest::PumpUntil([pane] { return !pane->IsBuilding(); }));
    wxTreeItemId root = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), "root");
    wxTreeItemId child = tree->GetFirstChild(root, inner);
    EXPECT_EQ(pane->GetRecord(child)->line, 2);

    Open(WriteFile("notes.txt", "plain\n"));
    // Plain text has no outline: the pane shows only its placeholder.
    EXPECT_EQ(pane->GetMode(), PanOutline::MODE_EMPTY);
    EXPECT_EQ(pane->GetEmptyText(), "(No Outline Available)");
}

}  // namespace
}  // namespace assisttest
