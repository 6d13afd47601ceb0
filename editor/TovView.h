// TovView: the editor view. It loads and saves its document's text in the file's
// encoding, keeps the encoding and end-of-line commands, the edit log through which
// remembered positions follow later edits, and the state that the editing commands
// of the derived views share.
#pragma once

#include <utility>

#include "editor/DocumentModification.h"
#include "editor/Encoding.h"
#include "editor/ScintillaView.h"
#include "editor/ViewStatus.h"

#include <wx/timer.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct SearchOptions;
struct EditorSettings;
struct TALBOOKMARK;
class TovDoc;
class LongOperation;

// Command ids of the end-of-line, encoding and view commands handled here.
enum : int {
    ID_EOL_DOS = 35031,
    ID_EOL_UNIX = 35032,
    ID_EOL_MAC = 35033,
    ID_ENCODING_ANSI = 35054,
    ID_ENCODING_UTF8 = 35055,
    ID_ENCODING_UTF8_NOBOM = 35056,
    ID_ENCODING_UCS2_BE = 35057,
    ID_ENCODING_UCS2_LE = 35058,
    ID_READONLY_MODE = 35059,
    ID_SELECT_ALL = 35026,
};

class TovView : public CScintillaView {
    wxDECLARE_DYNAMIC_CLASS(TovView);

public:
    TovView();
    ~TovView() override;

    TovDoc* GetTovDoc() const;

    bool OnCreate(wxDocument* doc, long flags) override;

    // Load and save in the view's encoding. A load reads the whole file before it
    // touches the text, so a failed read leaves the text as it was.
    bool LoadFile(const wxString& path, wxString* error = nullptr) override;
    // Empties the text without copying it into the undo history.
    void ClearContents() override;
    bool SaveFile(const wxString& path, wxString* error = nullptr) override;
    // The text encoded as SaveFile writes it; false (with a reason) when a
    // character cannot be stored in the view's encoding.
    bool EncodeDocument(std::string& bytes, wxString* error = nullptr);
    // Puts bytes into the view as text, detecting the encoding as a load does
    // (switching back from the hex view). Empty undo history afterwards.
    void LoadTextFromBytes(size_t length, const char* bytes);
    // Called once, on the first load, with the first block and its encoding; the
    // editor view answers false to take the file as binary data instead.
    virtual bool CanLoadAsText(const wxString& path, const char* firstBlock, size_t length, int encoding);

    // Runs after the first load or for a new document: margins, indicator, wrap;
    // the view is ready from then on and the end-of-line style is detected.
    virtual void OnInitialUpdate();
    bool IsReady() const { return m_ready; }

    // Encoding code (0-4) and its conversion command.
    int GetEncoding() const { return m_encoding; }
    void SetEncoding(int code) { m_encoding = code; }
    void ConvertEncoding(int code);
    // A half unit a UCS-2 file ended with (kept and written back), or -1.
    int GetOddTrailingByte() const { return m_oddByte; }
    // Whether the last LoadFile stopped because the user cancelled it.
    bool WasLoadCancelled() const { return m_loadCancelled; }
    // True once after the text was read into a new component document, which
    // nothing has styled yet.
    bool TakeFreshlyLoaded() { return std::exchange(m_freshlyLoaded, false); }
    // End-of-line commands: convert every line end and set the mode.
    void ConvertEolMode(int mode);
    // Every line end becomes `mode`'s, with progress and Cancel on a long
    // document; false when cancelled (the text is then unchanged).
    bool ConvertAllLineEnds(int mode);
    // Sets the end-of-line mode from the first 100 lines of the text.
    void DetectEolMode();

    // Navigation used by the panes and the search engine.
    void GotoLine(int line);
    int GetCurrentLine();
    int GetCodePage();
    void GotoLineVisible(int line);
    void GotoTrackedPosition(int position, uint32_t tick);
    // Maps a position recorded at `tick` through the later edits (-1 when the
    // text around it was deleted).
    int MapTrackedPosition(int position, uint32_t tick) const;
    const std::vector<DocumentModification>& GetEditLog() const { return m_editLog; }
    // The caret's column for the status bar, counted only when it moved.
    editor::CaretColumns& GetCaretColumns() { return m_caretColumns; }
    void ActivateParentFrame();

