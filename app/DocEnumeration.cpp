/*
 * Gives the rest of the program ways to reach documents and views through the document manager and
 * the main frame: the active document or view, every document, the first editor view of each
 * document, and the editor view of a file. GetAllEditorViews builds on GetAllDocuments and
 * IsEditorView, and FindEditorViewByPath builds on GetAllEditorViews.
 */
#include "app/DocEnumeration.h"

#include "mainframe/MainFrame.h"

#include <wx/docview.h>

wxDocument* GetActiveChildDocument()
{
    wxView* view = GetActiveChildView();
    // The active view's document comes first. Without one, the document is taken from the active
    // child frame itself, which may hold a document but no view.
    if (view)
        return view->GetDocument();
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return nullptr;
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame->GetActiveChild());
    return child ? child->GetDocument() : nullptr;
}

wxView* GetActiveChildView()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return nullptr;
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame->GetActiveChild());
    return child ? child->GetView() : nullptr;
}

void GetAllDocuments(std::vector<wxDocument*>& documents)
{
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return;
    const wxList& templates = manager->GetTemplates();
    const wxList& docs = manager->GetDocuments();
    // Templates form the outer loop, so the result is grouped in template order. A document whose
    // template is not registered with the manager is left out. Results are appended to the
    // caller's vector, which is not cleared first.
    for (wxList::compatibility_iterator t = templates.GetFirst(); t; t = t->GetNext()) {
        for (wxList::compatibility_iterator d = docs.GetFirst(); d; d = d->GetNext()) {
            auto* doc = static_cast<wxDocument*>(d->GetData());
            if (doc->GetDocumentTemplate() == t->GetData())
                documents.push_back(doc);
        }
    }
}

bool IsEditorView(const wxView* view)
{
    if (!view)
        return false;
    // The class lookup is cached once found, but it is tried again on each call while it still
    // fails.
    static wxClassInfo* editorViewClass = nullptr;
    if (!editorViewClass)
        editorViewClass = wxClassInfo::FindClass("TovView");
    // Until the editor view family is linked in, every view edits text.
    return editorViewClass ? view->IsKindOf(editorViewClass) : true;
}

void GetAllEditorViews(std::vector<wxView*>& views)
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        for (wxView* view : doc->GetViewsVector()) {
            if (IsEditorView(view)) {
                views.push_back(view);
                // Only the first editor view of each document is listed, so a document with two
                // editor views gives one entry.
                break;
            }
        }
    }
}

wxView* FindEditorViewByPath(const wxString& path)
{
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        // Paths are compared as exact strings, so the same file named another way is not matched.
        if (view->GetDocument() && view->GetDocument()->GetFilename() == path)
            return view;
    }
    return nullptr;
}
