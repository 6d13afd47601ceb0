/*
 * Wraps a packaged wxStyledTextCtrl as CScintillaCtrl: SendMessage hands each message to Dispatch,
 * which answers the wrapper's own messages (fold data, placeholders, brace ranges, search, the
 * caret commands it runs itself) and notes some of the component's before the direct function gets
 * the rest. A handler pushed in front of the control sees key, mouse, destroy and modification
 * events first. Fold data and search state live in one DocStore per document, kept by a registry
 * and shared by every control showing it; only the first control attached applies edits to it.
 * Text crosses as UTF-8 or through cached single-byte code page tables.
 */
#include "component/ScintillaCtrl.h"
#include "component/ParentScrollBar.h"
#include "component/Placeholders.h"
#include "controls/ThemeAttributes.h"
#include "platform/Clipboard.h"

#include <wx/strconv.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

// Notification types that RaiseNotification sends through the packaged control's handlers: fold
// hover carries the hovered header line, or -1 once the pointer leaves; button down goes out on
// each press the pushed handler sees; style needed carries the position that styling must reach.
wxDEFINE_EVENT(wxEVT_QSCI_AUTOCLISTSIZE, wxStyledTextEvent);
wxDEFINE_EVENT(wxEVT_QSCI_FOLDHOVER, wxStyledTextEvent);
wxDEFINE_EVENT(wxEVT_QSCI_BUTTONDOWN, wxStyledTextEvent);
wxDEFINE_EVENT(wxEVT_QSCI_STYLENEEDED, wxStyledTextEvent);

// The packaged control, except that a press it handles while keepFocus is set
// leaves the keyboard focus where it was (a left click with Ctrl held), and
// that its paints do not look the theme up each time.
class FocusKeepingStc : public ThemeAttributes<wxStyledTextCtrl> {
public:
    // While keepFocus is set, as PressKeepingFocus does around a press, focus requests are
    // dropped; at any other time they reach the control.
    void SetFocus() override {
        if (!keepFocus)
            wxStyledTextCtrl::SetFocus();
    }
    // The control's own handling of a press, with its focus call refused.
    void PressKeepingFocus(wxMouseEvent& e) {
        // The event is processed on the window itself, which sits behind the pushed handler in its
        // chain, so the press reaches the control's own handlers without passing OnMouseDown
        // again; keepFocus is cleared as soon as they return.
        keepFocus = true;
        ProcessEventLocally(e);
        keepFocus = false;
    }
    bool keepFocus = false;

    // While held, a request to redraw the whole window is counted instead of
    // made; requests for a part of it go through.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override {
        // A request counts as full when it names no rectangle or one that covers the whole client
        // area: for a client size of 800x600, a rectangle at 0,0 of 800x600 or larger is held,
        // while one of 800x20 is drawn at once.
        if (holdFullRefresh && (!rect || rect->Contains(wxRect(GetClientSize())))) {
            ++fullRefreshesHeld;
            return;
        }
        wxStyledTextCtrl::Refresh(eraseBackground, rect);
    }
    // RunStyleNeeded sets this around SCI_COLOURISE and reads fullRefreshesHeld afterwards to
    // decide whether one full redraw is still owed.
    bool holdFullRefresh = false;
    int fullRefreshesHeld = 0;
};


namespace {

// The component's key codes of Home and End (its SCK_HOME and SCK_END).
enum : int {
    // Both serve as key codes in the default ownKeys map.
    kKeyHome = 304, kKeyEnd = 305,
};

// Fold level flag of a blank line; GetLastChild counts such lines into the fold above them
// whatever their level number.
constexpr int kFoldLevelWhite = 0x1000;

// Modification type bits: OnModified reacts to the insert and delete bits, and BulkReplace builds
// its notifications from all five through Report.
constexpr int kModInsertText = 0x1;
constexpr int kModDeleteText = 0x2;
constexpr int kPerformedUser = 0x10;
constexpr int kModBeforeInsert = 0x400;
constexpr int kModBeforeDelete = 0x800;
// A margin whose marker mask has any of these bits counts as a fold margin in FoldHeaderAt and
// UpdateMarginCursor.
constexpr int kFoldMarginMask = static_cast<int>(0xFF400000u);
// A fold level is read as a header flag plus a level number in its low 12 bits; depths elsewhere
// are that number minus 1024.
constexpr int kFoldLevelHeader = 0x2000;
constexpr int kFoldLevelNumber = 0x0FFF;
// Indicator numbers that SetBraceRange fills for the first and the second brace range.
constexpr int kBraceRangeIndicator1 = 10;
constexpr int kBraceRangeIndicator2 = 11;

// Process-wide table of message handlers, keyed by message number and shared by every control;
// Dispatch's extension call looks a message up here and answers 0 when none is set.
std::map<int, CScintillaCtrl::ExtensionHandler>& ExtensionHandlers() {
    static std::map<int, CScintillaCtrl::ExtensionHandler> handlers;
    return handlers;
}

// Decodes UTF-8; every byte that does not start a valid sequence becomes U+FFFD.
wxString DecodeUtf8Lenient(const char* text, std::size_t len) {
    std::wstring out;
    out.reserve(len);
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < len) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<wchar_t>(c));
            ++i;
            continue;
        }
        // Lead bytes C2-DF, E0-EF and F0-F4 open sequences of 2, 3 and 4 bytes; C0, C1, F5-FF and
        // a stray continuation byte leave n at 0 and are replaced.
        int n = 0;
        unsigned int cp = 0, min = 0;
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; min = 0x80; }
        else if (c >= 0xE0 && c <= 0xEF) { n = 2; cp = c & 0x0F; min = 0x800; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; min = 0x10000; }
        bool ok = n > 0;
        if (ok) {
            for (int k = 1; k <= n; ++k) {
                // A sequence cut off by the end of the text or broken by a byte that is not a
                // continuation fails; only its lead byte is replaced, and the byte after it is
                // read again as a possible start.
                if (i + static_cast<std::size_t>(k) >= len || (s[i + k] & 0xC0) != 0x80) { ok = false; break; }
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
        }
        // Overlong forms, values past U+10FFFF and surrogates fail as well: E0 80 80 builds 0,
        // below the minimum 0x800, so it yields three U+FFFD, one per byte.
        if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            ok = false;
        if (!ok) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        // A valid sequence adds one character and skips its lead byte and all n continuation
        // bytes.
        out.push_back(static_cast<wchar_t>(cp));
        i += static_cast<std::size_t>(n) + 1;
    }
    return wxString(out);
}

// The characters of an 8-bit code page, both ways. A byte that the code page
// leaves undefined keeps its value as a character (as the Windows conversion
// does), so every byte converts back to itself.
struct CodePageTable {
    // Indexed by byte value; entry 0 is always character 0, since byte 0 converts to no text and
    // keeps its own value.
    wchar_t toWide[256];
    // Character back to byte, for WideToCodePage; a character missing here has no byte in the code
    // page.
    std::map<wchar_t, char> toByte;
};

