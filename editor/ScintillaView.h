// CScintillaView: the document view that hosts one editing component.
//
// It creates the control, routes the control's notifications to one overridable
// operation each, carries the standard Edit commands with their enable rules,
// the base load and save of plain bytes, and the find/replace primitives with
// the find state that all views share. The editor views derive from it.
#pragma once

#include "component/ScintillaCtrl.h"

#include <wx/docview.h>

#include <functional>
#include <string>
#include <vector>

class wxFindReplaceDialog;
class CScintillaView;

// Search flags as the component takes them.
enum : int {
    QFIND_WHOLEWORD = 2,
    QFIND_MATCHCASE = 4,
    QFIND_WORDSTART = 0x00100000,
    QFIND_REGEXP = 0x00200000,
};

// Flag bit that a find/replace dialog adds to its event flags (beside wxFR_DOWN,
// wxFR_WHOLEWORD, wxFR_MATCHCASE) when its regular-expression box is checked.
enum : int { QFR_REGULAREXPRESSION = 0x100 };

// The find/replace state shared by every view of the process.
struct FindReplaceState {
    wxFindReplaceDialog* dialog = nullptr;   // the modeless dialog, when open
    bool findOnly = true;
    wxString findText;
    wxString replaceText;
    bool matchCase = false;
    bool searchDown = true;
    bool wholeWord = false;
    bool regularExpression = false;
};
FindReplaceState& GetFindReplaceState();

class CScintillaView : public wxView {
    wxDECLARE_DYNAMIC_CLASS(CScintillaView);

public:
    // Framework command ids of the Edit commands. The view also answers the
    // wx standard ids (wxID_UNDO, wxID_CUT, ..., wxID_FIND, wxID_REPLACE).
    enum : int {
        ID_EDIT_CLEAR = 57632,
        ID_EDIT_COPY = 57634,
        ID_EDIT_CUT = 57635,
        ID_EDIT_FIND = 57636,
        ID_EDIT_PASTE = 57637,
        ID_EDIT_REPEAT = 57640,
        ID_EDIT_REPLACE = 57641,
        ID_EDIT_SELECT_ALL = 57642,
        ID_EDIT_UNDO = 57643,
        ID_EDIT_REDO = 57644,
    };

    CScintillaView();
    ~CScintillaView() override;

    CScintillaCtrl& GetCtrl() { return m_ctrl; }
    wxStyledTextCtrl* GetStc() const { return m_ctrl.GetControl(); }
    // Shorthand for GetCtrl().SendMessage.
    sptr_t Send(int msg, uptr_t wParam = 0, sptr_t lParam = 0) { return m_ctrl.SendMessage(msg, wParam, lParam); }
    sptr_t Send(ShadowedSciMessage msg, uptr_t wParam = 0, sptr_t lParam = 0) {
        return m_ctrl.SendMessage(msg, wParam, lParam);   // refused
    }

    // The window that hosts the control. The main frame installs a factory
    // that makes the document's child frame, calls SetFrame on the view and
    // returns the window that is to hold the control (the frame itself or a
    // pane inside it). Without a factory a plain child frame is made.
    using FrameFactory = std::function<wxWindow*(CScintillaView& view, wxDocument* doc, long flags)>;
    static void SetFrameFactory(FrameFactory factory);

    bool OnCreate(wxDocument* doc, long flags) override;
    // Creates the control as a child of `parent`, sized to fill it, and binds
    // the notifications. Fails when the control cannot be created.
    bool CreateControl(wxWindow* parent);
    void OnDraw(wxDC*) override {}
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    bool OnClose(bool deleteWindow) override;

    // Edit commands: id is one of the ID_EDIT_* numbers or the matching wx id.
    virtual bool IsEditCommandEnabled(int id);
    bool DoEditCommand(int id);
    virtual void Cut();
    virtual void Copy();
    virtual void ClearContents();

    // Base load and save of the document's bytes, without encodings. Errors
    // name the file and the cause.
    virtual bool LoadFile(const wxString& path, wxString* error = nullptr);
    virtual bool SaveFile(const wxString& path, wxString* error = nullptr);
    bool GetUseReadOnlyAttribute() const { return m_useReadOnlyAttribute; }
    void SetUseReadOnlyAttribute(bool on) { m_useReadOnlyAttribute = on; }

