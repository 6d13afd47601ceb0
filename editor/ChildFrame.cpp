#include "editor/ChildFrame.h"

#include "core/AppSettings.h"
#include "editor/DocumentPrompt.h"
#include "editor/HexView.h"
#include "editor/MainSplitterWnd.h"
#include "editor/OverviewRuler.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "editor/TextFile.h"
#include "editor/TovDoc.h"
#include "core/CommandIds.h"
#include "editor/FrameHost.h"
#include "platform/KeyInput.h"
#include "platform/Memory.h"
#include "platform/TabPages.h"
#include "platform/WindowTeardown.h"

#include <wx/aui/auibook.h>
#include <wx/hashmap.h>

#include <algorithm>
#include <new>
#include <vector>

namespace {


long FrameStyle()
{
    CAppSettings* settings = GetAppSettings();
    long style = wxDEFAULT_FRAME_STYLE;
    if (settings && settings->defaultMax)
        style |= wxMAXIMIZE;
    // One of a list of files opened together goes in behind the front tab:
    // bringing each to the front on the way would show, lay out and focus
    // every one of them, only for the next to take its place.
    if (IFrameHost* host = GetFrameHost(); host && host->IsOpeningMany())
        style |= wxMINIMIZE;
    return style;
}

void InstallTabArt(wxAuiMDIParentFrame* parent)
{
    wxAuiNotebook* notebook = parent ? parent->GetNotebook() : nullptr;
    if (notebook && !dynamic_cast<ChildFrameTabArt*>(notebook->GetArtProvider()))
        parent->SetArtProvider(new ChildFrameTabArt);
}

// The tab bars alone: the notebook's own refresh would draw every document
// window in it again too.
void RefreshTabBar(wxAuiMDIParentFrame* parent)
{
    wxAuiNotebook* notebook = parent ? parent->GetNotebook() : nullptr;
    if (!notebook)
        return;
    for (wxWindow* child : notebook->GetChildren()) {
        if (wxDynamicCast(child, wxAuiTabCtrl))
            child->Refresh();
    }
}

}  // namespace

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
{
    // Created here rather than by the base constructor, so that the window is
    // realised with this class's handlers in place (see GTKHandleRealized).
    CChildFrameBase::Create(doc, view, parent, wxID_ANY, doc ? doc->GetUserReadableName() : wxString(),
                            wxDefaultPosition, wxDefaultSize, FrameStyle());
    InstallTabArt(parent);
    // Behind its tab the frame is taken off the screen without being hidden
    // to the toolkit's styling (see SetPageShown); a frame that wx brings to
    // the front itself is put back on the screen.
    platform::ShowScrollBarsWithoutTransition();
    platform::FollowPageShown(this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown())
            return;
        platform::FollowPageShown(this);
        // The bars left hidden while the frame was behind its tab.
        const bool before[] = {m_vbar && m_vbar->IsShown(), m_hbar && m_hbar->IsShown()};
        UpdateScrollBarVisibility();
        if (m_clientCreated && (before[0] != (m_vbar && m_vbar->IsShown()) || before[1] != (m_hbar && m_hbar->IsShown())))
            m_splitter->LayoutColumns(m_rulerShown);
    });
    // The frame handles no erase of its own: its theme background is drawn
    // without a drawing context and erase event made on every repaint.
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    if (!OnCreateClient()) {
        GetDocumentPrompt().Report("Error: Init error setting up splitter frames!", wxString(), wxICON_ERROR);
        return;
    }
    Bind(wxEVT_SIZE, &CChildFrame::OnSize, this);
    Bind(wxEVT_ACTIVATE, &CChildFrame::OnActivate, this);
    // Deferred: the switch destroys the window that may be handling the key
    // or click that led here.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CallAfter([this] { SwitchHexView(); }); }, cmd::ID_SWITCH_HEX_VIEW);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(GetView() != nullptr);
        event.SetText(GetSwitchHexViewText());
    }, cmd::ID_SWITCH_HEX_VIEW);
    // The tab shows the colour of the document's state as it is now (read-only
    // mode, hex view), whatever changed it.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        FollowTabColours();
    });
    SetTitle(GetTitle());
    // The tab bar made this frame the active one while it was being created,
    // before the handlers above were in place.
    if (parent && parent->GetActiveChild() == this)
        FocusViewLater();
}

