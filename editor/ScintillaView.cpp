/*
 * An editor view over a styled text control. It creates the control in a frame or a
 * factory-supplied host and routes the control's notifications to the view's handlers. It also
 * serves the edit, clipboard, load/save and find/replace commands. One find dialog and the last
 * search are shared by all views through FindReplaceState; the dialog follows the activated view
 * and goes with the last view holding a control. m_live, cleared in the destructor, keeps late
 * events from reaching a view being destroyed. Text is kept as the component's bytes and turned
 * into UTF-8 only at the clipboard and drag edges.
 */
#include "editor/ScintillaView.h"

#include "editor/FileDrop.h"

#include "editor/DocumentPrompt.h"
#include "editor/Encoding.h"
#include "editor/TextFile.h"
#include "platform/AtomicFile.h"
#include "platform/Clipboard.h"
#include "platform/KeyInput.h"
#include "platform/FileNames.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/textbuf.h>
#include <wx/docview.h>
#include <wx/fdrepdlg.h>
#include <wx/filename.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {


// Function-local statics: one hook for all views, existing before any is set; an empty hook
// selects the built-in behaviour.
CScintillaView::FrameFactory& FrameFactoryHook() {
    static CScintillaView::FrameFactory factory;
    return factory;
}

CScintillaView::FindDialogFactory& FindDialogFactoryHook() {
    static CScintillaView::FindDialogFactory factory;
    return factory;
}

CScintillaView::FindDialogOpener& FindDialogOpenerHook() {
    static CScintillaView::FindDialogOpener opener;
    return opener;
}

using V = CScintillaView;

// Maps the wx standard ids onto the framework command ids.
int NormalizeEditId(int id) {
    // Ids not listed pass through unchanged, so a framework id and its wx counterpart reach the
    // same switch case.
    switch (id) {
    case wxID_UNDO: return V::ID_EDIT_UNDO;
    case wxID_REDO: return V::ID_EDIT_REDO;
    case wxID_CUT: return V::ID_EDIT_CUT;
    case wxID_COPY: return V::ID_EDIT_COPY;
    case wxID_PASTE: return V::ID_EDIT_PASTE;
    case wxID_CLEAR:
    case wxID_DELETE: return V::ID_EDIT_CLEAR;
    case wxID_SELECTALL: return V::ID_EDIT_SELECT_ALL;
    case wxID_FIND: return V::ID_EDIT_FIND;
    case wxID_REPLACE: return V::ID_EDIT_REPLACE;
    default: return id;
    }
}

// Holds both the framework and the wx standard ids, so the single menu and update bindings claim
// either form; any other id is skipped on to other handlers.
const int kEditIds[] = {V::ID_EDIT_CLEAR, V::ID_EDIT_COPY, V::ID_EDIT_CUT, V::ID_EDIT_FIND, V::ID_EDIT_PASTE,
                        V::ID_EDIT_REPEAT, V::ID_EDIT_REPLACE, V::ID_EDIT_SELECT_ALL, V::ID_EDIT_UNDO, V::ID_EDIT_REDO,
                        wxID_UNDO, wxID_REDO, wxID_CUT, wxID_COPY, wxID_PASTE, wxID_CLEAR,
                        wxID_DELETE, wxID_SELECTALL, wxID_FIND, wxID_REPLACE};

// A linear scan over the twenty ids of the table.
bool IsEditId(int id) { return std::find(std::begin(kEditIds), std::end(kEditIds), id) != std::end(kEditIds); }

// Example: matchCase and regularExpression set give QFIND_MATCHCASE | QFIND_REGEXP; all false give
// 0, a plain search that ignores case.
int SearchFlags(bool matchCase, bool wholeWord, bool regularExpression) {
    return (matchCase ? QFIND_MATCHCASE : 0) | (wholeWord ? QFIND_WHOLEWORD : 0) |
           (regularExpression ? QFIND_REGEXP : 0);
}

}  // namespace

FindReplaceState& GetFindReplaceState() {
    static FindReplaceState state;
    return state;
}

wxIMPLEMENT_DYNAMIC_CLASS(CScintillaView, wxView);

