#include "editor/QuilletEditorDoc.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "editor/DocEnumeration.h"
#include "editor/DocumentPrompt.h"
#include "editor/QuilletEditorView.h"
#include "editor/TextFile.h"
#include "editor/ViewBookmarks.h"
#include "editor/FrameHost.h"
#include "platform/FileNames.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>

wxIMPLEMENT_DYNAMIC_CLASS(CQuilletEditorDoc, TovDoc);

CQuilletEditorDoc::CQuilletEditorDoc() {
    if (CAppSettings* settings = GetAppSettings()) SetRawLimit(settings->bufferSizeForBinaryRead);
    LoadGlobalTags();
}

CQuilletEditorDoc::~CQuilletEditorDoc() = default;

CQuilletEditorView* CQuilletEditorDoc::GetEditorView() const { return wxDynamicCast(GetView(), CQuilletEditorView); }

namespace {
std::function<void(const wxString&)>& RecentFileSink() {
    static std::function<void(const wxString&)> sink;
    return sink;
}
}  // namespace

void CQuilletEditorDoc::SetRecentFileSink(std::function<void(const wxString&)> sink) { RecentFileSink() = std::move(sink); }

void CQuilletEditorDoc::AddToRecentFiles(const wxString& path) {
    if (RecentFileSink()) {
        RecentFileSink()(path);
        return;
    }
    if (wxDocManager* manager = wxDocManager::GetDocumentManager()) {
        if (manager->GetFileHistory()) manager->AddFileToHistory(path);
    }
}

bool CQuilletEditorDoc::OnSaveModified() {
    if (m_modifiedState != 1) return true;
    const int answer = GetDocumentPrompt().Ask("Save file: " + GetUserReadableName() + " ?", wxString(),
                                               wxYES_NO | wxCANCEL | wxICON_QUESTION, "Save ", "Don't Save");
    if (answer == wxID_YES) {
        if (!DoFileSave()) return false;  // a failed or cancelled save keeps the document open
        SetModified(0);
        return true;
    }
    if (answer == wxID_NO) {
        SetModified(2);
        return true;
    }
    return false;
}

bool CQuilletEditorDoc::OnSaveDocument(const wxString& path) {
    if (!TovDoc::OnSaveDocument(path)) return false;
    CQuilletEditorView* view = GetEditorView();
    CAppSettings* settings = GetAppSettings();
    if (view && settings && settings->autoShow) view->RefreshOutline();
    if (IBookmarkPane* pane = GetBookmarkPane(); pane && view) pane->UpdateBookmarkPaths(view, path);
    return true;
}

bool CQuilletEditorDoc::OnCloseDocument() {
    const wxString path = GetFilename();
    // Bookmarks of a closing document stay in the list (with the line they had
    // last) unless the settings say otherwise; those of an untitled one can
    // never be found again.
    if (CAppSettings* settings = GetAppSettings()) {
        const bool removeBookmarks =
            !settings->saveBmExitDoc || (settings->autoRemoveInvalid && path.empty());
        IBookmarkPane* pane = GetBookmarkPane();
        if (CQuilletEditorView* view = GetEditorView(); removeBookmarks && pane && view)
            pane->RemoveViewBookmarks(view);
        // Closed while the hex view shows the bytes.
        if (removeBookmarks)
            for (TALBOOKMARK* record : HeldBookmarks()) editor::HandleLostBookmark(record);
        m_heldBookmarks.clear();
    }
    if (IFrameHost* host = GetFrameHost()) host->ShowOutlineEmpty(false);
    if (!path.empty() && !IsRemote() && !OpenFailed() && wxFileExists(path)) AddToRecentFiles(path);
    return TovDoc::OnCloseDocument();
}

bool CQuilletEditorDoc::SaveAs(bool askForName) {
    bool ok;
    if (askForName || GetFilename().empty()) {
        wxString folder;
        if (!GetFilename().empty()) {
            folder = wxFileName(GetFilename()).GetPath();
        } else if (CAppSettings* settings = GetAppSettings()) {
            folder = ChooseDialogFolder(settings->GetSavePath(), GetActiveDocumentFolder());
        }
        const wxString chosen = GetDocumentPrompt().AskSavePath("Save As", folder, GetProposedSaveName());
        if (chosen.empty()) return false;
        ok = DoSave(chosen, true);
    } else {
        ok = DoSave(GetFilename(), true);
    }
    if (ok) {
        RememberDiskState();
        SetModified(0);
    }
    return ok;
}

bool CQuilletEditorDoc::DoSave(const wxString& path, bool replace) {
    const wxString former = GetFilename();
    if (!TovDoc::DoSave(path, replace)) return false;
    if (former != path && !former.empty() && wxFileExists(former)) AddToRecentFiles(former);
    return true;
}

void CQuilletEditorDoc::FileMovedToTrash() {
    m_missingReported = true;
    m_seenStamp = ReadDiskStamp(GetFilename());
}

void CQuilletEditorDoc::CheckExternalModification() {
    FileCheck check;
    if (PrepareFileCheck(check)) {
        const DiskStamp now = ReadDiskStampAt(check.pathBytes);
        FinishFileCheck(check, now);
    }
}

