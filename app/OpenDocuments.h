// Opening a file as a document when thousands are open already.
//
// The framework's document manager looks for an open document of the file by
// comparing the file with every open document's file on disk (both looked up,
// and the current folder read, for each): opening N files one after the other
// costs N² look-ups. Here an open document of the same name is found by
// comparing names, and one of the same file under another name (a link) by
// device and inode, each open document's file looked up on disk once.
#pragma once

#include <wx/string.h>

#include <sys/types.h>

#include <functional>
#include <unordered_map>

class wxDocManager;
class wxDocument;

class OpenFileIndex {
public:
    // The open document (of `manager`) whose file is `path`, or null.
    wxDocument* Find(wxDocManager& manager, const wxString& path);

private:
    struct Known {
        wxString name;  // the document's file when it was looked up
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::unordered_map<const wxDocument*, Known> m_known;
};

// Opens `path` as the framework's document manager does (the template for the
// path, the bound on open documents, the document's own open, the recent-file
// list, activation), an open document of the file being activated and given
// back instead. `fallback` (the framework's own open) takes a path no template
// claims.
wxDocument* OpenDocumentOnce(wxDocManager& manager, OpenFileIndex& index, const wxString& path, long flags,
                             const std::function<wxDocument*(const wxString&, long)>& fallback);
