/*
 * Starts the real application for each code-assist test and shuts it down again, resetting the
 * tags state that outlives a single test. SetUp sets m_box.answer, sends status-bar text into
 * m_status, writes the settings and then starts the application. The helpers act on that running
 * instance: Open goes through its document manager, GenerateGlobalTags fills the tags file the
 * editor reads, SetSnippets edits a lexer in the live settings, and CaretAt moves the caret by
 * byte offset. TearDown undoes SetUp in reverse order.
 */
#include "tests/assist/AssistFixture.h"

#include "editor/DocEnumeration.h"

namespace assisttest {

void AssistTest::SetUp() {
    AppTest::SetUp();
    m_box.answer = 1;
    // Every status message is kept in order, so a test can check the last one, for example the
    // request to generate a tags file.
    TovView::SetStatusTextSink([this](const wxString& text) { m_status.push_back(text); });
    // Panes shown, no blank document at start.
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    ASSERT_TRUE(Start());
}

void AssistTest::TearDown() {
    // The chooser is a static hook, and tests install lambdas that capture their locals; clearing
    // it stops a later test from calling into a finished one.
    CQuilletEditorView::SetDefinitionChooser(nullptr);
    // Start can fail a fatal assertion in SetUp, which leaves m_app unset; Exit runs only when the
    // application is up.
    if (m_app) Exit();
    // The tags state lives for the process: each test starts without it.
    DestroyProjectTagsRef();
    // The load counter is reset along with the tags reference, so counts in the next test start
    // from zero.
    GetProjectTags().seenLoadCount = 0;
    TagsFileCache::Instance().Clear();
    TovView::SetStatusTextSink(nullptr);
    AppTest::TearDown();
}

CQuilletEditorView* AssistTest::Open(const std::string& path) {
    wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
    qtest::PumpEvents();
    // A document whose first view is not an editor view gives null, just as a failed open does.
    // The fixed size gives point-based lookups such as hotspots and margins a window of known
    // size.
    auto* view = doc ? wxDynamicCast(doc->GetFirstView(), CQuilletEditorView) : nullptr;
    if (view && view->GetStc()) view->GetStc()->SetSize(600, 400);
    return view;
}

CQuilletEditorView* AssistTest::ActiveView() const {
    return wxDynamicCast(GetActiveChildView(), CQuilletEditorView);
}

void AssistTest::GenerateGlobalTags(const std::string& folder) {
    GetAppDataFolder(true);
    // -R walks the folder recursively, and --fields=+n adds each tag's line number, which the
    // definition tests compare against.
    const std::vector<wxString> args{"ctags", "-R", "--fields=+n", "-f", GetTagsFilePath(),
                                     wxString::FromUTF8(Path(folder))};
    const platform::ProcessResult r = RunProgram(args);
    // Success is judged only by whether the tags file exists, not by the process result.
    ASSERT_TRUE(wxFileExists(GetTagsFilePath())) << "ctags wrote no tags file";
    (void)r;
}

// Each row must hold at least three entries (name, abbreviation, text). An empty rows list leaves
// the language with no snippets.
void AssistTest::SetSnippets(int languageId, const std::vector<std::vector<wxString>>& rows) {
    ScintillaLexer* lexer = GetAppSettings()->GetLexer(languageId);
    lexer->snippets.clear();
    for (const auto& row : rows) {
        auto s = std::make_unique<Snippet>();
        s->name = row[0];
        s->abbreviation = row[1];
        s->text = row[2];
        lexer->snippets.push_back(std::move(s));
    }
}

// Offsets are bytes in the control's text: "fori" found at 7 with offset 2 puts the caret at 9. A
// missing marker fails the test and leaves the caret where it was.
void AssistTest::CaretAt(CQuilletEditorView* v, const std::string& marker, int offset) {
    const std::string text = Text(v);
    const size_t at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << marker;
    v->GetCtrl().SendMessage(SCI_GOTOPOS, at + offset);
}

}  // namespace assisttest