// Tables are built once per code page and kept for the process; std::map keeps references to its
// elements stable, so a returned table stays valid while other code pages are added.
const CodePageTable& TableFor(int codePage) {
    static std::map<int, CodePageTable> tables;
    auto it = tables.find(codePage);
    if (it != tables.end())
        return it->second;
    CodePageTable& t = tables[codePage];
    // Converter named after the Windows code page, such as "windows-1252" for 1252.
    wxCSConv conv(wxString::Format("windows-%d", codePage));
    for (int b = 0; b < 256; ++b) {
        const char byte[2] = {static_cast<char>(b), 0};
        const wxString one = b == 0 ? wxString() : wxString(byte, conv, 1);
        wchar_t ch = static_cast<wchar_t>(b);
        // A byte counts as undefined when the converter gives no single character, or gives '?'
        // for a byte other than '?'; such a byte keeps its own value as its character.
        if (one.length() == 1 && (one[0] != '?' || b == '?'))
            ch = static_cast<wchar_t>(one[0].GetValue());
        t.toWide[b] = ch;
    }
    // Filled from 255 down, so when several bytes give one character the lowest of them is written
    // last and wins.
    for (int b = 255; b >= 0; --b)
        t.toByte[t.toWide[b]] = static_cast<char>(b);
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// Per-document fold stores. A store lives as long as some control shows its
// document or the document holds a reference taken through this wrapper, so a
// document address that Scintilla frees and reuses never finds stale data.

namespace {

// Fold data and search state of one document, held by shared_ptr from every control showing it and
// from the counted references in the registry.
struct DocStore {
    component::LineFoldData data;
    component::DocumentSearch search;
    std::vector<CScintillaCtrl*> views;   // the first one follows the edits
};

// live maps a document address to its store without keeping it alive; refs keeps a store alive
// together with the count of references taken through this wrapper.
struct DocRegistry {
    std::map<sptr_t, std::weak_ptr<DocStore>> live;
    std::map<sptr_t, std::pair<std::shared_ptr<DocStore>, int>> refs;

    // An expired entry found here is erased, so a freed address reused for a new document starts
    // with an empty store.
    std::shared_ptr<DocStore> Find(sptr_t doc) {
        auto it = live.find(doc);
        if (it == live.end())
            return nullptr;
        auto sp = it->second.lock();
        if (!sp)
            live.erase(it);
        return sp;
    }
    // Only a store nobody holds is replaced; a live one is shared.
    std::shared_ptr<DocStore> FindOrCreate(sptr_t doc) {
        auto sp = Find(doc);
        if (!sp) {
            sp = std::make_shared<DocStore>();
            live[doc] = sp;
        }
        return sp;
    }
    // Each reference raises the count by one; the stored pointer is replaced by the one given,
    // which the callers take from Find or a fresh store.
    void AddRef(sptr_t doc, std::shared_ptr<DocStore> store) {
        auto& entry = refs[doc];
        entry.first = std::move(store);
        ++entry.second;
    }
    // A release that finds no entry does nothing; the last one drops the strong reference and then
    // the live entry, unless a control still shows the document.
    void Release(sptr_t doc) {
        auto it = refs.find(doc);
        if (it != refs.end() && --it->second.second <= 0) {
            refs.erase(it);
            ForgetIfUnused(doc);
        }
    }
    // The entry of a document nobody holds any more goes at once: each entry
    // keeps its store's memory, and documents come and go by the thousand.
    void ForgetIfUnused(sptr_t doc) {
        auto it = live.find(doc);
        if (it != live.end() && it->second.expired())
            live.erase(it);
    }
};

// Single registry shared by every control in the process.
DocRegistry& Registry() {
    static DocRegistry registry;
    return registry;
}

}  // namespace

// The event handler pushed onto the control: it sees key, mouse and
// modification events before the control's own handlers and anyone's Bind.
class ScintillaCtrlHandler : public wxEvtHandler {
public:
    explicit ScintillaCtrlHandler(CScintillaCtrl* owner) : m_owner(owner) {}
    // The wrapper this handler belongs to, read back by FromControl.
    CScintillaCtrl* m_owner;
};

struct CScintillaCtrl::Impl {
    // Owned by the wrapper: removed from the control in OnWindowDestroyed and deleted in the
    // destructor.
    ScintillaCtrlHandler* handler = nullptr;
    // Store of the document in doc; empty before Attach and after Detach.
    std::shared_ptr<DocStore> store;
    sptr_t doc = 0;
    // The mask the user of the control asked for; the mask given to the component always has the
    // insert and delete bits too, so the fold stores follow every edit.
    int userModMask = 0x7FFFF;   // SC_MODEVENTMASKALL of the packaged control
    // Set and cleared by SCI_STARTRECORD and SCI_STOPRECORD; RecordCommand and the smart line end
    // report to the macro only while it is set.
    bool recording = false;
    // True from ScheduleStyleNeeded until RunStyleNeeded runs, so a burst of edits queues one
    // styling pass.
    bool styleNeededPending = false;
    // One slot per fold kind, as KindSlot numbers them; the two last slots start without text, so
    // HasPlaceholderText is false for them until SCI_SETPLACEHOLDERTEXT sets one.
    bool hasPlaceholder[8] = {true, true, true, true, true, true, false, false};
    std::string placeholder[8] = {"...", "Comment", "Doc Comment", "imports", "class", "method", "", ""};
    // Set per style through SCI_STYLESETDEFINED and read by IsStyleDefined; every style starts
    // undefined.
    std::vector<bool> styleDefined = std::vector<bool>(256, false);
    // Styles set as hotspots. The packaged control gets the attribute only while
    // Ctrl is held, so that text reacts as a link only then.
    std::vector<bool> hotspotStyles = std::vector<bool>(256, false);
    // Whether the hotspot attribute is given to the component now; ShowHotspots keeps it in step
    // with Ctrl.
    bool hotspotsShown = false;
    // Keys bound to the key commands this wrapper runs itself (the changed line
    // end and home, the smart line end), as key code + (modifiers << 16). The
    // packaged control's own key map keeps every other binding.
    std::map<int, int> ownKeys = {{kKeyEnd, SCI_LINEEND},
                                  {kKeyHome, SCI_VCHOME},
                                  {'A' + (2 << 16), SCI_SELECTALL},
                                  {kKeyHome + (3 << 16), SCI_DOCUMENTSTARTEXTEND},
                                  {kKeyEnd + (3 << 16), SCI_DOCUMENTENDEXTEND}};
    // Bars of the host window while parent-owned scroll bars are on.
    ParentScrollBar* vbar = nullptr;
    // Both are null while the control uses its own bars; SetParentScrollBars sets them and
    // DropParentScrollBar clears each.
    ParentScrollBar* hbar = nullptr;
    // Auto-completion and user lists, created in Create; it answers list messages in Dispatch
    // before the component can see them.
    std::unique_ptr<AutoCompletion> autoc;
    // Styles keeping the default style's font for now, with their own size and
    // weight (see HoldRarelyShownFonts).
    struct HeldFont {
        int style;
        // The size and weight the style had before it was held; ReleaseHeldFonts gives them back.
        int sizeFractional;
        int weight;
    };
    // Empty while no style is held; Dispatch releases every held font before a message that would
    // show or touch one.
    std::vector<HeldFont> heldFonts;

    // Maps a fold kind to its slot in hasPlaceholder and placeholder; any other kind gives -1, for
    // which no text is stored, read or set.
    static int KindSlot(int kind) {
        switch (kind) {
        case FOLDKIND_DEFAULT: return 0;
        case FOLDKIND_COMMENT: return 1;
        case FOLDKIND_DOCCOMMENT: return 2;
        case FOLDKIND_IMPORTS: return 3;
        case FOLDKIND_CLASS: return 4;
        case FOLDKIND_METHOD: return 5;
        case FOLDKIND_MARKUP1: return 6;
        case FOLDKIND_MARKUP2: return 7;
        default: return -1;
        }
    }
};

// Static helpers with the wrapper's private state in reach; the event handlers, key commands and
// fold toggling of the wrapper run here.
struct CScintillaCtrlAccess {
    // Ties the control to the store of the document it shows now; calling it again while that
    // document stays is a no-op, so callers run it before each use of the store.
    static void Attach(CScintillaCtrl& c) {
        auto& impl = *c.m_impl;
        const sptr_t doc = c.Direct(SCI_GETDOCPOINTER);
        if (impl.store && impl.doc == doc)
            return;
        // The control leaves the views of its previous document before it joins the new one.
        Detach(c);
        impl.doc = doc;
        impl.store = Registry().FindOrCreate(doc);
        // Appended, so the first control attached to a document stays its primary one.
        impl.store->views.push_back(&c);
    }
    // When the store goes with this control, ForgetIfUnused drops the registry entry at once.
    static void Detach(CScintillaCtrl& c) {
        auto& impl = *c.m_impl;
        if (impl.store) {
            auto& v = impl.store->views;
            v.erase(std::remove(v.begin(), v.end(), &c), v.end());
        }
        impl.store.reset();
        if (impl.doc)
            Registry().ForgetIfUnused(impl.doc);
        impl.doc = 0;
    }
    // Only the primary control applies edits to the shared fold data, since every control of the
    // document gets each modification.
    static bool IsPrimary(CScintillaCtrl& c) {
        auto& impl = *c.m_impl;
        return impl.store && !impl.store->views.empty() && impl.store->views.front() == &c;
    }
    static void OnModified(CScintillaCtrl& c, wxStyledTextEvent& e);
    static std::vector<CScintillaCtrl*> DocumentControls(CScintillaCtrl& c);
    static void HoldTextNotifications(CScintillaCtrl& c, bool hold);
    static void Report(CScintillaCtrl& c, int type, int position, int length, int linesAdded);
    static void OnMouseDown(CScintillaCtrl& c, wxMouseEvent& e);
    static void OnMouseMove(CScintillaCtrl& c, wxMouseEvent& e);
    static void OnMouseLeave(CScintillaCtrl& c, wxMouseEvent& e);
    static void ScheduleStyleNeeded(CScintillaCtrl& c);
    static void RunStyleNeeded(CScintillaCtrl& c);
    static int FoldHeaderAt(CScintillaCtrl& c, int x, int y);
    static int BraceMatchByPredicate(CScintillaCtrl& c, int pos, bool forward, bool returnOther,
                                     BraceStylePredicate pred);
    static void SetBraceRange(CScintillaCtrl& c, int which, int start, int end, int style);
    static void SetHoveredFoldHeader(CScintillaCtrl& c, int line);
    static void OnKeyDown(CScintillaCtrl& c, wxKeyEvent& e);
    static void OnHotspotClick(CScintillaCtrl& c, wxStyledTextEvent& e);
    static void OnKeyUp(CScintillaCtrl& c, wxKeyEvent& e);
    static void ShowHotspots(CScintillaCtrl& c, bool show);
    static int Level(CScintillaCtrl& c, int line);
    static bool IsCollapsedHeader(CScintillaCtrl& c, int line);
    static void MoveCaret(CScintillaCtrl& c, int pos);
    static void LineEnd(CScintillaCtrl& c);
    static void VCHome(CScintillaCtrl& c);
    static void LineEndSmart(CScintillaCtrl& c);
    static void SelectOffered(CScintillaCtrl& c, int anchor, int caret, bool scroll);
    static void RecordCommand(CScintillaCtrl& c, int msg);
    static void BackspaceOpensFold(CScintillaCtrl& c);
    static void ToggleContraction(CScintillaCtrl& c, int line);
    static void Expand(CScintillaCtrl& c, int& line, bool doExpand);
    static void UpdateMarginCursor(CScintillaCtrl& c, int x, int y);
    static void EnsureLineVisible(CScintillaCtrl& c, int line);
};

// Lines outside the document read as level 1024 with no flags, which ends the walks that run past
// the last line.
int CScintillaCtrlAccess::Level(CScintillaCtrl& c, int line) {
    if (line < 0 || line >= static_cast<int>(c.Direct(SCI_GETLINECOUNT)))
        return 1024;
    return static_cast<int>(c.Direct(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}

// False for line -1, which GetFoldHeaderForPosition returns when there is no header.
bool CScintillaCtrlAccess::IsCollapsedHeader(CScintillaCtrl& c, int line) {
    return line >= 0 && (Level(c, line) & kFoldLevelHeader) && !c.Direct(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line));
}

// SCI_CHOOSECARETX makes later up and down moves keep this column.
void CScintillaCtrlAccess::MoveCaret(CScintillaCtrl& c, int pos) {
    c.Direct(SCI_GOTOPOS, static_cast<uptr_t>(pos));
    c.Direct(SCI_CHOOSECARETX);
}

void CScintillaCtrlAccess::LineEnd(CScintillaCtrl& c) {
    const int line = c.LineFromPosition(c.GetCurrentPos());
    int target = line;
    if (IsCollapsedHeader(c, line)) {
        // The end of the last line the collapsed fold hides.
        const int own = Level(c, line) & kFoldLevelNumber;
        target = line + 1;
        while ((Level(c, target) & kFoldLevelNumber) > own)
            ++target;
        --target;
    }
    MoveCaret(c, c.GetLineEndPosition(target));
}

void CScintillaCtrlAccess::VCHome(CScintillaCtrl& c) {
    // The header of the fold that holds the caret: when it is collapsed the caret is in its hidden
    // text and goes to the header's indentation; otherwise the component's own command runs.
    const int header = GetFoldHeaderForPosition(c, c.GetCurrentPos());
    if (IsCollapsedHeader(c, header)) {
        MoveCaret(c, static_cast<int>(c.Direct(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(header))));
        return;
    }
    c.Direct(SCI_VCHOME);
}

// Selects anchor..caret without the packaged control copying the whole text into
// the primary selection at once (it does so at every change of a selection:
// over a second and hundreds of megabytes for a large document). The primary
// selection is offered instead, and made only when another program asks.
void CScintillaCtrlAccess::SelectOffered(CScintillaCtrl& c, int anchor, int caret, bool scroll) {
    // An empty selection at the caret removes any existing selection; selection 0 then gets its
    // anchor and caret one by one.
    c.Direct(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(caret));
    c.Direct(SCI_SETSELECTIONNANCHOR, 0, anchor);
    c.Direct(SCI_SETSELECTIONNCARET, 0, caret);
    c.Direct(SCI_CHOOSECARETX);
    if (scroll)
        c.Direct(SCI_SCROLLCARET);
    // Offered only for a non-empty selection; the callback reads the selection when another
    // program asks, so it gives the selection as it is then, and empty text once the control is
    // gone.
    if (anchor != caret && c.m_stc) {
        wxWeakRef<wxStyledTextCtrl> stc(c.m_stc);
        platform::OfferPrimaryText([stc]() -> std::string {
            if (!stc)
                return std::string();
            const int start = stc->GetSelectionStart(), end = stc->GetSelectionEnd();
            const wxCharBuffer bytes = stc->GetTextRangeRaw(start, end);
            return CScintillaCtrl::TextOfBytes(bytes.data(), bytes.length());
        });
    }
}

// Tells a macro being recorded about a command the wrapper ran itself.
void CScintillaCtrlAccess::RecordCommand(CScintillaCtrl& c, int msg) {
    // Outside recording, or without a control, nothing is reported; the event carries only the
    // message number.
    if (!c.m_impl->recording || !c.m_stc)
        return;
    wxStyledTextEvent rec(wxEVT_STC_MACRORECORD, c.m_stc->GetId());
    rec.SetEventObject(c.m_stc);
    rec.SetMessage(msg);
    c.m_stc->ProcessWindowEvent(rec);
}

void CScintillaCtrlAccess::LineEndSmart(CScintillaCtrl& c) {
    // Steps back over trailing spaces, tabs and line ends; a caret already there goes to the real
    // line end instead: for "foo  " at 0..5 the target is 3, from 3 it is 5, and from 5 it is 3
    // again.
    auto smartEnd = [&c](int pos) {
        const int line = c.LineFromPosition(pos);
        const int start = c.PositionFromLine(line);
        const int end = c.GetLineEndPosition(line);
        int p = end;
        while (p > start) {
            const int ch = c.GetCharAt(p - 1);
            if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
                break;
            --p;
        }
        return pos == p ? end : p;
    };
    const int caret = c.GetCurrentPos();
    const int line = c.LineFromPosition(caret);
    // On a collapsed header the target is measured on the fold's last line, the closing line
    // included in placeholder mode.
    if (IsCollapsedHeader(c, line)) {
        const int last = GetLastChild(c, line, -1, true, c.m_placeholderMode);
        MoveCaret(c, smartEnd(c.GetLineEndPosition(last)));
    } else {
        MoveCaret(c, smartEnd(caret));
    }
}

void CScintillaCtrlAccess::BackspaceOpensFold(CScintillaCtrl& c) {
    // Works only on an empty selection and a caret past 0.
    if (c.GetSelectionStart() != c.GetSelectionEnd())
        return;
    const int pos = c.GetCurrentPos();
    if (pos <= 0)
        return;
    const int line = c.LineFromPosition(pos);
    // Nothing happens when the character before the caret has style 0 or the caret's line is
    // visible, so only a caret in hidden text can open a fold here.
    if (c.GetStyleAt(pos - 1) == 0 || c.Direct(SCI_GETLINEVISIBLE, static_cast<uptr_t>(line)))
        return;
    const int header = GetFoldHeaderForPosition(c, pos - 1);
    if (!IsCollapsedHeader(c, header))
        return;
    const int w = Level(c, header);
    // Last line of the fold at the header's own level, then the fold end position recorded for it
    // at the header's depth; the fold opens only while the caret is at or before that position,
    // before the component deletes anything.
    const int last = GetLastChild(c, header, w, false, c.m_placeholderMode);
    const int end = c.FoldData().GetFoldEndPos(last, (w & kFoldLevelNumber) - 1024);
    if (pos <= end)
        ToggleContraction(c, header);
}

void CScintillaCtrlAccess::Expand(CScintillaCtrl& c, int& line, bool doExpand) {
    // Moves line past all children of the line given, to one after lastChild. Lines are shown only
    // when doExpand is set, and a child header passes down its own expanded state, so collapsed
    // inner folds stay hidden while the walk still skips over them.
    const int lastChild = GetLastChild(c, line, -1, true, c.m_placeholderMode);
    ++line;
    while (line <= lastChild) {
        if (doExpand)
            c.Direct(SCI_SHOWLINES, static_cast<uptr_t>(line), line);
        if (Level(c, line) & kFoldLevelHeader) {
            const bool open = doExpand && c.Direct(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line));
            Expand(c, line, open);
        } else {
            ++line;
        }
    }
}

void CScintillaCtrlAccess::ToggleContraction(CScintillaCtrl& c, int line) {
    if (line < 0)
        return;
    // A line that is no header toggles the fold that contains it; a line with no parent is left
    // alone.
    if (!(Level(c, line) & kFoldLevelHeader)) {
        line = static_cast<int>(c.Direct(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
        if (line < 0)
            return;
    }
    const bool placeholder = c.m_placeholderMode;
    const int w = Level(c, line);
    // Depth below level 1024, passed with the last line to the fold data.
    const int depth = (w & kFoldLevelNumber) - 1024;
    auto& data = c.FoldData();
    if (c.Direct(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line))) {
        // Collapse: the fold's last line, closing line included in placeholder mode.
        const int last = GetLastChild(c, line, -1, true, placeholder);
        c.Direct(SCI_SETFOLDEXPANDED, static_cast<uptr_t>(line), 0);
        // A fold that ends on its header hides no line but is still marked collapsed.
        if (last > line) {
            if (placeholder && IsCollapsedHeader(c, last)) {
                // The block ends on a line that opens the next one (an else
                // line) and that one is collapsed: open it first.
                const int lastOfLast = GetLastChild(c, last, -1, true, placeholder);
                data.SetFoldExpanded(lastOfLast, (Level(c, last) & kFoldLevelNumber) - 1024, true);
                c.Direct(SCI_SETFOLDEXPANDED, static_cast<uptr_t>(last), 1);
                int l = last;
                Expand(c, l, true);
            }
            // The header stays visible; lines header+1 to last are hidden.
            c.Direct(SCI_HIDELINES, static_cast<uptr_t>(line + 1), last);
            // A caret on a line just hidden is brought back into view.
            const int caretLine = c.LineFromPosition(c.GetCurrentPos());
            if (caretLine > line && caretLine <= last)
                c.Direct(SCI_SCROLLCARET);
        }
        // The fold data records the collapsed state against the fold's last line and depth.
        data.SetFoldExpanded(last, depth, false);
        if (placeholder) {
            // A selection end inside the hidden text moves out of it.
            const int s = data.GetFoldStartPos(line);
            const int e = data.GetFoldEndPos(GetLastChild(c, line, w, false, placeholder), depth);
            const int caret = c.GetCurrentPos();
            const int anchor = static_cast<int>(c.Direct(SCI_GETANCHOR));
            auto inside = [s, e](int p) { return p > s && p <= e; };
            const component::ByteSource src = c.GetByteSource();
            // First character boundary after the closing position, where an end moved forward
            // lands.
            const int after = component::MovePositionOutsideChar(src, e + 1, 1);
            // Both ends hidden: an empty selection at s. Only the caret hidden: it goes to s when
            // the selection runs forward from the anchor, else to after; for anchor 5, caret 40, s
            // 20 and e 60 the caret becomes 20. Only the anchor hidden: after when the caret is
            // beyond it, else s.
            if (inside(caret) && inside(anchor)) {
                c.SetSel(s, s);
            } else if (inside(caret)) {
                c.Direct(SCI_SETCURRENTPOS, static_cast<uptr_t>(anchor < caret ? s : after));
            } else if (inside(anchor)) {
                c.Direct(SCI_SETANCHOR, static_cast<uptr_t>(caret > anchor ? after : s));
            }
        }
    } else {
        const int last = GetLastChild(c, line, -1, true, placeholder);
        data.SetFoldExpanded(last, depth, true);
        // A header hidden inside a collapsed parent is first shown by the component's own command,
        // and the caret goes to its start.
        if (!c.Direct(SCI_GETLINEVISIBLE, static_cast<uptr_t>(line))) {
            c.Direct(SCI_ENSUREVISIBLE, static_cast<uptr_t>(line));
            MoveCaret(c, c.PositionFromLine(line));
        }
        c.Direct(SCI_SETFOLDEXPANDED, static_cast<uptr_t>(line), 1);
        int l = line;
        // Reopens the lines below, leaving collapsed inner folds closed.
        Expand(c, l, true);
    }
    // Placeholders from the header down to the fold's last line, closing line included, are
    // brought up to date in either mode.
    component::UpdatePlaceholders(c, line, GetLastChild(c, line, -1, false, true));
    c.m_stc->Refresh(false);
}

void CScintillaCtrlAccess::ShowHotspots(CScintillaCtrl& c, bool show) {
    // Nothing changes while the shown state already matches; otherwise the attribute is given to
    // or taken from every marked style, and the marks stay.
    auto& impl = *c.m_impl;
    if (impl.hotspotsShown == show)
        return;
    impl.hotspotsShown = show;
    for (size_t style = 0; style < impl.hotspotStyles.size(); ++style) {
        if (impl.hotspotStyles[style])
            c.Direct(SCI_STYLESETHOTSPOT, style, show ? 1 : 0);
    }
}

void CScintillaCtrlAccess::OnKeyUp(CScintillaCtrl& c, wxKeyEvent& e) {
    // Releasing Ctrl takes the hotspot attribute away; the key still goes on to the control.
    if (e.GetKeyCode() == WXK_CONTROL)
        ShowHotspots(c, false);
    e.Skip();
}

namespace {

// The key code of the key map (SCK_ values for the keys that have one, the
// upper-case character for letters) of a key event; 0 for none.
int KeyMapCode(const wxKeyEvent& e) {
    // Numpad keys map to the codes of their main keys, and letters are upper-cased so Ctrl+a and
    // Ctrl+A look up one binding; any other code outside 1-126 gives 0, which matches no own key.
    switch (e.GetKeyCode()) {
    case WXK_DOWN: case WXK_NUMPAD_DOWN: return 300;
    case WXK_UP: case WXK_NUMPAD_UP: return 301;
    case WXK_LEFT: case WXK_NUMPAD_LEFT: return 302;
    case WXK_RIGHT: case WXK_NUMPAD_RIGHT: return 303;
    case WXK_HOME: case WXK_NUMPAD_HOME: return 304;
    case WXK_END: case WXK_NUMPAD_END: return 305;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: return 306;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: return 307;
    case WXK_DELETE: case WXK_NUMPAD_DELETE: return 308;
    case WXK_INSERT: case WXK_NUMPAD_INSERT: return 309;
    case WXK_ESCAPE: return 7;
    case WXK_BACK: return 8;
    case WXK_TAB: return 9;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return 13;
    case WXK_ADD: case WXK_NUMPAD_ADD: return 310;
    case WXK_SUBTRACT: case WXK_NUMPAD_SUBTRACT: return 311;
    case WXK_DIVIDE: case WXK_NUMPAD_DIVIDE: return 312;
    default: break;
    }
    const int code = e.GetKeyCode();
    if (code > 0 && code < 127) return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
    return 0;
}

}  // namespace

void CScintillaCtrlAccess::OnKeyDown(CScintillaCtrl& c, wxKeyEvent& e) {
    // Pressing Ctrl shows hotspots only when hover mode is on; a click with Ctrl shows them in any
    // case.
    if (e.GetKeyCode() == WXK_CONTROL)
        ShowHotspots(c, c.m_hotspotHover);
    // Every key extends the selection from the anchor, but Escape: with Shift it
    // is no command, and the control would type it as a character.
    if (c.m_anchorMode && e.GetKeyCode() != WXK_ESCAPE)
        e.SetShiftDown(true);
    // Computed after anchor mode forced Shift, so there Backspace is never plain and never opens a
    // fold.
    const bool plain = !e.ShiftDown() && !e.ControlDown() && !e.AltDown() && !e.MetaDown();
    // While a list is up no key command of the wrapper runs, leaving the keys to the list.
    if (!(c.m_impl->autoc && c.m_impl->autoc->Active())) {
        // A key bound to one of the wrapper's key commands runs it here, as the
        // key map says; every other key goes on to the packaged control.
        const int modifiers = (e.ShiftDown() ? 1 : 0) | (e.ControlDown() ? 2 : 0) | (e.AltDown() ? 4 : 0);
        const int code = KeyMapCode(e);
        const auto& keys = c.m_impl->ownKeys;
        const auto found = code ? keys.find(code + (modifiers << 16)) : keys.end();
        if (found != keys.end()) {
            // Run through SendMessage so Dispatch handles it, and the event is not skipped, so the
            // control does not act on the key as well.
            c.SendMessage(found->second);
            return;
        }
        // Runs before the event goes on, so the fold is already open when the control deletes.
        if (plain && e.GetKeyCode() == WXK_BACK)
            BackspaceOpensFold(c);
    }
    e.Skip();
}

void CScintillaCtrlAccess::OnHotspotClick(CScintillaCtrl& c, wxStyledTextEvent& e) {
    (void)c;
    // Hotspots answer only while Ctrl is held.
    if (e.GetModifiers() & 2 /* SCMOD_CTRL */)
        e.Skip();
}

void CScintillaCtrlAccess::OnModified(CScintillaCtrl& c, wxStyledTextEvent& e) {
    const int type = e.GetModificationType();
    if (type & (kModInsertText | kModDeleteText)) {
        Attach(c);   // the document may have been swapped behind our back
        // Every control of the document gets this notification; only the primary one shifts the
        // shared fold data, so each edit shifts it once.
        if (IsPrimary(c)) {
            auto& data = c.m_impl->store->data;
            const int pos = e.GetPosition();
            const int len = e.GetLength();
            // The fold data gets the edit's line and whether the edit begins at that line's start,
            // besides the lines added or removed and the byte count.
            const int line = static_cast<int>(c.Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos)));
            const bool atLineStart = c.Direct(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)) == pos;
            const int added = e.GetLinesAdded();
            if (type & kModInsertText) {
                if (added > 0)
                    data.InsertLines(line, atLineStart, added);
                data.ShiftPositions(pos, len, line);
            } else {
                if (added < 0)
                    data.DeleteLines(line, atLineStart, -added);
                data.ShiftPositions(pos, -len, line);
            }
        }
        // Each text change queues one styling pass in each control that sees it, primary or not.
        ScheduleStyleNeeded(c);
    }
    // Insert and delete events are always on for the stores; pass on only
    // what the control's user asked for.
    if (type & c.m_impl->userModMask)
        e.Skip();
}

