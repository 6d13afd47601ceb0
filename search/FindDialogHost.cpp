/*
 * Keeps the one installed find-dialog host, which is null until SetFindDialogHost is called.
 */
#include "search/FindDialogHost.h"

namespace {
IFindDialogHost* s_host = nullptr;
}

IFindDialogHost* GetFindDialogHost() { return s_host; }
void SetFindDialogHost(IFindDialogHost* host) { s_host = host; }
