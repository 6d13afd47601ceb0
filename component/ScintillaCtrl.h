// CScintillaCtrl: the one door to the editing component.
//
// It owns a wxStyledTextCtrl and sends every message through the component's
// direct function. Messages that the editor adds to the component's set are
// answered here by one dispatcher and never reach the packaged control, whose
// Scintilla already gives several of those numbers other meanings (some of
// them read a pointer from the arguments). Every other number passes through.
//
// Notifications the editor adds arrive as the wx event types declared below,
// raised on the control (they propagate to its parents like the stc events).
#pragma once

#include "component/AutoCompletion.h"
#include "component/DocumentSearch.h"
#include "component/LineFoldData.h"
#include "component/SciMessages.h"

#include <wx/stc/stc.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

class wxWindow;
class wxScrollBar;
class ParentScrollBar;

// Arguments and results of component messages, as Scintilla types them.
using sptr_t = std::intptr_t;
using uptr_t = std::uintptr_t;

// Added message numbers. Several of them are also numbers of the component's
// own messages (ShadowedSciMessage in SciMessages.h): 2062 its fractional
// style size, 2472 its wrap indent mode, 2521-2529 Unicode keys, indicator
// alpha, extra ascent and descent and marker queries, 2530-2539 its margin
// text (2530 is SCI_MARGINSETTEXT), 2540-2547 its annotations, 2600 an
// additional selection colour and 4012 the lexer language. Through
// CScintillaCtrl those numbers always mean the messages below; the
// component's own meanings are refused (see SendMessage).
enum : int {
    SCI_AUTOCSETLISTHEIGHT = 2062,
    SCI_LINEENDSMART = 2472,
    SCI_GETFOLDSTARTPOS = 2521,
    SCI_SETFOLDSTARTPOS = 2522,
    SCI_GETFOLDENDPOS = 2523,
    SCI_SETFOLDENDPOS = 2524,
    SCI_SETPLACEHOLDERMODE = 2525,
    SCI_SETPLACEHOLDERTEXT = 2526,
    SCI_GETFOLDKIND = 2527,
    SCI_SETFOLDKIND = 2528,
    SCI_GETPLACEHOLDERMODE = 2529,
    SCI_BRACEBLOCKSTART = 2530,
    SCI_BRACEBLOCKEND = 2531,
    SCI_BRACEMATCHBACK = 2532,
    SCI_BRACEMATCHFORWARD = 2533,
    SCI_BRACERANGEHIGHLIGHT = 2534,
    SCI_BRACERANGEHIGHLIGHT2 = 2535,
    SCI_GETBRACEHIGHLIGHTSTYLE = 2536,
    SCI_BRACERANGEBADLIGHT = 2537,
    SCI_SETHOTSPOTHOVER = 2538,
    SCI_SETANCHORMODE = 2540,
    SCI_EXPORTRTF = 2541,
    SCI_EXPORTHTML = 2542,
    SCI_EXPORTXML = 2543,
    SCI_STYLESETDEFINED = 2544,
    SCI_COPYRTF = 2545,
    SCI_SETUSERFLAG = 2546,
    SCI_GETUSERFLAG = 2547,
    SCI_SETPARENTSCROLLBARS = 2600,
    SCM_GETSCROLLINFO = 2700,
    SCM_SETSCROLLINFO = 2701,
    SCI_SETRELEASEDOCUMENT = 4012,
};

// Added notification codes (carried by the event types below).
enum : int {
    SCN_AUTOCLISTSIZE = 2061,
    SCN_FOLDHOVER = 2063,
    SCN_BUTTONDOWN = 2529,
};

// Added styles drawn by the brace-range messages.
enum : int {
    STYLE_BRACERANGELIGHT = 134,
    STYLE_BRACERANGEBAD = 135,
};

// Fold kinds written by the folders; they choose the placeholder text.
enum : int {
    FOLDKIND_DEFAULT = 39,
    FOLDKIND_COMMENT = 129,
    FOLDKIND_DOCCOMMENT = 130,
    FOLDKIND_IMPORTS = 131,
    FOLDKIND_CLASS = 132,
    FOLDKIND_METHOD = 133,
    FOLDKIND_MARKUP1 = 137,
    FOLDKIND_MARKUP2 = 138,
};

