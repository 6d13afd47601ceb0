/*
 * Shows the outline of the active document in a tree that is made only when first needed: ctags
 * records for source files, or the element tree of an XML file read on a worker thread. SetMode
 * swaps the toolbar and chooses between the tree and the empty label. ShowCtagsResult fills the
 * tree at once and nests members under the last class or enum whose text matches their scope.
 * ShowXmlTree starts an XmlJob whose thread parses the file and hands the nodes back through
 * CallAfter; BuildXmlSlice then adds them in timed slices on a one-shot timer. m_job is the only
 * request whose result is still wanted: StopBuilding drops it, and JoinFinishedWorkers joins the
 * threads.
 */
#include "mainframe/PanOutline.h"

#include "core/CommandIds.h"
#include "core/Paths.h"
#include "core/XmlFile.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "editor/TovView.h"
#include "languages/CtagsKinds.h"
#include "languages/DocumentTags.h"
#include "mainframe/Icons.h"
#include "mainframe/MainFrame.h"
#include "platform/FileNames.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>
#include <tinyxml.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

class NodeData : public wxTreeItemData {
public:
    // Each tree node owns a copy of its record, so the record lives as long as the node and not
    // the source it came from.
    explicit NodeData(const CtagsObject& r) : record(r) {}
    CtagsObject record;
};

// The part of a node's text after its last ".".
wxString LastDottedPart(const wxString& text) {
    // The search runs from the end, so "a.b.c" gives "c", and text with no dot comes back whole.
    const int dot = text.Find('.', true);
    return dot == wxNOT_FOUND ? text : text.Mid(static_cast<size_t>(dot) + 1);
}

// The pane's own commands and their toolbar texts.
struct OutlineTool {
    int id;
    const char* text;
    const char* mark;   // letters drawn on the button
};

const OutlineTool kTools[] = {
    {cmd::ID_REFRESH_OUTLINE, "Refresh", "R"},
    {cmd::ID_OUTLINE_REFRESH_XML, "Refresh", "R"},
    {cmd::ID_OUTLINE_SORT_BY_NAME, "Sort by Name", "Az"},
    {cmd::ID_OUTLINE_SORT_BY_SOURCE, "Sort by Source", "1"},
    {cmd::ID_OUTLINE_SORT_BY_TYPE, "Sort by Type", "T"},
    {cmd::ID_OUTLINE_CLASSIFIED_VIEW, "Classified View", "C"},
    {cmd::ID_OUTLINE_EXPAND_ALL, "Expand All", "+"},
    {cmd::ID_OUTLINE_COLLAPSE_ALL, "Collapse All", "-"},
    {cmd::ID_OUTLINE_EXPAND_ALL_XML, "Expand All", "+"},
    {cmd::ID_OUTLINE_COLLAPSE_ALL_XML, "Collapse All", "-"},
};

const OutlineTool* FindTool(int id) {
    // A linear search over kTools. Callers depend on the id being present, because the result is
    // dereferenced without a check.
    for (const OutlineTool& t : kTools)
        if (t.id == id) return &t;
    return nullptr;
}

wxBitmap ToolBitmap(const char* mark, const wxSize& size = wxSize(16, 15)) {
    wxBitmap bmp(size.x, size.y);
    // s scales the 15-pixel design to the size asked for. At 24x23, s is about 1.53, so the pen is
    // 2 pixels, the corner radius about 4.6 and the letters 15 pixels high.
    const double s = size.y / 15.0;
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(90, 110, 150), std::max(1, static_cast<int>(s + 0.5))));
    dc.SetBrush(wxBrush(wxColour(220, 228, 240)));
    dc.DrawRoundedRectangle(0, 0, size.x, size.y, 3 * s);
    // Letters in pixels, not points: the picture is the same whatever the font settings.
    dc.SetFont(wxFont(wxFontInfo(wxSize(0, static_cast<int>(10 * s))).Family(wxFONTFAMILY_SWISS).Bold()));
    dc.SetTextForeground(wxColour(30, 40, 80));
    const wxSize ext = dc.GetTextExtent(mark);
    // The letters are centred by their measured extent, so marks of different widths such as "Az"
    // and "+" both sit in the middle.
    dc.DrawText(mark, (size.x - ext.x) / 2, (size.y - ext.y) / 2);
    // The bitmap is released from the DC before it is returned, so the caller gets a finished
    // picture.
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// The button picture of a tool. The pictures are drawn once and kept in the
// cache folder: drawing the letters loads a font of their own.
wxBitmap ToolPicture(const OutlineTool& tool) {
    const std::vector<wxBitmap> pictures = GetCachedDrawings(
        "outline-tools", wxSize(16, 15), static_cast<int>(std::size(kTools)),
        [](int i) { return ToolBitmap(kTools[i].mark); });
    // `tool` has to be an element of kTools, because its index is found by pointer distance from
    // the start of the array.
    const size_t index = static_cast<size_t>(&tool - kTools);
    // When the cache lacks the picture or holds a broken one, the picture is drawn directly.
    return index < pictures.size() && pictures[index].IsOk() ? pictures[index] : ToolBitmap(tool.mark);
}

