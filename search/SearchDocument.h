// The documents the search engine searches: the text of an open editor view,
// read in place, and the text of a closed file, loaded into memory as a
// temporary document. Both are searched by the component's DocumentSearch over
// their bytes, so positions, lines and columns are the same either way.
#pragma once

#include "component/DocumentSearch.h"
#include "platform/FileScan.h"

#include <wx/string.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class TovView;

class SearchDocument {
public:
    virtual ~SearchDocument() = default;

    // The bytes, valid until the next change of the text.
    virtual component::ByteSource GetByteSource() = 0;
    // The searcher that keeps the last regular-expression match.
    virtual component::DocumentSearch& GetSearcher() = 0;
    virtual int GetTabWidth() = 0;
    virtual bool IsReadOnly() const { return false; }

    int GetLength() { return GetByteSource().length; }
    // The byte at pos; 0 outside the text.
    int CharAt(int pos) { return GetByteSource().At(pos); }
    // Lines end at CR LF, CR or LF. A line below 0 starts at 0, one at or past
    // the line count at the length.
    virtual int LineFromPosition(int pos);
    virtual int LineStart(int line);
    virtual int LineEnd(int line);
    // Column of pos: characters from the line start, a tab counting up to the
    // next multiple of the tab width.
    virtual int GetColumn(int pos);

    // Searches from minPos towards maxPos (backward when maxPos < minPos).
    // Returns the position and sets *length, or -1 (also for a regular
    // expression that does not compile or runs into the match limit).
    int FindText(int minPos, int maxPos, const std::string& text, bool caseSensitive, bool wholeWord, bool wordStart,
                 bool regularExpression, int* length);
    // Expands a replacement against the last regular-expression match; false
    // when there is none.
    bool SubstituteByPosition(const std::string& replacement, std::string& result);

protected:
    // The text changed: the remembered line below no longer holds (the new
    // text may even sit in the same buffer with the same length).
    void ForgetRememberedLine() {
        m_cachePos = 0;
        m_cacheLine = 0;
        m_cacheData = nullptr;
        m_cacheLength = -1;
    }

private:
    // Remembered line of a position, so that hits met in order cost one pass.
    int m_cachePos = 0;
    int m_cacheLine = 0;
    const char* m_cacheData = nullptr;
    int m_cacheLength = -1;
};

// The document behind an open editor view, read in place.
class ViewSearchDocument : public SearchDocument {
public:
    explicit ViewSearchDocument(TovView& view) : m_view(view) {}
    component::ByteSource GetByteSource() override;
    component::DocumentSearch& GetSearcher() override;
    int GetTabWidth() override;
    bool IsReadOnly() const override;
    int LineFromPosition(int pos) override;
    int LineStart(int line) override;
    int LineEnd(int line) override;
    int GetColumn(int pos) override;
    TovView& View() { return m_view; }

private:
    TovView& m_view;
};

// Bounds the bytes of files held at once by the threads that search them: a
// file is read whole only once there is room for it beside what the others
// hold (a file larger than the whole bound waits until it is alone), so that
// what a search holds does not grow with the number of threads.
class ReadBudget {
public:
    explicit ReadBudget(std::uint64_t bytes) : m_limit(bytes) {}
    // Waits for room for `bytes` (or for `cancel`); false when cancelled.
    bool Take(std::uint64_t bytes, const std::atomic<bool>* cancel);
    void Give(std::uint64_t bytes);

private:
    std::mutex m_mutex;
    std::condition_variable m_room;
    std::uint64_t m_limit;
    std::uint64_t m_used = 0;
};

// A closed file's text in memory, decoded as an editor view decodes it (UCS-2
// and UTF-8 with a mark become UTF-8 without it; ANSI becomes UTF-8), with what
// is needed to write it back in the file's own encoding.
class TemporaryDocument : public SearchDocument {
public:
    TemporaryDocument() = default;
    ~TemporaryDocument() override;
    TemporaryDocument(const TemporaryDocument&) = delete;
    TemporaryDocument& operator=(const TemporaryDocument&) = delete;
    component::ByteSource GetByteSource() override {
        return component::ByteSource(m_text.data(), static_cast<int>(m_text.size()), 65001);
    }
    component::DocumentSearch& GetSearcher() override { return m_search; }
    int GetTabWidth() override { return m_tabWidth; }
    bool IsReadOnly() const override { return m_readOnly; }

    void SetTabWidth(int width) { m_tabWidth = width > 0 ? width : 8; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Temporary documents keep no undo history; kept for the callers' symmetry.
    void SetUndoCollection(bool) {}
    // Edits; refused (false) while read-only or out of range.
    bool InsertString(int pos, const char* bytes, int length);
    bool DeleteChars(int pos, int length);
    // Replaces the whole text (Replace All builds the new text in one pass).
    bool SetText(std::string text);

    const std::string& Text() const { return m_text; }
    const wxString& GetPath() const { return m_path; }
    // Encoding code of the file as read (0-4) and a trailing half unit of a
    // UCS-2 file (-1 none): the write-back keeps both.
    int GetEncoding() const { return m_encoding; }
    int GetOddByte() const { return m_oddByte; }
    // False when the file could not be read (the text is then empty).
    bool WasRead() const { return m_read; }
    // False when the file was taken as binary data (the text is then empty).
    bool IsText() const { return m_isText; }
    // Lets go of the text (and of the room it took in a read budget); the
    // memory is kept for the next file of this thread when it is not large.
    void ReleaseText();

private:
    friend void LoadFileIntoDocument(TemporaryDocument& document, const wxString& path, ReadBudget* budget,
                                     const std::atomic<bool>* cancel);
    friend bool WriteDocumentToFile(TemporaryDocument& document, const wxString& path, wxString* error);

    std::string m_text;
    component::DocumentSearch m_search;
    int m_tabWidth = 4;
    bool m_readOnly = false;
    wxString m_path;
    int m_encoding = 0;
    int m_oddByte = -1;
    bool m_read = false;
    bool m_isText = true;
    ReadBudget* m_budget = nullptr;   // where the room taken by the text goes back to
    std::uint64_t m_budgetTaken = 0;
    // The file as it was read, to tell whether it changed on disk since.
    platform::FileIdentity m_identity;
};

// Appends a file's text to the document and leaves it read-only. Only regular
// files are opened (never blocking on a FIFO or a device); a file that cannot be
// read, or holds binary data, gives an empty text. Never fails towards the caller.
// Whether a file is binary data is decided on its first block, before the rest
// is read. With a budget, the whole file is read only once there is room for it
// (the room is given back by ReleaseText); a cancel while waiting for it leaves
// the text empty.
void LoadFileIntoDocument(TemporaryDocument& document, const wxString& path, ReadBudget* budget = nullptr,
                          const std::atomic<bool>* cancel = nullptr);
// Makes a document ready for a closed file: writable, no undo, emptied, loaded
// from the path, with the given tab width.
void PrepareTemporaryDocument(TemporaryDocument& document, const wxString& path, int tabWidth,
                              ReadBudget* budget = nullptr, const std::atomic<bool>* cancel = nullptr);
// Writes the text back over the file in the encoding (and byte-order mark) it
// was read in, through a temporary file renamed over it. Refused, with the
// cause in `error`, when the file changed on disk since it was read, when it
// was not read, or when the write fails; the file is then left as it was.
bool WriteDocumentToFile(TemporaryDocument& document, const wxString& path, wxString* error = nullptr);