// Every wrapped control that shows the document of `c`, the one that keeps the
// fold store first; `c` itself when it has no store yet.
std::vector<CScintillaCtrl*> CScintillaCtrlAccess::DocumentControls(CScintillaCtrl& c) {
    // Attached first so a swapped document reports its own views.
    Attach(c);
    std::vector<CScintillaCtrl*> controls;
    if (c.m_impl->store)
        controls = c.m_impl->store->views;
    if (std::find(controls.begin(), controls.end(), &c) == controls.end())
        controls.push_back(&c);
    return controls;
}

void CScintillaCtrlAccess::HoldTextNotifications(CScintillaCtrl& c, bool hold) {
    // The component reports a change when any bit of its type is in the mask,
    // the "performed by" and undo-step bits included: while held, only the
    // kinds of change other than text stay.
    constexpr int kOtherChanges = 0x4 | 0x8 | 0x200 | 0x4000 | 0x8000 | 0x10000 | 0x20000 | 0x40000 | 0x80000 | 0x200000;
    // When the hold ends each control gets back its own user mask plus the insert and delete bits,
    // as SCI_SETMODEVENTMASK gives in Dispatch.
    for (CScintillaCtrl* control : DocumentControls(c)) {
        const int mask = control->m_impl->userModMask | kModInsertText | kModDeleteText;
        control->Direct(SCI_SETMODEVENTMASK, static_cast<uptr_t>(hold ? mask & kOtherChanges : mask));
    }
}

// A modification notification of the component, without its text, to the
// handlers of every control that shows the document.
void CScintillaCtrlAccess::Report(CScintillaCtrl& c, int type, int position, int length, int linesAdded) {
    // Sent into each control's handler chain, so the pushed handler's OnModified applies the fold
    // data shifts held back during the edit and passes on only what the user mask allows; text
    // changes also raise STC_CHANGE.
    for (CScintillaCtrl* control : DocumentControls(c)) {
        wxStyledTextCtrl* stc = control->m_stc;
        if (!stc)
            continue;
        wxStyledTextEvent event(wxEVT_STC_MODIFIED, stc->GetId());
        event.SetEventObject(stc);
        event.SetModificationType(type);
        event.SetPosition(position);
        event.SetLength(length);
        event.SetLinesAdded(linesAdded);
        stc->GetEventHandler()->ProcessEvent(event);
        if (type & (kModInsertText | kModDeleteText)) {
            wxStyledTextEvent change(wxEVT_STC_CHANGE, stc->GetId());
            change.SetEventObject(stc);
            stc->GetEventHandler()->ProcessEvent(change);
        }
    }
}

void CScintillaCtrlAccess::ScheduleStyleNeeded(CScintillaCtrl& c) {
    // One pass queued at a time, and none without a control.
    if (c.m_impl->styleNeededPending || !c.m_stc)
        return;
    c.m_impl->styleNeededPending = true;
    // Handlers of this notification edit the text, which is not allowed
    // inside the modification callback: raise it once the edit is done.
    c.m_stc->CallAfter([&c]() { RunStyleNeeded(c); });
}

void CScintillaCtrlAccess::RunStyleNeeded(CScintillaCtrl& c) {
    // Cleared first so an edit made by a handler of the notification queues a new pass.
    c.m_impl->styleNeededPending = false;
    if (!c.m_stc)
        return;
    const int lines = static_cast<int>(c.Direct(SCI_GETLINECOUNT));
    const int firstVisible = static_cast<int>(c.Direct(SCI_GETFIRSTVISIBLELINE));
    const int onScreen = std::max(1, static_cast<int>(c.Direct(SCI_LINESONSCREEN)));
    int lastLine = static_cast<int>(c.Direct(SCI_DOCLINEFROMVISIBLE, static_cast<uptr_t>(firstVisible + onScreen)));
    const int caretLine = static_cast<int>(c.Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(c.Direct(SCI_GETCURRENTPOS))));
    lastLine = std::max(lastLine, caretLine);
    const int length = static_cast<int>(c.Direct(SCI_GETLENGTH));
    const int needed = lastLine + 1 >= lines ? length
                                             : static_cast<int>(c.Direct(SCI_POSITIONFROMLINE, static_cast<uptr_t>(lastLine + 1)));
    const int endStyled = static_cast<int>(c.Direct(SCI_GETENDSTYLED));
    // Styling restarts at the start of the line that holds the end of the styled text.
    const int from = static_cast<int>(c.Direct(SCI_POSITIONFROMLINE, c.Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(endStyled))));
    if (from < needed) {
        // Styling marks the ranges whose styles change (and the fold margin
        // where levels change) for the next paint; after it the component
        // also asks for the whole window to be drawn again, which after a
        // keystroke is all the text on screen. That last request is left
        // out; one made while styling (text above the screen restyled, a
        // line state changed) still redraws everything.
        auto* stc = dynamic_cast<FocusKeepingStc*>(c.m_stc);
        if (stc) {
            stc->holdFullRefresh = true;
            stc->fullRefreshesHeld = 0;
        }
        c.Direct(SCI_COLOURISE, static_cast<uptr_t>(from), needed);
        if (stc) {
            stc->holdFullRefresh = false;
            // One held request is the one the component makes after styling; any more were made
            // while styling and earn one full redraw.
            if (stc->fullRefreshesHeld > 1)
                stc->Refresh(false);
        }
    }
    // Raised whether or not styling ran, with the needed position.
    c.RaiseNotification(wxEVT_QSCI_STYLENEEDED, needed);
}