// A tool's picture drawn at the size each screen scale asks for.
class ToolPictureSizes : public wxBitmapBundleImpl {
public:
    explicit ToolPictureSizes(const OutlineTool& tool) : m_tool(tool) {}
    wxSize GetDefaultSize() const override { return wxSize(16, 15); }
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override {
        // Each side is rounded to the nearest pixel; at scale 1.5 this gives 24x23.
        return wxSize(static_cast<int>(16 * scale + 0.5), static_cast<int>(15 * scale + 0.5));
    }
    wxBitmap GetBitmap(const wxSize& size) override {
        // The default size comes from the shared cache. Any other size is drawn once and kept
        // until a different size is asked for.
        if (size == GetDefaultSize()) return ToolPicture(m_tool);
        if (!m_bitmap.IsOk() || m_bitmap.GetSize() != size) m_bitmap = ToolBitmap(m_tool.mark, size);
        return m_bitmap;
    }

private:
    // This refers to an element of the static kTools array, so it outlives every bundle made from
    // it.
    const OutlineTool& m_tool;
    wxBitmap m_bitmap;
};

// The six node images: any other kind, class, method, field, group folder, XML
// element.
wxImageList* CreateNodeImages() {
    auto* images = new wxImageList(16, 16, true, 6);
    // Pure green fills the background and is passed as the mask colour, so only the shape drawn on
    // it shows.
    const wxColour transparent(0, 255, 0);
    for (int i = 0; i < 6; ++i) {
        wxBitmap bmp(16, 16, 24);
        wxMemoryDC dc(bmp);
        dc.SetBackground(wxBrush(transparent));
        dc.Clear();
        // Picture i is drawn by the case whose IMAGE_ constant equals i, so the image list index
        // and the constant match.
        switch (i) {
        case PanOutline::IMAGE_OTHER:
            dc.SetPen(wxPen(wxColour(100, 100, 100)));
            dc.SetBrush(wxBrush(wxColour(170, 170, 170)));
            dc.DrawCircle(8, 8, 3);
            break;
        case PanOutline::IMAGE_CLASS:
            dc.SetPen(wxPen(wxColour(140, 80, 0)));
            dc.SetBrush(wxBrush(wxColour(240, 170, 60)));
            dc.DrawRectangle(2, 3, 12, 10);
            break;
        case PanOutline::IMAGE_METHOD: {
            dc.SetPen(wxPen(wxColour(90, 30, 120)));
            dc.SetBrush(wxBrush(wxColour(170, 100, 210)));
            const wxPoint diamond[] = {{8, 2}, {14, 8}, {8, 14}, {2, 8}};
            dc.DrawPolygon(4, diamond);
            break;
        }
        case PanOutline::IMAGE_FIELD:
            dc.SetPen(wxPen(wxColour(20, 70, 140)));
            dc.SetBrush(wxBrush(wxColour(80, 150, 230)));
            dc.DrawRectangle(5, 5, 7, 7);
            break;
        case PanOutline::IMAGE_FOLDER:
            dc.SetPen(wxPen(wxColour(150, 120, 20)));
            dc.SetBrush(wxBrush(wxColour(250, 215, 90)));
            dc.DrawRectangle(1, 5, 14, 9);
            dc.DrawRectangle(1, 3, 6, 3);
            break;
        case PanOutline::IMAGE_XML:
            dc.SetPen(wxPen(wxColour(30, 120, 60), 2));
            dc.DrawLine(6, 4, 2, 8);
            dc.DrawLine(2, 8, 6, 12);
            dc.DrawLine(10, 4, 14, 8);
            dc.DrawLine(14, 8, 10, 12);
            break;
        }
        dc.SelectObject(wxNullBitmap);
        // Each bitmap is added in loop order, keeping index i at position i in the list.
        images->Add(bmp, transparent);
    }
    return images;
}

}  // namespace

