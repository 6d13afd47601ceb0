/*
 * Runs the configuration dialog on the DlgWizard2 frame. Create builds every option page, records
 * it in m_optionPages in tree order and shows the start page. SaveSettings collects every page
 * into one "options" XML element and writes it, and OK and Apply both go through it. Import loads
 * a chosen file into the live settings and reloads the pages, after taking a snapshot on the first
 * import of a run. Cancel restores that snapshot when an import happened; Export copies the
 * settings file on disk to a chosen path.
 */
#include "options/DlgOptions.h"
#include "options/OptionsDialogEntry.h"

#include "controls/SmallDialogs.h"
#include "core/AppSettings.h"
#include "core/FileAssociationManager.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/SettingsSnapshot.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"
#include "options/DlgOptionsAppearance.h"
#include "options/DlgOptionsCtagsFtp.h"
#include "options/DlgOptionsEditorGeneral.h"
#include "options/DlgOptionsEditorPages.h"
#include "options/DlgOptionsFileAssociation.h"
#include "options/DlgOptionsPrintHeaderFooter.h"
#include "options/DlgOptionsSystem.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>

#include <tinyxml.h>

namespace {


// A function-local static, created on first use and kept for the rest of the run; while it is
// empty the real file dialogs are used.
DlgOptions::FileChooser& Chooser()
{
    static DlgOptions::FileChooser chooser;
    return chooser;
}

// Export proposes "settings.xml" with an overwrite prompt, and Import accepts any existing file;
// both give an empty string when cancelled.
wxString ChooseFile(wxWindow* parent, bool save, const wxString& folder)
{
    if (Chooser())
        return Chooser()(save, folder);
    if (save) {
        wxFileDialog dialog(parent, "Export", folder, "settings.xml", "XML document(*.xml)|*.xml",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        return ChooseSavePath(dialog);
    }
    wxFileDialog dialog(parent, "Import", folder, "settings.xml", "(*.*)|*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return dialog.ShowModal() == wxID_OK ? platform::ChosenFilePath(dialog) : wxString();
}

}  // namespace


void DlgOptions::SetFileChooser(FileChooser chooser)
{
    // An empty function puts the real dialogs back, since ChooseFile tests the chooser before
    // calling it.
    Chooser() = std::move(chooser);
}

DlgOptions::DlgOptions()
{
    SetHelpTopic("OptionsSettings.html");
}

// The pages are child windows: they go with the dialog.
DlgOptions::~DlgOptions() = default;

bool DlgOptions::Create(wxWindow* parent)
{
    // The tree and the reload and restore buttons are placed after the base Create succeeds, and
    // the pages are added after that.
    if (!DlgWizard2::Create(parent, "Configuration"))
        return false;

    PlaceControlDlu(m_tree, 4, 4, 92, 136, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_BOTTOM);
    PlaceControlDlu(m_reload, 4, 142, 92, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_restore, 4, 158, 92, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);
    m_reload->Show();
    m_restore->Show();

    // The page tree; the pages save in this order, so it is also the order of the
    // elements inside `options`.
    wxTreeItemId system, appearance, editor, reformat, ftp;
    AddOptionPage(new DlgOptionsSystemGeneral, wxTreeItemId(), &system);
    AddOptionPage(new DlgOptionsSystemDirectories, system);
    AddOptionPage(new DlgOptionsSystemBookmark, system);
    AddOptionPage(new DlgOptionsFileAssociation, system);
    AddOptionPage(new DlgOptionsAppearanceGeneral, wxTreeItemId(), &appearance);
    AddOptionPage(new DlgOptionsAppearanceMenu, appearance);
    AddOptionPage(new DlgOptionsAppearanceToolbar, appearance);
    AddOptionPage(new DlgOptionsAppearancePane, appearance);
    AddOptionPage(new DlgOptionsAppearanceEditor, appearance);
    AddOptionPage(new DlgOptionsEditorGeneral, wxTreeItemId(), &editor);
    AddOptionPage(new DlgOptionsEditorCaret, editor);
    AddOptionPage(new DlgOptionsAutoC, editor);
    AddOptionPage(new DlgOptionsReformatGeneral, editor, &reformat);
    AddOptionPage(new DlgOptionsPrintHeaderFooter, wxTreeItemId());
    AddOptionPage(new DlgOptionsCtagsGeneral, wxTreeItemId());
    AddOptionPage(new DlgOptionsFtpGeneral, wxTreeItemId(), &ftp);
    m_tree->ExpandAll();

    SetTitle("Configuration");

    wxTreeItemId first;
    // Any other start name, empty included, falls to the System page.
    if (m_startPage.CmpNoCase("ftp") == 0)
        first = ftp;
    else if (m_startPage.CmpNoCase("reformat") == 0)
        first = reformat;
    else
        first = system;
    m_tree->SelectItem(first);
    ShowSelectedPage();

    m_export = new wxButton(this, wxID_ANY, "Export");
    m_import = new wxButton(this, wxID_ANY, "Import");
    m_export->SetFont(m_reload->GetFont());
    m_import->SetFont(m_reload->GetFont());
    PlaceControlDlu(m_export, 4, 182, 50, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);
    PlaceControlDlu(m_import, 58, 182, 50, 14, ANCHOR_LEFT | ANCHOR_BOTTOM);

    m_export->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    m_import->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnImport(); });
    m_reload->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ReloadFromSaved(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // Skip lets the usual size handling run; the pages are refitted afterwards through CallAfter,
    // when the current event has been handled.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        CallAfter([this] { FitPages(); });
    });
    return true;
}

