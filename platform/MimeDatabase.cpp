/*
 * Finds the freedesktop data and config folders from the XDG variables and looks up a file
 * extension's MIME type in the shared database. DataFolders puts the user's data folder before the
 * system list. MimeTypeForExtension scans the "mime/globs2" file of each folder in that order and
 * keeps the highest-weighted glob equal to "*" plus the extension. Nothing is cached: each lookup
 * reads the environment and the files again.
 */
#include "platform/MimeDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

std::string AbsoluteFromEnvironment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return value;
    return fallback;
}

std::string Lower(std::string text)
{
    // unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // getline yields the empty piece between two separators but none after a trailing one: "a::b"
    // gives "a", "", "b", while "a:" gives only "a".
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

}  // namespace

std::string UserDataHome()
{
    return AbsoluteFromEnvironment("XDG_DATA_HOME", HomeFolder() + "/.local/share");
}

std::string UserConfigHome()
{
    return AbsoluteFromEnvironment("XDG_CONFIG_HOME", HomeFolder() + "/.config");
}

std::vector<std::string> DataFolders()
{
    std::vector<std::string> folders{UserDataHome()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = (dirs && *dirs) ? dirs : "/usr/local/share:/usr/share";
    for (const std::string& folder : Split(list, ':')) {
        // Empty and relative entries are dropped, as is a folder already listed, so the user's
        // data folder keeps its first place.
        if (!folder.empty() && folder[0] == '/' &&
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
}

std::string MimeTypeForExtension(const std::string& extension)
{
    if (extension.size() < 2 || extension[0] != '.')
        return std::string();
    const std::string pattern = "*" + extension;
    const std::string lowerPattern = Lower(pattern);

    std::string best;
    int bestWeight = -1;
    for (const std::string& folder : DataFolders()) {
        // A folder without the file gives a failed stream, whose first getline ends the loop.
        std::ifstream in(folder + "/mime/globs2");
        std::string line;
        while (std::getline(in, line)) {
            // weight:type:glob[:flags[:...]]
            if (line.empty() || line[0] == '#')
                continue;
            std::vector<std::string> fields = Split(line, ':');
            if (fields.size() < 3)
                continue;
            const std::string& glob = fields[2];
            const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            if (caseSensitive ? glob != pattern : Lower(glob) != lowerPattern)
                continue;
            // atoi gives 0 for a weight that is not a number. Only a greater weight replaces the
            // best, so on a tie the earlier line and the earlier folder win: "50:a/x:*.txt"
            // followed by "50:b/x:*.TXT" gives "a/x".
            int weight = std::atoi(fields[0].c_str());
            if (weight > bestWeight) {
                bestWeight = weight;
                best = fields[1];
            }
        }
    }
    return best;
}

}  // namespace platform
