/*
 * Implements the editor's document around one file: its modified state, the raw bytes shown by the
 * hex view, disk stamps for noticing outside changes, and loading and saving through an FTP link.
 * Opening goes through OnOpenDocument, which fills the raw buffer when only a hex view is
 * attached, or loads through the first TovView, using a private temporary file for a remote
 * document. Saves go from DoFileSave or SaveAs through DoSave, which asks about outside changes
 * before OnSaveDocument picks raw bytes, a remote write or the base class. File-scope counters,
 * changed by the constructor, destructor, StoreModifiedState and OnChangeFilename, let callers
 * count modified and living documents and notice renames cheaply.
 */
#include "editor/TovDoc.h"

#include "editor/DocumentPrompt.h"
#include "editor/HexView.h"
#include "editor/LongOperation.h"
#include "editor/RemoteDocumentInfo.h"
#include "editor/TextFile.h"
#include "editor/TovView.h"
#include "core/AppSettings.h"
#include "core/TempFolder.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/FileNames.h"

#include <wx/filename.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(TovDoc, CScintillaDoc);

namespace {
}

// Returns whole seconds from wxDateTime::GetTicks; an empty path, a missing file and an unreadable
// or invalid time all give the same 0.
int64_t GetFileWriteTimeOf(const wxString& path) {
    if (path.empty()) return 0;
    wxFileName name(path);
    if (!name.FileExists()) return 0;
    wxDateTime modified;
    if (!name.GetTimes(nullptr, &modified, nullptr) || !modified.IsValid()) return 0;
    return static_cast<int64_t>(modified.GetTicks());
}

namespace {
// Raised by ReadDiskStampAt only when it runs on the main thread.
size_t g_mainThreadStampReads = 0;
}

size_t DiskStampsReadOnMainThread() { return g_mainThreadStampReads; }

DiskStamp ReadDiskStamp(const wxString& path) {
    if (path.empty()) return DiskStamp();
    return ReadDiskStampAt(platform::PathBytes(path));
}

// A default stamp (exists false, all zeros) is returned for an empty path or a failed
// ReadFileState, so a stamp with exists true always carries real values.
DiskStamp ReadDiskStampAt(const std::string& pathBytes) {
    DiskStamp stamp;
    if (pathBytes.empty()) return stamp;
    // Counted before the read, so failed reads count as well.
    if (wxThread::IsMain()) ++g_mainThreadStampReads;
    platform::FileState state;
    if (!platform::ReadFileState(pathBytes, state)) return stamp;
    stamp.exists = true;
    stamp.writeTimeNs = state.writeTimeNs;
    stamp.size = state.size;
    stamp.readOnly = !state.writable;
    return stamp;
}

namespace {
// Number of living documents whose m_modifiedState is nonzero; changed only by StoreModifiedState.
size_t g_modifiedDocuments = 0;
size_t g_documents = 0;
size_t g_namesGeneration = 0;
}  // namespace

TovDoc::TovDoc() { ++g_documents; }
// StoreModifiedState(0) takes a modified document out of g_modifiedDocuments, so the count never
// includes destroyed documents.
TovDoc::~TovDoc() {
    // Gone from the list of documents: to who keeps them by name, as a change.
    ++g_namesGeneration;
    StoreModifiedState(0);
    --g_documents;
}

size_t TovDoc::CountModified() { return g_modifiedDocuments; }
size_t TovDoc::GetNamesGeneration() { return g_namesGeneration; }

void TovDoc::OnChangeFilename(bool notifyViews) {
    // A document being made takes its first name before it has a view and
    // before it is listed: that is no change of name to anyone.
    if (GetFilename() != m_nameBefore && GetFirstView())
        ++g_namesGeneration;
    // Recorded every time, so setting the same name again later does not raise the generation.
    m_nameBefore = GetFilename();
    CScintillaDoc::OnChangeFilename(notifyViews);
}

size_t TovDoc::CountAlive() { return g_documents; }

