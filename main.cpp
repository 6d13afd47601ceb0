// The editor executable: the application object does all the work.
#include "app/QuilletEditorApp.h"
#include "platform/Assertions.h"
#include "platform/Memory.h"

wxIMPLEMENT_APP_NO_MAIN(CQuilletEditorApp);

// The toolkit's allocator is chosen while the libraries are loaded.
QUILLET_TOOLKIT_ON_SYSTEM_ALLOCATOR

int main(int argc, char** argv)
{
    // Before the toolkit starts: its own start-up asserts too.
    platform::HandleAssertions(platform::AssertionsAreFatal());
    return wxEntry(argc, argv);
}
