// The Outline pane: the symbols of the active document.
// The frame creates it at start-up and docks it. A tree shows the ctags symbols
// of a document or the element tree of a markup document; a centred label
// stands in for the tree when there is nothing to show.
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

class wxStaticText;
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

    PanOutline(wxWindow* parent, wxWindowID id);
    ~PanOutline() override;

    // Empties the pane and shows the label ("(No Outline Available)", or the
    // auto-refresh notice when `disabled`); the pane's caption becomes "Outline".
    void ShowEmpty(bool disabled);
    // The symbols of a document's ctags run.
    void ShowCtagsResult(DocumentTags& tags);
    // The element tree of an XML file (the document's temporary copy).
    void ShowXmlTree(const wxString& path);

    int GetMode() const { return m_mode; }
    wxTreeCtrl* GetTree() const;
    wxString GetEmptyText() const;
    const CtagsObject* GetRecord(const wxTreeItemId& item) const;
    // Moves the active editor view's caret to the node's line.
    void GotoItem(const wxTreeItemId& item);

private:
    class OutlineTree;
    void SetMode(int mode);
    void ClearTree();
    void Relayout();
    wxTreeItemId AppendNode(const wxTreeItemId& parent, const wxString& label, int image, const CtagsObject& record);
    void SortSubtree(const wxTreeItemId& item, int viewType);
    void ExpandSubtree(const wxTreeItemId& item);

    OutlineTree* m_tree = nullptr;
    wxStaticText* m_label = nullptr;
    int m_mode = MODE_NONE;
    int m_viewType = 1;
    bool m_expanded = true;
};
