/*
 * A dialog that shows one settings page at a time, chosen from a tree on its left. AddPage appends
 * a tree item carrying the page and hides that page. Selecting an item shows its page in the
 * rectangle laid out for the hidden page frame and puts the item's text in the caption. An item
 * without a page shows its first child's page instead. Each page passes its own OK and Cancel
 * clicks on to the host dialog. Apply and help go through virtuals and the selected page's topic.
 */
#include "options/DlgWizard2.h"

#include "core/MessageBoxes.h"

#include <wx/button.h>
#include <wx/stattext.h>

namespace {

// Tree item data that links a tree item to its page; the tree deletes this data, not the page.
class PageItemData : public wxTreeItemData {
public:
    explicit PageItemData(DlgWizardPane* page) : page(page) {}
    DlgWizardPane* page;
};

}  // namespace

// An empty rect leaves position and size to defaults; ShowPage sizes the page later anyway.
bool DlgWizardPane::Create(wxWindow* parent, const wxString& title, const wxRect& rect)
{
    if (!wxPanel::Create(parent, wxID_ANY, rect.IsEmpty() ? wxDefaultPosition : rect.GetPosition(),
                         rect.IsEmpty() ? wxDefaultSize : rect.GetSize(), wxTAB_TRAVERSAL | wxBORDER_NONE))
        return false;
    SetLabel(title);
    Bind(wxEVT_BUTTON, &DlgWizardPane::OnButton, this, wxID_OK);
    Bind(wxEVT_BUTTON, &DlgWizardPane::OnButton, this, wxID_CANCEL);
    return true;
}

void DlgWizardPane::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK)
        OnOK();
    else
        OnCancel();
}

// The click is passed to the host's handler as if the host's own OK button had been clicked; with
// no host it is dropped.
void DlgWizardPane::OnOK()
{
    if (m_host) {
        wxCommandEvent forward(wxEVT_BUTTON, wxID_OK);
        forward.SetEventObject(m_host);
        m_host->GetEventHandler()->ProcessEvent(forward);
    }
}

void DlgWizardPane::OnCancel()
{
    if (m_host) {
        wxCommandEvent forward(wxEVT_BUTTON, wxID_CANCEL);
        forward.SetEventObject(m_host);
        m_host->GetEventHandler()->ProcessEvent(forward);
    }
}

// ---------------------------------------------------------------------------

bool DlgWizard2::Create(wxWindow* parent, const wxString& title)
{
    if (!TovDialog::Create(parent, wxID_ANY, title))
        return false;
    m_tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE | wxBORDER_SUNKEN);
    // wxTR_HIDE_ROOT still needs a root; pages added without a parent become children of this
    // invisible root, so they look top-level.
    m_tree->AddRoot(wxString());
    m_reload = new wxButton(this, wxID_ANY, "Reload from Saved");
    m_restore = new wxButton(this, wxID_ANY, "Restore to Default");
    m_reload->Hide();
    m_restore->Hide();
    m_apply = new wxButton(this, wxID_APPLY, "Apply");
    m_ok = new wxButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    m_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    m_caption = new wxStaticText(this, wxID_ANY, "Static", wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    // The frame is never shown; its only use is the layout rectangle, anchored on all sides, that
    // GetPageFrameRect reads to place the pages.
    m_pageFrame = new wxWindow(this, wxID_ANY);
    m_pageFrame->Hide();
    m_separator = new CSeparator(this, wxID_ANY, wxString());

    SetClientSizeDlu(400, 200);
    PlaceControlDlu(m_pageFrame, 100, 14, 300, 162, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_tree, 4, 4, 92, 168, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    PlaceControlDlu(m_separator, 0, 176, 400, 1, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_ok, 238, 182, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_cancel, 292, 182, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_apply, 346, 182, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_caption, 104, 4, 292, 10, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT);

    m_caption->SetLabel(wxString());
    wxFont font(wxFontInfo(11).Family(wxFONTFAMILY_SWISS).FaceName("Arial").Bold());
    m_caption->SetFont(font);

    // Small forwarders: a subclass changes behaviour by overriding the virtuals.
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    m_restore->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RestoreDefaults(); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { ShowSelectedPage(); });
    return true;
}

wxTreeItemId DlgWizard2::AddPage(const wxTreeItemId& parent, DlgWizardPane* page)
{
    m_pages.push_back(page);
    // An invalid parent id means a top-level page.
    wxTreeItemId under = parent.IsOk() ? parent : m_tree->GetRootItem();
    wxTreeItemId item = m_tree->AppendItem(under, page->GetLabel(), -1, -1, new PageItemData(page));
    // Pages stay hidden until their item is selected.
    page->Hide();
    return item;
}

wxRect DlgWizard2::GetPageFrameRect() const
{
    // Looks up the page frame's rectangle as currently laid out; it is empty if the frame is not
    // in the layout list.
    for (const TovDialogControl& entry : GetLayoutList()) {
        if (entry.control == m_pageFrame)
            return entry.rect;
    }
    return wxRect();
}

void DlgWizard2::ShowPage(DlgWizardPane* page)
{
    const wxRect rect = GetPageFrameRect();
    // Every page is resized, not just the shown one, so all pages follow the current frame size; a
    // null page hides them all.
    for (DlgWizardPane* other : m_pages) {
        other->SetSize(rect);
        if (other != page)
            other->Hide();
    }
    if (page) {
        page->SetSize(rect);
        page->Show();
    }
}

DlgWizardPane* DlgWizard2::PageOfItem(const wxTreeItemId& item) const
{
    if (!item.IsOk())
        return nullptr;
    auto* data = static_cast<PageItemData*>(m_tree->GetItemData(item));
    return data ? data->page : nullptr;
}

DlgWizardPane* DlgWizard2::SelectedPage() const
{
    wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk())
        return nullptr;
    // A group item without data stands for its first child; the child's tree order decides which
    // page that is.
    if (DlgWizardPane* page = PageOfItem(item))
        return page;
    wxTreeItemIdValue cookie;
    return PageOfItem(m_tree->GetFirstChild(item, cookie));
}

void DlgWizard2::ShowSelectedPage()
{
    wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk())
        return;
    if (!PageOfItem(item)) {
        wxTreeItemIdValue cookie;
        item = m_tree->GetFirstChild(item, cookie);
    }
    DlgWizardPane* page = PageOfItem(item);
    if (!page)
        return;
    ShowPage(page);
    // For a group item this is the child's text, since `item` was moved to the child.
    m_caption->SetLabel(m_tree->GetItemText(item));
}

void DlgWizard2::Apply()
{
    // The default Apply only shows a message; subclasses override it to commit their pages.
    GetMessageBox().Ask("OnApply", wxString(), wxICON_INFORMATION, {"OK"});
}

wxString DlgWizard2::CurrentHelpTopic() const
{
    wxTreeItemId item = m_tree ? m_tree->GetSelection() : wxTreeItemId();
    if (DlgWizardPane* page = PageOfItem(item))
        return page->GetHelpTopic();
    return GetHelpTopic();
}

bool DlgWizard2::ShowHelp()
{
    // The dialog's own topic is swapped for the page's topic only during the call, then put back.
    // This way CurrentHelpTopic can still fall back to it later.
    const wxString own = GetHelpTopic();
    SetHelpTopic(CurrentHelpTopic());
    TovDialog::ShowHelp();
    SetHelpTopic(own);
    return true;
}
