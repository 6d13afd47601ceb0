/*
 * Runs external programs by turning each wxString argument into the system's byte form and handing
 * the vector to platform::RunProcess; the capture helper builds on that with merged output and a
 * time limit. The text and binary tests share one scanner that reads the file in 4096-byte blocks
 * and stops at the first control byte; only the text test looks for byte-order marks.
 * SplitCommandLine and ResolveProgramPath turn a setting's text into arguments and a program path.
 */
#include "core/Processes.h"

#include "core/Paths.h"

#include <wx/utils.h>

#include <cstdio>
#include <system_error>

#include "core/TextConvert.h"
#include "platform/FileNames.h"

namespace {

// A path or argument as the system gets it: file names in it keep their bytes.
std::string SystemText(const wxString& s) { return platform::PathBytes(s); }

// Bytes 9-13 (tab, line feed, vertical tab, form feed, carriage return) are left out, so ordinary
// text never counts as binary.
bool IsControlByte(unsigned char c) { return c <= 8 || (c >= 14 && c <= 31); }

// Scans the file from `skip` on; -1 when it cannot be opened.
int ScanForControlBytes(const wxString& path, bool handleMarks)
{
    FILE* f = std::fopen(SystemText(path).c_str(), "rb");
    if (!f)
        return -1;
    unsigned char block[4096];
    bool first = true;
    int binary = 0;
    // Returns 1 at the first control byte found, 0 once the whole file has been read without one.
    for (;;) {
        size_t n = std::fread(block, 1, sizeof block, f);
        if (n == 0)
            break;
        size_t start = 0;
        // Marks are looked for in the first block only; a UTF-16 mark ends the scan with binary
        // still 0, so its zero bytes never count.
        if (first && handleMarks) {
            if (n > 2 && block[0] == 0xEF && block[1] == 0xBB && block[2] == 0xBF) {
                start = 3;
            } else if (n >= 2 && ((block[0] == 0xFE && block[1] == 0xFF) || (block[0] == 0xFF && block[1] == 0xFE))) {
                break;  // UTF-16: text without a scan
            }
        }
        first = false;
        for (size_t i = start; i < n; ++i) {
            if (IsControlByte(block[i])) {
                binary = 1;
                break;
            }
        }
        if (binary)
            break;
    }
    std::fclose(f);
    return binary;
}

}  // namespace

platform::ProcessResult RunProgram(const std::vector<wxString>& args, const platform::ProcessOptions& options)
{
    std::vector<std::string> argv;
    argv.reserve(args.size());
    for (const wxString& a : args)
        argv.push_back(SystemText(a));
    return platform::RunProcess(argv, options);
}

wxString RunProcessAndCaptureOutput(const std::vector<wxString>& args, int timeoutMs)
{
    platform::ProcessOptions options;
    options.timeoutMs = timeoutMs;
    options.mergeErrors = true;
    platform::ProcessResult result = RunProgram(args, options);
    if (!result.started)
        return wxString();
    // Output shorter than 99 bytes is kept whole.
    std::string first = result.output.substr(0, 99);
    return Utf8BufferToCString(first.data(), first.size());
}

bool LaunchProcess(const wxString& fileOrUrl)
{
    return wxLaunchDefaultApplication(fileOrUrl);
}

// A file that cannot be opened gives -1, which is text here and not binary below.
bool IsTextFile(const wxString& path) { return ScanForControlBytes(path, true) != 1; }

bool IsBinaryFile(const wxString& path) { return ScanForControlBytes(path, false) == 1; }

// Example: `a "b c" d` gives "a", "b c" and "d"; the closing quote's index plus one skips it.
std::vector<wxString> SplitCommandLine(const wxString& text)
{
    std::vector<wxString> args;
    size_t i = 0, n = text.length();
    while (i < n) {
        while (i < n && text[i] == ' ')
            ++i;
        if (i >= n)
            break;
        size_t end;
        if (text[i] == '"') {
            ++i;
            end = text.find('"', i);
        } else {
            end = text.find(' ', i);
        }
        if (end == wxString::npos)
            end = n;
        args.push_back(text.substr(i, end - i));
        i = end + 1;
    }
    return args;
}

wxString ResolveProgramPath(const wxString& program, const wxString& baseFolder)
{
    // Example: "ctags" is returned as is; "bin/ctags" with base "/opt" becomes "/opt/bin/ctags".
    if (!program.Contains("/"))
        return program;
    return ResolveRelativePath(program, baseFolder);
}