    void OnReadOnlyMode();
    // The component is read-only exactly when the file is (local files only,
    // while the view follows the file's attribute).
    void ApplyReadOnlyAttribute(const wxString& path);
    void SelectAll();

    // Notifications.
    void OnModified(wxStyledTextEvent& event) override;
    void OnSavePointReached(wxStyledTextEvent& event) override;
    void OnButtonDown(wxStyledTextEvent& event) override;

    // Called after the view's editing component got a new component document (a
    // first load); the base puts back code page, end-of-line mode, tab settings
    // and lexer. Derived views re-apply what else they keep per document.
    virtual void OnComponentDocumentReplaced();

    // Bookmarks of this view (records owned by the main frame's list).
    std::vector<TALBOOKMARK*>& GetBookmarks() { return m_bookmarks; }
    int GetPendingLine() const { return m_pendingLine; }
    void SetPendingLine(int line) { m_pendingLine = line; }

    // How the mixed-line-end question is answered: the chosen mode and whether to
    // convert; false when the user cancelled. The main window installs its
    // dialog; without one the default mode is set and nothing converted.
    using EolQuestion = std::function<bool(TovView& view, int& mode, bool& convert)>;
    static void SetEolQuestion(EolQuestion question);
    // Told of every mouse press in the text of any editor view: the search engine
    // forgets its remembered search state and selection bounds there.
    using ButtonDownListener = std::function<void(TovView& view)>;
    static void SetButtonDownListener(ButtonDownListener listener);
    // Find Selected Next and Previous belong to the main window (its search
    // engine, find history and last find); the handler answers false when it did
    // not take the command, and the view then searches by itself.
    using FindSelectedHandler = std::function<bool(TovView& view, bool backward)>;
    static void SetFindSelectedHandler(FindSelectedHandler handler);
    static const FindSelectedHandler& GetFindSelectedHandler();

protected:
    // Shared state of the editing commands of the derived views.
    int m_bracePosition = -1;
    int m_braceMatchPosition = -1;
    int m_lastCaretPosition = -1;
    bool m_lineNumbersShown = false;
    wxString m_lastOccurrenceText;
    uint32_t m_lastOccurrenceTick = 0;
    int m_anchorPosition = -1;
    bool m_anchorMode = false;
    int m_pendingLine = -1;
    std::deque<wchar_t> m_pendingClosers;

private:
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    bool LoadIntoNewDocument(const wxString& path, wxString* error, bool& refused);
    // The file's bytes as they are, read with the open's progress (`size`
    // bytes expected). False when cancelled or failed (with a cause).
    bool ReadFileBytes(const std::string& file, uintmax_t size, LongOperation& progress, std::string& bytes,
                       wxString* error);
    void EndLoad();

    std::vector<DocumentModification> m_editLog;
    editor::CaretColumns m_caretColumns;
    std::vector<TALBOOKMARK*> m_bookmarks;
    int m_encoding = kEncodingUtf8NoMark;  // a new document: UTF-8 without a mark
    int m_oddByte = -1;
    bool m_ready = false;
    bool m_loadCancelled = false;
    bool m_freshlyLoaded = false;

    // Case, line and tab commands; date and time; search operations; selection,
    // fold and brace navigation. Bodies by topic in TovViewCase.cpp,
    // TovViewLines.cpp, TovViewSearch.cpp and TovViewNavigation.cpp.
public:
    void UpperCase();
    void LowerCase();
    void Capitalize();
    void Sentensize();
    void InvertCase();
    void IncreaseIndent();
    void DecreaseIndent();
    // Line ranges are inclusive; last -1 means the document's last line.
    void TrimTrailingBlanks(int first, int last, bool tabs, bool spaces);
    void RemoveBlankLines(int first, int last, bool duplicatesOnly);
    void DuplicateLine();
    void DuplicateSelection();
    void MoveLineUp();
    void MoveLineDown();
    // The selection's lines (first .. GetSelectionEndLine), or 0 and -1 when
    // nothing is selected.
    void GetCommandLineRange(int& first, int& last);

