// The Search dialog driven as a user drives it: the Find and Replace commands of
// the main frame open it, its controls are set, its buttons run; F3 and Shift+F3
// repeat the last find.
#include "SearchUiFixture.h"

#include "platform/KeyInput.h"

#include <wx/button.h>
#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

TEST_F(SearchUiTest, FindOpensTheDialogWithTheSelectionAndF3RepeatsTheLastFind)
{
    CQuilletEditorView* v = OpenView("a.txt", "alpha beta alpha beta alpha\n");
    ASSERT_NE(v, nullptr);
    // F3 before any search does nothing.
    Command(cmd::ID_FIND_NEXT);
    EXPECT_EQ(SelStart(v), 0);

    v->GetCtrl().SetSel(0, 5);
    Command(cmd::ID_FIND);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(Dialog()->GetParent(), Frame());
    EXPECT_EQ(Dialog()->GetTabControl()->GetSelection(), 0);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FindWhatBox()->GetValue(), "alpha");
    EXPECT_EQ(page->LookInBox()->GetValue(), "Current Document");
    EXPECT_TRUE(page->FindNextButton()->IsEnabled());
    EXPECT_TRUE(page->MarkAllButton()->IsEnabled());

    page->OnFindNext();
    EXPECT_EQ(SelStart(v), 11);
    EXPECT_EQ(Selected(v), "alpha");
    EXPECT_EQ(page->FindWhatBox()->GetString(0), "alpha");

    Command(cmd::ID_FIND_NEXT);
    EXPECT_EQ(SelStart(v), 22);
    // Shift+F3 searches backward once; the remembered direction stays forward.
    Command(cmd::ID_FIND_PREVIOUS);
    EXPECT_EQ(SelStart(v), 11);
    EXPECT_EQ(Frame()->GetLastFindOptions().searchBackward, 0);
    Command(cmd::ID_FIND_NEXT);
    EXPECT_EQ(SelStart(v), 22);
    EXPECT_TRUE(m_framePrompt.reports.empty());

    // Replace shows the Replace tab with the same find text and scope.
    Command(cmd::ID_REPLACE);
    EXPECT_EQ(Dialog()->GetTabControl()->GetSelection(), 1);
    EXPECT_EQ(ReplacePage()->FindWhatBox()->GetValue(), "alpha");
    EXPECT_EQ(ReplacePage()->LookInBox()->GetValue(), "Current Document");

    // Cancel hides the dialog; it is kept for the next Find.
    ReplacePage()->OnCancel();
    EXPECT_FALSE(Dialog()->IsShown());
}

TEST_F(SearchUiTest, AnEmptyFindTextDisablesTheActionsAndRegularExpressionsRuleOutWholeWords)
{
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("");
    page->OnFindWhatChanged();
    EXPECT_FALSE(page->FindNextButton()->IsEnabled());
    EXPECT_FALSE(page->FindAllButton()->IsEnabled());
    page->FindWhatBox()->ChangeValue("x");
    page->OnFindWhatChanged();
    EXPECT_TRUE(page->FindNextButton()->IsEnabled());
    EXPECT_TRUE(page->FindAllButton()->IsEnabled());

    page->WholeWordBox()->SetValue(true);
    page->RegularExpressionBox()->SetValue(true);
    page->OnRegularExpressionClicked();
    EXPECT_FALSE(page->WholeWordBox()->GetValue());
    EXPECT_FALSE(page->WholeWordBox()->IsEnabled());

    page->StringOnlyBox()->SetValue(true);
    page->OnStringOnlyClicked();
    EXPECT_FALSE(page->RegularExpressionBox()->IsEnabled());
    EXPECT_TRUE(page->QuoteList()->IsEnabled());
}

TEST_F(SearchUiTest, TheFindHistoryListsATextOnceNewestFirstAndKeepsSixteen)
{
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    for (int i = 1; i <= 17; ++i)
        page->AddFindHistory(wxString::Format("text%d", i));
    page->AddFindHistory("text5");
    wxComboBox* box = page->FindWhatBox();
    ASSERT_EQ(box->GetCount(), 16u);
    EXPECT_EQ(box->GetString(0), "text5");
    EXPECT_EQ(box->GetString(1), "text17");
    EXPECT_EQ(box->FindString("text1", true), wxNOT_FOUND);  // the oldest went
    EXPECT_EQ(box->FindString("text2", true), 15);
    const std::vector<wxString>& history = Frame()->GetSearchEngine()->GetFindHistory();
    ASSERT_EQ(history.size(), 16u);
    EXPECT_EQ(history.front(), "text5");
}