CChildFrame::~CChildFrame()
{
    // A scroll bar never shown has no native window and is no child of the
    // splitter, which would delete it.
    if (m_splitter)
        m_splitter->SetScrollBars(nullptr, nullptr);
    for (ParentScrollBar* bar : {m_vbar, m_hbar}) {
        if (bar && !bar->IsMade())
            delete bar;
    }
}

bool CChildFrame::Destroy()
{
    // The frame is deleted at idle time, after the other documents of a Close
    // All are closed too: its native windows let go of their links to the
    // display now, so that by then none of the closed documents' windows
    // holds one and each is destroyed without a search through the others'.
    platform::ReleaseDisplayLinks(this);
    return CChildFrameBase::Destroy();
}

bool CChildFrame::SendIdleEvents(wxIdleEvent& event)
{
    if (IsShown())
        return CChildFrameBase::SendIdleEvents(event);
    return false;
}

void CChildFrame::FollowTabColours()
{
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    wxAuiNotebook* notebook = parent ? parent->GetNotebook() : nullptr;
    wxAuiTabCtrl* bar = nullptr;
    int index = 0;
    if (!notebook || !notebook->FindTab(this, &bar, &index))
        return;
    auto* art = dynamic_cast<ChildFrameTabArt*>(bar->GetArtProvider());
    if (!art)
        return;
    bool changed = false;
    for (CChildFrame* frame : art->GetDrawnFrames()) {
        if (!frame)
            continue;
        const wxColour colour = frame->GetTabColor();
        if (colour != frame->m_shownTabColour) {
            frame->m_shownTabColour = colour;
            changed = true;
        }
    }
    if (changed)
        bar->Refresh();
}

#ifdef __WXGTK__
void CChildFrame::GTKHandleRealized()
{
    // The tab frame is a frame class living inside the tab bar as a plain child
    // widget: the top-level window's part of this handler would treat that widget
    // as a GTK window (decorations, size grip) and make GTK complain. Only the
    // part every window needs is run.
    wxWindow::GTKHandleRealized();
}
#endif

wxWindow* CChildFrame::HostView(wxView& view, wxDocument* doc, wxAuiMDIParentFrame* parent)
{
    if (CMyMainSplitterWnd* splitter = CMyMainSplitterWnd::GetReplacingSplitter()) {
        view.SetFrame(splitter->GetParent());
        return splitter->GetViewPane();
    }
    if (!parent)
        return nullptr;
    auto* frame = new CChildFrame(doc, &view, parent);
    // A frame without its client is destroyed with the view that failed.
    if (!frame->IsClientCreated())
        return nullptr;
    return frame->GetSplitter()->GetViewPane();
}

bool CChildFrame::OnCreateClient()
{
    m_splitter = new CMyMainSplitterWnd(this, m_rulerWidth);
    if (!m_splitter->GetHandle() || !m_splitter->GetViewPane()->GetHandle() || !m_splitter->GetRuler()->GetHandle())
        return false;
    m_vbar = new ParentScrollBar(m_splitter, true);
    m_hbar = new ParentScrollBar(m_splitter, false);
    for (ParentScrollBar* bar : {m_vbar, m_hbar}) {
        bar->Hide();
        bar->SetChangeListener([this, bar](int selector) { OnScrollInfoChanged(bar, selector); });
    }
    m_splitter->SetScrollBars(m_vbar, m_hbar);
    m_clientCreated = true;
    m_splitter->LayoutColumns(m_rulerShown);
    return true;
}

TovOverviewRuler* CChildFrame::GetRuler() const { return m_splitter ? m_splitter->GetRuler() : nullptr; }

ParentScrollBar* CChildFrame::GetParentScrollBar(bool vertical) { return vertical ? m_vbar : m_hbar; }

void CChildFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    if (m_clientCreated && !IsIconized())
        m_splitter->LayoutColumns(m_rulerShown);
}

void CChildFrame::OnActivate(wxActivateEvent& event)
{
    if (event.GetActive()) {
        CAppSettings* settings = GetAppSettings();
        UpdateOutlinePane(settings && settings->autoShow);
        FocusViewLater();
    }
    event.Skip();
}

