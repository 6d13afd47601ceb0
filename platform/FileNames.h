// Local file names as the system has them: bytes. A name that is valid UTF-8 is
// held as that text; each byte of one that is not part of a valid UTF-8
// character (a Latin-1 "caf\xe9.txt", an overlong form, an encoded surrogate, a
// value above U+10FFFF, a cut sequence) is held as the private-use character
// U+100000 + the byte, so that the name goes back to the file system byte for
// byte. The toolkit's own file functions (wxDir, wxFileName, wxFile, the file
// dialogs) convert names the same way once the toolkit has started.
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstddef>
#include <string>

class wxDirDialog;
class wxFileDialog;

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

// A message of the system's bytes (an error that names a file) as it is
// shown: its text, with every byte that is no text shown as U+FFFD.
wxString DisplayText(const std::string& bytes);

// The length of the UTF-8 character at the start of `bytes` (`size` of them):
// 1-4 for the shortest form of a Unicode scalar value (U+0000-U+10FFFF less the
// surrogates), 0 when they begin with anything else.
size_t Utf8CharacterLength(const char* bytes, size_t size);

// The program's arguments after its name, as the system passed them: the
// toolkit drops an argument that is not text in the locale's character set (a
// file name in Latin-1 under a UTF-8 locale) and takes out its own options.
// `kept` is what the toolkit kept; every argument it dropped for its
// characters comes back at its place, as a path. `kept` as it is when the
// system's arguments cannot be read or do not match it.
wxArrayString RestoreDroppedArguments(const wxArrayString& kept);

// The files chosen in the file dialog `dialog` once it has closed with OK, as
// the system names them (PathFromBytes of each). The toolkit's own list holds
// an empty string, or a name it cannot give back to the system, for every
// name that is not UTF-8; these are read from the native chooser itself.
wxArrayString ChosenFilePaths(const wxFileDialog& dialog);
// The one file chosen in `dialog` (an Open or Save dialog without multiple
// choice), as ChosenFilePaths gives it; empty when there is none. A Save
// dialog's name box holds the name a file of the list is shown as: a file
// chosen there whose name is not text is that file, not a new one named as
// it is shown. The dialog took that for a new name and asked nothing about
// replacing it: `byShownName` is set true then.
wxString ChosenFilePath(const wxFileDialog& dialog, bool* byShownName = nullptr);
// Starts the Save dialog `dialog` on the file `path`: in its folder, with its
// name in the name box. A name that is not text cannot stand in the name box
// as it is: the file of that name, when there is one, is selected in the list
// (the name box shows it as the desktop shows it), else the name box holds
// its DisplayPath. ChosenFilePath gives `path` back for either.
void ProposeSavePath(wxFileDialog& dialog, const wxString& path);
// The folder chosen in the folder dialog `dialog` once it has closed with OK,
// as the system names it.
wxString ChosenFolderPath(const wxDirDialog& dialog);

// The text that names the local path `path` where it is pasted: the path
// itself when it is text a shell or a file manager takes as it is, else the
// desktop's own form of it (a file:// address with each byte that is no text
// written as %XX), which file managers, the file dialogs' location boxes and
// the desktop's tools (gio, xdg-open) take back to the same file.
wxString PathForPasting(const wxString& path);

}  // namespace platform
