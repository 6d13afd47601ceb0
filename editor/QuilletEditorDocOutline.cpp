// CQuilletEditorDoc: the outline of the document's file (a ctags run over a copy
// of its current text, or the element tree of that copy) and the global tags file.
#include "editor/QuilletEditorDoc.h"

#include "core/Paths.h"
#include "core/Processes.h"
#include "editor/FrameHost.h"
#include "core/TempFolder.h"
#include "editor/TovView.h"
#include "platform/FileNames.h"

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
    if (!pane) return;
    const wxString path = GetFilename();
    // Whatever goes wrong, the pane must not go on showing another
    // document's outline (whose nodes would move this document's caret).
    const wxString copyPath =
        path.empty() || !wxFileExists(path) || !IsTextFile(path) ? wxString() : WriteTempCopy(*this);
    if (copyPath.empty()) {
        pane->ShowOutlineEmpty(false);
        return;
    }
    pane->SetOutlinePaneTitle("Outline - " + platform::DisplayPath(GetPathFileName(path)));
    pane->ShowOutlineXml(copyPath);
}

void CQuilletEditorDoc::RefreshCtagsOutline(const wxString& ctagsLanguage) {
    IFrameHost* pane = ShownOutlinePane();
    if (!pane) return;
    const wxString path = GetFilename();
    // A failed run empties the pane: it must not go on showing another
    // document's outline (whose nodes would move this document's caret).
    if (path.empty() || !wxFileExists(path) || !IsTextFile(path) || WriteTempCopy(*this).empty() ||
        !GenerateDocumentTags(m_documentTags, path, ctagsLanguage)) {
        pane->ShowOutlineEmpty(false);
        return;
    }
    pane->ShowOutlineTags(m_documentTags);
    pane->SetOutlinePaneTitle("Outline - " + platform::DisplayPath(GetPathFileName(path)));
}
