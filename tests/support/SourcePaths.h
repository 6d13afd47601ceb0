// Where the source tree of this build is: the test data and the helper scripts
// of the tests are read from there.
#pragma once

#include <string>

namespace qtest {

// The source tree's folder (compiled into one generated file of the build).
const char* SourceDir();

// A file or folder under tests/data.
inline std::string TestDataPath(const std::string& relative)
{
    return std::string(SourceDir()) + "/tests/data/" + relative;
}

}  // namespace qtest
