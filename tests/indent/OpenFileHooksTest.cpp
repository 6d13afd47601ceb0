// Editor views of real files: the end-of-line check over the file on disk, and
// re-indentation of a Java import block.
#include "tests/view/ViewFixture.h"

#include <cstdio>

namespace {


using EolCheckTest = viewtest::ViewTest;
using JavaReIndentTest = viewtest::ViewTest;

TEST_F(EolCheckTest, DetectsAgainOnlyForAnExistingTextFile) {
    CQuilletEditorView* view = Open("unix.txt", "a\nb\nc\n");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Send(view, SCI_GETEOLMODE), 2);

    Send(view, SCI_SETEOLMODE, 0);
    view->CheckEolMode();
    EXPECT_EQ(Send(view, SCI_GETEOLMODE), 2);

    // The file on disk turned binary: the mode stays as it is.
    WriteFile("unix.txt", std::string("a\nb\x01\n", 5));
    Send(view, SCI_SETEOLMODE, 0);
    view->CheckEolMode();
    EXPECT_EQ(Send(view, SCI_GETEOLMODE), 0);

    // The file is gone.
    std::remove(Path("unix.txt").c_str());
    view->CheckEolMode();
    EXPECT_EQ(Send(view, SCI_GETEOLMODE), 0);
}

// The lines of an import block are aligned with the block's first line, though
// the fold structure puts them one level deeper.
TEST_F(JavaReIndentTest, ImportBlockLinesStayWithTheFirstImport) {
    CQuilletEditorView* view = Open("X.java", "package p;\nimport a.B;\n    import c.D;\n        import e.F;\n"
                                              "class X {\nint y;\n}\n");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetLexer(), 89);
    view->ReIndent(0, -1, false, false);
    EXPECT_EQ(view->GetCtrl().GetTextBytes(),
              "package p;\nimport a.B;\nimport c.D;\nimport e.F;\nclass X {\n\tint y;\n}\n");
}

}  // namespace
