/*
 * Implements an autocompletion and user-list popup for a Scintilla-style control: messages reach
 * HandleMessage, keyboard, mouse, scroll and focus events reach handlers bound in the constructor,
 * and both drive one TovListBoxX popup. Start records the word start (m_posStart minus
 * m_startLen), builds and places the popup and sets m_active. The key, character and wheel paths
 * move the selection or close the list. Complete sends the host a selection event and then
 * replaces the typed word with the chosen item. Cancel clears m_active and m_list at once but
 * destroys the popup only in a later call, so every path checks GetList() for null.
 */
#include "component/AutoCompletion.h"

#include "component/ScintillaCtrl.h"
#include "component/TovListBoxX.h"

#include <wx/app.h>
#include <wx/settings.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The key commands that act on an open list.
enum : int { kFirstKeyCommand = SCI_LINEDOWN, kLastKeyCommand = wxSTC_CMD_HOMEWRAP };

// How a list was completed (the packaged control's completion methods).
enum : int { kByFillUp = 1, kByDoubleClick = 2, kByTab = 3, kByNewLine = 4, kByCommand = 5 };

constexpr int kCallTipStyle = 38;
// Caps the word MoveToCurrentWord gathers at 999 bytes.
constexpr int kMaxWord = 1000;

// A selection notification with the fill-up veto of the list.
class ListSelectionEvent : public wxStyledTextEvent {
public:
    // m_veto points at an int owned by whoever raises the event; Complete passes its local veto,
    // which GetFillUpVeto lets a host handler set.
    ListSelectionEvent(wxEventType type, int id, int* veto) : wxStyledTextEvent(type, id), m_veto(veto) {}
    ListSelectionEvent(const ListSelectionEvent&) = default;
    // Clone keeps the derived type, so a copied event still carries the veto pointer.
    wxEvent* Clone() const override { return new ListSelectionEvent(*this); }
    int* m_veto;
};

// lParam holds the address of a NUL-terminated string; zero yields an empty string.
std::string CString(std::intptr_t lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? std::string(text) : std::string();
}

// Prefix test. Ignoring case folds only ASCII A–Z, so other bytes must match exactly: "Printf"
// starts with "pri" when ignoring case, but not otherwise.
bool StartsWith(const std::string& item, const std::string& word, bool ignoreCase) {
    if (item.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char a = item[i], b = word[i];
        if (ignoreCase) {
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        }
        if (a != b)
            return false;
    }
    return true;
}

// A control that is not on screen yet (a hidden frame) has no screen
// position; its client coordinates stand in for one.
wxPoint ScreenPoint(wxWindow* window, const wxPoint& client) {
    return window->IsShownOnScreen() ? window->ClientToScreen(client) : client;
}

}  // namespace

// Null for any event that Complete did not raise; a nonzero value written through the pointer
// becomes Complete's return value.
int* GetFillUpVeto(wxStyledTextEvent& event) {
    auto* selection = dynamic_cast<ListSelectionEvent*>(&event);
    return selection ? selection->m_veto : nullptr;
}

