/*
 * Rename, trash and delete actions for local files and for files reached through a remote
 * connection, each asking the user through the shared message box before acting and reporting
 * failures there. Local paths go to the platform layer as raw bytes and are shown through
 * DisplayPath; remote paths go to the IFtpFileConnection the caller passes. Each action returns
 * the new path or true on success, and an empty string or false when it is cancelled or fails.
 */
#include "core/FileOperations.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "res/ResStrings.h"

namespace {

// A path as the file system has it: its bytes.
std::string Bytes(const wxString& path) { return platform::PathBytes(path); }

// The confirmation box: "Delete" / "Cancel", question icon, no title.
bool ConfirmDelete(const wxString& text)
{
    // True only for the first button, Delete; any other answer gives a different index.
    return GetMessageBox().Ask(text, wxString(), wxICON_QUESTION,
                               {LoadResString(IDS_BTN_DELETE), LoadResString(IDS_BTN_CANCEL)}) == 0;
}

}  // namespace

wxString RenameFileWithDialog(const wxString& path)
{
    IMessageBox& box = GetMessageBox();
    wxString newPath;
    if (!box.AskRename(path, false, newPath))
        return wxString();
    // An unchanged name needs no rename and counts as success.
    if (newPath == path)
        return newPath;

    bool exists = false;
    std::string error;
    // The first try refuses to overwrite; when it fails because the target exists, the user may
    // confirm and the rename is repeated with overwrite on.
    bool ok = platform::RenamePath(Bytes(path), Bytes(newPath), false, &exists, &error);
    if (!ok && exists) {
        wxString question = "The file \"" + platform::DisplayPath(GetPathFileName(newPath)) + "\" already exists.\nOverwrite?";
        if (box.Ask(question, wxString(), wxICON_QUESTION,
                    {LoadResString(IDS_BTN_OVERWRITE), LoadResString(IDS_BTN_CANCEL)}) != 0)
            return wxString();
        ok = platform::RenamePath(Bytes(path), Bytes(newPath), true, nullptr, &error);
    }
    if (!ok) {
        // The platform's message is cut to 255 characters for the box.
        wxString cause = platform::DisplayText(error).Left(255);
        box.Report("Rename file failed :\n " + cause, wxICON_WARNING);
        return wxString();
    }
    return newPath;
}

bool ConfirmRecycleItems(size_t count)
{
    return ConfirmDelete(wxString::Format("Move these %zu items to the Trash?", count));
}

bool RecycleFile(const wxString& path, bool quiet)
{
    if (!quiet && !ConfirmDelete("Move file \"" + platform::DisplayPath(path) + "\" to the Trash?"))
        return false;
    if (!platform::MoveToTrash(Bytes(path))) {
        GetMessageBox().Report("Failed to delete", wxICON_WARNING);
        return false;
    }
    return true;
}

wxString RenameFtpFileWithDialog(IFtpFileConnection* connection, const wxString& remotePath)
{
    if (!connection)
        return wxString();
    IMessageBox& box = GetMessageBox();
    wxString newPath;
    if (!box.AskRename(remotePath, true, newPath))
        return wxString();
    // Names are compared without case: a change of case alone counts as no change and returns
    // empty, unlike the local rename, which returns the path.
    if (newPath.IsSameAs(remotePath, false))
        return wxString();
    // A failed lookup ends the rename without a message of its own; only an existing target is
    // reported.
    switch (connection->FindFile(newPath)) {
    case IFtpFileConnection::Lookup::Exists:
        box.Report("A file with the same name exist.", wxICON_WARNING);
        return wxString();
    case IFtpFileConnection::Lookup::Failed:
        return wxString();
    case IFtpFileConnection::Lookup::Missing:
        break;
    }
    // A failed remote rename gives an empty string with no message here.
    return connection->RenameFile(remotePath, newPath) ? newPath : wxString();
}

bool DeleteFtpFile(IFtpFileConnection* connection, const wxString& remotePath)
{
    if (!connection)
        return false;
    // Remote deletion asks every time; there is no quiet mode as with RecycleFile.
    if (!ConfirmDelete("Delete file \"" + remotePath + "\" ?"))
        return false;
    if (!connection->RemoveFile(remotePath)) {
        GetMessageBox().Report("Failed to delete", wxICON_WARNING);
        return false;
    }
    return true;
}
