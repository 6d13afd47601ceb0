// The real application (main frame, panes, document template) in a sandboxed
// HOME, with helpers for files, the global tags file made by a real ctags run
// and the snippets of a language.
#pragma once

#include "app/AppSettings.h"
#include "app/MessageBoxes.h"
#include "app/Paths.h"
#include "app/Processes.h"
#include "app/QuilletEditorApp.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "languages/TagsFileCache.h"
#include "mainframe/MainFrame.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace assisttest {

class QuietBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override {
        questions.push_back(text);
        return 1;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override {
        return wxID_OK;
    }
    std::vector<wxString> questions;
};

class QuietDocumentPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString&, const wxString&, long, const wxString&, const wxString&) override { return wxID_NO; }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
    std::vector<wxString> reports;
};

class AssistTest : public qtest::SandboxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a file of the sandbox through the application.
    CQuilletEditorView* Open(const std::string& path);
    CQuilletEditorView* ActiveView() const;
    // Runs ctags over the sandbox folder `folder` into the global tags file.
    void GenerateGlobalTags(const std::string& folder);
    // Replaces the snippets of a language: {name, abbreviation, text} rows.
    static void SetSnippets(int languageId, const std::vector<std::vector<wxString>>& rows);

    static sptr_t Send(CQuilletEditorView* v, int msg, uptr_t w = 0, sptr_t l = 0) {
        return v->GetCtrl().SendMessage(msg, w, l);
    }
    static std::string Text(CQuilletEditorView* v) { return v->GetCtrl().GetTextBytes(); }
    static int CaretLine(CQuilletEditorView* v) { return v->GetCtrl().LineFromPosition(v->GetCtrl().GetCurrentPos()); }
    // Puts the caret at the first occurrence of `marker` plus `offset`.
    static void CaretAt(CQuilletEditorView* v, const std::string& marker, int offset = 0);

    CQuilletEditorApp* m_app = nullptr;
    QuietBox m_box;
    QuietDocumentPrompt m_prompt;
    std::vector<wxString> m_status;
};

}  // namespace assisttest
