/*
 * Shows completion and user lists in a frameless popup that wraps a virtual list
 * (TovListBoxXRows). The popup keeps the items, their type numbers and the longest-column
 * bookkeeping that the sizing methods read. The inner list only asks the popup for row heights and
 * for row painting, and it reports clicks back through the popup's double-click action. The popup
 * paints the frame around the list and turns left-button drags on its right and bottom edges into
 * resizes, which are clamped between MinimumTrackSize and MaximumTrackSize.
 */
#include "component/TovListBoxX.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/vlbox.h>

#include <algorithm>
#include <cstdlib>

// Background of odd-numbered rows; DrawRow picks it with index % 2.
const wxColour TovListBoxX::kAlternateRow(0xF0, 0xFF, 0xF0);

namespace {

constexpr int kTextInset = 2;   // horizontal space before and after the text

// The C runtime's token splitter over a copy: skips leading delimiters and
// returns the token up to the next one; `pos` moves past that delimiter.
bool NextToken(const std::string& text, size_t& pos, char delimiter, std::string& token) {
    // Example: for "\t\tab\tcd" from pos 0, both leading TABs are skipped, the token is "ab" and
    // pos ends at 5, just past the third TAB.
    while (pos < text.size() && text[pos] == delimiter)
        ++pos;
    if (pos >= text.size())
        return false;
    const size_t end = text.find(delimiter, pos);
    token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    // With no further delimiter, pos jumps to the end, so the next call returns false.
    pos = end == std::string::npos ? text.size() : end + 1;
    return true;
}

// The text of an item up to its first TAB token and the one after it, both
// split at TAB (the desired width measures these).
void TabColumns(const std::string& text, std::string& first, std::string& second) {
    // Unlike SplitListColumns, the second piece here also ends at a TAB, so "f\tx-y" gives "x-y"
    // whole as the second column.
    size_t pos = 0;
    first.clear();
    second.clear();
    if (NextToken(text, pos, '\t', first))
        NextToken(text, pos, '\t', second);
}

}  // namespace

// Example: "f(x)\tint-long" gives {"f(x)", "int", "long"}; text without any TAB gives one token;
// empty or delimiter-only text gives none.
std::vector<std::string> SplitListColumns(const std::string& text) {
    std::vector<std::string> tokens;
    size_t pos = 0;
    std::string token;
    if (!NextToken(text, pos, '\t', token))
        return tokens;
    tokens.push_back(token);
    while (NextToken(text, pos, '-', token))
        tokens.push_back(token);
    return tokens;
}

// ---------------------------------------------------------------------------
// The inner list: a virtual list whose rows the popup paints.

class TovListBoxXRows : public wxVListBox {
public:
    // Placed at kFrame, kFrame so that the popup's frame band stays visible around it; LayoutInner
    // sets its real size.
    explicit TovListBoxXRows(TovListBoxX* owner)
        : wxVListBox(owner, wxID_ANY, wxPoint(TovListBoxX::kFrame, TovListBoxX::kFrame), wxDefaultSize,
                     wxBORDER_NONE, "TovListBoxXRows"),
          m_owner(owner) {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        // A click selects without taking the focus from the component.
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            // The handler never calls Skip, so the event stops here and the list's default click
            // handling does not run after it.
            const int row = VirtualHitTest(e.GetY());
            if (row != wxNOT_FOUND)
                SetSelection(row);
        });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            const int row = VirtualHitTest(e.GetY());
            if (row == wxNOT_FOUND)
                return;
            SetSelection(row);
            // The selection is set first, so the action reads the double-clicked row through
            // GetSelection.
            if (m_owner->m_doubleClick)
                m_owner->m_doubleClick();
        });
    }
    // Both refusals keep keyboard focus with the component that drives the list.
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    // All painting goes through the owner, which also receives the selection state.
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override {
        m_owner->DrawRow(dc, rect, n, IsSelected(n));
    }
    // Every row gets the same height, the larger of the plain and bold font heights.
    wxCoord OnMeasureItem(size_t) const override { return m_owner->GetItemHeight(); }
    // Left empty because DrawRow fills the whole row, selection highlight included; the base class
    // would otherwise paint its own selection background.
    void OnDrawBackground(wxDC&, const wxRect&, size_t) const override {}

