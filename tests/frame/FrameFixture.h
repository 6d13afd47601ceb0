// The real application with its main frame; files opened through the
// application's one open path land in CChildFrame tabs.
#pragma once

#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/ChildFrame.h"
#include "editor/HexView.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"

// Answers the save dialog with a chosen path and counts what was asked.
class FramePrompt : public ScriptedDocumentPrompt {
public:
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override
    {
        ++saveDialogs;
        return savePath;
    }
    wxString savePath;
    int saveDialogs = 0;
};

class FrameTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetDocumentPrompt(&m_framePrompt);
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
        Frame()->SetSize(1000, 760);
        Frame()->Show();
        qtest::PumpEvents();
    }

    TovDoc* Open(const std::string& path)
    {
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(path));
        qtest::PumpEvents();
        return wxDynamicCast(doc, TovDoc);
    }
    static CChildFrame* FrameOf(wxDocument* doc)
    {
        wxView* view = doc ? doc->GetFirstView() : nullptr;
        return view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
    }
    static CQuilletEditorView* EditorOf(wxDocument* doc)
    {
        return doc ? wxDynamicCast(doc->GetFirstView(), CQuilletEditorView) : nullptr;
    }
    static CHexView* HexOf(wxDocument* doc) { return doc ? wxDynamicCast(doc->GetFirstView(), CHexView) : nullptr; }

    FramePrompt m_framePrompt;
};
