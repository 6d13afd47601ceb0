/*
 * Adapts framework documents to the interface of SaveModifiedDocuments and runs the
 * save-before-close walk over them. Each wxDocument gets exactly one adapter, created on demand
 * and kept in a map for the call. Through the map, the open list, the listed documents and the
 * active one all share identical pointers, which the walk compares with `==` and stores in its
 * `closed` set. An editor document is driven through its TovDoc; any other goes through the plain
 * wxDocument calls.
 */
#include "app/SaveModifiedDocs.h"

#include <wx/docview.h>

#include <map>
#include <memory>

#include "app/DocEnumeration.h"
#include "app/SaveModified.h"
#include "editor/TovDoc.h"

namespace {

class DocAdapter : public ISaveModifiedDocument {
public:
    explicit DocAdapter(wxDocument* doc) : m_doc(doc), m_tov(wxDynamicCast(doc, TovDoc)) {}

    bool IsEditorDocument() const override { return m_tov != nullptr; }
    wxString GetPath() const override { return m_doc->GetFilename(); }
    wxString GetTitle() const override { return m_doc->GetUserReadableName(); }
    // State 2 ("chose not to save") needs no second question.
    bool IsModified() const override { return m_tov ? m_tov->GetModifiedState() == 1 : m_doc->IsModified(); }
    bool IsRemote() const override { return m_tov && m_tov->IsRemote(); }
    bool SaveAs() override { return m_tov ? m_tov->SaveAs(true) : m_doc->SaveAs(); }
    bool Save() override
    {
        if (!m_tov)
            return m_doc->Save();
        // A remote document is saved through DoFileSave; a local one through SaveDocument, whose
        // argument is true exactly when the document has no filename yet.
        return m_tov->IsRemote() ? m_tov->DoFileSave() : m_tov->SaveDocument(m_doc->GetFilename().empty());
    }
    // Only editor documents are marked; a plain framework document is left unchanged.
    void MarkNotToSave() override
    {
        if (m_tov)
            m_tov->SetSaveAnswer(2);
    }
    void CloseWithoutAsking() override
    {
        // "Not to be saved" makes the close ask nothing.
        if (m_tov)
            m_tov->SetSaveAnswer(2);
        else
            m_doc->Modify(false);
        // The document is closed only when it belongs to a document manager.
        if (wxDocManager* manager = m_doc->GetDocumentManager())
            manager->CloseDocument(m_doc, true);
    }

private:
    wxDocument* m_doc;
    TovDoc* m_tov;
};

}  // namespace

bool SaveModifiedWxDocuments(bool exceptActive, const std::vector<wxDocument*>* documents)
{
    std::vector<wxDocument*> open;
    GetAllDocuments(open);
    // Keying by document means a listed or active document that is also open gets the same adapter
    // as its entry in `all`. A listed document that is not open still gets an adapter of its own.
    std::map<wxDocument*, std::unique_ptr<DocAdapter>> adapters;
    auto adapt = [&adapters](wxDocument* doc) -> ISaveModifiedDocument* {
        auto& slot = adapters[doc];
        if (!slot)
            slot = std::make_unique<DocAdapter>(doc);
        return slot.get();
    };
    std::vector<ISaveModifiedDocument*> all;
    for (wxDocument* doc : open)
        all.push_back(adapt(doc));
    std::vector<ISaveModifiedDocument*> listed;
    if (documents) {
        for (wxDocument* doc : *documents)
            listed.push_back(adapt(doc));
    }
    wxDocument* activeDoc = GetActiveChildDocument();
    ISaveModifiedDocument* active = activeDoc ? adapt(activeDoc) : nullptr;
    return SaveModifiedDocuments(all, active, exceptActive, documents ? &listed : nullptr);
}
