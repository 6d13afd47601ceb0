// Local file names as the system has them: bytes. A name that is valid UTF-8 is
// held as that text; a byte of one that is not (a Latin-1 "caf\xe9.txt") is held
// as a private-use character, the form the toolkit's own file functions use, so
// that the name goes back to the file system byte for byte.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>

namespace platform {

// The bytes of the local path `path`, for the system's file functions.
std::string PathBytes(const wxString& path);
// The path the system's bytes name.
wxString PathFromBytes(const std::string& bytes);
// True when `path` holds bytes that are not UTF-8.
bool HasRawPathBytes(const wxString& path);
// How a path is shown to the user: itself, with every byte that was no text
// shown as the replacement character U+FFFD.
wxString DisplayPath(const wxString& path);

// The program's arguments after its name, as the system passed them: the
// toolkit drops an argument that is not text in the locale's character set (a
// file name in Latin-1 under a UTF-8 locale) and takes out its own options.
// `kept` is what the toolkit kept; every argument it dropped for its
// characters comes back at its place, as a path. `kept` as it is when the
// system's arguments cannot be read or do not match it.
wxArrayString RestoreDroppedArguments(const wxArrayString& kept);

}  // namespace platform