void DlgOptions::AddOptionPage(DlgOptionsBase* page, const wxTreeItemId& parent, wxTreeItemId* item)
{
    // Each page is created at the frame rectangle before it enters the tree, and m_optionPages
    // keeps the order of these calls.
    page->Create(this, GetPageFrameRect());
    m_optionPages.push_back(page);
    wxTreeItemId added = AddPage(parent, page);
    if (item)
        *item = added;
}

int DlgOptions::DoModal(wxWindow* parent)
{
    if (!GetHandle() && !Create(parent))
        return wxID_CANCEL;
    return RunModal(*this);
}

DlgOptionsBase* DlgOptions::FindPage(const wxString& title) const
{
    for (DlgOptionsBase* page : m_optionPages) {
        // The first page with an equal title wins; an unknown title gives nullptr.
        if (page->GetTitle() == title)
            return page;
    }
    return nullptr;
}

void DlgOptions::FitPages()
{
    const wxRect rect = GetPageFrameRect();
    for (DlgWizardPane* page : m_pages)
        page->SetSize(rect);
}

void DlgOptions::ShowSelectedPage()
{
    wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk())
        return;
    DlgWizardPane* page = PageOfItem(item);
    // A tree item without a page selects its first child; an item without children leaves the
    // current page shown.
    if (!page) {
        wxTreeItemIdValue cookie;
        wxTreeItemId child = m_tree->GetFirstChild(item, cookie);
        if (child.IsOk())
            m_tree->SelectItem(child);  // runs this again
        return;
    }
    ShowPage(page);
    m_caption->SetLabel(GetCaptionText());
}

wxString DlgOptions::GetCaptionText() const
{
    wxString caption;
    const wxTreeItemId root = m_tree->GetRootItem();
    // Walks from the selection up to the root, excluding the root, prepending each text: selecting
    // Menu gives "Menu", then its parent gives "Appearance > Menu".
    for (wxTreeItemId item = m_tree->GetSelection(); item.IsOk() && item != root;
         item = m_tree->GetItemParent(item)) {
        if (!caption.empty())
            caption.Prepend(" > ");
        caption.Prepend(m_tree->GetItemText(item));
    }
    return caption;
}

DlgOptionsBase* DlgOptions::ActionPage() const
{
    // Every page in the tree comes from AddOptionPage, so the selected page is a DlgOptionsBase.
    return static_cast<DlgOptionsBase*>(SelectedPage());
}

bool DlgOptions::SaveSettings()
{
    TiXmlElement options("options");
    options.SetAttribute("version", GetSettingsVersion().utf8_string());
    // A value still in a row's edit counts as typed, on every page.
    for (DlgOptionsBase* page : m_optionPages) {
        if (!page->TakeEditorValue()) {
            ShowPage(page);
            return false;
        }
    }
    bool reapplyViews = false;
    for (DlgOptionsBase* page : m_optionPages) {
        // Asked before saving: saving makes the current values the reference values.
        if (page->AffectsEditorViews())
            reapplyViews = true;
        if (!page->SaveToXml(options)) {
            ShowPage(page);
            return false;
        }
    }
    wxString error;
    // Nothing is written unless every page saved into the element.
    if (!SaveSettingsElement(options, &error)) {
        GetMessageBox().Report(FormatSettingsWriteFailedMessage(error), wxICON_ERROR);
        return false;
    }
    // Once saved, the imported values are the saved ones: Cancel no longer restores the snapshot,
    // and the next import takes a fresh one.
    m_imported = false;
    m_beforeImport.reset();
    if (reapplyViews)
        ApplyToEditorViews();
    return true;
}

