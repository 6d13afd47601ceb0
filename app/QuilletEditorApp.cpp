#include "app/QuilletEditorApp.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "core/FileAssociationManager.h"
#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "app/OpenDocuments.h"
#include "app/RegistryFile.h"
#include "app/SaveModified.h"
#include "app/SessionHistory.h"
#include "app/SingleInstance.h"
#include "app/UnsavedText.h"
#include "core/TempFolder.h"
#include "component/export/ExportFile.h"
#include "editor/ChildFrame.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/QuilletEditorView.h"
#include "editor/TovView.h"
#include "languages/TagsFileCache.h"
#include "core/CommandIds.h"
#include "mainframe/DocumentTabs.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PanOpenedDoc.h"
#include "mainframe/DlgAboutBox.h"
#include "mainframe/TreeButtonRenderer.h"
#include "controls/SmallDialogs.h"
#include "controls/HelpBook.h"
#include "controls/ShowLaidOut.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "platform/EndSignals.h"
#include "platform/ToolkitSetup.h"
#include "platform/TopLevelWindow.h"

#include <wx/weakref.h>
#include <wx/dir.h>
#include <wx/utils.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstdint>
#include <optional>

const char* const kAppName = "Quillet Editor";
const char* const kAppShortName = "QuEditor";
const char* const kAppVersion = "2.5.2";
const char* const kRegistryKey = "Ortolan";

namespace {

CQuilletEditorApp* s_app = nullptr;

// While alive, takes the warnings and errors that wx would show in its own log
// window, so that the caller can report them in its words.
class LogCapture : public wxLog {
public:
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    wxString Text() const { return m_text; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        if (level > wxLOG_Warning)
            return;
        if (!m_text.empty())
            m_text += "\n";
        m_text += message;
    }

private:
    wxLog* m_previous;
    wxString m_text;
};

// The template string of the one document template: filter, title and names.
const char* const kTemplateFilter = "Text File (*.*)";
const char* const kTemplateDocName = "QuilletEditor Document";
const char* const kTemplateViewName = "QuilletEditor.Document";

const char* const kOwnRecentSection = "My Recent Files";
const char* const kFrameworkRecentSection = "Recent File List";
const int kOwnRecentCount = 16;

// A recent-file list kept in the profile only. The toolkit's own list would also
// hand every file added to the desktop's list of recently used files, each in
// an asynchronous look-up of the file's type and a rewrite of that list's file,
// so that a Close All of thousands of documents left thousands of those
// pending, holding memory after their documents were gone.
class RecentFileList : public wxFileHistory {
public:
    using wxFileHistory::wxFileHistory;
    void AddFileToHistory(const wxString& file) override { wxFileHistoryBase::AddFileToHistory(file); }
};

// The document manager: its recent-file list takes its size from the settings.
class CQuilletDocManager : public wxDocManager {
public:
    // The base constructor creates the list before the settings are read: it is
    // replaced, empty, by one of the size the settings give.
    void SetFileHistorySize(int count)
    {
        delete m_fileHistory;
        m_fileHistory = new RecentFileList(static_cast<size_t>(std::max(count, 1)));
    }

    // Files are remembered by absolute path, whatever folder they were named from.
    void AddFileToHistory(const wxString& file) override { wxDocManager::AddFileToHistory(MakeAbsolutePath(file)); }

    // New documents are "Untitled1", "Untitled2", ...
    wxString MakeNewDocumentName() override { return wxString::Format("Untitled%d", ++m_untitledCount); }

    // An open document of the file is found without looking up every open
    // document's file on disk again (see OpenDocuments.h).
    wxDocument* CreateDocument(const wxString& path, long flags) override
    {
        return OpenDocumentOnce(*this, m_openFiles, path, flags,
                                [this](const wxString& p, long f) { return wxDocManager::CreateDocument(p, f); });
    }

