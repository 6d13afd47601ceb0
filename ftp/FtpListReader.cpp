#include "ftp/FtpListReader.h"

#include "core/MessageBoxes.h"
#include "core/TextConvert.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra;
        if (c < 0x80)
            extra = 0;
        else if ((c >> 5) == 0x6)
            extra = 1;
        else if ((c >> 4) == 0xE)
            extra = 2;
        else if ((c >> 3) == 0x1E)
            extra = 3;
        else
            return false;
        if (i + extra >= n && extra > 0)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

}  // namespace

int ListMonthNumber(const std::string& text)
{
    if (text.size() != 3)
        return 0;
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string name = text;
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    name[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[1])));
    name[2] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[2])));
    for (int i = 0; i < 12; ++i) {
        if (name == kMonths[i])
            return i + 1;
    }
    return 0;
}

std::string CutLinkTarget(const std::string& name)
{
    size_t arrow = name.find("->");
    if (arrow == std::string::npos)
        return name;
    size_t end = arrow;
    while (end > 0 && IsBlank(name[end - 1]))
        --end;
    return name.substr(0, end);
}

std::string LinkTargetOf(const std::string& name)
{
    size_t arrow = name.find("->");
    if (arrow == std::string::npos)
        return std::string();
    size_t start = arrow + 2;
    while (start < name.size() && IsBlank(name[start]))
        ++start;
    return name.substr(start);
}

std::string FormatSizeText(const std::string& size)
{
    return size + " bytes";
}

FtpListReader::FtpListReader(FtpConnection* connection) : m_connection(connection) {}

FtpListReader::~FtpListReader()
{
    Close();
}

void FtpListReader::Close()
{
    m_stream.reset();
    m_source = nullptr;
}

// Forgets the previous listing; `ended` until a new source is set.
void FtpListReader::Reset(bool ended)
{
    Close();
    m_buffer.clear();
    m_position = 0;
    m_consumed = 0;
    m_asked = false;
    m_entries = 0;
    m_read = 0;
    m_limitMessage.clear();
    m_error.Clear();
    m_finished = ended;
    m_ended = ended;
    m_crlfLines = false;
    m_hasPending = false;
}

bool FtpListReader::StartList(const wxString& pattern, bool showHidden, const wxString& folder)
{
    Reset(true);
    if (!m_connection)
        return false;
    m_stream = m_connection->OpenList(showHidden, folder, pattern);
    if (!m_stream) {
        m_error = m_connection->LastError();
        return false;
    }
    m_finished = false;
    m_ended = false;
    ReadListBlock();
    return true;
}

void FtpListReader::StartText(const std::string& text, size_t blockSize)
{
    Reset(false);
    auto offset = std::make_shared<size_t>(0);
    std::string copy = text;
    size_t step = blockSize ? blockSize : 1;
    m_source = [copy, offset, step](std::string& block) {
        if (*offset >= copy.size())
            return false;
        block = copy.substr(*offset, step);
        *offset += block.size();
        return true;
    };
    ReadListBlock();
}

// Appends the next block of the reply to the line buffer, after dropping what
// has been consumed. False at the end of the data.
bool FtpListReader::ReadListBlock()
{
    if (m_ended)
        return false;
    m_buffer.erase(0, m_position);
    m_position = 0;
    std::string block;
    bool got = false;
    if (m_stream) {
        got = m_stream->Read(block, kBlockSize);
        if (!got) {
            if (m_stream->Error().Failed())
                m_error = m_stream->Error();
            m_stream.reset();
        }
    } else if (m_source) {
        got = m_source(block);
    }
    if (!got) {
        m_ended = true;
        return false;
    }
    m_buffer += block;
    m_read += block.size();
    return true;
}

bool FtpListReader::ConfirmLongList()
{
    if (m_asked || !m_askLongListing)
        return true;
    m_consumed += static_cast<unsigned>(m_position);
    if (m_consumed < kLongListingChars)
        return true;
    m_asked = true;
    if (m_askLong)
        return m_askLong();
    int answer = GetMessageBox().Ask(LongListingQuestion(), wxString(), wxICON_EXCLAMATION, {"List", "Cancel"});
    return answer == 0;
}

wxString FtpListReader::LongListingQuestion()
{
    return "This directory contain too many files (approximately > 1000). List all of them?";
}

bool FtpListReader::StopAtLimit(const wxString& message)
{
    m_limitMessage = message;
    m_finished = true;
    Close();
    return false;
}

