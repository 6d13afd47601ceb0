/*
 * Holds three process-wide pointers, each null until set; owners register through the setters,
 * setting null clears them, and nothing here owns or deletes them.
 */
#include "editor/FrameHost.h"

#include "editor/AppHost.h"

namespace {

IFrameHost* s_frameHost = nullptr;
IBookmarkPane* s_bookmarkPane = nullptr;
IAppHost* s_appHost = nullptr;

}  // namespace

IFrameHost* GetFrameHost()
{
    return s_frameHost;
}

void SetFrameHost(IFrameHost* host)
{
    s_frameHost = host;
}

IBookmarkPane* GetBookmarkPane()
{
    return s_bookmarkPane;
}

void SetBookmarkPane(IBookmarkPane* pane)
{
    s_bookmarkPane = pane;
}

IAppHost* GetAppHost()
{
    return s_appHost;
}

void SetAppHost(IAppHost* app)
{
    s_appHost = app;
}
