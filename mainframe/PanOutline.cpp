#include "mainframe/PanOutline.h"

#include "editor/DocEnumeration.h"
#include "core/Paths.h"
#include "editor/TovView.h"
#include "languages/CtagsKinds.h"
#include "languages/DocumentTags.h"
#include "mainframe/MainFrame.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wupdlock.h>
#include <tinyxml.h>

#include <cstring>
#include <functional>

namespace {

enum : int { kImageOther = 0, kImageClass = 1, kImageMethod = 2, kImageField = 3, kImageFolder = 4, kImageXml = 5 };

class NodeData : public wxTreeItemData {
public:
    explicit NodeData(const CtagsObject& r) : record(r) {}
    CtagsObject record;
};

// The part of a node's text after its last ".".
wxString LastDottedPart(const wxString& text) {
    const int dot = text.Find('.', true);
    return dot == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(dot) + 1);
}

}  // namespace

class PanOutline::OutlineTree : public wxTreeCtrl {
public:
    OutlineTree(wxWindow* parent)
        : wxTreeCtrl(parent, IDC_TREE, wxDefaultPosition, wxDefaultSize,
                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_DEFAULT_STYLE) {}
    int viewType = 0;

protected:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override {
        auto* da = static_cast<NodeData*>(GetItemData(a));
        auto* db = static_cast<NodeData*>(GetItemData(b));
        if (!da || !db) return 0;
        const CtagsObject& ra = da->record;
        const CtagsObject& rb = db->record;
        switch (viewType) {
        case 0: return LastDottedPart(ra.text).compare(LastDottedPart(rb.text));
        case 1: return ra.line < rb.line ? -1 : ra.line > rb.line ? 1 : 0;
        case 2: {
            int c = wxString(GetCtagsKindDescription(ra.kind)).CmpNoCase(GetCtagsKindDescription(rb.kind));
            if (c == 0) c = ra.text.CmpNoCase(rb.text);
            if (c == 0) c = ra.line < rb.line ? -1 : ra.line > rb.line ? 1 : 0;
            return c;
        }
        default: return 0;
        }
    }
};

PanOutline::PanOutline(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    SetBackgroundColour(*wxWHITE);
    m_tree = new OutlineTree(this);
    m_tree->AddRoot(wxString());
    m_label = new wxStaticText(this, IDC_EMPTY_LABEL, "(No Outline Available)", wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    wxFont bold = m_label->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_label->SetFont(bold);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_tree, 1, wxEXPAND);
    sizer->Add(m_label, 1, wxEXPAND | wxTOP, 20);
    SetSizer(sizer);
    SetMode(MODE_EMPTY);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) { GotoItem(event.GetItem()); });
}

PanOutline::~PanOutline() = default;

void PanOutline::SetMode(int mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    const bool empty = mode == MODE_EMPTY;
    m_tree->Show(!empty);
    m_label->Show(empty);
    Relayout();
}

void PanOutline::Relayout() {
    if (GetSizer()) Layout();
    Refresh();
}

void PanOutline::ClearTree() { m_tree->DeleteChildren(m_tree->GetRootItem()); }

wxString PanOutline::GetEmptyText() const { return m_label->GetLabel(); }

const CtagsObject* PanOutline::GetRecord(const wxTreeItemId& item) const {
    if (!item.IsOk()) return nullptr;
    auto* data = static_cast<NodeData*>(m_tree->GetItemData(item));
    return data ? &data->record : nullptr;
}

wxTreeItemId PanOutline::AppendNode(const wxTreeItemId& parent, const wxString& label, int image,
                                    const CtagsObject& record) {
    return m_tree->AppendItem(parent, label, image, image, new NodeData(record));
}

void PanOutline::ShowEmpty(bool disabled) {
    ClearTree();
    SetMode(MODE_EMPTY);
    m_label->SetLabel(disabled ? "(Auto refresh outline is disabled.\r\nPlease press refresh to show)"
                               : "(No Outline Available)");
    if (CMainFrame* frame = GetMainFrame()) frame->SetOutlinePaneTitle("Outline");
}

void PanOutline::SortSubtree(const wxTreeItemId& item, int viewType) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        if (m_tree->ItemHasChildren(child)) SortSubtree(child, viewType);
    m_tree->viewType = viewType;
    m_tree->SortChildren(item);
}

void PanOutline::ExpandSubtree(const wxTreeItemId& item) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        ExpandSubtree(child);
    if (item != m_tree->GetRootItem() && m_tree->ItemHasChildren(item)) m_tree->Expand(item);
}