// The count moves only when the state crosses between zero and nonzero: 0 to 1 adds one, 1 to 2
// leaves it, 2 to 0 removes one.
void TovDoc::StoreModifiedState(int value) {
    if ((m_modifiedState != 0) != (value != 0)) {
        if (value != 0)
            ++g_modifiedDocuments;
        else
            --g_modifiedDocuments;
    }
    m_modifiedState = value;
}

// Converts only when m_documentFile differs from the path last converted; both start empty, so an
// untitled document returns an empty string without converting.
const std::string& TovDoc::GetPathBytes() const {
    if (m_pathOfBytes != m_documentFile) {
        m_pathOfBytes = m_documentFile;
        m_pathBytes = platform::PathBytes(m_documentFile);
    }
    return m_pathBytes;
}

TovView* TovDoc::GetTovView() const { return wxDynamicCast(GetView(), TovView); }

bool TovDoc::IsModified() const { return m_modifiedState != 0; }

void TovDoc::Modify(bool modified) {
    if (GetTovView()) CScintillaDoc::Modify(modified);
    // A nonzero state is kept as it is: with state 2, Modify(true) leaves 2, while Modify(false)
    // always gives 0.
    StoreModifiedState(modified ? (m_modifiedState ? m_modifiedState : 1) : 0);
}

// The early return keeps an unchanged state from calling wxDocument::Modify again; that call is
// qualified, so it goes around the Modify overrides of this class and CScintillaDoc.
void TovDoc::SetModified(int value) {
    if (m_modifiedState == value) return;
    StoreModifiedState(value);
    // Tab titles and the open-documents list show the state.
    wxDocument::Modify(value != 0);
}

bool TovDoc::DeleteContents() {
    // A closing document's views go away with their text; emptying it first
    // would only cost time on a large file.
    if (GetTovView() && !m_closing) CScintillaDoc::DeleteContents();
    // The raw buffer is emptied and its memory released even while closing, when the editor text
    // is left alone.
    m_raw.clear();
    m_raw.shrink_to_fit();
    m_rawLoaded = false;
    return true;
}

bool TovDoc::OnCloseDocument() {
    // m_closing is true only while the base class closes, which is when DeleteContents may be
    // called with the views about to go.
    m_closing = true;
    const bool closed = CScintillaDoc::OnCloseDocument();
    m_closing = false;
    return closed;
}

bool TovDoc::Close() {
    // Returning false keeps the framework from destroying the document; the cancel makes the
    // running load stop and return, and OnOpenDocument then resets m_loading.
    if (m_loading) {
        if (LongOperation* op = LongOperation::Current()) op->Cancel();
        return false;
    }
    return CScintillaDoc::Close();
}

bool TovDoc::DeleteAllViews() {
    if (m_loading) {
        if (LongOperation* op = LongOperation::Current()) op->Cancel();
        return false;
    }
    return CScintillaDoc::DeleteAllViews();
}

bool TovDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument()) return false;
    m_opened = true;
    // The framework names a new document's file after its title ("Untitled1");
    // here an untitled document has no path, so that saving it asks for one.
    SetFilename(wxString(), false);
    // Views not yet ready get their initial update here, so margins and settings are set before
    // the modified state is cleared.
    for (wxView* v : GetViewsVector()) {
        auto* view = wxDynamicCast(v, TovView);
        if (view && !view->IsReady()) view->OnInitialUpdate();
    }
    SetModified(0);
    return true;
}

