// An editor view of a new document in a hidden frame, with the view's
// questions answered by a double and its status texts collected.
#pragma once

#include "core/AppSettings.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "tests/support/TestSupport.h"

#include <wx/docview.h>

#include <deque>
#include <string>
#include <vector>

namespace cmdtest {


// Answers the view's questions from a queue, in order, and returns wxID_NO once the queue is
// empty. Each question is recorded as the message followed by the two button labels in brackets,
// such as "... [Convert/Cancel]". Reports are only collected, and AskSavePath always returns an
// empty path.
class PromptDouble : public IDocumentPrompt {
public:
    std::deque<int> answers;
    std::vector<wxString> questions;
    std::vector<wxString> reports;
    int Ask(const wxString& message, const wxString&, long, const wxString& yes, const wxString& no) override {
        questions.push_back(message + " [" + yes + "/" + no + "]");
        if (answers.empty()) return wxID_NO;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
};

class ViewTest : public qtest::SandboxTest {
protected:
    // The prompt double and the status sink are installed before the document is created, so its
    // view uses them from the start. SCI_SETEOLMODE 2 makes new line ends LF.
    void SetUp() override {
        SandboxTest::SetUp();
        m_manager = qtest::NewEditorDocManager();
        SetDocumentPrompt(&prompt);
        TovView::SetStatusTextSink([this](const wxString& t) { status.push_back(t); });
        CAppSettings* s = GetAppSettings();
        // Saved here and written back in TearDown, because tests change these shared settings.
        m_saved = {s->includeTabSpace, s->duplicateLineNum};
        auto* doc = wxDynamicCast(m_manager->CreateDocument(wxString(), wxDOC_NEW), CQuilletEditorDoc);
        ASSERT_TRUE(doc);
        view = doc->GetTovView();
        ASSERT_TRUE(view && view->GetStc());
        view->GetStc()->SetSize(600, 400);
        Send(SCI_SETEOLMODE, 2);
    }
    void TearDown() override {
        // Closing may ask questions, for example about unsaved changes. A queue of wxID_NO answers
        // declines all of them without blocking.
        prompt.answers.assign(100, wxID_NO);
        m_manager->CloseDocuments(true);
        delete m_manager;
        // Events queued by the closing are handled before the prompt and the sink are removed.
        qtest::PumpEvents();
        SetDocumentPrompt(nullptr);
        TovView::SetStatusTextSink(nullptr);
        CAppSettings* s = GetAppSettings();
        s->includeTabSpace = m_saved.includeTabSpace;
        s->duplicateLineNum = m_saved.duplicateLineNum;
        SandboxTest::TearDown();
    }

    sptr_t Send(int msg, uptr_t w = 0, sptr_t l = 0) { return view->GetCtrl().SendMessage(msg, w, l); }
    void SetText(const std::string& utf8) {
        // An earlier step may have made the document read-only, so that flag is cleared first.
        // Afterwards the caret is put at 0 with no selection.
        Send(SCI_SETREADONLY, 0);
        view->GetCtrl().SetText(utf8);
        Send(SCI_SETSEL, 0, 0);
    }
    std::string Text() { return view->GetCtrl().GetTextBytes(); }
    void Select(int anchor, int caret) { Send(SCI_SETSEL, static_cast<uptr_t>(anchor), caret); }
    int Caret() { return static_cast<int>(Send(SCI_GETCURRENTPOS)); }
    int SelStart() { return static_cast<int>(Send(SCI_GETSELECTIONSTART)); }
    int SelEnd() { return static_cast<int>(Send(SCI_GETSELECTIONEND)); }
    // Byte offset of the n-th (0-based) occurrence of `what`.
    int Pos(const std::string& what, int n = 0) {
        const std::string t = Text();
        // Each search restarts at p + 1, so overlapping occurrences are counted. The result is -1
        // when there are fewer than n + 1 occurrences.
        size_t p = t.find(what);
        while (n-- > 0 && p != std::string::npos) p = t.find(what, p + 1);
        return p == std::string::npos ? -1 : static_cast<int>(p);
    }

    PromptDouble prompt;
    std::vector<wxString> status;
    TovView* view = nullptr;
    wxDocManager* m_manager = nullptr;
    struct {
        bool includeTabSpace;
        int duplicateLineNum;
    } m_saved{};
};

}  // namespace cmdtest