int CScintillaCtrlAccess::FoldHeaderAt(CScintillaCtrl& c, int x, int y) {
    // Is x inside a fold margin (a margin showing fold markers)?
    int left = 0;
    bool inFoldMargin = false;
    // Margins 0 to 4 lie side by side from x 0; the one holding x decides, and an x past them all
    // gives -1.
    for (int m = 0; m < 5; ++m) {
        const int width = static_cast<int>(c.Direct(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(m)));
        if (x >= left && x < left + width) {
            inFoldMargin = (static_cast<int>(c.Direct(SCI_GETMARGINMASKN, static_cast<uptr_t>(m))) & kFoldMarginMask) != 0;
            break;
        }
        left += width;
    }
    if (!inFoldMargin)
        return -1;
    // The line is the one at y; a header line counts itself, any other line gives the header of
    // its fold, or -1.
    const int pos = static_cast<int>(c.Direct(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(left), y));
    const int line = static_cast<int>(c.Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos)));
    if (c.Direct(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & kFoldLevelHeader)
        return line;
    return static_cast<int>(c.Direct(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
}

void CScintillaCtrlAccess::SetHoveredFoldHeader(CScintillaCtrl& c, int line) {
    // Raised only on change, with -1 once no header is under the pointer.
    if (line == c.m_hoveredFoldHeader)
        return;
    c.m_hoveredFoldHeader = line;
    c.RaiseNotification(wxEVT_QSCI_FOLDHOVER, 0, line);
}

void CScintillaCtrlAccess::OnMouseDown(CScintillaCtrl& c, wxMouseEvent& e) {
    if (c.m_anchorMode)
        e.SetShiftDown(true);   // a click extends the selection from the anchor
    // Raised for each press the pushed handler sees, left, right, middle and double click, before
    // the control handles it.
    c.RaiseNotification(wxEVT_QSCI_BUTTONDOWN);
    // A click with Ctrl reaches a hotspot whether or not hovering shows it.
    ShowHotspots(c, e.ControlDown());
    auto* stc = dynamic_cast<FocusKeepingStc*>(c.m_stc);
    // Only a single left press with Ctrl runs the control's handling here; the event then stops.
    if (stc && e.GetEventType() == wxEVT_LEFT_DOWN && e.ControlDown()) {
        // The control's own press handling, run here so that its focus call
        // can be refused: a Ctrl+click leaves the focus in the window that had it.
        stc->PressKeepingFocus(e);
        return;
    }
    e.Skip();
}

void CScintillaCtrlAccess::OnMouseMove(CScintillaCtrl& c, wxMouseEvent& e) {
    // While a button is dragged the hotspot state stays as it was.
    if (!e.Dragging())
        ShowHotspots(c, e.ControlDown() && c.m_hotspotHover);
    // Both use the pointer position before the control sees the move.
    SetHoveredFoldHeader(c, FoldHeaderAt(c, e.GetX(), e.GetY()));
    UpdateMarginCursor(c, e.GetX(), e.GetY());
    e.Skip();
}

void CScintillaCtrlAccess::UpdateMarginCursor(CScintillaCtrl& c, int x, int y) {
    // The control shows a margin's own cursor while the pointer is over it:
    // set it before the control handles the move. A fold margin shows the
    // arrow on fold headers and the reverse arrow elsewhere; a symbol margin
    // the arrow, a number margin the reverse arrow.
    int left = 0;
    for (int m = 0; m < 5; ++m) {
        const int width = static_cast<int>(c.Direct(SCI_GETMARGINWIDTHN, static_cast<uptr_t>(m)));
        if (x > left && x < left + width) {
            bool arrow;
            if (static_cast<int>(c.Direct(SCI_GETMARGINMASKN, static_cast<uptr_t>(m))) & kFoldMarginMask) {
                const int pos = static_cast<int>(c.Direct(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(left), y));
                const int line = static_cast<int>(c.Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos)));
                arrow = (c.Direct(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & kFoldLevelHeader) != 0;
            } else {
                arrow = c.Direct(SCI_GETMARGINTYPEN, static_cast<uptr_t>(m)) != 1 /* SC_MARGIN_NUMBER */;
            }
            // The first margin under x gets the arrow (2) or the reverse arrow (7) and ends the
            // loop.
            c.Direct(SCI_SETMARGINCURSORN, static_cast<uptr_t>(m), arrow ? 2 : 7);
            return;
        }
        left += width;
    }
}

void CScintillaCtrlAccess::EnsureLineVisible(CScintillaCtrl& c, int line) {
    // Collapsed parents open through the fold toggle, so that the fold-end
    // flags and the placeholder rules apply.
    const int parent = static_cast<int>(c.Direct(SCI_GETFOLDPARENT, static_cast<uptr_t>(line)));
    if (parent < 0 || parent == line)
        return;
    EnsureLineVisible(c, parent);
    if (!c.Direct(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(parent)))
        ToggleContraction(c, parent);
}

void CScintillaCtrlAccess::OnMouseLeave(CScintillaCtrl& c, wxMouseEvent& e) {
    // Leaving the window hides the hotspots and clears the hovered header.
    ShowHotspots(c, false);
    SetHoveredFoldHeader(c, -1);
    e.Skip();
}

int CScintillaCtrlAccess::BraceMatchByPredicate(CScintillaCtrl& c, int pos, bool forward, bool returnOther,
                                                BraceStylePredicate pred) {
    // A position outside 0..length gives -1.
    const int length = static_cast<int>(c.Direct(SCI_GETLENGTH));
    if (pos < 0 || pos > length)
        return -1;
    const char* text = c.GetCharacterPointer();
    const int endStyled = static_cast<int>(c.Direct(SCI_GETENDSTYLED));
    auto isBrace = [](char ch) {
        return ch == '(' || ch == ')' || ch == '[' || ch == ']' || ch == '{' || ch == '}';
    };
    auto isOpening = [](char ch) { return ch == '(' || ch == '[' || ch == '{'; };
    // A predicate marks styles whose braces do not count; only positions already styled can be
    // skipped, and a null predicate skips nothing.
    auto ignored = [&](int p) {
        return pred && p < endStyled && pred(static_cast<int>(c.Direct(SCI_GETSTYLEAT, static_cast<uptr_t>(p))) & 0xFF);
    };
    const int dir = forward ? 1 : -1;
    int b = -1;
    // The brace at pos is taken before the one just before it.
    if (pos < length && isBrace(text[pos]))
        b = pos;
    else if (pos > 0 && isBrace(text[pos - 1]))
        b = pos - 1;
    if (b >= 0 && !ignored(b)) {
        const bool opening = isOpening(text[b]);
        // A brace that faces the search direction is matched by the component's own
        // SCI_BRACEMATCH, which does not consult the predicate; the block messages return a brace
        // facing the other way itself, as does a backward search from just after an opening brace.
        if (opening == forward)
            return static_cast<int>(c.Direct(SCI_BRACEMATCH, static_cast<uptr_t>(b), 0));
        if (returnOther)
            return b;
        if (opening && b == pos - 1 && !forward)
            return b;
    }
    // Multi-byte UTF-8 characters consist of bytes >= 0x80, never braces, so
    // stepping bytes cannot split one into a false brace.
    int depth = dir;
    // The scan starts next to pos with depth dir; an opening brace adds 1 and a closing one takes
    // 1, so the first brace that brings depth to 0 encloses pos: in "a(b[c]d)e" from 4, forward
    // stops at 5 and backward at 3.
    for (int p = pos + dir; p >= 0 && p < length; p += dir) {
        const char ch = text[p];
        if (!isBrace(ch) || ignored(p))
            continue;
        depth += isOpening(ch) ? 1 : -1;
        if (depth == 0)
            return p;
    }
    return -1;
}

void CScintillaCtrlAccess::SetBraceRange(CScintillaCtrl& c, int which, int start, int end, int style) {
    // Range 1 puts the control into range mode, which SCI_BRACEHIGHLIGHT and SCI_BRACEBADLIGHT
    // leave again.
    if (which == 1)
        c.m_braceRangeMode = true;
    int& s = which == 1 ? c.m_braceStart1 : c.m_braceStart2;
    int& e = which == 1 ? c.m_braceEnd1 : c.m_braceEnd2;
    // An unchanged range and style keep the indicator as it is; otherwise the indicator is cleared
    // over the whole text first.
    if (s == start && e == end && c.m_braceMatchStyle == style)
        return;
    const int indicator = which == 1 ? kBraceRangeIndicator1 : kBraceRangeIndicator2;
    const int length = static_cast<int>(c.Direct(SCI_GETLENGTH));
    c.Direct(SCI_SETINDICATORCURRENT, static_cast<uptr_t>(indicator));
    c.Direct(SCI_INDICATORCLEARRANGE, 0, length);
    s = start;
    e = end;
    c.m_braceMatchStyle = style;
    // The range is shown in the match style's text colour.
    c.Direct(SCI_INDICSETSTYLE, static_cast<uptr_t>(indicator), 17 /* INDIC_TEXTFORE */);
    c.Direct(SCI_INDICSETFORE, static_cast<uptr_t>(indicator), c.Direct(SCI_STYLEGETFORE, static_cast<uptr_t>(style)));
    // A start of -1 or an empty range only clears; an end past the text is cut at its length.
    if (start >= 0 && end > start && start < length)
        c.Direct(SCI_INDICATORFILLRANGE, static_cast<uptr_t>(start), std::min(end, length) - start);
}

// ---------------------------------------------------------------------------

CScintillaCtrl::CScintillaCtrl() : m_impl(std::make_unique<Impl>()) {}

CScintillaCtrl::~CScintillaCtrl() {
    // OnWindowDestroyed runs first, while the control is still there, and m_stc is copied because
    // it clears it; the handler is deleted last, also when the window went before the wrapper.
    if (m_stc) {
        wxStyledTextCtrl* stc = m_stc;
        OnWindowDestroyed();
        stc->Destroy();
    }
    delete m_impl->handler;
}

void CScintillaCtrl::OnWindowDestroyed() {
    if (!m_stc)
        return;
    if (!m_releaseDocument) {
        // Keep the document alive beyond the control: hold one reference on
        // it, which the control's own release then leaves in place.
        const sptr_t doc = Direct(SCI_GETDOCPOINTER);
        // Sent through Direct, past Dispatch, so the registry reference is taken here by hand and
        // keeps the fold store with the document.
        Direct(SCI_ADDREFDOCUMENT, 0, doc);
        if (m_impl->store)
            Registry().AddRef(doc, m_impl->store);
    }
    // Lent bars go back to their host before the control goes.
    DetachParentScrollBars();
    CScintillaCtrlAccess::Detach(*this);
    if (m_impl->autoc)
        m_impl->autoc->OnControlDestroyed();
    // The handler may be the one running this (the destroy event): unhook
    // it now, free it with the wrapper.
    if (m_impl->handler)
        m_stc->RemoveEventHandler(m_impl->handler);
    // With these cleared, SendMessage and Direct answer 0, and a second call here returns at once.
    m_stc = nullptr;
    m_direct = nullptr;
    m_directPtr = 0;
}

bool CScintillaCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
    // A wrapper creates its control once, and only inside a parent.
    if (m_stc || !parent)
        return false;
    auto* stc = new FocusKeepingStc();
    // wxWANTS_CHARS lets keys such as Tab and Enter reach the key handlers.
    if (!stc->Create(parent, id, pos, size, wxBORDER_NONE | wxWANTS_CHARS)) {
        delete stc;
        return false;
    }
    m_stc = stc;
    m_direct = reinterpret_cast<DirectFunction>(stc->GetDirectFunction());
    m_directPtr = reinterpret_cast<sptr_t>(stc->GetDirectPointer());
    // Without the direct function no message could be sent, so the control is destroyed again.
    if (!m_direct || !m_directPtr) {
        m_stc = nullptr;
        stc->Destroy();
        return false;
    }

    // Every binding is made before the handler is pushed.
    auto* handler = new ScintillaCtrlHandler(this);
    m_impl->handler = handler;
    handler->Bind(wxEVT_STC_MODIFIED, [this](wxStyledTextEvent& e) { CScintillaCtrlAccess::OnModified(*this, e); });
    auto down = [this](wxMouseEvent& e) { CScintillaCtrlAccess::OnMouseDown(*this, e); };
    handler->Bind(wxEVT_LEFT_DOWN, down);
    handler->Bind(wxEVT_RIGHT_DOWN, down);
    handler->Bind(wxEVT_MIDDLE_DOWN, down);
    handler->Bind(wxEVT_LEFT_DCLICK, down);
    handler->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) { CScintillaCtrlAccess::OnMouseMove(*this, e); });
    handler->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { CScintillaCtrlAccess::OnKeyDown(*this, e); });
    handler->Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { CScintillaCtrlAccess::OnKeyUp(*this, e); });
    // An Escape no key command took (Shift+Escape) never goes into the text.
    handler->Bind(wxEVT_CHAR, [](wxKeyEvent& e) {
        if (e.GetKeyCode() != WXK_ESCAPE)
            e.Skip();
    });
    auto hotspot = [this](wxStyledTextEvent& e) { CScintillaCtrlAccess::OnHotspotClick(*this, e); };
    handler->Bind(wxEVT_STC_HOTSPOT_CLICK, hotspot);
    handler->Bind(wxEVT_STC_HOTSPOT_DCLICK, hotspot);
    handler->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) { CScintillaCtrlAccess::OnMouseLeave(*this, e); });
    // Destroy events of other windows pass through untouched; the wrapper lets go of the control
    // only on its own.
    handler->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
        if (e.GetEventObject() == m_stc)
            OnWindowDestroyed();
        e.Skip();
    });
    // The auto-completion gets the handler before it is pushed.
    m_impl->autoc = std::make_unique<AutoCompletion>(*this, *handler);
    stc->PushEventHandler(handler);

    // The new control's document gets a store, and text starts out as UTF-8.
    CScintillaCtrlAccess::Attach(*this);
    SetCodePage(65001);
    return true;
}