    // The open document of a local file named `path`, or null.
    wxDocument* FindLocalDocument(const wxString& path) { return m_openFiles.FindLocal(*this, path); }

private:
    int m_untitledCount = 0;
    OpenFileIndex m_openFiles;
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

wxString MakeAbsolutePath(const wxString& path)
{
    if (path.empty())
        return path;
    wxFileName name(path);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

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
    // Coming back to the program, every open document checks its file on disk
    // once the activation has finished.
    Bind(wxEVT_ACTIVATE_APP, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && m_mainFrame && ::GetMainFrame() == m_mainFrame)
            m_mainFrame->PostFileCheck();
    });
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
    // The fonts and content types are read beside the theme and the settings.
    platform::StartToolkitSetup();
    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    // A file name that is not text in the locale's characters is still a file.
    SetCommandLine(platform::RestoreDroppedArguments(args));
    SetAppName(kAppName);
    SetVendorName(kRegistryKey);
    TovView::SetEolQuestion([](TovView&, int& mode, bool& convert) {
        DlgEOLConversion dialog;
        dialog.DoModal(GetDialogParent());
        mode = dialog.GetMode();
        convert = dialog.GetConvert();
        return true;
    });
    if (InitInstance())
        return true;
    // A start that handed its files over has done its work: OnRun ends it at
    // once with success, and OnExit shuts down as usual.
    if (m_handedOver)
        return true;
    // wx runs OnExit only after a successful OnInit: a start that failed shuts
    // down here, which also gives the configuration object back before wx
    // deletes whatever config is still installed.
    ExitInstance();
    return false;
}

int CQuilletEditorApp::OnRun()
{
    if (m_handedOver)
        return 0;
    return wxApp::OnRun();
}

int CQuilletEditorApp::FilterEvent(wxEvent& event)
{
    // While the splash shows, a key or mouse press only closes it.
    if (CSplashDlg::FilterMessage(event))
        return Event_Processed;
    return wxApp::FilterEvent(event);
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
    const wxString path = GetAppDataFolder(false) + "/" + kRegistryKey + ".conf";
    // A write killed before its rename leaves the file's new text under a
    // temporary name: with no file, that text is the file.
    RegistryFile::AdoptOrphan(path);
    RegistryProblems problems;
    m_config = RegistryFile::Open(kAppName, kRegistryKey, path, problems);
    if (!problems.empty()) {
        // A file with lines the reader skipped would lose them at the next write:
        // it is kept aside, like the XML files, and the defaults are used.
        m_config.reset();
        std::string keptAs;
        platform::KeepAside(platform::PathBytes(path), ".bad", &keptAs);
        {
            LogCapture ignore;
            m_config = std::make_unique<RegistryFile>(kAppName, kRegistryKey, path);
        }
        GetMessageBox().Report(
            FormatSettingsUnreadableMessage(platform::DisplayPath(path), platform::DisplayText(keptAs), problems.Text()), wxICON_WARNING);
    }
    m_previousConfig = wxConfigBase::Set(m_config.get());
}

void CQuilletEditorApp::FlushRegistry()
{
    wxString problems;
    bool flushed;
    {
        LogCapture capture;
        flushed = m_config->Flush();
        problems = capture.Text();
    }
    if (!flushed && !m_config->LastError().empty())
        problems = problems.empty() ? m_config->LastError() : m_config->LastError() + "\n" + problems;
    if (!flushed || !problems.empty()) {
        wxString text = "\"" + GetAppDataFolder(false) + "/" + kRegistryKey + ".conf\" could not be written.";
        if (!problems.empty())
            text += "\n" + problems;
        GetMessageBox().Report(FormatSettingsWriteFailedMessage(text), wxICON_ERROR);
    }
}

// The modal dialogs running now (questions, message boxes, file dialogs),
// innermost last.
class OpenModalDialogs : public wxModalDialogHook {
public:
    OpenModalDialogs() { Register(); }
    ~OpenModalDialogs() override { Unregister(); }

    wxDialog* Innermost() const { return m_open.empty() ? nullptr : m_open.back(); }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        auto it = std::find(m_open.rbegin(), m_open.rend(), dialog);
        if (it != m_open.rend())
            m_open.erase(std::next(it).base());
    }

private:
    std::vector<wxDialog*> m_open;
};