// The lambdas hold this, so this object must outlive the handler's delivery of these events. Each
// handler calls Skip unless it consumed the event.
AutoCompletion::AutoCompletion(CScintillaCtrl& ctrl, wxEvtHandler& handler) : m_ctrl(ctrl) {
    handler.Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (!OnKeyDown(e))
            e.Skip();
    });
    handler.Bind(wxEVT_CHAR, [this](wxKeyEvent& e) {
        if (!OnChar(e))
            e.Skip();
    });
    // CHARADDED comes after the control has inserted the character, so MoveToCurrentWord already
    // sees it.
    handler.Bind(wxEVT_STC_CHARADDED, [this](wxStyledTextEvent& e) {
        if (m_active)
            CharacterAdded(e.GetKey());
        e.Skip();
    });
    handler.Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) {
        // With an open list the wheel is consumed (no Skip), so it scrolls the list and not the
        // text.
        if (!m_active || !GetList()) {
            e.Skip();
            return;
        }
        // A page scroll moves by the visible rows, at least one.
        const int lines = e.IsPageScroll() ? std::max(1, GetList()->GetVisibleRows()) : e.GetLinesPerAction();
        ScrollByWheel(e.GetWheelRotation(), e.GetWheelDelta(), lines);
    });
    // Scrollbar actions close the list without a cancel notification.
    auto cancelSilently = [this](wxEvent& e) {
        if (m_active)
            Cancel(false);
        e.Skip();
    };
    for (wxEventType type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        handler.Bind(wxEventTypeTag<wxScrollWinEvent>(type), cancelSilently);
    auto cancelByUser = [this](wxMouseEvent& e) {
        if (m_active)
            Cancel(true);
        e.Skip();
    };
    handler.Bind(wxEVT_LEFT_DOWN, cancelByUser);
    handler.Bind(wxEVT_RIGHT_DOWN, cancelByUser);
    handler.Bind(wxEVT_MIDDLE_DOWN, cancelByUser);
    // Losing focus to the list or any window inside it keeps the list open; focus moving anywhere
    // else closes it with a notification.
    handler.Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        wxWindow* next = e.GetWindow();
        TovListBoxX* list = GetList();
        const bool toList = list && next && (next == list || list->IsDescendant(next));
        if (m_active && !toList)
            Cancel(true);
        e.Skip();
    });
}

// Destroys an open popup at once, since nothing runs after this object is gone.
AutoCompletion::~AutoCompletion() {
    if (TovListBoxX* list = GetList())
        list->Destroy();
}

TovListBoxX* AutoCompletion::GetList() const { return m_list.get(); }

std::intptr_t AutoCompletion::Send(int msg, std::uintptr_t wParam, std::intptr_t lParam) {
    return m_ctrl.SendMessage(msg, wParam, lParam);
}

