// AutoCompletion: the editing component's auto-completion and user lists.
//
// The packaged control's own list cannot show two columns, keep a height the
// host sets or report the size the user gives it, so the control wrapper
// answers every auto-completion and user-list message here and shows a
// TovListBoxX instead. The behaviour is the component's classic one: the list
// opens at the caret with no item selected, typing selects the first item
// that starts with the typed word, Up/Down/PageUp/PageDown/Home/End move,
// Tab and Enter complete (with no item selected they close the list and
// insert nothing), fill-up characters complete and are then typed,
// stop characters and Escape cancel, Backspace before the start cancels.
// The wheel scrolls an open list, scroll-bar use and clicks in the text close it.
//
// Notifications are raised on the control as the packaged control's events:
// wxEVT_STC_AUTOCOMP_SELECTION / wxEVT_STC_USERLISTSELECTION (GetKey() = the
// completing character: 9 Tab, 10 Enter, the typed fill-up character, 0 for
// a double click or SCI_AUTOCCOMPLETE; GetPosition()/GetLParam() = start of
// the word; GetListType()/GetWParam() = list type; GetText() = the item),
// wxEVT_STC_AUTOCOMP_CANCELLED, wxEVT_STC_AUTOCOMP_CHAR_DELETED, and
// wxEVT_QSCI_AUTOCLISTSIZE while the user drags the list's frame.
#pragma once

#include "component/TovListBoxX.h"

#include <wx/event.h>
#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <cstdint>
#include <functional>
#include <string>

class CScintillaCtrl;

// A selection notification carries the address of an int, 0 when raised. A
// handler that sets it to anything else keeps the fill-up character that
// completed the list out of the text. Null for every other event.
int* GetFillUpVeto(wxStyledTextEvent& event);

class AutoCompletion {
public:
    // Binds the key, mouse and scroll handling on `handler`, which sees the
    // control's events before the control does.
    AutoCompletion(CScintillaCtrl& ctrl, wxEvtHandler& handler);
    ~AutoCompletion();
    AutoCompletion(const AutoCompletion&) = delete;
    AutoCompletion& operator=(const AutoCompletion&) = delete;

    // Answers a list message; false for other numbers (and for key commands
    // that do not concern an open list).
    bool HandleMessage(int msg, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result);

    bool Active() const { return m_active; }
    TovListBoxX* GetList() const;
    int GetPosStart() const { return m_posStart; }

    // Closes the list; `notify` raises wxEVT_STC_AUTOCOMP_CANCELLED first (as
    // a user's cancel does, unlike SCI_AUTOCCANCEL).
    void Cancel(bool notify);
    // Completes with the selected item; ch is the completing character.
    // Returns the fill-up veto the host left.
    int Complete(int ch, int method);
    // Moves the selection by delta rows (from no selection, down selects the first).
    void Move(int delta);
    // Scrolls an open list by wheel rotation: whole notches move the top row
    // by the wheel's lines per notch, the remainder is kept for the next turn.
    void ScrollByWheel(int rotation, int delta, int linesPerNotch);
    // The user dragged the list's frame: report the outer size.
    void RaiseListSize();

    // A list that holds only part of what it offers: `refill` gives the items
    // for the word typed so far, asked whenever that word changes while the
    // list is open. The next list shown drops it.
    void SetRefill(std::function<std::string(const std::string& word)> refill, const std::string& shown);

    // Closes the list window when the control's window goes away.
    void OnControlDestroyed();

private:
    void Start(int lenEntered, const std::string& list);
    void Place();
    void MoveToCurrentWord();
    void Select(const std::string& word);
    void CharacterAdded(int ch);
    void CharacterDeleted();
    bool IsFillUp(int ch) const;
    bool IsStop(int ch) const;
    bool OnKeyDown(wxKeyEvent& event);
    bool OnChar(wxKeyEvent& event);
    std::intptr_t Send(int msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    CScintillaCtrl& m_ctrl;
    wxWeakRef<TovListBoxX> m_list;
    bool m_active = false;
    int m_posStart = 0;
    int m_startLen = 0;
    int m_listType = 0;
    int m_wheelRemainder = 0;
    std::function<std::string(const std::string&)> m_refill;
    std::string m_refilled;   // the items the list holds, while refilled

    char m_separator = ' ';
    char m_typeSeparator = '?';
    std::string m_stopChars;
    std::string m_fillUpChars;
    bool m_cancelAtStartPos = true;
    bool m_autoHide = true;
    bool m_chooseSingle = false;
    bool m_ignoreCase = false;
    bool m_dropRestOfWord = false;
    int m_maxWidth = 0;     // characters, 0 = no limit
    int m_maxHeight = 5;    // visible rows
};