bool CQuilletEditorApp::InitInstance()
{
    m_startupCompleted = false;
    m_endAsked = false;
    m_handedOver = false;
    m_exited = false;
    // The program's own dialogs behind the questions of the file operations, the
    // save-before-close walk and the views, before anything can ask.
    InstallMessageBoxDialogs();

    // What goes wrong before the main window shows (an unreadable or unwritable
    // file) is told once, in one message over the shown window.
    BeginReportBatch();

    // The user data folder holds the FTP accounts: only its owner may enter it.
    RestrictAppDataFolder();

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
    const SettingsLoadResult loaded = LoadSettings(settings);
    if (!loaded.message.empty())
        GetMessageBox().Report(loaded.message, wxICON_WARNING);
    // The shipped style file and keywords are read while the main window is
    // built; nothing reads the languages before LoadLanguageData.
    m_shippedStyles = std::make_unique<langdata::ShippedStylesLoad>(*settings);

    // The framework's recent-file list, as long as the settings ask.
    static_cast<CQuilletDocManager*>(m_docManager)->SetFileHistorySize(settings->recentFileNum);

    FileAssociationManager* associations = GetFileAssociationManager();
    associations->SetProgId(wxString(kAppShortName) + ".File");
    associations->SetDescription("Quillet Editor File");

    // F1 in any dialog and Help > Contents read the zipped help book.
    RegisterHelpBookFileSystem();

    // Tree buttons from pictures kept between runs (the theme's own arrows).
    InstallTreeButtonRenderer();

    // The main frame.
    m_mainFrame = new CMainFrame;
    if (!m_mainFrame->LoadFrame(m_docManager)) {
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
        EndReportBatch();
        return false;
    }
    SetTopWindow(m_mainFrame);
    SetDialogParent(m_mainFrame);
    CMainFrame* frame = m_mainFrame;
    // A question asked while the main window is still coming up (start-up
    // questions, a hand-over's) stays in front of it: the window manager may
    // map and raise the main window after the question, and a main window
    // made active with a question open brings the question back to the front.
    if (!m_modalDialogs)
        m_modalDialogs = std::make_unique<OpenModalDialogs>();
    m_mainFrame->Bind(wxEVT_ACTIVATE, [this, frame](wxActivateEvent& event) {
        event.Skip();
        if (!event.GetActive() || m_mainFrame != frame || !m_modalDialogs)
            return;
        if (wxDialog* question = m_modalDialogs->Innermost()) {
            wxWeakRef<wxDialog> ref(question);
            CallAfter([ref] {
                if (ref && ref->IsShown())
                    ref->Raise();
            });
        }
    });
    m_mainFrame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() != frame)
            return;
        if (GetDialogParent() == frame)
            SetDialogParent(nullptr);
        if (m_mainFrame == frame)
            m_mainFrame = nullptr;
    });

    m_cmdInfo = CCustomCommandLineInfo();
    m_cmdInfo.Parse(m_args);

    if (settings->singleInstance && HandOverToRunningInstance()) {
        // The running instance has told its user already.
        DiscardReportBatch();
        m_handedOver = true;
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
        return false;
    }

    if (settings->showSplashScreen)
        CSplashDlg::ShowSplashScreen(m_mainFrame, GetProgramBanner(560, 400));

    ApplyWindowPlacement();

    CopyDefaultUserFiles();
    LoadLanguageData();
    m_mainFrame->BuildLanguageList();

    m_mainFrame->Show();
    m_mainFrame->Update();
    EndReportBatch();

    // Before any document is opened again: a file whose save was interrupted may
    // get its earlier content back.
    OfferInterruptedWrites();

    LoadHistory();

    OpenCommandLineFiles(m_cmdInfo.m_params);

    LoadRecentFileLists();

    // The text of documents the editor could not ask about when it last ended.
    OfferUnsavedCopies();

    if (GetActiveChildDocument() == nullptr && settings->openblankdoc) {
        NewDocument();
        if (m_mainFrame->m_panOpenedDoc)
            m_mainFrame->m_panOpenedDoc->RebuildList();
    }

    // The first keystrokes go to the active document.
    if (auto* child = dynamic_cast<CChildFrame*>(m_mainFrame->GetActiveChild()))
        child->FocusView();

    RegisterRunningInstance();
    // The end of the desktop session asks as the window's close does.
    if (!m_modalDialogs)
        m_modalDialogs = std::make_unique<OpenModalDialogs>();
    platform::WatchEndSignals([this](int signal) { OnEndSignal(signal); });
    platform::WhenDisplayLost([this] { KeepWhatCanBeKept(); });
    m_startupCompleted = true;
    ExitWhenIdleIfAsked();
    return true;
}

