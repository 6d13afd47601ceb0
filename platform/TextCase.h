// Case changes of UTF-8 text with the Unicode case rules, including the mappings
// that change a character's length ("ß" upper-cased is "SS"). Bytes that are not
// valid UTF-8 are kept as they are and count as no letter.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class CaseChange {
    Upper,
    Lower,
    // Lower case, then the first character of the text and of every word upper
    // case. A word starts where a run of word characters (letters, digits, "_",
    // anything outside ASCII) or of punctuation begins.
    Capitalize,
    // After a period the next letter becomes upper case; letters are left
    // otherwise. `afterPeriod` carries the state in and out.
    Sentence,
    Invert,
};

std::string ChangeCase(std::string_view utf8, CaseChange change, bool* afterPeriod = nullptr);
// The same, appended to `out`.
void AppendChangedCase(std::string& out, std::string_view utf8, CaseChange change, bool* afterPeriod = nullptr);

// True for a letter (any script); false for bytes that are not valid UTF-8.
bool IsLetterAt(const std::string& utf8, size_t at);

}  // namespace platform