AutoCompletion* CScintillaCtrl::GetAutoCompletion() const { return m_impl->autoc.get(); }

CScintillaCtrl* CScintillaCtrl::FromControl(const wxWindow* window) {
    if (!window)
        return nullptr;
    // Walks from the outermost pushed handler down to the window itself, returning the owner of
    // the first wrapper handler met.
    for (wxEvtHandler* h = window->GetEventHandler(); h; h = h->GetNextHandler()) {
        if (auto* ours = dynamic_cast<ScintillaCtrlHandler*>(h))
            return ours->m_owner;
        if (h == window)
            break;
    }
    return nullptr;
}

namespace {
// Count of added message numbers refused by Direct, across every control.
int g_stoppedAddedNumbers = 0;
}

int CScintillaCtrl::StoppedAddedNumbers() { return g_stoppedAddedNumbers; }

sptr_t CScintillaCtrl::Direct(int msg, uptr_t wParam, sptr_t lParam) {
    // Before Create and after the window is gone, every message answers 0.
    if (!m_direct)
        return 0;
    // The packaged control gives the added numbers other meanings.
    if (IsAddedMessage(msg) || (msg == SCI_ASSIGNCMDKEY && IsAddedMessage(static_cast<int>(lParam)))) {
        // A key bound to one of these numbers is refused as well; each refusal is counted.
        ++g_stoppedAddedNumbers;
        return 0;
    }
    return m_direct(m_directPtr, static_cast<unsigned int>(msg), wParam, lParam);
}

bool CScintillaCtrl::IsAddedMessage(int msg) {
    // The numbers that Dispatch hands to extension handlers; Direct refuses them.
    return msg == 2062 || msg == 2472 || (msg >= 2520 && msg <= 2547) || msg == 2600 || msg == 2700 ||
           msg == 2701 || msg == 4012;
}

sptr_t CScintillaCtrl::RefuseShadowedMessage(ShadowedSciMessage msg, uptr_t, sptr_t) {
    // Reports the message number through wxFAIL_MSG and answers 0.
    wxFAIL_MSG(wxString::Format("component message %d is answered by the editor's added message of that number",
                                static_cast<int>(msg)));
    return 0;
}

namespace {
CScintillaCtrl::BytesToText& BytesToTextHook() {
    // One process-wide conversion, empty until SetBytesToText.
    static CScintillaCtrl::BytesToText convert;
    return convert;
}
}  // namespace

void CScintillaCtrl::SetBytesToText(BytesToText convert) { BytesToTextHook() = std::move(convert); }

std::string CScintillaCtrl::TextOfBytes(const char* bytes, std::size_t length) {
    // With no conversion set, the bytes come back unchanged; SelectOffered passes primary
    // selection text through here.
    return BytesToTextHook() ? BytesToTextHook()(bytes, length) : std::string(bytes, length);
}

void CScintillaCtrl::SetExtensionHandler(int msg, ExtensionHandler handler) {
    // An empty handler removes the entry for that message.
    if (handler)
        ExtensionHandlers()[msg] = std::move(handler);
    else
        ExtensionHandlers().erase(msg);
}

sptr_t CScintillaCtrl::SendMessage(int msg, uptr_t wParam, sptr_t lParam) {
    // Without a control nothing is sent and 0 comes back.
    if (!m_stc)
        return 0;
    bool handled = false;
    // Dispatch either answers the message itself or leaves handled false, after any bookkeeping,
    // for the component to answer.
    const sptr_t result = Dispatch(msg, wParam, lParam, handled);
    if (handled)
        return result;
    return Direct(msg, wParam, lParam);
}

sptr_t CScintillaCtrl::Dispatch(int msg, uptr_t wParam, sptr_t lParam, bool& handled) {
    handled = true;
    // Held fonts go back to their own sizes before any message that shows a held style or touches
    // its font, so those see the true fonts.
    if (!m_impl->heldFonts.empty() && NeedsHeldFonts(msg, wParam, lParam))
        ReleaseHeldFonts();
    // Most fold messages take the line in wParam.
    const int line = static_cast<int>(static_cast<sptr_t>(wParam));
    // Setters get the line count as the limit for lines they may record.
    auto lineLimit = [this]() { return static_cast<int>(Direct(SCI_GETLINECOUNT)); };
    auto extension = [&]() -> sptr_t {
        auto it = ExtensionHandlers().find(msg);
        return it != ExtensionHandlers().end() ? it->second(*this, wParam, lParam) : 0;
    };
    switch (msg) {
    // Both values are kept; the extension handler, when set, still sees the message, and the
    // component never does.
    case SCI_AUTOCSETLISTHEIGHT:
        m_autoCListHeightStored = static_cast<int>(wParam);
        m_autoCListHeight = static_cast<int>(lParam);   // 0: lists take their own height
        extension();
        return 0;
    case SCI_SELECTALL:
        // The anchor at the end and the caret at the start, without scrolling.
        CScintillaCtrlAccess::SelectOffered(*this, static_cast<int>(Direct(SCI_GETLENGTH)), 0, false);
        CScintillaCtrlAccess::RecordCommand(*this, msg);
        return 0;
    case SCI_DOCUMENTSTARTEXTEND:
    case SCI_DOCUMENTENDEXTEND: {
        // The anchor stays where it is and the caret goes to the start or the end of the text,
        // scrolled into view.
        const int anchor = static_cast<int>(Direct(SCI_GETANCHOR));
        CScintillaCtrlAccess::SelectOffered(*this, anchor, msg == SCI_DOCUMENTENDEXTEND ? static_cast<int>(Direct(SCI_GETLENGTH)) : 0,
                                            true);
        CScintillaCtrlAccess::RecordCommand(*this, msg);
        return 0;
    }
    case SCI_LINEENDSMART:
        // The component's own recording pauses around the moves, and the event carries both
        // parameters.
        if (m_impl->recording) {
            // Recorded as itself, not as the caret moves it makes.
            Direct(SCI_STOPRECORD);
            CScintillaCtrlAccess::LineEndSmart(*this);
            Direct(SCI_STARTRECORD);
            wxStyledTextEvent rec(wxEVT_STC_MACRORECORD, m_stc->GetId());
            rec.SetEventObject(m_stc);
            rec.SetMessage(msg);
            rec.SetWParam(static_cast<int>(wParam));
            rec.SetLParam(static_cast<int>(lParam));
            m_stc->ProcessWindowEvent(rec);
            return 0;
        }
        CScintillaCtrlAccess::LineEndSmart(*this);
        return 0;
    // The fold data is the shared store of the shown document; the message form of SETFOLDENDPOS
    // records under key 0.
    case SCI_GETFOLDSTARTPOS:
        return FoldData().GetFoldStartPos(line);
    case SCI_SETFOLDSTARTPOS:
        return FoldData().SetFoldStartPos(line, static_cast<int>(lParam), lineLimit());
    case SCI_GETFOLDENDPOS:
        return FoldData().GetFoldEndPos(line, static_cast<int>(lParam));
    case SCI_SETFOLDENDPOS:
        return FoldData().SetFoldEndPos(line, static_cast<int>(lParam), 0, lineLimit());
    case SCI_GETFOLDKIND:
        return FoldData().GetFoldKind(line);
    case SCI_SETFOLDKIND:
        return FoldData().SetFoldKind(line, static_cast<int>(lParam), lineLimit());
    // Every placeholder in the document is brought in line with the new mode.
    case SCI_SETPLACEHOLDERMODE:
        m_placeholderMode = wParam != 0;
        component::UpdatePlaceholders(*this);
        m_stc->Refresh(false);
        return 0;
    case SCI_GETPLACEHOLDERMODE:
        return m_placeholderMode ? 1 : 0;
    case SCI_SETPLACEHOLDERTEXT: {
        // The kind comes in wParam and the text in lParam; an unknown kind or a null text changes
        // nothing.
        const int slot = Impl::KindSlot(static_cast<int>(wParam));
        if (slot >= 0 && lParam != 0) {
            // Copied: the caller's buffer may be gone by the time it is drawn.
            m_impl->placeholder[slot] = reinterpret_cast<const char*>(lParam);
            m_impl->hasPlaceholder[slot] = true;
            component::UpdatePlaceholders(*this);
            m_stc->Refresh(false);
        }
        return 0;
    }
    // Block start and end search backward and forward and return a brace facing away themselves;
    // the match messages search the same ways. lParam carries the style predicate, null for none.
    case SCI_BRACEBLOCKSTART:
    case SCI_BRACEBLOCKEND:
    case SCI_BRACEMATCHBACK:
    case SCI_BRACEMATCHFORWARD:
        return CScintillaCtrlAccess::BraceMatchByPredicate(
            *this, static_cast<int>(wParam), msg == SCI_BRACEBLOCKEND || msg == SCI_BRACEMATCHFORWARD,
            msg == SCI_BRACEBLOCKSTART || msg == SCI_BRACEBLOCKEND, reinterpret_cast<BraceStylePredicate>(lParam));
    // Range highlight takes range 1 or 2; the bad light sets range 1 and clears range 2.
    case SCI_BRACERANGEHIGHLIGHT:
        CScintillaCtrlAccess::SetBraceRange(*this, 1, static_cast<int>(wParam), static_cast<int>(lParam), STYLE_BRACERANGELIGHT);
        return 0;
    case SCI_BRACERANGEHIGHLIGHT2:
        CScintillaCtrlAccess::SetBraceRange(*this, 2, static_cast<int>(wParam), static_cast<int>(lParam), STYLE_BRACERANGELIGHT);
        return 0;
    case SCI_BRACERANGEBADLIGHT:
        CScintillaCtrlAccess::SetBraceRange(*this, 1, static_cast<int>(wParam), static_cast<int>(lParam), STYLE_BRACERANGEBAD);
        CScintillaCtrlAccess::SetBraceRange(*this, 2, -1, -1, STYLE_BRACERANGEBAD);
        return 0;
    case SCI_GETBRACEHIGHLIGHTSTYLE:
        return m_braceMatchStyle;
    case SCI_SETHOTSPOTHOVER:
        // Turning hover off hides hotspots now; a Ctrl click still shows them.
        m_hotspotHover = wParam != 0;
        if (!m_hotspotHover)
            CScintillaCtrlAccess::ShowHotspots(*this, false);
        return 0;
    case SCI_SETANCHORMODE:
        m_anchorMode = wParam != 0;
        return 0;
    // The export messages exist only as extension handlers and answer 0 without one.
    case SCI_EXPORTRTF:
    case SCI_EXPORTHTML:
    case SCI_EXPORTXML:
    case SCI_COPYRTF:
        return extension();
    case SCI_STYLESETDEFINED:
        // Styles from 256 up are ignored.
        if (wParam < 256) {
            m_impl->styleDefined[wParam] = lParam != 0;
            m_stc->Refresh(false);
        }
        return 0;
    case SCI_SETUSERFLAG:
        m_userFlag = wParam != 0;
        return 0;
    case SCI_GETUSERFLAG:
        return m_userFlag ? 1 : 0;
    case SCI_SETPARENTSCROLLBARS:
        SetParentScrollBars(wParam != 0);
        return 0;
    case SCI_SETRELEASEDOCUMENT:
        // Read from lParam; OnWindowDestroyed keeps a document reference when this is off.
        m_releaseDocument = lParam != 0;
        return 0;
    default:
        break;
    }
    if (IsAddedMessage(msg))
        return extension();   // 2520, 2539, the parent messages and the rest of the range

    // The auto-completion and user lists are ours, never the packaged control's.
    if (m_impl->autoc) {
        sptr_t listResult = 0;
        if (m_impl->autoc->HandleMessage(msg, wParam, lParam, listResult))
            return listResult;
    }

    // Messages of the packaged control that the additions must observe.
    handled = false;
    switch (msg) {
    case SCI_SETDOCPOINTER: {
        handled = true;
        // The control leaves its old document's views before the switch and joins the new one's
        // after; brace ranges drawn in the old text are forgotten.
        CScintillaCtrlAccess::Detach(*this);
        const sptr_t r = Direct(msg, wParam, lParam);
        CScintillaCtrlAccess::Attach(*this);
        m_braceRangeMode = false;
        m_braceStart1 = m_braceEnd1 = m_braceStart2 = m_braceEnd2 = -1;
        return r;
    }
    case SCI_CREATEDOCUMENT: {
        handled = true;
        // A new document always gets a new store, replacing anything left at a reused address,
        // with one reference for the creator's.
        const sptr_t doc = Direct(msg, wParam, lParam);
        if (doc) {
            auto store = std::make_shared<DocStore>();
            Registry().live[doc] = store;
            Registry().refs.erase(doc);
            Registry().AddRef(doc, store);
        }
        return doc;
    }
    case SCI_ADDREFDOCUMENT: {
        handled = true;
        const sptr_t r = Direct(msg, wParam, lParam);
        // A document the registry does not know gets no counted reference.
        if (auto store = Registry().Find(lParam))
            Registry().AddRef(lParam, store);
        return r;
    }
    case SCI_RELEASEDOCUMENT: {
        handled = true;
        // The component releases first; the registry count then drops by one.
        const sptr_t r = Direct(msg, wParam, lParam);
        Registry().Release(lParam);
        return r;
    }
    case SCI_SETMODEVENTMASK:
        handled = true;
        m_impl->userModMask = static_cast<int>(wParam);
        // wParam with insert and delete added goes to the component; GETMODEVENTMASK answers with
        // the stored value, so the user never sees the extra bits.
        return Direct(msg, wParam | kModInsertText | kModDeleteText, lParam);
    case SCI_GETMODEVENTMASK:
        handled = true;
        return m_impl->userModMask;
    case SCI_ASSIGNCMDKEY: {
        const int key = static_cast<int>(wParam);
        const int command = static_cast<int>(lParam);
        // A key bound to one of the wrapper's commands is recorded so OnKeyDown runs it; binding a
        // key to any other command drops it from ownKeys, leaving the component's binding.
        if (command == SCI_LINEEND || command == SCI_VCHOME || command == SCI_LINEENDSMART || command == SCI_SELECTALL ||
            command == SCI_DOCUMENTSTARTEXTEND || command == SCI_DOCUMENTENDEXTEND) {
            m_impl->ownKeys[key] = command;
            // The packaged control knows no 2472: its number means something else there.
            if (command == SCI_LINEENDSMART) {
                // The smart line end is not passed on; the key's binding in the component is
                // cleared instead.
                handled = true;
                Direct(SCI_CLEARCMDKEY, wParam);
                return 0;
            }
        } else {
            m_impl->ownKeys.erase(key);
        }
        return 0;   // passes through
    }
    case SCI_CLEARCMDKEY:
        m_impl->ownKeys.erase(static_cast<int>(wParam));
        return 0;   // passes through
    case SCI_CLEARALLCMDKEYS:
        m_impl->ownKeys.clear();
        return 0;   // passes through
    case SCI_STYLESETHOTSPOT:
        handled = true;
        if (wParam < m_impl->hotspotStyles.size()) {
            // The mark is kept; the component gets the attribute only while hotspots are shown.
            m_impl->hotspotStyles[wParam] = lParam != 0;
            Direct(msg, wParam, lParam != 0 && m_impl->hotspotsShown ? 1 : 0);
        }
        return 0;
    case SCI_STYLEGETHOTSPOT:
        handled = true;
        // Answered from the mark, whatever the component has now.
        return wParam < m_impl->hotspotStyles.size() && m_impl->hotspotStyles[wParam] ? 1 : 0;
    case SCI_STYLECLEARALL: {
        // Every style takes the default style's attributes, the hotspot one too.
        handled = true;
        const sptr_t r = Direct(msg, wParam, lParam);
        auto& hot = m_impl->hotspotStyles;
        // Style 32, the default style, lends its mark to every style, and the component gets the
        // attribute to match while hotspots are shown.
        std::fill(hot.begin(), hot.end(), static_cast<bool>(hot[32]));
        for (size_t style = 0; style < hot.size(); ++style)
            Direct(SCI_STYLESETHOTSPOT, style, hot[style] && m_impl->hotspotsShown ? 1 : 0);
        return r;
    }
    case SCI_STYLERESETDEFAULT:
        // The default style loses its mark; the message passes on.
        m_impl->hotspotStyles[32] = false;
        return 0;   // passes through
    case SCI_BRACEHIGHLIGHT:
    case SCI_BRACEBADLIGHT:
        // Leaving range mode clears both ranges; the match style becomes 34 after a highlight and
        // 35 after a bad light, and the message passes on.
        if (m_braceRangeMode) {
            CScintillaCtrlAccess::SetBraceRange(*this, 1, -1, -1, m_braceMatchStyle);
            CScintillaCtrlAccess::SetBraceRange(*this, 2, -1, -1, m_braceMatchStyle);
        }
        m_braceRangeMode = false;
        m_braceMatchStyle = msg == SCI_BRACEHIGHLIGHT ? 34 : 35;
        return 0;   // passes through
    case SCI_FINDTEXT: {
        handled = true;
        // The wrapper's document search answers instead of the component's; a match fills chrgText
        // with its range.
        auto* ft = reinterpret_cast<SciTextToFind*>(lParam);
        if (!ft || !ft->lpstrText)
            return -1;
        int length = 0;
        const int pos = FindText(static_cast<int>(ft->chrg.cpMin), static_cast<int>(ft->chrg.cpMax), ft->lpstrText,
                                 static_cast<int>(wParam), &length);
        if (pos >= 0) {
            ft->chrgText.cpMin = pos;
            ft->chrgText.cpMax = pos + length;
        }
        return pos;
    }
    case SCI_SEARCHINTARGET: {
        handled = true;
        // wParam is the text length; a match becomes the new target.
        if (!lParam)
            return -1;
        int length = 0;
        const std::string text(reinterpret_cast<const char*>(lParam), wParam);
        const int pos = FindText(static_cast<int>(Direct(SCI_GETTARGETSTART)), static_cast<int>(Direct(SCI_GETTARGETEND)),
                                 text, static_cast<int>(Direct(SCI_GETSEARCHFLAGS)), &length);
        if (pos >= 0) {
            Direct(SCI_SETTARGETSTART, static_cast<uptr_t>(pos));
            Direct(SCI_SETTARGETEND, static_cast<uptr_t>(pos + length));
        }
        return pos;
    }
    case SCI_REPLACETARGETRE: {
        handled = true;
        if (!lParam)
            return 0;
        // A negative length means a zero-terminated text; the replacement is built by the document
        // search's SubstituteByPosition, and a failure leaves the target unchanged and answers 0.
        const std::size_t n = static_cast<sptr_t>(wParam) < 0 ? strlen(reinterpret_cast<const char*>(lParam)) : wParam;
        std::string result;
        if (!GetDocumentSearch().SubstituteByPosition(GetByteSource(), reinterpret_cast<const char*>(lParam),
                                                      static_cast<int>(n), result))
            return 0;
        Direct(SCI_REPLACETARGET, result.size(), reinterpret_cast<sptr_t>(result.data()));
        // Answers the length of the replacement made.
        return static_cast<sptr_t>(result.size());
    }
    case SCI_SEARCHANCHOR:
        handled = true;
        // Later SEARCHNEXT and SEARCHPREV start from the selection start taken here; they do not
        // move it.
        m_searchAnchor = static_cast<int>(Direct(SCI_GETSELECTIONSTART));
        return 0;
    case SCI_SEARCHNEXT:
    case SCI_SEARCHPREV: {
        handled = true;
        if (!lParam)
            return -1;
        int length = 0;
        // Next searches from the anchor to the end, previous from the anchor back to 0; a match is
        // selected and scrolled into view.
        const int pos = FindText(m_searchAnchor, msg == SCI_SEARCHNEXT ? static_cast<int>(Direct(SCI_GETLENGTH)) : 0,
                                 reinterpret_cast<const char*>(lParam), static_cast<int>(wParam), &length);
        if (pos >= 0) {
            Direct(SCI_SETSEL, static_cast<uptr_t>(pos), pos + length);
            Direct(SCI_SCROLLCARET);
        }
        return pos;
    }
    case SCI_LINEEND:
        // These commands are replaced by the wrapper's, never passed on.
        handled = true;
        CScintillaCtrlAccess::LineEnd(*this);
        return 0;
    case SCI_VCHOME:
        handled = true;
        CScintillaCtrlAccess::VCHome(*this);
        return 0;
    case SCI_TOGGLEFOLD:
        handled = true;
        CScintillaCtrlAccess::ToggleContraction(*this, static_cast<int>(wParam));
        return 0;
    case SCI_ENSUREVISIBLE:
    case SCI_ENSUREVISIBLEENFORCEPOLICY:
        handled = true;
        // Collapsed parents open through ToggleContraction first, then the component's own message
        // runs for its scrolling.
        CScintillaCtrlAccess::EnsureLineVisible(*this, static_cast<int>(wParam));
        return Direct(msg, wParam, lParam);
    case SCI_GETLASTCHILD:
        handled = true;
        // Always styles ahead; the closing line counts only in placeholder mode.
        return GetLastChild(*this, static_cast<int>(wParam), static_cast<int>(lParam), true, m_placeholderMode);
    case SCI_STARTRECORD:
        // Passed on as well, so the component records the commands it runs.
        m_impl->recording = true;
        return 0;
    case SCI_STOPRECORD:
        m_impl->recording = false;
        return 0;
    default:
        // Unhandled here: SendMessage sends the message to the component and this value is unused.
        return 0;
    }
}

