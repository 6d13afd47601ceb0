// A freedesktop key file (desktop entry, mimeapps.list) edited in place:
// comments, other groups and the order of lines are kept. Lines are "key=value"
// below "[group]" headers; blanks around keys and values do not count.
#pragma once

#include <optional>
#include <string>
#include <vector>

class KeyFile {
public:
    // The text without blanks and tabs at either end (and a trailing CR).
    static std::string Trim(const std::string& text);

    void Parse(const std::string& text);
    // The lines, each ended by LF.
    std::string Text() const;

    // The value of `key` in `group` (the first of each when there are several).
    std::optional<std::string> Get(const std::string& group, const std::string& key) const;
    // Replaces the value, or adds the key after the group's last line, or adds the
    // group at the end.
    void Set(const std::string& group, const std::string& key, const std::string& value);
    void Remove(const std::string& group, const std::string& key);
    // Removes the group when it holds no key any more.
    void RemoveGroupIfEmpty(const std::string& group);

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    static bool IsHeader(const std::string& line);
    size_t FindGroup(const std::string& group) const;
    size_t FindKey(const std::string& group, const std::string& key) const;

    std::vector<std::string> m_lines;
};