class PanOutline::OutlineTree : public wxTreeCtrl {
public:
    explicit OutlineTree(wxWindow* parent)
        : wxTreeCtrl(parent, IDC_TREE, wxDefaultPosition, wxSize(50, 50),
                     wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_DEFAULT_STYLE) {}
    int viewType = 0;

protected:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override {
        auto* da = static_cast<NodeData*>(GetItemData(a));
        auto* db = static_cast<NodeData*>(GetItemData(b));
        // The notice that the tree was cut stays last.
        if (!da || !db) return da ? -1 : db ? 1 : 0;
        const CtagsObject& ra = da->record;
        const CtagsObject& rb = db->record;
        switch (viewType) {
        // By name compares only the part after the last dot and is case-sensitive, so
        // "Outer.Alpha" sorts before "beta".
        case VIEW_BY_NAME: return LastDottedPart(ra.text).compare(LastDottedPart(rb.text));
        case VIEW_BY_SOURCE: return ra.line < rb.line ? -1 : ra.line > rb.line ? 1 : 0;
        case VIEW_BY_TYPE: {
            // By type orders by kind description, then name, then line, all ignoring case, so
            // equal kinds sort alphabetically.
            int c = wxString(GetCtagsKindDescription(ra.kind)).CmpNoCase(GetCtagsKindDescription(rb.kind));
            if (c == 0) c = ra.text.CmpNoCase(rb.text);
            if (c == 0) c = ra.line < rb.line ? -1 : ra.line > rb.line ? 1 : 0;
            return c;
        }
        // Any other view type keeps the existing order.
        default: return 0;
        }
    }
};

PanOutline::PanOutline(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN) {
    // The theme's page with its own text colour, light or dark.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The tree is made when there is first something to show in it: the empty
    // pane shows only the label.
    m_label = new wxStaticText(this, IDC_EMPTY_LABEL, "(No Outline Available)", wxDefaultPosition, wxDefaultSize,
                               wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_label->SetFont(wxFont(wxFontInfo(10).Bold()));
    m_label->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_label->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // The label is made before SetMode, which shows or hides it.
    SetMode(MODE_EMPTY);

    m_buildTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Each tick builds one slice and starts the timer again only while nodes remain, so the
        // event loop runs between slices.
        if (BuildXmlSlice()) m_buildTimer.StartOnce(1);
    }, m_buildTimer.GetId());
    Bind(wxEVT_SIZE, &PanOutline::OnSize, this);
    auto on = [this](int command, void (PanOutline::*handler)()) {
        // Each command gets a tool handler and an update handler, so its checked state follows the
        // pane's settings.
        Bind(wxEVT_TOOL, [this, handler](wxCommandEvent&) { (this->*handler)(); }, CommandToWxId(command));
        Bind(wxEVT_UPDATE_UI, &PanOutline::OnUpdateTool, this, CommandToWxId(command));
    };
    on(cmd::ID_REFRESH_OUTLINE, &PanOutline::OnRefresh);
    on(cmd::ID_OUTLINE_REFRESH_XML, &PanOutline::OnRefresh);
    on(cmd::ID_OUTLINE_SORT_BY_NAME, &PanOutline::OnSortByName);
    on(cmd::ID_OUTLINE_SORT_BY_SOURCE, &PanOutline::OnSortBySource);
    on(cmd::ID_OUTLINE_SORT_BY_TYPE, &PanOutline::OnSortByType);
    on(cmd::ID_OUTLINE_CLASSIFIED_VIEW, &PanOutline::OnClassifiedView);
    on(cmd::ID_OUTLINE_EXPAND_ALL, &PanOutline::OnExpandAll);
    on(cmd::ID_OUTLINE_COLLAPSE_ALL, &PanOutline::OnCollapseAll);
    on(cmd::ID_OUTLINE_EXPAND_ALL_XML, &PanOutline::OnExpandAll);
    on(cmd::ID_OUTLINE_COLLAPSE_ALL_XML, &PanOutline::OnCollapseAll);
}

