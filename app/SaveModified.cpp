/*
 * Lets the user save or discard open documents before they close, with each wxDocument wrapped in
 * an adapter that routes every call to either the editor document or the plain framework document.
 * SaveModifiedOpenDocuments builds the adapters and hands them to SaveModifiedDocuments. That
 * function closes non-editor documents, asks about each untitled modified one and notes titled
 * ones that need saving. Only after that walk does RunSaveFilesDialog offer the noted ones that
 * are still open. The `closed` set is what keeps documents closed during the walk out of the
 * dialog.
 */
#include "app/SaveModified.h"

#include <wx/docview.h>

#include <algorithm>
#include <memory>
#include <set>

#include "core/MessageBoxes.h"
#include "editor/DocEnumeration.h"
#include "editor/TovDoc.h"
#include "core/Paths.h"
#include "res/ResStrings.h"

namespace {

// The view of one open document that the save-before-close walk works on.
class SaveModifiedAdapter : public ISaveModifiedDocument {
public:
    // wxDynamicCast yields null for anything that is not a TovDoc; whether m_tov is null picks the
    // branch in every method below.
    explicit SaveModifiedAdapter(wxDocument* doc) : m_doc(doc), m_tov(wxDynamicCast(doc, TovDoc)) {}

    wxDocument* Document() const { return m_doc; }
    bool IsEditorDocument() const override { return m_tov != nullptr; }
    wxString GetPath() const override { return m_doc ? m_doc->GetFilename() : wxString(); }
    wxString GetTitle() const override { return m_doc ? m_doc->GetUserReadableName() : wxString(); }
    bool IsModified() const override
    {
        if (!m_doc)
            return false;
        // For an editor document only modified state 1 counts, so a document set to 2 by
        // MarkNotToSave reads as unmodified from then on.
        return m_tov ? m_tov->GetModifiedState() == 1 : m_doc->IsModified();
    }
    bool IsRemote() const override { return m_tov && m_tov->IsRemote(); }
    bool SaveAs() override { return m_tov ? m_tov->SaveAs(true) : (m_doc && m_doc->SaveAs()); }
    bool Save() override { return m_tov ? m_tov->DoFileSave() : (m_doc && m_doc->Save()); }
    void MarkNotToSave() override
    {
        if (m_tov)
            m_tov->SetModified(2);
        else if (m_doc)
            m_doc->Modify(false);
    }
    // The pointers are cleared before CloseDocument so that the adapter can outlive the document.
    // Afterwards it answers with defaults (empty path and title, not modified, not an editor
    // document), and a second call returns at once.
    void CloseWithoutAsking() override
    {
        if (!m_doc)
            return;
        MarkNotToSave();
        wxDocument* doc = m_doc;
        m_doc = nullptr;
        m_tov = nullptr;
        doc->GetDocumentManager()->CloseDocument(doc, true);
    }

private:
    wxDocument* m_doc;
    TovDoc* m_tov;
};


// Example: a titled, unmodified local document whose file was deleted gives true. The same
// document opened remotely gives false, because the file check is skipped for it.
bool NeedsSaving(const ISaveModifiedDocument& doc)
{
    if (doc.IsModified())
        return true;
    // An unmodified local document whose file was deleted would be lost on close.
    return !doc.IsRemote() && !doc.GetPath().empty() && !FileExists(doc.GetPath());
}

// The same text is shown in the dialog and used as its sort key, so remote rows sort by their
// suffixed title.
wxString RowText(const ISaveModifiedDocument& doc)
{
    return doc.IsRemote() ? doc.GetTitle() + " (remote file)" : doc.GetTitle();
}

}  // namespace

// An untitled document passes the filter even when unmodified, because its empty path fails the
// existence test. Example: an unmodified local document with an empty path is listed, while an
// unmodified remote one never is.
bool RunSaveFilesDialog(const std::vector<ISaveModifiedDocument*>& candidates, ISaveModifiedDocument* active,
                        bool exceptActive)
{
    std::vector<ISaveModifiedDocument*> rows;
    for (ISaveModifiedDocument* doc : candidates) {
        if (!doc || (exceptActive && doc == active) || !doc->IsEditorDocument())
            continue;
        // Unchanged documents whose file is on disk need nothing; an unchanged
        // remote document is never offered, so that saving cannot upload it over
        // a newer copy on the server.
        if (!doc->IsModified() && (doc->IsRemote() || (!doc->GetPath().empty() && FileExists(doc->GetPath()))))
            continue;
        rows.push_back(doc);
    }
    if (rows.empty())
        return true;
    // Sorting is case-insensitive, and stable so that rows with equal text keep the order of
    // `candidates`.
    std::stable_sort(rows.begin(), rows.end(), [](const ISaveModifiedDocument* a, const ISaveModifiedDocument* b) {
        return RowText(*a).CmpNoCase(RowText(*b)) < 0;
    });
    std::vector<wxString> titles, paths;
    for (ISaveModifiedDocument* doc : rows) {
        titles.push_back(RowText(*doc));
        paths.push_back(doc->GetPath());
    }
    // Every row starts checked; the dialog may clear entries in place.
    std::vector<bool> checked(rows.size(), true);
    // Any answer but OK cancels before anything has been saved or marked.
    if (GetMessageBox().ChooseFilesToSave(titles, paths, checked) != wxID_OK)
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        ISaveModifiedDocument* doc = rows[i];
        // The size check guards against the dialog shrinking `checked`; rows past its end are
        // marked not to be saved.
        if (i < checked.size() && checked[i]) {
            // The first failed save stops the loop, so later rows are neither saved nor marked.
            if (!doc->Save())
                return false;
        } else {
            doc->MarkNotToSave();
        }
    }
    return true;
}