// Returns true when the message was consumed, with result filled in; false lets the caller handle
// the message.
bool AutoCompletion::HandleMessage(int msg, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t& result) {
    result = 0;
    if (msg >= kFirstKeyCommand && msg <= kLastKeyCommand) {
        // Key commands sent as messages act on an open list as the keys do.
        if (!m_active)
            return false;
        switch (msg) {
        case SCI_LINEDOWN: Move(1); return true;
        case SCI_LINEUP: Move(-1); return true;
        // Page commands move by m_maxHeight rows; the ±5000 moves below are clamped by Move to the
        // first or last item.
        case SCI_PAGEDOWN: Move(m_maxHeight); return true;
        case SCI_PAGEUP: Move(-m_maxHeight); return true;
        case SCI_VCHOME: Move(-5000); return true;
        case SCI_LINEEND: Move(5000); return true;
        // The deletion runs in the control first, so CharacterDeleted sees the new caret.
        case SCI_DELETEBACK:
        case SCI_DELETEBACKNOTLINE:
            m_ctrl.Direct(msg);
            CharacterDeleted();
            return true;
        case SCI_TAB:
            Complete(9, kByTab);
            return true;
        case SCI_NEWLINE:
            // With no item chosen the list closes and nothing goes in, as with Tab.
            Complete(10, kByNewLine);
            return true;
        // Escape closes with a notification and still returns false, so the control also runs its
        // own cancel; any other key command closes silently and then runs.
        case SCI_CANCEL:
            Cancel(true);
            return false;
        default:
            Cancel(false);
            return false;
        }
    }
    switch (msg) {
    case SCI_AUTOCSHOW:
        // List type 0 marks an autocompletion list; Complete treats a type above 0 as a user list.
        // User lists start with no word typed.
        m_listType = 0;
        Start(static_cast<int>(wParam), CString(lParam));
        return true;
    case SCI_USERLISTSHOW:
        m_listType = static_cast<int>(wParam);
        Start(0, CString(lParam));
        return true;
    case SCI_AUTOCCANCEL:
        Cancel(false);
        return true;
    case SCI_AUTOCACTIVE:
        result = m_active ? 1 : 0;
        return true;
    case SCI_AUTOCPOSSTART:
        result = m_posStart;
        return true;
    case SCI_AUTOCCOMPLETE:
        Complete(0, kByCommand);
        return true;
    case SCI_AUTOCSTOPS:
        m_stopChars = CString(lParam);
        return true;
    case SCI_AUTOCSETSEPARATOR:
        m_separator = static_cast<char>(wParam);
        return true;
    case SCI_AUTOCGETSEPARATOR:
        result = static_cast<unsigned char>(m_separator);
        return true;
    case SCI_AUTOCSELECT:
        if (m_active)
            Select(CString(lParam));
        return true;
    case SCI_AUTOCSETCANCELATSTART: m_cancelAtStartPos = wParam != 0; return true;
    case SCI_AUTOCGETCANCELATSTART: result = m_cancelAtStartPos; return true;
    case SCI_AUTOCSETFILLUPS: m_fillUpChars = CString(lParam); return true;
    case SCI_AUTOCSETCHOOSESINGLE: m_chooseSingle = wParam != 0; return true;
    case SCI_AUTOCGETCHOOSESINGLE: result = m_chooseSingle; return true;
    case SCI_AUTOCSETIGNORECASE: m_ignoreCase = wParam != 0; return true;
    case SCI_AUTOCGETIGNORECASE: result = m_ignoreCase; return true;
    case SCI_AUTOCSETAUTOHIDE: m_autoHide = wParam != 0; return true;
    case SCI_AUTOCGETAUTOHIDE: result = m_autoHide; return true;
    case SCI_AUTOCSETDROPRESTOFWORD: m_dropRestOfWord = wParam != 0; return true;
    case SCI_AUTOCGETDROPRESTOFWORD: result = m_dropRestOfWord; return true;
    case SCI_AUTOCSETMAXWIDTH: m_maxWidth = static_cast<int>(wParam); return true;
    case SCI_AUTOCGETMAXWIDTH: result = m_maxWidth; return true;
    // At least one row, so page moves never have a zero step.
    case SCI_AUTOCSETMAXHEIGHT: m_maxHeight = std::max(1, static_cast<int>(wParam)); return true;
    case SCI_AUTOCGETMAXHEIGHT: result = m_maxHeight; return true;
    case SCI_AUTOCSETTYPESEPARATOR: m_typeSeparator = static_cast<char>(wParam); return true;
    case SCI_AUTOCGETTYPESEPARATOR: result = static_cast<unsigned char>(m_typeSeparator); return true;
    case SCI_AUTOCGETCURRENT:
        result = m_active && GetList() ? GetList()->GetSelection() : -1;
        return true;
    case SCI_AUTOCGETCURRENTTEXT: {
        // Writes the text and its terminator to the buffer at lParam, which must hold size+1
        // bytes; a zero lParam only returns the length. For "foo", 3 is returned and 4 bytes are
        // written.
        const std::string value = m_active && GetList() ? GetList()->GetValue(GetList()->GetSelection()) : std::string();
        if (lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), value.c_str(), value.size() + 1);
        result = static_cast<std::intptr_t>(value.size());
        return true;
    }
    default:
        return false;
    }
}