CScintillaView::CScintillaView() {
    // One binding for all the edit commands rather than one per command: every
    // open document's view holds its bindings, thousands of documents at a time.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        // Ids that are not edit commands are skipped, so frame and document handlers still receive
        // them.
        if (IsEditId(event.GetId()))
            OnMenuCommand(event);
        else
            event.Skip();
    });
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        if (IsEditId(event.GetId()))
            OnUpdateCommand(event);
        else
            event.Skip();
    });
    // One handler serves all five find dialog events; QFR_REGULAREXPRESSION is read from the same
    // flags as the wx options. A close only forgets the shared pointer, so the next Find command
    // creates a new dialog.
    auto findEvent = [this](wxFindDialogEvent& e) {
        const int flags = e.GetFlags();
        const bool down = (flags & wxFR_DOWN) != 0;
        const bool matchCase = (flags & wxFR_MATCHCASE) != 0;
        const bool wholeWord = (flags & wxFR_WHOLEWORD) != 0;
        const bool regex = (flags & QFR_REGULAREXPRESSION) != 0;
        const wxEventType type = e.GetEventType();
        if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT)
            OnFindNext(e.GetFindString(), down, matchCase, wholeWord, regex);
        else if (type == wxEVT_FIND_REPLACE)
            OnReplaceSel(e.GetFindString(), down, matchCase, wholeWord, regex, e.GetReplaceString());
        else if (type == wxEVT_FIND_REPLACE_ALL)
            OnReplaceAll(e.GetFindString(), e.GetReplaceString(), matchCase, wholeWord, regex);
        else if (type == wxEVT_FIND_CLOSE)
            GetFindReplaceState().dialog = nullptr;
    };
    Bind(wxEVT_FIND, findEvent);
    Bind(wxEVT_FIND_NEXT, findEvent);
    Bind(wxEVT_FIND_REPLACE, findEvent);
    Bind(wxEVT_FIND_REPLACE_ALL, findEvent);
    Bind(wxEVT_FIND_CLOSE, findEvent);
}

// m_live is cleared first, so the bound handlers skip any control event that arrives during
// destruction.
CScintillaView::~CScintillaView() {
    m_live = false;
    CloseFindDialogIfLast();
}

void CScintillaView::SetFrameFactory(FrameFactory factory) { FrameFactoryHook() = std::move(factory); }
void CScintillaView::SetFindDialogFactory(FindDialogFactory factory) { FindDialogFactoryHook() = std::move(factory); }
void CScintillaView::SetFindDialogOpener(FindDialogOpener opener) { FindDialogOpenerHook() = std::move(opener); }

// An installed frame factory supplies the host window; otherwise a document child frame is made
// under the application's top window, if that is a frame.
bool CScintillaView::OnCreate(wxDocument* doc, long flags) {
    wxWindow* host = nullptr;
    if (FrameFactoryHook()) {
        host = FrameFactoryHook()(*this, doc, flags);
    } else {
        auto* parent = wxDynamicCast(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, wxFrame);
        auto* frame = new wxDocChildFrame(doc, this, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString());
        SetFrame(frame);
        host = frame;
    }
    // A missing host or a failed control fails OnCreate, and no frame is shown.
    if (!host || !CreateControl(host))
        return false;
    if (wxWindow* frame = GetFrame())
        frame->Show();
    return true;
}

bool CScintillaView::CreateControl(wxWindow* parent) {
    if (!parent)
        return false;
    // The control starts at the host's client size; the size handler below keeps it there.
    const wxSize size = parent->GetClientSize();
    if (!m_ctrl.Create(parent, wxID_ANY, wxPoint(0, 0), size))
        return false;
    // The control covers the host's client area whenever it is the host's
    // only child (hosts with more panes lay them out themselves).
    // The host may outlive the view (a pane whose view is replaced), so the
    // handler holds on to the control only.
    wxWeakRef<wxStyledTextCtrl> control(GetStc());
    parent->Bind(wxEVT_SIZE, [control, parent](wxSizeEvent& e) {
        wxStyledTextCtrl* stc = control.get();
        // The parent check skips a control that was moved to another window, and the child count
        // leaves hosts with several panes alone; Skip lets the host's own size handling run too.
        if (stc && stc->GetParent() == parent && parent->GetChildren().GetCount() == 1)
            stc->SetSize(parent->GetClientSize());
        e.Skip();
    });
    BindNotifications();
    // The component offers other programs text read as a copy reads it.
    CScintillaCtrl::SetBytesToText(&ComponentBytesToText);
    editor::InstallEditorDropTarget(GetStc());
    // Called last, once the bindings, the byte conversion and the drop target are in place.
    OnControlCreated();
    return true;
}