private:
    TovListBoxX* m_owner;
};

// ---------------------------------------------------------------------------

TovListBoxX::TovListBoxX(wxWindow* parent, const wxPoint& caretScreen, int lineHeight, Converter toDisplay)
    : wxPopupWindow(parent, wxBORDER_NONE),
      m_toDisplay(std::move(toDisplay)),
      m_caretScreen(caretScreen),
      m_lineHeight(lineHeight) {
    SetName("TovListBoxX");
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // The inner list must exist before SetListFont, which sets its font.
    m_rows = new TovListBoxXRows(this);
    SetListFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    // The initial geometry is followed by LayoutInner so the inner list fits inside the frame from
    // the start.
    SetSize(100, 100, 150, 80);
    LayoutInner();
    Bind(wxEVT_PAINT, &TovListBoxX::OnPaint, this);
    Bind(wxEVT_SIZE, &TovListBoxX::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &TovListBoxX::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &TovListBoxX::OnMouse, this);
    Bind(wxEVT_MOTION, &TovListBoxX::OnMouse, this);
}

TovListBoxX::~TovListBoxX() = default;

void TovListBoxX::SetListFont(const wxFont& font) {
    // An invalid font leaves both fonts and the list unchanged.
    if (!font.IsOk())
        return;
    m_font = font;
    m_boldFont = font.Bold();
    m_rows->SetFont(m_font);
    // Rows are repainted in the new font; the row height follows because OnMeasureItem reads
    // GetItemHeight.
    m_rows->RefreshAll();
}

wxWindow* TovListBoxX::GetInnerList() const { return m_rows; }

int TovListBoxX::TextWidth(const std::string& bytes, const wxFont& font) const {
    // Empty text returns 0 without calling the converter.
    if (bytes.empty())
        return 0;
    int w = 0, h = 0;
    GetTextExtent(m_toDisplay(bytes), &w, &h, nullptr, nullptr, &font);
    return w;
}

int TovListBoxX::GetItemHeight() const {
    int w = 0, h1 = 0, h2 = 0;
    // "Ag" covers ascent and descent; both fonts are measured because a row draws its two columns
    // in different fonts.
    GetTextExtent("Ag", &w, &h1, nullptr, nullptr, &m_font);
    GetTextExtent("Ag", &w, &h2, nullptr, nullptr, &m_boldFont);
    return std::max(h1, h2);
}

// With kFrame 4 and kTextInset 2 this is 6 pixels.
int TovListBoxX::CaretFromEdge() const { return kFrame + kTextInset; }

wxRect TovListBoxX::GetScreenArea() const {
    // Falls back from the parent's display to the display under the caret, then to display 0;
    // client area excludes areas such as a taskbar.
    const wxWindow* anchor = GetParent() ? GetParent() : this;
    int index = wxDisplay::GetFromWindow(anchor);
    if (index == wxNOT_FOUND)
        index = wxDisplay::GetFromPoint(m_caretScreen);
    if (index == wxNOT_FOUND)
        index = 0;
    return wxDisplay(static_cast<unsigned>(index)).GetClientArea();
}

