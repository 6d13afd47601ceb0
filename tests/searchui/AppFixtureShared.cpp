// The application fixture of the main-frame tests, shared with this binary.
#include "tests/mainframe/AppFixture.cpp"
