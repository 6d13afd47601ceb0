// Component message numbers and small helpers shared by the editing commands of
// TovView (case, lines, search, navigation).
#pragma once

#include "component/ScintillaCtrl.h"

#include <string>

namespace tovcmd {


constexpr int kFoldHeaderFlag = 0x2000;
constexpr int kFoldLevelMask = 0xFFF;
constexpr int kOccurrenceIndicator = 8;

// One undo action for the life of the object.
class UndoAction {
public:
    explicit UndoAction(CScintillaCtrl& ctrl) : m_ctrl(ctrl) { m_ctrl.SendMessage(SCI_BEGINUNDOACTION); }
    ~UndoAction() { m_ctrl.SendMessage(SCI_ENDUNDOACTION); }
    UndoAction(const UndoAction&) = delete;
    UndoAction& operator=(const UndoAction&) = delete;

private:
    CScintillaCtrl& m_ctrl;
};

inline bool IsBracket(int c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}';
}
inline bool IsOpeningBracket(int c) { return c == '(' || c == '<' || c == '[' || c == '{'; }

}  // namespace tovcmd
