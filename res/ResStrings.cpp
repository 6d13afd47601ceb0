#include "res/ResStrings.h"

#include <unordered_map>

#include "platform/SystemError.h"

namespace res {
namespace {

// Each subsystem keeps its rows in its own file, so adding a text never touches
// another subsystem's file. The last row only keeps the array non-empty.
const StringRow kRows[] = {
#include "res/strings/app.inc"
#include "res/strings/editor.inc"
#include "res/strings/component.inc"
#include "res/strings/languages.inc"
#include "res/strings/mainframe.inc"
#include "res/strings/search.inc"
#include "res/strings/ftp.inc"
#include "res/strings/options.inc"
    {0, nullptr},
};

}  // namespace

const std::vector<StringRow>& AllStringRows()
{
    static const std::vector<StringRow> rows(std::begin(kRows), std::end(kRows) - 1);
    return rows;
}

}  // namespace res

wxString LoadResString(unsigned id)
{
    // Built once; the first row of a duplicated id wins (the table test reports
    // duplicates).
    static const std::unordered_map<unsigned, wxString> table = [] {
        std::unordered_map<unsigned, wxString> map;
        for (const res::StringRow& row : res::AllStringRows())
            map.emplace(row.id, wxString::FromUTF8(row.text));
        return map;
    }();
    auto it = table.find(id);
    return it == table.end() ? wxString("???") : it->second;
}

wxString GetSystemErrorText(int errorCode)
{
    std::string text = platform::SystemErrorText(errorCode);
    if (text.empty())
        return "Unknown Error";
    size_t cut = text.find_first_of("\r\n");
    if (cut != std::string::npos)
        text.erase(cut);
    return wxString::FromUTF8(text.c_str());
}

wxString FormatMessageString(const wxString& format, const std::vector<wxString>& values)
{
    wxString out;
    out.reserve(format.length());
    for (auto it = format.begin(); it != format.end(); ++it) {
        wxUniChar c = *it;
        auto next = it + 1;
        if (c == '%' && next != format.end()) {
            wxUniChar d = *next;
            if (d == '%') {
                out += '%';
                ++it;
                continue;
            }
            if (d >= '1' && d <= '9') {
                size_t index = static_cast<size_t>(d.GetValue() - '1');
                if (index < values.size()) {
                    out += values[index];
                    ++it;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}
