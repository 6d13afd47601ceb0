// What the search engine needs of the application around it: the active
// editor view, the open editor views and the opening of a file in the editor.
// The engine's own host asks the main frame and the application through the
// editor layer's interfaces, and the document manager when there are none
// (tests of single parts); another host can be installed in its place.
#pragma once

#include <wx/string.h>

#include <vector>

class TovView;

class ISearchHost {
public:
    virtual ~ISearchHost() = default;
    // The active view of the active document window when it is an editor view.
    virtual TovView* GetActiveEditorView() = 0;
    // The first editor view of every open document, in document order.
    virtual std::vector<TovView*> GetAllEditorViews() = 0;
    // The editor view whose document has this path, or null.
    virtual TovView* FindEditorViewByPath(const wxString& path) = 0;
    // Opens the file in an editor window (or activates it when it is open) and
    // answers its first editor view; null when nothing was opened.
    virtual TovView* OpenDocumentFile(const wxString& path) = 0;
};

// The host over the frame and application interfaces and the document manager.
class DocManagerSearchHost : public ISearchHost {
public:
    TovView* GetActiveEditorView() override;
    std::vector<TovView*> GetAllEditorViews() override;
    TovView* FindEditorViewByPath(const wxString& path) override;
    TovView* OpenDocumentFile(const wxString& path) override;
};