bool FtpListReader::ParseListLine()
{
    const FtpLimits& limits = GetFtpLimits();
    std::string line;
    for (;;) {
        if (m_entries + (m_hasPending ? 1 : 0) >= limits.listEntries) {
            if (!m_hasPending)
                return StopAtLimit(wxString::Format("The listing was stopped after %zu entries.", m_entries));
        } else if (NextLine(line)) {
            FtpListEntry entry;
            if (ParseLine(line, entry)) {
                if (!m_hasPending) {
                    m_pending = entry;
                    m_hasPending = true;
                    continue;
                }
                std::swap(entry, m_pending);
                m_entry = entry;
                ++m_entries;
                return true;
            }
            // A line that is no entry right after one: the entry's name holds a
            // line break (the listing's line ends reach here as LF alone, and so
            // does a CR or an LF of a name). Such a name cannot be sent back.
            if (m_hasPending && !line.empty()) {
                m_pending.name += "\n" + line;
                // No name holds "/" or NUL: a broken or hostile server.
                if (line.find('/') != std::string::npos || line.find('\0') != std::string::npos)
                    m_hasPending = false;
            }
            continue;
        }
        if (!m_hasPending)
            return false;
        m_entry = m_pending;
        m_hasPending = false;
        ++m_entries;
        return true;
    }
}

bool FtpListReader::NextLine(std::string& line)
{
    const FtpLimits& limits = GetFtpLimits();
    size_t searched = m_position;  // no line end before here
    while (!m_finished) {
        // In a listing whose lines end with CR LF, a CR or an LF alone is a byte
        // of a name (a server sends names as they are).
        if (!m_crlfLines && m_buffer.find("\r\n", m_position) != std::string::npos)
            m_crlfLines = true;
        size_t end = m_crlfLines ? m_buffer.find("\r\n", std::max(searched, m_position))
                                 : m_buffer.find_first_of("\r\n", std::max(searched, m_position));
        // A CR at the very end may be followed by an LF in the next block.
        bool needMore = end == std::string::npos || (m_buffer[end] == '\r' && end + 1 == m_buffer.size());
        if (m_crlfLines && end == std::string::npos && !m_buffer.empty() && m_buffer.back() == '\r')
            end = m_buffer.size() - 1;
        if (needMore && !m_ended) {
            // A line never ends, or the reply never does: both are bounded.
            if (m_buffer.size() - m_position > limits.lineLength)
                return StopAtLimit(wxString::Format("The server sent a listing line longer than %zu KB; the listing "
                                                    "was stopped.",
                                                    limits.lineLength / 1024));
            if (m_read >= limits.listBytes) {
                const std::uint64_t bytes = limits.listBytes;
                return StopAtLimit(bytes >= (1u << 20)
                                       ? wxString::Format("The listing was stopped after %llu MB.",
                                                          static_cast<unsigned long long>(bytes >> 20))
                                       : wxString::Format("The listing was stopped after %llu KB.",
                                                          static_cast<unsigned long long>(bytes >> 10)));
            }
            // The next search starts where this one gave up (the buffer moves by
            // the consumed part when a block is read).
            size_t consumed = m_position;
            searched = end == std::string::npos ? m_buffer.size() : end;
            if (!ConfirmLongList()) {
                m_finished = true;
                Close();
                return false;
            }
            if (!ReadListBlock() && m_error.Failed()) {
                m_finished = true;
                return false;
            }
            searched = searched >= consumed ? searched - consumed : 0;
            continue;
        }
        if (end == std::string::npos) {
            // The server left out the final line end: the last line still counts.
            if (m_position >= m_buffer.size()) {
                m_finished = true;
                return false;
            }
            line = m_buffer.substr(m_position);
            m_position = m_buffer.size();
        } else {
            line = m_buffer.substr(m_position, end - m_position);
            m_position = end + 1;
            if (m_buffer[end] == '\r' && m_position < m_buffer.size() && m_buffer[m_position] == '\n') {
                ++m_position;
                m_crlfLines = true;
            }
        }
        return true;
    }
    return false;
}

