/*
 * Keeps a wxDocument's modified state in step with the editing component of its first editor view.
 * IsModified reports the framework flag or the component's own flag. Clearing the flag or saving
 * sets the component's save point, so both sides agree afterwards. A failed save is reported
 * through the document prompt.
 */
#include "editor/ScintillaDoc.h"

#include "editor/DocumentPrompt.h"
#include "editor/ScintillaView.h"

#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(CScintillaDoc, wxDocument);

namespace {
}

CScintillaView* CScintillaDoc::GetView() const {
    // Asked for every document in turn by checks of all of them: the list is
    // walked where it is, not copied.
    for (wxList::compatibility_iterator node = m_documentViews.GetFirst(); node; node = node->GetNext()) {
        if (auto* sv = wxDynamicCast(node->GetData(), CScintillaView)) return sv;
    }
    return nullptr;
}

bool CScintillaDoc::IsModified() const {
    // The framework flag alone is enough; otherwise the component's flag decides, and a document
    // without a control counts as unmodified.
    if (wxDocument::IsModified()) return true;
    CScintillaView* view = GetView();
    return view && view->GetStc() && view->Send(SCI_GETMODIFY) != 0;
}

void CScintillaDoc::Modify(bool modified) {
    CScintillaView* view = GetView();
    // Only a clear touches the component: its save point moves to the current text. Setting the
    // flag leaves the component's state as it is.
    if (!modified && view && view->GetStc()) view->Send(SCI_SETSAVEPOINT);
    wxDocument::Modify(modified);
}

bool CScintillaDoc::DeleteContents() {
    if (CScintillaView* view = GetView()) {
        wxBusyCursor wait;
        view->ClearContents();
    }
    return true;
}

bool CScintillaDoc::OnSaveDocument(const wxString& path) {
    CScintillaView* view = GetView();
    if (!view || !view->GetStc()) return false;
    wxString error;
    if (!view->SaveFile(path, &error)) {
        ReportFileError(error.empty() ? "Failed to save document." : error, true);
        return false;
    }
    // The save point is set before the framework flag is cleared, so both parts of IsModified read
    // false after a save; the text is also made writable.
    view->Send(SCI_SETSAVEPOINT);
    view->Send(SCI_SETREADONLY, 0);
    wxDocument::Modify(false);
    SetDocumentSaved(true);
    return true;
}

void CScintillaDoc::ReportFileError(const wxString& message, bool saving, long icon) const {
    GetDocumentPrompt().Report(message, saving ? "Save" : "Open", icon);
}
