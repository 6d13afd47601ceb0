// A hidden frame holding one CScintillaCtrl.
#pragma once

#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>
#include <string>

namespace ctest {

// Scintilla message numbers the tests send.
enum : int {
    kGetLength = 2006, kGetCodePage = 2137, kSetLexer = 4001, kGetEndStyled = 2028,
    kSetFoldLevel = 2222, kGetFoldLevel = 2223, kSetMarginMaskN = 2244, kSetMarginWidthN = 2242,
    kSetMarginSensitiveN = 2246, kGetDocPointer = 2357, kSetDocPointer = 2358, kCreateDocument = 2375,
    kReleaseDocument = 2377, kAddRefDocument = 2376, kStartRecord = 3001, kStopRecord = 3002,
    kBraceHighlight = 2351, kBraceBadLight = 2352, kGotoPos = 2025, kGetCurrentPos = 2008,
    kSetSel = 2160, kGetLineVisible = 2228, kGetFoldExpanded = 2230, kTextHeight = 2279,
    kSetModEventMask = 2359, kGetModEventMask = 2378, kStartStyling = 2032, kSetStyling = 2033,
    kSetSearchFlags = 2198, kSetTargetStart = 2190, kSetTargetEnd = 2192, kGetTargetStart = 2191,
    kGetTargetEnd = 2193, kSearchInTarget = 2197, kReplaceTargetRE = 2195, kFindText = 2150,
    kUndo = 2176, kSetReadOnly = 2171, kGetReadOnly = 2140, kCanUndo = 2174,
};

class CtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "ctrl test", wxDefaultPosition, wxSize(800, 600));
        ctrl = std::make_unique<CScintillaCtrl>();
        ASSERT_TRUE(ctrl->Create(frame));
        ctrl->GetControl()->SetSize(frame->GetClientSize());
    }
    void TearDown() override {
        ctrl.reset();
        frame->Destroy();
        qtest::PumpEvents(2);
    }
    void SetText(const std::string& utf8) { ctrl->SetText(utf8); }
    std::string Text() { return ctrl->GetTextBytes(); }

    wxFrame* frame = nullptr;
    std::unique_ptr<CScintillaCtrl> ctrl;
};

}  // namespace ctest
