/*
 * Looks up the active document and view through the frame host's active document window, and
 * builds lists of documents and editor views from the document manager. The view lists come from
 * GetAllDocuments, which counts its walks. The Show*InAllViews switches run over those lists.
 * AnyDocumentModified answers from TovDoc's counters and walks the document list only when
 * documents of other kinds are open.
 */
#include "editor/DocEnumeration.h"

#include "editor/ScintillaView.h"
#include "editor/TovView.h"
#include "editor/FrameHost.h"
#include "editor/TovDoc.h"

#include <wx/docview.h>
#include <wx/filename.h>

#include <algorithm>
#include <string>

namespace {

// Component messages used here.
enum : int {
    STYLE_LINENUMBER = 33,
    SC_IV_LOOKBOTH = 3,
};

// Views of GetAllEditorViews that are not CScintillaView are skipped.
template <typename Fn>
void ForEachEditorView(Fn fn)
{
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        if (auto* editor = dynamic_cast<CScintillaView*>(view))
            fn(*editor);
    }
}

}  // namespace

wxDocument* GetActiveChildDocument()
{
    // The frame's active view comes first; without one, the frame's document is asked for.
    wxView* view = GetActiveChildView();
    if (view)
        return view->GetDocument();
    IFrameHost* host = GetFrameHost();
    if (!host)
        return nullptr;
    // An active window that is not a document child frame gives null.
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(host->GetActiveDocumentWindow());
    return child ? child->GetDocument() : nullptr;
}

wxView* GetActiveChildView()
{
    IFrameHost* host = GetFrameHost();
    if (!host)
        return nullptr;
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(host->GetActiveDocumentWindow());
    return child ? child->GetView() : nullptr;
}

wxString GetActiveDocumentFolder()
{
    // A remote document's path names a folder on its server, not here.
    auto* doc = dynamic_cast<TovDoc*>(GetActiveChildDocument());
    if (!doc || doc->IsRemote() || doc->GetFilename().empty())
        return wxString();
    return wxFileName(doc->GetFilename()).GetPath();
}

bool AnyDocumentModified()
{
    if (TovDoc::CountModified() > 0)
        return true;
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return false;
    // Documents of other kinds, if any, are asked one by one.
    if (manager->GetDocuments().GetCount() == TovDoc::CountAlive())
        return false;
    for (wxList::compatibility_iterator d = manager->GetDocuments().GetFirst(); d; d = d->GetNext()) {
        auto* doc = static_cast<wxDocument*>(d->GetData());
        // TovDocs are skipped here, since they were counted above.
        if (!wxDynamicCast(doc, TovDoc) && doc->IsModified())
            return true;
    }
    return false;
}

namespace {
size_t g_documentListWalks = 0;
}

size_t GetDocumentListWalks() { return g_documentListWalks; }

void GetAllDocuments(std::vector<wxDocument*>& documents)
{
    ++g_documentListWalks;
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager)
        return;
    const wxList& templates = manager->GetTemplates();
    const wxList& docs = manager->GetDocuments();
    // Templates form the outer loop, so the walk costs templates times documents. A document whose
    // template is not among the manager's templates is never appended.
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
    // Once the class is found it is kept; until then it is looked up again on each call.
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
        // Only the first editor view of each document counts, so a document with two editor views
        // appears once.
        for (wxView* view : doc->GetViewsVector()) {
            if (IsEditorView(view)) {
                views.push_back(view);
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
        // A view without a document is passed over.
        if (view->GetDocument() && view->GetDocument()->GetFilename() == path)
            return view;
    }
    return nullptr;
}

void ShowLineNumbersInAllViews(bool show)
{
    ForEachEditorView([show](CScintillaView& view) {
        // A TovView sizes its own margin. Other editor views only have margin 0 zeroed when the
        // switch turns off; turning it on leaves them as they are.
        if (auto* tov = dynamic_cast<TovView*>(&view)) {
            tov->SetLineNumbersShown(show);
            tov->UpdateLineNumberMargin();
        } else if (!show) {
            view.Send(SCI_SETMARGINWIDTHN, 0, 0);
        }
    });
}

void ShowLineBreaksInAllViews(bool show)
{
    ForEachEditorView([show](CScintillaView& view) { view.Send(SCI_SETVIEWEOL, show ? 1 : 0); });
}

void ShowWhitespaceInAllViews(bool show)
{
    ForEachEditorView([show](CScintillaView& view) { view.Send(SCI_SETVIEWWS, show ? 1 : 0); });
}

void ShowIndentGuidesInAllViews(bool show)
{
    ForEachEditorView([show](CScintillaView& view) { view.Send(SCI_SETINDENTATIONGUIDES, show ? SC_IV_LOOKBOTH : 0); });
}

void ShowCurrentLineMarkerInAllViews(bool show)
{
    ForEachEditorView([show](CScintillaView& view) {
        // Only views of CQuilletEditorView or of classes derived from it change; other editor
        // views keep their caret-line setting.
        if (view.IsKindOf(wxClassInfo::FindClass("CQuilletEditorView")))
            view.Send(SCI_SETCARETLINEVISIBLE, show ? 1 : 0);
    });
}