    // Inserts the local time in one of the six formats (0-5) at the caret.
    void InsertDateTime(int format);
    static wxString FormatDateTime(int format, long long secondsSinceEpoch);
    void ConvertTabsAndSpaces(int first, int last, bool tabsToSpaces, bool quiet = false);
    void ConvertLeadingSpaces(int first = 0, int last = -1);

    int FindInTarget(const std::string& text, int start, int end, int flags);
    int FindAndSelect(int flags, int start, int end, const std::string& text) override;
    // Replaces the selection when it is exactly the next match of the options
    // (false; the options' range follows the change), else selects the next
    // match (true); false when nothing is found.
    bool ReplaceOne(SearchOptions& options);
    int ReplaceAllInView(SearchOptions options, const wxString& title);
    void MarkAll(const SearchOptions& options, bool useOptions);
    // The selection; when it is empty, the word at the caret, which becomes the
    // selection. False when there is neither.
    bool SelectionOrWordAtCaret(int& start, int& end);
    int MarkOccurrences(int start, const std::string& text, int flags, int end);
    void ClearOccurrenceMarks();
    bool FindIncremental(const wxString& text, bool matchCase, int start, bool fromSelectionEnd, bool wrap);
    static int SearchFlagsOf(const SearchOptions& options);
    // Shows a text in pane 0 of the main window's status bar; tests and the main
    // window may install their own sink.
    using StatusTextSink = std::function<void(const wxString& text)>;
    static void SetStatusTextSink(StatusTextSink sink);
    static void ShowStatusText(const wxString& text);
    // The key text of the anchor-mode command, from the main window's shortcut
    // table; empty when no key is assigned.
    using ShortcutTextSource = std::function<wxString(int commandId)>;
    static void SetShortcutTextSource(ShortcutTextSource source);

