/*
 * Replaces the toolkit's handling of failed assertions with a handler that writes one line to
 * standard error and aborts when the fatal switch is set. AssertionsAreFatal picks that switch;
 * HandleAssertions stores it, then installs the handler.
 */
#include "platform/Assertions.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {

namespace {

std::atomic<bool> s_fatal{false};

std::string Text(const wxString& text)
{
    // Encoded here: a message may hold what the toolkit's UTF-8 conversion
    // refuses (the very fault being told), and telling it must not fail again.
    std::string bytes;
    for (wxUniChar c : text) {
        const auto v = static_cast<std::uint32_t>(c.GetValue());
        // UTF-8 by hand: U+00E9 (0xE9) takes two bytes, 0xC0|0x03 then 0x80|0x29, giving C3 A9.
        if (v < 0x80) {
            bytes += static_cast<char>(v);
        } else if (v < 0x800) {
            bytes += static_cast<char>(0xC0 | v >> 6);
            bytes += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v < 0x10000 && (v < 0xD800 || v > 0xDFFF)) {
            bytes += static_cast<char>(0xE0 | v >> 12);
            bytes += static_cast<char>(0x80 | (v >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (v & 0x3F));
        } else if (v >= 0x10000 && v <= 0x10FFFF) {
            bytes += static_cast<char>(0xF0 | v >> 18);
            bytes += static_cast<char>(0x80 | (v >> 12 & 0x3F));
            bytes += static_cast<char>(0x80 | (v >> 6 & 0x3F));
            bytes += static_cast<char>(0x80 | (v & 0x3F));
        } else {
            // Lone surrogates and values above U+10FFFF get a fixed three-byte sequence instead.
            bytes += "\xEF\xBF\xBD";
        }
    }
    return bytes;
}

void WriteAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                    const wxString& message)
{
    // One write, so that the lines of two threads do not mix.
    std::string text = Text(file) + ":" + std::to_string(line) + ": " + Text(function) + ": assertion \"" +
                       Text(condition) + "\" failed";
    if (!message.empty())
        text += ": " + Text(message);
    text += s_fatal ? " (fatal)\n" : "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    // Aborts only after the flush above, since abort does not flush stdio buffers.
    if (s_fatal)
        std::abort();
}

}  // namespace

bool AssertionsAreFatal()
{
    // A non-empty variable overrides the build flag: "0" means not fatal, any other value fatal.
    if (const char* given = std::getenv("QUILLET_FATAL_ASSERTIONS"); given && *given)
        return std::strcmp(given, "0") != 0;
#ifdef QUILLET_FATAL_ASSERTIONS
    return true;
#else
    return false;
#endif
}

void HandleAssertions(bool fatal)
{
    s_fatal = fatal;
    // The switch is stored first, so the handler sees it from its first call.
    wxSetAssertHandler(WriteAssertion);
}

}  // namespace platform
