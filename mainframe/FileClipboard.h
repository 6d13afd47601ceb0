// File lists on the clipboard: a URI list, which every program reads, plus the
// GNOME "copied files" marker that tells the desktop file managers whether the
// files were copied or cut.
#pragma once

#include <wx/string.h>

#include <vector>

// Replaces the clipboard's contents with `paths`, marked as cut or copied. False
// when the clipboard could not be opened or refused the data.
bool PutFilesOnClipboard(const std::vector<wxString>& paths, bool cut);

// True when the clipboard holds a file list.
bool ClipboardHasFiles();

// The clipboard's file list; `cut` is set when the desktop marker says the files
// were cut. False when the clipboard holds no file list (the clipboard is left
// as it is).
bool ReadFilesFromClipboard(std::vector<wxString>& paths, bool* cut = nullptr);

// Empties the clipboard.
void ClearClipboard();
