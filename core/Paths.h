// The program's folders and the splitting of paths into their parts.
//
// Paths use "/" as separator and are compared case-sensitively. Folder paths
// returned here carry no trailing separator; callers append "/" and the name.
#pragma once

#include <wx/string.h>

// The program's name ("Quillet Editor"), which names its folders.
wxString GetApplicationName();

// Folder part with its trailing "/" ("/a/b/" for "/a/b/c.txt"); empty for a bare name.
wxString GetPathFolder(const wxString& path);
// File name without folder and extension ("c" for "/a/b/c.txt").
wxString GetPathTitle(const wxString& path);
// Extension with its dot (".txt"); empty when there is none.
wxString GetPathExtension(const wxString& path);
// File name with its extension ("c.txt").
wxString GetPathFileName(const wxString& path);

// Folder of the running executable.
wxString GetExecutableFolder();
// The executable's folder with a trailing "/".
wxString GetProgramFolder();
// File name of the running executable without folder and extension.
wxString GetExecutableTitle();

// The user's documents folder + "/Quillet Editor". Not created here: it exists
// once the user has saved something into it.
wxString GetMyDocumentsAppFolder();
// The user's home folder ($HOME), without a trailing separator.
wxString GetHomeFolder();
// The folder a file dialog starts in: `wanted` when it is an existing folder,
// else the active document's folder when it exists, else the home folder.
wxString ChooseDialogFolder(const wxString& wanted, const wxString& activeDocumentFolder = wxString());
// $XDG_CONFIG_HOME (default ~/.config) + "/Quillet Editor". With `create`, the
// folder is made when missing, with mode 0700 (it holds the FTP accounts), and an
// existing one of the user's is narrowed to 0700. Read
// from the environment on every call.
wxString GetAppDataFolder(bool create = false);
// Start-up: an existing user data folder open to other users is narrowed to 0700.
void RestrictAppDataFolder();
// The tags file of the global ctags run: "<user data folder>/tags".
wxString GetTagsFilePath();
// The FTP profile store in the user data folder.
wxString GetUserAccountsPath();

// Joins a relative path to a base folder: "./" or "." markers and one leading
// separator of the relative part are dropped, ".." stays as written; an absolute
// relative path ("/...") is kept whole. A base that names an existing file gets no
// separator. A trailing separator of the result is dropped.
wxString ResolveRelativePath(const wxString& relativePath, const wxString& baseFolder);

// The path itself when it exists, else its nearest existing parent ("/" at most).
wxString GetNearestExistingFolder(const wxString& path);

// True for an existing file or folder.
bool FileExists(const wxString& path);