void CChildFrame::FocusViewLater()
{
    CallAfter([this] {
        wxAuiMDIParentFrame* parent = GetMDIParentFrame();
        if (!parent || parent->GetActiveChild() != this)
            return;
        wxWindow* focus = wxWindow::FindFocus();
        wxWindow* tabs = parent->GetClientWindow();
        bool inTabs = focus == nullptr;
        for (wxWindow* w = focus; w && !inTabs; w = w->GetParent())
            inTabs = w == tabs;
        if (inTabs)
            FocusView();
    });
}

wxWindow* CChildFrame::ViewWindow() const
{
    if (auto* scintilla = wxDynamicCast(GetView(), CScintillaView))
        return scintilla->GetStc();
    if (auto* hex = wxDynamicCast(GetView(), CHexView))
        return hex->GetCanvas();
    return nullptr;
}

void CChildFrame::FocusView()
{
    wxWindow* target = ViewWindow();
    if (target && target->IsShownOnScreen())
        platform::GiveFocus(target);
}

void CChildFrame::Activate()
{
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    if (parent && parent->GetActiveChild() == this)
        return;
    CChildFrameBase::Activate();
}

void CChildFrame::SetFocus()
{
    wxWindow* target = ViewWindow();
    if (!target || !target->IsShownOnScreen()) {
        CChildFrameBase::SetFocus();
        return;
    }
    platform::GiveFocus(target);
}

void CChildFrame::UpdateOutlinePane(bool autoShow)
{
    if (autoShow) {
        if (auto* view = wxDynamicCast(GetView(), CQuilletEditorView))
            view->RefreshOutline();
        return;
    }
    // Automatic refresh is off: the pane says so instead of showing another
    // document's symbols.
    if (IFrameHost* host = GetFrameHost())
        host->ShowOutlineEmpty(true);
}

void CChildFrame::LayOutPendingBars()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    if (m_clientCreated)
        m_splitter->LayoutColumns(m_rulerShown);
}

void CChildFrame::OnScrollInfoChanged(ParentScrollBar* bar, int selector)
{
    // A bar shows while it has something to scroll. A frame behind its tab
    // shows its bars when it comes to the front (most documents opened
    // together never do, and a bar's native window is made when first shown).
    bool wanted = bar->GetAttachedCtrl() && bar->IsNeeded();
    if (wanted && !bar->IsShown() && !IsShown())
        wanted = false;
    if (bar->IsShown() != wanted) {
        bar->Show(wanted);
        if (!m_layoutPending) {
            m_layoutPending = true;
            CallAfter([this] { LayOutPendingBars(); });
        }
    }
    if (auto* view = wxDynamicCast(GetView(), CQuilletEditorView))
        view->OnSetScrollInfo(selector);
}

void CChildFrame::UpdateScrollBarVisibility()
{
    for (ParentScrollBar* bar : {m_vbar, m_hbar}) {
        if (bar)
            bar->Show(bar->GetAttachedCtrl() && bar->IsNeeded());
    }
}

void CChildFrame::OnPaneViewReplaced()
{
    UpdateScrollBarVisibility();
    RefreshTabBar(GetMDIParentFrame());
}

wxColour CChildFrame::GetTabColor()
{
    CAppSettings* settings = GetAppSettings();
    if (!settings)
        return DarkenColor(wxColour(230, 230, 230));
    wxColour colour = settings->generalTabColor;
    if (auto* doc = wxDynamicCast(GetDocument(), TovDoc)) {
        CScintillaView* textView = nullptr;
        for (wxView* v : doc->GetViewsVector()) {
            if ((textView = wxDynamicCast(v, CScintillaView)))
                break;
        }
        if (doc->IsRemote())
            colour = settings->remoteTabColor;
        else if (textView && textView->GetStc())
            colour = textView->Send(SCI_GETREADONLY) ? settings->readOnlyTabColor : settings->generalTabColor;
        else
            colour = doc->GetHexView() ? settings->readOnlyTabColor : settings->generalTabColor;
    }
    return DarkenColor(colour);
}