wxRect TovListBoxX::GetDesiredRect() {
    wxRect rect(GetPosition(), GetSize());
    // Example with 5 visible rows: 3 items give 3 rows, while 0 or 12 items give 5.
    int rows = Length();
    if (rows == 0 || rows > m_visibleRows)
        rows = m_visibleRows;
    const int height = GetItemHeight() * rows;

    // The widest first column and the widest second column may belong to
    // different items; the longest item is measured as well, and the wider
    // of the two pairs is taken so that every item's columns fit.
    std::string a, b, w1, w2, unused;
    // Each index is -1 until an item sets it, so an empty list measures empty strings and the
    // width comes from MinimumClientWidth alone.
    if (m_longestFirstItem >= 0)
        TabColumns(m_items[static_cast<size_t>(m_longestFirstItem)].text, a, unused);
    if (m_longestSecondItem >= 0)
        TabColumns(m_items[static_cast<size_t>(m_longestSecondItem)].text, unused, b);
    if (m_longestItemIndex >= 0)
        TabColumns(m_items[static_cast<size_t>(m_longestItemIndex)].text, w1, w2);
    const int pairA = TextWidth(a, m_font) + TextWidth(b, m_boldFont);
    const int pairW = TextWidth(w1, m_font) + TextWidth(w2, m_boldFont);
    // Example: a pair of 90+40 against 100+20 gives 130; against a minimum of 110 the result is
    // 130 + 4 inner, then 138 outer after the frame is added.
    const int width = std::max(MinimumClientWidth(), std::max(pairA, pairW)) + 2 * kTextInset;

    rect.width = width + 2 * kFrame;
    rect.height = height + 2 * kFrame;
    return rect;
}

void TovListBoxX::Clear() {
    m_items.clear();
    // Every length and index is reset together so GetDesiredRect never reads an index of a removed
    // item.
    m_longestFirst = m_longestSecond = m_longestItem = 0;
    m_longestFirstItem = m_longestSecondItem = m_longestItemIndex = -1;
    m_rows->SetItemCount(0);
}

void TovListBoxX::UpdateColumnBookkeeping(const std::string& text, bool everyLaterToken) {
    // The item must already be pushed: its index is taken as the last slot.
    const int index = static_cast<int>(m_items.size()) - 1;
    const std::vector<std::string> tokens = SplitListColumns(text);
    if (!tokens.empty() && tokens[0].size() > m_longestFirst) {
        m_longestFirst = tokens[0].size();
        m_longestFirstItem = index;
    }
    // Example: "abc\tx-yy" gives tokens {"abc", "x", "yy"}; with everyLaterToken both "x" and "yy"
    // compete (longest 2), without it only "x" does (1).
    const size_t last = everyLaterToken ? tokens.size() : std::min<size_t>(tokens.size(), 2);
    for (size_t i = 1; i < last; ++i) {
        // Strictly greater, so on a tie the earliest item keeps the record.
        if (tokens[i].size() > m_longestSecond) {
            m_longestSecond = tokens[i].size();
            m_longestSecondItem = index;
        }
    }
    // The whole text, TABs and dashes included, counts here in bytes.
    if (text.size() > m_longestItem) {
        m_longestItem = text.size();
        m_longestItemIndex = index;
    }
}

void TovListBoxX::Append(const std::string& text, int type) {
    m_items.push_back(Item{text, type});
    UpdateColumnBookkeeping(text, true);
    // The row count is updated on each append, unlike AddListEntry, which leaves that to SetList.
    m_rows->SetItemCount(m_items.size());
}

int TovListBoxX::AddListEntry(const std::string& text, const char* typeText) {
    int type = -1;
    // Only text starting with a digit is parsed, so "7x" gives 7 while "x7" or null keeps -1.
    if (typeText && *typeText >= '0' && *typeText <= '9')
        type = std::atoi(typeText);
    m_items.push_back(Item{text, type});
    UpdateColumnBookkeeping(text, false);
    return static_cast<int>(text.size());
}