bool TovDoc::OnOpenDocument(const wxString& path) {
    TovView* view = GetTovView();
    if (!view && m_hexView) {
        // Shown in the hex view: the file's bytes, all of them, replace the buffer.
        std::string previous;
        // The previous buffer is set aside so a failed read can put it back unchanged.
        previous.swap(m_raw);
        // With no bytes in hand, AppendRawBytes reads the whole file from its start onto the now
        // empty buffer.
        AppendRawBytes(nullptr, 0, path);
        // Failure means nothing was read and the file is missing; an existing empty file opens as
        // an empty buffer.
        if (m_raw.empty() && !wxFileExists(path)) {
            m_raw.swap(previous);
            // Only a document that never opened is marked failed; a failed reload keeps the
            // document and its old bytes.
            if (!m_opened) m_openFailed = true;
            ReportFileError("Failed to open document.", false);
            return false;
        }
        m_opened = true;
        SetPathName(path, false);
        RememberDiskState();
        SetModified(0);
        UpdateAllViews();
        return true;
    }
    if (!view) return false;
    wxString error;
    bool ok;
    {
        wxBusyCursor wait;
        // m_loading makes Close and DeleteAllViews cancel the load instead of closing; the busy
        // cursor lasts only for the load block.
        m_loading = true;
        ok = IsRemote() ? LoadRemoteFile(*view, path, error) : view->LoadFile(path, &error);
        m_loading = false;
    }
    if (!ok) {
        // A document that never opened is closed by the framework and must
        // leave no trace (no recent-files entry).
        if (!m_opened) m_openFailed = true;
        // A cancelled open or reload is not an error.
        if (!view->WasLoadCancelled())
            ReportFileError(error.empty() ? wxString("Failed to open document.") : error, false);
        return false;
    }
    m_opened = true;
    m_openFailed = false;
    SetPathName(path, false);  // the framework adds an opened file to the recent files itself
    SetDocumentSaved(true);
    // After SetPathName, because RememberDiskState reads the stamp of GetFilename.
    RememberDiskState();
    for (wxView* v : GetViewsVector()) {
        auto* tv = wxDynamicCast(v, TovView);
        if (tv && !tv->IsReady()) tv->OnInitialUpdate();
    }
    SetModified(0);
    UpdateAllViews();
    // Set by the view's load when a line exceeded kLongestTextLine and the file was taken as
    // bytes.
    if (m_overlongLine) {
        ReportFileError(wxString::Format("The file \"%s\" has a line longer than %zu KB. Shown as text, such a line "
                                         "keeps the window from answering while it is laid out, so the file is shown "
                                         "as bytes.\nView > Switch to Text View shows it as text.",
                                         platform::DisplayPath(path), kLongestTextLine / 1024),
                        false, wxICON_INFORMATION);
    }
    // GetOddTrailingByte is -1 when the file had no lone final byte.
    if (view->GetOddTrailingByte() >= 0) {
        ReportFileError("The file \"" + platform::DisplayPath(path) + "\" ends with a single byte that is not a whole UCS-2 character.\n"
                        "The byte is kept and written back at the end of the file when it is saved as UCS-2.",
                        false, wxICON_WARNING);
    }
    return true;
}

wxString TovDoc::GetRemoteLocation() const {
    if (!m_remoteInfo) return wxString();
    wxString server = m_remoteInfo->GetServerName();
    const wxString path = m_remoteInfo->DisplayPath(GetFilename());
    return server.empty() ? path : "ftp://" + server + path;
}

wxString TovDoc::GetDisplayFilename() const {
    return m_remoteInfo ? m_remoteInfo->DisplayPath(GetFilename()) : platform::DisplayPath(GetFilename());
}

wxString TovDoc::GetProposedSaveName() const {
    // Only a local, named document proposes the file's own name with extension; remote and
    // untitled ones propose the readable title.
    if (IsRemote() || GetFilename().empty()) return GetUserReadableName();
    return wxFileName(GetFilename()).GetFullName();
}