PanOutline::~PanOutline() {
    // The build stops first, then every worker is cleared of its owner and joined, so no thread
    // can post back to a pane that is being destroyed.
    StopBuilding();
    JoinFinishedWorkers(true);
    // The tree is detached from the image list before the pane deletes the list, because
    // SetImageList leaves ownership with the pane.
    if (m_tree) m_tree->SetImageList(nullptr);
    delete m_images;
}

PanOutline::OutlineTree* PanOutline::Tree() const {
    if (!m_tree) {
        // Tree is const but makes the tree on first use, so it works through a non-const pointer
        // to the pane.
        auto* self = const_cast<PanOutline*>(this);
        self->m_tree = new OutlineTree(self);
        // Keyboard order as if the tree had been made first.
        m_tree->MoveBeforeInTabOrder(m_label);
        // The new tree starts hidden while the pane is empty, matching the label that is shown
        // then.
        m_tree->Show(m_mode != MODE_EMPTY);
        m_tree->AddRoot(wxString());
        self->m_images = CreateNodeImages();
        m_tree->SetImageList(m_images);
        m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [self](wxTreeEvent& event) { self->GotoItem(event.GetItem()); });
        self->Relayout();
    }
    return m_tree;
}

void PanOutline::CreateToolBarFor(int mode) {
    std::vector<int> ids;   // 0: a separator
    switch (mode) {
    case MODE_EMPTY: ids = {cmd::ID_REFRESH_OUTLINE}; break;
    case MODE_CTAGS:
        ids = {cmd::ID_REFRESH_OUTLINE, 0, cmd::ID_OUTLINE_CLASSIFIED_VIEW, cmd::ID_OUTLINE_SORT_BY_TYPE,
               cmd::ID_OUTLINE_SORT_BY_NAME, cmd::ID_OUTLINE_SORT_BY_SOURCE, 0, cmd::ID_OUTLINE_EXPAND_ALL,
               cmd::ID_OUTLINE_COLLAPSE_ALL};
        break;
    case MODE_XML:
        ids = {cmd::ID_OUTLINE_REFRESH_XML, 0, cmd::ID_OUTLINE_EXPAND_ALL_XML, cmd::ID_OUTLINE_COLLAPSE_ALL_XML};
        break;
    default: return;
    }
    // These ids are made check tools, so their pressed state shows the current view and expansion
    // through OnUpdateTool.
    static const int kMarked[] = {cmd::ID_OUTLINE_SORT_BY_NAME, cmd::ID_OUTLINE_SORT_BY_SOURCE,
                                  cmd::ID_OUTLINE_SORT_BY_TYPE, cmd::ID_OUTLINE_CLASSIFIED_VIEW,
                                  cmd::ID_OUTLINE_EXPAND_ALL, cmd::ID_OUTLINE_COLLAPSE_ALL};
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
    m_toolbar->SetToolBitmapSize(wxSize(16, 15));
    for (int id : ids) {
        if (id == 0) {
            m_toolbar->AddSeparator();
            continue;
        }
        const OutlineTool* tool = FindTool(id);
        const bool marked = std::find(std::begin(kMarked), std::end(kMarked), id) != std::end(kMarked);
        m_toolbar->AddTool(CommandToWxId(id), tool->text, wxBitmapBundle::FromImpl(new ToolPictureSizes(*tool)), tool->text,
                           marked ? wxITEM_CHECK : wxITEM_NORMAL);
    }
    m_toolbar->Realize();
}

