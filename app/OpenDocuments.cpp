#include "app/OpenDocuments.h"
#include "editor/FrameHost.h"
#include "platform/FileNames.h"

#include <wx/docview.h>

#include <sys/stat.h>

#include <vector>

wxDocument* OpenFileIndex::Find(wxDocManager& manager, const wxString& path)
{
    const wxList& docs = manager.GetDocuments();
    for (wxList::compatibility_iterator node = docs.GetFirst(); node; node = node->GetNext()) {
        auto* doc = static_cast<wxDocument*>(node->GetData());
        if (doc->GetFilename() == path)
            return doc;
    }
    struct stat wanted;
    if (path.empty() || ::stat(platform::PathBytes(path).c_str(), &wanted) != 0)
        return nullptr;
    // What is kept for documents closed since is let go once it outweighs the open ones.
    if (m_known.size() > 2 * docs.GetCount() + 64) {
        std::unordered_map<const wxDocument*, Known> open;
        for (wxList::compatibility_iterator node = docs.GetFirst(); node; node = node->GetNext()) {
            auto it = m_known.find(static_cast<const wxDocument*>(node->GetData()));
            if (it != m_known.end())
                open.insert(*it);
        }
        m_known.swap(open);
    }
    for (wxList::compatibility_iterator node = docs.GetFirst(); node; node = node->GetNext()) {
        auto* doc = static_cast<wxDocument*>(node->GetData());
        const wxString& name = doc->GetFilename();
        if (name.empty())
            continue;
        Known& known = m_known[doc];
        if (known.name != name) {
            // A document seen for the first time, or saved under another name since.
            struct stat st;
            known.name = name;
            known.exists = ::stat(platform::PathBytes(name).c_str(), &st) == 0;
            known.device = known.exists ? st.st_dev : 0;
            known.inode = known.exists ? st.st_ino : 0;
        }
        if (known.exists && known.device == wanted.st_dev && known.inode == wanted.st_ino)
            return doc;
    }
    return nullptr;
}

wxDocument* OpenDocumentOnce(wxDocManager& manager, OpenFileIndex& index, const wxString& path, long flags,
                             const std::function<wxDocument*(const wxString&, long)>& fallback)
{
    wxDocTemplate* temp = nullptr;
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
    if (static_cast<int>(manager.GetDocuments().GetCount()) >= manager.GetMaxDocsOpen()) {
        if (!manager.CloseDocument(static_cast<wxDocument*>(manager.GetDocuments().GetFirst()->GetData())))
            return nullptr;
    }
    wxDocument* doc = temp->CreateDocument(path, flags);
    if (!doc)
        return nullptr;
    doc->SetDocumentName(temp->GetDocumentName());
    doc->SetDocumentTemplate(temp);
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