void CChildFrame::SetTitle(const wxString& title)
{
    wxString text = title;
    CAppSettings* settings = GetAppSettings();
    wxDocument* doc = GetDocument();
    auto* tov = wxDynamicCast(doc, TovDoc);
    if (settings && settings->showFullPath && doc && !doc->GetFilename().empty())
        text = (tov ? tov->GetDisplayFilename() : doc->GetFilename()) + (doc->IsModified() ? "*" : "");
    // The tab bar draws itself again at once for every text it is given.
    if (text != GetTitle())
        CChildFrameBase::SetTitle(text);
    // Tabs of files of the same name on two servers are told apart by their tips.
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    wxAuiNotebook* book = parent ? parent->GetNotebook() : nullptr;
    if (tov && tov->IsRemote() && book) {
        int page = book->GetPageIndex(this);
        if (page != wxNOT_FOUND)
            book->SetPageToolTip(page, tov->GetRemoteLocation());
    }
}

wxString CChildFrame::GetSwitchHexViewText() const
{
    return wxDynamicCast(GetView(), CHexView) ? "Switch to Text View" : "Switch to Hex View";
}

void CChildFrame::SwitchHexView()
{
    wxView* view = m_clientCreated ? GetView() : nullptr;
    auto* doc = view ? wxDynamicCast(view->GetDocument(), TovDoc) : nullptr;
    if (!doc)
        return;
    const int before = doc->GetModifiedState();
    if (auto* editor = wxDynamicCast(view, TovView)) {
        auto* editorDoc = wxDynamicCast(doc, CQuilletEditorDoc);
        if (!editorDoc)
            return;
        const wxString question = editor->GetBookmarks().empty()
            ? wxString("The undo buffer will be cleared. Do you wish to continue?")
            : wxString("The undo buffer will be cleared, and bookmarks may move if the bytes change. "
                       "Do you wish to continue?");
        if (GetDocumentPrompt().Ask(question, "confirmation", wxYES_NO | wxICON_QUESTION, "Continue", "Cancel") !=
            wxID_YES)
            return;
        if (!editorDoc->SwitchToHexView())
            return;
        if (!m_splitter->ReplacePaneView(wxCLASSINFO(CHexView))) {
            // The text view stays: its text comes back from the bytes.
            const std::string bytes = doc->GetRawBytes();
            doc->ClearRawBytes();
            editor->LoadTextFromBytes(bytes.size(), bytes.data());
            editorDoc->RestoreBookmarks(*editor);
            doc->SetModified(before);
            return;
        }
        doc->UpdateAllViews();
    } else if (wxDynamicCast(view, CHexView)) {
        const std::string& bytes = doc->GetRawBytes();
        if (HasOverlongLine(bytes.data(), bytes.size())) {
            if (!LongLineFitsInMemory(bytes))
                return;
            const wxString question = wxString::Format(
                "The file has a line longer than %zu KB. Shown as text, such a line keeps the window from answering "
                "while it is laid out, for a long time if the line is very long. Do you wish to continue?",
                kLongestTextLine / 1024);
            if (GetDocumentPrompt().Ask(question, "confirmation", wxYES_NO | wxICON_QUESTION, "Continue", "Cancel") !=
                wxID_YES)
                return;
        }
        // The text is put into the new view while the hex view still shows
        // the bytes: when memory runs out on the way, the new view goes and
        // the document stays as it was.
        bool outOfMemory = false;
        wxView* text = m_splitter->ReplacePaneView(wxCLASSINFO(CQuilletEditorView), [&](wxView* created) {
            auto* textView = wxDynamicCast(created, TovView);
            if (!textView)
                return false;
            try {
                textView->LoadTextFromBytes(bytes.size(), bytes.data());
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
                return false;
            }
            doc->SetHexView(nullptr);
            doc->ClearRawBytes();
            doc->ShareComponentDocument(textView->GetCtrl());
            return true;
        });
        if (!text) {
            if (outOfMemory)
                GetDocumentPrompt().Report("There is not enough memory to show \"" + doc->GetUserReadableName() +
                                               "\" as text. It stays in the hex view.",
                                           "Switch to Text View", wxOK | wxICON_EXCLAMATION);
            return;
        }
        if (auto* editorDoc = wxDynamicCast(doc, CQuilletEditorDoc); editorDoc && wxDynamicCast(text, TovView))
            editorDoc->RestoreBookmarks(*wxDynamicCast(text, TovView));
    } else {
        return;
    }
    doc->SetModified(before);
    if (wxAuiMDIParentFrame* parent = GetMDIParentFrame())
        parent->UpdateWindowUI(wxUPDATE_UI_RECURSE);
}

