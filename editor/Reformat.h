// Reformatting a range of lines: trimming trailing blanks, removing blank lines,
// re-indenting and converting between tabs and spaces, in that order, as one undo
// step, under a progress window. Run by the "&Reformat" command and, with
// `autoReformat` on, when a typed "}" closes a block.
//
// The steps themselves belong to the view (its line, indentation and tab
// commands); the view hands them in through ReformatHost.
#pragma once

class CAppSettings;
class CScintillaCtrl;

namespace editor {

struct ReformatOptions {
    bool trimTrailingSpaces = true;
    bool trimTrailingTabs = true;
    bool removeBlankLine = true;
    bool removesduplicatedBlankLine = true;
    bool indentation = true;
    bool skipIndentBlankLine = false;
    int spaceTabConversion = 0;   // 0 none, 1 tabs to spaces, 2 spaces to tabs

    static ReformatOptions FromSettings(const CAppSettings& settings);
};

// What a reformat needs from the view. Line ranges are inclusive; last -1 means
// the last line of the document.
class ReformatHost {
public:
    virtual ~ReformatHost() = default;
    virtual CScintillaCtrl& GetCtrl() = 0;
    virtual void TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) = 0;
    virtual void RemoveBlankLines(int first, int last, bool duplicatesOnly) = 0;
    virtual void ReIndent(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines) = 0;
    virtual void ConvertTabsAndSpaces(int first, int last, bool tabsToSpaces) = 0;
    // Styles the text up to the brace before the caret so brace matching sees its
    // final styles (by default nothing: the component styles on demand).
    virtual void StyleAheadForBrace() {}

    // The progress window: shown with the text "Reformatting..." at 0, moved to
    // each new position, closed after 100. The defaults show a small modeless
    // window over the main window; Redraw switches the view's painting.
    virtual void BeginProgress();
    virtual void SetProgress(int percent);
    virtual void EndProgress();
    virtual void SetRedraw(bool on);

private:
    struct ProgressWindow;
    ProgressWindow* m_progress = nullptr;
    int m_position = 0;
};

// Reformats lines first .. last (-1: to the end) with the given options; the
// flag goes to ReIndent (skip blank lines above).
void Reformat(ReformatHost& host, int first, int last, bool flag, const ReformatOptions& options);

// Command "&Reformat": the whole document with an empty selection, else the
// selection's lines.
void OnReformat(ReformatHost& host, const ReformatOptions& options);

// After a "}" was typed at the caret: reformats the block it closed.
void ReformatClosedBlock(ReformatHost& host, const ReformatOptions& options);

}  // namespace editor
