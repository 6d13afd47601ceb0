// TovListBoxX: the window of the editing component's auto-completion and user
// lists.
//
// A popup (named "TovListBoxX") around a virtual list. Each item shows two
// columns: the text before its first TAB on the left in the list font, the
// rest right-aligned in bold; rows alternate between the window colour and a
// pale green. The popup draws a thin frame whose right and bottom edges the
// user can drag to widen the list or make it taller; every size step of such
// a drag runs the resize action, through which the component reports the new
// size. The popup never takes the keyboard focus: keys stay with the
// component, which drives the list.
//
// Items are bytes of the component's code page; the owner gives the
// conversion to display text.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/popupwin.h>
#include <wx/weakref.h>

#include <functional>
#include <string>
#include <vector>

class TovListBoxXRows;

class TovListBoxX : public wxPopupWindow {
public:
    using Action = std::function<void()>;
    using Converter = std::function<wxString(const std::string&)>;

    // Frame parts a drag can take (the others do not resize).
    enum FramePart { FRAME_NONE, FRAME_RIGHT, FRAME_BOTTOM, FRAME_BOTTOMRIGHT, FRAME_OTHER };

    // Frame width around the inner list, in pixels.
    static constexpr int kFrame = 4;
    // Odd rows' background.
    static const wxColour kAlternateRow;

    // Creates the hidden popup at 100,100 (150 x 80) as a child of `parent`.
    // caretScreen is where the component's caret is on the screen;
    // lineHeight the component's line height.
    TovListBoxX(wxWindow* parent, const wxPoint& caretScreen, int lineHeight, Converter toDisplay);
    ~TovListBoxX() override;

    // The list font (and its bold variant). An invalid font changes nothing.
    void SetListFont(const wxFont& font);
    const wxFont& GetListFont() const { return m_font; }
    const wxFont& GetBoldFont() const { return m_boldFont; }
    void SetAverageCharWidth(int width) { m_aveCharWidth = width; }
    int GetAverageCharWidth() const { return m_aveCharWidth; }
    void SetVisibleRows(int rows) { m_visibleRows = rows; }
    int GetVisibleRows() const { return m_visibleRows; }

    // Outer size that shows the widest item's two columns and up to the
    // visible-rows setting of rows; the origin is the popup's current one.
    wxRect GetDesiredRect();
    // Distance from the popup's outer left edge to the start of item text.
    int CaretFromEdge() const;

    void Clear();
    // Adds one item; the second column's bookkeeping counts every token after
    // the first TAB (split at "-").
    void Append(const std::string& text, int type = -1);
    // Fills the list from `list`, items separated by `separator`, each with
    // an optional type number after `typeSeparator`.
    void SetList(const std::string& list, char separator, char typeSeparator);
    // Adds one item with its type text (the digits after the type separator,
    // or null); returns the length of text.
    int AddListEntry(const std::string& text, const char* typeText);

    int Length() const { return static_cast<int>(m_items.size()); }
    // -1 selects nothing.
    void Select(int index);
    int GetSelection() const;
    std::string GetValue(int index) const;
    int GetType(int index) const;

    void SetDoubleClickAction(Action action) { m_doubleClick = std::move(action); }
    void SetResizeAction(Action action) { m_resizeAction = std::move(action); }
    void SetTopIndex(int row);
    int GetTopIndex() const;

    // Smaller of a third of the screen width and the longest item's length
    // plus five in average character widths.
    int MinimumClientWidth() const;
    wxSize MinimumTrackSize() const;
    // The largest size a drag may give: every item shown, the longest in the
    // list font's widest characters.
    wxSize MaximumTrackSize() const;

    // Frame drags. Points are screen coordinates.
    FramePart HitTestFrame(const wxPoint& clientPoint) const;
    void BeginResizeDrag(FramePart part, const wxPoint& screenPoint);
    void FollowResizeDrag(const wxPoint& screenPoint);
    void EndResizeDrag();
    bool IsResizeDragging() const { return m_dragPart != FRAME_NONE; }

    // Draws one row (the inner list's item painter).
    void DrawRow(wxDC& dc, const wxRect& rect, size_t index, bool selected) const;
    // Display texts of an item's two columns as drawn.
    void GetRowColumns(size_t index, wxString& first, wxString& second) const;

    int GetItemHeight() const;
    wxWindow* GetInnerList() const;
    // The area of the screen the popup must stay in (the work area of the
    // display the parent is on).
    wxRect GetScreenArea() const;

private:
    struct Item {
        std::string text;
        int type = -1;
    };

    void LayoutInner();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void UpdateColumnBookkeeping(const std::string& text, bool everyLaterToken);
    int TextWidth(const std::string& bytes, const wxFont& font) const;

    friend class TovListBoxXRows;

    TovListBoxXRows* m_rows = nullptr;
    Converter m_toDisplay;
    wxPoint m_caretScreen;
    int m_lineHeight = 0;
    std::vector<Item> m_items;
    wxFont m_font;
    wxFont m_boldFont;
    int m_aveCharWidth = 8;
    int m_visibleRows = 5;

    // Column bookkeeping: lengths in bytes and the items holding them.
    size_t m_longestFirst = 0;
    int m_longestFirstItem = -1;
    size_t m_longestSecond = 0;
    int m_longestSecondItem = -1;
    size_t m_longestItem = 0;
    int m_longestItemIndex = -1;

    Action m_doubleClick;
    Action m_resizeAction;

    FramePart m_dragPart = FRAME_NONE;
    wxPoint m_dragOffset;
    wxRect m_dragStartRect;
};

// Splits text as the C runtime's token splitter does: the first token ends at
// the first TAB, later ones at "-"; empty tokens are skipped. Long items are
// split whole.
std::vector<std::string> SplitListColumns(const std::string& text);
