// CChildFrame: the window of one open document, a tab of the main frame. Its
// client area is the fixed two-column splitter (editor pane | overview ruler);
// it owns the editor's scroll bars, gives the tab bar the document's tab colour,
// shows the full path as its title on request and switches the document between
// the editor view and the hex view.
#pragma once

#include "component/ParentScrollBar.h"
#include "controls/ThemeAttributes.h"

#include <wx/aui/tabart.h>
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <string>
#include <unordered_map>
#include <vector>

#include <wx/weakref.h>

class CMyMainSplitterWnd;
class TovOverviewRuler;
class TovDoc;

using CChildFrameBase = ThemeAttributes<wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>>;

class CChildFrame : public CChildFrameBase, public ParentScrollBarHost {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);
    ~CChildFrame() override;
    bool Destroy() override;

    // The window that is to hold `view`'s window: pane (0, 0) of a new child
    // frame of `parent`, or of the frame whose pane is being replaced. Null when
    // the frame's client could not be set up.
    static wxWindow* HostView(wxView& view, wxDocument* doc, wxAuiMDIParentFrame* parent);

    CMyMainSplitterWnd* GetSplitter() const { return m_splitter; }
    TovOverviewRuler* GetRuler() const;
    bool IsClientCreated() const { return m_clientCreated; }
    int GetRulerWidth() const { return m_rulerWidth; }

    // The colour of this frame's tab, from the document's kind and state.
    virtual wxColour GetTabColor();
    // The colour the tab was last drawn in; the tab bar is drawn again at idle
    // time when the document's state has changed it.
    void SetShownTabColour(const wxColour& colour) { m_shownTabColour = colour; }
    const wxColour& GetShownTabColour() const { return m_shownTabColour; }
    // The title, or the document's full path when `showFullPath` is on.
    void SetTitle(const wxString& title) override;

    ParentScrollBar* GetParentScrollBar(bool vertical) override;

protected:
    // The windows of the frame ask for updates of themselves at idle time
    // under ids wx made up: the view and document are not asked about those.
    bool TryBefore(wxEvent& event) override;

public:

    // Switch to Hex View / Switch to Text View (command 10093) for this frame's
    // view. Nothing changes when the user declines or the switch fails.
    void SwitchHexView();
    // The command's menu text for the frame's current view.
    wxString GetSwitchHexViewText() const;

    // Called by the splitter after it replaced the view of its pane.
    void OnPaneViewReplaced();

    // Gives the keyboard focus to the window of the frame's view (the editing
    // component, or the hex view's canvas).
    void FocusView();

    // Brings this tab to the front. A tab that already is in front is left
    // alone: the tab bar would give the keyboard focus to itself.
    void Activate() override;
    // The tab bar gives the focus to the page it brings to the front: it goes on
    // to the document. Inside the main window only, while the user works in
    // another window of ours (the Search dialog): that window keeps the keyboard.
    void SetFocus() override;

    // A scroll bar shown or hidden while the editor set its bars up takes its
    // place now rather than after the window is first drawn (the bars change
    // from inside the editor's size handling, where they cannot be laid out).
    void LayOutPendingBars();

#ifdef __WXGTK__
    void GTKHandleRealized() override;
#endif

    // A frame behind another tab and its windows have nothing to update or
    // lay out until it is brought to the front: they are left out of the idle
    // round, which visits every window of every document several times for
    // each switch of document. The tabs drawn beside the front one follow
    // their documents' state from the front frame (FollowTabColours).
    bool SendIdleEvents(wxIdleEvent& event) override;

