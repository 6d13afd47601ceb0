// The incremental-search box of the Search toolbar, the Language menu and the
// Advanced menu's snippets.
#include "SearchUiFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"

#include <wx/menu.h>

TEST_F(SearchUiTest, IncrementalSearchTypesIntoTheToolbarBoxNotTheDocument)
{
    CQuilletEditorView* v = OpenView("inc.txt", "one two three two\n");
    ASSERT_NE(v, nullptr);
    CControlComboBoxIncSearch* box = Frame()->GetIncSearchBox();
    ASSERT_NE(box, nullptr);

    // Text typed before the box had the focus searches nothing.
    box->SetValue("two");
    EXPECT_EQ(SelStart(v), 0);
    EXPECT_EQ(Selected(v), "");

    Command(cmd::ID_INCREMENTAL_SEARCH);
    // Tests share one display: only a focus held by this program is checked.
    if (wxWindow* focus = wxWindow::FindFocus()) {
        EXPECT_TRUE(focus == box || focus->GetParent() == box);
    }
    Frame()->OnIncSearchSetFocus();  // what the box getting the focus runs
    box->SetValue("t");
    EXPECT_EQ(SelStart(v), 4);
    box->SetValue("th");
    EXPECT_EQ(SelStart(v), 8);
    EXPECT_EQ(Selected(v), "th");
    box->SetValue("two");
    EXPECT_EQ(SelStart(v), 4);
    EXPECT_FALSE(box->IsMarkedRed());
    // F3 goes on incrementally.
    Command(cmd::ID_FIND_NEXT);
    EXPECT_EQ(SelStart(v), 14);
    Command(cmd::ID_FIND_PREVIOUS);
    EXPECT_EQ(SelStart(v), 4);

    // The commands ran the event loop, where a window of another test on the
    // shared display may have taken the focus from the box: take it back.
    Frame()->OnIncSearchSetFocus();
    box->SetValue("twox");
    EXPECT_TRUE(box->IsMarkedRed());
    box->SetValue("");
    EXPECT_FALSE(box->IsMarkedRed());
    box->SetValue("two");
    Frame()->OnIncSearchKillFocus();
    EXPECT_EQ(box->GetString(0), "two");
    EXPECT_EQ(box->GetValue(), "two");
    EXPECT_EQ(Text(v), "one two three two\n");
    EXPECT_FALSE(v->GetDocument()->IsModified());

    // Matches Case is a switch of the toolbar.
    box->SetValue("TWO");
    Command(cmd::ID_INC_MATCH_CASE);
    Frame()->OnIncSearchSetFocus();
    Frame()->OnIncSearchTextChanged();
    EXPECT_TRUE(box->IsMarkedRed());
}

TEST_F(SearchUiTest, TheLanguageMenuSwitchesTheActiveViewsLanguage)
{
    wxMenuBar* bar = Frame()->GetMenuBar();
    const int index = bar->FindMenu("Language");
    ASSERT_NE(index, wxNOT_FOUND);
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    ASSERT_GT(menu->GetMenuItemCount(), 2u);
    wxMenuItem* first = menu->FindItemByPosition(0);
    EXPECT_EQ(first->GetId(), cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId);
    EXPECT_EQ(first->GetItemLabelText(), "No highlight");

    // With no document open "No highlight" is the one checked item.
    menu->UpdateUI(Frame());
    EXPECT_TRUE(first->IsChecked());

    CQuilletEditorView* v = OpenView("a.cpp", "int main() { return 0; }\n");
    ASSERT_NE(v, nullptr);
    const int cpp = v->GetLanguageId();
    int other = -1;
    for (const ScintillaLexer* lexer : Frame()->GetLanguages()) {
        const int id = static_cast<int>(lexer - &GetAppSettings()->lexers[0]);
        if (id != cpp) {
            other = id;
            break;
        }
    }
    ASSERT_GT(other, 1);
    Command(cmd::ID_LANGUAGE_FIRST + other);
    EXPECT_EQ(v->GetLanguageId(), other);
    menu->UpdateUI(Frame());
    EXPECT_TRUE(menu->FindItem(cmd::ID_LANGUAGE_FIRST + other)->IsChecked());
    EXPECT_FALSE(menu->FindItem(cmd::ID_LANGUAGE_FIRST + cpp)->IsChecked());
    Command(cmd::ID_LANGUAGE_FIRST + kGeneralLanguageId);
    EXPECT_EQ(v->GetLanguageId(), kGeneralLanguageId);

    // A language without a name is listed under its number.
    GetAppSettings()->lexers[static_cast<size_t>(other)].name.clear();
    Frame()->BuildLanguageList();
    EXPECT_EQ(menu->FindItem(cmd::ID_LANGUAGE_FIRST + other)->GetItemLabelText(), wxString::Format("%d", other));
}

TEST_F(SearchUiTest, InsertSnippetListsTheCurrentLanguageFirstAndInsertsAsOneUndoStep)
{
    CQuilletEditorView* v = OpenView("s.cpp", "x\n");
    ASSERT_NE(v, nullptr);
    ScintillaLexer* lexer = GetAppSettings()->GetLexer(v->GetLanguageId());
    ASSERT_NE(lexer, nullptr);
    lexer->snippets.clear();
    auto snippet = std::make_unique<Snippet>();
    snippet->name = "pair";
    snippet->text = "a\r\nb";
    lexer->snippets.push_back(std::move(snippet));

    wxMenuBar* bar = Frame()->GetMenuBar();
    wxMenu* advanced = bar->GetMenu(static_cast<size_t>(bar->FindMenu("Advanced")));
    // Opening the menu twice leaves one Insert Snippet sub-menu.
    for (int i = 0; i < 2; ++i) {
        wxMenuEvent open(wxEVT_MENU_OPEN, 0, advanced);
        Frame()->ProcessWindowEvent(open);
    }
    int subMenus = 0;
    for (wxMenuItem* item : advanced->GetMenuItems())
        subMenus += item->GetItemLabelText() == "Insert Snippet" ? 1 : 0;
    EXPECT_EQ(subMenus, 1);
    wxMenu* snippets = Frame()->GetSnippetMenu();
    ASSERT_GT(snippets->GetMenuItemCount(), 0u);
    wxMenuItem* current = snippets->FindItemByPosition(0);
    ASSERT_TRUE(current->IsSubMenu());
    EXPECT_EQ(current->GetItemLabelText(), lexer->name);
    const int itemId = current->GetSubMenu()->FindItemByPosition(0)->GetId();

    v->GetCtrl().SetSel(0, 0);
    Command(itemId);
    EXPECT_EQ(Text(v), "a\nbx\n");
    EXPECT_EQ(v->GetCtrl().GetCurrentPos(), 3);
    Command(cmd::ID_EDIT_UNDO);
    EXPECT_EQ(Text(v), "x\n");
}
