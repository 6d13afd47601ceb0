/*
 * Lists the files under one folder, depth-first, handing each path to a callback that can stop the
 * walk. Sub-folders are entered only when asked. Links to files count only when they resolve
 * inside the folder, and each such target is given once, under its own path.
 */
#include "search/FolderWalk.h"

#include "platform/FileScan.h"

#include <utility>
#include <vector>

FolderWalk::FolderWalk(std::string folder, bool includeSubfolders)
    : m_root(std::move(folder)), m_includeSubfolders(includeSubfolders) {
    // The slash lets every child path be built by plain concatenation.
    if (!m_root.empty() && m_root.back() != '/') m_root += '/';
}

void FolderWalk::Run(const std::function<bool(const std::string& path)>& take) {
    if (m_root.empty()) return;
    // The resolved root is the prefix that link targets are tested against, so an unresolvable
    // root yields nothing.
    if (!platform::ResolvePath(m_root, m_resolvedRoot)) return;
    if (m_resolvedRoot.back() != '/') m_resolvedRoot += '/';
    m_linked.clear();
    Walk(m_root, take);
}

bool FolderWalk::Walk(const std::string& folder, const std::function<bool(const std::string&)>& take) {
    // The folder's entries are read and the folder closed before anything is
    // walked, so a deep tree keeps one folder open.
    std::vector<platform::FolderEntry> entries;
    if (!platform::ReadFolderEntries(folder, entries)) return true;
    for (const platform::FolderEntry& entry : entries) {
        const std::string path = folder + entry.name;
        switch (entry.kind) {
        case platform::FolderEntryKind::kFile:
            if (!take(path)) return false;
            break;
        case platform::FolderEntryKind::kFolder:
            // A false from any depth propagates up and ends the whole walk.
            if (m_includeSubfolders && !Walk(path + "/", take)) return false;
            break;
        case platform::FolderEntryKind::kLinkToFile: {
            std::string target;
            if (!platform::ResolvePath(path, target) || target.compare(0, m_resolvedRoot.size(), m_resolvedRoot) != 0)
                break;   // outside the folder
            const std::string inside = target.substr(m_resolvedRoot.size());
            // For example, without sub-folders a link to "a/b.txt" is taken once, as root +
            // "a/b.txt".
            const bool walkMeetsIt = m_includeSubfolders || inside.find('/') == std::string::npos;
            if (walkMeetsIt || !m_linked.insert(inside).second) break;
            if (!take(m_root + inside)) return false;
            break;
        }
        default:
            break;   // links to folders, FIFOs, sockets, devices, dangling links
        }
    }
    return true;
}