namespace {

// Holds the component's text notifications while alive: they are back on at
// every way out of the edit.
class TextNotificationHold {
public:
    // Both ends cover every control of the document; copying is deleted so each hold is released
    // once.
    explicit TextNotificationHold(CScintillaCtrl& c) : m_c(c) { CScintillaCtrlAccess::HoldTextNotifications(c, true); }
    ~TextNotificationHold() { CScintillaCtrlAccess::HoldTextNotifications(m_c, false); }
    TextNotificationHold(const TextNotificationHold&) = delete;
    TextNotificationHold& operator=(const TextNotificationHold&) = delete;

private:
    CScintillaCtrl& m_c;
};

}  // namespace

bool CScintillaCtrl::BulkReplace(int start, int end, const char* text, std::size_t length) {
    // A read-only document or a missing control refuses the replacement.
    if (!m_stc || Direct(SCI_GETREADONLY))
        return false;
    const int docLength = static_cast<int>(Direct(SCI_GETLENGTH));
    // Out-of-range ends are clamped: start into 0..length, end into start..length.
    start = std::clamp(start, 0, docLength);
    end = std::clamp(end, start, docLength);
    if (end > start && length > 0) {
        // Only the part that differs is replaced: lines at either end of the
        // range that keep their text keep their fold data and markers, which
        // a deletion that ends at a line start (or starts at one) would take.
        const char* old = GetRangePointer(start, end - start);
        const std::size_t oldLength = static_cast<std::size_t>(end - start);
        const std::size_t common = std::min(oldLength, length);
        // For "abcXdef" replaced by "abcYYdef", prefix is 3 and suffix 3, so only "X" becomes
        // "YY".
        std::size_t prefix = 0;
        while (prefix < common && old[prefix] == text[prefix])
            ++prefix;
        std::size_t suffix = 0;
        // The suffix is limited to what the prefix leaves, so the two never overlap in either
        // text.
        while (suffix < common - prefix && old[oldLength - 1 - suffix] == text[length - 1 - suffix])
            ++suffix;
        if (m_codePage == 65001) {
            // Both ends of the replaced part stay on character boundaries.
            const auto trail = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
            // The prefix backs up while the first byte after it, in either text, continues a
            // character.
            while (prefix > 0 && ((prefix < oldLength && trail(old[prefix])) || (prefix < length && trail(text[prefix]))))
                --prefix;
            // The suffix backs up until the new text's kept tail starts a character.
            while (suffix > 0 && trail(text[length - suffix]))
                --suffix;
        }
        start += static_cast<int>(prefix);
        end -= static_cast<int>(suffix);
        text += prefix;
        length -= prefix + suffix;
    }
    const int inserted = static_cast<int>(length);
    if (end > start) {
        // Listeners hear before-delete before the component changes and the deletion with its line
        // count change after; the component's own text notifications are held in between, so each
        // change is heard once.
        CScintillaCtrlAccess::Report(*this, kModBeforeDelete | kPerformedUser, start, end - start, 0);
        const int lines = static_cast<int>(Direct(SCI_GETLINECOUNT));
        {
            const TextNotificationHold hold(*this);
            Direct(SCI_DELETERANGE, static_cast<uptr_t>(start), end - start);
        }
        // A deletion that did not remove exactly that many bytes ends here with false, unreported.
        if (static_cast<int>(Direct(SCI_GETLENGTH)) != docLength - (end - start))
            return false;
        CScintillaCtrlAccess::Report(*this, kModDeleteText | kPerformedUser, start, end - start,
                                     static_cast<int>(Direct(SCI_GETLINECOUNT)) - lines);
    }
    if (inserted > 0) {
        CScintillaCtrlAccess::Report(*this, kModBeforeInsert | kPerformedUser, start, inserted, 0);
        const int lines = static_cast<int>(Direct(SCI_GETLINECOUNT));
        const int before = static_cast<int>(Direct(SCI_GETLENGTH));
        // Short of room, the component grows its text and style buffers by the
        // insertion and a margin on top of the room they have: for a bulk
        // replacement, about twice the new text in fresh memory each. Room for
        // the new text and a little more is asked for here instead.
        const std::size_t wanted = static_cast<std::size_t>(before) + length;
        // Only for insertions over 1 MiB and totals under INT_MAX / 2: with 10 MiB present and 4
        // MiB inserted, wanted is 14 MiB and 14.875 MiB are asked for.
        if (length > (1u << 20) && wanted < static_cast<std::size_t>(INT_MAX) / 2)
            Direct(SCI_ALLOCATE, static_cast<uptr_t>(wanted + wanted / 16));
        {
            const TextNotificationHold hold(*this);
            // An empty target at start inserts the whole length, zero bytes included.
            Direct(SCI_SETTARGETSTART, static_cast<uptr_t>(start));
            Direct(SCI_SETTARGETEND, static_cast<uptr_t>(start));
            Direct(SCI_REPLACETARGET, length, reinterpret_cast<sptr_t>(text));
        }
        // An insertion of another length ends here with false, unreported.
        if (static_cast<int>(Direct(SCI_GETLENGTH)) != before + inserted)
            return false;
        CScintillaCtrlAccess::Report(*this, kModInsertText | kPerformedUser, start, inserted,
                                     static_cast<int>(Direct(SCI_GETLINECOUNT)) - lines);
    }
    return true;
}

