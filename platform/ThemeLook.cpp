/*
 * Turns the GTK theme state into text keys that change whenever the theme's pictures may change:
 * the theme and icon names, the dark choice, a forced theme, the toolkit version, the user's style
 * sheet and the icon files. Builds without GTK return empty strings from both functions.
 */
#include "platform/ThemeLook.h"

#include <cstdlib>
#include <string>

#include <sys/stat.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

namespace {

// A file's change time and size joined by a dot: a change time of 100 and 42 bytes give "100.42".
// An empty path or a failed stat gives "-".
std::string FileStamp(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return "-";
    return std::to_string(static_cast<long long>(st.st_mtime)) + "." +
           std::to_string(static_cast<long long>(st.st_size));
}

}  // namespace

#ifdef __WXGTK__

std::string ThemeIdentity()
{
    std::string line;
    GtkSettings* settings = gtk_settings_get_default();
    if (settings) {
        gchar* theme = nullptr;
        gchar* icons = nullptr;
        gboolean dark = FALSE;
        g_object_get(settings, "gtk-theme-name", &theme, "gtk-icon-theme-name", &icons,
                     "gtk-application-prefer-dark-theme", &dark, nullptr);
        // Missing names become empty. Theme T, icons I, no dark preference and no GTK_THEME give
        // "T|I|light|".
        line = std::string(theme ? theme : "") + "|" + (icons ? icons : "") + "|" + (dark ? "dark" : "light");
        g_free(theme);
        g_free(icons);
    }
    // GTK_THEME ("Name:dark") overrides the settings' theme.
    const char* forced = std::getenv("GTK_THEME");
    return line + "|" + (forced ? forced : "");
}

std::string ThemeFilesStamp(const std::vector<std::string>& iconNames, int size)
{
    std::string line = "gtk" + std::to_string(gtk_get_major_version()) + "." +
                       std::to_string(gtk_get_minor_version()) + "." + std::to_string(gtk_get_micro_version());
    line += "|css " + FileStamp(std::string(g_get_user_config_dir()) + "/gtk-3.0/gtk.css");
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    for (const std::string& name : iconNames) {
        std::string file;
        if (theme) {
            if (GtkIconInfo* info = gtk_icon_theme_lookup_icon(theme, name.c_str(), size, GtkIconLookupFlags(0))) {
                if (const gchar* path = gtk_icon_info_get_filename(info))
                    file = path;
                // The filename belongs to the info, so it is copied into `file` before the info is
                // released.
                g_object_unref(info);
            }
        }
        // An icon the theme cannot find keeps an empty file and the stamp "-".
        line += "|" + name + " " + file + " " + FileStamp(file);
    }
    return line;
}

#else

std::string ThemeIdentity()
{
    return {};
}

std::string ThemeFilesStamp(const std::vector<std::string>&, int)
{
    return {};
}

#endif

}  // namespace platform