bool CChildFrame::LongLineFitsInMemory(const std::string& bytes)
{
    // Text from two-byte characters takes up to half as many bytes again once
    // decoded.
    const bool wide = bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                                            (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    const size_t line = LongestLineLength(bytes.data(), bytes.size());
    const uint64_t need = TextViewMemory(wide ? bytes.size() / 2 * 3 : bytes.size());
    const uint64_t available = platform::AvailableMemory();
    if (need <= available)
        return true;
    auto megabytes = [](uint64_t n) {
        const double mb = static_cast<double>(n) / (1 << 20);
        return mb < 100 ? wxString::Format("%.1f MB", mb) : wxString::Format("%.0f MB", mb);
    };
    GetDocumentPrompt().Report(
        wxString::Format("\"%s\" has a line of %s. Shown as text, it would take about %s of memory, and only %s is "
                         "available: the file stays in the hex view.",
                         GetDocument() ? GetDocument()->GetUserReadableName() : wxString(), megabytes(line),
                         megabytes(need), megabytes(available)),
        "Switch to Text View", wxOK | wxICON_EXCLAMATION);
    return false;
}

bool CChildFrame::TryBefore(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_UPDATE_UI && IsMadeUpWindowId(event.GetId()))
        return wxAuiMDIChildFrame::TryBefore(event);
    return CChildFrameBase::TryBefore(event);
}

void ChildFrameTabArt::DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect)
{
    // A paint of the bar starts here.
    m_drawn.clear();
    wxAuiGenericTabArt::DrawBackground(dc, wnd, rect);
}

void ChildFrameTabArt::DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect,
                               int closeButtonState, wxRect* outTabRect, wxRect* outButtonRect, int* xExtent)
{
    auto* frame = dynamic_cast<CChildFrame*>(page.window);
    if (!frame) {
        wxAuiGenericTabArt::DrawTab(dc, wnd, page, inRect, closeButtonState, outTabRect, outButtonRect, xExtent);
        return;
    }
    const wxColour base = m_baseColour, active = m_activeColour;
    const wxPen pen = m_baseColourPen;
    const wxBrush brush = m_baseColourBrush;
    const wxColour colour = frame->GetTabColor();
    frame->SetShownTabColour(colour);
    m_drawn.emplace_back(frame);
    m_baseColour = colour;
    m_activeColour = colour;
    m_baseColourPen = wxPen(colour);
    m_baseColourBrush = wxBrush(colour);
    wxAuiGenericTabArt::DrawTab(dc, wnd, page, inRect, closeButtonState, outTabRect, outButtonRect, xExtent);
    m_baseColour = base;
    m_activeColour = active;
    m_baseColourPen = pen;
    m_baseColourBrush = brush;
}

size_t ChildFrameTabArt::SizeKeyHash::operator()(const SizeKey& k) const
{
    size_t h = wxStringHash()(k.caption);
    for (int part : {k.bitmapWidth, k.bitmapHeight, k.closeButton ? 1 : 0, k.active ? 1 : 0})
        h = h * 31 + static_cast<size_t>(part);
    return h;
}

