// Starts and stops the real application object (start-up steps, main frame,
// document template with the editor's own document and view) inside a sandboxed
// HOME, with every question answered by a scripted message box.
#pragma once

#include "core/CommandIds.h"
#include "core/MessageBoxes.h"
#include "app/QuilletEditorApp.h"
#include "editor/DocumentPrompt.h"
#include "mainframe/MainFrame.h"
#include "mainframe/PaneTabBook.h"
#include "tests/support/TestSupport.h"

#include <wx/docview.h>

#include <string>
#include <vector>

class ScriptedMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>& buttons) override
    {
        questions.push_back(text);
        lastButtons = buttons;
        // Where a real box would sit: its parent and whether that was on screen.
        wxWindow* parent = GetDialogParent();
        parents.push_back(parent);
        parentShown.push_back(parent && parent->IsShown());
        return answer;
    }
    bool AskRename(const wxString& path, bool, wxString& newPath) override
    {
        ++renameDialogs;
        if (renameTo.empty())
            return false;
        newPath = path.BeforeLast('/') + "/" + renameTo;
        return true;
    }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        ++saveDialogs;
        return saveDialogAnswer;
    }

    bool AskOpenFiles(const wxString& folder, std::vector<wxString>& paths, bool& readOnly) override
    {
        ++openDialogs;
        openFolder = folder;
        paths = openPaths;
        readOnly = openReadOnly;
        return !openPaths.empty();
    }

    int answer = 0;  // index of the button chosen; -1 closes the box
    std::vector<wxString> openPaths;  // the files "chosen" in the Open dialog
    bool openReadOnly = false;
    int openDialogs = 0;
    wxString openFolder;  // where the last Open dialog started
    wxString renameTo;  // the name entered in the rename dialog; empty cancels
    int renameDialogs = 0;
    int saveDialogAnswer = wxID_OK;
    int saveDialogs = 0;
    std::vector<wxString> questions;
    std::vector<wxString> lastButtons;
    std::vector<wxWindow*> parents;
    std::vector<bool> parentShown;
};

// The documents' own questions (close question, reload, read errors).
class ScriptedDocumentPrompt : public IDocumentPrompt {
public:
    int Ask(const wxString& message, const wxString&, long, const wxString&, const wxString&) override
    {
        questions.push_back(message);
        return answer;
    }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString& folder, const wxString&) override
    {
        saveFolders.push_back(folder);
        return wxString();
    }

    int answer = wxID_NO;
    std::vector<wxString> saveFolders;  // where each Save As dialog started
    std::vector<wxString> questions;
    std::vector<wxString> reports;
};

// The trash of the desktop library, in the test binary's own data folder: what
// a test moves there is removed when the test ends.
class ProcessTrash {
public:
    ProcessTrash();
    ~ProcessTrash();
    // The folder of the trashed files, with a closing '/'; empty when the data
    // folder is not in a test sandbox.
    std::string FilesFolder() const { return m_files; }

private:
    std::string m_files;
    std::string m_cleanup;
};

class AppTest : public qtest::SandboxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // settings.xml with the given view and systemGeneral attributes (written
    // before start-up; the reader takes them in).
    void WriteSettings(const std::string& viewAttributes, const std::string& systemAttributes = "");

    // Runs the start-up steps with these command-line arguments.
    bool Start(const std::vector<wxString>& args = {});
    // Starts with the default panes shown and no document, the main window
    // shown at 1000 x 760.
    bool StartShownWithPanes();
    // Asks the main frame to close, as the window's close box does; true when it closed.
    bool CloseFrame();
    // Closes the frame when it is still open, then runs the shut-down steps.
    void Exit();

    CMainFrame* Frame() const { return GetMainFrame(); }
    // A command sent to the main frame as its menu item, toolbar button or
    // shortcut sends it.
    void MenuCommand(int command)
    {
        wxCommandEvent event(wxEVT_MENU, CommandToWxId(command));
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
        qtest::PumpEvents();
    }
    // Clicks a pane's tab in its group, as the user does; false when the pane
    // has no tab (closed, or a group of one).
    static bool SelectPaneTab(int paneId)
    {
        PaneGroup* group = GetMainFrame()->FindPaneGroup(paneId);
        if (!group || !group->book)
            return false;
        const int index = group->book->FindPage(GetMainFrame()->PanePage(paneId));
        const std::vector<PaneTabBook::TabPlace> tabs = group->book->TabPlaces();
        if (index == wxNOT_FOUND || index >= static_cast<int>(tabs.size()))
            return false;
        wxWindow* strip = group->book->GetTabStrip();
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(tabs[index].rect.GetPosition() + wxPoint(tabs[index].rect.width / 2, tabs[index].rect.height / 2));
        press.SetEventObject(strip);
        strip->ProcessWindowEvent(press);
        qtest::PumpEvents();
        return group->book->GetSelection() == index;
    }
    std::vector<wxDocument*> Documents() const;
    std::string UserFile(const std::string& name) const;

    CQuilletEditorApp* m_app = nullptr;
    ScriptedMessageBox m_box;
    ScriptedDocumentPrompt m_prompt;
};