void AutoCompletion::Start(int lenEntered, const std::string& list) {
    wxStyledTextCtrl* stc = m_ctrl.GetControl();
    if (!stc)
        return;
    Send(SCI_CALLTIPCANCEL);
    const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
    // Clamped to [0, caret] so the word start never lies before the document start: caret 3 with
    // lenEntered 5 gives 3.
    lenEntered = std::max(0, std::min(lenEntered, caret));

    // Only an autocompletion list with no separator, that is one candidate, is inserted directly.
    if (m_chooseSingle && m_listType == 0 && list.find(m_separator) == std::string::npos) {
        // One candidate: insert it at once, without a list.
        const size_t typePos = list.find(m_typeSeparator);
        const std::string item = list.substr(0, typePos);
        const int start = caret - lenEntered;
        // Ignoring case, or with more typed than the item holds, the typed word is replaced;
        // otherwise only the untyped rest is appended: typed "pri" with item "printf" inserts
        // "ntf" at the caret.
        if (m_ignoreCase || static_cast<size_t>(lenEntered) > item.size()) {
            Send(SCI_DELETERANGE, static_cast<std::uintptr_t>(start), lenEntered);
            Send(SCI_INSERTTEXT, static_cast<std::uintptr_t>(start), reinterpret_cast<std::intptr_t>(item.c_str()));
            Send(SCI_SETEMPTYSELECTION, static_cast<std::uintptr_t>(start + static_cast<int>(item.size())));
        } else {
            const std::string rest = item.substr(static_cast<size_t>(lenEntered));
            Send(SCI_INSERTTEXT, static_cast<std::uintptr_t>(caret), reinterpret_cast<std::intptr_t>(rest.c_str()));
            Send(SCI_SETEMPTYSELECTION, static_cast<std::uintptr_t>(caret + static_cast<int>(rest.size())));
        }
        return;
    }

    // An open list closes silently before the new one starts.
    if (m_active)
        Cancel(false);
    // A refill callback from an earlier list does not carry over.
    m_refill = nullptr;
    m_refilled.clear();
    m_active = true;
    m_posStart = caret;
    m_startLen = lenEntered;
    m_wheelRemainder = 0;

    const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(caret)));
    const wxPoint caretPoint(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, caret)),
                             static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, caret)));
    auto* box = new TovListBoxX(stc, ScreenPoint(stc, caretPoint),
                                static_cast<int>(Send(SCI_TEXTHEIGHT, static_cast<std::uintptr_t>(line))),
                                [this](const std::string& bytes) {
                                    return m_ctrl.CodePageToWide(bytes.data(), static_cast<int>(bytes.size()));
                                });
    m_list = box;

    // The list shows in the call-tip style's font.
    char face[256] = {0};
    // The first call asks only for the face name's length; the name is fetched only if it fits
    // with its terminator.
    if (Send(SCI_STYLEGETFONT, kCallTipStyle, 0) < static_cast<std::intptr_t>(sizeof(face)))
        Send(SCI_STYLEGETFONT, kCallTipStyle, reinterpret_cast<std::intptr_t>(face));
    const int size = static_cast<int>(Send(SCI_STYLEGETSIZE, kCallTipStyle));
    // A style size of zero or below falls back to the default GUI font's point size.
    wxFontInfo info(size > 0 ? size : wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize());
    if (face[0])
        info.FaceName(wxString::FromUTF8(face));
    info.Bold(Send(SCI_STYLEGETBOLD, kCallTipStyle) != 0).Italic(Send(SCI_STYLEGETITALIC, kCallTipStyle) != 0);
    box->SetListFont(wxFont(info));
    int sampleWidth = 0, sampleHeight = 0;
    const wxString sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    box->GetTextExtent(sample, &sampleWidth, &sampleHeight, nullptr, nullptr, &box->GetListFont());
    // Average width over the 52 letters, at least 1: a sample 364 px wide gives 7. Place uses it
    // to turn m_maxWidth characters into pixels.
    box->SetAverageCharWidth(std::max(1, sampleWidth / static_cast<int>(sample.length())));
    box->SetVisibleRows(m_maxHeight);
    box->SetDoubleClickAction([this]() { Complete(0, kByDoubleClick); });
    box->SetResizeAction([this]() { RaiseListSize(); });
    box->SetList(list, m_separator, m_typeSeparator);

    // Placed before it is shown; Select(-1) leaves nothing chosen until the typed word picks a
    // match.
    Place();
    box->Show();
    box->Select(-1);
    if (lenEntered != 0)
        MoveToCurrentWord();
}

