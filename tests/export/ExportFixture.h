// A real editing component in a hidden frame, behind the control wrapper, set up
// with the C lexer and a fixed set of styles so that exports are reproducible.
#pragma once

#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>
#include <string>

namespace exporttest {


constexpr int kLexerCpp = 3;

class StyledControl {
public:
    StyledControl();
    ~StyledControl();
    CScintillaCtrl& Ctrl() { return *m_ctrl; }

    // Plain text, no lexer: every byte in style 0.
    void SetPlain(const std::string& utf8);
    // C source coloured by the C lexer with the fixed styles of ApplyCStyles.
    void SetC(const std::string& utf8);
    void SetProperty(const char* name, const char* value);
    std::string Text() { return m_ctrl->GetTextBytes(); }

private:
    void ApplyCStyles();
    wxFrame* m_frame;
    // Destroyed before the frame: the wrapper takes its window down itself.
    std::unique_ptr<CScintillaCtrl> m_ctrl;
};

}  // namespace exporttest