// With QUILLET_EXIT_WHEN_IDLE set (start-up measurements), the first idle time
// with the main window shown writes "shown" to standard output and closes the
// window, which ends the program the usual way.
void CQuilletEditorApp::ExitWhenIdleIfAsked()
{
    const char* exitWhenIdle = std::getenv("QUILLET_EXIT_WHEN_IDLE");
    if (exitWhenIdle && *exitWhenIdle && m_mainFrame)
        Bind(wxEVT_IDLE, &CQuilletEditorApp::OnIdleExit, this);
}

void CQuilletEditorApp::OnIdleExit(wxIdleEvent& event)
{
    event.Skip();
    if (m_exitWhenIdleDone || !m_mainFrame || !m_mainFrame->IsShown())
        return;
    m_exitWhenIdleDone = true;
    std::fputs("shown\n", stdout);
    std::fflush(stdout);
    CallAfter([this] {
        if (m_mainFrame)
            m_mainFrame->Close();
    });
}

int CQuilletEditorApp::ExitInstance()
{
    if (m_exited)
        return 0;
    m_exited = true;
    platform::WatchEndSignals(nullptr);
    platform::WhenDisplayLost(nullptr);
    m_shippedStyles.reset();

    CAppSettings* settings = GetAppSettings();
    wxString error;
    if (!settings->SaveViewSettings(&error))
        GetMessageBox().Report(FormatSettingsWriteFailedMessage(error), wxICON_ERROR);

    if (m_config) {
        if (m_recentFiles) {
            SaveRecentFileLists();
            CQuilletEditorDoc::SetRecentFileSink(nullptr);
            m_recentFiles.reset();
        }
        FlushRegistry();
    }
    // Shows in one message what the main window's close and the steps above
    // could not save.
    EndReportBatch();

    m_singleInstance.reset();
    m_modalDialogs.reset();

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
        {
            // A write that failed above was reported; the destructor's retry is not.
            LogCapture ignore;
            m_config.reset();
        }
        m_previousConfig = nullptr;
    }
    m_mainFrame = nullptr;
    return 0;
}


// SIGTERM runs the close of the main window, with its questions. When nobody can
// answer them (a second SIGTERM while they wait, a SIGHUP, a question or dialog
// already open) the editor ends at once, keeping what it can. A session manager
// that gets no answer in its time sends SIGKILL, which nothing survives: the
// unsaved text is kept as copies before the questions are asked, and they go
// once the answers have saved or discarded it (or the user chose to stay).
void CQuilletEditorApp::OnEndSignal(int signal)
{
    const bool questionOpen = m_modalDialogs && m_modalDialogs->Innermost();
    if (signal != SIGTERM || m_endAsked || questionOpen || !IsMainFrameAlive())
        EndWithoutQuestions(signal);
    m_endAsked = true;
    CallAfter([this] {
        if (IsMainFrameAlive()) {
            BeginReportBatch();
            WriteUnsavedCopiesOfOpenDocuments(&m_copiesBeforeQuestions);
            DiscardReportBatch();
        }
        // The user may stay: a later SIGTERM asks again.
        if (!IsMainFrameAlive() || !m_mainFrame->Close())
            m_endAsked = false;
        RemoveUnsavedCopies(m_copiesBeforeQuestions);
        m_copiesBeforeQuestions.clear();
    });
}

void CQuilletEditorApp::EndWithoutQuestions(int signal)
{
    KeepWhatCanBeKept();
    platform::EndBySignal(signal);
}