void CScintillaCtrl::SetCodePage(int codePage) {
    m_codePage = codePage;
    // Other code pages run the component as single-byte; the wrapper converts them with its own
    // tables.
    Direct(SCI_SETCODEPAGE, static_cast<uptr_t>(codePage == 65001 ? 65001 : 0));
}

std::string CScintillaCtrl::WideToCodePage(const wxString& text, int length) const {
    // A negative length takes the whole text; otherwise its first length characters.
    const wxString part = length < 0 ? text : text.Left(static_cast<size_t>(length));
    if (m_codePage == 65001) {
        const wxScopedCharBuffer buf = part.utf8_str();
        // The UTF-8 bytes end at the first zero byte.
        return std::string(buf.data(), strnlen(buf.data(), buf.length()));
    }
    const CodePageTable& table = TableFor(m_codePage);
    std::string out;
    out.reserve(part.length());
    for (wxUniChar ch : part) {
        auto it = table.toByte.find(static_cast<wchar_t>(ch.GetValue()));
        // A character with no byte becomes '?'.
        if (it == table.toByte.end())
            out += '?';
        else if (it->second == '\0')
            break;   // the text ends at the first zero
        else
            out += it->second;
    }
    return out;
}

wxString CScintillaCtrl::CodePageToWide(const char* text, int length) const {
    if (!text)
        return wxString();
    // The text ends at the first zero byte or after length bytes, whichever comes first.
    const std::size_t len = length < 0 ? strlen(text) : strnlen(text, static_cast<std::size_t>(length));
    if (m_codePage == 65001)
        return DecodeUtf8Lenient(text, len);
    const CodePageTable& table = TableFor(m_codePage);
    // Each byte gives one character through the table, so a single-byte text keeps its length.
    std::wstring out(len, L'\0');
    for (std::size_t i = 0; i < len; ++i)
        out[i] = table.toWide[static_cast<unsigned char>(text[i])];
    return wxString(out);
}

void CScintillaCtrl::InsertText(int pos, const wxString& text) {
    // Sent without a length, so the component takes the text up to its first zero byte;
    // WideToCodePage cuts there already.
    const std::string bytes = WideToCodePage(text);
    SendMessage(SCI_INSERTTEXT, static_cast<uptr_t>(pos), reinterpret_cast<sptr_t>(bytes.c_str()));
}

void CScintillaCtrl::ReplaceSel(const wxString& text) {
    const std::string bytes = WideToCodePage(text);
    SendMessage(SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(bytes.c_str()));
}

void CScintillaCtrl::AutoCSetFillUps(const wxString& chars) {
    const std::string bytes = WideToCodePage(chars);
    SendMessage(SCI_AUTOCSETFILLUPS, 0, reinterpret_cast<sptr_t>(bytes.c_str()));
}

void CScintillaCtrl::SetKeyWords(int set, const wxString& words) {
    const std::string bytes = WideToCodePage(words);
    SendMessage(SCI_SETKEYWORDS, static_cast<uptr_t>(set), reinterpret_cast<sptr_t>(bytes.c_str()));
}

int CScintillaCtrl::ReplaceTarget(const wxString& text, int length) {
    const std::string bytes = WideToCodePage(text, length);
    // This and the two below pass the byte count, and all go through Dispatch, which answers
    // SCI_REPLACETARGETRE and SCI_SEARCHINTARGET with the wrapper's own search.
    return static_cast<int>(SendMessage(SCI_REPLACETARGET, bytes.size(), reinterpret_cast<sptr_t>(bytes.c_str())));
}

int CScintillaCtrl::ReplaceTargetRE(const wxString& text, int length) {
    const std::string bytes = WideToCodePage(text, length);
    return static_cast<int>(SendMessage(SCI_REPLACETARGETRE, bytes.size(), reinterpret_cast<sptr_t>(bytes.c_str())));
}

int CScintillaCtrl::SearchInTarget(const wxString& text, int length) {
    const std::string bytes = WideToCodePage(text, length);
    return static_cast<int>(SendMessage(SCI_SEARCHINTARGET, bytes.size(), reinterpret_cast<sptr_t>(bytes.c_str())));
}

wxString CScintillaCtrl::GetSelText() {
    // Asked with no buffer first for the size; a size of 1 or less gives empty text.
    const int needed = static_cast<int>(Direct(SCI_GETSELTEXT, 0, 0));
    if (needed <= 1)
        return wxString();
    // One zero byte more than asked, so the conversion finds an end.
    std::vector<char> buf(static_cast<std::size_t>(needed) + 1, '\0');
    Direct(SCI_GETSELTEXT, 0, reinterpret_cast<sptr_t>(buf.data()));
    return CodePageToWide(buf.data(), needed);
}

wxString CScintillaCtrl::GetLine(int line) {
    // The length includes the line end; the component does not terminate the copy, so the extra
    // zero byte does.
    const int len = static_cast<int>(Direct(SCI_LINELENGTH, static_cast<uptr_t>(line)));
    if (len <= 0)
        return wxString();
    std::vector<char> buf(static_cast<std::size_t>(len) + 1, '\0');
    Direct(SCI_GETLINE, static_cast<uptr_t>(line), reinterpret_cast<sptr_t>(buf.data()));
    return CodePageToWide(buf.data(), len);
}

