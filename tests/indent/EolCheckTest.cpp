// The end-of-line check of an editor view over its file on disk.
#include "tests/view/ViewFixture.h"

#include <cstdio>

namespace {

enum : int { kSetEOLMode = 2031, kGetEOLMode = 2030 };

using EolCheckTest = viewtest::ViewTest;

TEST_F(EolCheckTest, DetectsAgainOnlyForAnExistingTextFile) {
    CQuilletEditorView* view = Open("unix.txt", "a\nb\nc\n");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Send(view, kGetEOLMode), 2);

    Send(view, kSetEOLMode, 0);
    view->CheckEolMode();
    EXPECT_EQ(Send(view, kGetEOLMode), 2);

    // The file on disk turned binary: the mode stays as it is.
    WriteFile("unix.txt", std::string("a\nb\x01\n", 5));
    Send(view, kSetEOLMode, 0);
    view->CheckEolMode();
    EXPECT_EQ(Send(view, kGetEOLMode), 0);

    // The file is gone.
    std::remove(Path("unix.txt").c_str());
    view->CheckEolMode();
    EXPECT_EQ(Send(view, kGetEOLMode), 0);
}

}  // namespace