void CQuilletEditorApp::KeepWhatCanBeKept()
{
    // Nobody sees a message from here on.
    BeginReportBatch();
    // The copies written before the end's questions give way to those of the
    // text as it is now: what the answers saved or discarded is no longer in them.
    WriteUnsavedCopiesOfOpenDocuments();
    RemoveUnsavedCopies(m_copiesBeforeQuestions);
    m_copiesBeforeQuestions.clear();
    {
        LogCapture quiet;
        wxString error;
        ::SaveHistory(&error);
        GetAppSettings()->SaveViewSettings(&error);
        if (m_config) {
            if (m_recentFiles)
                SaveRecentFileLists();
            m_config->Flush();
        }
    }
    DiscardReportBatch();
}

bool CQuilletEditorApp::HandOverToRunningInstance()
{
    m_singleInstance = std::make_unique<SingleInstance>();
    if (m_singleInstance->Start(m_cmdInfo.m_params) == SingleInstance::Outcome::HandedOver) {
        m_singleInstance.reset();
        return true;
    }
    CMainFrame* frame = m_mainFrame;
    if (!m_modalDialogs)
        m_modalDialogs = std::make_unique<OpenModalDialogs>();
    m_singleInstance->SetReceiver([this, frame](const std::vector<wxString>& paths) {
                                      if (m_mainFrame == frame && IsMainFrameAlive())
                                          OpenCommandLineFiles(paths);
                                  },
                                  [this, frame] {
                                      if (::GetMainFrame() != frame)
                                          return;
                                      frame->Restore();
                                      // A question waiting for an answer stays in
                                      // front of the window it belongs to.
                                      if (wxDialog* question = m_modalDialogs->Innermost())
                                          question->Raise();
                                      else
                                          frame->Raise();
                                  });
    // Files handed over once the window is gone have nowhere to open: later
    // starts are no longer heard and what is still on its way is dropped.
    frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() != frame)
            return;
        if (m_singleInstance)
            m_singleInstance->Stop();
    });
    return false;
}

void CQuilletEditorApp::OpenCommandLineFiles(const std::vector<wxString>& params)
{
    // A path that names nothing, or a folder, is told in one message for all.
    BeginReportBatch();
    // One busy cursor for the list: it is set on every window there is.
    std::optional<wxBusyCursor> busy;
    // The documents go in behind the front tab; the last one comes to the front.
    CMainFrame* frame = params.size() > 1 && IsMainFrameAlive() ? m_mainFrame : nullptr;
    wxWeakRef<CMainFrame> frameRef(frame);
    wxWeakRef<wxDocument> last;
    if (frame) {
        busy.emplace();
        frame->BeginOpeningMany();
    }
    for (const wxString& param : params) {
        if (wxString(param).Trim(true).Trim(false).empty())
            continue;
        if (wxDirExists(param))
            GetMessageBox().Report(wxString::Format("\"%s\" is a folder, not a file; it was not opened.",
                                                    platform::DisplayPath(MakeAbsolutePath(param))),
                                   wxICON_WARNING);
        else if (!wxFileExists(param))
            GetMessageBox().Report(
                wxString::Format("The file \"%s\" does not exist.", platform::DisplayPath(MakeAbsolutePath(param))),
                wxICON_WARNING);
        else if (wxDocument* doc = OpenDocumentFile(param))
            last = doc;
    }
    if (frameRef)
        frameRef->EndOpeningMany(last.get());
    EndReportBatch();
}

bool CQuilletEditorApp::IsMainFrameAlive() const
{
    // A closed top-level window lives on until the next idle time, where it is
    // deleted: it takes no new document windows in between.
    return m_mainFrame && !m_mainFrame->IsBeingDeleted() &&
           !(wxTheApp && wxTheApp->IsScheduledForDestruction(m_mainFrame));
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
    if (!m_mainFrame->IsShown()) {
        const wxSize size = m_mainFrame->GetSize();
        if (platform::LayOutBeforeFirstShow(m_mainFrame->GetHandle(), size.x, size.y)) {
            ShowLaidOutWindow(*m_mainFrame);
            return;
        }
    }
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
        wxLogNull quiet;
        wxCopyFile(source, target, false);
    }
}