void CScintillaView::BindNotifications() {
    wxStyledTextCtrl* stc = GetStc();
    // Pairs a notification type with the member that handles it; the table below is bound in one
    // loop.
    struct Route {
        wxEventTypeTag<wxStyledTextEvent> type;
        void (CScintillaView::*op)(wxStyledTextEvent&);
    };
    const Route routes[] = {
        {wxEVT_QSCI_STYLENEEDED, &CScintillaView::OnStyleNeeded},
        {wxEVT_STC_CHARADDED, &CScintillaView::OnCharAdded},
        {wxEVT_STC_SAVEPOINTREACHED, &CScintillaView::OnSavePointReached},
        {wxEVT_STC_SAVEPOINTLEFT, &CScintillaView::OnSavePointLeft},
        {wxEVT_STC_ROMODIFYATTEMPT, &CScintillaView::OnModifyAttemptRO},
        {wxEVT_STC_DOUBLECLICK, &CScintillaView::OnDoubleClick},
        {wxEVT_STC_UPDATEUI, &CScintillaView::OnUpdateUI},
        {wxEVT_STC_MODIFIED, &CScintillaView::OnModified},
        {wxEVT_STC_MACRORECORD, &CScintillaView::OnMacroRecord},
        {wxEVT_STC_MARGINCLICK, &CScintillaView::OnMarginClick},
        {wxEVT_STC_NEEDSHOWN, &CScintillaView::OnNeedShown},
        {wxEVT_STC_PAINTED, &CScintillaView::OnPainted},
        {wxEVT_STC_USERLISTSELECTION, &CScintillaView::OnUserListSelection},
        {wxEVT_STC_DWELLSTART, &CScintillaView::OnDwellStart},
        {wxEVT_STC_DWELLEND, &CScintillaView::OnDwellEnd},
        {wxEVT_STC_ZOOM, &CScintillaView::OnZoom},
        {wxEVT_STC_HOTSPOT_CLICK, &CScintillaView::OnHotSpotClick},
        {wxEVT_STC_HOTSPOT_DCLICK, &CScintillaView::OnHotSpotDoubleClick},
        {wxEVT_STC_CALLTIP_CLICK, &CScintillaView::OnCallTipClick},
        {wxEVT_STC_AUTOCOMP_SELECTION, &CScintillaView::OnAutoCSelection},
        {wxEVT_QSCI_AUTOCLISTSIZE, &CScintillaView::OnAutoCListSize},
        {wxEVT_QSCI_FOLDHOVER, &CScintillaView::OnFoldHover},
        {wxEVT_QSCI_BUTTONDOWN, &CScintillaView::OnButtonDown},
    };
    for (const Route& r : routes) {
        // The member pointer is copied out because the routes table is local and gone once binding
        // is done.
        auto op = r.op;
        // Both this and the control are captured; the event object check keeps events from other
        // controls away from this view.
        stc->Bind(r.type, [this, op, stc](wxStyledTextEvent& e) {
            // Only the view's own control; the event is not passed further up.
            if (m_live && e.GetEventObject() == stc)
                (this->*op)(e);
            else
                e.Skip();
        });
    }
    // A drag carries the text of the selection as a copy does: the toolkit's
    // own reading of the bytes gives nothing for a byte that is no UTF-8, and
    // then nothing is dragged at all.
    stc->Bind(wxEVT_STC_START_DRAG, [this, stc](wxStyledTextEvent& e) {
        if (m_live && e.GetEventObject() == stc) {
            // The selection's bytes as a copy takes them, rectangular rows included, converted the
            // same way as the clipboard text.
            const std::string bytes = BytesToBeCopied(false);
            const std::string utf8 = ComponentBytesToText(bytes.data(), bytes.size());
            e.SetString(wxString::FromUTF8(utf8.data(), utf8.size()));
        }
        // Skipped in every case, so the control still starts the drag, with the string set here.
        e.Skip();
    });
    // Change and focus events are always passed on, unlike the routed notifications.
    stc->Bind(wxEVT_STC_CHANGE, [this](wxStyledTextEvent& e) {
        if (m_live)
            OnSciChange();
        e.Skip();
    });
    stc->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        if (m_live)
            OnSciSetFocus();
        e.Skip();
    });
    stc->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        // Skipped first, so the toolkit's focus handling runs even for a view that is no longer
        // live.
        e.Skip();
        if (!m_live)
            return;
        // Gone to another window of ours: lost now. Gone from the window as a
        // whole, it may be back at once: the window system reports a loss and
        // a return together when it moves the keyboard from following the
        // pointer onto the window, and keys typed before may be handled first.
        // Lost only when it is not back once the events at hand are handled.
        if (e.GetWindow()) {
            OnSciKillFocus();
            return;
        }
        // The deferred check reads m_live again and only reports a loss when the control still
        // lacks focus.
        CallAfter([this] {
            if (m_live && GetStc() && wxWindow::FindFocus() != GetStc())
                OnSciKillFocus();
        });
    });
}

