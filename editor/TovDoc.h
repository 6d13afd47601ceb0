// TovDoc: the editor's document around a file: its own modified state, the raw
// bytes of the hex view, the file's write time for detecting outside changes, the
// link to an FTP origin, and the save entry points.
#pragma once

#include "editor/ScintillaDoc.h"

#include <cstdint>
#include <memory>
#include <string>

class CScintillaCtrl;
class TovView;
class RemoteDocumentInfo;

// What the editor last knew of a file on disk: whether it existed, its write time
// to the nanosecond, its size and whether it was read-only. Two stamps differ as
// soon as another program wrote the file, however quickly after our own write.
struct DiskStamp {
    bool exists = false;
    int64_t writeTimeNs = 0;
    uint64_t size = 0;
    bool readOnly = false;

    bool SameContent(const DiskStamp& other) const {
        return exists == other.exists && writeTimeNs == other.writeTimeNs && size == other.size;
    }
    bool operator==(const DiskStamp& other) const { return SameContent(other) && readOnly == other.readOnly; }
};
DiskStamp ReadDiskStamp(const wxString& path);
// The same for a path as the file system's bytes; safe on any thread.
DiskStamp ReadDiskStampAt(const std::string& pathBytes);
// How many stamps were read on the thread of the windows (a test figure).
size_t DiskStampsReadOnMainThread();

class TovDoc : public CScintillaDoc {
    wxDECLARE_DYNAMIC_CLASS(TovDoc);

public:
    TovDoc();
    ~TovDoc() override;

    // The first view when it is an editor view.
    TovView* GetTovView() const;

    // Modified state: 0 not modified, 1 modified, 2 the user chose not to save
    // while closing. IsModified is true for 1 and 2.
    bool IsModified() const override;
    void Modify(bool modified) override;
    virtual void SetModified(int value);
    int GetModifiedState() const { return m_modifiedState; }
    // How many documents of this family are modified (kept as their states
    // change, so that asking costs nothing with thousands open).
    static size_t CountModified();
    // How many documents of this family exist.
    static size_t CountAlive();
    // Goes up whenever a document of this family takes another file name or
    // goes: who keeps documents by name knows when to look again.
    static size_t GetNamesGeneration();
    void OnChangeFilename(bool notifyViews) override;
    // The same state under the name the panes use.
    void SetSaveAnswer(int value) { SetModified(value); }
    // Set when the file was taken as binary data instead of text.
    bool IsBinary() const { return m_binary; }
    // The first open of the file failed or was cancelled: the document is
    // about to be thrown away and has nothing to remember.
    bool OpenFailed() const { return m_openFailed; }
    void SetBinary(bool binary) { m_binary = binary; }
    // Set when the file was taken as bytes because a line of it is too long
    // to be shown as text.
    bool HasOverlongLine() const { return m_overlongLine; }
    void SetOverlongLine(bool overlong) { m_overlongLine = overlong; }
    // The file was taken as bytes at its open and is to be shown in the hex view.
    bool OpensInHexView() const;

    bool DeleteContents() override;
    bool OnCloseDocument() override;
    bool OnNewDocument() override;
    // Loads the file through the first editor view; the first load ends with the
    // views' initial update. A failed read is reported and changes nothing.
    bool OnOpenDocument(const wxString& path) override;
    // While the file is being read, closing the document only cancels the read.
    bool Close() override;
    bool DeleteAllViews() override;
    bool OnSaveDocument(const wxString& path) override;

    // File Save: to the document's path, or with a name asked for when there is
    // none or the file is read-only. The component's read-only state survives.
    virtual bool DoFileSave();
    bool Save() override { return DoFileSave(); }
    // Save, asking for a name when `askForName` or when the document has none.
    virtual bool SaveAs(bool askForName);
    bool SaveAs() override { return SaveAs(true); }
    bool SaveDocument(bool askForName) { return SaveAs(askForName); }
    // Saves under `path` (replace: the document takes that path).
    virtual bool DoSave(const wxString& path, bool replace);