void AutoCompletion::Place() {
    wxStyledTextCtrl* stc = m_ctrl.GetControl();
    TovListBoxX* box = GetList();
    if (!stc || !box)
        return;
    // The list lines up with the start of the word, not the caret.
    const int wordStart = m_posStart - m_startLen;
    wxPoint pt(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, wordStart)),
               static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, wordStart)));
    const int clientRight = stc->GetClientSize().x;
    // Within 100 px of the right edge the text scrolls so that point lands 100 px from the edge:
    // clientRight 800, pt.x 750, offset 0 gives offset 50. The point is then taken from the caret.
    if (pt.x >= clientRight - 100) {
        // Too close to the right edge for a list: scroll the text left.
        const int offset = static_cast<int>(Send(SCI_GETXOFFSET));
        Send(SCI_SETXOFFSET, static_cast<std::uintptr_t>(offset + pt.x - clientRight + 100));
        pt = wxPoint(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, m_posStart)),
                     static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, m_posStart)));
    }
    const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(m_posStart)));
    const int lineHeight = static_cast<int>(Send(SCI_TEXTHEIGHT, static_cast<std::uintptr_t>(line)));

    const wxRect desired = box->GetDesiredRect();
    // A nonzero list height set on the control overrides the popup's desired height.
    int height = m_ctrl.GetAutoCListHeight() != 0 ? m_ctrl.GetAutoCListHeight() : desired.height;
    int width = std::max(desired.width, 100);
    const int aveCharWidth = box->GetAverageCharWidth();
    // m_maxWidth counts characters: 40 at 7 px caps the width at 280 px.
    if (m_maxWidth != 0 && width >= m_maxWidth * aveCharWidth)
        width = m_maxWidth * aveCharWidth;

    // Placed in screen terms against the display the control is on, so the
    // list never opens beyond the screen's edges.
    const wxRect area = box->GetScreenArea();
    // One past the area's last row.
    const int areaBottom = area.GetBottom() + 1;
    const wxPoint screen = ScreenPoint(stc, pt);
    int left = screen.x - box->CaretFromEdge();
    int top = screen.y + lineHeight;
    // The list opens below the line; if it does not fit, above the line when there is room in both
    // the client area and the screen area, otherwise shrunk to the space below but never below the
    // popup's minimum track size.
    if (top + height > areaBottom && pt.y - height >= 0 && screen.y - height >= area.y) {
        top = screen.y - height;   // above the caret line
    } else if (top + height > areaBottom) {
        height = std::max(box->MinimumTrackSize().y, areaBottom - top);
    }
    // Clamps top and then left so the box stays inside the screen area, with top and left edges
    // winning when the box is larger.
    top = std::max(area.y, std::min(top, areaBottom - height));
    if (left + width > area.GetRight() + 1)
        left = area.GetRight() + 1 - width;
    left = std::max(left, area.x);
    box->SetSize(left, top, width, height);
}

void AutoCompletion::Cancel(bool notify) {
    wxStyledTextCtrl* stc = m_ctrl.GetControl();
    // The cancel event goes out only if a list was open and notify is set.
    if (m_active && notify && stc) {
        wxStyledTextEvent e(wxEVT_STC_AUTOCOMP_CANCELLED, stc->GetId());
        e.SetEventObject(stc);
        stc->ProcessWindowEvent(e);
    }
    // Cleared first, so handlers run from here see no open list.
    m_active = false;
    if (TovListBoxX* box = GetList()) {
        box->EndResizeDrag();
        box->Hide();
        // The list may be the window whose event is running (a double click):
        // it goes once that event is over.
        if (stc) {
            // The weak reference turns the deferred call into nothing if the popup was destroyed
            // in the meantime, for example with its parent.
            wxWeakRef<TovListBoxX> later(box);
            stc->CallAfter([later]() {
                if (later)
                    later->Destroy();
            });
        } else {
            box->Destroy();
        }
    }
    // GetList is null from here on, though the window lives until the deferred call.
    m_list = nullptr;
}

