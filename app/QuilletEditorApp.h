// The application object: start-up in a fixed order, the one entry through which
// every file is opened, per-idle work of the editor views and the shut-down.
//
// Nothing here depends on being wxTheApp: the executable runs it through
// OnInit/OnExit, and tests create one and call InitInstance/ExitInstance.
#pragma once

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/AppHost.h"

class CMainFrame;
class wxDocManager;
class wxDocTemplate;
class wxDocument;
class wxFileHistory;
class wxConfigBase;
class RegistryFile;
class SingleInstance;
class OpenModalDialogs;
namespace langdata {
class ShippedStylesLoad;
}

extern const char* const kAppName;       // "Quillet Editor"
extern const char* const kAppShortName;  // "QuEditor"
extern const char* const kAppVersion;    // "2.5.2"
extern const char* const kRegistryKey;   // "Ortolan"

// The command line: every argument after the program name, in order, with one
// leading "-" dropped. A leading "/" is kept: it starts an absolute path.
class CCustomCommandLineInfo {
public:
    void ParseParam(const wxString& param, bool isFlag, bool isLast);
    void Parse(const wxArrayString& args);

    std::vector<wxString> m_params;
};

class CQuilletEditorApp : public wxApp, public IAppHost {
public:
    CQuilletEditorApp();
    ~CQuilletEditorApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

    // The start-up steps; false when start-up must end (the frame is gone then).
    bool InitInstance();
    // The shut-down steps after the main frame closed.
    int ExitInstance();

    // Opens `path`, or activates it when it is already open. Null when the path
    // does not exist, the user declined a file over the size limit, or the
    // document could not be loaded.
    wxDocument* OpenDocumentFile(const wxString& path) override;
    // A new untitled document in a new tab.
    wxDocument* NewDocument() override;

    // Asks about modified documents before they are closed; false when the user
    // cancelled. `documents` (may be null) narrows the list the Save Files dialog
    // shows.
    bool SaveModifiedDocuments(bool exceptActive, const std::vector<wxDocument*>* documents) override;

    // The per-idle work: the idle handler of the editor view of each document
    // on screen, once per idle call.
    void RunIdleWork();

    void OnAppAbout() override;
    int FilterEvent(wxEvent& event) override;
    // Writes the session file (SaveHistory).
    bool SaveSession() override;

    // The arguments after the program name; InitInstance parses them.
    void SetCommandLine(const wxArrayString& args) { m_args = args; }
    // The document and view classes of the one document template; set before
    // InitInstance to replace the editor's own (tests use stand-ins).
    void SetDocumentClasses(wxClassInfo* docClass, wxClassInfo* viewClass);

    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // False once the main frame was closed (it may still await deletion).
    bool IsMainFrameAlive() const;
    wxDocManager* GetDocManager() const { return m_docManager; }
    wxDocTemplate* GetDocTemplate() const { return m_docTemplate; }
    wxFileHistory* GetRecentFileList() const override { return m_recentFiles.get(); }
    const CCustomCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }
    bool StartupCompleted() const { return m_startupCompleted; }
    // True when start-up ended because a running instance took the files.
    bool HandedOver() const { return m_handedOver; }

    // Removes the first entry naming the same file from the own recent-file list.
    void RemoveRecentFile(const wxString& path);

private:
    void ExitWhenIdleIfAsked();
    void OnIdleExit(wxIdleEvent& event);
    void OpenRegistry();
    void CopyDefaultUserFiles();
    void LoadLanguageData();
    void ApplyWindowPlacement();
    void OpenCommandLineFiles(const std::vector<wxString>& params);
    void FlushRegistry();
    bool HandOverToRunningInstance();
    void LoadRecentFileLists();
    void SaveRecentFileLists();
    // Writes the configuration file once the running command has finished.
    void ScheduleRegistryFlush();
    void OnEndSignal(int signal);
    [[noreturn]] void EndWithoutQuestions(int signal);
    // Writes the unsaved text of the documents, the session, the settings and
    // the configuration file, telling nobody what failed.
    void KeepWhatCanBeKept();
    void OnIdleEvent(wxIdleEvent& event);

    wxArrayString m_args;
    CCustomCommandLineInfo m_cmdInfo;
    wxDocManager* m_docManager = nullptr;
    wxDocTemplate* m_docTemplate = nullptr;
    wxClassInfo* m_docClass = nullptr;
    wxClassInfo* m_viewClass = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<wxFileHistory> m_recentFiles;
    std::unique_ptr<RegistryFile> m_config;
    wxConfigBase* m_previousConfig = nullptr;
    std::unique_ptr<SingleInstance> m_singleInstance;
    // The questions open while a hand-over arrives stay in front of the window.
    std::unique_ptr<OpenModalDialogs> m_modalDialogs;
    // The shipped style file, read while the main window is built.
    std::unique_ptr<langdata::ShippedStylesLoad> m_shippedStyles;
    bool m_startupCompleted = false;
    bool m_registryFlushPending = false;
    bool m_endAsked = false;
    // The copies of unsaved text written before the end's save questions, kept
    // until the answers have saved or discarded the text.
    std::vector<std::string> m_copiesBeforeQuestions;
    bool m_exitWhenIdleDone = false;
    bool m_handedOver = false;
    bool m_exited = false;
};

// The application object, or null outside one's life.
CQuilletEditorApp* GetQuilletApp();

// `path` made absolute against the current folder, "." and ".." resolved.
wxString MakeAbsolutePath(const wxString& path);