TEST_F(SearchUiTest, ScopesFollowTheSelectionAndTheFolderTravelsBetweenTheTabs)
{
    const std::string folder = Path("tree");
    WriteFile("tree/a.txt", "x\n");
    CQuilletEditorView* v = OpenView("m.txt", "one\ntwo\nthree\n");
    ASSERT_NE(v, nullptr);
    // A selection over two lines makes the selection the scope.
    v->GetCtrl().SetSel(0, 6);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->LookInBox()->GetValue(), "Current Selection");
    EXPECT_EQ(page->Options().scope, SEARCH_SCOPE_SELECTION);
    EXPECT_FALSE(page->MarkAllButton()->IsEnabled());

    // A path that does not exist is refused and the scope stays.
    page->LookInBox()->ChangeValue(wxString::FromUTF8(Path("missing")));
    page->OnLookInKillFocus();
    ASSERT_FALSE(m_framePrompt.reports.empty());
    EXPECT_EQ(m_framePrompt.reports.back(), "Searching Scope not exist.");
    EXPECT_EQ(page->Options().scope, SEARCH_SCOPE_SELECTION);

    // An existing folder becomes an entry of its own, with sub-folders on offer.
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    page->LookInBox()->ChangeValue("  " + wxString::FromUTF8(folder) + " ");
    page->OnLookInKillFocus();
    EXPECT_EQ(page->Options().scope, SEARCH_SCOPE_FOLDER);
    EXPECT_EQ(page->LookInBox()->GetValue(), wxString::FromUTF8(folder));
    EXPECT_NE(page->LookInBox()->FindString(wxString::FromUTF8(folder), true), wxNOT_FOUND);
    EXPECT_TRUE(page->IncludeSubfoldersBox()->IsEnabled());
    EXPECT_TRUE(page->FileTypesBox()->IsEnabled());

    // The Replace tab takes the find text, the scope and the folder (a selection
    // within one line leaves the scope as it is).
    v->GetCtrl().SetSel(0, 0);
    Dialog()->ShowPage(1);
    DlgReplace* replace = ReplacePage();
    EXPECT_EQ(replace->FindWhatBox()->GetValue(), "needle");
    EXPECT_EQ(replace->Options().scope, SEARCH_SCOPE_FOLDER);
    EXPECT_EQ(replace->LookInBox()->GetValue(), wxString::FromUTF8(folder));
    // And back again.
    Dialog()->ShowPage(0);
    EXPECT_EQ(page->FindWhatBox()->GetValue(), "needle");
    EXPECT_EQ(page->LookInBox()->GetValue(), wxString::FromUTF8(folder));
}

TEST_F(SearchUiTest, AFolderScopeKeepsTheRootAndDropsOtherTrailingSeparators)
{
    WriteFile("tree/a.txt", "x\n");
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    SearchTxtUtil* engine = Frame()->GetSearchEngine();
    const struct {
        std::string lookIn;
        std::string folder;   // walked when the search needs it
    } rows[] = {
        {Path("tree") + "/", Path("tree") + "/"},
        {Path("tree") + "//", Path("tree") + "/"},
        {"/", "/"},  // the root itself: searched, never taken for an empty path
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lookIn);
        m_framePrompt.reports.clear();
        SearchOptions options;
        options.findWhat = "x";
        options.scope = SEARCH_SCOPE_FOLDER;
        options.lookIn = wxString::FromUTF8(row.lookIn);
        engine->SetOptions(options);
        page->CollectTargets(engine);
        EXPECT_TRUE(m_framePrompt.reports.empty()) << (m_framePrompt.reports.empty() ? "" : m_framePrompt.reports[0]);
        EXPECT_EQ(engine->GetFolderTarget().utf8_string(), row.folder);
    }
}

TEST_F(SearchUiTest, PlainReplaceReplacesOnlyASelectionThatIsExactlyAMatch)
{
    CQuilletEditorView* v = OpenView("r.txt", "foo food foo\n");
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_REPLACE);
    DlgReplace* page = ReplacePage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("foo");
    page->ReplaceWithBox()->ChangeValue("bar");
    page->MatchCaseBox()->SetValue(true);
    page->OnFindWhatChanged();

    // "food" holds the text but is not a match: nothing replaced, the next match selected.
    v->GetCtrl().SetSel(4, 8);
    page->OnReplace();
    EXPECT_EQ(Text(v), "foo food foo\n");
    EXPECT_EQ(SelStart(v), 9);
    // Now the selection is a match: replaced.
    page->OnReplace();
    EXPECT_EQ(Text(v), "foo food bar\n");
}

