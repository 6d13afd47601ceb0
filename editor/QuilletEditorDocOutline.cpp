// CQuilletEditorDoc: the outline of the document's file (a ctags run over a copy
// of its current text, or the element tree of that copy) and the global tags file.
#include "editor/QuilletEditorDoc.h"

#include "core/Paths.h"
#include "core/Processes.h"
#include "editor/FrameHost.h"
#include "core/TempFolder.h"

#include <wx/filefn.h>

namespace {

IFrameHost* ShownOutlinePane() {
    IFrameHost* host = GetFrameHost();
    return host && host->IsOutlinePaneShown() ? host : nullptr;
}

// Writes the document's current text to its temporary copy; the copy path, or
// empty when there is none.
wxString WriteTempCopy(CQuilletEditorDoc& doc) {
    const wxString copyPath = GetTempCopyPath(doc.GetFilename());
    if (copyPath.empty()) return wxString();
    // The folder is private to the user; an old copy is replaced, never written through.
    if (wxFileExists(copyPath) && !wxRemoveFile(copyPath)) return wxString();
    return doc.SaveCopyTo(copyPath) ? copyPath : wxString();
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