void CScintillaView::OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) {
    FindReplaceState& state = GetFindReplaceState();
    // The shared dialog is reparented onto the frame of the view being activated, so it follows
    // the active document.
    if (activate && activeView == this && state.dialog && GetFrame() && state.dialog->GetParent() != GetFrame())
        state.dialog->Reparent(GetFrame());
    // Not away from a dialog the user types in (the Search dialog bringing a hit's
    // tab to the front).
    if (activate && GetStc())
        platform::GiveFocus(GetStc());
    wxView::OnActivateView(activate, activeView, deactiveView);
}

bool CScintillaView::OnClose(bool deleteWindow) {
    if (!wxView::OnClose(deleteWindow))
        return false;
    // Only once the framework has agreed to close; a refused close keeps the dialog.
    CloseFindDialogIfLast();
    return true;
}

void CScintillaView::CloseFindDialogIfLast() {
    FindReplaceState& state = GetFindReplaceState();
    if (!state.dialog)
        return;
    // Any other view that still has a control keeps the dialog alive; without a document manager
    // the dialog is always destroyed.
    if (wxDocManager* manager = wxDocManager::GetDocumentManager()) {
        for (wxDocument* doc : manager->GetDocumentsVector())
            for (wxView* view : doc->GetViewsVector()) {
                auto* other = wxDynamicCast(view, CScintillaView);
                if (other && other != this && other->GetStc())
                    return;
            }
    }
    wxFindReplaceDialog* dialog = state.dialog;
    // The shared pointer is cleared before Destroy, so nothing reaches the dialog through it
    // afterwards.
    state.dialog = nullptr;
    dialog->Destroy();
}

// ---------------------------------------------------------------------------
// Edit commands

void CScintillaView::OnMenuCommand(wxCommandEvent& event) {
    // Ids DoEditCommand does not handle, or any id without a control, go on to other handlers.
    if (!DoEditCommand(event.GetId()))
        event.Skip();
}

void CScintillaView::OnUpdateCommand(wxUpdateUIEvent& event) {
    // Without a control the event is left to others rather than disabled.
    if (!GetStc()) {
        event.Skip();
        return;
    }
    event.Enable(IsEditCommandEnabled(event.GetId()));
}

bool CScintillaView::IsEditCommandEnabled(int id) {
    if (!GetStc())
        return false;
    // An empty document disables clear, select all, find, replace and repeat.
    const bool hasText = Send(SCI_GETTEXTLENGTH) > 0;
    switch (NormalizeEditId(id)) {
    case ID_EDIT_UNDO: return Send(SCI_CANUNDO) != 0;
    case ID_EDIT_REDO: return Send(SCI_CANREDO) != 0;
    case ID_EDIT_CUT:
    // Cut and copy stay enabled; CopyToClipboard itself returns false on an empty selection or a
    // read-only cut.
    case ID_EDIT_COPY: return true;
    // The component's own answer asks the clipboard's owner and waits for it,
    // on every idle update of the toolbar.
    case ID_EDIT_PASTE: return Send(SCI_GETREADONLY) == 0 && platform::ClipboardHasText();
    // Clear deletes forward, so it is disabled when the selection starts at the end of the text.
    case ID_EDIT_CLEAR: return hasText && Send(SCI_GETSELECTIONSTART) != Send(SCI_GETTEXTLENGTH);
    case ID_EDIT_SELECT_ALL:
    case ID_EDIT_FIND:
    case ID_EDIT_REPLACE: return hasText;
    // Repeat needs a remembered search text.
    case ID_EDIT_REPEAT: return hasText && !GetFindReplaceState().findText.empty();
    default: return false;
    }
}

bool CScintillaView::DoEditCommand(int id) {
    if (!GetStc())
        return false;
    switch (NormalizeEditId(id)) {
    case ID_EDIT_UNDO: Send(SCI_UNDO); return true;
    case ID_EDIT_REDO: Send(SCI_REDO); return true;
    case ID_EDIT_CUT: Cut(); return true;
    case ID_EDIT_COPY: Copy(); return true;
    case ID_EDIT_PASTE: Send(SCI_PASTE); return true;
    case ID_EDIT_CLEAR: Send(SCI_CLEAR); return true;
    case ID_EDIT_SELECT_ALL: Send(SCI_SELECTALL); return true;
    case ID_EDIT_FIND: OnEditFindReplace(true); return true;
    case ID_EDIT_REPLACE: OnEditFindReplace(false); return true;
    case ID_EDIT_REPEAT: {
        const FindReplaceState& s = GetFindReplaceState();
        // Repeats the last search with its remembered direction and options; a miss rings the
        // bell.
        if (!FindText(s.findText, s.searchDown, s.matchCase, s.wholeWord, s.regularExpression))
            OnTextNotFound();
        return true;
    }
    default: return false;
    }
}