// Brace predicate of messages 2530-2533 (passed as lParam): takes a style
// number and answers true when a brace in that style is to be ignored.
typedef bool (*BraceStylePredicate)(int style);

// SCN_AUTOCLISTSIZE: GetX()/GetY() = width/height of the list.
wxDECLARE_EVENT(wxEVT_QSCI_AUTOCLISTSIZE, wxStyledTextEvent);
// SCN_FOLDHOVER: GetLine() = fold header under the pointer in a fold margin, -1 none.
wxDECLARE_EVENT(wxEVT_QSCI_FOLDHOVER, wxStyledTextEvent);
// SCN_BUTTONDOWN: raised at every mouse-button press, before the press is handled.
wxDECLARE_EVENT(wxEVT_QSCI_BUTTONDOWN, wxStyledTextEvent);
// Styling-needed while a lexer is set: raised deferred after edits, once the
// lexer has coloured up to GetPosition(). Handlers may edit the text.
wxDECLARE_EVENT(wxEVT_QSCI_STYLENEEDED, wxStyledTextEvent);

// The component's search record: range in, match out.
struct SciTextToFind {
    struct Range {
        long cpMin;
        long cpMax;
    };
    Range chrg;
    const char* lpstrText;
    Range chrgText;
};

class CScintillaCtrl {
public:
    // A message handler for an added number that another part of the
    // component supplies (exporters, RTF copy, auto-completion list height).
    using ExtensionHandler = std::function<sptr_t(CScintillaCtrl&, uptr_t, sptr_t)>;

    CScintillaCtrl();
    ~CScintillaCtrl();   // destroys the control's window if it still exists
    CScintillaCtrl(const CScintillaCtrl&) = delete;
    CScintillaCtrl& operator=(const CScintillaCtrl&) = delete;

    // Creates the component as a child of `parent`; code page 65001 afterwards.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
    bool IsCreated() const { return m_stc != nullptr; }
    wxStyledTextCtrl* GetControl() const { return m_stc; }
    // The wrapper of a control created by Create (null for any other window).
    static CScintillaCtrl* FromControl(const wxWindow* window);

    // The one call for every component message: added numbers are answered by
    // the dispatcher, all others go to the component's direct function.
    sptr_t SendMessage(int msg, uptr_t wParam = 0, sptr_t lParam = 0);
    sptr_t Call(int msg, uptr_t wParam = 0, sptr_t lParam = 0) { return SendMessage(msg, wParam, lParam); }
    // A component message whose number an added message answers would run the
    // added message with arguments meant for another: it is refused (nothing
    // is sent, the result is 0) and asserts in builds that check assertions.
    sptr_t SendMessage(ShadowedSciMessage msg, uptr_t wParam = 0, sptr_t lParam = 0) {
        return RefuseShadowedMessage(msg, wParam, lParam);
    }
    sptr_t Call(ShadowedSciMessage msg, uptr_t wParam = 0, sptr_t lParam = 0) {
        return RefuseShadowedMessage(msg, wParam, lParam);
    }
    static sptr_t RefuseShadowedMessage(ShadowedSciMessage msg, uptr_t wParam, sptr_t lParam);
    // True for every number the dispatcher answers itself.
    static bool IsAddedMessage(int msg);
    // How many times one of those numbers was about to reach the packaged control
    // (as a message or as a key command) and was stopped; always 0 unless some
    // code bypasses the dispatcher.
    static int StoppedAddedNumbers();
    static void SetExtensionHandler(int msg, ExtensionHandler handler);

    // How the component's bytes become the UTF-8 text other programs are
    // offered (the primary selection of a Select All): the editor's one
    // reading of bytes that are no UTF-8. Without one the bytes go as they are.
    using BytesToText = std::function<std::string(const char* bytes, std::size_t length)>;
    static void SetBytesToText(BytesToText convert);
    static std::string TextOfBytes(const char* bytes, std::size_t length);

    // Code page of wide-string conversions (65001 = UTF-8; others are 8-bit
    // code pages such as 1252). SetCodePage also sends SCI_SETCODEPAGE.
    int GetCodePage() const { return m_codePage; }
    void SetCodePage(int codePage);
    std::string WideToCodePage(const wxString& text, int length = -1) const;
    wxString CodePageToWide(const char* text, int length = -1) const;

