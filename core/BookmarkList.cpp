/*
 * Keeps bookmark records as unique_ptr, so each record stays at one address while the list grows
 * or is reordered. Callers keep raw pointers to records, and Remove and IndexOf find a record by
 * that address with a linear scan.
 */
#include "core/BookmarkList.h"

#include <algorithm>

TALBOOKMARK* BookmarkList::Append(std::unique_ptr<TALBOOKMARK> bookmark)
{
    m_items.push_back(std::move(bookmark));
    return m_items.back().get();
}

TALBOOKMARK* BookmarkList::AddNamed(const wxString& fileLocation, int line)
{
    auto bookmark = std::make_unique<TALBOOKMARK>();
    // The counter is raised before the name is formatted, so a fresh or cleared list names its
    // first bookmark "bookmark 1".
    ++m_nextIndex;
    bookmark->name = wxString::Format("bookmark %d", m_nextIndex);
    bookmark->fileLocation = fileLocation;
    bookmark->line = line;
    return Append(std::move(bookmark));
}

bool BookmarkList::Remove(const TALBOOKMARK* bookmark)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const auto& item) { return item.get() == bookmark; });
    if (it == m_items.end())
        return false;
    // erase destroys the record, so any pointer to it held elsewhere, such as a view's, dangles
    // from here on.
    m_items.erase(it);
    return true;
}

void BookmarkList::Clear()
{
    m_items.clear();
    m_nextIndex = 0;
}

bool BookmarkList::Swap(size_t a, size_t b)
{
    if (a >= m_items.size() || b >= m_items.size())
        return false;
    std::swap(m_items[a], m_items[b]);
    return true;
}

int BookmarkList::IndexOf(const TALBOOKMARK* bookmark) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == bookmark)
            return static_cast<int>(i);
    }
    return -1;
}
