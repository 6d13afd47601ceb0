#include "app/QuilletEditorApp.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "core/FileAssociationManager.h"
#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "app/SaveModified.h"
#include "app/SessionHistory.h"
#include "app/SingleInstance.h"
#include "core/TempFolder.h"
#include "component/export/ExportFile.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "languages/TagsFileCache.h"
#include "core/CommandIds.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PanOpenedDoc.h"

#include <wx/aboutdlg.h>
#include <wx/dir.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <cstdint>

const char* const kAppName = "Quillet Editor";
const char* const kAppShortName = "QuEditor";
const char* const kAppVersion = "2.5.2";
const char* const kRegistryKey = "Ortolan";

namespace {

CQuilletEditorApp* s_app = nullptr;

// The template string of the one document template: filter, title and names.
const char* const kTemplateFilter = "Text File (*.*)";
const char* const kTemplateDocName = "QuilletEditor Document";
const char* const kTemplateViewName = "QuilletEditor.Document";

const char* const kOwnRecentSection = "My Recent Files";
const char* const kFrameworkRecentSection = "Recent File List";
const int kOwnRecentCount = 16;

// The document manager: its recent-file list takes its size from the settings.
class CQuilletDocManager : public wxDocManager {
public:
    wxFileHistory* OnCreateFileHistory() override
    {
        int n = GetAppSettings()->recentFileNum;
        return new wxFileHistory(static_cast<size_t>(n > 0 ? n : 1));
    }
};

void LoadHistoryList(wxConfigBase* config, const char* section, wxFileHistory& history)
{
    // Entries "File1" (most recent) to "FileN"; added oldest first so the order holds.
    std::vector<wxString> paths;
    for (size_t i = 1; i <= static_cast<size_t>(history.GetMaxFiles()); ++i) {
        wxString value;
        if (!config->Read(wxString::Format("/%s/File%zu", section, i), &value) || value.empty())
            break;
        paths.push_back(value);
    }
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        history.AddFileToHistory(*it);
}

void SaveHistoryList(wxConfigBase* config, const char* section, const wxFileHistory& history)
{
    config->DeleteGroup(wxString("/") + section);
    for (size_t i = 0; i < history.GetCount(); ++i)
        config->Write(wxString::Format("/%s/File%zu", section, i + 1), history.GetHistoryFile(i));
}

}  // namespace

CQuilletEditorApp* GetQuilletApp()
{
    return s_app;
}

// ---------------------------------------------------------------------------
// Command line

void CCustomCommandLineInfo::ParseParam(const wxString& param, bool, bool)
{
    m_params.push_back(param);
}

void CCustomCommandLineInfo::Parse(const wxArrayString& args)
{
    for (size_t i = 0; i < args.size(); ++i) {
        wxString param = args[i];
        bool isFlag = param.StartsWith("-");
        if (isFlag)
            param.Remove(0, 1);
        ParseParam(param, isFlag, i + 1 == args.size());
    }
}

// ---------------------------------------------------------------------------
// Life of the application

CQuilletEditorApp::CQuilletEditorApp()
{
    s_app = this;
    SetAppHost(this);
    Bind(wxEVT_IDLE, &CQuilletEditorApp::OnIdleEvent, this);
}

CQuilletEditorApp::~CQuilletEditorApp()
{
    if (s_app == this)
        s_app = nullptr;
    if (GetAppHost() == this)
        SetAppHost(nullptr);
}

bool CQuilletEditorApp::OnInit()
{
    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    SetCommandLine(args);
    SetAppName(kAppName);
    SetVendorName(kRegistryKey);
    return InitInstance();
}

int CQuilletEditorApp::OnExit()
{
    return ExitInstance();
}

void CQuilletEditorApp::SetDocumentClasses(wxClassInfo* docClass, wxClassInfo* viewClass)
{
    m_docClass = docClass;
    m_viewClass = viewClass;
}

