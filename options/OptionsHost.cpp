/*
 * Holds the one process-wide options host; it is null until SetOptionsHost installs one.
 */
#include "options/OptionsHost.h"

namespace {
IOptionsHost* s_host = nullptr;
}

IOptionsHost* GetOptionsHost()
{
    return s_host;
}

void SetOptionsHost(IOptionsHost* host)
{
    s_host = host;
}
