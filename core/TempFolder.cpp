#include "core/TempFolder.h"

#include <wx/utils.h>

#include <cstdint>
#include <memory>
#include <set>

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/FileSystem.h"

namespace {

wxString TempBase()
{
    wxString base;
    if (!wxGetEnv("TMPDIR", &base) || !base.StartsWith("/"))
        base = "/tmp";
    while (base.length() > 1 && base.EndsWith("/"))
        base.RemoveLast();
    return base == "/" ? wxString() : base;
}

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Each distinct failure is reported once per run; the folder is asked for often.
void ReportOnce(const wxString& text)
{
    static std::set<wxString> reported;
    if (reported.insert(text).second)
        GetMessageBox().Report(text, wxICON_ERROR);
}

std::unique_ptr<platform::InstanceLock>& InstanceLockSlot()
{
    static std::unique_ptr<platform::InstanceLock> lock;
    return lock;
}

}  // namespace

wxString GetTagsTempFolder()
{
    // Named after the user, as the documents' scratch files expect it.
    wxString folder = TempBase() + "/QuEditor_tmp-" + wxGetUserId();
    std::string error;
    if (!platform::EnsurePrivateFolder(Utf8(folder), &error)) {
        ReportOnce("Cannot use the temporary folder: " + wxString::FromUTF8(error.c_str()));
        return wxString();
    }
    return folder + "/";
}

wxString GetTempNamePrefix(const wxString& documentPath)
{
    // 64-bit FNV-1a of the whole path: files of one name in two folders get
    // scratch files of their own.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : std::string(documentPath.utf8_str())) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return wxString::Format("$%016llx-", static_cast<unsigned long long>(hash));
}

wxString GetTempCopyPath(const wxString& documentPath)
{
    wxString folder = GetTagsTempFolder();
    if (folder.empty())
        return wxString();
    return folder + GetTempNamePrefix(documentPath) + GetPathFileName(documentPath);
}

bool CreateTempFileExclusive(const wxString& path, const std::string& bytes, wxString* error)
{
    std::string text;
    bool ok = platform::CreateFileExclusive(Utf8(path), bytes, &text);
    if (!ok && error)
        *error = wxString::FromUTF8(text.c_str());
    return ok;
}

wxString GetRuntimeFolder()
{
    wxString runtime;
    wxString folder;
    if (wxGetEnv("XDG_RUNTIME_DIR", &runtime) && runtime.StartsWith("/")) {
        while (runtime.length() > 1 && runtime.EndsWith("/"))
            runtime.RemoveLast();
        folder = runtime + "/quillet-editor";
    } else {
        folder = TempBase() + "/quillet-editor-" + wxString(platform::CurrentUserId());
    }
    if (!platform::EnsurePrivateFolder(Utf8(folder)))
        return wxString();
    return folder;
}

void RegisterRunningInstance()
{
    wxString runtime = GetRuntimeFolder();
    if (runtime.empty())
        return;
    auto lock = std::make_unique<platform::InstanceLock>();
    if (lock->Acquire(Utf8(runtime + "/instances.lock")))
        InstanceLockSlot() = std::move(lock);
}

bool EmptyTempFolderIfLastInstance()
{
    auto& lock = InstanceLockSlot();
    // An instance that could not register cannot tell whether others run: it
    // leaves the shared folder alone.
    if (!lock || !lock->IsOnlyHolder())
        return false;
    wxString folder = GetTagsTempFolder();
    bool emptied = !folder.empty() && platform::RemoveFolderContents(Utf8(folder));
    lock.reset();
    return emptied;
}