void PanOutline::SetMode(int mode) {
    // Setting the mode it already has keeps the current toolbar and its state.
    if (mode == m_mode) return;
    wxWindowUpdateLocker noUpdates(this);
    if (m_toolbar) {
        // The mode may change from one of the bar's own buttons: the bar goes
        // once its click has been handled.
        m_toolbar->Hide();
        // The weak reference keeps the delayed Destroy from touching a toolbar that was already
        // destroyed with the pane.
        wxWeakRef<wxToolBar> old(m_toolbar);
        CallAfter([old] {
            if (old) old->Destroy();
        });
        m_toolbar = nullptr;
    }
    m_mode = mode;
    CreateToolBarFor(mode);
    const bool empty = mode == MODE_EMPTY;
    // The tree is only made for a mode that shows it; going to MODE_EMPTY never makes one.
    if (!empty || m_tree) Tree()->Show(!empty);
    m_label->Show(empty);
    Relayout();
}

void PanOutline::Relayout() {
    const wxSize size = GetClientSize();
    int top = 0;
    if (m_toolbar) {
        // The toolbar takes its best height at the top, and the tree fills the rest below it.
        top = m_toolbar->GetBestSize().y;
        m_toolbar->SetSize(0, 0, size.x, top);
    }
    const int rest = std::max(0, size.y - top);
    if (m_tree) m_tree->SetSize(0, top, size.x, rest);
    // The label sits 20 pixels below the toolbar.
    m_label->SetSize(0, top + 20, size.x, std::max(0, rest - 20));
    Refresh();
}

void PanOutline::OnSize(wxSizeEvent& event) {
    Relayout();
    event.Skip();
}

void PanOutline::OnUpdateTool(wxUpdateUIEvent& event) {
    switch (WxIdToCommand(event.GetId())) {
    case cmd::ID_OUTLINE_SORT_BY_NAME: event.Check(m_viewType == VIEW_BY_NAME); break;
    case cmd::ID_OUTLINE_SORT_BY_SOURCE: event.Check(m_viewType == VIEW_BY_SOURCE); break;
    case cmd::ID_OUTLINE_SORT_BY_TYPE: event.Check(m_viewType == VIEW_BY_TYPE); break;
    case cmd::ID_OUTLINE_CLASSIFIED_VIEW: event.Check(m_viewType == VIEW_CLASSIFIED); break;
    case cmd::ID_OUTLINE_EXPAND_ALL: event.Check(m_expanded); break;
    case cmd::ID_OUTLINE_COLLAPSE_ALL: event.Check(!m_expanded); break;
    // Tools without a checked state, such as Refresh, are always enabled.
    default: event.Enable(true); break;
    }
}

void PanOutline::ClearTree() {
    // A pending XML build is dropped too, so no slice adds nodes to the emptied tree.
    StopBuilding();
    if (m_tree) m_tree->DeleteChildren(m_tree->GetRootItem());
}

wxString PanOutline::CutNotice() {
    return wxString::Format("The outline was stopped after %d items.", kMaxItems);
}

void PanOutline::AppendCutNotice() {
    // The notice is a node without data, so GetRecord gives null for it and activating it does
    // nothing.
    Tree()->AppendItem(m_tree->GetRootItem(), CutNotice());
}

wxString PanOutline::GetEmptyText() const { return m_label->GetLabel(); }

const CtagsObject* PanOutline::GetRecord(const wxTreeItemId& item) const {
    if (!item.IsOk()) return nullptr;
    auto* data = static_cast<NodeData*>(Tree()->GetItemData(item));
    // Folders and the cut notice are not ctags nodes, but only the notice lacks data and gives
    // null.
    return data ? &data->record : nullptr;
}

wxTreeItemId PanOutline::AppendNode(const wxTreeItemId& parent, const wxString& label, int image,
                                    const CtagsObject& record) {
    return Tree()->AppendItem(parent, label, image, image, new NodeData(record));
}

void PanOutline::ShowEmpty(bool disabled) {
    ClearTree();
    SetMode(MODE_EMPTY);
    m_label->SetLabel(disabled ? "(Auto refresh outline is disabled.\r\nPlease press refresh to show)"
                               : "(No Outline Available)");
    if (CMainFrame* frame = GetMainFrame()) frame->SetOutlinePaneTitle("Outline");
}

