#include "editor/QuilletEditorView.h"

#include "editor/ExportCommands.h"
#include "editor/PrintDocument.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/ViewBookmarks.h"
#include "core/CommandIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CQuilletEditorView, TovView);

CQuilletEditorView::CQuilletEditorView() {
    // File > Export, printing and Copy to RTF: one handler per command.
    auto exportAs = [this](exporter::ExportFormat format) {
        return [this, format](wxCommandEvent&) {
            editor::RunExportCommand(GetCtrl(), format, GetDocument()->GetFilename(),
                                     GetDocument()->GetUserReadableName());
        };
    };
    Bind(wxEVT_MENU, exportAs(exporter::ExportFormat::Rtf), cmd::ID_EXPORT_RTF);
    Bind(wxEVT_MENU, exportAs(exporter::ExportFormat::Html), cmd::ID_EXPORT_HTML);
    Bind(wxEVT_MENU, exportAs(exporter::ExportFormat::Xml), cmd::ID_EXPORT_XML);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        editor::RunPrint(GetCtrl(), GetDocument()->GetUserReadableName(), GetDocument()->GetFilename(), GetFrame());
    }, cmd::ID_FILE_PRINT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        editor::RunPrintPreview(GetCtrl(), GetDocument()->GetUserReadableName(), GetDocument()->GetFilename(),
                                wxTheApp->GetTopWindow());
    }, cmd::ID_FILE_PRINT_PREVIEW);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { GetCtrl().SendMessage(SCI_COPYRTF); }, cmd::ID_COPY_RTF);
    BindLanguageCommands();
    BindCodeAssistance();
}
CQuilletEditorView::~CQuilletEditorView() { editor::ReleaseBookmarks(*this); }

CQuilletEditorDoc* CQuilletEditorView::GetQuilletDoc() const { return wxDynamicCast(GetDocument(), CQuilletEditorDoc); }
