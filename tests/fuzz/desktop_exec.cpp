// The program's path written into the desktop entry's Exec line: read back as the
// desktop reads it (the key file's escapes, then the Exec line's quoting and its
// "%%"), it must name the same program; a path the entry cannot carry is refused
// and nothing is written.
#include "core/DesktopAssociations.h"
#include "core/KeyFile.h"
#include "core/TextConvert.h"
#include "platform/AtomicFile.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SilentMessageBox.h"

#include <wx/log.h>

namespace {

// The key file's escapes of a string value.
std::string Unescape(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            out += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == '\\' ? '\\' : '?';
        } else {
            out += value[i];
        }
    }
    return out;
}

// The first argument of an Exec line, which must be quoted; false when the line
// is not well formed.
bool FirstArgument(const std::string& exec, std::string& argument, std::string& rest)
{
    if (exec.empty() || exec[0] != '"')
        return false;
    argument.clear();
    for (size_t i = 1; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == '"') {
            rest = exec.substr(i + 1);
            return true;
        }
        if (c == '\\') {
            if (i + 1 >= exec.size() || std::string("\"`$\\").find(exec[i + 1]) == std::string::npos)
                return false;
            argument += exec[++i];
        } else if (c == '%') {
            // Inside quotes only "%%" is allowed: a field code there is an error.
            if (i + 1 >= exec.size() || exec[i + 1] != '%')
                return false;
            argument += exec[++i];
        } else if (c == '`' || c == '$') {
            return false;  // reserved characters must be escaped
        } else {
            argument += c;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::StartWx();
    wxLog::EnableLogging(false);
    fuzz::InstallSilentMessageBox();
    fuzz::Sandbox();
    const wxString program = "/" + Utf8ToCString(fuzz::Bytes(data, size).c_str());
    const std::string path = CStringToUtf8(program);
    DesktopAssociations associations(program);
    const std::string entryPath = DesktopAssociations::DesktopEntryPath().utf8_string();
    std::remove(entryPath.c_str());

    const bool written = associations.RegisterShellOpenWith(true, false);
    if (!FitsDesktopEntryLine(path)) {
        FUZZ_CHECK(!written);
        FUZZ_CHECK(std::fopen(entryPath.c_str(), "rb") == nullptr);
        return 0;
    }
    FUZZ_CHECK(written);
    std::string text;
    FUZZ_CHECK(platform::ReadWholeFile(entryPath, text));
    KeyFile entry;
    entry.Parse(text);
    const std::optional<std::string> exec = entry.Get("Desktop Entry", "Exec");
    FUZZ_CHECK(exec.has_value());
    std::string argument, rest;
    FUZZ_CHECK(FirstArgument(Unescape(*exec), argument, rest));
    FUZZ_CHECK(argument == path);
    FUZZ_CHECK(rest == " %F");
    FUZZ_CHECK(associations.IsShellOpenWithRegistered());
    return 0;
}