void PanOutline::SortSubtree(const wxTreeItemId& item, int viewType) {
    if (!m_tree) return;
    wxTreeItemIdValue cookie;
    // Children are sorted before their parent, depth first, and only items that have children
    // recurse.
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        if (m_tree->ItemHasChildren(child)) SortSubtree(child, viewType);
    // The comparer reads viewType from the tree, so it is set before each SortChildren.
    m_tree->viewType = viewType;
    m_tree->SortChildren(item);
}

void PanOutline::ExpandSubtree(const wxTreeItemId& item, bool expand) {
    if (!m_tree) return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie))
        ExpandSubtree(child, expand);
    // The hidden root and leaves are not expanded or collapsed; their children are still visited
    // first.
    if (item == m_tree->GetRootItem() || !m_tree->ItemHasChildren(item)) return;
    if (expand)
        m_tree->Expand(item);
    else
        m_tree->Collapse(item);
}

DocumentTags* PanOutline::ActiveDocumentTags() const {
    auto* doc = wxDynamicCast(GetActiveChildDocument(), CQuilletEditorDoc);
    return doc ? &doc->GetDocumentTags() : nullptr;
}

void PanOutline::SortAndStore(int viewType) {
    // The old view type is kept, because leaving the classified view needs a rebuild.
    const int old = m_viewType;
    {
        wxWindowUpdateLocker noUpdates(Tree());
        SortSubtree(m_tree->GetRootItem(), viewType);
    }
    m_viewType = viewType;
    // The choice is stored in the active document's tags, so it comes back when this document is
    // shown again.
    if (DocumentTags* tags = ActiveDocumentTags()) tags->viewType = viewType;
    // The classified tree holds group folders: the plain tree is built anew.
    if (old == VIEW_CLASSIFIED) OnRefresh();
}

void PanOutline::OnClassifiedView() {
    m_viewType = VIEW_CLASSIFIED;
    if (DocumentTags* tags = ActiveDocumentTags()) tags->viewType = VIEW_CLASSIFIED;
    OnRefresh();
}

void PanOutline::ExpandOrCollapseAll(bool expand) {
    {
        wxWindowUpdateLocker noUpdates(Tree());
        ExpandSubtree(m_tree->GetRootItem(), expand);
    }
    // Expansion is recorded only for ctags outlines. In XML mode the tree still expands or
    // collapses, but nothing is stored.
    if (m_mode != MODE_CTAGS) return;
    m_expanded = expand;
    if (DocumentTags* tags = ActiveDocumentTags()) tags->expanded = expand;
}

void PanOutline::OnRefresh() {
    // The active editor view rebuilds its own outline; without one the pane shows the empty text.
    if (auto* view = wxDynamicCast(GetActiveChildView(), CQuilletEditorView))
        view->RefreshOutline();
    else
        ShowEmpty(false);
}

