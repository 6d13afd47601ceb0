// What a failed assertion of the toolkit or of the program does.
//
// The toolkit's own answer is a box that asks whether to go on, where Escape
// means "Stop": the process ends at once and every unsaved text with it. In the
// editor as installed a failed assertion therefore never asks and never ends
// the program: it is written to standard error with its place and the work
// goes on. The editor of the sanitizer and fuzz builds, and every editor a test
// starts, make it fatal instead (written, then abort), so that it is still
// caught there.
#pragma once

namespace platform {

// Whether failed assertions end the program: set at build time for the
// sanitizer and fuzz builds (QUILLET_FATAL_ASSERTIONS), and by the environment
// variable QUILLET_FATAL_ASSERTIONS ("1" fatal, "0" not), which the tests set
// for every editor they start.
bool AssertionsAreFatal();

// Installs the handling of failed assertions for the whole process: each is
// written to standard error as "file:line: function: assertion "condition"
// failed: message", and with `fatal` the program then aborts. Safe to call
// before the toolkit starts; assertions of any thread go the same way.
void HandleAssertions(bool fatal);

}  // namespace platform
