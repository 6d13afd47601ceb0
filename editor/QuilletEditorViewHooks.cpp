// CQuilletEditorView: cut and copy with the clipboard history, Go To Line, the
// end-of-line check, the comment styles of re-indentation and the redraw of a
// newly hovered fold block.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "core/Processes.h"
#include "editor/QuilletEditorDoc.h"
#include "core/CommandIds.h"
#include "controls/DlgGotoLine.h"
#include "editor/FrameHost.h"
#include "res/ResStrings.h"

#include <wx/filename.h>

namespace {


// The two comment styles of a language whose block comments re-indentation aligns.
struct CommentStyles {
    int language;
    int first;
    int last;
};
const CommentStyles kCommentStyles[] = {
    {3, 1, 3},    // cpp
    {7, 1, 3},    // sql
    {15, 1, 3},   // lua
    {41, 1, 3},   // escript
    {73, 1, 3},   // flagship
    {79, 1, 3},   // d
    {89, 1, 3},   // java
    {90, 1, 3},   // js
    {31, 1, 2},   // baan
    {91, 42, 44}, // jsp
};

}  // namespace

void CQuilletEditorView::BindViewHooks() {
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnGotoLine(); }, cmd::ID_GOTO_LINE);
}

// The whole caret line is taken when nothing is selected and the setting asks for it.
static bool TakesWholeLine(CScintillaCtrl& ctrl) {
    CAppSettings* settings = GetAppSettings();
    const bool smartCopy = settings && settings->GetEditorSettings() && settings->GetEditorSettings()->smartCopy;
    return smartCopy && ctrl.GetSelectionStart() == ctrl.GetSelectionEnd();
}

// The history records what this cut or copy put on the clipboard, not what the
// clipboard may hold a moment later.
static void CaptureIntoHistory(const wxString& text) {
    if (IFrameHost* host = GetFrameHost()) host->CaptureClipboard(text);
}

void CQuilletEditorView::Cut() {
    wxString text;
    if (GetStc() && CopyToClipboard(TakesWholeLine(GetCtrl()), true, &text)) CaptureIntoHistory(text);
}

void CQuilletEditorView::Copy() {
    wxString text;
    if (GetStc() && CopyToClipboard(TakesWholeLine(GetCtrl()), false, &text)) CaptureIntoHistory(text);
}

void CQuilletEditorView::OnGotoLine() {
    if (!GetStc()) return;
    const int lineCount = static_cast<int>(Send(SCI_GETLINECOUNT));
    DlgGotoLine dialog;
    dialog.m_line = static_cast<int>(Send(SCI_LINEFROMPOSITION, static_cast<uptr_t>(Send(SCI_GETCURRENTPOS)))) + 1;
    dialog.m_lineCount = lineCount;
    dialog.m_prompt = wxString::Format(LoadResString(IDS_GOTO_LINE_PROMPT), lineCount);
    if (dialog.DoModal(GetFrame()) != DlgGotoLine::IDOK) return;
    const int line = dialog.m_line - 1;
    if (line < 0) return;
    Send(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<uptr_t>(line));
    Send(SCI_GOTOLINE, static_cast<uptr_t>(line));
}

void CQuilletEditorView::CheckEolMode() {
    if (!GetStc() || !GetDocument()) return;
    const wxString path = GetDocument()->GetFilename();
    if (path.empty() || !wxFileName::FileExists(path) || IsBinaryFile(path)) return;
    DetectEolMode();
}

void CQuilletEditorView::GetCommentStyles(int& styleA, int& styleB) {
    styleA = -1;
    styleB = -1;
    for (const CommentStyles& row : kCommentStyles) {
        if (row.language != m_languageId) continue;
        styleA = row.first;
        styleB = row.last;
        return;
    }
}

void CQuilletEditorView::OnFoldHover(wxStyledTextEvent& event) {
    // The component draws the block of the hovered header in the fold margin.
    RedrawNow();
    TovView::OnFoldHover(event);
}
