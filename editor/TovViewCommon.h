// Component message numbers and small helpers shared by the editing commands of
// TovView (case, lines, search, navigation).
#pragma once

#include "component/ScintillaCtrl.h"

#include <string>

namespace tovcmd {

enum : int {
    SCI_INSERTTEXT = 2003,
    SCI_GETLENGTH = 2006,
    SCI_GETCHARAT = 2007,
    SCI_GETCURRENTPOS = 2008,
    SCI_GETANCHOR = 2009,
    SCI_GETSTYLEAT = 2010,
    SCI_POSITIONFROMPOINT = 2022,
    SCI_GOTOLINE = 2024,
    SCI_GOTOPOS = 2025,
    SCI_SETANCHOR = 2026,
    SCI_GETENDSTYLED = 2028,
    SCI_GETEOLMODE = 2030,
    SCI_STARTSTYLING = 2032,
    SCI_MARKERNEXT = 2047,
    SCI_BEGINUNDOACTION = 2078,
    SCI_ENDUNDOACTION = 2079,
    SCI_GETTABWIDTH = 2121,
    SCI_GETLINEINDENTPOSITION = 2128,
    SCI_GETCOLUMN = 2129,
    SCI_GETLINEENDPOSITION = 2136,
    SCI_GETREADONLY = 2140,
    SCI_SETCURRENTPOS = 2141,
    SCI_GETSELECTIONSTART = 2143,
    SCI_GETSELECTIONEND = 2145,
    SCI_GETLINECOUNT = 2154,
    SCI_SETSEL = 2160,
    SCI_POINTXFROMPOSITION = 2164,
    SCI_POINTYFROMPOSITION = 2165,
    SCI_LINEFROMPOSITION = 2166,
    SCI_POSITIONFROMLINE = 2167,
    SCI_SCROLLCARET = 2169,
    SCI_GETTEXTLENGTH = 2183,
    SCI_SETTARGETSTART = 2190,
    SCI_GETTARGETSTART = 2191,
    SCI_SETTARGETEND = 2192,
    SCI_GETTARGETEND = 2193,
    SCI_SETSEARCHFLAGS = 2198,
    SCI_GETFOLDLEVEL = 2223,
    SCI_GETLASTCHILD = 2224,
    SCI_GETFOLDPARENT = 2225,
    SCI_GETLINEVISIBLE = 2228,
    SCI_GETFOLDEXPANDED = 2230,
    SCI_TOGGLEFOLD = 2231,
    SCI_ENSUREVISIBLE = 2232,
    SCI_ENSUREVISIBLEENFORCEPOLICY = 2234,
    SCI_WORDSTARTPOSITION = 2266,
    SCI_WORDENDPOSITION = 2267,
    SCI_CHARRIGHTEXTEND = 2307,
    SCI_WORDRIGHT = 2310,
    SCI_HOME = 2312,
    SCI_LINEENDEXTEND = 2315,
    SCI_CANCEL = 2325,
    SCI_TAB = 2327,
    SCI_BACKTAB = 2328,
    SCI_LINETRANSPOSE = 2339,
    SCI_LOWERCASE = 2340,
    SCI_UPPERCASE = 2341,
    SCI_LINELENGTH = 2350,
    SCI_BRACEHIGHLIGHT = 2351,
    SCI_BRACEBADLIGHT = 2352,
    SCI_BRACEMATCH = 2353,
    SCI_SELECTIONISRECTANGLE = 2372,
    SCI_SETMOUSEDOWNCAPTURES = 2384,
    SCI_CHOOSECARETX = 2399,
    SCI_LINEDUPLICATE = 2404,
    SCI_POSITIONBEFORE = 2417,
    SCI_POSITIONAFTER = 2418,
    SCI_SETSELECTIONMODE = 2422,
    SCI_FINDCOLUMN = 2456,
    SCI_SELECTIONDUPLICATE = 2469,
    SCI_SETINDICATORCURRENT = 2500,
    SCI_INDICATORFILLRANGE = 2504,
    SCI_INDICATORCLEARRANGE = 2505,
    SCI_SETSELECTIONNCARET = 2576,
    SCI_COLOURISE = 4003,
};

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
