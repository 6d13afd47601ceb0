// The program's string table and the texts built from it.
#pragma once

#include <wx/string.h>

#include <type_traits>
#include <vector>

#include "res/ResIds.h"

// The text of a string-table id; "???" when no row holds the id.
wxString LoadResString(unsigned id);

// The system's text for an errno value, on one line; "Unknown Error" when the
// system has none.
wxString GetSystemErrorText(int errorCode);

// Replaces the inserts "%1" ... "%9" of `format` with the values in order ("%1" is
// values[0]). "%%" gives one "%"; an insert with no value and any other "%" stay
// as written.
wxString FormatMessageString(const wxString& format, const std::vector<wxString>& values);

namespace res {
template <typename T>
wxString InsertText(const T& value)
{
    if constexpr (std::is_arithmetic_v<T>)
        return wxString() << value;
    else
        return wxString(value);
}
}  // namespace res

// FormatMessageString("%1 - Printed on %2", path, date): numbers and strings alike.
template <typename... Args>
wxString FormatMessageString(const wxString& format, const Args&... values)
{
    return FormatMessageString(format, std::vector<wxString>{res::InsertText(values)...});
}

namespace res {

struct StringRow {
    unsigned id;
    const char* text;  // UTF-8
};

// Every row of the table, in row-file order (for the consistency test).
const std::vector<StringRow>& AllStringRows();

}  // namespace res