bool CQuilletEditorDoc::PrepareFileCheck(FileCheck& check) const {
    // Untitled and remote documents have no file here to watch; a document in the
    // hex view is not checked; a file we never saw on disk cannot have changed.
    // (Whether it has an editor view is asked only of a file found changed.)
    if (m_documentFile.empty() || IsRemote() || GetHexView() || !m_diskStamp.exists) return false;
    check.pathBytes = GetPathBytes();
    check.known = m_diskStamp;
    check.seen = m_seenStamp;
    return true;
}

void CQuilletEditorDoc::FinishFileCheck(const FileCheck& check, const DiskStamp& now) {
    if (!(m_diskStamp == check.known) || !(m_seenStamp == check.seen) || GetPathBytes() != check.pathBytes) return;
    if (IsRemote() || GetHexView()) return;
    TovView* view = GetTovView();
    if (!view) return;
    // As it was: nothing to tell.
    if (now.exists && now == m_seenStamp && now.SameContent(m_diskStamp)) {
        m_missingReported = false;
        return;
    }
    const wxString path = GetFilename();

    if (!now.exists) {
        // Deleted or moved away: the text stays, marked unsaved, so that closing
        // asks and a save writes the file again. Told once per disappearance.
        if (m_missingReported) return;
        m_missingReported = true;
        m_seenStamp = now;
        SetModified(m_modifiedState ? m_modifiedState : 1);
        GetDocumentPrompt().Report("The file \"" + GetDisplayFilename() +
                                       "\" has been deleted or moved by another program.\n"
                                       "Its text stays open in the editor; save it to write the file again.",
                                   wxString(), wxOK | wxICON_WARNING);
        return;
    }
    m_missingReported = false;

    // Read-only switched on or off outside: the view follows the file.
    if (now.readOnly != m_seenStamp.readOnly || !m_seenStamp.exists) view->ApplyReadOnlyAttribute(path);

    // Any other write time or size is a change, however soon after our own write.
    const bool changed = !now.SameContent(m_diskStamp);
    if (!changed) {
        m_seenStamp = now;
        return;
    }

    CAppSettings* settings = GetAppSettings();
    const bool autoRefresh = settings && settings->autoRefresh;
    // Unsaved edits are never thrown away without a question.
    const bool unsaved = m_modifiedState != 0;
    bool reload = false;
    if (autoRefresh && !unsaved) {
        reload = true;
    } else if (!(m_declinedReload && now.SameContent(m_seenStamp))) {
        wxString message = "Warning: The file has been modified externally.";
        if (unsaved) message += "\n\nReloading discards the changes you have not saved.";
        message += "\n" + GetDisplayFilename();
        if (GetDocumentPrompt().Ask(message, wxString(), wxYES_NO | wxICON_QUESTION, "Reload", "Cancel") == wxID_YES)
            reload = true;
        else
            m_declinedReload = true;
    }
    m_seenStamp = now;
    m_lastSeenWriteTime = now.writeTimeNs / 1000000000;
    if (reload && OnOpenDocument(path)) view->DetectEolMode();
}

bool CQuilletEditorDoc::SwitchToHexView() {
    TovView* view = GetTovView();
    if (!view || !view->GetStc()) return false;
    // The bytes are what a save would write; the text is dropped only once they
    // are in hand.
    std::string bytes;
    wxString error;
    {
        wxBusyCursor wait;
        if (!view->EncodeDocument(bytes, &error)) {
            ReportFileError(error + "\nThe document stays in the text view.", true);
            return false;
        }
    }
    // Emptying the text would take the bookmarks' lines with it.
    m_heldBookmarks = view->GetBookmarks();
    m_heldBookmarkPath = GetFilename();
    for (TALBOOKMARK* record : m_heldBookmarks) {
        editor::DetachBookmark(*view, *record);
        record->view = nullptr;
    }
    DeleteContents();
    SetRawBytes(std::move(bytes));
    return true;
}

std::vector<TALBOOKMARK*> CQuilletEditorDoc::HeldBookmarks() const {
    std::vector<TALBOOKMARK*> held;
    BookmarkList* list = editor::GetBookmarkListForViews();
    if (!list) return held;
    // A record deleted from the pane meanwhile is no longer in the list.
    for (TALBOOKMARK* record : m_heldBookmarks)
        if (list->IndexOf(record) >= 0 && record->fileLocation == m_heldBookmarkPath) held.push_back(record);
    return held;
}

void CQuilletEditorDoc::RestoreBookmarks(TovView& view) {
    const std::vector<TALBOOKMARK*> held = HeldBookmarks();
    m_heldBookmarks.clear();
    if (!view.GetStc()) return;
    const int lines = view.GetCtrl().GetLineCount();
    IBookmarkPane* pane = GetBookmarkPane();
    for (TALBOOKMARK* record : held) {
        if (record->view && record->view != &view) continue;
        if (record->line < 1 || record->line > lines) {
            if (record->view) editor::DetachBookmark(view, *record);
            editor::HandleLostBookmark(record);
            continue;
        }
        // Saved under another name while the bytes were shown.
        record->fileLocation = GetFilename();
        editor::AttachBookmark(view, *record);
        if (pane) pane->RefreshBookmarkRow(record);
    }
}

bool CQuilletEditorDoc::SaveCopyTo(const wxString& path) {
    TovView* view = GetTovView();
    if (!view) return false;
    wxString error;
    bool ok;
    {
        wxBusyCursor wait;
        ok = view->SaveFile(path, &error);
    }
    if (!ok) ReportFileError(error.empty() ? wxString("Failed to save document.") : error, true);
    return ok;
}
