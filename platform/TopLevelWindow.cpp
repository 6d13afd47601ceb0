#include "platform/TopLevelWindow.h"

#include <dlfcn.h>

namespace platform {

bool LayOutBeforeFirstShow(void* nativeWidget, int width, int height)
{
    if (!nativeWidget || width <= 1 || height <= 1)
        return false;
    // GtkAllocation; the functions are looked up in the toolkit library already
    // loaded (the build links no GTK of its own).
    struct Allocation {
        int x, y, width, height;
    };
    using AllocateFunc = void (*)(void*, Allocation*);
    using QueryFunc = int (*)(void*);
    static auto allocate = reinterpret_cast<AllocateFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_size_allocate"));
    static auto realized = reinterpret_cast<QueryFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_realized"));
    static auto visible = reinterpret_cast<QueryFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    if (!allocate || !realized || !visible)
        return false;
    // Only a window not yet on screen: a shown one is laid out by its own size requests.
    if (realized(nativeWidget) || visible(nativeWidget))
        return false;
    Allocation allocation{0, 0, width, height};
    allocate(nativeWidget, &allocation);
    return true;
}

bool GetLeastSize(void* nativeWidget, int& width, int& height)
{
    if (!nativeWidget)
        return false;
    using MeasureFunc = void (*)(void*, int*, int*);
    using RequestFunc = void (*)(void*, int, int);
    static auto preferredWidth = reinterpret_cast<MeasureFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
    static auto preferredHeight =
        reinterpret_cast<MeasureFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
    static auto getRequest = reinterpret_cast<MeasureFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_get_size_request"));
    static auto setRequest = reinterpret_cast<RequestFunc>(dlsym(RTLD_DEFAULT, "gtk_widget_set_size_request"));
    if (!preferredWidth || !preferredHeight || !getRequest || !setRequest)
        return false;
    // The widget's own least size, not the size the toolkit's wrapper asked for.
    int requestWidth = -1, requestHeight = -1;
    getRequest(nativeWidget, &requestWidth, &requestHeight);
    setRequest(nativeWidget, -1, -1);
    int natural = 0;
    preferredWidth(nativeWidget, &width, &natural);
    preferredHeight(nativeWidget, &height, &natural);
    setRequest(nativeWidget, requestWidth, requestHeight);
    return true;
}

}  // namespace platform
