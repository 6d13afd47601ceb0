#include "core/TempFolder.h"

#include <wx/filefn.h>
#include <wx/utils.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/FileNames.h"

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

// A path or argument as the system gets it: file names in it keep their bytes.
std::string SystemText(const wxString& s) { return platform::PathBytes(s); }

// Each distinct failure is reported once per run; the folder is asked for often.
void ReportOnce(const wxString& text)
{
    static std::set<wxString> reported;
    if (reported.insert(text).second)
        GetMessageBox().Report(text, wxICON_ERROR);
}

// Named after the user, as the documents' scratch files expect it.
wxString TempFolderPath()
{
    return TempBase() + "/QuEditor_tmp-" + wxGetUserId();
}

std::unique_ptr<platform::InstanceLock>& InstanceLockSlot()
{
    static std::unique_ptr<platform::InstanceLock> lock;
    return lock;
}

}  // namespace

wxString GetTagsTempFolder()
{
    wxString folder = TempFolderPath();
    std::string error;
    if (!platform::EnsurePrivateFolder(SystemText(folder), &error)) {
        ReportOnce("Cannot use the temporary folder: " + platform::DisplayText(error));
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
    bool ok = platform::CreateFileExclusive(SystemText(path), bytes, &text);
    if (!ok && error)
        *error = platform::DisplayText(text);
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
        return GetUserTempFolder();
    }
    if (!platform::EnsurePrivateFolder(SystemText(folder)))
        return wxString();
    return folder;
}

wxString GetUserTempFolder(bool create)
{
    const wxString folder = TempBase() + "/quillet-editor-" + wxString(platform::CurrentUserId());
    if (!create && !wxDirExists(folder))
        return wxString();
    if (!platform::EnsurePrivateFolder(SystemText(folder)))
        return wxString();
    return folder;
}

wxString GetLastingTempFolder(bool create)
{
    wxString base;
    if (!wxGetEnv("QUILLET_VAR_TMP", &base) || !base.StartsWith("/"))
        base = "/var/tmp";
    while (base.length() > 1 && base.EndsWith("/"))
        base.RemoveLast();
    if (base == "/")
        return wxString();
    const wxString folder = base + "/quillet-editor-" + wxString(platform::CurrentUserId());
    if (!create && !wxDirExists(folder))
        return wxString();
    if (!platform::EnsurePrivateFolder(SystemText(folder)))
        return wxString();
    return folder;
}

void RegisterRunningInstance()
{
    wxString runtime = GetRuntimeFolder();
    if (runtime.empty())
        return;
    auto lock = std::make_unique<platform::InstanceLock>();
    if (lock->Acquire(SystemText(runtime + "/instances.lock")))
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
    // The copies kept by in-place saves that never completed are the only copy of
    // what those files held: they stay until the user has had them back.
    bool emptied = !folder.empty() && platform::RemoveFolderContents(SystemText(folder), platform::IsInPlaceBackupName);
    lock.reset();
    return emptied;
}

void OfferInterruptedWrites()
{
    std::vector<platform::InterruptedWrite> writes;
    const std::string state = platform::StateFolder();
    if (!state.empty()) {
        platform::RemoveUnfinishedTemporaries(state);
        writes = platform::FindInterruptedWrites(state);
    }
    // Only a folder that is there already and ours can hold older copies.
    const std::string legacy = SystemText(TempFolderPath());
    if (platform::IsOwnPrivateFolder(legacy)) {
        for (platform::InterruptedWrite& write : platform::FindInterruptedWrites(legacy))
            writes.push_back(std::move(write));
    }
    for (const platform::InterruptedWrite& write : writes) {
        const wxString original = platform::DisplayText(write.original);
        const wxString backup = platform::DisplayText(write.backup);
        const wxString text = wxString::Format(
            "The editor was stopped while it was saving \"%s\", so the file may be incomplete.\n"
            "What it held before that save is kept in \"%s\".\n\n"
            "Put that content back into the file?",
            original, backup);
        const int answer = GetMessageBox().Ask(text, wxString(), wxICON_WARNING, {"Restore", "Keep"});
        if (answer == 0) {
            std::string error;
            if (!platform::RestoreInterruptedWrite(write, &error))
                GetMessageBox().Report(wxString::Format("\"%s\" could not be put back: %s\n\nThe copy stays in \"%s\".",
                                                        original, platform::DisplayText(error), backup),
                                       wxICON_ERROR);
        } else if (answer == 1) {
            platform::KeepInterruptedWrite(write);
        }
    }
}