    // Typed calls.
    void InsertText(int pos, const wxString& text);
    void ReplaceSel(const wxString& text);
    void AutoCSetFillUps(const wxString& chars);
    void SetKeyWords(int set, const wxString& words);
    int ReplaceTarget(const wxString& text, int length = -1);
    int ReplaceTargetRE(const wxString& text, int length = -1);
    int SearchInTarget(const wxString& text, int length = -1);
    wxString GetSelText();
    wxString GetLine(int line);
    int GetCharAt(int pos);          // the byte, sign-extended
    int GetStyleAt(int pos);
    int GetEOLMode();                // 0 CR LF, 1 CR, 2 LF
    int GetLineState(int line);
    int GetLineEndPosition(int line);
    int GetSelectionStart();
    int GetSelectionEnd();
    int GetLength();
    int GetLineCount();
    int LineFromPosition(int pos);
    int PositionFromLine(int line);
    int GetCurrentPos();
    void SetSel(int start, int end);
    void SetText(const std::string& bytes);   // bytes in the control's code page
    void SetText(const wxString& text);
    wxString GetText();

    // Raw bytes of the document, for saving and searching (no conversion).
    // The pointers stay valid until the next change of the text.
    const char* GetCharacterPointer();
    const char* GetRangePointer(int pos, int length);
    std::string GetTextBytes();
    std::string GetTextRangeBytes(int start, int end);
    void AddTextBytes(const char* data, int length);

    // Replaces [start, end) of the document by `length` bytes of `text` for a
    // command that changes much text at once (Replace All, the whole-document
    // conversions). The component's own notification of a change carries the
    // whole deleted and inserted text, which wx turns into strings that nothing
    // reads: for megabytes that is most of the command's time. So the
    // component's insert and delete notifications are held back in every
    // control showing the document, and the change is reported to the
    // controls' handlers here instead, as the component reports it (before
    // and after the deletion, before and after the insertion), without the
    // text. The fold store, the views' edit logs, bookmarks and modified state
    // follow those reports as they follow typing; markers stay with their
    // lines as the component keeps them. The caller groups its replacements
    // into one undo action. Returns false when the document refused the change
    // (read-only).
    bool BulkReplace(int start, int end, const char* text, std::size_t length);

    // Per-line fold data of the current document (shared by every control that
    // shows it). Folders write here after styling; writers are bounded by the
    // document's line count.
    component::LineFoldData& FoldData();
    int SetFoldKind(int line, int kind);
    int SetFoldStartPos(int line, int pos);
    int SetFoldEndPos(int line, int pos, int key);
    void ClearFoldData(int firstLine, int lastLine);

    // Searching the document: the bytes as a search source (valid until the
    // next change of the text) and the document's searcher, which keeps the
    // last regular-expression match for substitutions. SCI_FINDTEXT,
    // SCI_SEARCHINTARGET, SCI_SEARCHNEXT/PREV and SCI_REPLACETARGETRE all run
    // through it.
    component::ByteSource GetByteSource();
    component::DocumentSearch& GetDocumentSearch();
    // Searches from minPos towards maxPos (backward when maxPos < minPos) with
    // the component's search flags; returns the position or -1.
    int FindText(int minPos, int maxPos, const std::string& text, int flags, int* matchLength = nullptr);
    // Expands a replacement against the last regular-expression match.
    std::string SubstituteByPosition(const std::string& replacement);

    // Added per-control state.
    bool GetPlaceholderMode() const { return m_placeholderMode; }
    // Text of a fold kind (FOLDKIND_*); empty for a kind without text.
    std::string GetPlaceholderText(int kind) const;
    bool HasPlaceholderText(int kind) const;
    bool GetAnchorMode() const { return m_anchorMode; }
    bool GetHotspotHover() const { return m_hotspotHover; }
    bool GetReleaseDocument() const { return m_releaseDocument; }
    bool GetParentScrollBars() const { return m_parentScrollBars; }
    // The host's bar the control uses in one direction while parent-owned scroll
    // bars are on (null without a host); a bar going away is dropped first.
    ParentScrollBar* GetParentScrollBar(bool vertical) const;
    void DropParentScrollBar(wxScrollBar* bar);
    bool IsStyleDefined(int style) const;
    int GetAutoCListHeight() const { return m_autoCListHeight; }
    int GetHoveredFoldHeader() const { return m_hoveredFoldHeader; }
    // Brace highlight state: range mode, the two ranges, the match style.
    bool GetBraceRangeMode() const { return m_braceRangeMode; }
    void GetBraceRanges(int& start1, int& end1, int& start2, int& end2) const;

