// The files of a folder search, in the order of the walk: the regular files of
// the folder (and of its sub-folders when asked), each sub-folder walked at the
// point where it is met, entries in the order the file system gives them.
//
// The walk never leaves the folder: links to folders are not followed (as
// `grep -r` and `rg` do by default), and a link to a file is taken only when
// the file lies inside the folder. Such a file is searched once: a link to a
// file the walk meets under its own name is passed over; a link to one it
// does not meet (in a sub-folder of a walk without sub-folders) gives the
// file's own path inside the folder, once however many links name it. So a
// Replace All over the results rewrites only files inside the folder, and
// never the same file twice.
#pragma once

#include <functional>
#include <set>
#include <string>

class FolderWalk {
public:
    // `folder` is a path in UTF-8; a trailing "/" is optional.
    FolderWalk(std::string folder, bool includeSubfolders);

    // Calls `take` with the path (UTF-8) of every file, in walk order; stops
    // as soon as `take` answers false.
    void Run(const std::function<bool(const std::string& path)>& take);

private:
    bool Walk(const std::string& folder, const std::function<bool(const std::string&)>& take);

    std::string m_root;           // ends in "/"
    std::string m_resolvedRoot;   // the root with its links resolved, ending in "/"
    bool m_includeSubfolders;
    // Files taken through a link, by their path inside the folder.
    std::set<std::string> m_linked;
};
