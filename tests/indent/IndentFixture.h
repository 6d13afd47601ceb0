// A real editor view in a hidden frame, with the C lexer folding, and helpers
// that type into it the way the keyboard does.
#pragma once

#include "core/AppSettings.h"
#include "editor/QuilletEditorView.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>
#include <string>

namespace indenttest {


// Each test gets a new view in a frame that is never shown. The editor settings are reset to their
// defaults before the control is made and again in TearDown, so one test's changes to them can't
// reach the next test.
class IndentTest : public qtest::SandboxTest {
protected:
    void SetUp() override {
        qtest::SandboxTest::SetUp();
        settings = GetAppSettings();
        *settings->GetEditorSettings() = EditorSettings();
        // Auto-indent is on, while reformatting and the occurrence marker are off, so typing tests
        // see indentation alone. A test that needs the others switches them on itself.
        settings->autoIndent = true;
        settings->autoReformat = false;
        settings->showOccurrenceMarker = false;
        frame = new wxFrame(nullptr, wxID_ANY, "indent test", wxDefaultPosition, wxSize(800, 600));
        view.reset(MakeView());
        // An ASSERT in SetUp only returns from SetUp, which skips the rest of the control's setup;
        // gtest then does not run the test body.
        ASSERT_TRUE(view->CreateControl(frame));
        Ctrl().SendMessage(SCI_SETEOLMODE, 2);
        Ctrl().SendMessage(SCI_SETLEXER, 3);
        // The fold property makes the lexer compute fold levels, which the fold-margin and Go To
        // Line tests need.
        Ctrl().SendMessage(SCI_SETPROPERTY, reinterpret_cast<uptr_t>("fold"), reinterpret_cast<sptr_t>("1"));
        // This comes last so the settings land on a control whose lexer is already chosen. Tests
        // that edit EditorSettings later call it again themselves.
        view->ApplyEditorSettings(*settings->GetEditorSettings());
    }
    void TearDown() override {
        *settings->GetEditorSettings() = EditorSettings();
        view.reset();
        // wx deletes a destroyed top-level frame later, so events are pumped to let that deletion
        // run before the sandbox is torn down.
        frame->Destroy();
        qtest::PumpEvents(2);
        qtest::SandboxTest::TearDown();
    }
    // The view under test; a test suite may give a derived one.
    virtual CQuilletEditorView* MakeView() { return new CQuilletEditorView; }
    CScintillaCtrl& Ctrl() { return view->GetCtrl(); }
    std::string Text() { return Ctrl().GetTextBytes(); }
    // The caret collapses to one byte position. Events are pumped so the view's handlers for the
    // new text run before any typing.
    void SetTextAt(const std::string& text, int caret) {
        Ctrl().SetText(text);
        Ctrl().SetSel(caret, caret);
        qtest::PumpEvents();
    }
    // Only a key-down event is sent, with no character event, so this suits Return and the arrow
    // and navigation keys.
    void Key(int code) {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetEventObject(view->GetStc());
        view->GetStc()->GetEventHandler()->ProcessEvent(e);
        qtest::PumpEvents();
    }
    // Types like the keyboard does: a key press, then its character.
    void Type(const std::string& chars) {
        // A '\n' becomes a Return press. Any other byte is sent as a key-down and then a character
        // event, both carrying the byte itself as code, and events are pumped after each byte.
        for (char c : chars) {
            if (c == '\n') {
                Key(WXK_RETURN);
                continue;
            }
            wxKeyEvent down(wxEVT_KEY_DOWN);
            down.m_keyCode = c;
            down.m_uniChar = static_cast<wxChar>(c);
            down.SetEventObject(view->GetStc());
            view->GetStc()->GetEventHandler()->ProcessEvent(down);
            wxKeyEvent ch(wxEVT_CHAR);
            ch.m_keyCode = c;
            ch.m_uniChar = static_cast<wxChar>(c);
            ch.SetEventObject(view->GetStc());
            view->GetStc()->GetEventHandler()->ProcessEvent(ch);
            qtest::PumpEvents();
        }
    }

    CAppSettings* settings = nullptr;
    wxFrame* frame = nullptr;
    // The fixture owns the view, which TearDown releases before the frame it sits in is destroyed.
    std::unique_ptr<CQuilletEditorView> view;
};

}  // namespace indenttest