bool FtpListReader::ParseLine(const std::string& line, FtpListEntry& parsed)
{
    if (line.empty() || IsBlank(line[0]))
        return false;
    size_t firstBlank = line.find(' ');
    if (firstBlank == std::string::npos)
        return false;
    FtpListEntry entry;
    entry.permissions = line.substr(0, firstBlank);

    int token = 1;
    size_t i = firstBlank;
    bool dated = false;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (start == i || i >= line.size())
            break;  // the last token is never a month: nothing follows it
        std::string word = line.substr(start, i - start);
        size_t b = i;  // the blank after the token
        bool isDate = word.size() == 3 && IsLetter(word[0]) && IsLetter(word[1]) && IsLetter(word[2]) &&
                      line.size() - b >= 6 && IsDigit(line[b + 2]) && IsBlank(line[b + 3]) &&
                      (IsBlank(line[b + 4]) || IsDigit(line[b + 4])) && IsDigit(line[b + 5]) &&
                      ListMonthNumber(word) != 0;
        if (!isDate) {
            if (token == 1)
                entry.linkCount = word;
            else if (token == 2)
                entry.owner = word;
            else if (token == 3)
                entry.group = word;
            ++token;
            continue;
        }
        // The size is the number that ends one character before the month.
        if (start >= 2 && IsDigit(line[start - 2])) {
            size_t sizeEnd = start - 1;
            size_t sizeStart = sizeEnd;
            while (sizeStart > 0 && IsDigit(line[sizeStart - 1]))
                --sizeStart;
            entry.size = line.substr(sizeStart, sizeEnd - sizeStart);
        }
        entry.month = word;
        size_t p = b + 1;
        if (IsBlank(line[p]))
            ++p;
        size_t dayEnd = line.find(' ', p);
        entry.day = line.substr(p, dayEnd - p);
        p = dayEnd;
        while (p < line.size() && IsBlank(line[p]))
            ++p;
        size_t timeEnd = line.find(' ', p);
        if (timeEnd == std::string::npos)
            timeEnd = line.size();
        entry.timeOrYear = line.substr(p, timeEnd - p);
        // The name is the rest of the line after the one blank that ends the
        // time column: blanks it begins or ends with are part of it.
        entry.name = timeEnd + 1 < line.size() ? line.substr(timeEnd + 1) : std::string();
        dated = true;
        break;
    }
    if (!dated || entry.name.empty())
        return false;
    if (entry.permissions.size() < 10)
        entry.permissions.append(10 - entry.permissions.size(), '-');
    if (entry.permissions[0] == 'l') {
        entry.linkTarget = LinkTargetOf(entry.name);
        entry.name = CutLinkTarget(entry.name);
    }
    // A name with "/" or NUL cannot be a name in this folder: a broken or hostile
    // server; such a line is not offered.
    if (entry.name.empty() || entry.name.find('/') != std::string::npos ||
        entry.name.find('\0') != std::string::npos)
        return false;
    parsed = entry;
    return true;
}

wxString FtpListReader::GetListName() const
{
    const std::string& name = m_entry.name;
    if (IsValidUtf8(name))
        return Utf8BufferToCString(name.data(), name.size());
    return StdStringToCString(name, CP_ANSI);
}

wxString FtpListReader::GetListSizeText() const
{
    return Utf8ToCString(FormatSizeText(m_entry.size).c_str());
}

std::uint64_t FtpListReader::GetListSize() const
{
    if (m_entry.size.empty())
        return 0;
    return std::strtoull(m_entry.size.c_str(), nullptr, 10);
}

wxString FtpListReader::GetListPermissions() const
{
    return Utf8ToCString(m_entry.permissions.c_str());
}

namespace {
// A listing's day, year, hour or minute: its leading digits, or -1 when it has
// none or more than four (no year of the calendar's range needs more, and a
// longer run would not fit an int).
int ListNumber(const std::string& text)
{
    int value = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        if (digits == 4)
            return -1;
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    return digits == 0 ? -1 : value;
}
}  // namespace

wxDateTime FtpListReader::GetListDate() const
{
    int month = ListMonthNumber(m_entry.month);
    int day = ListNumber(m_entry.day);
    if (month == 0 || day < 1 || day > 31)
        return wxDateTime();
    wxDateTime::Month wxMonth = static_cast<wxDateTime::Month>(month - 1);
    size_t colon = m_entry.timeOrYear.find(':');
    if (colon == std::string::npos) {
        int year = ListNumber(m_entry.timeOrYear);
        if (year < 1 || day > wxDateTime::GetNumberOfDays(wxMonth, year))
            return wxDateTime();
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, year);
    }
    int hour = ListNumber(m_entry.timeOrYear.substr(0, colon));
    int minute = ListNumber(m_entry.timeOrYear.substr(colon + 1, 2));
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return wxDateTime();
    wxDateTime now = m_now.IsValid() ? m_now : wxDateTime::Now();
    int year = now.GetYear();
    auto make = [&](int y) {
        if (day > wxDateTime::GetNumberOfDays(wxMonth, y))
            return wxDateTime();
        return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxMonth, y,
                          static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute));
    };
    wxDateTime date = make(year);
    // Servers show the time only for recent entries; one that would lie in the
    // future (beyond a day of clock and time-zone difference) is from last year.
    if (!date.IsValid() || date > now + wxTimeSpan::Day())
        date = make(year - 1);
    return date;
}

wxString FtpListReader::FormatListDate() const
{
    wxDateTime date = GetListDate();
    if (!date.IsValid())
        return wxString();
    wxString text = date.Format("%x");
    if (m_entry.timeOrYear.find(':') != std::string::npos)
        text += " " + date.Format("%H:%M");
    return text;
}

bool FtpListReader::IsDirectoryEntry() const
{
    if (m_entry.permissions.empty())
        return false;
    if (m_entry.permissions[0] == 'd')
        return true;
    return m_entry.permissions[0] == 'l' && m_entry.name.find('.') == std::string::npos;
}

bool FtpListReader::IsDotsEntry() const
{
    return m_entry.name == "." || m_entry.name == "..";
}
