/*
 * Adapts a TovView to ReformatHost. Trimming, blank-line removal and tab/space conversion are
 * forwarded to the view's commands of the same names, and re-indentation goes to the function
 * handed in at construction.
 */
#include "editor/ReformatView.h"

#include "editor/TovView.h"

namespace editor {

TovViewReformatHost::TovViewReformatHost(TovView& view, ReIndentFunction reIndent)
    : m_view(view), m_reIndent(std::move(reIndent)) {}

CScintillaCtrl& TovViewReformatHost::GetCtrl() { return m_view.GetCtrl(); }

void TovViewReformatHost::TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) {
    m_view.TrimTrailingBlanks(first, last, tabs, spaces);
}

void TovViewReformatHost::RemoveBlankLines(int first, int last, bool duplicatesOnly) {
    m_view.RemoveBlankLines(first, last, duplicatesOnly);
}

void TovViewReformatHost::ReIndent(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines) {
    // With no re-indent function given, the re-indent step does nothing, and the other reformat
    // steps still run.
    if (m_reIndent) m_reIndent(first, last, skipBlankLinesAbove, skipBlankLines);
}

void TovViewReformatHost::ConvertTabsAndSpaces(int first, int last, bool tabsToSpaces) {
    // Part of a larger command: no message of its own.
    m_view.ConvertTabsAndSpaces(first, last, tabsToSpaces, true);
}

}  // namespace editor
