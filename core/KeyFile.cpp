/*
 * Keeps a key file as its lines, unchanged, and edits it by line index. FindGroup and FindKey
 * locate lines by trimmed comparison, and Get, Set, Remove and RemoveGroupIfEmpty read or splice
 * single lines, so lines they do not touch keep their exact text. Parse and then Text give the
 * same lines back with LF endings only.
 */
#include "core/KeyFile.h"

#include <cstddef>
#include <sstream>

std::string KeyFile::Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    // CR is stripped only at the end. Example: "  a=b \r" gives first 2 and last 4, so the result
    // is "a=b".
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

void KeyFile::Parse(const std::string& text)
{
    m_lines.clear();
    std::istringstream in(text);
    std::string line;
    // A last line with no LF is still read; the CR of CR LF endings is dropped here, so it never
    // reaches a value.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_lines.push_back(line);
    }
}

std::string KeyFile::Text() const
{
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return text;
}

std::optional<std::string> KeyFile::Get(const std::string& group, const std::string& key) const
{
    size_t at = FindKey(group, key);
    if (at == npos)
        return std::nullopt;
    const std::string& line = m_lines[at];
    // Only the first '=' splits, so "url=a=b" yields "a=b", trimmed.
    return Trim(line.substr(line.find('=') + 1));
}

void KeyFile::Set(const std::string& group, const std::string& key, const std::string& value)
{
    size_t at = FindKey(group, key);
    if (at != npos) {
        // The new line drops the old spacing and indentation around key and value.
        m_lines[at] = key + "=" + value;
        return;
    }
    size_t header = FindGroup(group);
    if (header == npos) {
        // A blank line separates the new group from a non-blank last line.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty())
            m_lines.push_back(std::string());
        m_lines.push_back("[" + group + "]");
        m_lines.push_back(key + "=" + value);
        return;
    }
    // After the group's last non-blank line.
    size_t insert = header + 1;
    // Example: header at 0, then "a=1", "" and "[B]": insert stays 2, so the key goes before the
    // blank line. Trailing comments count as non-blank, so it goes after them.
    for (size_t i = header + 1; i < m_lines.size() && !IsHeader(m_lines[i]); ++i) {
        if (!Trim(m_lines[i]).empty())
            insert = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insert), key + "=" + value);
}

void KeyFile::Remove(const std::string& group, const std::string& key)
{
    size_t at = FindKey(group, key);
    if (at != npos)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(at));
}

void KeyFile::RemoveGroupIfEmpty(const std::string& group)
{
    size_t header = FindGroup(group);
    if (header == npos)
        return;
    size_t end = header + 1;
    for (; end < m_lines.size() && !IsHeader(m_lines[end]); ++end) {
        std::string line = Trim(m_lines[end]);
        // Comments and blank lines do not keep a group; any other line does, even one without '='.
        if (!line.empty() && line[0] != '#')
            return;
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    // After the erase, `header` indexes the line that followed the group; blank lines just before
    // it are removed one by one until a non-blank line or the start.
    while (!m_lines.empty() && header > 0 && header <= m_lines.size() && Trim(m_lines[header - 1]).empty()) {
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(header - 1));
        --header;
    }
}

bool KeyFile::IsHeader(const std::string& line)
{
    std::string trimmed = Trim(line);
    return !trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']';
}

size_t KeyFile::FindGroup(const std::string& group) const
{
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (Trim(m_lines[i]) == "[" + group + "]")
            return i;
    }
    return npos;
}

size_t KeyFile::FindKey(const std::string& group, const std::string& key) const
{
    size_t header = FindGroup(group);
    if (header == npos)
        return npos;
    for (size_t i = header + 1; i < m_lines.size() && !IsHeader(m_lines[i]); ++i) {
        const std::string& line = m_lines[i];
        size_t equals = line.find('=');
        // Only a '#' in the first column marks a comment; a line that holds '=' is never empty, so
        // line[0] exists. Keys are trimmed, so " key =v" matches "key".
        if (equals != std::string::npos && line[0] != '#' && Trim(line.substr(0, equals)) == key)
            return i;
    }
    return npos;
}
