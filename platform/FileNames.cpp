#include "platform/FileNames.h"

#include <wx/strconv.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {

namespace {

// UTF-8, with each byte that is no part of a valid sequence taken as
// U+100000 + the byte and given back as that byte: the conversion the toolkit
// sets up for file names on a UTF-8 system.
const wxMBConv& FileNameConv()
{
    static wxMBConvUTF8 conv(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA);
    return conv;
}

constexpr wxUniChar::value_type kRawByteFirst = 0x100000;
constexpr wxUniChar::value_type kRawByteLast = 0x1000FF;

bool IsRawByte(wxUniChar::value_type c)
{
    return c >= kRawByteFirst && c <= kRawByteLast;
}

// Strict conversion from the locale's character set, as the toolkit converts
// the command line: empty when it fails.
bool ConvertsStrictly(const std::string& bytes, wxString& text)
{
    text = wxString(bytes.c_str(), wxConvLocal);
    return !text.empty() || bytes.empty();
}

}  // namespace

std::string PathBytes(const wxString& path)
{
    if (path.empty())
        return std::string();
    const wxCharBuffer bytes = path.mb_str(FileNameConv());
    if (!bytes.data())
        return std::string(path.utf8_str());
    return std::string(bytes.data(), bytes.length());
}

wxString PathFromBytes(const std::string& bytes)
{
    return wxString(bytes.data(), FileNameConv(), bytes.size());
}

bool HasRawPathBytes(const wxString& path)
{
    for (wxUniChar c : path)
        if (IsRawByte(c.GetValue()))
            return true;
    return false;
}

wxString DisplayPath(const wxString& path)
{
    if (!HasRawPathBytes(path))
        return path;
    wxString shown;
    shown.reserve(path.length());
    for (wxUniChar c : path)
        shown += IsRawByte(c.GetValue()) ? wxUniChar(0xFFFD) : c;
    return shown;
}

wxArrayString RestoreDroppedArguments(const wxArrayString& kept)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    if (!in)
        return kept;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> given;
    for (size_t start = 0; start < all.size();) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        given.emplace_back(all, start, end - start);
        start = end + 1;
    }
    if (given.empty())
        return kept;
    // The kept arguments are those given, in order, less the toolkit's options
    // and the ones it could not convert.
    wxArrayString result;
    size_t next = 0;
    for (size_t i = 1; i < given.size(); ++i) {
        wxString text;
        if (!ConvertsStrictly(given[i], text)) {
            result.push_back(PathFromBytes(given[i]));
            continue;
        }
        if (next < kept.size() && kept[next] == text) {
            result.push_back(kept[next]);
            ++next;
        }
    }
    if (next != kept.size())
        return kept;
    return result;
}

}  // namespace platform
