// The editor executable: the application object does all the work.
#include "app/QuilletEditorApp.h"
#include "platform/Memory.h"

wxIMPLEMENT_APP_NO_MAIN(CQuilletEditorApp);

int main(int argc, char** argv)
{
    // Before anything else: the toolkit's allocator is chosen when the program
    // is loaded.
    platform::UseSystemAllocatorEverywhere(argv);
    return wxEntry(argc, argv);
}