void CScintillaView::Cut() { CopyToClipboard(false, true); }
void CScintillaView::Copy() { CopyToClipboard(false, false); }

std::string CScintillaView::BytesToBeCopied(bool wholeLine) {
    CScintillaCtrl& ctrl = GetCtrl();
    if (wholeLine) {
        // The whole caret line, line end included; the guard turns an end before the start into an
        // empty range.
        const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(Send(SCI_GETCURRENTPOS))));
        const int start = static_cast<int>(Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
        const int end = static_cast<int>(Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line + 1)));
        return ctrl.GetTextRangeBytes(start, end >= start ? end : start);
    }
    if (Send(SCI_SELECTIONISRECTANGLE) == 0) {
        // The component's own selection text: several selections one after another.
        const sptr_t needed = Send(SCI_GETSELTEXT);
        // The returned size counts a terminating NUL, dropped by the resize below; a size of 1 or
        // less means nothing is selected.
        if (needed <= 1)
            return std::string();
        std::string bytes(static_cast<size_t>(needed), '\0');
        Send(SCI_GETSELTEXT, 0, reinterpret_cast<sptr_t>(&bytes[0]));
        bytes.resize(static_cast<size_t>(needed) - 1);
        return bytes;
    }
    // Rectangular selection: every row is followed by the document's line end. EOL mode 0 gives
    // "\r\n", 1 "\r" and 2 "\n"; any other mode falls back to "\n".
    static const char* const eols[] = {"\r\n", "\r", "\n"};
    const int eolMode = static_cast<int>(Send(SCI_GETEOLMODE));
    const char* const eol = eols[eolMode >= 0 && eolMode <= 2 ? eolMode : 2];
    std::vector<std::pair<int, int>> rows;
    const int count = static_cast<int>(Send(SCI_GETSELECTIONS));
    for (int i = 0; i < count; ++i)
        rows.emplace_back(static_cast<int>(Send(SCI_GETSELECTIONNSTART, static_cast<uptr_t>(i))),
                          static_cast<int>(Send(SCI_GETSELECTIONNEND, static_cast<uptr_t>(i))));
    // Sorting by start position puts the rows in document order whatever order the selections were
    // made in.
    std::sort(rows.begin(), rows.end());
    std::string bytes;
    for (const auto& row : rows)
        bytes += ctrl.GetTextRangeBytes(row.first, row.second) + eol;
    return bytes;
}

bool CScintillaView::CopyToClipboard(bool wholeLine, bool cut, wxString* copied) {
    if (!GetStc())
        return false;
    // A read-only text gives nothing to a cut, as the component's own cut does.
    if (cut && Send(SCI_GETREADONLY) != 0)
        return false;
    const std::string bytes = BytesToBeCopied(wholeLine);
    if (bytes.empty())
        return false;
    // The same conversion as drags and the component's offers to other programs, so a byte that is
    // no UTF-8 does not empty the copy.
    const std::string utf8 = ComponentBytesToText(bytes.data(), bytes.size());
    const wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    bool ok = false;
    // An empty conversion or a clipboard that cannot be opened counts as a failure and is
    // reported.
    if (!text.empty() && wxTheClipboard->Open()) {
        // Line ends as the system's, as the component's own copy gives them.
        ok = wxTheClipboard->SetData(new wxTextDataObject(wxTextBuffer::Translate(text)));
        wxTheClipboard->Close();
    }
    if (!ok) {
        GetDocumentPrompt().Report(cut ? "Error in accessing the clipboard. The text was not cut."
                                       : "Error in accessing the clipboard",
                                   "Error", wxICON_ERROR);
        return false;
    }
    if (copied)
        *copied = text;
    if (cut) {
        // A line cut reselects from the line start over the copied byte count, so the deletion
        // removes exactly what was copied; a 6-byte line starting at 10 selects 10 to 16.
        if (wholeLine) {
            // The caret line, line end included, as the component's line cut takes it.
            const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(Send(SCI_GETCURRENTPOS))));
            const int start = static_cast<int>(Send(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
            Send(SCI_SETSEL, static_cast<uptr_t>(start), start + static_cast<sptr_t>(bytes.size()));
        }
        Send(SCI_CLEAR);
    }
    return true;
}