    void SelectWordAt(int position);
    void SelectLine();
    void SelectAndReveal(int anchor, int caret);
    virtual void EnsureLineVisible(int position);
    virtual void FoldLine(int line, bool expandOnly, bool collapseOnly);
    virtual BraceStylePredicate GetBraceStylePredicate();
    int FindFoldEdge(int line, bool backward);
    void SelectToClosestBraces();
    void GotoMatchingBrace();
    void GotoSideMatchingBrace(bool forward);
    void FoldAll(bool expandOnly, bool collapseOnly);
    void GotoFoldEdge(bool backward);
    void SelectToFoldEdge(bool backward);
    void ToggleAnchorMode();
    void EndAnchorMode();
    bool IsAnchorMode() const { return m_anchorMode; }
    void CopyToRtf();
    void PlaceCaretForContextMenu(const wxPoint& screenPoint);
    int GetBracePosition() const { return m_bracePosition; }
    int GetBraceMatchPosition() const { return m_braceMatchPosition; }
    void OnUpdateUI(wxStyledTextEvent& event) override;
    void OnDoubleClick(wxStyledTextEvent& event) override;
    void OnSciKillFocus() override;
    // Brace highlighting at the caret (the work of a caret update).
    void UpdateBraceHighlight();

private:
    void BindEditingCommands();
    void OnEditingCommand(wxCommandEvent& event);
    void OnUpdateEditingCommand(wxUpdateUIEvent& event);
    bool ConfirmWholeDocument(const wxString& question);
    template <typename Step> void ApplyCaseCommand(const wxString& question, Step step);
    void StyleAheadForBrace(int bracePos, int previousBrace, int previousMatch);
    // The partner of the brace at `position`, or -1: the component's match, and
    // for the `<` of `<?` or the `>` of `?>` the other end of that declaration or
    // processing instruction.
    int MatchBrace(int position);
    int FindFoldEdgeOnce(int line, bool backward, int& edgeLine);
    void OnControlLeftUp(wxMouseEvent& event);
    bool m_mouseCaptureOff = false;
    int FoldParentOf(int line, bool placeholderMode);
    struct EditingCommandBinder {
        explicit EditingCommandBinder(TovView* view) { view->BindEditingCommands(); }
    };
    EditingCommandBinder m_editingCommandBinder{this};
    // Indentation, re-indentation and auto-closing of typed brackets and quotes
    // (TovViewIndent.cpp); the occurrence marker and idle work (OccurrenceMarker.cpp).
public:
    void ApplyEditorSettings(const EditorSettings& settings);
    virtual void AutoIndentLines(int first, int last, bool direct);
    // The caret's line takes its fold parent's indentation; the (negative)
    // parent number when the line has none.
    virtual int AlignWithFoldParent(bool direct);
    // Lines first..last (-1: the last line) indented from the fold structure.
    virtual void ReIndent(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines);
    void ReIndentRange(int startPos, int endPos);
    // Languages that fold by indentation are never re-indented; a new line there
    // keeps the indentation of the line above (one level more after a Python ":").
    bool FoldsByIndentation();
    void IndentLikeLineAbove(int line);
    virtual void GetCommentStyles(int& styleA, int& styleB);
    // The language whose lexer colours the text: the packaged lexer's id here;
    // the editor view answers its own language id (a container lexer has none).
    virtual int GetLanguageId();
    // Redraws the control at once (a new hovered fold block).
    virtual void RedrawNow();
    virtual void Undo();
    void OnCharAdded(wxStyledTextEvent& event) override;
    // Typing over an automatic closer: true when the character was consumed.
    bool TypeOverPendingCloser(int character);
    const std::deque<wchar_t>& GetPendingClosers() const { return m_pendingClosers; }
    virtual void OnIdle();
    void MarkOccurrencesOfSelection();
protected:
    // Auto-closing for one added character. True when a line end typed between
    // a bracket and its automatic closer opened the pair onto three lines (the
    // caret line is then indented already).
    bool HandleAutoClosing(int character);
private:
    bool OpenPendingPair();
    int ComputeBaseIndent(int line, int styleA, int styleB, bool skipBlankAbove);
    void ReplaceIndentation(int line, int units);
    void EnsureTypingHooks();
    void ScheduleIdleWake();
    bool m_typingHooksBound = false;
    bool m_idleBound = false;
    long long m_occurrenceTimeMs = -1;   // steady clock; -1: none yet
    wxTimer m_idleWakeTimer;
    // The application's idle handler sends each document's first view an idle event.
    struct IdleBinder {
        explicit IdleBinder(TovView* view) {
            view->Bind(wxEVT_IDLE, [view](wxIdleEvent& event) { view->OnIdle(); event.Skip(); });
        }
    };
    IdleBinder m_idleBinder{this};

    // Bookmark toggle, status panes, zoom and the line-number margin
    // (TovViewStatus.cpp).
public:
    // Toggle Bookmark: nothing here; the editor view toggles through the
    // Bookmarks pane. Its menu item is always enabled.
    virtual void ToggleBookmark();
    virtual void OnUpdateToggleBookmark(wxUpdateUIEvent& event);
    // The zoom pane's text; nothing here, the editor view shows the zoom.
    virtual void OnUpdateZoomPane(wxUpdateUIEvent& event);
    // Width of margin 0 from the digits of the line count and the zoom, or 0
    // while line numbers are not shown.
    void UpdateLineNumberMargin();
    void SetLineNumbersShown(bool shown) { m_lineNumbersShown = shown; }
    bool GetLineNumbersShown() const { return m_lineNumbersShown; }
    void OnZoom(wxStyledTextEvent& event) override;
    // Moves the caret to the pending line once the control has a real size.
    void BindPendingLine();
private:
    void OnStatusCommand(wxCommandEvent& event);
    void OnUpdateEolCommand(wxUpdateUIEvent& event);
    struct StatusCommandBinder {
        explicit StatusCommandBinder(TovView* view);
    };
    StatusCommandBinder m_statusCommandBinder{this};

public:
    // Command 35064 "&Reindentation".
    void OnReindentation(wxCommandEvent& event);
    struct IndentCommandBinder {
        explicit IndentCommandBinder(TovView* view);
    };
    IndentCommandBinder m_indentCommandBinder{this};
};
