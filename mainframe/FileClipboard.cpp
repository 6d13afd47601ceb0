/*
 * Writes a file list to the clipboard and reads one back, each call holding the clipboard open
 * only while it runs. A list goes out twice, as the toolkit's file list and as a text marker, and
 * reading takes the names from the first and the cut flag from the second.
 */
#include "mainframe/FileClipboard.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/tokenzr.h>

namespace {

const char* const kGnomeFormat = "x-special/gnome-copied-files";

wxDataFormat GnomeFormat() { return wxDataFormat(kGnomeFormat); }

}  // namespace

bool PutFilesOnClipboard(const std::vector<wxString>& paths, bool cut)
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    auto* files = new wxFileDataObject;
    // The marker is "cut" or "copy" followed by one file URL per line, so two paths give three
    // lines.
    wxString marker = cut ? "cut" : "copy";
    for (const wxString& path : paths) {
        files->AddFile(path);
        marker += "\n" + wxFileSystem::FileNameToURL(wxFileName(path));
    }
    auto* gnome = new wxCustomDataObject(GnomeFormat());
    const wxScopedCharBuffer bytes = marker.utf8_str();
    gnome->SetData(bytes.length(), bytes.data());
    auto* both = new wxDataObjectComposite;
    // The file list is added as the preferred format; the composite takes both objects over, and
    // the clipboard takes the composite.
    both->Add(files, true);
    both->Add(gnome);
    return wxTheClipboard->SetData(both);
}

bool ClipboardHasFiles()
{
    wxClipboardLocker lock;
    return !!lock && wxTheClipboard->IsSupported(wxDF_FILENAME);
}

bool ReadFilesFromClipboard(std::vector<wxString>& paths, bool* cut)
{
    paths.clear();
    if (cut)
        *cut = false;
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_FILENAME))
        return false;
    wxFileDataObject files;
    if (!wxTheClipboard->GetData(files))
        return false;
    for (const wxString& path : files.GetFilenames())
        paths.push_back(path);
    // The marker is read only when the caller asks about cutting; only a first line reading "cut"
    // once trimmed sets the flag, and a missing marker or any other word leaves it false.
    if (cut && wxTheClipboard->IsSupported(GnomeFormat())) {
        wxCustomDataObject gnome(GnomeFormat());
        if (wxTheClipboard->GetData(gnome) && gnome.GetSize() > 0) {
            wxString text = wxString::FromUTF8(static_cast<const char*>(gnome.GetData()), gnome.GetSize());
            *cut = text.BeforeFirst('\n').Trim() == "cut";
        }
    }
    return !paths.empty();
}

void ClearClipboard()
{
    wxClipboardLocker lock;
    if (!!lock)
        wxTheClipboard->Clear();
}
