// Running external programs, the text-or-binary test of files, the background
// folder copy and the splitting of a command-line text.
#pragma once

#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Process.h"

// Runs a program from an argument vector (args[0] is the program; a name without
// "/" is looked up in PATH). Nothing passes through a shell: blanks, quotes and
// ";" in an argument reach the program unchanged. Waits for it to end, at most
// `options.timeoutMs`; a program still running then is killed.
platform::ProcessResult RunProgram(const std::vector<wxString>& args, const platform::ProcessOptions& options = {});

// Runs the program with standard output and standard error together and returns
// the first 99 bytes they wrote, decoded from UTF-8; empty when it wrote nothing
// or could not start. The program runs to its end (or the time limit), so its
// later output never finds a closed pipe.
wxString RunProcessAndCaptureOutput(const std::vector<wxString>& args, int timeoutMs = 60000);

// The program a setting names: a bare name ("ctags") is left for the search on
// PATH; a path is taken relative to `baseFolder` when it is not absolute.
wxString ResolveProgramPath(const wxString& program, const wxString& baseFolder);

// Opens a file or URL with the desktop's default program; true when one started.
bool LaunchProcess(const wxString& fileOrUrl);

// Text test: a UTF-16 byte-order mark makes the file text at once; otherwise
// (after a UTF-8 mark) any byte 0-8 or 14-31 anywhere makes it binary. A file that
// cannot be read counts as text.
bool IsTextFile(const wxString& path);
// True when the file holds a byte 0-8 or 14-31 (no byte-order-mark handling); a
// file that cannot be read is not binary.
bool IsBinaryFile(const wxString& path);

// Splits at blanks; an argument that begins with a double quote runs to the next
// double quote (quotes dropped). Quotes inside an unquoted argument stay.
std::vector<wxString> SplitCommandLine(const wxString& text);