// Returns the veto value a host handler set, 0 when it set none or nothing was completed.
int AutoCompletion::Complete(int ch, int method) {
    wxStyledTextCtrl* stc = m_ctrl.GetControl();
    TovListBoxX* box = GetList();
    if (!m_active || !stc || !box)
        return 0;
    const int item = box->GetSelection();
    // With no item chosen the list closes with a notification and nothing is inserted.
    if (item < 0) {
        Cancel(true);
        return 0;
    }
    // The chosen text is copied before the host event, which may change or close the list.
    const std::string selected = box->GetValue(item);
    box->Hide();

    const int firstPos = m_posStart - m_startLen;
    int veto = 0;
    // wParam and list type both carry m_listType; lParam and position carry the word start.
    ListSelectionEvent e(m_listType > 0 ? wxEVT_STC_USERLISTSELECTION : wxEVT_STC_AUTOCOMP_SELECTION, stc->GetId(),
                         &veto);
    e.SetEventObject(stc);
    e.SetWParam(m_listType);
    e.SetListType(m_listType);
    e.SetLParam(firstPos);
    e.SetPosition(firstPos);
    e.SetText(m_ctrl.CodePageToWide(selected.data(), static_cast<int>(selected.size())));
    e.SetKey(ch);
    e.SetListCompletionMethod(method);
    // Remembered to tell whether the handler replaced the list with another one.
    TovListBoxX* const shown = box;
    stc->ProcessWindowEvent(e);

    // The host may have cancelled the list, or opened another one.
    if (!m_active || GetList() != shown)
        return veto;
    // Closed without a cancel notification, since the host got a selection event.
    Cancel(false);
    // A user list leaves the insertion to the host.
    if (m_listType > 0)
        return veto;

    int endPos = static_cast<int>(Send(SCI_GETCURRENTPOS));
    // With m_dropRestOfWord, the word characters after the caret are replaced too: typing "pri"
    // before "ntx" replaces all of "printx".
    if (m_dropRestOfWord)
        endPos = static_cast<int>(Send(SCI_WORDENDPOSITION, static_cast<std::uintptr_t>(endPos), 1));
    if (endPos < firstPos)
        return veto;
    // One undo action, so a single undo reverts the whole completion.
    Send(SCI_BEGINUNDOACTION);
    if (endPos != firstPos)
        Send(SCI_DELETERANGE, static_cast<std::uintptr_t>(firstPos), endPos - firstPos);
    Send(SCI_INSERTTEXT, static_cast<std::uintptr_t>(firstPos), reinterpret_cast<std::intptr_t>(selected.c_str()));
    Send(SCI_SETEMPTYSELECTION, static_cast<std::uintptr_t>(firstPos + static_cast<int>(selected.size())));
    Send(SCI_ENDUNDOACTION);
    return veto;
}

// From no selection (-1), a step of 1 selects item 0; results clamp to the list: 10 items,
// selection 8, delta 5 gives 9.
void AutoCompletion::Move(int delta) {
    TovListBoxX* box = GetList();
    if (!box || box->Length() == 0)
        return;
    const int current = std::max(-1, box->GetSelection()) + delta;
    box->Select(std::max(0, std::min(current, box->Length() - 1)));
}

// Partial wheel turns accumulate across events: with delta 120, two rotations of 60 make one
// notch. Division truncates toward zero, so a negative remainder keeps its sign: -180 gives one
// notch back and -60 left.
void AutoCompletion::ScrollByWheel(int rotation, int delta, int linesPerNotch) {
    TovListBoxX* box = GetList();
    if (!box || delta <= 0)
        return;
    m_wheelRemainder += rotation;
    const int notches = m_wheelRemainder / delta;
    m_wheelRemainder -= notches * delta;
    if (notches == 0)
        return;
    // Turned away from the user (positive rotation) shows earlier rows.
    const int top = box->GetTopIndex() - notches * std::max(1, linesPerNotch);
    box->SetTopIndex(std::max(0, top));
}

