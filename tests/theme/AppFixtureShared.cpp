#include "tests/mainframe/AppFixture.cpp"