void CQuilletEditorApp::LoadLanguageData()
{
    // The shipped styles and keywords were read while the window was built.
    const bool shippedRead = m_shippedStyles != nullptr;
    if (shippedRead) {
        m_shippedStyles->Wait();
        m_shippedStyles.reset();
    } else {
        LoadLexerStyles(false, nullptr);
    }
    LoadLexerStyles(true, nullptr);
    LoadSnippets(false);
    if (!shippedRead)
        LoadKeywords();
}

void CQuilletEditorApp::LoadRecentFileLists()
{
    m_recentFiles = std::make_unique<RecentFileList>(kOwnRecentCount, cmd::ID_FILE_MRU_FIRST);
    LoadHistoryList(m_config.get(), kOwnRecentSection, *m_recentFiles);
    // Closed and saved documents go to the top of this list, written once the
    // command that closed or saved them has finished (once for a Close All).
    CQuilletEditorDoc::SetRecentFileSink([this](const wxString& path) {
        if (!m_recentFiles)
            return;
        m_recentFiles->AddFileToHistory(path);
        if (m_config)
            ScheduleRegistryFlush();
    });
    if (wxFileHistory* history = m_docManager->GetFileHistory())
        LoadHistoryList(m_config.get(), kFrameworkRecentSection, *history);
}

void CQuilletEditorApp::ScheduleRegistryFlush()
{
    if (m_registryFlushPending)
        return;
    m_registryFlushPending = true;
    CallAfter([this] {
        m_registryFlushPending = false;
        // Once the main window is closing, the exit writes the file and tells
        // what failed in its one message.
        if (m_config && !m_exited && m_recentFiles && IsMainFrameAlive()) {
            // The list goes into the profile once for all the documents a
            // command closed or saved, not again for each of them.
            SaveHistoryList(m_config.get(), kOwnRecentSection, *m_recentFiles);
            FlushRegistry();
        }
    });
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

wxDocument* CQuilletEditorApp::OpenDocumentFile(const wxString& given)
{
    // Documents keep absolute paths, so a later change of folder cannot move them.
    const wxString path = given.StartsWith("/") || given.empty() ? given : MakeAbsolutePath(given);
    if (m_mainFrame) {
        // Found by name without a list of every document for each file opened.
        auto* manager = dynamic_cast<CQuilletDocManager*>(m_docManager);
        if (wxDocument* open = manager ? manager->FindLocalDocument(path) : PanOpenedDoc::FindDocument(path, false)) {
            ActivateDocumentFrame(open);
            return open;
        }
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

    // A file taken as bytes at load (binary data, or a line too long to show
    // as text) shows in the hex view.
    if (auto* tovDoc = wxDynamicCast(doc, TovDoc); tovDoc && tovDoc->OpensInHexView())
        ShowDocumentInHexView(tovDoc);

    // Of a list opened at once, the pane and the title follow at its end.
    if (m_mainFrame && !m_mainFrame->IsOpeningMany()) {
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
    // Only documents on screen have idle work (marking what the selection
    // shows, following the wrap setting): one behind another tab takes it up
    // when it is brought to the front, so that an idle moment costs the same
    // with thousands of documents open as with one. The documents on screen
    // are those of the pages at the front of the tab bars, asked of the tabs
    // rather than looked for among every open document.
    auto runFirstEditorView = [](wxDocument* doc) {
        for (wxView* view : doc->GetViewsVector()) {
            if (!IsEditorView(view))
                continue;
            wxWindow* frame = view->GetFrame();
            if (frame && !frame->IsShown())
                return;
            wxIdleEvent idle;
            view->ProcessEvent(idle);
            return;
        }
    };
    if (auto* tabs = m_mainFrame ? dynamic_cast<DocumentTabs*>(m_mainFrame->GetClientWindow()) : nullptr) {
        std::vector<wxDocument*> done;
        for (wxWindow* page : tabs->GetShownPages()) {
            auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(page);
            wxDocument* doc = child ? child->GetDocument() : nullptr;
            if (!doc || !page->IsShown() || std::find(done.begin(), done.end(), doc) != done.end())
                continue;
            done.push_back(doc);
            runFirstEditorView(doc);
        }
        return;
    }
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs)
        runFirstEditorView(doc);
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
    DlgAboutBox dialog(kAppVersion);
    dialog.DoModal(m_mainFrame);
}
