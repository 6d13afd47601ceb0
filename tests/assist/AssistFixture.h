// The real application (main frame, panes, document template) in a sandboxed
// HOME, with helpers for files, the global tags file made by a real ctags run
// and the snippets of a language.
#pragma once

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/Processes.h"
#include "app/QuilletEditorApp.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "languages/TagsFileCache.h"
#include "mainframe/MainFrame.h"
#include "tests/mainframe/AppFixture.h"
#include "tests/support/TestSupport.h"

#include <string>
#include <vector>

namespace assisttest {

class AssistTest : public AppTest {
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

    std::vector<wxString> m_status;
};

}  // namespace assisttest