void TovListBoxX::SetList(const std::string& list, char separator, char typeSeparator) {
    Clear();
    size_t start = 0;
    // "<=" lets the part after a trailing separator be seen once, and it is then dropped by the
    // empty check below.
    while (start <= list.size()) {
        size_t end = list.find(separator, start);
        if (end == std::string::npos)
            end = list.size();
        std::string word = list.substr(start, end - start);
        // Example with separator ' ' and type separator '?': "a?1 b" yields item "a" of type 1 and
        // item "b" of type -1.
        const size_t typePos = word.find(typeSeparator);
        if (typePos != std::string::npos) {
            const std::string typeText = word.substr(typePos + 1);
            word.resize(typePos);
            AddListEntry(word, typeText.c_str());
        } else if (!word.empty() || end < list.size()) {
            AddListEntry(word, nullptr);
        }
        start = end + 1;
    }
    // Set once after all entries because AddListEntry does not touch the inner list.
    m_rows->SetItemCount(m_items.size());
    m_rows->RefreshAll();
}

void TovListBoxX::Select(int index) {
    // Any out-of-range index, -1 included, clears the selection.
    if (index < 0 || index >= Length()) {
        m_rows->SetSelection(wxNOT_FOUND);
        return;
    }
    m_rows->SetSelection(index);
}

int TovListBoxX::GetSelection() const {
    const int sel = m_rows->GetSelection();
    return sel == wxNOT_FOUND ? -1 : sel;
}

std::string TovListBoxX::GetValue(int index) const {
    // Out-of-range indexes give an empty string here and -1 in GetType, never an exception.
    if (index < 0 || index >= Length())
        return std::string();
    return m_items[static_cast<size_t>(index)].text;
}

int TovListBoxX::GetType(int index) const {
    if (index < 0 || index >= Length())
        return -1;
    return m_items[static_cast<size_t>(index)].type;
}

void TovListBoxX::SetTopIndex(int row) {
    m_rows->Freeze();
    // Negative rows scroll to the top; freezing hides intermediate repaints during the scroll.
    m_rows->ScrollToRow(static_cast<size_t>(std::max(0, row)));
    m_rows->Thaw();
    m_rows->Refresh(true);
}

int TovListBoxX::GetTopIndex() const { return static_cast<int>(m_rows->GetVisibleRowsBegin()); }

int TovListBoxX::MinimumClientWidth() const {
    // Measured in the system font, as the list's own font does not count here.
    const wxFont systemFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    int charWidth = 0, h = 0;
    GetTextExtent("x", &charWidth, &h, nullptr, nullptr, &systemFont);
    // Example: longest item 20 bytes, "x" 7 pixels wide: (20 + 5) * 7 = 175, kept unless a third
    // of the screen width is smaller. charWidth is held at least 1.
    const int byLength = (static_cast<int>(m_longestItem) + 5) * std::max(1, charWidth);
    return std::min(GetScreenArea().width / 3, byLength);
}

wxSize TovListBoxX::MinimumTrackSize() const {
    return wxSize(MinimumClientWidth() + 2 * kFrame, GetItemHeight() + 2 * kFrame);
}

wxSize TovListBoxX::MaximumTrackSize() const {
    int maxCharWidth = 0, h = 0;
    GetTextExtent("W", &maxCharWidth, &h, nullptr, nullptr, &m_font);
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    // A negative scrollbar metric counts as 0, so the width is never reduced by it.
    const int width = maxCharWidth * static_cast<int>(m_longestItem) + 2 * kTextInset + std::max(0, scrollBar);
    const int height = GetItemHeight() * std::max(1, Length());
    // Height covers every item, at least one row, and is capped at the screen area height.
    return wxSize(width + 2 * kFrame, std::min(height + 2 * kFrame, GetScreenArea().height));
}

TovListBoxX::FramePart TovListBoxX::HitTestFrame(const wxPoint& p) const {
    const wxSize size = GetSize();
    // Outside the window nothing is hit.
    if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y)
        return FRAME_NONE;
    // Example with a 150 x 80 popup: x 147, y 78 is FRAME_BOTTOMRIGHT; x 2, y 40 is FRAME_OTHER; x
    // 50, y 40 is FRAME_NONE.
    const bool right = p.x >= size.x - kFrame;
    const bool bottom = p.y >= size.y - kFrame;
    if (right && bottom)
        return FRAME_BOTTOMRIGHT;
    if (right)
        return FRAME_RIGHT;
    if (bottom)
        return FRAME_BOTTOM;
    if (p.x < kFrame || p.y < kFrame)
        return FRAME_OTHER;
    return FRAME_NONE;
}