    // Find and replace.
    virtual void OnFindNext(const wxString& text, bool down, bool matchCase, bool wholeWord, bool regularExpression);
    virtual void OnTextNotFound();
    virtual bool FindText(const wxString& text, bool down, bool matchCase, bool wholeWord, bool regularExpression);
    virtual void OnEditFindReplace(bool findOnly);
    virtual bool FindTextSimple(const wxString& text, bool down, bool matchCase, bool wholeWord, bool regularExpression);
    virtual void OnReplaceSel(const wxString& text, bool down, bool matchCase, bool wholeWord, bool regularExpression,
                              const wxString& replaceText);
    // Returns the number of replacements.
    virtual int OnReplaceAll(const wxString& text, const wxString& replaceText, bool matchCase, bool wholeWord,
                             bool regularExpression);
    virtual bool SameAsSelected(const wxString& text, bool matchCase, bool wholeWord, bool regularExpression);
    // Searches `text` (bytes of the control's code page) from start towards
    // end (end < start searches backward) and selects the match. Returns the
    // match position or -1.
    virtual int FindAndSelect(int flags, int start, int end, const std::string& text);
    virtual void AdjustFindReplaceDialogPosition();
    // The find/replace dialog itself belongs to the search dialogs; until one
    // is installed this opens nothing and only prepares the find state.
    using FindDialogFactory = std::function<wxFindReplaceDialog*(CScintillaView& view, bool findOnly)>;
    static void SetFindDialogFactory(FindDialogFactory factory);
    // The main window's own Search dialog takes the Find and Replace commands
    // instead of a stock dialog once it installs its opener.
    using FindDialogOpener = std::function<void(CScintillaView& view, bool findOnly)>;
    static void SetFindDialogOpener(FindDialogOpener opener);
    virtual wxFindReplaceDialog* CreateFindReplaceDialog(bool findOnly);
    // The find text that opening the dialog offers: the selection when it is
    // one line, else the shared state's.
    wxString InitialFindText();

    // Notifications of the control, one operation each (the base does nothing
    // except OnMarginClick, which toggles the fold of the clicked line).
    // OnStyleNeeded runs after every edit, once the lexer has coloured the
    // text up to event.GetPosition(); its handlers may edit the text.
    virtual void OnStyleNeeded(wxStyledTextEvent&) {}
    virtual void OnCharAdded(wxStyledTextEvent&) {}
    virtual void OnSavePointReached(wxStyledTextEvent&) {}
    virtual void OnSavePointLeft(wxStyledTextEvent&) {}
    virtual void OnModifyAttemptRO(wxStyledTextEvent&) {}
    virtual void OnDoubleClick(wxStyledTextEvent&) {}
    virtual void OnUpdateUI(wxStyledTextEvent&) {}
    virtual void OnModified(wxStyledTextEvent&) {}
    virtual void OnMacroRecord(wxStyledTextEvent&) {}
    virtual void OnMarginClick(wxStyledTextEvent& event);
    virtual void OnNeedShown(wxStyledTextEvent&) {}
    virtual void OnPainted(wxStyledTextEvent&) {}
    virtual void OnUserListSelection(wxStyledTextEvent&) {}
    virtual void OnDwellStart(wxStyledTextEvent&) {}
    virtual void OnDwellEnd(wxStyledTextEvent&) {}
    virtual void OnZoom(wxStyledTextEvent&) {}
    virtual void OnHotSpotClick(wxStyledTextEvent&) {}
    virtual void OnHotSpotDoubleClick(wxStyledTextEvent&) {}
    virtual void OnCallTipClick(wxStyledTextEvent&) {}
    virtual void OnAutoCSelection(wxStyledTextEvent&) {}
    // The added notifications.
    virtual void OnAutoCListSize(wxStyledTextEvent&) {}
    virtual void OnFoldHover(wxStyledTextEvent&) {}
    virtual void OnButtonDown(wxStyledTextEvent&) {}
    // Text changed, focus gained, focus lost.
    virtual void OnSciChange() {}
    virtual void OnSciSetFocus() {}
    virtual void OnSciKillFocus() {}
    // Runs once the control exists (end of CreateControl), for hooks on it.
    virtual void OnControlCreated() {}

protected:
    // The bytes a cut or copy takes, as the component would put them on the
    // clipboard: the whole caret line with its line end when `wholeLine`, else
    // the selection (a rectangular one row by row, each with a line end).
    std::string BytesToBeCopied(bool wholeLine);
    // Puts the text of the bytes a cut or copy takes on the system clipboard
    // (bytes that are no UTF-8 as ComponentBytesToText gives them) and sets
    // `copied` to that text. A cut removes the bytes only once the clipboard
    // holds their text. False, with a message and the text left in place, when
    // the clipboard did not take it; false without one when there is nothing
    // to take.
    bool CopyToClipboard(bool wholeLine, bool cut, wxString* copied = nullptr);

    // Printing state kept by the base for the printing operations.
    std::vector<int> m_pageStarts;
    wxRect m_printMargins;
    bool m_printHeader = true;
    bool m_printFooter = true;
    bool m_metricUnits = true;
    bool m_persistMargins = true;

private:
    void BindNotifications();
    void OnMenuCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void CloseFindDialogIfLast();
    // Search over the text without touching the selection; returns the match
    // start and sets its end, or -1.
    int SearchBytes(int flags, int start, int end, const std::string& text, int& matchEnd);

    // Declared before the control so that it is still readable while the
    // control's window is being destroyed.
    bool m_live = true;
    CScintillaCtrl m_ctrl;
    bool m_useReadOnlyAttribute = true;
};
