// Editor views of real files in a sandbox, with the shipped language data loaded.
#pragma once

#include "core/AppSettings.h"
#include "core/LanguageFiles.h"
#include "core/TextConvert.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "tests/support/TestSupport.h"

#include <wx/docview.h>

#include <deque>
#include <string>
#include <vector>

namespace viewtest {

// Stands in for the user's answers: every question gets No, a save path is asked for with an empty
// answer, and each reported message is kept in reports.
class QuietPrompt : public IDocumentPrompt {
public:
    std::vector<wxString> reports;
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_NO; }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

class ViewTest : public qtest::SandboxTest {
protected:
    // Runs once per suite, before any view opens, so every lexer record already holds the styles
    // and keywords read from style.xml and keywords.xml beside the test binary.
    static void SetUpTestSuite() {
        CAppSettings* s = GetAppSettings();
        const std::string dir = qtest::BinaryFolder() + "/";
        langdata::LoadLexerStylesFrom(*s, wxString::FromUTF8(dir + "style.xml"), false);
        langdata::LoadKeywordsFrom(*s, wxString::FromUTF8(dir + "keywords.xml"));
    }
    void SetUp() override {
        SandboxTest::SetUp();
        m_manager = qtest::NewEditorDocManager();
        SetDocumentPrompt(&prompt);
    }
    void TearDown() override {
        // Documents are closed unconditionally before their manager is deleted, and pending events
        // are pumped before the prompt is unset.
        m_manager->CloseDocuments(true);
        delete m_manager;
        qtest::PumpEvents();
        SetDocumentPrompt(nullptr);
        SandboxTest::TearDown();
    }

    // Writes a file into the sandbox and opens it.
    CQuilletEditorView* Open(const std::string& name, const std::string& bytes) {
        WriteFile(name, bytes);
        auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString::FromUTF8(Path(name)), wxDOC_SILENT),
                                  CQuilletEditorDoc);
        // Null when the manager makes no document or one of another type; tests check the result
        // with ASSERT_TRUE.
        if (!doc) return nullptr;
        auto* view = wxDynamicCast(doc->GetTovView(), CQuilletEditorView);
        // Gives the control a fixed size of 600 by 400, but only when the view has one.
        if (view && view->GetStc()) view->GetStc()->SetSize(600, 400);
        return view;
    }
    static sptr_t Send(CQuilletEditorView* v, int msg, uptr_t w = 0, sptr_t l = 0) {
        return v->GetCtrl().SendMessage(msg, w, l);
    }
    // Styles everything and answers the style at a byte position.
    static int StyleAt(CQuilletEditorView* v, int pos) {
        // A length of -1 colours to the end of the document, and events are pumped before the
        // style is read.
        v->GetStc()->Colourise(0, -1);
        qtest::PumpEvents();
        return v->GetCtrl().GetStyleAt(pos);
    }

    QuietPrompt prompt;
    wxDocManager* m_manager = nullptr;
};

}  // namespace viewtest
