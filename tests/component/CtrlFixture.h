// A hidden frame holding one CScintillaCtrl.
#pragma once

#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>
#include <string>

namespace ctest {


// Each test gets a fresh CScintillaCtrl inside an 800x600 frame that is never shown; tests that
// need real painting or hit-testing call frame->Show themselves.
class CtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "ctrl test", wxDefaultPosition, wxSize(800, 600));
        ctrl = std::make_unique<CScintillaCtrl>();
        ASSERT_TRUE(ctrl->Create(frame));
        ctrl->GetControl()->SetSize(frame->GetClientSize());
    }
    void TearDown() override {
        // The wrapper is released while its window still exists. Destroy on a top-level window is
        // deferred, so events are pumped before the next test starts.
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
