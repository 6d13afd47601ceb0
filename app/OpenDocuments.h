// Opening a file as a document when thousands are open already.
//
// The framework's document manager looks for an open document of the file by
// comparing the file with every open document's file on disk (both looked up,
// and the current folder read, for each): opening N files one after the other
// costs N² look-ups. Here an open document of the same name is found by
// comparing names, and one of the same file under another name (a link) by
// device and inode, each open document's file looked up on disk once.
#pragma once

#include <wx/hashmap.h>
#include <wx/list.h>
#include <wx/string.h>

#include <sys/types.h>

#include <functional>
#include <unordered_map>
#include <vector>

class wxDocManager;
class wxDocument;

class OpenFileIndex {
public:
    // The open document (of `manager`) whose file is `path`, or null.
    wxDocument* Find(wxDocManager& manager, const wxString& path);
    // The open document whose name is `path`, a document of a file on an FTP
    // server left out; null when there is none.
    wxDocument* FindLocal(wxDocManager& manager, const wxString& path);

private:
    struct Known {
        wxString name;  // the document's file when it was looked up
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    struct FileKey {
        dev_t device;
        ino_t inode;
        bool operator==(const FileKey& o) const { return device == o.device && inode == o.inode; }
    };
    struct FileKeyHash {
        size_t operator()(const FileKey& k) const { return std::hash<unsigned long long>()(k.inode) * 31 + k.device; }
    };
    // Brings the names and files below up to the manager's list: the
    // documents added at its end since are taken in; a document closed or
    // renamed since makes them all be taken in again (from what is known).
    void Follow(wxDocManager& manager);
    // Takes `doc` in: its name, and its file looked up on disk unless known.
    void Take(const wxDocument* doc);

    std::unordered_map<const wxDocument*, Known> m_known;
    // The documents taken in, in the manager's order, and when names changed.
    std::vector<const wxDocument*> m_taken;
    size_t m_namesGeneration = 0;
    // The list's node of the last document taken in, while no document has
    // gone or been renamed since: the documents after it are the new ones.
    wxList::compatibility_iterator m_lastNode;
    // The first document taken in under each name, and of each file.
    std::unordered_map<wxString, const wxDocument*, wxStringHash, wxStringEqual> m_names;
    std::unordered_map<FileKey, const wxDocument*, FileKeyHash> m_files;
};

// Opens `path` as the framework's document manager does (the template for the
// path, the bound on open documents, the document's own open, the recent-file
// list, activation), an open document of the file being activated and given
// back instead. `fallback` (the framework's own open) takes a path no template
// claims.
wxDocument* OpenDocumentOnce(wxDocManager& manager, OpenFileIndex& index, const wxString& path, long flags,
                             const std::function<wxDocument*(const wxString&, long)>& fallback);