bool SaveModifiedDocuments(const std::vector<ISaveModifiedDocument*>& all, ISaveModifiedDocument* active,
                           bool exceptActive, const std::vector<ISaveModifiedDocument*>* documents)
{
    // Holds every adapter closed during the walk; these are kept out of the dialog's candidates.
    std::set<ISaveModifiedDocument*> closed;
    bool anyNoted = false;
    bool discardAll = false;
    // The document is recorded before closing, so it is in the set even though the adapter is
    // emptied by the close.
    auto close = [&closed](ISaveModifiedDocument* doc) {
        closed.insert(doc);
        doc->CloseWithoutAsking();
    };

    // Exactly the documents that are to be closed (all of them when no list is
    // given); a copy, so that closing documents does not disturb the walk.
    const std::vector<ISaveModifiedDocument*> walk = documents ? *documents : all;
    for (ISaveModifiedDocument* doc : walk) {
        if (!doc)
            continue;
        if (!doc->IsEditorDocument()) {
            close(doc);
            continue;
        }
        if (exceptActive && doc == active)
            continue;
        // A titled document is never asked about here; it is only noted, and the dialog decides
        // for it later.
        if (!doc->GetPath().empty()) {
            if (NeedsSaving(*doc))
                anyNoted = true;
            continue;
        }
        // Once Discard All was chosen, every later untitled document closes whether modified or
        // not.
        if (discardAll || !doc->IsModified()) {
            close(doc);
            continue;
        }
        wxString question = LoadResString(IDS_SAVE_FILE_PROMPT) + doc->GetTitle() + "?";
        int answer = GetMessageBox().Ask(question, wxString(), wxICON_QUESTION,
                                         {LoadResString(IDS_BTN_SAVE), LoadResString(IDS_BTN_DONT_SAVE),
                                          LoadResString(IDS_BTN_DISCARD_ALL), LoadResString(IDS_BTN_CANCEL)});
        // The answer is the index of the button in the list above: 0 Save, 1 Don't Save, 2 Discard
        // All; anything else ends the walk.
        switch (answer) {
        case 0:
            // A document saved here stays open and is not in `closed`. It can therefore still
            // reach the dialog, which lists it only if it still needs attention.
            if (!doc->SaveAs())
                return false;
            break;
        case 1:
            close(doc);
            break;
        case 2:
            discardAll = true;
            close(doc);
            break;
        default:
            // Cancel, or the box closed without an answer: stop, nothing more is lost.
            return false;
        }
    }

    // The dialog runs only when a titled document was noted; its candidates come from `walk`, not
    // `all`, so documents outside the list stay untouched.
    if (anyNoted) {
        std::vector<ISaveModifiedDocument*> candidates;
        for (ISaveModifiedDocument* doc : walk) {
            if (doc && !closed.count(doc))
                candidates.push_back(doc);
        }
        if (!RunSaveFilesDialog(candidates, active, exceptActive))
            return false;
    }
    return true;
}

// The adapters are owned by `adapters` until the return, so the pointers in `all`, `listed` and
// `active` stay valid through the whole walk, even for documents closed on the way.
bool SaveModifiedOpenDocuments(bool exceptActive, const std::vector<wxDocument*>* documents)
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    std::vector<std::unique_ptr<SaveModifiedAdapter>> adapters;
    std::vector<ISaveModifiedDocument*> all;
    ISaveModifiedDocument* active = nullptr;
    wxDocument* activeDoc = GetActiveChildDocument();
    for (wxDocument* doc : docs) {
        adapters.push_back(std::make_unique<SaveModifiedAdapter>(doc));
        all.push_back(adapters.back().get());
        if (doc == activeDoc)
            active = adapters.back().get();
    }
    // `listed` follows the order of `documents`; a listed document that is not open gets no
    // adapter and is dropped.
    std::vector<ISaveModifiedDocument*> listed;
    if (documents) {
        for (wxDocument* doc : *documents) {
            for (auto& adapter : adapters) {
                if (adapter->Document() == doc)
                    listed.push_back(adapter.get());
            }
        }
    }
    return SaveModifiedDocuments(all, active, exceptActive, documents ? &listed : nullptr);
}