int CScintillaCtrl::GetCharAt(int pos) {
    // Through signed char: bytes from 0x80 come back negative, 0xC3 as -61.
    return static_cast<int>(static_cast<signed char>(Direct(SCI_GETCHARAT, static_cast<uptr_t>(pos))));
}
int CScintillaCtrl::GetStyleAt(int pos) { return static_cast<int>(Direct(SCI_GETSTYLEAT, static_cast<uptr_t>(pos))); }
int CScintillaCtrl::GetEOLMode() { return static_cast<int>(Direct(SCI_GETEOLMODE)); }
int CScintillaCtrl::GetLineState(int line) { return static_cast<int>(Direct(SCI_GETLINESTATE, static_cast<uptr_t>(line))); }
int CScintillaCtrl::GetLineEndPosition(int line) {
    return static_cast<int>(Direct(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
}
int CScintillaCtrl::GetSelectionStart() { return static_cast<int>(Direct(SCI_GETSELECTIONSTART)); }
int CScintillaCtrl::GetSelectionEnd() { return static_cast<int>(Direct(SCI_GETSELECTIONEND)); }
int CScintillaCtrl::GetLength() { return static_cast<int>(Direct(SCI_GETLENGTH)); }
int CScintillaCtrl::GetLineCount() { return static_cast<int>(Direct(SCI_GETLINECOUNT)); }
int CScintillaCtrl::LineFromPosition(int pos) {
    return static_cast<int>(Direct(SCI_LINEFROMPOSITION, static_cast<uptr_t>(pos)));
}
int CScintillaCtrl::PositionFromLine(int line) {
    return static_cast<int>(Direct(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line)));
}
int CScintillaCtrl::GetCurrentPos() { return static_cast<int>(Direct(SCI_GETCURRENTPOS)); }
void CScintillaCtrl::SetSel(int start, int end) { Direct(SCI_SETSEL, static_cast<uptr_t>(start), end); }

void CScintillaCtrl::SetText(const std::string& bytes) {
    // SCI_SETTEXT stops at a zero byte; clearing and adding keeps every byte.
    Direct(SCI_CLEARALL);
    AddTextBytes(bytes.data(), static_cast<int>(bytes.size()));
}

void CScintillaCtrl::SetText(const wxString& text) { SetText(WideToCodePage(text)); }

wxString CScintillaCtrl::GetText() {
    const std::string bytes = GetTextBytes();
    return CodePageToWide(bytes.data(), static_cast<int>(bytes.size()));
}

// Without a control, an empty text.
const char* CScintillaCtrl::GetCharacterPointer() { return m_stc ? m_stc->GetCharacterPointer() : ""; }

const char* CScintillaCtrl::GetRangePointer(int pos, int length) {
    return m_stc ? m_stc->GetRangePointer(pos, length) : "";
}

std::string CScintillaCtrl::GetTextBytes() {
    const int len = GetLength();
    // Copied by length, so zero bytes inside the text stay.
    if (len <= 0)
        return std::string();
    return std::string(GetCharacterPointer(), static_cast<std::size_t>(len));
}

std::string CScintillaCtrl::GetTextRangeBytes(int start, int end) {
    const int len = GetLength();
    // Both ends are clamped into the text: for length 10, start -5 and end 20 give 0..10.
    start = std::max(0, std::min(start, len));
    end = std::max(start, std::min(end, len));
    if (end == start)
        return std::string();
    return std::string(GetRangePointer(start, end - start), static_cast<std::size_t>(end - start));
}

void CScintillaCtrl::AddTextBytes(const char* data, int length) {
    // A length of 0 or less adds nothing.
    if (length > 0)
        Direct(SCI_ADDTEXT, static_cast<uptr_t>(length), reinterpret_cast<sptr_t>(data));
}

component::LineFoldData& CScintillaCtrl::FoldData() {
    // One shared empty store for wrappers without a control, cleared on each call so nothing
    // written there lasts.
    static component::LineFoldData detached;
    if (!m_stc) {
        detached.Clear();
        return detached;
    }
    // Attached on each call, so a document swapped behind the wrapper's back gets its own store.
    CScintillaCtrlAccess::Attach(*this);
    return m_impl->store->data;
}

// The line count limits which lines the store records.
int CScintillaCtrl::SetFoldKind(int line, int kind) { return FoldData().SetFoldKind(line, kind, GetLineCount()); }
int CScintillaCtrl::SetFoldStartPos(int line, int pos) {
    return FoldData().SetFoldStartPos(line, pos, GetLineCount());
}
int CScintillaCtrl::SetFoldEndPos(int line, int pos, int key) {
    return FoldData().SetFoldEndPos(line, pos, key, GetLineCount());
}
void CScintillaCtrl::ClearFoldData(int firstLine, int lastLine) { FoldData().ClearRange(firstLine, lastLine); }

component::ByteSource CScintillaCtrl::GetByteSource() {
    // An empty source without a control.
    if (!m_stc)
        return component::ByteSource();
    const int length = GetLength();
    // Taken fresh on each call over the component's text, with the code page the wrapper converts
    // by.
    return component::ByteSource(GetCharacterPointer(), length, m_codePage);
}

component::DocumentSearch& CScintillaCtrl::GetDocumentSearch() {
    // Shared by every wrapper without a control, and not cleared.
    static component::DocumentSearch detached;
    if (!m_stc)
        return detached;
    CScintillaCtrlAccess::Attach(*this);
    // One search state per document, shared by all its controls.
    return m_impl->store->search;
}

int CScintillaCtrl::FindText(int minPos, int maxPos, const std::string& text, int flags, int* matchLength) {
    const component::ByteSource src = GetByteSource();
    // Both ends are clamped into 0..length.
    auto clamp = [&](int p) { return std::max(0, std::min(p, src.length)); };
    return GetDocumentSearch().FindText(src, clamp(minPos), clamp(maxPos), text.data(), static_cast<int>(text.size()),
                                        flags, matchLength);
}

std::string CScintillaCtrl::SubstituteByPosition(const std::string& replacement) {
    std::string result;
    GetDocumentSearch().SubstituteByPosition(GetByteSource(), replacement.data(), static_cast<int>(replacement.size()),
                                             result);
    return result;
}

std::string CScintillaCtrl::GetPlaceholderText(int kind) const {
    const int slot = Impl::KindSlot(kind);
    // Unknown kinds give empty text.
    return slot >= 0 ? m_impl->placeholder[slot] : std::string();
}

bool CScintillaCtrl::HasPlaceholderText(int kind) const {
    const int slot = Impl::KindSlot(kind);
    return slot >= 0 && m_impl->hasPlaceholder[slot];
}

bool CScintillaCtrl::IsStyleDefined(int style) const {
    // Styles outside 0..255 are undefined.
    return style >= 0 && style < 256 && m_impl->styleDefined[static_cast<std::size_t>(style)];
}

void CScintillaCtrl::GetBraceRanges(int& start1, int& end1, int& start2, int& end2) const {
    start1 = m_braceStart1;
    end1 = m_braceEnd1;
    start2 = m_braceStart2;
    end2 = m_braceEnd2;
}

// Parent-owned scroll bars: the nearest ancestor that owns bars lends them to
// the control, which then reads and writes them instead of its own. Without
// such a host the control's own bars are only hidden.
void CScintillaCtrl::SetParentScrollBars(bool on) {
    // Any bars lent before go back first; the nearest ancestor that is a host lends them.
    m_parentScrollBars = on;
    DetachParentScrollBars();
    ParentScrollBarHost* host = nullptr;
    if (on) {
        for (wxWindow* w = m_stc->GetParent(); w && !host; w = w->GetParent())
            host = dynamic_cast<ParentScrollBarHost*>(w);
    }
    ParentScrollBar* vbar = host ? host->GetParentScrollBar(true) : nullptr;
    ParentScrollBar* hbar = host ? host->GetParentScrollBar(false) : nullptr;
    if (vbar || hbar) {
        for (ParentScrollBar* bar : {vbar, hbar}) {
            // A bar lent to another control is taken from it first.
            if (bar && bar->GetAttachedCtrl() && bar->GetAttachedCtrl() != this)
                bar->GetAttachedCtrl()->DropParentScrollBar(bar);
        }
        m_impl->vbar = vbar;
        m_impl->hbar = hbar;
        // The component's bar flags follow which bars were lent.
        Direct(SCI_SETVSCROLLBAR, vbar ? 1 : 0);
        Direct(SCI_SETHSCROLLBAR, hbar ? 1 : 0);
        if (vbar) {
            vbar->Attach(this);
            m_stc->SetVScrollBar(vbar);
        }
        if (hbar) {
            hbar->Attach(this);
            m_stc->SetHScrollBar(hbar);
        }
    } else {
        // With no host, turning on hides both of the control's bars and turning off shows them.
        Direct(SCI_SETHSCROLLBAR, on ? 0 : 1);
        Direct(SCI_SETVSCROLLBAR, on ? 0 : 1);
    }
    // A size event makes the control lay itself out with the bars it has now.
    m_stc->SendSizeEvent();
    // The control may have scrolled before it had the bars, and a bar lent
    // before shows where its earlier control was.
    for (ParentScrollBar* bar : {vbar, hbar})
        if (bar)
            bar->SyncWithCtrl();
}

// The messages that show a held style, read or change its font, or change the
// default style's font.
bool CScintillaCtrl::NeedsHeldFonts(int msg, uptr_t wParam, sptr_t lParam) const {
    // A value that reads negative as a signed position, such as -1, names no position.
    const auto position = [](uptr_t value) { return static_cast<sptr_t>(value) >= 0; };
    switch (msg) {
    case SCI_BRACEHIGHLIGHT:
        // A brace highlight with either position set, and a bad light with its position set, show
        // the brace style.
        return position(wParam) || lParam >= 0;
    case SCI_BRACEBADLIGHT:
        return position(wParam);
    case SCI_CALLTIPSHOW:
    case SCI_STYLECLEARALL:
    case SCI_STYLERESETDEFAULT:
        return true;
    case SCI_STYLESETBOLD: case SCI_STYLESETITALIC: case SCI_STYLESETSIZE: case SCI_STYLESETFONT:
    case SCI_STYLESETSIZEFRACTIONAL: case SCI_STYLESETWEIGHT: case SCI_STYLESETCHARACTERSET:
        // The held styles copy the default style's font.
        if (wParam == static_cast<uptr_t>(wxSTC_STYLE_DEFAULT))
            return true;
        [[fallthrough]];
    case SCI_STYLEGETBOLD: case SCI_STYLEGETITALIC: case SCI_STYLEGETSIZE: case SCI_STYLEGETFONT:
    case SCI_STYLEGETWEIGHT: case SCI_STYLEGETCHARACTERSET:
        // Any other font read or write matters only for a style that is held.
        for (const Impl::HeldFont& held : m_impl->heldFonts)
            if (static_cast<uptr_t>(held.style) == wParam)
                return true;
        return false;
    default:
        return false;
    }
}

void CScintillaCtrl::HoldRarelyShownFonts(std::initializer_list<int> styles) {
    if (!m_stc)
        return;
    // Held again from the styles' own fonts as they are now.
    ReleaseHeldFonts();
    // Held only when face, italic and character set match the default style and the style's size
    // is no larger: with the default at 1000 and a style at 900 with the same weight, the style is
    // held with 900 and shown at 1000; one at 1100 is left alone.
    const int base = wxSTC_STYLE_DEFAULT;
    const wxString face = m_stc->StyleGetFaceName(base);
    const int size = m_stc->StyleGetSizeFractional(base);
    const int weight = m_stc->StyleGetWeight(base);
    for (int style : styles) {
        // Styles outside 0..255 and the default style itself are skipped.
        if (style < 0 || style > 255 || style == base)
            continue;
        const int ownSize = m_stc->StyleGetSizeFractional(style);
        const int ownWeight = m_stc->StyleGetWeight(style);
        if (ownSize == size && ownWeight == weight)
            continue;   // the default style's font already
        if (m_stc->StyleGetFaceName(style) != face || m_stc->StyleGetItalic(style) != m_stc->StyleGetItalic(base) ||
            m_stc->StyleGetCharacterSet(style) != m_stc->StyleGetCharacterSet(base) || ownSize > size)
            continue;
        m_impl->heldFonts.push_back({style, ownSize, ownWeight});
        // The style takes the default's size and weight; its face, italic and character set
        // already match.
        m_stc->StyleSetSizeFractional(style, size);
        m_stc->StyleSetWeight(style, static_cast<wxFontWeight>(weight));
    }
}

void CScintillaCtrl::ReleaseHeldFonts() {
    std::vector<Impl::HeldFont> held;
    // The list is emptied before any style is restored, and even without a control.
    held.swap(m_impl->heldFonts);
    if (!m_stc)
        return;
    for (const Impl::HeldFont& font : held) {
        m_stc->StyleSetSizeFractional(font.style, font.sizeFractional);
        m_stc->StyleSetWeight(font.style, static_cast<wxFontWeight>(font.weight));
    }
}

bool CScintillaCtrl::HasHeldFonts() const { return !m_impl->heldFonts.empty(); }

void CScintillaCtrl::DetachParentScrollBars() {
    if (m_impl->vbar)
        DropParentScrollBar(m_impl->vbar);
    if (m_impl->hbar)
        DropParentScrollBar(m_impl->hbar);
}

void CScintillaCtrl::DropParentScrollBar(wxScrollBar* bar) {
    if (!bar)
        return;
    // Only a bar this control holds is detached; the control goes back to its own bar.
    if (bar == m_impl->vbar) {
        m_impl->vbar->Detach();
        m_impl->vbar = nullptr;
        if (m_stc)
            m_stc->SetVScrollBar(nullptr);
    }
    if (bar == m_impl->hbar) {
        m_impl->hbar->Detach();
        m_impl->hbar = nullptr;
        if (m_stc)
            m_stc->SetHScrollBar(nullptr);
    }
}

ParentScrollBar* CScintillaCtrl::GetParentScrollBar(bool vertical) const {
    return vertical ? m_impl->vbar : m_impl->hbar;
}

void CScintillaCtrl::RaiseNotification(const wxEventType& type, int position, int line, int x, int y) {
    if (!m_stc)
        return;
    // Sent as a window event on the control, with the control as its object.
    wxStyledTextEvent e(type, m_stc->GetId());
    e.SetEventObject(m_stc);
    e.SetPosition(position);
    e.SetLine(line);
    e.SetX(x);
    e.SetY(y);
    m_stc->ProcessWindowEvent(e);
}

// ---------------------------------------------------------------------------
// Helpers over a control.

int FindMatchingBraceOnLine(CScintillaCtrl& ctrl, int pos) {
    // The match counts only on the same line as pos; otherwise, or with no match, -1.
    const int line = ctrl.LineFromPosition(pos);
    const int lineLength = static_cast<int>(ctrl.SendMessage(SCI_LINELENGTH, static_cast<uptr_t>(line)));
    const int match = static_cast<int>(ctrl.SendMessage(SCI_BRACEMATCH, static_cast<uptr_t>(pos), lineLength));
    if (match == -1 || ctrl.LineFromPosition(match) != line)
        return -1;
    return match;
}

int EnsureStyledToLine(CScintillaCtrl& ctrl, int line) {
    const int endStyled = static_cast<int>(ctrl.SendMessage(SCI_GETENDSTYLED));
    const int from = ctrl.PositionFromLine(ctrl.LineFromPosition(endStyled));
    const int to = ctrl.PositionFromLine(line + 1);
    // Styling starts at the start of the line holding the end of the styled text; a to of -1, past
    // the last line, styles to the end of the document.
    if (from < to || to == -1)
        return static_cast<int>(ctrl.SendMessage(SCI_COLOURISE, static_cast<uptr_t>(from), to));
    return to;
}

int GetSelectionEndLine(CScintillaCtrl& ctrl) {
    const int start = ctrl.GetSelectionStart();
    const int end = ctrl.GetSelectionEnd();
    int line = ctrl.LineFromPosition(end);
    if (start != end && ctrl.PositionFromLine(line) == end && line > 0)
        --line;
    return line;
}

int GetLineFoldDepth(CScintillaCtrl& ctrl, int line) {
    if (line <= 0)
        return 0;
    const int above = static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line - 1)));
    const int upper = (above >> 16) & 0xFFFF;
    if (upper != 0)
        return upper - 1024;
    return (static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line))) & kFoldLevelNumber) - 1024;
}

int GetReindentLevel(CScintillaCtrl& ctrl, int line, int commentStyleA, int commentStyleB, bool javaImports) {
    if (line < 0)
        return 0;
    auto level = [&](int l) { return static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(l))); };
    auto upperOf = [](int lv) { return (lv >> 16) & 0xFFFF; };
    // Kinds 1 and 2 are lines whose indentation starts in one of the two comment styles, 3 an
    // import line marked by line state 100 when javaImports is set, 0 anything else.
    auto kind = [&](int l) {
        if (l < 0)
            return 0;
        const int indentPos = static_cast<int>(ctrl.SendMessage(SCI_GETLINEINDENTPOSITION, static_cast<uptr_t>(l)));
        const int style = ctrl.GetStyleAt(indentPos);
        if (style == commentStyleA)
            return 1;
        if (style == commentStyleB)
            return 2;
        if (javaImports && ctrl.GetLineState(l) == 100)
            return 3;
        return 0;
    };
    int own = level(line);
    int next = upperOf(own) != 0 ? upperOf(own) : (level(line + 1) & kFoldLevelNumber);
    const int k = kind(line);
    // A non-header line of a kind walks up the run of lines of that kind, to its first line or to
    // a header in it, and takes that line's level and the level following it.
    if (k != 0 && !(own & kFoldLevelHeader)) {
        for (int l = line; l > 0 && kind(l - 1) == k; --l) {
            const int above = level(l - 1);
            next = upperOf(above) != 0 ? upperOf(above) : (own & kFoldLevelNumber);
            own = above;
            if (own & kFoldLevelHeader)
                break;
        }
    }
    // The smaller of the two, as a depth relative to 1024.
    return std::min(own & kFoldLevelNumber, next) - 1024;
}

// ---------------------------------------------------------------------------
// Fold queries.

namespace {

int LevelOf(CScintillaCtrl& ctrl, int line) {
    // Lines outside the document read as level 1024 with no flags.
    if (line < 0 || line >= ctrl.GetLineCount())
        return 1024;
    return static_cast<int>(ctrl.SendMessage(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)));
}

}  // namespace

bool IsFoldEndLine(CScintillaCtrl& ctrl, int line) {
    return (LevelOf(ctrl, line) & kFoldLevelNumber) < (LevelOf(ctrl, line - 1) >> 16);
}

int GetLastChild(CScintillaCtrl& ctrl, int lineParent, int level, bool styleAhead, bool includeFoldEnd) {
    // A level of -1 takes the parent's own; only the level number counts.
    level = (level == -1 ? LevelOf(ctrl, lineParent) : level) & kFoldLevelNumber;
    const int lastLine = ctrl.GetLineCount() - 1;
    int last = lineParent;
    while (last < lastLine) {
        if (styleAhead) {
            const int target = (last / 20) * 20 + 22;
            const int pos = target > lastLine ? ctrl.GetLength() : ctrl.PositionFromLine(target);
            const int endStyled = static_cast<int>(ctrl.SendMessage(SCI_GETENDSTYLED));
            if (endStyled < pos)
                ctrl.SendMessage(SCI_COLOURISE, static_cast<uptr_t>(ctrl.PositionFromLine(ctrl.LineFromPosition(endStyled))), pos);
        }
        const int next = LevelOf(ctrl, last + 1);
        // Blank lines and deeper lines belong to the fold.
        if ((next & kFoldLevelWhite) || level < (next & kFoldLevelNumber)) {
            ++last;
            continue;
        }
        // The closing line joins when it ends a fold and the last line leaves a level deeper than
        // the fold's.
        if (includeFoldEnd && IsFoldEndLine(ctrl, last + 1) && (LevelOf(ctrl, last) >> 16) > level)
            ++last;
        break;
    }
    // One blank line at the end of the fold, before a shallower line, is left out.
    if (last > lineParent && level > (LevelOf(ctrl, last + 1) & kFoldLevelNumber) &&
        (LevelOf(ctrl, last) & kFoldLevelWhite))
        --last;
    return last;
}

int GetFoldHeaderForPosition(CScintillaCtrl& ctrl, int pos) {
    int line = ctrl.LineFromPosition(pos);
    // A negative level from the fold data gives -1 at once.
    const int level = ctrl.FoldData().GetFoldLevelAtLine(line);
    if (level < 0)
        return -1;
    // A candidate is a header no deeper than the position's level.
    auto isCandidate = [&](int l) {
        const int lv = LevelOf(ctrl, l);
        return (lv & kFoldLevelHeader) && (lv & kFoldLevelNumber) <= level;
    };
    for (;;) {
        --line;
        while (line > 0 && !isCandidate(line))
            --line;
        if (line < 0 || !isCandidate(line))
            return -1;
        // The first visible candidate wins, as does a hidden one that does not close a fold.
        if (ctrl.SendMessage(SCI_GETLINEVISIBLE, static_cast<uptr_t>(line)))
            return line;
        if (!IsFoldEndLine(ctrl, line))
            return line;
        // A hidden header that also ends a fold belongs to an enclosing one.
    }
}
