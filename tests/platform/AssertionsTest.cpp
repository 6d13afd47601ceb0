// A failed assertion never asks: in the editor as installed it is written to
// standard error with its place and the work goes on; where assertions are
// fatal (the tests, the sanitizer and fuzz builds) it is written and ends the
// program.
#include "platform/Assertions.h"
#include "tests/support/TestSupport.h"

#include <wx/debug.h>

#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Fails two assertions in a child process of this one, its standard error
// going to `errors`; the child's wait status. A child that goes on past both
// ends with exit code 7.
int FailAssertionsInAChild(bool fatal, const std::string& errors)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            ::_exit(126);
        ::dup2(fd, 2);
        platform::HandleAssertions(fatal);
        const int two = 2;
        wxASSERT_MSG(two + 2 == 5, "sums");
        wxString message = wxString::FromUTF8("caf\xc3\xa9 ");
        message += wxUniChar(0x110000);
        wxFAIL_MSG(message);
        ::_exit(7);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace

class AssertionsTest : public qtest::SandboxTest {};

TEST_F(AssertionsTest, AFailedAssertionIsWrittenWithItsPlaceAndEndsTheProgramOnlyWhereFatal)
{
    const std::string errors = Path("errors.txt");
    int status = FailAssertionsInAChild(false, errors);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status << ": " << ReadFile(errors);
    const std::string written = ReadFile(errors);
    EXPECT_NE(written.find("AssertionsTest.cpp:"), std::string::npos) << written;
    EXPECT_NE(written.find("FailAssertionsInAChild"), std::string::npos) << written;
    EXPECT_NE(written.find("\"two + 2 == 5\" failed: sums\n"), std::string::npos) << written;
    // A message the toolkit's UTF-8 conversion refuses is still written.
    EXPECT_NE(written.find("caf\xc3\xa9 \xEF\xBF\xBD\n"), std::string::npos) << written;

    status = FailAssertionsInAChild(true, errors);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
    EXPECT_NE(ReadFile(errors).find("\"two + 2 == 5\" failed: sums"), std::string::npos) << ReadFile(errors);
}

// The tests make every editor they start fatal; the editor as installed is not.
TEST_F(AssertionsTest, TheEnvironmentDecidesWhetherAssertionsAreFatal)
{
    const std::string given = std::getenv("QUILLET_FATAL_ASSERTIONS") ? std::getenv("QUILLET_FATAL_ASSERTIONS") : "";
    EXPECT_EQ(given, "1");
    EXPECT_TRUE(platform::AssertionsAreFatal());
    ::setenv("QUILLET_FATAL_ASSERTIONS", "0", 1);
    EXPECT_FALSE(platform::AssertionsAreFatal());
    ::setenv("QUILLET_FATAL_ASSERTIONS", given.c_str(), 1);
}
