// CQuilletEditorDoc: the document class of the application's document template:
// the close question, Save As, the check for changes made outside the editor and
// the switch to the hex view.
#pragma once

#include "editor/TovDoc.h"
#include "languages/DocumentTags.h"

#include <functional>
#include <string>
#include <vector>

class CQuilletEditorView;
struct TALBOOKMARK;

class CQuilletEditorDoc : public TovDoc {
    wxDECLARE_DYNAMIC_CLASS(CQuilletEditorDoc);

public:
    CQuilletEditorDoc();
    ~CQuilletEditorDoc() override;

    CQuilletEditorView* GetEditorView() const;

    // The close question ("Save file: <title> ?" with Save / Don't Save / Cancel).
    // False keeps the document open.
    bool OnSaveModified() override;
    bool OnCloseDocument() override;
    // After a successful save the outline follows the saved text and the view's
    // bookmarks take the new path.
    bool OnSaveDocument(const wxString& path) override;

    using TovDoc::SaveAs;
    bool SaveAs(bool askForName) override;
    bool DoSave(const wxString& path, bool replace) override;

    // Runs at each activation of the application: a file changed on disk (write
    // time moved by 5 seconds or more) is reloaded or the user is asked. A
    // document with unsaved edits is never reloaded without asking.
    void CheckExternalModification();
    // The same check in two halves, for many documents whose files are read
    // on another thread. What the check needs, taken on the thread of the
    // windows; false when the document has no file here to watch.
    struct FileCheck {
        std::string pathBytes;
        DiskStamp known;  // the state last loaded or saved
        DiskStamp seen;   // the state last looked at
    };
    bool PrepareFileCheck(FileCheck& check) const;
    // The answer to the file's state `now`, read for `check`: nothing when the
    // document has taken another path, or has loaded, saved or looked at its
    // file since, because `now` may then be older than what it knows.
    void FinishFileCheck(const FileCheck& check, const DiskStamp& now);
    // The editor itself moved the file to the trash: the text stays open as it
    // is, and the file's absence is no outside change to report.
    void FileMovedToTrash();

    // Fills the raw buffer with the document's bytes in its encoding and empties
    // the text, for the hex view. Nothing changes when the text cannot be
    // encoded or written.
    bool SwitchToHexView();
    // The bookmarks of the text view while the hex view shows the bytes: they
    // stay in the list and the Bookmarks pane with their lines, bound to no
    // view, and go back on the text view that follows; those whose line no
    // longer exists (the file was reloaded shorter meanwhile) are removed.
    void RestoreBookmarks(TovView& view);

    // Writes the document's text as it would be saved to `path`; the document's
    // path, title and modified state stay as they are.
    bool SaveCopyTo(const wxString& path);

    // The application's own recent-file list (the Open Recent menu), through the
    // sink the application installs; the framework's list when there is none.
    static void AddToRecentFiles(const wxString& path);
    static void SetRecentFileSink(std::function<void(const wxString&)> sink);

    // ---- Outline of the document's file and the global tags file
    // (QuilletEditorDocOutline.cpp) -------------------------------------------
    // Both write the text to the temporary copy first; nothing happens unless
    // the Outline pane is shown and the document's file is a text file.
    void RefreshXmlOutline();
    void RefreshCtagsOutline(const wxString& ctagsLanguage);
    // Points the shared reference at the global tags file when it exists.
    static void LoadGlobalTags();
    DocumentTags& GetDocumentTags() { return m_documentTags; }

private:
    // The held bookmarks still in the list and not bound to another view.
    std::vector<TALBOOKMARK*> HeldBookmarks() const;

    DocumentTags m_documentTags;
    std::vector<TALBOOKMARK*> m_heldBookmarks;
    wxString m_heldBookmarkPath;
};
