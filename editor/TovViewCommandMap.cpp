// The editing commands of the view's Edit, Format and Go To menus, bound by
// their command ids.
#include "editor/TovView.h"
#include "editor/LongOperation.h"
#include "editor/TovViewCommon.h"
#include "core/CommandIds.h"

#include <algorithm>
#include <iterator>

using namespace tovcmd;

namespace {

// The menu handler in BindEditingCommands passes an id on to OnEditingCommand only if it appears
// in this table or in the insert-date range. An id listed here without its own case in that switch
// reaches the default branch, and that branch acts only on insert-date ids.
const int kEditingCommands[] = {
    cmd::ID_UPPER_CASE, cmd::ID_LOWER_CASE, cmd::ID_CAPITALIZE, cmd::ID_SENTENSIZE, cmd::ID_INVERT_CASE,
    cmd::ID_INCREASE_INDENT, cmd::ID_DECREASE_INDENT, cmd::ID_TRIM_TRAILING_SPACES, cmd::ID_TRIM_TRAILING_TABS,
    cmd::ID_REMOVE_BLANK_LINE, cmd::ID_REMOVE_DUPLICATE_BLANK_LINE, cmd::ID_DUPLICATE_LINE,
    cmd::ID_DUPLICATE_SELECTION, cmd::ID_MOVE_LINE_UP, cmd::ID_MOVE_LINE_DOWN, cmd::ID_TAB_TO_SPACES,
    cmd::ID_SPACES_TO_TAB, cmd::ID_SPACES_TO_LEADING_TAB, cmd::ID_SELECT_WORD, cmd::ID_SELECT_LINE,
    cmd::ID_SELECT_BRACES, cmd::ID_SELECT_PREV_FOLD_EDGE, cmd::ID_SELECT_NEXT_FOLD_EDGE, cmd::ID_TOGGLE_FOLD,
    cmd::ID_EXPAND_ALL, cmd::ID_COLLAPSE_ALL, cmd::ID_ANCHOR_MODE, cmd::ID_GOTO_MATCHING_BRACE,
    35069 /* jump to the ends of a recorded brace range; none is ever recorded */, cmd::ID_GOTO_LEFT_BRACE,
    cmd::ID_GOTO_RIGHT_BRACE, cmd::ID_GOTO_PREV_FOLD_EDGE, cmd::ID_GOTO_NEXT_FOLD_EDGE, cmd::ID_COPY_RTF,
};

}  // namespace

// Any menu id that is not one of these commands is skipped, so handlers further along the event
// chain still receive it.
void TovView::BindEditingCommands() {
    // One binding for all of them rather than one per command: every open
    // document's view holds its bindings, thousands of documents at a time.
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = event.GetId();
        // The insert-date ids are tested as one contiguous block. Every other id is looked up by a
        // linear search of the table on each menu event.
        if ((id >= cmd::ID_INSERT_DATE_FIRST && id <= cmd::ID_INSERT_DATE_LAST) ||
            std::find(std::begin(kEditingCommands), std::end(kEditingCommands), id) != std::end(kEditingCommands))
            OnEditingCommand(event);
        else
            event.Skip();
    });
    // This one binding covers every id from ID_SELECT_WORD to ID_COLLAPSE_ALL, and
    // OnUpdateEditingCommand uses the same bounds. Ids placed between those two values therefore
    // get this update handler as well.
    Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateEditingCommand, this, cmd::ID_SELECT_WORD, cmd::ID_COLLAPSE_ALL);
    // Bound on its own id because its enabled state depends on the selection, not on the document
    // length.
    Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateEditingCommand, this, cmd::ID_DUPLICATE_SELECTION);
    Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateEditingCommand, this, cmd::ID_ANCHOR_MODE);
}

