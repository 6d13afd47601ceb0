// The application fixtures of the main-frame and code-assistance tests, shared
// with this binary.
#include "tests/mainframe/AppFixture.cpp"
#include "tests/assist/AssistFixture.cpp"