void TovListBoxX::BeginResizeDrag(FramePart part, const wxPoint& screenPoint) {
    m_dragPart = part;
    m_dragStartRect = wxRect(GetPosition(), GetSize());
    // Offset from the pointer to the outer right and bottom edges. Example: right edge 250 (x 100,
    // width 150), pointer at 248 gives 2, so the edge keeps its distance from the pointer.
    m_dragOffset = wxPoint(m_dragStartRect.GetRight() + 1 - screenPoint.x,
                           m_dragStartRect.GetBottom() + 1 - screenPoint.y);
}

void TovListBoxX::FollowResizeDrag(const wxPoint& screenPoint) {
    if (m_dragPart == FRAME_NONE)
        return;
    const wxRect rect(GetPosition(), GetSize());
    int right = rect.GetRight() + 1;
    int bottom = rect.GetBottom() + 1;
    const wxPoint p = screenPoint + m_dragOffset;
    const int screenBottom = GetScreenArea().GetBottom() + 1;
    const bool moveRight = m_dragPart == FRAME_RIGHT || m_dragPart == FRAME_BOTTOMRIGHT;
    const bool moveBottom = m_dragPart == FRAME_BOTTOM || m_dragPart == FRAME_BOTTOMRIGHT;
    if (moveRight)
        right = p.x;
    // The bottom follows the pointer only while it stays above the screen area's bottom; otherwise
    // it keeps its current value.
    if (moveBottom && p.y < screenBottom)
        bottom = p.y;

    // A drag never shrinks the list below, nor widens it beyond, the size it
    // had when the drag began in the direction not dragged.
    const wxRect& pre = m_dragStartRect;
    const wxSize track = MinimumTrackSize();
    const wxSize most = MaximumTrackSize();
    // Bounds widen to include the start size, so a popup already outside the track limits can
    // still be dragged.
    const wxSize minSize(std::min(track.x, pre.width), std::min(track.y, pre.height));
    const wxSize maxSize(std::max(most.x, pre.width), std::max(most.y, pre.height));
    const int preRight = pre.GetRight() + 1, preBottom = pre.GetBottom() + 1;
    // Left and top stay at rect.x and rect.y unless the clamps push them; only right and bottom
    // follow the pointer.
    const int left = std::max(std::min(rect.x, preRight - minSize.x), preRight - maxSize.x);
    const int top = std::max(std::min(rect.y, preBottom - minSize.y), preBottom - maxSize.y);
    // Example: start x 100, minimum 120, maximum 400: right is held within 220..500.
    right = std::max(std::min(right, pre.x + maxSize.x), pre.x + minSize.x);
    bottom = std::max(std::min(bottom, pre.y + maxSize.y), pre.y + minSize.y);
    const wxRect next(left, top, right - left, bottom - top);
    // An unchanged rectangle skips the resize and the resize action, so motion that does not move
    // an edge reports nothing.
    if (next == rect)
        return;
    SetSize(next);
    LayoutInner();
    if (m_resizeAction)
        m_resizeAction();
}

void TovListBoxX::EndResizeDrag() { m_dragPart = FRAME_NONE; }

void TovListBoxX::LayoutInner() {
    const wxSize size = GetSize();
    // Example: a 150 x 80 popup gives the list 142 x 72 at 4,4; each side is at least 1 pixel.
    m_rows->SetSize(kFrame, kFrame, std::max(1, size.x - 2 * kFrame), std::max(1, size.y - 2 * kFrame));
}

void TovListBoxX::OnSize(wxSizeEvent& event) {
    LayoutInner();
    // Skip lets default size handling run as well.
    event.Skip();
}

