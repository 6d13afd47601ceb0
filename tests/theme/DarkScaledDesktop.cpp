// The desktop these tests run on, on an X display of their own: a dark GTK
// theme, a screen scaled by 2 and fonts enlarged by 1.5 (the display large
// enough for the main window at twice its size). QUILLET_TEST_DESKTOP asks for
// a dark desktop at scale 1 under openbox instead, reached either way a user
// reaches it: "theme-variable" names the dark theme in GTK_THEME,
// "settings-file" asks for the theme's dark variant in the user's
// gtk-3.0/settings.ini. The toolkit reads these settings once, so they are in
// place before main() starts it.
#include "tests/support/PrivateDisplay.h"

#include <glib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string Road()
{
    const char* road = std::getenv("QUILLET_TEST_DESKTOP");
    return road ? road : "";
}

struct DarkDesktop {
    DarkDesktop()
    {
        if (!display->Name().empty())
            ::setenv("DISPLAY", display->Name().c_str(), 1);
        if (road.empty()) {
            ::setenv("GTK_THEME", "Adwaita:dark", 1);
            ::setenv("GDK_SCALE", "2", 1);
            ::setenv("GDK_DPI_SCALE", "1.5", 1);
            return;
        }
        ::setenv("GDK_SCALE", "1", 1);
        ::unsetenv("GDK_DPI_SCALE");
        if (road == "theme-variable") {
            ::setenv("GTK_THEME", "Adwaita:dark", 1);
            return;
        }
        // The settings file of a configuration folder that lasts as long as
        // the run: each test's own folders come after the toolkit has read it.
        ::unsetenv("GTK_THEME");
        std::string folder = (std::filesystem::temp_directory_path() / "quillet-dark-desktop-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            return;
        config = folder;
        std::filesystem::create_directories(config / "gtk-3.0");
        std::ofstream(config / "gtk-3.0" / "settings.ini")
            << "[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=1\n";
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        // The toolkit reads its settings file when it first needs a setting,
        // after each test has pointed XDG_CONFIG_HOME at a folder of its own:
        // the folder is taken now, as the editor takes its user's at start.
        g_get_user_config_dir();
    }
    ~DarkDesktop()
    {
        if (!config.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(config, ec);
        }
    }
    const std::string road = Road();
    std::unique_ptr<qtest::PrivateDisplay> display =
        road.empty() ? std::make_unique<qtest::PrivateDisplay>(false, "2600x2000x24")
                     : std::make_unique<qtest::PrivateDisplay>(true, "1600x1200x24");
    std::filesystem::path config;
};

const DarkDesktop desktop;

}  // namespace
