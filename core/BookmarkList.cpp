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
    m_items.erase(it);
    return true;
}

void BookmarkList::Clear()
{
    m_items.clear();
    m_nextIndex = 0;
}
