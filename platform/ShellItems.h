// What the desktop knows about a file for the file panes: the icon names of its
// content type (for the icon theme) and the type's readable description.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The content type of a file guessed from its name alone (no read), e.g.
// "text/x-csrc"; a folder gives "inode/directory".
std::string ContentTypeOfFile(const std::string& path, bool isFolder);

// The theme icon names of a content type, most specific first; the generic
// document icon names are always the last ones.
std::vector<std::string> IconNamesOfContentType(const std::string& contentType);

// The first of `names` that the desktop icon theme (or a theme it inherits)
// has a picture for; empty when it has none of them. Looks names up without
// loading any picture.
std::string FirstThemeIconName(const std::vector<std::string>& names);

// "C source code" for "text/x-csrc"; empty when the desktop has no description.
std::string DescriptionOfContentType(const std::string& contentType);

// True when the desktop file manager hides the file: its name begins with ".".
bool IsHiddenName(const std::string& name);

}  // namespace platform