void PanOutline::ShowCtagsResult(DocumentTags& tags) {
    auto* file = dynamic_cast<CtagsFile*>(tags.ref.file);
    // With no document path or no ctags file, the pane shows as empty.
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
    const wxTreeItemId root = Tree()->GetRootItem();
    const wxString separator = IsCFamilyExtension(ext) ? "::" : ".";
    wxTreeItemId candidate;
    int shown = 0;
    bool cut = false;
    for (; it != file->end(); ++it) {
        TagLineFields fields;
        if (!it->GetFields(fields)) continue;
        // The check comes after the fields are read, so `cut` is set only when one more valid
        // record follows the kMaxItems shown.
        if (shown == kMaxItems) {
            cut = true;
            break;
        }
        ++shown;
        // Names and scopes are UTF-8 (the document's copy is), so a class whose
        // name is not ASCII still finds its members.
        const wxString name = wxString::FromUTF8(fields.name);
        const std::string scope = fields.scope ? fields.scope : "";
        const int kind = GetCtagsKindIndex(ext, fields.kind);
        wxTreeItemId parent = root;
        wxString prefix;
        bool scoped = false;
        // In the classified view each record goes under a folder named by its kind description,
        // made the first time that kind appears. A folder's line is -1, so activating it goes
        // nowhere.
        if (m_viewType == VIEW_CLASSIFIED) {
            const wxString description = GetCtagsKindDescription(kind);
            wxTreeItemIdValue cookie;
            wxTreeItemId folder;
            for (wxTreeItemId child = m_tree->GetFirstChild(root, cookie); child.IsOk();
                 child = m_tree->GetNextChild(root, cookie))
                if (m_tree->GetItemText(child) == description) {
                    folder = child;
                    break;
                }
            if (!folder.IsOk())
                folder = AppendNode(root, description, IMAGE_FOLDER, {description, -1, CTAGS_KIND_GROUP_FOLDER});
            parent = folder;
        } else if (candidate.IsOk() && !scope.empty()) {
            // The walk goes from the last class or enum up to the root, and the first ancestor
            // whose record text equals the scope in UTF-8 becomes the parent.
            for (wxTreeItemId up = candidate; up.IsOk() && up != root; up = m_tree->GetItemParent(up)) {
                const CtagsObject* r = GetRecord(up);
                if (r && r->text.utf8_string() == scope) {
                    parent = up;
                    prefix = r->text;
                    scoped = true;
                    break;
                }
            }
        }
        // A scoped record's text carries its parent's text. For a C-family file, a member "bar"
        // with scope "Foo" under class "Foo" gets "Foo::bar", which is what a nested scope is
        // compared against later.
        CtagsObject record{scoped ? prefix + separator + name : name, fields.line, kind};
        const int image = kind == CTAGS_KIND_CLASS    ? IMAGE_CLASS
                          : kind == CTAGS_KIND_FIELD  ? IMAGE_FIELD
                          : kind == CTAGS_KIND_METHOD ? IMAGE_METHOD
                                                      : IMAGE_OTHER;
        // The label shows the bare name, kind and line, for example "bar (function, 12)".
        const wxString label = wxString::Format("%s (%s, %d)", name, GetCtagsKindDescription(kind), fields.line);
        const wxTreeItemId item = AppendNode(parent, label, image, record);
        // Only classes and enums can take later records as members.
        if (kind == CTAGS_KIND_CLASS || kind == CTAGS_KIND_ENUM) candidate = item;
    }
    // The classified view sorts its folders and their members by name.
    SortSubtree(root, m_viewType == VIEW_CLASSIFIED ? VIEW_BY_NAME : m_viewType);
    if (cut) AppendCutNotice();
    if (tags.expanded) ExpandSubtree(root, true);
    m_expanded = tags.expanded;
}

// One request for the element tree of a file, shared by the pane and the
// worker thread that reads it.
struct PanOutline::XmlJob {
    // An element: its depth (0 at the top of the document), its row and name.
    struct Node {
        int depth;
        int row;
        std::string name;
    };

    std::string path;
    std::vector<Node> nodes;   // in document order, at most kMaxItems
    bool cut = false;          // elements were left out after kMaxItems
    std::mutex mutex;
    PanOutline* owner = nullptr;   // null once the pane is gone
    std::atomic<bool> finished{false};

    void Collect(const TiXmlElement* first, int depth) {
        for (const TiXmlElement* e = first; e; e = e->NextSiblingElement()) {
            // Every element is recorded with its depth and row. Children deeper than kMaxXmlDepth
            // are not collected.
            nodes.push_back({depth, e->Row(), e->Value()});
            if (depth + 1 < kMaxXmlDepth) Collect(e->FirstChildElement(), depth + 1);
        }
    }

    // On the worker thread: reads and parses the file, at most kMaxItems
    // elements of it, and hands the nodes to the pane.
    void Run(const std::shared_ptr<XmlJob>& self) {
        {
            std::string text;
            std::ifstream in(path, std::ios::binary);
            if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            TiXmlDocument xml;
            // Only a prefix of the file is parsed, limited by depth and element count, and `cut`
            // reports whether anything was left out.
            app::ParseXmlPrefix(text, xml, kMaxXmlDepth, kMaxItems, &cut);
            // The file text is released before the nodes are collected, so the raw text and the
            // parsed document are not both held longer than needed.
            text = std::string();
            Collect(xml.FirstChildElement(), 0);
        }
        // Under the lock, the owner is either still the pane or already null, so a pane being
        // destroyed never gets a CallAfter after it has cleared the owner.
        std::lock_guard<std::mutex> lock(mutex);
        if (PanOutline* pane = owner) pane->CallAfter([pane, self] { pane->OnXmlRead(self); });
        // finished is set only after the post, so joining a finished worker never waits on more
        // than the thread's exit.
        finished = true;
    }
};