void DlgOptions::ApplyToEditorViews()
{
    CAppSettings* settings = GetAppSettings();
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        if (auto* editorView = wxDynamicCast(view, CQuilletEditorView)) {
            editorView->ApplyEditorSettings(*settings->GetEditorSettings());
            editorView->ApplyCaretSettings();
        }
    }
}

void DlgOptions::OnOK()
{
    if (SaveSettings()) {
        SetReturnCode(wxID_OK);
        EndDialog(wxID_OK);
    }
}

void DlgOptions::Apply()
{
    // The result is not used; a refusing page has already been shown by SaveSettings.
    SaveSettings();
}

void DlgOptions::OnCancel()
{
    if (m_imported) {
        // Everything the import changed goes back, the values no page shows too.
        CAppSettings* settings = GetAppSettings();
        // Read before the restore, so the comparison below sees whether the restore changed the
        // setting.
        const bool importedContextMenu = settings->showcontextmenu;
        if (m_beforeImport)
            m_beforeImport->Restore(*settings);
        // Reading the file registered the file manager's "open with" entry anew.
        if (importedContextMenu != settings->showcontextmenu) {
            if (FileAssociationManager* manager = GetFileAssociationManager())
                manager->RegisterShellOpenWith(settings->showcontextmenu);
        }
        for (DlgOptionsBase* page : m_optionPages) {
            // Every page rereads the restored settings, not only the page on show.
            page->ResetItems();
            page->ApplySettings();
        }
        m_imported = false;
        m_beforeImport.reset();
    }
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}

void DlgOptions::RestoreDefaults()
{
    if (DlgOptionsBase* page = ActionPage())
        page->RestoreDefaults();
}

void DlgOptions::ReloadFromSaved()
{
    if (DlgOptionsBase* page = ActionPage())
        page->ReloadFromSaved();
}

void DlgOptions::OnExport()
{
    // Only the first answer saves, and a failed save does not stop the export: the file on disk is
    // copied as it stands.
    if (GetMessageBox().Ask("Save current setting?", wxString(), wxICON_INFORMATION, {"&Yes", "&No"}) == 0)
        SaveSettings();
    const wxString target = ChooseFile(this, true, GetAppSettings()->GetInitialDialogFolder(GetActiveDocumentFolder()));
    if (target.empty())
        return;
    std::string bytes;
    std::string error;
    const std::string source = platform::PathBytes(GetAppDataFolder(false) + "/settings.xml");
    // One message covers both steps, with the error of whichever step failed.
    if (!platform::ReadWholeFile(source, bytes, &error) ||
        !platform::WriteFileAtomic(platform::PathBytes(target), bytes, &error)) {
        GetMessageBox().Report(wxString::Format("The settings could not be exported.\n%s",
                                                platform::DisplayText(error)),
                               wxICON_ERROR);
    }
}

void DlgOptions::OnImport()
{
    const wxString path = ChooseFile(this, false, GetAppSettings()->GetInitialDialogFolder(GetActiveDocumentFolder()));
    if (path.empty())
        return;
    CAppSettings* settings = GetAppSettings();
    // Only the first import of a run takes the snapshot, so after several imports Cancel still
    // restores the settings from before all of them.
    if (!m_beforeImport)
        m_beforeImport = std::make_unique<CSettingsSnapshot>(*settings);
    SettingsLoadResult result = LoadSettings(settings, path, true);
    // The load's message is shown, but the pages are reloaded and the import is marked in any
    // case.
    if (!result.message.empty())
        GetMessageBox().Report(result.message);
    for (DlgOptionsBase* page : m_optionPages)
        page->LoadFromSettings();
    m_imported = true;
}

int RunOptionsDialog(wxWindow* parent, const wxString& startPage)
{
    // The dialog lives on the stack and is destroyed when the call returns.
    DlgOptions dialog;
    dialog.SetStartPage(startPage);
    return dialog.DoModal(parent);
}
