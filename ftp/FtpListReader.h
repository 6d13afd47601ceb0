// Reader and parser of a LIST reply in the Unix long format ("ls -l"):
//
//   -rw-r--r--   1 joe  users     1234 Jan 15 12:00 notes.txt
//   drwxr-xr-x   2 joe  users     4096 Mar  5  2009 src
//   lrwxrwxrwx   1 joe  users       11 Jan 15 12:00 lib -> /usr/lib
//
// The reply is read block by block while it arrives and parsed line by line; the
// date columns (a month name followed by a day and a time or a year) are what
// anchors a line, so owner and group may be missing and names may hold blanks.
// Lines in other shapes ("total 16") are skipped.
#pragma once

#include "ftp/FtpConnection.h"

#include <wx/datetime.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The columns of the last parsed line, as the server sent them.
struct FtpListEntry {
    std::string permissions;
    std::string linkCount;
    std::string owner;
    std::string group;
    std::string size;
    std::string month;
    std::string day;
    std::string timeOrYear;
    std::string name;
    std::string linkTarget;  // what a link points to (the text after " -> "), empty for other entries
};

class FtpListReader {
public:
    // Reads from `connection` (not owned); may be null for a reader fed by StartText.
    explicit FtpListReader(FtpConnection* connection);
    ~FtpListReader();
    FtpListReader(const FtpListReader&) = delete;
    FtpListReader& operator=(const FtpListReader&) = delete;

    // Sends "LIST" (or "LIST -a" with `showHidden`) in `folder` (empty: the
    // connection's current folder) when `pattern` is empty or "*", else "LIST "
    // followed by the pattern. False when the server refused: the connection's
    // LastError() says why (kNoMoreFiles for a 450 reply).
    bool StartList(const wxString& pattern, bool showHidden, const wxString& folder = wxString());
    // Parses `text` as a listing, handed out in blocks of `blockSize` bytes.
    void StartText(const std::string& text, size_t blockSize = kBlockSize);

    // Moves to the next line that parses and fills the entry. False at the end of
    // the listing, when the user stopped a long listing, or when reading failed
    // (Error() is then set).
    bool ParseListLine();

    const FtpListEntry& Entry() const { return m_entry; }
    const FtpError& Error() const { return m_error; }

    // The name as shown: UTF-8 when it is valid UTF-8, else in the ANSI code page.
    wxString GetListName() const;
    // The name as the server sent it (see RemoteNameFromBytes): what goes back to
    // the server.
    wxString GetListRawName() const { return RemoteNameFromBytes(m_entry.name); }
    // The size digits followed by " bytes".
    wxString GetListSizeText() const;
    // The size as a number (64 bits; 0 when the column was empty).
    std::uint64_t GetListSize() const;
    wxString GetListPermissions() const;
    // The modification time: the user's short date, and for entries dated with a
    // time of day a blank and the time (hours and minutes).
    wxString FormatListDate() const;
    // The modification time as a date; invalid when the columns make no date. An
    // entry that shows a time of day lies within the last year: it is dated in the
    // current year, or in the previous one when that would put it in the future.
    wxDateTime GetListDate() const;
    // A folder: permissions starting with 'd', or a link whose name has no '.'.
    bool IsDirectoryEntry() const;
    // The entries "." and "..".
    bool IsDotsEntry() const;

    // Whether to ask before going on with a very long listing (on by default).
    void SetAskLongListing(bool ask) { m_askLongListing = ask; }
    // How to ask it (true: go on); by default the message box, which only the
    // user-interface thread may show.
    void SetLongListingQuestion(std::function<bool()> ask) { m_askLong = std::move(ask); }
    // The listing stopped at a bound of FtpLimits (too many entries or bytes, a
    // line too long); what was read before stays. The message says which.
    bool LimitReached() const { return !m_limitMessage.empty(); }
    const wxString& LimitMessage() const { return m_limitMessage; }
    // Takes `entry` as the current entry, to show an entry read elsewhere.
    void SetEntry(const FtpListEntry& entry) { m_entry = entry; }
    // The clock that dates entries shown with a time of day (tests).
    void SetNow(const wxDateTime& now) { m_now = now; }

    // The question asked once a listing passes kLongListingChars.
    static wxString LongListingQuestion();

    static constexpr size_t kBlockSize = 4095;
    static constexpr unsigned kLongListingChars = 100000;

private:
    bool ReadListBlock();
    bool ConfirmLongList();
    bool StopAtLimit(const wxString& message);
    // The next line of the listing, without its line end. False at the end,
    // at a bound, on a failure or a stop.
    bool NextLine(std::string& line);
    bool ParseLine(const std::string& line, FtpListEntry& parsed);
    void Close();
    void Reset(bool ended);

    FtpConnection* m_connection;
    std::unique_ptr<FtpDataStream> m_stream;
    std::function<bool(std::string&)> m_source;   // StartText's blocks
    std::string m_buffer;
    size_t m_position = 0;
    bool m_finished = true;
    bool m_ended = false;        // the source has no more data
    bool m_crlfLines = false;    // the lines seen so far end with CR LF
    FtpListEntry m_pending;      // the entry read last, handed out once the next line shows its name whole
    bool m_hasPending = false;
    unsigned m_consumed = 0;
    bool m_asked = false;
    bool m_askLongListing = true;
    std::function<bool()> m_askLong;
    size_t m_entries = 0;        // entries handed out
    std::uint64_t m_read = 0;    // bytes received
    wxString m_limitMessage;
    FtpListEntry m_entry;
    FtpError m_error;
    wxDateTime m_now;
};

// 1 to 12 for a 3-letter English month name in any letter case; 0 otherwise.
int ListMonthNumber(const std::string& text);
// The name of a link without its " -> target" part.
std::string CutLinkTarget(const std::string& name);
// The target of a link listed as "name -> target" (empty when there is none).
std::string LinkTargetOf(const std::string& name);
// The size digits followed by " bytes".
std::string FormatSizeText(const std::string& size);