void PanOutline::ShowXmlTree(const wxString& path) {
    wxWindowUpdateLocker noUpdates(this);
    ClearTree();
    SetMode(MODE_XML);
    Tree();
    // Threads that are done are joined before a new one starts, so the worker list does not grow
    // with each file shown.
    JoinFinishedWorkers(false);
    auto job = std::make_shared<XmlJob>();
    job->path = platform::PathBytes(path);
    job->owner = this;
    // The new job replaces m_job, so any earlier job's result is dropped in OnXmlRead.
    m_job = job;
    m_building = true;
    m_workers.emplace_back(job, std::thread([job] { job->Run(job); }));
}

void PanOutline::OnXmlRead(const std::shared_ptr<XmlJob>& job) {
    JoinFinishedWorkers(false);
    // Only the job still held in m_job is shown.
    if (job != m_job) return;   // an older request, or the pane shows something else now
    // m_parents starts with just the root, which parents the nodes at depth 0.
    m_parents.assign(1, Tree()->GetRootItem());
    m_nextNode = 0;
    if (BuildXmlSlice()) m_buildTimer.StartOnce(1);
}

bool PanOutline::BuildXmlSlice() {
    if (!m_job || !m_tree) return false;
    const std::vector<XmlJob::Node>& nodes = m_job->nodes;
    {
        // A slice takes a few hundredths of a second at most, so that the
        // window answers between two slices.
        wxWindowUpdateLocker noUpdates(m_tree);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        while (m_nextNode < nodes.size()) {
            const XmlJob::Node& node = nodes[m_nextNode++];
            // m_parents[d] is the parent of the nodes at depth d.
            const size_t depth = static_cast<size_t>(node.depth);
            // A node deeper than the chain allows is skipped, since its parent was never added.
            if (depth >= m_parents.size()) continue;
            // The chain is cut back to this depth, then this node is pushed as the parent for
            // depth+1. For depths 0,1,1,0: A goes under the root, B and C under A, and D under the
            // root.
            m_parents.resize(depth + 1);
            const wxTreeItemId parent = m_parents[depth];
            const wxString name = wxString::FromUTF8(node.name);
            m_parents.push_back(AppendNode(parent, name, IMAGE_XML, {name, node.row, 0}));
            // The whole tree is shown expanded.
            if (depth > 0 && !m_tree->IsExpanded(parent)) m_tree->Expand(parent);
            // The clock is read only every 256 nodes. After the 20 ms deadline, true asks the
            // timer for another slice.
            if (m_nextNode % 256 == 0 && std::chrono::steady_clock::now() >= deadline) return true;
        }
        // The cut notice is added after the last node, so it ends the tree.
        if (m_job->cut) AppendCutNotice();
    }
    StopBuilding();
    return false;
}

void PanOutline::StopBuilding() {
    m_buildTimer.Stop();
    m_job.reset();
    m_building = false;
    m_nextNode = 0;
    m_parents.clear();
}

void PanOutline::JoinFinishedWorkers(bool all) {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (all) {
            // When joining all, the owner is cleared under the job's lock first, so a thread still
            // running cannot post to the pane.
            std::lock_guard<std::mutex> lock(it->first->mutex);
            it->first->owner = nullptr;
        }
        // When not joining all, unfinished threads are left running and stay in the list.
        if (!all && !it->first->finished) {
            ++it;
            continue;
        }
        it->second.join();
        it = m_workers.erase(it);
    }
}

void PanOutline::GotoItem(const wxTreeItemId& item) {
    const CtagsObject* record = GetRecord(item);
    // Records with no positive line, such as group folders, do not move the editor.
    if (!record || record->line <= 0) return;
    auto* view = dynamic_cast<TovView*>(GetActiveChildView());
    if (!view || !view->GetStc()) return;
    view->GotoLineVisible(record->line - 1);
    view->GetStc()->SetFocus();
}

wxTreeCtrl* PanOutline::GetTree() const { return Tree(); }