wxSize ChildFrameTabArt::GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap,
                                    bool active, int closeButtonState, int* xExtent)
{
    const double scale = wnd ? wnd->GetDPIScaleFactor() : 1.0;
    if (scale != m_sizesScale) {
        ForgetSizes();
        m_sizesScale = scale;
    }
    int bitmapWidth = -1, bitmapHeight = -1;
    if (bitmap.IsOk()) {
        const wxSize bitmapSize = bitmap.GetPreferredLogicalSizeFor(wnd);
        bitmapWidth = bitmapSize.x;
        bitmapHeight = bitmapSize.y;
    }
    const bool closeButton = closeButtonState != wxAUI_BUTTON_STATE_HIDDEN;
    auto recent = m_recent.find(&caption);
    if (recent != m_recent.end()) {
        const SizeKey& key = recent->second.key;
        if (key.bitmapWidth == bitmapWidth && key.bitmapHeight == bitmapHeight && key.closeButton == closeButton &&
            key.active == active && key.caption == caption) {
            if (xExtent)
                *xExtent = recent->second.measured.extent;
            return recent->second.measured.size;
        }
    }
    SizeKey key{caption, bitmapWidth, bitmapHeight, closeButton, active};
    auto it = m_sizes.find(key);
    if (it == m_sizes.end()) {
        int extent = 0;
        const wxSize size = wxAuiGenericTabArt::GetTabSize(dc, wnd, caption, bitmap, active, closeButtonState, &extent);
        ++m_measured;
        // Titles of tabs closed or renamed since are let go now and then.
        if (m_sizes.size() >= 4 * m_pageCount + 256)
            ForgetSizes();
        it = m_sizes.emplace(key, Measured{size, extent}).first;
    }
    // Captions asked for from elsewhere than the pages (samples, temporaries)
    // leave addresses that are let go now and then too.
    if (m_recent.size() >= 2 * m_pageCount + 256)
        m_recent.clear();
    m_recent[&caption] = Recent{std::move(key), it->second};
    if (xExtent)
        *xExtent = it->second.extent;
    return it->second.size;
}

int ChildFrameTabArt::GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages,
                                         const wxSize& requiredBmpSize)
{
    // The height comes from one sample text with each tab's bitmap: tabs with
    // bitmaps of the same size give the same height, so one of each is measured.
    m_pageCount = pages.GetCount();
    wxAuiNotebookPageArray distinct;
    std::vector<wxSize> seen;
    for (size_t i = 0; i < pages.GetCount(); ++i) {
        const wxAuiNotebookPage& page = pages.Item(i);
        const wxSize size = page.bitmap.IsOk() ? page.bitmap.GetPreferredLogicalSizeFor(wnd) : wxSize(-1, -1);
        if (std::find(seen.begin(), seen.end(), size) != seen.end())
            continue;
        seen.push_back(size);
        distinct.Add(page);
    }
    return wxAuiGenericTabArt::GetBestTabCtrlSize(wnd, distinct, requiredBmpSize);
}

void ChildFrameTabArt::SetFlags(unsigned int flags)
{
    // The tab bar sets them again on every tab added.
    const unsigned int before = m_flags;
    wxAuiGenericTabArt::SetFlags(flags);
    if (m_flags != before)
        ForgetSizes();
}

void ChildFrameTabArt::SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* wnd)
{
    const int fixedWidth = m_fixedTabWidth;
    wxAuiGenericTabArt::SetSizingInfo(tabCtrlSize, tabCount, wnd);
    m_pageCount = tabCount;
    if ((m_flags & wxAUI_NB_TAB_FIXED_WIDTH) && m_fixedTabWidth != fixedWidth)
        ForgetSizes();
}

void ChildFrameTabArt::SetNormalFont(const wxFont& font)
{
    const bool changed = font != m_normalFont;
    wxAuiGenericTabArt::SetNormalFont(font);
    if (changed)
        ForgetSizes();
}

void ChildFrameTabArt::SetSelectedFont(const wxFont& font)
{
    const bool changed = font != m_selectedFont;
    wxAuiGenericTabArt::SetSelectedFont(font);
    if (changed)
        ForgetSizes();
}

void ChildFrameTabArt::SetMeasuringFont(const wxFont& font)
{
    const bool changed = font != m_measuringFont;
    wxAuiGenericTabArt::SetMeasuringFont(font);
    if (changed)
        ForgetSizes();
}

void ShowDocumentInHexView(wxDocument* doc)
{
    auto* tovDoc = wxDynamicCast(doc, TovDoc);
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    auto* frame = view ? dynamic_cast<CChildFrame*>(view->GetFrame()) : nullptr;
    if (!tovDoc || !tovDoc->HasRawBytes() || !frame || !frame->GetSplitter() || wxDynamicCast(view, CHexView))
        return;
    if (!frame->GetSplitter()->ReplacePaneView(wxCLASSINFO(CHexView)))
        return;
    doc->UpdateAllViews();
}