bool TovDoc::OnSaveDocument(const wxString& path) {
    // Checked first, so a document holding raw bytes never reaches the text or remote-text
    // branches below.
    if (m_rawLoaded) {
        // Raw bytes are the document (the hex view's, or a file taken as binary
        // whose text view is empty): they are saved exactly, never the text.
        wxString error;
        if (!SaveRawBytes(path, &error)) {
            ReportFileError(error, true);
            return false;
        }
        SetModified(0);
        return true;
    }
    if (!GetView()) return false;
    // Only a save to the remote document's own path goes to the server; saving under another path
    // falls through to the base class.
    if (IsRemote() && path == GetFilename()) {
        TovView* view = GetTovView();
        std::string bytes;
        wxString error;
        bool ok = view && view->EncodeDocument(bytes, &error);
        if (ok) {
            wxBusyCursor wait;
            ok = m_remoteInfo->WriteRemoteFile(path, bytes, error);
        }
        // Cancellation is checked only after a failure, and reported as information rather than as
        // an error.
        if (!ok && m_remoteInfo->WasCancelled()) {
            // The user stopped it: no failure to report as one.
            ReportFileError("Saving \"" + path + "\" to FTP server was cancelled." +
                                (error.empty() ? wxString() : "\n" + error),
                            true, wxICON_INFORMATION);
            return false;
        }
        if (!ok) {
            // The document stays modified: nothing of it reached the server.
            ReportFileError("Failed to save file \"" + path + "\" to FTP server." +
                                (error.empty() ? wxString() : "\n" + error),
                            true);
            return false;
        }
        // Saved like a local file: the text saved is the one an undo returns to
        // as unmodified.
        if (view && view->GetStc()) view->Send(SCI_SETSAVEPOINT);
        // Marked saved and unmodified only after the server accepted all the bytes.
        SetDocumentSaved(true);
        SetModified(0);
        return true;
    }
    if (!CScintillaDoc::OnSaveDocument(path)) return false;
    SetModified(0);
    return true;
}

bool TovDoc::LoadRemoteFile(TovView& view, const wxString& remotePath, wxString& error) {
    std::string bytes;
    if (!m_remoteInfo->ReadRemoteFile(remotePath, bytes, error)) return false;
    // The view reads files: the bytes go to a private temporary file of the same
    // name (so the language follows the remote name), which is removed at once.
    std::string folder = GetTagsTempFolder().utf8_string();
    // The last character is dropped before "/" names are appended; a folder of one character or
    // none ends in the error below.
    if (!folder.empty()) folder.pop_back();
    if (folder.empty()) {
        error = "No private temporary folder for the remote file.";
        return false;
    }
    std::string unique;
    {
        // Seeded once per process; create_directory returns false when the name exists, so each
        // accepted candidate is a directory made just now, after at most 100 tries.
        static std::mt19937 random{std::random_device{}()};
        std::error_code ec;
        for (int attempt = 0; attempt < 100 && unique.empty(); ++attempt) {
            std::string candidate = folder + "/remote-" + std::to_string(random());
            // Errors land in `ec` and only make the loop try another number.
            if (std::filesystem::create_directory(candidate, ec)) unique = candidate;
        }
    }
    if (unique.empty()) {
        error = "Cannot create a temporary folder for the remote file.";
        return false;
    }
    // Parsed with Unix separators, as a remote path; an empty last component falls back to the
    // name "remote".
    wxString name = wxFileName(remotePath, wxPATH_UNIX).GetFullName();
    std::string local = unique + "/" + std::string((name.empty() ? wxString("remote") : name).utf8_str());
    std::string why;
    bool ok = platform::WriteFileAtomic(local, bytes, &why);
    if (ok) {
        wxString loadError;
        ok = view.LoadFile(platform::PathFromBytes(local), &loadError);
        // The load's error replaces any earlier one, and is empty when the load succeeded.
        error = loadError;
    } else {
        error = platform::DisplayText(why);
    }
    // Removed whatever the outcome, the file before its directory so that the directory is empty
    // when removed.
    std::remove(local.c_str());
    std::remove(unique.c_str());
    return ok;
}

bool TovDoc::DoSave(const wxString& path, bool replace) {
    if (path.empty()) return false;
    // Asked before anything is written; answering no leaves the file and the document as they
    // were.
    if (!ConfirmOverwriteOfOutsideChange(path)) return false;
    if (!OnSaveDocument(path)) return false;
    // The document takes the new path, and it goes into recent files, only after a successful
    // save.
    if (replace && path != GetFilename()) SetPathName(path, true);
    return true;
}

bool TovDoc::SaveAs(bool askForName) {
    if (!askForName && !GetFilename().empty()) return DoSave(GetFilename(), true);
    // The dialog starts in the current file's folder, or with no folder for an untitled document.
    wxString folder = GetFilename().empty() ? wxString() : wxFileName(GetFilename()).GetPath();
    wxString chosen = GetDocumentPrompt().AskSavePath("Save As", folder, GetProposedSaveName());
    if (chosen.empty()) return false;
    return DoSave(chosen, true);
}

