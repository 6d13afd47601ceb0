// The application fixture of the main-window tests, built into this binary too.
#include "tests/mainframe/AppFixture.cpp"
