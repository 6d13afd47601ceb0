#include "search/SearchHost.h"

#include "editor/TovView.h"

#include <wx/docview.h>

namespace {

TovView* FirstEditorView(wxDocument* doc) {
    if (!doc) return nullptr;
    for (wxView* view : doc->GetViewsVector()) {
        if (auto* tov = dynamic_cast<TovView*>(view)) return tov;
    }
    return nullptr;
}

}  // namespace

TovView* DocManagerSearchHost::GetActiveEditorView() {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    return manager ? dynamic_cast<TovView*>(manager->GetCurrentView()) : nullptr;
}

std::vector<TovView*> DocManagerSearchHost::GetAllEditorViews() {
    std::vector<TovView*> views;
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager) return views;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
        if (TovView* view = FirstEditorView(doc)) views.push_back(view);
    }
    return views;
}

TovView* DocManagerSearchHost::FindEditorViewByPath(const wxString& path) {
    for (TovView* view : GetAllEditorViews()) {
        if (view->GetDocument() && view->GetDocument()->GetFilename() == path) return view;
    }
    return nullptr;
}

TovView* DocManagerSearchHost::OpenDocumentFile(const wxString& path) {
    if (TovView* open = FindEditorViewByPath(path)) {
        open->ActivateParentFrame();
        return open;
    }
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager) return nullptr;
    return FirstEditorView(manager->CreateDocument(path, wxDOC_SILENT));
}