void PanOutline::ShowCtagsResult(DocumentTags& tags) {
    auto* file = dynamic_cast<CtagsFile*>(tags.ref.file);
    if (tags.documentPath.empty() || !file) {
        ShowEmpty(false);
        return;
    }
    const wxString ext = GetPathExtension(tags.documentPath);
    wxWindowUpdateLocker noUpdates(this);
    ClearTree();
    auto it = file->begin();
    while (it != file->end() && std::strncmp(it->name, "!_TAG_", 6) == 0) ++it;
    if (it == file->end()) {
        SetMode(MODE_EMPTY);
        m_label->SetLabel("(No Outline Available)");
        return;
    }
    SetMode(MODE_CTAGS);
    m_viewType = tags.viewType;
    const wxTreeItemId root = m_tree->GetRootItem();
    const wxString separator = IsCFamilyExtension(ext) ? "::" : ".";
    wxTreeItemId candidate;
    for (; it != file->end(); ++it) {
        TagLineFields fields;
        if (!it->GetFields(fields)) continue;
        const wxString name = wxString::FromUTF8(fields.name);
        const std::string scope = fields.scope ? fields.scope : "";
        const int kind = GetCtagsKindIndex(ext, fields.kind);
        wxTreeItemId parent = root;
        wxString prefix;
        bool scoped = false;
        if (m_viewType == 3) {
            const wxString description = GetCtagsKindDescription(kind);
            wxTreeItemIdValue cookie;
            wxTreeItemId folder;
            for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
                 child = m_tree->GetNextChild(root, cookie))
                if (m_tree->GetItemText(child) == description) {
                    folder = child;
                    break;
                }
            if (!folder.IsOk()) folder = AppendNode(root, description, kImageFolder, {description, -1, CTAGS_KIND_GROUP_FOLDER});
            parent = folder;
        } else if (candidate.IsOk() && !scope.empty()) {
            for (wxTreeItemId up = candidate; up.IsOk() && up != root; up = m_tree->GetItemParent(up)) {
                const CtagsObject* r = GetRecord(up);
                if (r && r->text.ToStdString(wxConvUTF8) == scope) {
                    parent = up;
                    prefix = r->text;
                    scoped = true;
                    break;
                }
            }
        }
        CtagsObject record{scoped ? prefix + separator + name : name, fields.line, kind};
        const int image = kind == CTAGS_KIND_CLASS ? kImageClass
                          : kind == CTAGS_KIND_FIELD ? kImageField
                          : kind == CTAGS_KIND_METHOD ? kImageMethod : kImageOther;
        const wxString label = wxString::Format("%s (%s, %d)", name, GetCtagsKindDescription(kind), fields.line);
        const wxTreeItemId item = AppendNode(parent, label, image, record);
        if (kind == CTAGS_KIND_CLASS || kind == CTAGS_KIND_ENUM) candidate = item;
    }
    SortSubtree(root, m_viewType == 3 ? 0 : m_viewType);
    if (tags.expanded) ExpandSubtree(root);
    m_expanded = tags.expanded;
}

namespace {

void AddXmlChildren(wxTreeCtrl& tree, const wxTreeItemId& parent, const TiXmlElement& element,
                    const std::function<wxTreeItemId(const wxTreeItemId&, const TiXmlElement&)>& append) {
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
        const wxTreeItemId item = append(parent, *child);
        AddXmlChildren(tree, item, *child, append);
        tree.Expand(item);
    }
}

}  // namespace

void PanOutline::ShowXmlTree(const wxString& path) {
    wxWindowUpdateLocker noUpdates(this);
    ClearTree();
    SetMode(MODE_XML);
    TiXmlDocument xml;
    xml.LoadFile(path.ToStdString(wxConvUTF8).c_str());
    auto append = [this](const wxTreeItemId& parent, const TiXmlElement& element) {
        const wxString name = wxString::FromUTF8(element.Value());
        return AppendNode(parent, name, kImageXml, {name, element.Row(), 0});
    };
    const wxTreeItemId root = m_tree->GetRootItem();
    for (const TiXmlElement* top = xml.FirstChildElement(); top; top = top->NextSiblingElement()) {
        const wxTreeItemId item = append(root, *top);
        AddXmlChildren(*m_tree, item, *top, append);
        m_tree->Expand(item);
    }
}

void PanOutline::GotoItem(const wxTreeItemId& item) {
    const CtagsObject* record = GetRecord(item);
    if (!record || record->line <= 0) return;
    auto* view = dynamic_cast<TovView*>(GetActiveChildView());
    if (!view || !view->GetStc()) return;
    view->GotoLineVisible(record->line - 1);
    view->GetStc()->SetFocus();
}

wxTreeCtrl* PanOutline::GetTree() const { return m_tree; }