TEST_F(SearchUiTest, ReplaceAllInAFolderAsksFirstAndCancelChangesNothing)
{
    const std::string a = WriteFile("tree/a.txt", "old and old\n");
    const std::string b = WriteFile("tree/b.txt", "nothing here\n");
    DlgReplace* page = ReplaceInFolder("old", "new", Path("tree"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Options().scope, SEARCH_SCOPE_FOLDER);

    m_framePrompt.answer = wxID_NO;
    page->OnReplaceAll();
    ASSERT_EQ(m_framePrompt.questions.size(), 1u);
    EXPECT_EQ(m_framePrompt.questions[0],
              "Warning: Replace All on all closed files is not undoable.\nReplace all 'old' by 'new'? ");
    EXPECT_EQ(ReadFile(a), "old and old\n");

    m_framePrompt.answer = wxID_YES;
    page->OnReplaceAll();
    EXPECT_EQ(ReadFile(a), "new and new\n");
    EXPECT_EQ(ReadFile(b), "nothing here\n");
    ASSERT_FALSE(m_framePrompt.reports.empty());
    EXPECT_EQ(m_framePrompt.reports.back(), "2 occurrence(s) replaced.");
}

TEST_F(SearchUiTest, EnterRunsFindNextAndUnmarkAllTakesBackMarkAll)
{
    CQuilletEditorView* v = OpenView("e.txt", "cat dog cat dog\n");
    ASSERT_NE(v, nullptr);
    // The framework's Find command of the view opens the same dialog.
    Command(CScintillaView::ID_EDIT_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(Dialog()->IsShown());
    page->FindWhatBox()->ChangeValue("dog");
    page->OnFindWhatChanged();

    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    enter.SetEventObject(page->FindWhatBox());
    page->FindWhatBox()->HandleWindowEvent(enter);
    EXPECT_EQ(SelStart(v), 4);
    EXPECT_EQ(Text(v), "cat dog cat dog\n");

    page->MarkAll();
    EXPECT_NE(v->Send(SCI_INDICATORALLONFOR, 12), 0);
    EXPECT_EQ(v->Send(SCI_INDICATORALLONFOR, 0), 0);
    Command(cmd::ID_UNMARK_ALL);
    EXPECT_EQ(v->Send(SCI_INDICATORALLONFOR, 12), 0);
}

TEST_F(SearchUiTest, FindTakesTheWordAtTheCaretButNoOverlongSelection)
{
    const std::string longLine(300, 'x');
    CQuilletEditorView* v = OpenView("w.txt", longLine + "\nsome words here\n");
    ASSERT_NE(v, nullptr);
    // A selection of 300 characters gives no find text.
    v->GetCtrl().SetSel(0, 300);
    Command(cmd::ID_FIND);
    ASSERT_NE(FindPage(), nullptr);
    EXPECT_EQ(FindPage()->FindWhatBox()->GetValue(), "");
    FindPage()->OnCancel();

    // No selection: the word at the caret, and the caret stays where it was.
    ASSERT_TRUE(GetAppSettings()->searhInputUnderCursor);
    const int caret = 301 + 7;  // inside "words"
    v->GetCtrl().SetSel(caret, caret);
    Command(cmd::ID_FIND);
    EXPECT_EQ(FindPage()->FindWhatBox()->GetValue(), "words");
    EXPECT_EQ(v->GetCtrl().GetSelectionStart(), caret);
    EXPECT_EQ(v->GetCtrl().GetSelectionEnd(), caret);

    // After a search the long selection still gives an empty box, with the
    // dialog closed and with it left open.
    for (bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "closed" : "left open");
        v->GetCtrl().SetSel(caret, caret);
        Command(cmd::ID_FIND);
        ASSERT_EQ(FindPage()->FindWhatBox()->GetValue(), "words");
        if (closeFirst)
            FindPage()->OnCancel();
        v->GetCtrl().SetSel(0, 300);
        Command(cmd::ID_FIND);
        EXPECT_EQ(FindPage()->FindWhatBox()->GetValue(), "");
    }
    // Without a selection (and not taking the word at the caret) the box keeps
    // the last text.
    FindPage()->FindWhatBox()->ChangeValue("kept");
    FindPage()->OnFindWhatChanged();
    FindPage()->OnCancel();
    GetAppSettings()->searhInputUnderCursor = false;
    v->GetCtrl().SetSel(caret, caret);
    Command(cmd::ID_FIND);
    GetAppSettings()->searhInputUnderCursor = true;
    EXPECT_EQ(FindPage()->FindWhatBox()->GetValue(), "kept");
}

TEST_F(SearchUiTest, RegularExpressionReplaceExpandsTheMatchAndMovesOn)
{
    CQuilletEditorView* v = OpenView("re.txt", "a1 b2 c3\n");
    ASSERT_NE(v, nullptr);
    Command(cmd::ID_REPLACE);
    DlgReplace* page = ReplacePage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("([a-z])([0-9])");
    page->ReplaceWithBox()->ChangeValue("\\2\\1");
    page->RegularExpressionBox()->SetValue(true);
    page->OnRegularExpressionClicked();
    page->OnFindWhatChanged();
    v->GetCtrl().SetSel(0, 0);
    page->OnReplace();  // nothing selected: finds the first match
    EXPECT_EQ(Selected(v), "a1");
    page->OnReplace();  // replaces it and selects the next
    EXPECT_EQ(Text(v), "1a b2 c3\n");
    EXPECT_EQ(Selected(v), "b2");
}

// The keys of a search as a user types them: Ctrl+F in the text, the find text,
// Return. Find Next leaves the keyboard in the dialog, so Return searches on and
// Escape closes it; inside the main window the text stays the place for the
// keys, which go there once the dialog is closed. (The keys go to each window as
// the display would hand them over: which window the display gives the keyboard
// to is not the test's to decide on a display shared with other programs.)
TEST_F(SearchUiTest, AfterFindNextTheKeysStayInTheDialogAndEscapeGivesThemToTheText)
{
    CQuilletEditorView* v = OpenView("k.txt", "one line two line\n");
    CQuilletEditorView* other = OpenView("l.txt", "no hit\nother line\n");
    ASSERT_TRUE(v && other);
    v->ActivateParentFrame();
    qtest::PumpEvents();
    v->GetStc()->SetFocus();
    ASSERT_TRUE(platform::SendKeyPress(v->GetStc(), 'F', wxMOD_CONTROL));
    qtest::PumpEvents();
    ASSERT_TRUE(Dialog() && Dialog()->IsShown());
    DlgFindText* page = FindPage();
    page->FindWhatBox()->ChangeValue("");
    ASSERT_TRUE(platform::SendText(Dialog(), "line"));
    EXPECT_EQ(page->FindWhatBox()->GetValue(), "line");

    // The keyboard focus stays in the dialog, on its Find Next button.
    auto focusInDialog = [this] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == Dialog();
    };
    ASSERT_TRUE(platform::SendKeyPress(Dialog(), WXK_RETURN));
    qtest::PumpEvents();
    EXPECT_EQ(SelStart(v), 4);
    EXPECT_TRUE(focusInDialog());
    ASSERT_TRUE(platform::SendKeyPress(Dialog(), WXK_RETURN));
    qtest::PumpEvents();
    EXPECT_EQ(SelStart(v), 13);

    ASSERT_TRUE(platform::SendKeyPress(Dialog(), WXK_ESCAPE));
    qtest::PumpEvents();
    EXPECT_FALSE(Dialog()->IsShown());
    ASSERT_TRUE(platform::SendText(Frame(), "Z"));
    qtest::PumpEvents();
    EXPECT_EQ(Text(v), "one line two Z\n");

    // A hit in another document brings its tab to the front; the keys still
    // stay in the dialog, and go to that document once it is closed.
    Command(cmd::ID_FIND);
    page->FindWhatBox()->ChangeValue("");
    ASSERT_TRUE(platform::SendText(Dialog(), "other"));
    page->LookInBox()->SetSelection(page->LookInBox()->FindString("Opened Documents"));
    page->ReadControls();
    page->OnLookInSelected();
    ASSERT_TRUE(platform::SendKeyPress(Dialog(), WXK_RETURN));
    qtest::PumpEvents();
    EXPECT_EQ(Selected(other), "other");
    EXPECT_TRUE(focusInDialog());
    ASSERT_TRUE(platform::SendKeyPress(Dialog(), WXK_ESCAPE));
    qtest::PumpEvents();
    ASSERT_TRUE(platform::SendText(Frame(), "Y"));
    qtest::PumpEvents();
    EXPECT_EQ(Text(other), "no hit\nY line\n");
    EXPECT_EQ(Text(v), "one line two Z\n");
}

