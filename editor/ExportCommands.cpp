#include "editor/ExportCommands.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "component/ScintillaCtrl.h"
#include "editor/DocEnumeration.h"
#include "editor/LongOperation.h"
#include "platform/FileNames.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

namespace editor {

using exporter::ExportFormat;

const ExportCommandInfo& GetExportCommandInfo(ExportFormat format) {
    static const ExportCommandInfo rows[] = {
        {ExportFormat::Rtf, ".rtf", "Rich Text Format(*.rtf)|*.rtf", "Save as RTF failed."},
        {ExportFormat::Html, ".html", "HTML(*.html;*htm)|*.html;*.htm", "Export to HTML failed."},
        {ExportFormat::Xml, ".xml", "XML(*.xml)|*.xml", "Export to XML failed."},
    };
    for (const ExportCommandInfo& row : rows) {
        if (row.format == format) return row;
    }
    return rows[0];
}

void RunExportCommand(CScintillaCtrl& ctrl, ExportFormat format, const wxString& documentPath,
                      const wxString& documentTitle, wxWindow* parent) {
    const ExportCommandInfo& info = GetExportCommandInfo(format);
    wxString folder;
    wxString name;
    if (!documentPath.empty()) {
        folder = GetPathFolder(documentPath);
        name = GetPathTitle(documentPath);
    } else {
        folder = ChooseDialogFolder(GetAppSettings()->GetSavePath(), GetActiveDocumentFolder());
        name = GetPathTitle(documentTitle);
    }
    // The dialog leaves the overwrite question to the command: the extension is
    // added to a name typed without one, and the question must be about the file
    // that is then written.
    wxString proposed = name + info.extension;
    wxString path;
    for (;;) {
        // A name that is not text is proposed as it is shown, and taken back
        // as the document's own.
        wxFileDialog dialog(parent, wxFileSelectorPromptStr, folder, platform::DisplayPath(proposed), info.filter, wxFD_SAVE);
        if (platform::HasRawPathBytes(proposed) && !folder.empty())
            platform::ProposeSavePath(dialog, folder + "/" + proposed);
        if (dialog.ShowModal() != wxID_OK) return;
        path = CompleteExportPath(platform::ChosenFilePath(dialog), format);
        if (!wxFileName::Exists(path)) break;
        const wxString question = "\"" + platform::DisplayPath(wxFileName(path).GetFullName()) + "\" already exists.\nDo you want to replace it?";
        if (GetMessageBox().Ask(question, "Confirm Save As", wxICON_WARNING, {"&Yes", "&No"}) == 0) break;
        // No: the dialog comes back with the completed name, as the user left it.
        folder = wxFileName(path).GetPath();
        proposed = wxFileName(path).GetFullName();
    }
    ExportAndReport(ctrl, format, path);
}

wxString CompleteExportPath(const wxString& path, ExportFormat format) {
    if (!wxFileName(path).GetExt().empty()) return path;
    return path + GetExportCommandInfo(format).extension;
}

bool ExportAndReport(CScintillaCtrl& ctrl, ExportFormat format, const wxString& path) {
    std::string error;
    LongOperation progress(wxString::Format("Exporting %s...", platform::DisplayPath(wxFileName(path).GetFullName())), true);
    exporter::ExportRun run;
    run.progress = [&progress](std::uint64_t done, std::uint64_t total) { return progress.Step(done, total); };
    if (exporter::ExportToFile(ctrl, format, platform::PathBytes(path), &error, &run)) return true;
    // A cancelled export leaves the old file; there is nothing to report.
    if (run.stopped) return false;
    wxString text = GetExportCommandInfo(format).failureText;
    if (!error.empty()) text += "\n\n" + platform::DisplayText(error);
    GetMessageBox().Report(text, wxICON_ERROR);
    return false;
}

}  // namespace editor
