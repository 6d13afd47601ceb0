// A real editing component in a hidden frame, behind the control wrapper, set up
// with the C lexer and a fixed set of styles so that exports are reproducible.
#pragma once

#include "component/ScintillaCtrl.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <memory>
#include <string>

namespace exporttest {

enum : int {
    kStyleClearAll = 2050, kStyleSetFore = 2051, kStyleSetBack = 2052, kStyleSetBold = 2053,
    kStyleSetItalic = 2054, kStyleSetSize = 2055, kStyleSetFont = 2056, kSetTabWidth = 2036,
    kSetLexer = 4001, kSetProperty = 4004, kSetEOLMode = 2031, kSetIndicatorCurrent = 2500,
    kIndicatorFillRange = 2504, kIndicatorValueAt = 2507, kSelectionMode = 2422,
    kSetSelectionMode = 2422, kGetSelectionMode = 2423, kSetAnchor = 2026, kSetCurrentPos = 2141,
    kUndo = 2176, kEmptyUndoBuffer = 2175, kSetRectangularAnchor = 2590, kSetRectangularCaret = 2588,
};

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
