#include "core/Paths.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <filesystem>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "res/ResStrings.h"

namespace {

// The path as the file system sees it: its bytes.
std::filesystem::path FsPath(const wxString& path)
{
    return std::filesystem::path(platform::PathBytes(path));
}

bool IsFolder(const wxString& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(FsPath(path), ec);
}

void MakeFolders(const wxString& path)
{
    std::error_code ec;
    std::filesystem::create_directories(FsPath(path), ec);  // failures are the caller's next open's to report
}

// Splits a path like the C runtime does: folder up to and including the last
// separator, the name after it, the extension from the name's last dot.
struct PathParts {
    wxString folder;
    wxString title;
    wxString extension;
};

PathParts SplitPath(const wxString& path)
{
    PathParts parts;
    size_t sep = path.find_last_of('/');
    wxString name;
    if (sep == wxString::npos) {
        name = path;
    } else {
        parts.folder = path.substr(0, sep + 1);
        name = path.substr(sep + 1);
    }
    size_t dot = name.find_last_of('.');
    if (dot == wxString::npos) {
        parts.title = name;
    } else {
        parts.title = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

wxString WithoutTrailingSeparator(wxString path)
{
    while (path.length() > 1 && path.EndsWith("/"))
        path.RemoveLast();
    return path;
}

}  // namespace

wxString GetApplicationName()
{
    return LoadResString(IDS_APP_TITLE);
}

wxString GetPathFolder(const wxString& path) { return SplitPath(path).folder; }
wxString GetPathTitle(const wxString& path) { return SplitPath(path).title; }
wxString GetPathExtension(const wxString& path) { return SplitPath(path).extension; }

wxString GetPathFileName(const wxString& path)
{
    PathParts parts = SplitPath(path);
    return parts.title + parts.extension;
}

wxString GetExecutableFolder()
{
    // On Linux this reads /proc/self/exe.
    wxString folder = GetPathFolder(wxStandardPaths::Get().GetExecutablePath());
    // "/" for an executable in the root becomes "", so "folder + '/' + name" works.
    if (folder.EndsWith("/"))
        folder.RemoveLast();
    return folder;
}

wxString GetExecutableTitle()
{
    return GetPathTitle(wxStandardPaths::Get().GetExecutablePath());
}

wxString GetMyDocumentsAppFolder()
{
    // Only named here: an empty folder in the user's home that nothing was ever
    // saved to is clutter, so it comes into being when the user saves into it.
    wxString documents = WithoutTrailingSeparator(wxStandardPaths::Get().GetDocumentsDir());
    return (documents == "/" ? wxString() : documents) + "/" + GetApplicationName();
}

wxString GetHomeFolder()
{
    wxString home;
    if (!wxGetEnv("HOME", &home) || !home.StartsWith("/"))
        home = wxGetHomeDir();
    return WithoutTrailingSeparator(home);
}

wxString ChooseDialogFolder(const wxString& wanted, const wxString& activeDocumentFolder)
{
    if (!wanted.empty() && IsFolder(wanted))
        return WithoutTrailingSeparator(wanted);
    if (!activeDocumentFolder.empty() && IsFolder(activeDocumentFolder))
        return WithoutTrailingSeparator(activeDocumentFolder);
    return GetHomeFolder();
}

wxString GetAppDataFolder(bool create)
{
    wxString base;
    if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !base.StartsWith("/")) {
        wxString home;
        if (!wxGetEnv("HOME", &home) || home.empty())
            home = wxGetHomeDir();
        base = WithoutTrailingSeparator(home) + "/.config";
    }
    base = WithoutTrailingSeparator(base);
    wxString folder = (base == "/" ? wxString() : base) + "/" + GetApplicationName();
    // The folder holds the FTP accounts: only its owner may enter it, also when it
    // was made with wider rights before.
    if (create && !IsFolder(folder)) {
        MakeFolders(GetPathFolder(folder));
        platform::EnsurePrivateFolder(std::string(folder.utf8_str()));
    } else if (create) {
        platform::RestrictFolderToOwner(std::string(folder.utf8_str()));
    }
    return folder;
}

void RestrictAppDataFolder()
{
    const wxString folder = GetAppDataFolder(false);
    if (IsFolder(folder))
        platform::RestrictFolderToOwner(std::string(folder.utf8_str()));
}

wxString GetUserAccountsPath()
{
    return GetAppDataFolder(false) + "/user_accounts.xml";
}

wxString ResolveRelativePath(const wxString& relativePath, const wxString& baseFolder)
{
    wxString result;
    if (relativePath.StartsWith("/")) {
        result = relativePath;
    } else {
        wxString base = baseFolder;
        // A missing base counts as a folder; only an existing file is joined directly.
        bool isFile = FileExists(base) && !IsFolder(base);
        if (!isFile && !base.EndsWith("/"))
            base += "/";
        wxString rest = relativePath;
        if (rest == ".")
            rest.clear();
        else if (rest.StartsWith("./"))
            rest.erase(0, 2);
        result = base + rest;
    }
    if (result.length() > 1 && result.EndsWith("/"))
        result.RemoveLast();
    return result;
}

wxString GetNearestExistingFolder(const wxString& path)
{
    wxString current = path;
    for (;;) {
        if (current.length() > 1 && current.EndsWith("/"))
            current.RemoveLast();
        if (FileExists(current))
            return current;
        wxString folder = GetPathFolder(current);
        if (folder == current)
            return current;
        current = folder;
    }
}

bool FileExists(const wxString& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return std::filesystem::exists(FsPath(path), ec);
}

wxString GetProgramFolder()
{
    wxString folder = GetExecutableFolder();
    if (!folder.EndsWith("/"))
        folder += "/";
    return folder;
}

wxString GetTagsFilePath()
{
    return GetAppDataFolder(false) + "/tags";
}
