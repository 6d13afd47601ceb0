/*
 * Builds the editor view by binding its menu commands in the constructor. The three export
 * formats, print, print preview, Copy to RTF, comment, uncomment and reformat each get a handler
 * that passes the view's control and document details to a free function in the editor namespace.
 * Comment and uncomment look up the comment strings of the view's current language each time they
 * run, so a language change needs no new binding. Language and code-assistance commands are bound
 * last through helpers, and the destructor releases the view's bookmarks.
 */
#include "editor/QuilletEditorView.h"

#include "core/MessageBoxes.h"
#include "core/AppSettings.h"
#include "editor/CommentCommands.h"
#include "editor/ExportCommands.h"
#include "editor/PrintDocument.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/ReformatView.h"
#include "editor/ViewBookmarks.h"
#include "core/CommandIds.h"

wxIMPLEMENT_DYNAMIC_CLASS(CQuilletEditorView, TovView);

CQuilletEditorView::CQuilletEditorView() {
    // File > Export, printing and Copy to RTF: one handler per command.
    auto exportAs = [this](exporter::ExportFormat format) {
        // The returned handler captures the format by value, so each of the three export bindings
        // below keeps its own format.
        return [this, format](wxCommandEvent&) {
            editor::RunExportCommand(GetCtrl(), format, GetDocument()->GetFilename(),
                                     GetDocument()->GetUserReadableName(), GetDialogParent());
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
                                GetDialogParent());
    }, cmd::ID_FILE_PRINT_PREVIEW);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { CopyToRtf(); }, cmd::ID_COPY_RTF);
    // Format > Comment, Uncomment and Reformat.
    auto commentStrings = [this]() {
        CAppSettings* settings = GetAppSettings();
        // With no settings, or no record for the language, the default-constructed comment strings
        // are used.
        const ScintillaLexer* record = settings ? settings->GetLexer(m_languageId) : nullptr;
        return record ? editor::CommentStringsOf(*record) : editor::CommentStrings();
    };
    Bind(wxEVT_MENU, [this, commentStrings](wxCommandEvent&) {
        // Nothing happens while the view has no control.
        if (GetStc()) editor::OnComment(GetCtrl(), commentStrings());
    }, cmd::ID_COMMENT);
    Bind(wxEVT_MENU, [this, commentStrings](wxCommandEvent&) {
        if (GetStc()) editor::OnUncomment(GetCtrl(), commentStrings());
    }, cmd::ID_UNCOMMENT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        CAppSettings* settings = GetAppSettings();
        // Reformat needs both a control and the settings, which supply its options.
        if (!GetStc() || !settings) return;
        // The host gets a callback into ReIndent, so the reformat code can re-indent line ranges
        // of this view without knowing the view type.
        editor::TovViewReformatHost host(*this, [this](int first, int last, bool above, bool blank) {
            ReIndent(first, last, above, blank);
        });
        editor::OnReformat(host, editor::ReformatOptions::FromSettings(*settings));
    }, cmd::ID_REFORMAT);
    BindLanguageCommands();
    BindCodeAssistance();
}
CQuilletEditorView::~CQuilletEditorView() { editor::ReleaseBookmarks(*this); }

// Null when there is no document or it is not a CQuilletEditorDoc; callers must check.
CQuilletEditorDoc* CQuilletEditorView::GetQuilletDoc() const { return wxDynamicCast(GetDocument(), CQuilletEditorDoc); }