    // Styles shown only now and then (a highlighted or unmatched brace, a call
    // tip) may keep the default style's font until they are first needed: the
    // component loads the font of every style, shown or not, at its first paint,
    // a few milliseconds for each font it has not loaded yet. A style is held
    // only when its own font has the default style's face, slant and character
    // set and is no larger, so holding it changes no line height. Its own font
    // comes back before a brace is highlighted, a call tip shows, or the font of
    // the style is read or set through this door.
    void HoldRarelyShownFonts(std::initializer_list<int> styles);
    void ReleaseHeldFonts();
    bool HasHeldFonts() const;

    // Raises one of the added notifications on the control (for the parts of
    // the component that detect them, e.g. the auto-completion list).
    void RaiseNotification(const wxEventType& type, int position = 0, int line = 0, int x = 0, int y = 0);

    // ---- auto-completion and user lists ----------------------------------------
    // The lists this control shows in place of the packaged control's own
    // (null before Create).
    AutoCompletion* GetAutoCompletion() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    wxStyledTextCtrl* m_stc = nullptr;
    using DirectFunction = sptr_t (*)(sptr_t, unsigned int, uptr_t, sptr_t);
    DirectFunction m_direct = nullptr;
    sptr_t m_directPtr = 0;
    int m_codePage = 65001;

    bool m_placeholderMode = false;
    bool m_anchorMode = false;
    bool m_hotspotHover = true;
    bool m_releaseDocument = true;
    bool m_parentScrollBars = false;
    bool m_userFlag = false;
    bool m_braceRangeMode = false;
    int m_braceStart1 = -1, m_braceEnd1 = -1, m_braceStart2 = -1, m_braceEnd2 = -1;
    int m_braceMatchStyle = 35;
    int m_autoCListHeight = 0, m_autoCListHeightStored = 0;
    int m_hoveredFoldHeader = -1;
    int m_searchAnchor = 0;

    friend struct CScintillaCtrlAccess;
    friend class AutoCompletion;
    sptr_t Direct(int msg, uptr_t wParam = 0, sptr_t lParam = 0);
    sptr_t Dispatch(int msg, uptr_t wParam, sptr_t lParam, bool& handled);
    void OnWindowDestroyed();
    void SetParentScrollBars(bool on);
    void DetachParentScrollBars();
    bool NeedsHeldFonts(int msg, uptr_t wParam, sptr_t lParam) const;
};

// Helpers over a control used by the view commands.
int FindMatchingBraceOnLine(CScintillaCtrl& ctrl, int pos);
int EnsureStyledToLine(CScintillaCtrl& ctrl, int line);
int GetSelectionEndLine(CScintillaCtrl& ctrl);
int GetLineFoldDepth(CScintillaCtrl& ctrl, int line);
// `javaImports`: the document is Java, whose import lines (line state 100) form
// one block like a comment.
int GetReindentLevel(CScintillaCtrl& ctrl, int line, int commentStyleA, int commentStyleB, bool javaImports);

// Fold queries over the fold levels (bits 0-11 the level at the line start,
// 0x1000 white, 0x2000 header, bits 16 and up the level at the line end) and
// the per-line fold data.
// Last line of the block that lineParent heads. level -1 takes the line's
// own; styleAhead styles the text ahead in steps of 20 lines; includeFoldEnd
// counts a line that closes the block and opens the next (an else line).
int GetLastChild(CScintillaCtrl& ctrl, int lineParent, int level, bool styleAhead, bool includeFoldEnd);
// True when the line starts at a lower level than the previous line ended.
bool IsFoldEndLine(CScintillaCtrl& ctrl, int line);
// The header of the collapsed fold that hides pos, or -1.
int GetFoldHeaderForPosition(CScintillaCtrl& ctrl, int pos);