void CScintillaView::ClearContents() {
    // The undo buffer is emptied after the clear, so the cleared text cannot be brought back by
    // undo.
    Send(SCI_CLEARALL);
    Send(SCI_EMPTYUNDOBUFFER);
}

void CScintillaView::OnMarginClick(wxStyledTextEvent& event) {
    // The fold toggled is the one on the line of the clicked margin position.
    const int line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(event.GetPosition())));
    Send(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}

// ---------------------------------------------------------------------------
// Load and save

bool CScintillaView::LoadFile(const wxString& path, wxString* error) {
    std::string bytes;
    std::string why;
    // A failed read returns before the control is touched, leaving its text as it was.
    if (!platform::ReadWholeFile(platform::PathBytes(path), bytes, &why, SIZE_MAX)) {
        if (error)
            *error = platform::DisplayText(why);
        return false;
    }
    // Read-only is lifted so the text can be replaced, and undo collection is off, so the load is
    // not an undoable step.
    Send(SCI_CANCEL);
    Send(SCI_SETREADONLY, 0);
    Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_CLEARALL);
    // Added in 4096-byte blocks: 10000 bytes go in as 4096, 4096 and 1808.
    const std::size_t block = 4096;
    for (std::size_t at = 0; at < bytes.size(); at += block) {
        const std::size_t n = std::min(block, bytes.size() - at);
        Send(SCI_ADDTEXT, n, reinterpret_cast<sptr_t>(bytes.data() + at));
    }
    // Read-only only when the option is on and the file cannot be written.
    const bool readOnly = m_useReadOnlyAttribute && !wxFileName(path).IsFileWritable();
    Send(SCI_SETREADONLY, readOnly ? 1 : 0);
    // Undo collection restarts on an empty buffer, and the save point marks the loaded text as
    // unmodified, caret at the start.
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETSAVEPOINT);
    Send(SCI_GOTOPOS, 0);
    return true;
}

