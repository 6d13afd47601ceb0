/*
 * Thin wrappers over GIO content types and, under GTK, the icon theme. A file's guessed type feeds
 * IconNamesOfContentType, and FirstThemeIconName narrows that list to one name the theme has. Each
 * GLib string returned is copied into a std::string and then freed.
 */
#include "platform/ShellItems.h"

#include <gio/gio.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace platform {

std::string ContentTypeOfFile(const std::string& path, bool isFolder)
{
    if (isFolder)
        return "inode/directory";
    gboolean uncertain = FALSE;
    // With no data and a size of 0, the guess rests on the name alone; `uncertain` is not
    // consulted.
    gchar* type = g_content_type_guess(path.c_str(), nullptr, 0, &uncertain);
    std::string result = type ? type : "";
    g_free(type);
    return result;
}

std::vector<std::string> IconNamesOfContentType(const std::string& contentType)
{
    std::vector<std::string> names;
    if (!contentType.empty()) {
        GIcon* icon = g_content_type_get_icon(contentType.c_str());
        // Only a themed icon carries names; any other kind of GIcon adds none but is still
        // released below.
        if (icon && G_IS_THEMED_ICON(icon)) {
            const gchar* const* list = g_themed_icon_get_names(G_THEMED_ICON(icon));
            for (; list && *list; ++list)
                names.emplace_back(*list);
        }
        if (icon)
            g_object_unref(icon);
        gchar* generic = g_content_type_get_generic_icon_name(contentType.c_str());
        if (generic) {
            names.emplace_back(generic);
            g_free(generic);
        }
    }
    // Appended even when the type is empty, so the list is never empty.
    names.emplace_back("text-x-generic");
    return names;
}

std::string FirstThemeIconName(const std::vector<std::string>& names)
{
#ifdef __WXGTK__
    GtkIconTheme* theme = gtk_icon_theme_get_default();
    for (const std::string& name : names) {
        // With no default theme, the first name is taken unchecked.
        if (!theme || gtk_icon_theme_has_icon(theme, name.c_str()))
            return name;
    }
    return std::string();
#else
    return names.empty() ? std::string() : names.front();
#endif
}

std::string DescriptionOfContentType(const std::string& contentType)
{
    if (contentType.empty())
        return std::string();
    gchar* text = g_content_type_get_description(contentType.c_str());
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

bool IsHiddenName(const std::string& name)
{
    return !name.empty() && name[0] == '.';
}

}  // namespace platform