TEST_F(SearchUiTest, AFolderTypedIntoLookInWorksAsAPickedOne)
{
    WriteFile("tree/a.txt", "alpha needle one\n");
    WriteFile("tree/sub/b.txt", "beta needle two\n");
    ASSERT_NE(OpenView("plain.txt", "nothing here\n"), nullptr);
    Command(cmd::ID_FIND);
    DlgFindText* page = FindPage();
    ASSERT_NE(page, nullptr);
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    EXPECT_FALSE(page->IncludeSubfoldersBox()->IsEnabled());

    // The last part of the path typed with the keyboard into the focused box.
    wxComboBox* lookIn = page->LookInBox();
    lookIn->SetFocus();
    lookIn->ChangeValue(wxString::FromUTF8(Root() + "/"));
    lookIn->SetInsertionPointEnd();
    qtest::PumpUntil([&] { return wxWindow::FindFocus() && lookIn->IsDescendant(wxWindow::FindFocus()); }, 5);
    wxUIActionSimulator keys;
    keys.Text("tree");
    ASSERT_TRUE(qtest::PumpUntil([&] { return lookIn->GetValue().EndsWith("/tree"); }, 10)) << lookIn->GetValue();
    EXPECT_EQ(lookIn->GetValue(), wxString::FromUTF8(Path("tree")));
    // The folder-dependent boxes follow the text as it is typed.
    EXPECT_TRUE(page->IncludeSubfoldersBox()->IsEnabled());
    EXPECT_TRUE(page->FileTypesBox()->IsEnabled());

    // Find All pressed while the box still has the focus: the folder is searched.
    FindAll(page);
    std::vector<wxString> lines = PaneLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "\"" + wxString::FromUTF8(Path("tree/a.txt")) + "\"(1,7):alpha needle one");

    // With the sub-folders.
    Command(cmd::ID_FIND);
    page->FindWhatBox()->ChangeValue("needle");
    page->OnFindWhatChanged();
    page->IncludeSubfoldersBox()->SetValue(true);
    FindAll(page);
    EXPECT_EQ(PaneLines().size(), 4u);
}

