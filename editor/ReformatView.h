// The reformat steps of an editor view: its trimming, blank-line and tab/space
// commands. Re-indentation is handed in by the caller (the view's ReIndent).
#pragma once

#include "editor/Reformat.h"

#include <functional>

class TovView;

namespace editor {

class TovViewReformatHost : public ReformatHost {
public:
    using ReIndentFunction = std::function<void(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines)>;

    TovViewReformatHost(TovView& view, ReIndentFunction reIndent);

    CScintillaCtrl& GetCtrl() override;
    void TrimTrailingBlanks(int first, int last, bool tabs, bool spaces) override;
    void RemoveBlankLines(int first, int last, bool duplicatesOnly) override;
    void ReIndent(int first, int last, bool skipBlankLinesAbove, bool skipBlankLines) override;
    void ConvertTabsAndSpaces(int first, int last, bool tabsToSpaces) override;

private:
    TovView& m_view;
    ReIndentFunction m_reIndent;
};

}  // namespace editor