bool TovDoc::DoFileSave() {
    TovView* view = GetTovView();
    // Fails when there is neither a hex view nor an editor view with a control.
    if (!m_hexView && !(view && view->GetStc())) return false;
    bool ok;
    if (m_hexView) {
        auto* hexView = wxDynamicCast(m_hexView, CHexView);
        // Short-circuit order: no raw bytes means no question asked, and a declined overwrite
        // means the hex view never writes.
        ok = hexView && m_rawLoaded && ConfirmOverwriteOfOutsideChange(GetFilename()) && hexView->SaveRawData();
    } else {
        const bool readOnly = view->Send(SCI_GETREADONLY) != 0;
        const wxString path = GetFilename();
        // A local file that exists but cannot be written sends the user to Save As instead of
        // failing; remote documents never count as read-only here.
        bool fileReadOnly = !IsRemote() && !path.empty() && wxFileExists(path) && !wxFileName(path).IsFileWritable();
        if (path.empty() || fileReadOnly)
            ok = SaveAs(true);
        else
            ok = DoSave(path, true);
        // The component was read-only before the save; if saving cleared that, it is set again.
        if (readOnly && view->Send(SCI_GETREADONLY) == 0) view->Send(SCI_SETREADONLY, 1);
    }
    // Only a successful save takes the file's new stamp, so a failed one still compares against
    // the last known state.
    if (ok) RememberDiskState();
    return ok;
}

// The bytes in hand come first and the file is read from offset `count`: given 4096 bytes of a
// 10000-byte file, the read starts at 4096 and adds 5904, so m_raw grows by 10000. The result is
// appended to m_raw, and m_rawLoaded is set even when the file cannot be opened.
size_t TovDoc::AppendRawBytes(const char* bytes, size_t count, const wxString& path) {
    std::string collected;
    if (bytes && count > 0) collected.assign(bytes, count);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(platform::PathBytes(path).c_str(), "rb"), std::fclose);
    if (file) {
        if (count > 0) std::fseek(file.get(), static_cast<long>(count), SEEK_SET);
        // The read block is m_rawLimit bytes, never fewer than 4096.
        std::vector<char> buf(static_cast<size_t>(std::max(m_rawLimit, 4096)));
        for (;;) {
            size_t n = std::fread(buf.data(), 1, buf.size(), file.get());
            if (n == 0) break;
            collected.append(buf.data(), n);
        }
    }
    m_raw += collected;
    m_rawLoaded = true;
    return m_raw.size();
}

bool TovDoc::SaveRawBytes(const wxString& path, wxString* error) {
    // Only a save to the remote document's own path goes to the server; other paths are written
    // locally.
    if (IsRemote() && path == GetFilename()) {
        // The document's file is on the server: the bytes go there, never to a
        // local file of the same name.
        wxString why;
        wxBusyCursor wait;
        bool ok = m_remoteInfo->WriteRemoteFile(path, m_raw, why);
        if (!ok && error) *error = "Failed to save file \"" + path + "\" to FTP server.\n" + why;
        return ok;
    }
    std::string why;
    // Written with WriteFileAtomic; on failure its message becomes the error text.
    if (!platform::WriteFileAtomic(platform::PathBytes(path), m_raw, &why)) {
        if (error) *error = platform::DisplayText(why);
        return false;
    }
    return true;
}

void TovDoc::ShareComponentDocument(CScintillaCtrl& ctrl) {
    // The first control seen supplies the shared component document; later controls are switched
    // to it when they show another.
    if (!m_componentDocument) {
        m_componentDocument = reinterpret_cast<void*>(ctrl.SendMessage(SCI_GETDOCPOINTER));
    } else if (reinterpret_cast<void*>(ctrl.SendMessage(SCI_GETDOCPOINTER)) != m_componentDocument) {
        ctrl.SendMessage(SCI_SETDOCPOINTER, 0, reinterpret_cast<sptr_t>(m_componentDocument));
    }
}

