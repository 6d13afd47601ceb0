#include "platform/ToolkitSetup.h"

#include <gio/gio.h>
#include <pango/pangocairo.h>

namespace platform {

namespace {

gpointer ReadContentTypes(gpointer)
{
    // Any guess loads the whole database.
    static const guchar kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    g_free(g_content_type_guess(nullptr, kPngSignature, sizeof kPngSignature, nullptr));
    return nullptr;
}

}  // namespace

void StartToolkitSetup()
{
    // The default map is the one the toolkit's widgets use on this thread.
    pango_cairo_font_map_get_default();
    // Without a thread the database is read at its first use, as before.
    if (GThread* thread = g_thread_try_new("content types", ReadContentTypes, nullptr, nullptr))
        g_thread_unref(thread);
}

}  // namespace platform
