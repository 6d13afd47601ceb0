// The one road of opening a file: an open path is only activated, the size-limit
// question, documents as tabs, and the enumeration helpers over what is open.
#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/ScintillaView.h"
#include "mainframe/PanOpenedDoc.h"

// Fixture for every test below: panes shown and no blank document at start, so the document list
// begins empty and every count reflects only what the test itself opens.
class OpenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The settings are written before Start() so that the launch reads them.
        WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    // Returns whatever the application's open gives back: null when nothing opened, as for a
    // missing path or a declined size question.
    wxDocument* Open(const std::string& path) { return m_app->OpenDocumentFile(wxString::FromUTF8(path)); }
};

TEST_F(OpenTest, OpeningAnOpenPathActivatesTheFirstDocument)
{
    std::string a = WriteFile("src/a.c", "int a;\n");
    std::string b = WriteFile("src/b.c", "int b;\n");
    wxDocument* first = Open(a);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Open(b), nullptr);
    // Opening b moved activation away from a, so the later check shows that a real switch back
    // took place.
    EXPECT_NE(GetActiveChildDocument(), first);

    // Reopening an open path hands back the existing document; the count of two and the two tabs
    // below show that no duplicate was made.
    EXPECT_EQ(Open(a), first);
    // Pending events are pumped before the active document is read.
    qtest::PumpEvents();
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(GetActiveChildDocument(), first);
    EXPECT_EQ(Frame()->GetClientWindow()->GetPageCount(), 2u);
}

TEST_F(OpenTest, PathsDifferingOnlyInCaseAreDifferentDocuments)
{
    // The two names differ only in letter case, and each gets its own document because paths are
    // compared exactly.
    std::string lower = WriteFile("src/same.c", "lower\n");
    std::string upper = WriteFile("src/Same.c", "upper\n");
    wxDocument* one = Open(lower);
    wxDocument* two = Open(upper);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(Documents().size(), 2u);
}

TEST_F(OpenTest, MissingPathOpensNothingAndAsksNothing)
{
    EXPECT_EQ(Open(Path("nowhere.c")), nullptr);
    EXPECT_TRUE(Documents().empty());
    // A missing file fails before any size check, so no question is recorded.
    EXPECT_TRUE(m_box.questions.empty());
}

// One row of the size-limit table: limit in KB, file size in bytes, the scripted answer, and
// whether a question and a document are expected.
struct SizeCase {
    const char* name;
    int limitKb;
    size_t bytes;
    int answer;  // button index: 0 Yes, 1 No
    bool asked;
    bool opened;
};

class SizeLimitTest : public OpenTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeLimitTest, LargerThanTheLimitAsksFirst)
{
    const SizeCase& c = GetParam();
    // The limit is changed in the loaded settings after start, before the open reads it.
    GetAppSettings()->openFileSizeLimit = c.limitKb;
    std::string path = WriteFile("big.txt", std::string(c.bytes, 'x'));
    // The message box answers in place of a user, by button index.
    m_box.answer = c.answer;
    wxDocument* doc = Open(path);
    // Worked: a 1 KB limit is 1024 bytes; a 1024-byte file is not larger and opens unasked, while
    // 1025 bytes is one over and asks.
    EXPECT_EQ(doc != nullptr, c.opened);
    EXPECT_EQ(Documents().size(), c.opened ? 1u : 0u);
    ASSERT_EQ(m_box.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        // The text is compared whole, including the space before the comma and the \r\n, so any
        // change of wording must change this too.
        EXPECT_EQ(m_box.questions[0], wxString::FromUTF8(path) +
                                          wxString::Format(" file size is larger than %d kbyte ,\r\nContinue to Open?",
                                                           c.limitKb));
    }
}