    // Raw bytes (hex view). AppendRawBytes takes the bytes in hand and then reads
    // the rest of `path` to its end, so the buffer always holds a whole file and a
    // save from it never cuts the file short.
    size_t AppendRawBytes(const char* bytes, size_t count, const wxString& path);
    bool HasRawBytes() const { return m_rawLoaded; }
    const std::string& GetRawBytes() const { return m_raw; }
    std::string& RawBytes() { return m_raw; }
    void SetRawLimit(int limit) { m_rawLimit = limit > 0 ? limit : 4096; }
    // Writes the raw bytes to the document's file (the hex view's save).
    bool SaveRawBytes(const wxString& path, wxString* error = nullptr);
    wxView* GetHexView() const { return m_hexView; }
    void SetHexView(wxView* view) { m_hexView = view; }

    // Makes every editor view of the document show one component document.
    void ShareComponentDocument(CScintillaCtrl& ctrl);
    void* GetComponentDocument() const { return m_componentDocument; }
    void SetComponentDocument(void* document);

    // Last-write time of the file (seconds), 0 when it cannot be read.
    int64_t GetFileWriteTime() const;
    int64_t GetStoredWriteTime() const { return m_storedWriteTime; }
    void SetStoredWriteTime(int64_t t) { m_storedWriteTime = t; }
    // The file as it was after our last load or save.
    const DiskStamp& GetDiskStamp() const { return m_diskStamp; }

    // Remote documents (opened from an FTP server).
    bool IsRemote() const { return static_cast<bool>(m_remoteInfo); }
    RemoteDocumentInfo* GetRemoteInfo() const { return m_remoteInfo.get(); }
    // Where a remote document lives, server and path ("ftp://user@host:21/pub/a.txt");
    // empty for a local one.
    wxString GetRemoteLocation() const;
    // The document's path as it is shown (in titles and tabs): a name whose
    // bytes are no text shows readable characters in their place.
    wxString GetDisplayFilename() const;
    // The name a Save dialog proposes: the local file's own name, bytes and
    // all, so that the dialog starts on that file; the title otherwise.
    wxString GetProposedSaveName() const;
    void SetRemoteInfo(std::shared_ptr<RemoteDocumentInfo> info) { m_remoteInfo = std::move(info); }
    void MakeLocal(const wxString& path);

    // Sets the document's path: local paths as the framework does (and added to the
    // recent files when asked); a remote path is kept exactly as given.
    virtual void SetPathName(const wxString& path, bool addToRecentFiles);
    // The file's path as the file system's bytes, converted once per path.
    const std::string& GetPathBytes() const;
    // Takes ready raw bytes (the hex view's buffer).
    void SetRawBytes(std::string bytes);
    // Frees the raw bytes (the document went back to text).
    void ClearRawBytes();

protected:
    // Takes the file's current state as the one we loaded or saved.
    void RememberDiskState();
    // Before writing over the document's own file: when another program changed
    // it since our last load or save, asks whether to overwrite. False: keep it.
    bool ConfirmOverwriteOfOutsideChange(const wxString& path);

    // Sets m_modifiedState and keeps the count of modified documents.
    void StoreModifiedState(int value);
    int m_modifiedState = 0;
    wxString m_nameBefore;  // the file name at its last change
    DiskStamp m_diskStamp;
    DiskStamp m_seenStamp;
    bool m_missingReported = false;
    bool m_declinedReload = false;
    int64_t m_storedWriteTime = 0;
    int64_t m_lastSeenWriteTime = 0;
    int m_rawLimit = 4096;
    mutable wxString m_pathOfBytes;  // the path m_pathBytes was converted from
    mutable std::string m_pathBytes;
    bool m_binary = false;
    bool m_overlongLine = false;
    bool m_closing = false;
    bool m_opened = false;
    bool m_loading = false;
    bool m_openFailed = false;

private:
    // Reads a remote document's file through its link into `view`.
    bool LoadRemoteFile(TovView& view, const wxString& remotePath, wxString& error);

    void* m_componentDocument = nullptr;
    std::string m_raw;
    bool m_rawLoaded = false;
    wxView* m_hexView = nullptr;
    std::shared_ptr<RemoteDocumentInfo> m_remoteInfo;
};

// Last-write time of a file in seconds, 0 when it cannot be read.
int64_t GetFileWriteTimeOf(const wxString& path);

// The question asked before a save overwrites a file that another program
// changed since it was opened or last saved (a local file or a remote one).
// True for Overwrite.
bool AskOverwriteOutsideChange(const wxString& shownPath);