// Reports the popup's size to the host after a resize, only when both sides are nonzero.
void AutoCompletion::RaiseListSize() {
    TovListBoxX* box = GetList();
    if (!box)
        return;
    const wxSize size = box->GetSize();
    if (size.x != 0 && size.y != 0)
        m_ctrl.RaiseNotification(wxEVT_QSCI_AUTOCLISTSIZE, 0, 0, size.x, size.y);
}

void AutoCompletion::OnControlDestroyed() {
    m_active = false;
    // Clearing m_list also keeps the destructor from calling Destroy on the popup.
    m_list = nullptr;   // destroyed with the control, its parent
}

// Reads the bytes from the word start to the caret one message at a time, at most 999, and selects
// by them.
void AutoCompletion::MoveToCurrentWord() {
    const int startWord = m_posStart - m_startLen;
    const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
    std::string word;
    for (int i = startWord; i < caret && i - startWord < kMaxWord - 1; ++i)
        word += static_cast<char>(Send(SCI_GETCHARAT, static_cast<std::uintptr_t>(i)));
    Select(word);
}

// refill is asked for items on every Select with the current word; shown is the item string the
// list already holds, so an equal result does not reload it.
void AutoCompletion::SetRefill(std::function<std::string(const std::string& word)> refill,
                               const std::string& shown) {
    m_refill = std::move(refill);
    m_refilled = shown;
}

void AutoCompletion::Select(const std::string& word) {
    TovListBoxX* box = GetList();
    if (!box)
        return;
    if (m_refill) {
        std::string items = m_refill(word);
        // An empty or unchanged result keeps the current items.
        if (!items.empty() && items != m_refilled) {
            box->SetList(items, m_separator, m_typeSeparator);
            m_refilled = std::move(items);
        }
    }
    // The first prefix match wins; ignoring case, a later match that also matches the case
    // replaces it: items "Foo", "foo" and word "fo" select index 1.
    int location = -1;
    for (int i = 0; i < box->Length(); ++i) {
        const std::string item = box->GetValue(i);
        if (!StartsWith(item, word, m_ignoreCase))
            continue;
        if (location < 0)
            location = i;
        // Ignoring case, an item that also matches the case is preferred.
        if (!m_ignoreCase || StartsWith(item, word, false)) {
            location = i;
            break;
        }
    }
    // No match with m_autoHide closes the list; otherwise Select(-1) clears the selection.
    if (location == -1 && m_autoHide)
        Cancel(false);
    else
        box->Select(location);
}

// Only ASCII codes 1 to 127 can be fill-up or stop characters, so other characters never complete
// or close the list.
bool AutoCompletion::IsFillUp(int ch) const {
    return ch > 0 && ch < 128 && m_fillUpChars.find(static_cast<char>(ch)) != std::string::npos;
}

bool AutoCompletion::IsStop(int ch) const {
    return ch > 0 && ch < 128 && m_stopChars.find(static_cast<char>(ch)) != std::string::npos;
}

void AutoCompletion::CharacterAdded(int ch) {
    if (IsStop(ch))
        Cancel(false);
    else
        MoveToCurrentWord();
}

