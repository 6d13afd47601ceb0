// What documents and views ask of the main window, seen from below it: the
// panes they feed (Outline, Clipboard Monitor, Bookmarks), the tabbed parent of
// the document windows and the active one. The main frame implements IFrameHost
// and registers itself while it exists; without a main frame (a view in a plain
// window) GetFrameHost() is null and every caller checks.
#pragma once

#include <wx/string.h>

#include <functional>

class BookmarkList;
class TovView;
class wxAuiMDIParentFrame;
class wxDocument;
class wxWindow;
struct DocumentTags;
struct TALBOOKMARK;

class IFrameHost {
public:
    virtual ~IFrameHost() = default;

    // The parent of the document windows (tabs).
    virtual wxAuiMDIParentFrame* GetDocumentParent() = 0;
    // The active document window, or null.
    virtual wxWindow* GetActiveDocumentWindow() = 0;

    // Opens `path` through the application (or activates it when it is open);
    // null as the application's open says.
    virtual wxDocument* OpenDocumentFile(const wxString& path) = 0;

    // The Outline pane: whether it is shown, its empty state (`disabled`: the
    // automatic refresh is off), a ctags result, the element tree of an XML file
    // and its caption.
    virtual bool IsOutlinePaneShown() = 0;
    virtual void ShowOutlineEmpty(bool disabled) = 0;
    virtual void ShowOutlineTags(DocumentTags& tags) = 0;
    virtual void ShowOutlineXml(const wxString& path) = 0;
    virtual void SetOutlinePaneTitle(const wxString& text) = 0;

    // The Clipboard Monitor records the text a cut or copy has just put on the
    // clipboard.
    virtual void CaptureClipboard(const wxString& text) = 0;

    // Progress of a long open, reload or conversion, shown in the status bar
    // ("Opening name... 40%"); an empty text ends it.
    virtual void ShowProgress(const wxString& text) { (void)text; }
    // A Cancel button beside the progress that calls `onCancel` when clicked;
    // null removes it. Returns the button (null when there is none).
    virtual wxWindow* ShowProgressCancel(std::function<void()> onCancel) {
        (void)onCancel;
        return nullptr;
    }

    // True while a list of files is being opened at once: a document window
    // made meanwhile is not brought to the front (the last one is, at the end).
    virtual bool IsOpeningMany() const { return false; }
};

// The main frame while it exists, else null.
IFrameHost* GetFrameHost();
void SetFrameHost(IFrameHost* host);

// The Bookmarks pane as the views see it. The pane registers itself while it
// shows a bookmark list (it may live in any window, not only the main frame).
class IBookmarkPane {
public:
    virtual ~IBookmarkPane() = default;

    virtual BookmarkList* GetBookmarkList() const = 0;
    virtual TALBOOKMARK* AddBookmark(const wxString& path, int line, TovView* view = nullptr) = 0;
    virtual void RemoveBookmarkAt(const wxString& path, int line) = 0;
    virtual void RemoveViewBookmarks(TovView* view) = 0;
    virtual void UpdateBookmarkPaths(TovView* view, const wxString& path) = 0;
    virtual void RefreshBookmarkRow(TALBOOKMARK* bookmark) = 0;
};

// The Bookmarks pane showing the bookmark list, or null.
IBookmarkPane* GetBookmarkPane();
void SetBookmarkPane(IBookmarkPane* pane);