// Without a styled-text control no command runs. first and last start at 0 and -1, and
// GetCommandLineRange fills them in before each line-range command.
void TovView::OnEditingCommand(wxCommandEvent& event) {
    if (!GetStc()) return;
    const int id = event.GetId();
    int first = 0, last = -1;
    switch (id) {
    case cmd::ID_UPPER_CASE: UpperCase(); break;
    case cmd::ID_LOWER_CASE: LowerCase(); break;
    case cmd::ID_CAPITALIZE: Capitalize(); break;
    case cmd::ID_SENTENSIZE: Sentensize(); break;
    case cmd::ID_INVERT_CASE: InvertCase(); break;
    case cmd::ID_INCREASE_INDENT: IncreaseIndent(); break;
    case cmd::ID_DECREASE_INDENT: DecreaseIndent(); break;
    // On a long document these show their progress and can be cancelled
    // until the text is changed.
    case cmd::ID_TRIM_TRAILING_SPACES: {
        // The progress object lives only inside this braced case block. It is destroyed as soon as
        // the trim returns, so it covers the range lookup and the edit and nothing else.
        LongOperation progress("Trimming trailing spaces...", true);
        GetCommandLineRange(first, last);
        TrimTrailingBlanks(first, last, false, true);
        break;
    }
    case cmd::ID_TRIM_TRAILING_TABS: {
        LongOperation progress("Trimming trailing tabs...", true);
        GetCommandLineRange(first, last);
        TrimTrailingBlanks(first, last, true, false);
        break;
    }
    case cmd::ID_REMOVE_BLANK_LINE: {
        LongOperation progress("Removing blank lines...", true);
        GetCommandLineRange(first, last);
        RemoveBlankLines(first, last, false);
        break;
    }
    case cmd::ID_REMOVE_DUPLICATE_BLANK_LINE: {
        LongOperation progress("Removing blank lines...", true);
        GetCommandLineRange(first, last);
        RemoveBlankLines(first, last, true);
        break;
    }
    case cmd::ID_DUPLICATE_LINE: DuplicateLine(); break;
    case cmd::ID_DUPLICATE_SELECTION: DuplicateSelection(); break;
    case cmd::ID_MOVE_LINE_UP: MoveLineUp(); break;
    case cmd::ID_MOVE_LINE_DOWN: MoveLineDown(); break;
    // Both tab/space conversions run without a LongOperation, so they show no progress and cannot
    // be cancelled.
    case cmd::ID_TAB_TO_SPACES:
        GetCommandLineRange(first, last);
        ConvertTabsAndSpaces(first, last, true);
        break;
    case cmd::ID_SPACES_TO_TAB:
        GetCommandLineRange(first, last);
        ConvertTabsAndSpaces(first, last, false);
        break;
    case cmd::ID_SPACES_TO_LEADING_TAB: {
        LongOperation progress("Converting leading spaces to tabs...", true);
        GetCommandLineRange(first, last);
        ConvertLeadingSpaces(first, last);
        break;
    }
    case cmd::ID_SELECT_WORD: SelectWordAt(GetCtrl().GetCurrentPos()); break;
    case cmd::ID_SELECT_LINE: SelectLine(); break;
    case cmd::ID_SELECT_BRACES: SelectToClosestBraces(); break;
    case cmd::ID_SELECT_PREV_FOLD_EDGE: SelectToFoldEdge(true); break;
    case cmd::ID_SELECT_NEXT_FOLD_EDGE: SelectToFoldEdge(false); break;
    case cmd::ID_TOGGLE_FOLD: FoldLine(-1, false, false); break;
    case cmd::ID_EXPAND_ALL: FoldAll(true, false); break;
    case cmd::ID_COLLAPSE_ALL: FoldAll(false, true); break;
    case cmd::ID_ANCHOR_MODE: ToggleAnchorMode(); break;
    case cmd::ID_GOTO_MATCHING_BRACE: GotoMatchingBrace(); break;
    case cmd::ID_GOTO_LEFT_BRACE: GotoSideMatchingBrace(false); break;
    case cmd::ID_GOTO_RIGHT_BRACE: GotoSideMatchingBrace(true); break;
    case cmd::ID_GOTO_PREV_FOLD_EDGE: GotoFoldEdge(true); break;
    case cmd::ID_GOTO_NEXT_FOLD_EDGE: GotoFoldEdge(false); break;
    case cmd::ID_COPY_RTF: CopyToRtf(); break;
    default:
        // Each insert-date id is turned into an offset from the first id of the block. For
        // example, ID_INSERT_DATE_FIRST + 2 passes 2 to InsertDateTime.
        if (id >= cmd::ID_INSERT_DATE_FIRST && id <= cmd::ID_INSERT_DATE_LAST) InsertDateTime(id - cmd::ID_INSERT_DATE_FIRST);
        break;
    }
}

// This handler sets state for only three cases. Ids that match none of the branches keep whatever
// state the event already had.
void TovView::OnUpdateEditingCommand(wxUpdateUIEvent& event) {
    if (!GetStc()) {
        event.Enable(false);
        return;
    }
    const int id = event.GetId();
    // Anchor mode only has its check mark set from m_anchorMode; whether it is enabled is not
    // changed here.
    if (id == cmd::ID_ANCHOR_MODE) {
        event.Check(m_anchorMode);
    } else if (id == cmd::ID_DUPLICATE_SELECTION) {
        // An empty selection, where start equals end, disables Duplicate Selection.
        event.Enable(GetCtrl().GetSelectionStart() != GetCtrl().GetSelectionEnd());
    } else if (id >= cmd::ID_SELECT_WORD && id <= cmd::ID_COLLAPSE_ALL) {
        // The selection, fold and expand/collapse commands in this range need some text. An empty
        // document has length 0, so they are disabled.
        event.Enable(Send(SCI_GETTEXTLENGTH) > 0);
    }
}
