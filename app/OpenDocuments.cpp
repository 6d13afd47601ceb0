/*
 * Keeps an index of the document manager's open documents by name and by device and inode, brought
 * up to date on each lookup. Follow compares the manager's list with the documents already taken
 * in. It takes in only those appended since, or rebuilds everything when a document went or the
 * names generation changed. Take runs stat on a document's file only when its name is new, and
 * caches the result in m_known across rebuilds. OpenDocumentOnce uses Find to activate an open
 * document instead of opening the file twice.
 */
#include "app/OpenDocuments.h"
#include "editor/FrameHost.h"
#include "editor/TovDoc.h"
#include "platform/FileNames.h"

#include <wx/docview.h>

#include <sys/stat.h>

#include <vector>

void OpenFileIndex::Take(const wxDocument* doc)
{
    const wxString& name = doc->GetFilename();
    // Unnamed documents are still recorded, so that m_taken keeps the manager's order for Follow's
    // comparison.
    m_taken.push_back(doc);
    if (name.empty())
        return;
    // emplace keeps the first document under a name; a later one with the same name does not
    // replace it.
    m_names.emplace(name, doc);
    Known& known = m_known[doc];
    if (known.name != name) {
        // A document seen for the first time, or saved under another name since.
        struct stat st;
        known.name = name;
        // When stat fails, exists is false, and the document can then be found only by its name.
        known.exists = ::stat(platform::PathBytes(name).c_str(), &st) == 0;
        known.device = known.exists ? st.st_dev : 0;
        known.inode = known.exists ? st.st_ino : 0;
    }
    if (known.exists)
        m_files.emplace(FileKey{known.device, known.inode}, doc);
}

void OpenFileIndex::Follow(wxDocManager& manager)
{
    const wxList& docs = manager.GetDocuments();
    wxList::compatibility_iterator node = docs.GetFirst();
    size_t same = 0;
    if (m_namesGeneration == TovDoc::GetNamesGeneration()) {
        // Fast path. For example, with 3 documents taken in and 5 in the list, node starts at the
        // 4th and only the last 2 are taken in.
        if (m_lastNode && m_lastNode->GetData() == m_taken.back() && docs.GetCount() >= m_taken.size()) {
            // Only documents added since: they follow the last one taken in.
            node = m_lastNode->GetNext();
            same = m_taken.size();
        } else {
            // Otherwise the list is walked while it matches m_taken, entry by entry, to count how
            // many still agree.
            for (; node && same < m_taken.size() && node->GetData() == m_taken[same]; node = node->GetNext())
                ++same;
        }
    }
    if (same < m_taken.size()) {
        // A document went or was renamed: all are taken in again.
        m_namesGeneration = TovDoc::GetNamesGeneration();
        m_taken.clear();
        m_names.clear();
        m_files.clear();
        node = docs.GetFirst();
        // What is kept for documents closed since is let go once it outweighs the open ones.
        if (m_known.size() > 2 * docs.GetCount() + 64) {
            std::unordered_map<const wxDocument*, Known> open;
            for (wxList::compatibility_iterator n = docs.GetFirst(); n; n = n->GetNext()) {
                auto it = m_known.find(static_cast<const wxDocument*>(n->GetData()));
                if (it != m_known.end())
                    open.insert(*it);
            }
            m_known.swap(open);
        }
    }
    for (; node; node = node->GetNext()) {
        Take(static_cast<const wxDocument*>(node->GetData()));
        m_lastNode = node;
    }
    // m_lastNode stays null while m_taken is empty, so the fast path never calls back() on an
    // empty vector.
    if (m_taken.empty())
        m_lastNode = wxList::compatibility_iterator();
}

wxDocument* OpenFileIndex::Find(wxDocManager& manager, const wxString& path)
{
    if (path.empty())
        return nullptr;
    Follow(manager);
    // A lookup by name needs no disk access, so it is tried first.
    if (auto it = m_names.find(path); it != m_names.end())
        return const_cast<wxDocument*>(it->second);
    struct stat wanted;
    if (::stat(platform::PathBytes(path).c_str(), &wanted) != 0)
        return nullptr;
    // Another name for the same file, such as a link, matches by device and inode.
    if (auto it = m_files.find(FileKey{wanted.st_dev, wanted.st_ino}); it != m_files.end())
        return const_cast<wxDocument*>(it->second);
    return nullptr;
}

wxDocument* OpenFileIndex::FindLocal(wxDocManager& manager, const wxString& path)
{
    if (path.empty())
        return nullptr;
    Follow(manager);
    auto it = m_names.find(path);
    if (it == m_names.end())
        return nullptr;
    auto* tov = wxDynamicCast(const_cast<wxDocument*>(it->second), TovDoc);
    // A document that is not a TovDoc, or a local TovDoc, is returned as found.
    if (!tov || !tov->IsRemote())
        return const_cast<wxDocument*>(it->second);
    // A document of a server's file under that name: a local one is looked
    // for among the rest.
    for (wxList::compatibility_iterator n = manager.GetDocuments().GetFirst(); n; n = n->GetNext()) {
        auto* doc = static_cast<wxDocument*>(n->GetData());
        auto* other = wxDynamicCast(doc, TovDoc);
        if (!(other && other->IsRemote()) && doc->GetFilename() == path)
            return doc;
    }
    return nullptr;
}

wxDocument* OpenDocumentOnce(wxDocManager& manager, OpenFileIndex& index, const wxString& path, long flags,
                             const std::function<wxDocument*(const wxString&, long)>& fallback)
{
    wxDocTemplate* temp = nullptr;
    // With wxDOC_NEW or an empty path, no template is chosen and the fallback handles the request.
    if (!(flags & wxDOC_NEW) && !path.empty()) {
        for (wxDocTemplate* candidate : manager.GetTemplatesVector()) {
            if (candidate->IsVisible() && candidate->FileMatchesTemplate(path)) {
                temp = candidate;
                break;
            }
        }
    }
    if (!temp)
        return fallback(path, flags);

    if (wxDocument* open = index.Find(manager, path)) {
        open->Activate();
        return open;
    }
    // At the limit, the first document in the list is closed to make room; if that close is
    // refused, nothing is opened.
    if (static_cast<int>(manager.GetDocuments().GetCount()) >= manager.GetMaxDocsOpen()) {
        if (!manager.CloseDocument(static_cast<wxDocument*>(manager.GetDocuments().GetFirst()->GetData())))
            return nullptr;
    }
    wxDocument* doc = temp->CreateDocument(path, flags);
    if (!doc)
        return nullptr;
    doc->SetDocumentName(temp->GetDocumentName());
    doc->SetDocumentTemplate(temp);
    // When the document's open fails, its views are removed and null is returned.
    if (!doc->OnOpenDocument(path)) {
        doc->DeleteAllViews();
        return nullptr;
    }
    manager.AddFileToHistory(path);
    // Of a list opened at once, the last comes to the front at the end.
    IFrameHost* host = GetFrameHost();
    if (!host || !host->IsOpeningMany())
        doc->Activate();
    return doc;
}
