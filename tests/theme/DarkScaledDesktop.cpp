// The desktop these tests run on: a dark GTK theme, a screen scaled by 2 and
// fonts enlarged by 1.5, on an X display of their own (large enough for the
// main window at twice its size). The toolkit reads these settings once, when
// it starts, so they are in place before main() starts it.
#include "tests/support/PrivateDisplay.h"

#include <cstdlib>

namespace {

struct DarkScaledDesktop {
    DarkScaledDesktop()
    {
        if (!display.Name().empty())
            ::setenv("DISPLAY", display.Name().c_str(), 1);
        ::setenv("GTK_THEME", "Adwaita:dark", 1);
        ::setenv("GDK_SCALE", "2", 1);
        ::setenv("GDK_DPI_SCALE", "1.5", 1);
    }
    qtest::PrivateDisplay display{false, "2600x2000x24"};
};

const DarkScaledDesktop desktop;

}  // namespace
