// The main window's status bar: a stretchy message pane followed by the
// indicator panes, each found by its command id and sized by its sample text.
#pragma once

#include <wx/bitmap.h>
#include <wx/statusbr.h>

#include "controls/ThemeAttributes.h"

class wxButton;
class wxDC;
class wxMenu;

#include <functional>
#include <unordered_map>
#include <vector>

class TovStatusBar : public ThemeAttributes<wxStatusBar> {
public:
    struct Indicator {
        int id;              // 0: the message pane
        const char* sample;  // the widest text the pane shows
    };

    TovStatusBar(wxWindow* parent, wxWindowID id);

    // The panes in order, as the frame creates them.
    static const std::vector<Indicator>& Indicators();

    // Index of the pane with this command id, or -1.
    int CommandToIndex(int id) const;
    // Sets the text of the pane with this id; false when there is no such pane.
    bool SetPaneTextById(int id, const wxString& text);
    wxString GetPaneTextById(int id) const;

    // A click on the read-only pane toggles the active editor view's read-only
    // mode; one on the end-of-line pane offers the conversions in a menu. False
    // when the point is on no such pane or no editor view is active.
    bool HandlePaneClick(const wxPoint& point);
    // The conversion menu, the item of the current end-of-line mode checked.
    static wxMenu* CreateEolMenu(int eolMode);

    // A disabled pane keeps showing its text, greyed.
    void EnablePane(int id, bool enable);
    bool IsPaneEnabled(int id) const;

    // A Cancel button at the right end of the message pane, shown while a long
    // operation can be cancelled; clicking it calls `onCancel`. Null hides it.
    // Returns the button while it is shown.
    wxWindow* ShowCancelButton(std::function<void()> onCancel);
    wxWindow* GetCancelButton() const;
    // Places the Cancel button after the message pane's text.
    void PlaceCancelButton();

    // The zoom pane's icon, drawn before its text while it has one.
    const wxBitmap& GetZoomIcon() const { return m_zoomIcon; }

    bool SetFont(const wxFont& font) override;

protected:
#ifdef __WXGTK__
    // GTK's bar is drawn by wx itself, which lets a pane carry an icon.
    void DrawFieldText(wxDC& dc, const wxRect& rect, int i, int textHeight) override;
    // A changed pane is only marked for the next paint. wx's own bar repaints
    // at once, which on GTK 3 also paints whatever else of the window is
    // pending (the text just typed) in the middle of the idle update.
    void DoUpdateStatusText(int number) override;
#endif

    // The indicator text of pane `i` as drawn in `rect` when it fits there
    // whole (the usual case: those panes widen for longer texts); false when
    // it may not fit and wx must shorten it.
    bool DrawWholeText(wxDC& dc, const wxRect& rect, int i, int textHeight);

private:
    // A paint that only redraws changed panes (the size grip outside it)
    // draws just those, with the text height measured once for the font.
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnSize(wxSizeEvent& event);
    // The width pane `index` needs to show `text` whole.
    int WidthFor(wxDC& dc, size_t index, const wxString& text) const;
    // The same from the widths of the text's characters, each measured once;
    // a text that is not wider than its pane is then never measured at all.
    int EstimatedWidthFor(size_t index, const wxString& text);
    // The width of `text` from the widths of its characters.
    int EstimatedTextWidth(const wxString& text);
    // The width of `text` as drawn, measured in `paintDC` or a context of the
    // bar's own; kept by the text's shape.
    int MeasuredTextWidth(const wxString& text, wxDC* paintDC = nullptr);

    wxBitmap m_zoomIcon;
    wxButton* m_cancelButton = nullptr;
    std::function<void()> m_onCancel;
    std::vector<bool> m_disabled;  // by pane index
    std::vector<int> m_widths;
    std::unordered_map<wxUniChar::value_type, int> m_charWidths;  // in the bar's font
    int m_charHeight = 0;
    int m_paintTextHeight = 0;  // in paint contexts, for the bar's font
    std::unordered_map<wxString, int> m_measuredWidths;  // by shape
    int m_sameWidthDigits = -1;                           // unknown yet
};
