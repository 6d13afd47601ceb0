/*
 * Implements the default search host. Each query first asks the editor layer's frame or
 * application interface and falls back to the wxWidgets document manager when that interface is
 * absent. Every answer is narrowed to TovView by dynamic_cast, so views of other kinds come back
 * as null or are left out.
 */
#include "search/SearchHost.h"

#include "editor/AppHost.h"
#include "editor/DocEnumeration.h"
#include "editor/FrameHost.h"
#include "editor/TovView.h"

#include <wx/docview.h>

namespace {

// Answers the first view of the document that is a TovView, skipping views of other kinds; null
// for a null document or for one without an editor view.
TovView* FirstEditorView(wxDocument* doc) {
    if (!doc) return nullptr;
    for (wxView* view : doc->GetViewsVector()) {
        if (auto* tov = dynamic_cast<TovView*>(view)) return tov;
    }
    return nullptr;
}

}  // namespace

TovView* DocManagerSearchHost::GetActiveEditorView() {
    // The main frame's active document window; without a main frame, the view
    // the document manager last activated.
    if (GetFrameHost()) return dynamic_cast<TovView*>(GetActiveChildView());
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<TovView*>(manager->GetCurrentView()) : nullptr;
}

// The editor layer's list is filtered down to TovView instances, in the order the list gives them.
std::vector<TovView*> DocManagerSearchHost::GetAllEditorViews() {
    std::vector<wxView*> all;
    ::GetAllEditorViews(all);
    std::vector<TovView*> views;
    for (wxView* view : all) {
        if (auto* tov = dynamic_cast<TovView*>(view)) views.push_back(tov);
    }
    return views;
}

TovView* DocManagerSearchHost::FindEditorViewByPath(const wxString& path) {
    return dynamic_cast<TovView*>(::FindEditorViewByPath(path));
}

TovView* DocManagerSearchHost::OpenDocumentFile(const wxString& path) {
    // The application's open (size question, already-open files activated).
    if (IAppHost* app = GetAppHost()) return FirstEditorView(app->OpenDocumentFile(path));
    // Without an application host, an already open file is activated rather than opened a second
    // time; otherwise the document manager creates the document silently.
    if (TovView* open = FindEditorViewByPath(path)) {
        open->ActivateParentFrame();
        return open;
    }
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager) return nullptr;
    return FirstEditorView(manager->CreateDocument(path, wxDOC_SILENT));
}