TEST_F(SearchUiTest, FolderReplaceAllRewritesOnlyWhatLiesInsideAndMayBeWritten)
{
    const std::string plain = WriteFile("proj/p.txt", "proj needle\n");
    const std::string secret = WriteFile("outside/secret.txt", "secret needle\n");
    ASSERT_EQ(::symlink("../outside", Path("proj/vendor").c_str()), 0);
    ASSERT_EQ(::symlink("p.txt", Path("proj/alias.txt").c_str()), 0);
    const std::string bom = WriteFile("proj/bom.txt", "\xEF\xBB\xBF" "first\nsecond needle here\n");
    const std::string locked = WriteFile("proj/locked.txt", "locked needle\n");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    CQuilletEditorView* view = OpenView("proj/view.txt", "view needle\n");
    ASSERT_NE(view, nullptr);
    view->GetCtrl().SendMessage(SCI_SETREADONLY, 1);

    DlgReplace* page = ReplaceInFolder("needle", "pin", Path("proj"));
    ASSERT_NE(page, nullptr);
    page->IncludeSubfoldersBox()->SetValue(true);
    m_framePrompt.answer = wxID_YES;
    page->OnReplaceAll();

    EXPECT_EQ(ReadFile(secret), "secret needle\n");   // behind a link out of the folder
    EXPECT_EQ(ReadFile(plain), "proj pin\n");          // once, though a link names it too
    EXPECT_EQ(ReadFile(bom), "\xEF\xBB\xBF" "first\nsecond pin here\n");
    EXPECT_EQ(ReadFile(locked), "locked needle\n");
    EXPECT_EQ(Text(view), "view needle\n");
    ASSERT_FALSE(m_framePrompt.reports.empty());
    const wxString report = m_framePrompt.reports.back();
    EXPECT_TRUE(report.StartsWith("2 occurrence(s) replaced.")) << report;
    EXPECT_NE(report.Find("\"" + wxString::FromUTF8(locked) + "\" is read-only"), wxNOT_FOUND) << report;
    EXPECT_NE(report.Find("\"" + wxString::FromUTF8(Path("proj/view.txt")) + "\""), wxNOT_FOUND) << report;
}
