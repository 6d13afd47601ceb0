/*
 * Checks that the sandbox redirects HOME and that a hidden editor component works.
 */
#include "tests/support/TestSupport.h"

#include <cstdlib>

class Smoke : public qtest::SandboxTest {};

TEST_F(Smoke, SandboxAndComponent) {
    EXPECT_EQ(std::string(getenv("HOME")), Path("home"));
    qtest::HiddenStc h;
    h.Stc()->SetText("hello");
    EXPECT_EQ(h.Stc()->GetLength(), 5);
}
