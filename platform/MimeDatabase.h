// The user's freedesktop folders and the shared MIME database's extension globs.
#pragma once

#include <string>
#include <vector>

namespace platform {

// $XDG_DATA_HOME, or ~/.local/share when unset or not absolute.
std::string UserDataHome();
// $XDG_CONFIG_HOME, or ~/.config when unset or not absolute.
std::string UserConfigHome();
// The user's data folder followed by $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share), most important first.
std::vector<std::string> DataFolders();

// The MIME type whose "*.<ext>" glob names `extension` (".txt" gives
// "text/plain"), from the "mime/globs2" files of DataFolders(): the highest weight
// wins, the earlier folder on a tie. Letters compare without case unless the glob
// is marked case-sensitive. Empty when no glob names the extension.
std::string MimeTypeForExtension(const std::string& extension);

}  // namespace platform