// The lambda names each instance after its case, so a failure reports which row broke.
INSTANTIATE_TEST_SUITE_P(
    Cases, SizeLimitTest,
    ::testing::Values(SizeCase{"ExactlyAtTheLimit", 1, 1024, 1, false, true},
                      SizeCase{"OneByteOverDeclined", 1, 1025, 1, true, false},
                      SizeCase{"OneByteOverAccepted", 1, 1025, 0, true, true},
                      // 4194304 KB is 2^32 bytes: a 32-bit product would wrap to 0
                      // and ask about every file.
                      SizeCase{"LimitBeyondFourGigabytes", 4194304, 10, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenTest, DocumentsOpenAndCloseAsTabs)
{
    std::vector<wxDocument*> docs;
    for (const char* name : {"t1.txt", "t2.txt", "t3.txt"})
        docs.push_back(Open(WriteFile(name, name)));
    ASSERT_EQ(Frame()->GetClientWindow()->GetPageCount(), 3u);
    ASSERT_TRUE(SelectPaneTab(cmd::ID_PANE_ID_OPEN_FILE));
    // Listed in opening order; the tab is selected first because the pane's window exists only
    // once its tab has been selected.
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles(), wxArrayString(3, std::vector<wxString>{"t1.txt", "t2.txt", "t3.txt"}.data()));

    docs[1]->GetDocumentManager()->CloseDocument(docs[1], true);
    // Events are pumped and the list rebuilt explicitly, so the count reads the closed window as
    // gone.
    qtest::PumpEvents();
    Frame()->m_panOpenedDoc->RebuildList();
    EXPECT_EQ(Frame()->GetClientWindow()->GetPageCount(), 2u);
    EXPECT_EQ(Documents().size(), 2u);
    EXPECT_EQ(Frame()->m_panOpenedDoc->GetListedTitles().size(), 2u);
}

// With nothing open, each enumeration helper gives empty or null.
TEST_F(OpenTest, EnumerationOverNoDocuments)
{
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    EXPECT_TRUE(views.empty());
    EXPECT_TRUE(Documents().empty());
    EXPECT_EQ(GetActiveChildDocument(), nullptr);
    EXPECT_EQ(GetActiveChildView(), nullptr);
    EXPECT_EQ(FindEditorViewByPath(Path("x.c")), nullptr);
}

TEST_F(OpenTest, EnumerationFollowsOpeningOrderAndComparesPathsExactly)
{
    std::string a = WriteFile("e/Alpha.c", "a");
    std::string b = WriteFile("e/beta.c", "b");
    wxDocument* docA = Open(a);
    wxDocument* docB = Open(b);
    // A new untitled document joins the end of the order and becomes the active one.
    wxDocument* blank = m_app->NewDocument();
    ASSERT_TRUE(docA && docB && blank);

    EXPECT_EQ(Documents(), (std::vector<wxDocument*>{docA, docB, blank}));
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0], docA->GetFirstView());
    for (wxView* view : views)
        EXPECT_TRUE(IsEditorView(view));

    EXPECT_EQ(FindEditorViewByPath(wxString::FromUTF8(a)), docA->GetFirstView());
    // Alpha.c is open, but the same path in lower case matches nothing.
    EXPECT_EQ(FindEditorViewByPath(wxString::FromUTF8(Path("e/alpha.c"))), nullptr);
    EXPECT_EQ(GetActiveChildDocument(), blank);
    EXPECT_EQ(GetActiveChildView(), blank->GetFirstView());
}

TEST_F(OpenTest, DisplaySwitchesReachEveryOpenView)
{
    std::vector<CScintillaView*> views;
    for (const char* name : {"v1.txt", "v2.txt"}) {
        wxDocument* doc = Open(WriteFile(name, "line\nline\n"));
        ASSERT_NE(doc, nullptr);
        views.push_back(dynamic_cast<CScintillaView*>(doc->GetFirstView()));
        ASSERT_NE(views.back(), nullptr);
    }
    // Each helper reaches every open view, so both views are checked below.
    ShowWhitespaceInAllViews(true);
    ShowLineBreaksInAllViews(true);
    ShowIndentGuidesInAllViews(true);
    ShowLineNumbersInAllViews(false);
    ShowCurrentLineMarkerInAllViews(false);
    for (CScintillaView* view : views) {
        wxStyledTextCtrl* stc = view->GetStc();
        EXPECT_EQ(stc->GetViewWhiteSpace(), 1);
        EXPECT_TRUE(stc->GetViewEOL());
        EXPECT_EQ(stc->GetIndentationGuides(), 3);
        // A line-number margin of zero width means line numbers are hidden.
        EXPECT_EQ(stc->GetMarginWidth(0), 0);
        EXPECT_FALSE(stc->GetCaretLineVisible());
    }
    // Switching back is checked too: the margin gets a width again and whitespace display turns
    // off in both views.
    ShowLineNumbersInAllViews(true);
    ShowWhitespaceInAllViews(false);
    for (CScintillaView* view : views) {
        EXPECT_GT(view->GetStc()->GetMarginWidth(0), 0);
        EXPECT_EQ(view->GetStc()->GetViewWhiteSpace(), 0);
    }
}
