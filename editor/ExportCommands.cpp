#include "editor/ExportCommands.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "component/ScintillaCtrl.h"
#include "editor/DocEnumeration.h"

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
    wxFileDialog dialog(parent, wxFileSelectorPromptStr, folder, name + info.extension, info.filter,
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return;
    wxString path = dialog.GetPath();
    // As the default extension of a save dialog: added when the name has none.
    if (wxFileName(path).GetExt().empty()) path += info.extension;
    ExportAndReport(ctrl, format, path);
}

bool ExportAndReport(CScintillaCtrl& ctrl, ExportFormat format, const wxString& path) {
    std::string error;
    if (exporter::ExportToFile(ctrl, format, path.utf8_string(), &error)) return true;
    wxString text = GetExportCommandInfo(format).failureText;
    if (!error.empty()) text += "\n\n" + wxString::FromUTF8(error);
    GetMessageBox().Report(text, wxICON_ERROR);
    return false;
}

}  // namespace editor
