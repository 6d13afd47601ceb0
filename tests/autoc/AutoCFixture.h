// A hidden frame with one control, and helpers that drive its lists the way
// the keyboard and mouse do.
#pragma once

#include "component/TovListBoxX.h"
#include "tests/component/CtrlFixture.h"

#include <string>
#include <vector>

namespace autoctest {


// The notifications a test saw, in order.
struct Seen {
    wxEventType type;
    int key;
    int position;
    int listType;
    wxString text;
    int x, y;
    bool hadVeto;
};

class AutoCTest : public ctest::CtrlTest {
protected:
    void SetUp() override {
        ctest::CtrlTest::SetUp();
        // Mode 2 is Scintilla's LF line ending, so any line break the control inserts is a single
        // '\n'.
        ctrl->SendMessage(SCI_SETEOLMODE, 2);
        wxStyledTextCtrl* stc = ctrl->GetControl();
        // One handler serves all five notification types, so seen keeps them interleaved in the
        // order they were delivered.
        for (wxEventType type : {wxEVT_STC_AUTOCOMP_SELECTION, wxEVT_STC_USERLISTSELECTION,
                                 wxEVT_STC_AUTOCOMP_CANCELLED, wxEVT_STC_AUTOCOMP_CHAR_DELETED,
                                 wxEVT_QSCI_AUTOCLISTSIZE}) {
            stc->Bind(wxEventTypeTag<wxStyledTextEvent>(type), [this](wxStyledTextEvent& e) {
                int* veto = GetFillUpVeto(e);
                seen.push_back({e.GetEventType(), e.GetKey(), e.GetPosition(), e.GetListType(), e.GetText(),
                                e.GetX(), e.GetY(), veto != nullptr});
                // The record is stored before the veto is written, and only events that carry a
                // veto pointer can be vetoed.
                if (veto && vetoFillUp)
                    *veto = 1;
            });
        }
    }

    void SetTextAt(const std::string& text, int caret) {
        SetText(text);
        ctrl->SetSel(caret, caret);
    }
    void Show(const char* list, int lenEntered = 0) {
        ctrl->SendMessage(SCI_AUTOCSHOW, static_cast<uptr_t>(lenEntered), reinterpret_cast<sptr_t>(list));
    }
    bool Active() { return ctrl->SendMessage(SCI_AUTOCACTIVE) != 0; }
    // Gives -1 while no item is selected, which is the state right after a list opens.
    int Current() { return static_cast<int>(ctrl->SendMessage(SCI_AUTOCGETCURRENT)); }
    TovListBoxX* List() { return ctrl->GetAutoCompletion()->GetList(); }

    // A key press as the toolkit delivers it: the key-down, and its character
    // only when nothing handled the key-down.
    bool Key(int code, bool shift = false, wxChar uni = WXK_NONE) {
        wxStyledTextCtrl* stc = ctrl->GetControl();
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.m_uniChar = uni;
        down.m_shiftDown = shift;
        down.SetEventObject(stc);
        // The result says whether a handler took the key-down; a handled key gets no character
        // event, as with real input.
        const bool handled = stc->GetEventHandler()->ProcessEvent(down);
        if (!handled && uni != WXK_NONE) {
            wxKeyEvent ch(wxEVT_CHAR);
            ch.m_keyCode = uni;   // the character, where the key-down has the key
            ch.m_uniChar = uni;
            ch.SetEventObject(stc);
            stc->GetEventHandler()->ProcessEvent(ch);
        }
        // Pending events are pumped so that queued work runs before the caller checks the state.
        qtest::PumpEvents(2);
        return handled;
    }
    void Type(const std::string& chars) {
        // Lowercase letters become the uppercase key code a key-down carries, and the character
        // event gets the letter itself; other characters use their own value for both.
        for (char c : chars)
            Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, false, static_cast<wxChar>(c));
    }
    int Count(wxEventType type) const {
        int n = 0;
        // Each match adds the bool as 0 or 1.
        for (const Seen& s : seen)
            n += s.type == type;
        return n;
    }
    // The pointer points into seen, so it is invalid once seen grows or is cleared.
    const Seen* Last(wxEventType type) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->type == type)
                return &*it;
        return nullptr;
    }

    // Tests clear this between rounds, so Count and Last only see the current round.
    std::vector<Seen> seen;
    // While set, each notification that carries a fill-up veto has it set to 1, which keeps the
    // fill-up character out of the text.
    bool vetoFillUp = false;
};

}  // namespace autoctest