void TovDoc::SetComponentDocument(void* document) {
    if (m_componentDocument == document) return;
    m_componentDocument = document;
    // Every editor view with a control that shows another document is pointed at the new one;
    // views already on it are left alone.
    for (wxView* v : GetViewsVector()) {
        auto* view = wxDynamicCast(v, TovView);
        if (view && view->GetStc() && reinterpret_cast<void*>(view->Send(SCI_GETDOCPOINTER)) != document)
            view->Send(SCI_SETDOCPOINTER, 0, reinterpret_cast<sptr_t>(document));
    }
}

int64_t TovDoc::GetFileWriteTime() const { return GetFileWriteTimeOf(GetFilename()); }

void TovDoc::RememberDiskState() {
    // Both write times take the current value, and the reload and missing-file flags are reset, as
    // after a fresh load or save.
    m_storedWriteTime = GetFileWriteTime();
    m_lastSeenWriteTime = m_storedWriteTime;
    m_declinedReload = false;
    m_missingReported = false;
    // A remote document gets a default stamp, which ConfirmOverwriteOfOutsideChange treats as
    // nothing to compare.
    m_diskStamp = IsRemote() ? DiskStamp() : ReadDiskStamp(GetFilename());
    m_seenStamp = m_diskStamp;
}

bool TovDoc::ConfirmOverwriteOfOutsideChange(const wxString& path) {
    // Nothing to ask when remote, when saving under another path, or when the file was not known
    // to exist at the last load or save.
    if (IsRemote() || path != GetFilename() || !m_diskStamp.exists) return true;
    const DiskStamp now = ReadDiskStamp(path);
    // A file deleted meanwhile is simply written again.
    if (!now.exists || now.SameContent(m_diskStamp)) return true;
    return AskOverwriteOutsideChange(path);
}

bool AskOverwriteOutsideChange(const wxString& shownPath) {
    const wxString message = "The file \"" + shownPath +
                             "\" has been changed by another program since it was opened or last saved.\n"
                             "Saving overwrites those changes. Save anyway?";
    // Only the Overwrite button returns true; closing the prompt or Cancel keeps the file.
    return GetDocumentPrompt().Ask(message, wxString(), wxYES_NO | wxICON_WARNING, "Overwrite", "Cancel") == wxID_YES;
}

void TovDoc::MakeLocal(const wxString& path) {
    SetPathName(path, true);
    m_remoteInfo.reset();
}

void TovDoc::SetPathName(const wxString& path, bool addToRecentFiles) {
    // The title first: the views take it for their window when told of the new name.
    if (IsRemote()) {
        // A remote path is split with Unix separators, and a remote document is never added to
        // recent files.
        SetTitle(m_remoteInfo->DisplayPath(wxFileName(path, wxPATH_UNIX).GetFullName()));
        SetFilename(path, true);
        return;
    }
    SetTitle(platform::DisplayPath(wxFileName(path).GetFullName()));
    SetFilename(path, true);
    if (addToRecentFiles) {
        // Added only when a document manager with a file history exists.
        if (wxDocManager* manager = wxDocManager::GetDocumentManager())
            if (manager->GetFileHistory()) manager->AddFileToHistory(path);
    }
}

bool TovDoc::OpensInHexView() const {
    if (!m_rawLoaded) return false;
    const CAppSettings* settings = GetAppSettings();
    // Without raw bytes the answer is always false; an overlong line always opens in hex, a binary
    // file only when OpenHexViewForBinary is set.
    return m_overlongLine || (m_binary && settings && settings->OpenHexViewForBinary);
}

void TovDoc::ClearRawBytes() {
    m_raw.clear();
    m_raw.shrink_to_fit();
    m_rawLoaded = false;
}

void TovDoc::SetRawBytes(std::string bytes) {
    // Takes the buffer by move, replacing m_raw rather than appending to it.
    m_raw = std::move(bytes);
    m_rawLoaded = true;
}