void AutoCompletion::CharacterDeleted() {
    const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
    // Deleting before the word start closes the list; with m_cancelAtStartPos, reaching m_posStart
    // does too. With m_posStart 10 and m_startLen 3, caret 6 always closes, caret 9 only with that
    // flag.
    if (caret < m_posStart - m_startLen)
        Cancel(false);
    else if (m_cancelAtStartPos && caret <= m_posStart)
        Cancel(false);
    else
        MoveToCurrentWord();
    // The char-deleted event goes out in every case, after the list has been updated or closed.
    if (wxStyledTextCtrl* stc = m_ctrl.GetControl()) {
        wxStyledTextEvent e(wxEVT_STC_AUTOCOMP_CHAR_DELETED, stc->GetId());
        e.SetEventObject(stc);
        stc->ProcessWindowEvent(e);
    }
}

// Returns true when the key was consumed; false lets the control handle it.
bool AutoCompletion::OnKeyDown(wxKeyEvent& e) {
    if (!m_active)
        return false;
    const int code = e.GetKeyCode();
    switch (code) {
    case WXK_SHIFT: case WXK_CONTROL: case WXK_ALT: case WXK_MENU:
    case WXK_WINDOWS_LEFT: case WXK_WINDOWS_RIGHT: case WXK_WINDOWS_MENU: case WXK_CAPITAL:
    case WXK_NUMLOCK: case WXK_SCROLL:
        return false;   // modifiers alone are no commands
    default:
        break;
    }
    // Navigation applies only without Control, Alt or Meta; shifted navigation keys fall through
    // to close the list and then run.
    const bool plain = !e.ControlDown() && !e.AltDown() && !e.MetaDown();
    const bool shift = e.ShiftDown();
    if (plain) {
        switch (code) {
        case WXK_DOWN: case WXK_NUMPAD_DOWN:
            if (shift) break;
            Move(1);
            return true;
        case WXK_UP: case WXK_NUMPAD_UP:
            if (shift) break;
            Move(-1);
            return true;
        case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN:
            if (shift) break;
            Move(m_maxHeight);
            return true;
        case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP:
            if (shift) break;
            Move(-m_maxHeight);
            return true;
        case WXK_HOME: case WXK_NUMPAD_HOME:
            if (shift) break;
            Move(-5000);
            return true;
        case WXK_END: case WXK_NUMPAD_END:
            if (shift) break;
            Move(5000);
            return true;
        case WXK_ESCAPE:
            Cancel(true);
            return true;
        case WXK_TAB: case WXK_NUMPAD_TAB:
            if (shift) break;
            Complete(9, kByTab);
            return true;
        // Return completes even with Shift held.
        case WXK_RETURN: case WXK_NUMPAD_ENTER:
            Complete(10, kByNewLine);
            return true;
        case WXK_BACK: {
            m_ctrl.Direct(SCI_DELETEBACK);
            CharacterDeleted();
            return true;
        }
        default:
            break;
        }
        // Keys that type a character, including ones reported only as a Unicode key, leave the
        // list open; CHARADDED then updates the selection.
        const bool printable = code != WXK_DELETE && ((code >= 32 && code < 127) ||
                                                      (code == WXK_NONE && e.GetUnicodeKey() != WXK_NONE) ||
                                                      (code >= WXK_NUMPAD0 && code <= WXK_NUMPAD9) ||
                                                      (code >= WXK_NUMPAD_MULTIPLY && code <= WXK_NUMPAD_DIVIDE) ||
                                                      code == WXK_NUMPAD_SPACE || code == WXK_NUMPAD_EQUAL);
        if (printable)
            return false;   // its character follows
    }
    // Every other key command closes the list and then runs.
    Cancel(false);
    return false;
}

// Only fill-up characters are handled here; all others go on to the control.
bool AutoCompletion::OnChar(wxKeyEvent& e) {
    if (!m_active || e.ControlDown() || e.AltDown())
        return false;
    int ch = static_cast<int>(e.GetUnicodeKey());
    if (ch == WXK_NONE)
        ch = e.GetKeyCode();
    if (!IsFillUp(ch))
        return false;   // inserted by the control; CHARADDED moves the selection
    // A fill-up character completes the list and is then typed, unless the
    // host vetoed it.
    return Complete(ch, kByFillUp) != 0;
}