private:
    // True when the memory there is takes the text view of the document's
    // bytes, whose longest line the component will lay out whole; else says
    // so to the user.
    bool LongLineFitsInMemory(const std::string& bytes);
    bool OnCreateClient();
    void OnSize(wxSizeEvent& event);
    void OnActivate(wxActivateEvent& event);
    // Once the click or key that brought this tab to the front is done, typing
    // goes to the document, unless the user put the focus into a pane.
    void FocusViewLater();
    // The window of the frame's view that takes the keyboard, or null.
    wxWindow* ViewWindow() const;
    void OnScrollInfoChanged(ParentScrollBar* bar, int selector);
    void UpdateScrollBarVisibility();
    // The Outline pane follows the newly active document: its outline when
    // `autoShow` is on, else the pane's empty state with its refresh hint.
    void UpdateOutlinePane(bool autoShow);
    // The tabs of this frame's bar drawn at its last paint take the colour of
    // their documents' state as it is now.
    void FollowTabColours();

    CMyMainSplitterWnd* m_splitter = nullptr;
    ParentScrollBar* m_vbar = nullptr;
    ParentScrollBar* m_hbar = nullptr;
    int m_rulerWidth = 7;
    bool m_clientCreated = false;
    bool m_rulerShown = true;
    bool m_layoutPending = false;
    wxColour m_shownTabColour;
};

// Tabs of the main frame drawn in the colour each child frame asks for.
//
// The tab bar asks for the size of every tab, not only of those it shows,
// whenever it is drawn, a tab is added or removed, or a tab is brought into
// view: each tab's size is measured once for its title and kept until the
// fonts or the way tabs are sized change, so that these cost the same with
// thousands of documents open as with a few.
class ChildFrameTabArt : public wxAuiGenericTabArt {
public:
    wxAuiTabArt* Clone() override { return new ChildFrameTabArt(*this); }
    void DrawTab(wxDC& dc, wxWindow* wnd, const wxAuiNotebookPage& page, const wxRect& inRect, int closeButtonState,
                 wxRect* outTabRect, wxRect* outButtonRect, int* xExtent) override;

    wxSize GetTabSize(wxDC& dc, wxWindow* wnd, const wxString& caption, const wxBitmapBundle& bitmap, bool active,
                      int closeButtonState, int* xExtent) override;
    int GetBestTabCtrlSize(wxWindow* wnd, const wxAuiNotebookPageArray& pages, const wxSize& requiredBmpSize) override;
    void SetFlags(unsigned int flags) override;
    void SetSizingInfo(const wxSize& tabCtrlSize, size_t tabCount, wxWindow* wnd = nullptr) override;
    void SetNormalFont(const wxFont& font) override;
    void SetSelectedFont(const wxFont& font) override;
    void SetMeasuringFont(const wxFont& font) override;

    void DrawBackground(wxDC& dc, wxWindow* wnd, const wxRect& rect) override;

    // How many tab sizes were measured rather than taken from what is kept.
    size_t GetMeasureCount() const { return m_measured; }
    // The frames whose tabs this bar drew at its last paint.
    const std::vector<wxWeakRef<CChildFrame>>& GetDrawnFrames() const { return m_drawn; }

private:
    struct SizeKey {
        wxString caption;
        int bitmapWidth;  // -1: no bitmap
        int bitmapHeight;
        bool closeButton;
        bool active;
        bool operator==(const SizeKey& o) const
        {
            return closeButton == o.closeButton && active == o.active && bitmapWidth == o.bitmapWidth && bitmapHeight == o.bitmapHeight &&
                   caption == o.caption;
        }
    };
    struct SizeKeyHash {
        size_t operator()(const SizeKey& k) const;
    };
    struct Measured {
        wxSize size;
        int extent;
    };
    // The size last given for the caption at each address. The bar asks with
    // its pages' own captions at every paint, thousands of them with as many
    // documents open: a tab whose caption, bitmap and state did not change is
    // answered without its caption being hashed or copied.
    struct Recent {
        SizeKey key;
        Measured measured;
    };
    void ForgetSizes()
    {
        m_sizes.clear();
        m_recent.clear();
    }

    std::unordered_map<SizeKey, Measured, SizeKeyHash> m_sizes;
    std::unordered_map<const wxString*, Recent> m_recent;
    double m_sizesScale = 0;  // the window's scale factor the sizes were measured at
    size_t m_pageCount = 0;   // tabs in the bar when last counted: bounds what is kept
    size_t m_measured = 0;
    std::vector<wxWeakRef<CChildFrame>> m_drawn;
};

// A binary document just opened (its raw bytes in hand) is shown in the hex view
// of its frame; the tab bar and the document's views are refreshed.
void ShowDocumentInHexView(wxDocument* doc);
