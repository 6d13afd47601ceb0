// The Outline pane: the symbols of the active document.
// The frame creates it at start-up and docks it. A tree shows the ctags symbols
// of a document or the element tree of a markup document; a centred label
// stands in for the tree when there is nothing to show. A small toolbar on top
// (one per mode) refreshes, switches between the four views and expands or
// collapses the whole tree.
//
// The tree holds at most kMaxItems nodes; a last node says so when a file has
// more. The element tree of a markup file is read on a thread of its own and
// shown in slices from a timer, so the window answers while it is built.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

class wxImageList;
class wxStaticText;
class wxToolBar;
class wxUpdateUIEvent;
struct DocumentTags;

// One node: its (qualified) text, its 1-based line (-1 for a group folder) and
// its kind id.
struct CtagsObject {
    wxString text;
    int line = 0;
    int kind = 0;
};

class PanOutline : public wxPanel {
public:
    enum Mode { MODE_NONE = 0, MODE_EMPTY = 1, MODE_CTAGS = 2, MODE_XML = 3 };
    enum { IDC_TREE = 10240, IDC_EMPTY_LABEL = 10115 };
    enum View { VIEW_BY_NAME = 0, VIEW_BY_SOURCE = 1, VIEW_BY_TYPE = 2, VIEW_CLASSIFIED = 3 };
    enum Image { IMAGE_OTHER = 0, IMAGE_CLASS, IMAGE_METHOD, IMAGE_FIELD, IMAGE_FOLDER, IMAGE_XML };
    // Elements deeper than this are left out of the markup tree.
    static constexpr int kMaxXmlDepth = 256;
    // Symbols or elements shown at most; the tree then ends with CutNotice().
    static constexpr int kMaxItems = 10000;
    static wxString CutNotice();

    PanOutline(wxWindow* parent, wxWindowID id);
    ~PanOutline() override;

    // Empties the pane and shows the label ("(No Outline Available)", or the
    // auto-refresh notice when `disabled`); the pane's caption becomes "Outline".
    void ShowEmpty(bool disabled);
    // The symbols of a document's ctags run.
    void ShowCtagsResult(DocumentTags& tags);
    // The element tree of an XML file (the document's temporary copy). The file
    // is read on a worker thread; the tree fills in afterwards.
    void ShowXmlTree(const wxString& path);

    int GetMode() const { return m_mode; }
    // Whether an element tree is still being read or filled in.
    bool IsBuilding() const { return m_building; }
    int GetViewType() const { return m_viewType; }
    bool IsExpandedState() const { return m_expanded; }
    wxTreeCtrl* GetTree() const;
    // The toolbar of the current mode.
    wxToolBar* GetToolBar() const { return m_toolbar; }
    wxString GetEmptyText() const;
    const CtagsObject* GetRecord(const wxTreeItemId& item) const;
    // Moves the active editor view's caret to the node's line.
    void GotoItem(const wxTreeItemId& item);

    // The toolbar commands.
    void OnRefresh();
    void OnSortByName() { SortAndStore(VIEW_BY_NAME); }
    void OnSortBySource() { SortAndStore(VIEW_BY_SOURCE); }
    void OnSortByType() { SortAndStore(VIEW_BY_TYPE); }
    void OnClassifiedView();
    void OnExpandAll() { ExpandOrCollapseAll(true); }
    void OnCollapseAll() { ExpandOrCollapseAll(false); }

private:
    class OutlineTree;
    // The symbol tree, made at its first use.
    OutlineTree* Tree() const;
    void SetMode(int mode);
    void CreateToolBarFor(int mode);
    void ClearTree();
    void Relayout();
    void OnSize(wxSizeEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);
    wxTreeItemId AppendNode(const wxTreeItemId& parent, const wxString& label, int image, const CtagsObject& record);
    struct XmlJob;
    // The worker's result, on the main thread.
    void OnXmlRead(const std::shared_ptr<XmlJob>& job);
    // Appends the next slice of the element tree; true while more is left.
    bool BuildXmlSlice();
    void StopBuilding();
    void JoinFinishedWorkers(bool all);
    void AppendCutNotice();
    void SortSubtree(const wxTreeItemId& item, int viewType);
    void ExpandSubtree(const wxTreeItemId& item, bool expand);
    void SortAndStore(int viewType);
    void ExpandOrCollapseAll(bool expand);
    // The Outline state of the active editor document, or null.
    DocumentTags* ActiveDocumentTags() const;

    OutlineTree* m_tree = nullptr;
    wxStaticText* m_label = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxImageList* m_images = nullptr;
    int m_mode = MODE_NONE;
    int m_viewType = VIEW_BY_SOURCE;
    bool m_expanded = true;

    // The element tree being built: the worker threads (a newer request leaves
    // older ones running to their end, their results dropped), the request the
    // pane waits for, the nodes still to append and the open parents.
    std::vector<std::pair<std::shared_ptr<XmlJob>, std::thread>> m_workers;
    std::shared_ptr<XmlJob> m_job;
    size_t m_nextNode = 0;
    std::vector<wxTreeItemId> m_parents;
    wxTimer m_buildTimer;
    bool m_building = false;
};
