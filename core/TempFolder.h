// The program's private temporary folder and its per-user runtime folder.
#pragma once

#include <wx/string.h>

#include <string>

// The temporary folder of this user ("QuEditor_tmp-<user name>" below $TMPDIR or /tmp),
// ending with "/". Created with mode 0700 when missing; refused (empty result and
// one message) when it is a symbolic link, someone else's or not a folder.
wxString GetTagsTempFolder();

// "$" + a hash of the whole path + "-": the start of the names of a document's
// scratch files, distinct for files of one name in different folders.
wxString GetTempNamePrefix(const wxString& documentPath);
// The temporary folder + GetTempNamePrefix + the file name of `documentPath`;
// empty when there is no temporary folder.
wxString GetTempCopyPath(const wxString& documentPath);

// Creates a new file in the temporary folder (never over an existing name).
bool CreateTempFileExclusive(const wxString& path, const std::string& bytes, wxString* error = nullptr);

// A private per-user folder for the instances' socket and locks:
// $XDG_RUNTIME_DIR/quillet-editor, or a per-user folder below the temporary base.
// Empty when none can be had safely.
wxString GetRuntimeFolder();
// The per-user folder below the temporary base ($TMPDIR or /tmp) that stands in
// for the runtime folder: "quillet-editor-<user id>". Made private when `create`;
// empty when it cannot be had safely (or, without `create`, is not there).
wxString GetUserTempFolder(bool create = true);
// The same below /var/tmp, which the system keeps across a reboot (and which
// QUILLET_VAR_TMP names instead when set, for a sandbox):
// "/var/tmp/quillet-editor-<user id>", private. Empty as above.
wxString GetLastingTempFolder(bool create = true);

// Every running instance registers at start-up; at exit the temporary folder is
// emptied only by the last instance that still runs.
void RegisterRunningInstance();
// Empties the temporary folder (the folder stays) when no other registered
// instance runs; returns true when it was emptied. The copies that in-place saves
// left when they were interrupted stay.
bool EmptyTempFolderIfLastInstance();

// An in-place save keeps a copy of the file in the user's state folder
// (platform::StateFolder) until it has written the file whole. Each copy left by a
// save that was interrupted (the editor was killed) is offered back: "Restore"
// writes it back over the file, "Keep" leaves it where it is, named in the
// question, and it is not offered again. Copies that earlier versions kept in the
// temporary folder are offered too. The temporary files that interrupted writes
// left beside their files (saves, exports, downloads) are removed.
void OfferInterruptedWrites();