bool CScintillaView::SaveFile(const wxString& path, wxString* error) {
    std::string why;
    // The component's bytes are written as they are held, with no conversion.
    if (!platform::WriteFileAtomic(platform::PathBytes(path), m_ctrl.GetTextBytes(), &why)) {
        if (error)
            *error = platform::DisplayText(why);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Find and replace

wxString CScintillaView::InitialFindText() {
    // A single-line selection seeds the dialog; an empty or multi-line one falls back to the last
    // search text.
    const wxString sel = m_ctrl.GetSelText();
    if (!sel.empty() && sel.find_first_of("\r\n") == wxString::npos)
        return sel;
    return GetFindReplaceState().findText;
}

void CScintillaView::OnEditFindReplace(bool findOnly) {
    // An installed opener replaces the built-in dialog handling entirely.
    if (FindDialogOpenerHook()) {
        FindDialogOpenerHook()(*this, findOnly);
        return;
    }
    FindReplaceState& state = GetFindReplaceState();
    if (state.dialog) {
        // A dialog in the same mode is brought forward; switching between find and replace
        // destroys it and builds one in the new mode.
        if (state.findOnly == findOnly) {
            state.dialog->Show();
            state.dialog->Raise();
            return;
        }
        wxFindReplaceDialog* old = state.dialog;
        state.dialog = nullptr;
        old->Destroy();
    }
    wxFindReplaceDialog* dialog = CreateFindReplaceDialog(findOnly);
    // Without a factory no dialog is made, and the shared state stays without one.
    if (!dialog)
        return;
    state.dialog = dialog;
    state.findOnly = findOnly;
    dialog->Show();
    dialog->Raise();
}

namespace {

// The last search, shared by every view, as the find dialog and F3 use it.
void RememberSearch(const wxString& text, bool down, bool matchCase, bool wholeWord, bool regularExpression) {
    FindReplaceState& state = GetFindReplaceState();
    state.findText = text;
    state.searchDown = down;
    state.matchCase = matchCase;
    state.wholeWord = wholeWord;
    state.regularExpression = regularExpression;
}

}  // namespace

wxFindReplaceDialog* CScintillaView::CreateFindReplaceDialog(bool findOnly) {
    return FindDialogFactoryHook() ? FindDialogFactoryHook()(*this, findOnly) : nullptr;
}

void CScintillaView::OnFindNext(const wxString& text, bool down, bool matchCase, bool wholeWord,
                                bool regularExpression) {
    // Remembered before searching, so a repeat uses this search even when it fails.
    RememberSearch(text, down, matchCase, wholeWord, regularExpression);
    if (FindText(text, down, matchCase, wholeWord, regularExpression))
        AdjustFindReplaceDialogPosition();
    else
        OnTextNotFound();
}

void CScintillaView::OnTextNotFound() { wxBell(); }

bool CScintillaView::FindText(const wxString& text, bool down, bool matchCase, bool wholeWord,
                              bool regularExpression) {
    wxBusyCursor wait;
    return FindTextSimple(text, down, matchCase, wholeWord, regularExpression);
}

bool CScintillaView::FindTextSimple(const wxString& text, bool down, bool matchCase, bool wholeWord,
                                    bool regularExpression) {
    // With a selection, a downward search starts one position past its start and an upward one
    // ends one before its end, so the current match is not found again while an overlapping one
    // still is. Selection 5 to 8 searches down from 6.
    int s = static_cast<int>(Send(SCI_GETSELECTIONSTART));
    int e = static_cast<int>(Send(SCI_GETSELECTIONEND));
    if (s != e) {
        if (down)
            ++s;
        else
            --e;
    }
    const int length = static_cast<int>(Send(SCI_GETLENGTH));
    const int flags = SearchFlags(matchCase, wholeWord, regularExpression);
    // Converted to the control's code page, since the component compares bytes.
    const std::string bytes = m_ctrl.WideToCodePage(text);
    // The upward search passes a range from e down to 0; the component searches backwards when the
    // range end is below its start.
    return down ? FindAndSelect(flags, s, length, bytes) != -1 : FindAndSelect(flags, e, 0, bytes) != -1;
}

int CScintillaView::SearchBytes(int flags, int start, int end, const std::string& text, int& matchEnd) {
    SciTextToFind ft{};
    ft.chrg.cpMin = start;
    ft.chrg.cpMax = end;
    ft.lpstrText = text.c_str();
    const int pos = static_cast<int>(Send(SCI_FINDTEXT, static_cast<uptr_t>(flags), reinterpret_cast<sptr_t>(&ft)));
    // The component fills chrgText with the match range; matchEnd is -1 when nothing was found.
    matchEnd = pos >= 0 ? static_cast<int>(ft.chrgText.cpMax) : -1;
    return pos;
}

int CScintillaView::FindAndSelect(int flags, int start, int end, const std::string& text) {
    int matchEnd = -1;
    const int pos = SearchBytes(flags, start, end, text, matchEnd);
    // The match is selected, which also sets where the next search starts.
    if (pos >= 0)
        Send(SCI_SETSEL, static_cast<uptr_t>(pos), matchEnd);
    return pos;
}

bool CScintillaView::SameAsSelected(const wxString& text, bool matchCase, bool wholeWord, bool regularExpression) {
    const int s = static_cast<int>(Send(SCI_GETSELECTIONSTART));
    const int e = static_cast<int>(Send(SCI_GETSELECTIONEND));
    if (!regularExpression) {
        // Same number of characters first: cheap, and it keeps a longer
        // selection that merely starts with the text from counting.
        std::size_t chars = 0;
        // Counts characters by stepping from position to position, so a multi-byte character
        // counts once against text.length(); skipped for a pattern, whose length says nothing of
        // the match's.
        for (int p = s; p < e; p = static_cast<int>(Send(SCI_POSITIONAFTER, static_cast<uptr_t>(p))))
            ++chars;
        if (chars != text.length())
            return false;
    }
    Send(SCI_SETSEARCHFLAGS, static_cast<uptr_t>(SearchFlags(matchCase, wholeWord, regularExpression)));
    // The target is the selection: the match must begin at its start and end at its end.
    Send(SCI_TARGETFROMSELECTION);
    const int found = m_ctrl.SearchInTarget(text);
    return found == s && Send(SCI_GETTARGETEND) == e;
}

void CScintillaView::OnReplaceSel(const wxString& text, bool down, bool matchCase, bool wholeWord,
                                  bool regularExpression, const wxString& replaceText) {
    RememberSearch(text, down, matchCase, wholeWord, regularExpression);
    GetFindReplaceState().replaceText = replaceText;
    if (SameAsSelected(text, matchCase, wholeWord, regularExpression)) {
        if (regularExpression) {
            // The target is set to the selection again before the substitution replaces it.
            Send(SCI_TARGETFROMSELECTION);
            const int start = static_cast<int>(Send(SCI_GETSELECTIONSTART));
            // The caret lands after the inserted text: a 4-byte result replacing text at 10 puts
            // it at 14.
            const int inserted = m_ctrl.ReplaceTargetRE(replaceText);
            // Continue after the replacement, never inside it.
            Send(SCI_SETSEL, static_cast<uptr_t>(start + inserted), start + inserted);
        } else {
            m_ctrl.ReplaceSel(replaceText);
        }
    }
    // The next match is searched whether or not a replacement was made, so a first Replace just
    // selects the first hit.
    if (FindText(text, down, matchCase, wholeWord, regularExpression))
        AdjustFindReplaceDialogPosition();
    else
        OnTextNotFound();
}

int CScintillaView::OnReplaceAll(const wxString& text, const wxString& replaceText, bool matchCase, bool wholeWord,
                                 bool regularExpression) {
    // Replace All is remembered as a downward search.
    RememberSearch(text, true, matchCase, wholeWord, regularExpression);
    GetFindReplaceState().replaceText = replaceText;

    wxBusyCursor wait;
    const int flags = SearchFlags(matchCase, wholeWord, regularExpression);
    const std::string bytes = m_ctrl.WideToCodePage(text);
    const std::string replacement = m_ctrl.WideToCodePage(replaceText);
    // The selection goes to the start and is hidden while matches are searched and replaced.
    Send(SCI_SETSEL, 0, 0);
    Send(SCI_HIDESELECTION, 1);

    // Find every match in the text as it stands, each search resuming after
    // the previous match (one character on after an empty one), then replace
    // from the last match to the first: the replacements never feed the
    // search, every pattern comes to an end, and the buffer's gap moves only
    // once over the text.
    struct Hit {
        int start;
        int end;
        std::string text;
    };
    std::vector<Hit> hits;
    const int length = static_cast<int>(Send(SCI_GETLENGTH));
    int pos = 0;
    while (pos <= length) {
        int matchLength = 0;
        const int found = m_ctrl.FindText(pos, length, bytes, flags, &matchLength);
        if (found < 0)
            break;
        hits.push_back({found, found + matchLength,
                        regularExpression ? m_ctrl.SubstituteByPosition(replacement) : replacement});
        pos = found + matchLength;
        // An empty match at 7 resumes one character after 7; an empty match at the end of the text
        // ends the loop.
        if (matchLength == 0) {
            if (pos >= length)
                break;
            pos = static_cast<int>(Send(SCI_POSITIONAFTER, static_cast<uptr_t>(pos)));
        }
    }
    if (!hits.empty()) {
        // All replacements form one undo action.
        Send(SCI_BEGINUNDOACTION);
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            Send(SCI_SETTARGETSTART, static_cast<uptr_t>(it->start));
            Send(SCI_SETTARGETEND, static_cast<uptr_t>(it->end));
            Send(SCI_REPLACETARGET, it->text.size(), reinterpret_cast<sptr_t>(it->text.data()));
        }
        Send(SCI_ENDUNDOACTION);
    }
    Send(SCI_HIDESELECTION, 0);
    if (hits.empty()) {
        OnTextNotFound();
        return 0;
    }
    // Caret after the last replacement.
    long delta = 0;
    // Every hit's size change is added, the last one's included: two 3-byte hits replaced with 5
    // bytes each, the last ending at 20, put the caret at 24.
    for (const Hit& h : hits)
        delta += static_cast<long>(h.text.size()) - (h.end - h.start);
    const int caret = static_cast<int>(hits.back().end + delta);
    Send(SCI_SETSEL, static_cast<uptr_t>(caret), caret);
    return static_cast<int>(hits.size());
}

void CScintillaView::AdjustFindReplaceDialogPosition() {
    wxFindReplaceDialog* dialog = GetFindReplaceState().dialog;
    wxStyledTextCtrl* stc = GetStc();
    if (!dialog || !stc)
        return;
    const int start = static_cast<int>(Send(SCI_GETSELECTIONSTART));
    const wxPoint client(static_cast<int>(Send(SCI_POINTXFROMPOSITION, 0, start)),
                         static_cast<int>(Send(SCI_POINTYFROMPOSITION, 0, start)));
    const wxPoint pt = stc->ClientToScreen(client);
    wxRect r = dialog->GetScreenRect();
    // The dialog moves only when it covers the selection start.
    if (!r.Contains(pt))
        return;
    // With room above the point, the dialog's bottom goes 20 pixels above it; otherwise it goes 40
    // below the point when it fits on the display, and stays put when it does not.
    if (r.height < pt.y) {
        r.y = pt.y - r.height - 20;
    } else {
        const int screenHeight = wxDisplay(dialog).GetGeometry().GetHeight();
        if (pt.y + r.height < screenHeight)
            r.y = pt.y + 40;
    }
    dialog->Move(r.GetPosition());
}
