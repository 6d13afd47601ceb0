// The view's File > Export commands: "As &RTF...", "As &HTML..." and "As &XML...".
//
// Each asks for a file with a save dialog (proposing the document's title, in the
// document's folder or else the default save folder), adds the command's extension
// to a name typed without one, asks before replacing the file so named (No shows
// the dialog again) and writes the whole document
// there, coloured by its current styles. A failed write is reported with the
// command's failure text and the cause.
#pragma once

#include "component/export/ExportFile.h"

#include <wx/string.h>

class CScintillaCtrl;
class wxWindow;

namespace editor {

// What each command shows and proposes.
struct ExportCommandInfo {
    exporter::ExportFormat format;
    const char* extension;     // default extension with its dot
    const char* filter;        // file-type filter of the save dialog
    const char* failureText;
};
const ExportCommandInfo& GetExportCommandInfo(exporter::ExportFormat format);

// The whole command: the save dialog, then ExportAndReport. `documentPath` is the
// document's full path, empty for a document never saved; `documentTitle` is used
// for the proposed name when there is no path. Cancel does nothing.
void RunExportCommand(CScintillaCtrl& ctrl, exporter::ExportFormat format, const wxString& documentPath,
                      const wxString& documentTitle, wxWindow* parent = nullptr);

// The file a name chosen in the dialog stands for: the command's extension is
// added to a name that has none.
wxString CompleteExportPath(const wxString& path, exporter::ExportFormat format);

// Writes the export to `path` (a full path, as the dialog returns it) as a long
// operation: progress and Cancel in the status bar, the window alive. On failure
// the command's failure text and the cause go to the message box; a cancelled
// export leaves the old file and reports nothing. Returns success.
bool ExportAndReport(CScintillaCtrl& ctrl, exporter::ExportFormat format, const wxString& path);

}  // namespace editor