void CQuilletEditorApp::OpenRegistry()
{
    // The equivalent of the registry key Software\Ortolan\Quillet Editor: one
    // configuration file in the user data folder.
    wxString path = GetAppDataFolder(false) + "/" + kRegistryKey + ".conf";
    m_config = std::make_unique<wxFileConfig>(kAppName, kRegistryKey, path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    m_previousConfig = wxConfigBase::Set(m_config.get());
}

bool CQuilletEditorApp::InitInstance()
{
    m_startupCompleted = false;
    m_exited = false;

    // Registry key.
    OpenRegistry();

    // The editing component's export and copy-as-RTF messages.
    exporter::InstallComponentHandlers();

    // The one document template: document, tab frame and view.
    m_docManager = new CQuilletDocManager;
    if (!m_docClass || !m_viewClass) {
        m_docClass = wxCLASSINFO(CQuilletEditorDoc);
        m_viewClass = wxCLASSINFO(CQuilletEditorView);
    }
    m_docTemplate = new wxDocTemplate(m_docManager, kTemplateFilter, "*", wxString(), wxString(),
                                      kTemplateDocName, kTemplateViewName, m_docClass, m_viewClass);

    // Settings.
    CAppSettings* settings = GetAppSettings();
    InstallDesktopFileAssociations();
    LoadSettings(settings);

    FileAssociationManager* associations = GetFileAssociationManager();
    associations->SetProgId(wxString(kAppShortName) + ".File");
    associations->SetDescription("Quillet Editor File");

    // The main frame.
    m_mainFrame = new CMainFrame;
    if (!m_mainFrame->LoadFrame(m_docManager)) {
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
        return false;
    }
    SetTopWindow(m_mainFrame);

    m_cmdInfo = CCustomCommandLineInfo();
    m_cmdInfo.Parse(m_args);

    if (settings->singleInstance && HandOverToRunningInstance()) {
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
        return false;
    }

    // The splash window (showSplashScreen) joins here with the small dialogs.

    ApplyWindowPlacement();

    CopyDefaultUserFiles();
    LoadLanguageData();
    m_mainFrame->BuildLanguageList();

    m_mainFrame->Show();
    m_mainFrame->Update();

    LoadHistory();

    for (const wxString& param : m_cmdInfo.m_params) {
        if (!wxString(param).Trim(true).Trim(false).empty())
            OpenDocumentFile(param);
    }

    LoadRecentFileLists();

    if (GetActiveChildDocument() == nullptr && settings->openblankdoc) {
        NewDocument();
        if (m_mainFrame->m_panOpenedDoc)
            m_mainFrame->m_panOpenedDoc->RebuildList();
    }

    RegisterRunningInstance();
    m_startupCompleted = true;
    return true;
}

int CQuilletEditorApp::ExitInstance()
{
    if (m_exited)
        return 0;
    m_exited = true;

    CAppSettings* settings = GetAppSettings();
    wxString error;
    if (!settings->SaveViewSettings(&error))
        wxLogWarning("%s", error);

    if (m_config) {
        if (m_recentFiles) {
            SaveRecentFileLists();
            m_recentFiles.reset();
        }
        m_config->Flush();
    }

    m_singleInstance.reset();

    // The temporary folder is shared by every running instance: only one whose
    // start-up completed empties it, and only when no other instance still runs.
    if (m_startupCompleted)
        EmptyTempFolderIfLastInstance();

    DestroyProjectTagsRef();
    FreeAppSettings();

    if (m_docManager) {
        m_docManager->CloseDocuments(true);
        delete m_docManager;  // deletes the template too
        m_docManager = nullptr;
        m_docTemplate = nullptr;
    }
    if (m_config) {
        wxConfigBase::Set(m_previousConfig);
        m_config.reset();
        m_previousConfig = nullptr;
    }
    m_mainFrame = nullptr;
    return 0;
}

bool CQuilletEditorApp::HandOverToRunningInstance()
{
    m_singleInstance = std::make_unique<SingleInstance>();
    if (m_singleInstance->Start(m_cmdInfo.m_params) == SingleInstance::Outcome::HandedOver) {
        m_singleInstance.reset();
        return true;
    }
    CMainFrame* frame = m_mainFrame;
    m_singleInstance->SetReceiver([this](const wxString& path) { OpenDocumentFile(path); },
                                  [frame] {
                                      if (::GetMainFrame() == frame) {
                                          frame->Restore();
                                          frame->Raise();
                                      }
                                  });
    return false;
}

void CQuilletEditorApp::ApplyWindowPlacement()
{
    const WindowPlacement& placement = GetAppSettings()->startupWindowPlacement;
    const auto& r = placement.rcNormalPosition;
    if (r.right > r.left && r.bottom > r.top)
        m_mainFrame->SetSize(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // SW_SHOWMAXIMIZED
    if (placement.showCmd == 3)
        m_mainFrame->Maximize(true);
    m_mainFrame->Show();
}

void CQuilletEditorApp::CopyDefaultUserFiles()
{
    for (const char* name : {"keywords.xml", "snippet.xml"}) {
        wxString target = GetAppDataFolder(false) + "/" + name;
        if (wxFileExists(target))
            continue;
        wxString source = GetProgramFolder() + name;
        if (!wxFileExists(source))
            continue;
        GetAppDataFolder(true);
        // A failed copy is not an error: the loaders read the program folder.
        wxCopyFile(source, target, false);
    }
}

void CQuilletEditorApp::LoadLanguageData()
{
    LoadLexerStyles(false, nullptr);
    LoadLexerStyles(true, nullptr);
    LoadSnippets(false);
    LoadKeywords();
}

void CQuilletEditorApp::LoadRecentFileLists()
{
    m_recentFiles = std::make_unique<wxFileHistory>(kOwnRecentCount, cmd::ID_FILE_MRU_FIRST);
    LoadHistoryList(m_config.get(), kOwnRecentSection, *m_recentFiles);
    if (wxFileHistory* history = m_docManager->GetFileHistory())
        LoadHistoryList(m_config.get(), kFrameworkRecentSection, *history);
}

void CQuilletEditorApp::SaveRecentFileLists()
{
    SaveHistoryList(m_config.get(), kOwnRecentSection, *m_recentFiles);
    if (m_docManager) {
        if (wxFileHistory* history = m_docManager->GetFileHistory())
            SaveHistoryList(m_config.get(), kFrameworkRecentSection, *history);
    }
}

void CQuilletEditorApp::RemoveRecentFile(const wxString& path)
{
    if (!m_recentFiles)
        return;
    for (size_t i = 0; i < m_recentFiles->GetCount(); ++i) {
        if (m_recentFiles->GetHistoryFile(i) == path) {
            m_recentFiles->RemoveFileFromHistory(i);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Opening documents

wxDocument* CQuilletEditorApp::OpenDocumentFile(const wxString& path)
{
    if (m_mainFrame && m_mainFrame->m_panOpenedDoc) {
        if (wxDocument* open = m_mainFrame->m_panOpenedDoc->FindDocument(path, true))
            return open;
    }

    wxFileName name(path);
    const bool exists = name.FileExists();
    if (exists) {
        const std::int64_t limit = static_cast<std::int64_t>(GetAppSettings()->openFileSizeLimit) * 1024;
        const wxULongLong size = name.GetSize();
        if (size != wxInvalidSize && static_cast<std::int64_t>(size.GetValue()) > limit) {
            wxString question = wxString::Format("%s file size is larger than %d kbyte ,\r\nContinue to Open?", path,
                                                 GetAppSettings()->openFileSizeLimit);
            if (GetMessageBox().Ask(question, wxString(), wxICON_QUESTION, {"&Yes", "&No"}) != 0)
                return nullptr;
        }
    }

    wxDocument* doc = nullptr;
    if (exists && m_docManager)
        doc = m_docManager->CreateDocument(path, wxDOC_SILENT);

    // A file taken as binary data at load shows in the hex view.
    if (auto* tovDoc = wxDynamicCast(doc, TovDoc); tovDoc && tovDoc->IsBinary() && GetAppSettings()->OpenHexViewForBinary)
        ShowDocumentInHexView(tovDoc);

    if (m_mainFrame) {
        if (m_mainFrame->m_panOpenedDoc)
            m_mainFrame->m_panOpenedDoc->RebuildList();
        m_mainFrame->OnUpdateFrameTitle();
    }
    return doc;
}

wxDocument* CQuilletEditorApp::NewDocument()
{
    if (!m_docManager)
        return nullptr;
    return m_docManager->CreateNewDocument();
}

bool CQuilletEditorApp::SaveModifiedDocuments(bool exceptActive, const std::vector<wxDocument*>* documents)
{
    bool goOn = SaveModifiedOpenDocuments(exceptActive, documents);
    if (m_mainFrame && m_mainFrame->m_panOpenedDoc)
        m_mainFrame->m_panOpenedDoc->RebuildList();
    return goOn;
}

// ---------------------------------------------------------------------------
// Idle work and commands

void CQuilletEditorApp::RunIdleWork()
{
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        wxIdleEvent idle;
        view->ProcessEvent(idle);
    }
}

void CQuilletEditorApp::OnIdleEvent(wxIdleEvent& event)
{
    RunIdleWork();
    event.Skip();
}

bool CQuilletEditorApp::SaveSession()
{
    return SaveHistory();
}

void CQuilletEditorApp::OnAppAbout()
{
    wxAboutDialogInfo info;
    info.SetName(kAppName);
    info.SetVersion(kAppVersion);
    wxAboutBox(info, m_mainFrame);
}
