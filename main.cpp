// The editor executable: the application object does all the work.
#include "app/QuilletEditorApp.h"

wxIMPLEMENT_APP(CQuilletEditorApp);