void TovListBoxX::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    // Only the kFrame band shows this fill, as the inner list covers the rest; the pen draws the
    // outline.
    dc.DrawRectangle(0, 0, size.x, size.y);
}

void TovListBoxX::OnMouse(wxMouseEvent& event) {
    const wxPoint screen = ClientToScreen(event.GetPosition());
    if (event.LeftDown()) {
        const FramePart part = HitTestFrame(event.GetPosition());
        // FRAME_OTHER (left or top band) and the interior start no drag.
        if (part == FRAME_RIGHT || part == FRAME_BOTTOM || part == FRAME_BOTTOMRIGHT) {
            // The press grabs the pointer for this window until the release.
            BeginResizeDrag(part, screen);
        }
        // The press is consumed without Skip.
        return;
    }
    if (event.LeftUp()) {
        if (IsResizeDragging())
            EndResizeDrag();
        return;
    }
    if (IsResizeDragging()) {
        FollowResizeDrag(screen);
        return;
    }
    // Without a drag, motion only sets the cursor for the edge under the pointer; wxNullCursor
    // restores the default.
    switch (HitTestFrame(event.GetPosition())) {
    case FRAME_RIGHT: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    case FRAME_BOTTOM: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
    case FRAME_BOTTOMRIGHT: SetCursor(wxCursor(wxCURSOR_SIZENWSE)); break;
    default: SetCursor(wxNullCursor); break;
    }
}


void TovListBoxX::GetRowColumns(size_t index, wxString& first, wxString& second) const {
    first.clear();
    second.clear();
    if (index >= m_items.size())
        return;
    // Same split as the bookkeeping; an out-of-range index leaves both strings empty.
    const std::vector<std::string> tokens = SplitListColumns(m_items[index].text);
    if (!tokens.empty())
        first = m_toDisplay(tokens[0]);
    if (tokens.size() > 1)
        second = m_toDisplay(tokens.back());
}

void TovListBoxX::DrawRow(wxDC& dc, const wxRect& rect, size_t index, bool selected) const {
    const wxColour rowColour = index % 2 ? kAlternateRow : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(rowColour));
    // The row colour is painted first so that the selection highlight can cover it.
    dc.DrawRectangle(rect);
    const wxRect box = rect;
    if (selected) {
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(box);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    } else {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    wxString first, second;
    GetRowColumns(index, first, second);
    const int textLeft = box.x + kTextInset;
    const int textRight = box.GetRight() + 1 - kTextInset;

    dc.SetFont(m_boldFont);
    int cx2 = 0;
    if (!second.empty()) {
        // The second column is fitted first, and its width is taken out of the space left for the
        // first. Example: textLeft 2, textRight 140, second 40 wide: the first column gets 98
        // pixels.
        second = wxControl::Ellipsize(second, dc, wxELLIPSIZE_END, std::max(0, textRight - textLeft));
        cx2 = dc.GetTextExtent(second).x;
    }
    dc.SetFont(m_font);
    if (!first.empty()) {
        const wxString shown = wxControl::Ellipsize(first, dc, wxELLIPSIZE_END, std::max(0, textRight - cx2 - textLeft));
        // Each column is centred vertically in the row using the height of its own font.
        const int y = box.y + (box.height - dc.GetCharHeight()) / 2;
        dc.DrawText(shown, textLeft, y);
    }
    if (!second.empty()) {
        dc.SetFont(m_boldFont);
        const int y = box.y + (box.height - dc.GetCharHeight()) / 2;
        // Right-aligned so the second column ends kTextInset before the row's right edge.
        dc.DrawText(second, textRight - cx2, y);
        // The plain font is restored after the bold text.
        dc.SetFont(m_font);
    }
    if (selected)
        wxRendererNative::Get().DrawFocusRect(const_cast<TovListBoxXRows*>(m_rows), dc, box);
}
