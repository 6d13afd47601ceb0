// CQuilletEditorDoc: the outline of the document's file (a ctags run over a copy
// of its current text, or the element tree of that copy) and the global tags file.
#include "editor/QuilletEditorDoc.h"

#include "core/Paths.h"
#include "core/Processes.h"
#include "editor/FrameHost.h"
#include "core/TempFolder.h"
#include "editor/TovView.h"

#include <wx/filefn.h>

namespace {

IFrameHost* ShownOutlinePane() {
    IFrameHost* host = GetFrameHost();
    return host && host->IsOutlinePaneShown() ? host : nullptr;
}

// Writes the document's current text to its temporary copy, always as UTF-8
// (what the editing component holds), so that ctags and the XML reader get the
// text of UCS-2 and legacy documents alike; the copy path, or empty when there
// is none.
wxString WriteTempCopy(CQuilletEditorDoc& doc) {
    const wxString copyPath = GetTempCopyPath(doc.GetFilename());
    TovView* view = doc.GetTovView();
    if (copyPath.empty() || !view) return wxString();
    // The folder is private to the user; an old copy is replaced, never written through.
    if (wxFileExists(copyPath) && !wxRemoveFile(copyPath)) return wxString();
    return CreateTempFileExclusive(copyPath, view->GetCtrl().GetTextBytes()) ? copyPath : wxString();
}

}  // namespace

void CQuilletEditorDoc::LoadGlobalTags() {
    const wxString path = GetTagsFilePath();
    if (wxFileExists(path)) OpenTagsFile(path, GetProjectTags().ref);
}

void CQuilletEditorDoc::RefreshXmlOutline() {
    IFrameHost* pane = ShownOutlinePane();
    const wxString path = GetFilename();
    if (!pane || path.empty() || !wxFileExists(path) || !IsTextFile(path)) return;
    const wxString copyPath = WriteTempCopy(*this);
    if (copyPath.empty()) return;
    pane->SetOutlinePaneTitle("Outline - " + GetPathFileName(path));
    pane->ShowOutlineXml(copyPath);
}

void CQuilletEditorDoc::RefreshCtagsOutline(const wxString& ctagsLanguage) {
    IFrameHost* pane = ShownOutlinePane();
    const wxString path = GetFilename();
    if (!pane || path.empty() || !wxFileExists(path) || !IsTextFile(path)) return;
    if (WriteTempCopy(*this).empty()) return;
    if (!GenerateDocumentTags(m_documentTags, path, ctagsLanguage)) return;
    pane->ShowOutlineTags(m_documentTags);
    pane->SetOutlinePaneTitle("Outline - " + GetPathFileName(path));
}
