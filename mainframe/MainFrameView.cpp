// The frame's View, Window and tool commands: the display switches that every
// editor view follows, Hide All Panes, full screen, the clipboard monitor, the
// date-and-time items, and the check of open files when the program is activated.
#include "mainframe/MainFrame.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/DocumentFileCheck.h"
#include "editor/AppHost.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"
#include "mainframe/PanClipboard.h"
#include "mainframe/TovPanBookmark.h"
#include "core/MessageBoxes.h"

#include <wx/stc/stc.h>
#include <wx/weakref.h>

#include <algorithm>

namespace {


// Every open editor view (the first editor view of each document).
std::vector<TovView*> EditorViews()
{
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    std::vector<TovView*> result;
    for (wxView* view : views) {
        if (auto* tov = wxDynamicCast(view, TovView); tov && tov->GetStc())
            result.push_back(tov);
    }
    return result;
}

}  // namespace

wxString CMainFrame::DateTimeItemText(int id, const wxDateTime& when)
{
    static const char* const formats[] = {
        "%A, %B %d, %Y", "%A, %B %d, %Y %H:%M", "%d/%m/%y", "%d/%m/%y %H:%M", "%B %d", "%H:%M:%S",
    };
    if (id < cmd::ID_INSERT_DATE_FIRST || id > cmd::ID_INSERT_DATE_LAST)
        return wxString();
    return when.Format(formats[id - cmd::ID_INSERT_DATE_FIRST]);
}

// ---------------------------------------------------------------------------
// Files changed outside

void CMainFrame::PostFileCheck()
{
    if (m_fileCheckPosted || m_closing)
        return;
    // The files are read from now on; the answers come once the activation
    // has finished, as the worker's results are posted. The frame and the
    // application both tell of one activation: the second finds this set.
    m_fileCheckPosted = true;
    CallAfter([this] { m_fileCheckPosted = false; });
    CheckFileChanges();
}

void CMainFrame::CheckFileChanges()
{
    if (m_closing)
        return;
    if (!m_fileCheck)
        m_fileCheck = std::make_unique<DocumentFileCheck>([this] { return !m_closing; });
    m_fileCheck->Start();
}

bool CMainFrame::IsCheckingFiles() const
{
    return m_fileCheckPosted || (m_fileCheck && m_fileCheck->IsRunning());
}

void CMainFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive())
        PostFileCheck();
}

// ---------------------------------------------------------------------------
// Panes and full screen

void CMainFrame::ToggleHideAllPanes()
{
    if (m_fullScreen)
        return;
    CAppSettings* settings = GetAppSettings();
    if (settings->hideAllPanes) {
        // The panes come back as they were when they were hidden, the
        // toolbars stay as they are.
        const bool applied = m_panesBeforeHiding ? ApplyLayout(LayoutToSave()) : LoadLayout();
        if (!applied)
            ShowDefaultPanes();
        m_panesBeforeHiding.reset();
    } else {
        SaveLayout();
        HidePanesKeepingTheirLayout();
    }
    settings->hideAllPanes = !settings->hideAllPanes;
}

void CMainFrame::EnterFullScreen()
{
    if (m_fullScreen)
        return;
    // The document area takes the whole screen: the caption, borders, menu bar,
    // status bar and toolbars lie outside it. The toolbars shown now come back
    // when full screen mode ends.
    m_fullScreenToolbars.clear();
    for (wxAuiToolBar* tb : m_toolbars) {
        wxAuiPaneInfo& info = m_mgr.GetPane(tb);
        if (info.IsOk() && info.IsShown()) {
            m_fullScreenToolbars.push_back(tb->GetId());
            info.Hide();
        }
    }
    m_fullScreen = true;
    m_mgr.Update();
    // Full screen takes the window out of its maximised state: the window
    // manager would otherwise give that state back when full screen ends,
    // after anything the frame could check then.
    if (IsMaximized())
        Maximize(false);
    ShowFullScreen(true, wxFULLSCREEN_ALL);
}

void CMainFrame::LeaveFullScreen()
{
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    ShowFullScreen(false);
    for (int id : m_fullScreenToolbars) {
        if (wxAuiToolBar* tb = ToolbarById(id))
            m_mgr.GetPane(tb).Show();
    }
    m_fullScreenToolbars.clear();
    // The window comes back in its normal state, also when it was maximised before.
    if (IsMaximized())
        Maximize(false);
    UpdateDocking();
}

// ---------------------------------------------------------------------------
// Commands

bool CMainFrame::OnViewCommand(int id)
{
    CAppSettings* settings = GetAppSettings();
    switch (id) {
    case cmd::ID_WRAP_NONE:
    case cmd::ID_WRAP_WORDS:
    case cmd::ID_WRAP_CHARACTERS:
        settings->wrapFile = id - cmd::ID_WRAP_NONE;
        // The views follow at idle time too; done here so that no view waits.
        for (TovView* view : EditorViews())
            view->Send(SCI_SETWRAPMODE, static_cast<uptr_t>(settings->wrapFile));
        return true;
    case cmd::ID_CURRENT_LINE_MARKER:
        settings->showcurLineHighLight = !settings->showcurLineHighLight;
        ShowCurrentLineMarkerInAllViews(settings->showcurLineHighLight);
        return true;
    case cmd::ID_LINE_BREAKS:
        ShowLineBreaksInAllViews(!settings->showLineBreak);
        settings->showLineBreak = !settings->showLineBreak;
        return true;
    case cmd::ID_OCCURRENCE_MARKER:
        settings->showOccurrenceMarker = !settings->showOccurrenceMarker;
        if (!settings->showOccurrenceMarker) {
            for (TovView* view : EditorViews())
                view->ClearOccurrenceMarks();
        }
        return true;
    case cmd::ID_TABS_AND_SPACES:
        ShowWhitespaceInAllViews(!settings->showTabsAndSpace);
        settings->showTabsAndSpace = !settings->showTabsAndSpace;
        return true;
    case cmd::ID_INDENT_GUIDE:
        ShowIndentGuidesInAllViews(!settings->showIndentGuide);
        settings->showIndentGuide = !settings->showIndentGuide;
        return true;
    case cmd::ID_CLIPBOARD_MONITOR:
        if (!settings->clipboard && IsPaneClosed(cmd::ID_PANE_ID_CLIPBOARD))
            ShowPane(cmd::ID_PANE_ID_CLIPBOARD);
        settings->clipboard = !settings->clipboard;
        return true;
    case cmd::ID_AUTO_REFORMAT:
        settings->autoReformat = !settings->autoReformat;
        return true;
    case cmd::ID_HIDE_ALL_PANES:
        ToggleHideAllPanes();
        return true;
    case cmd::ID_FULL_SCREEN:
        EnterFullScreen();
        return true;
    case cmd::ID_NEXT_BOOKMARK:
        if (EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS))
            m_panBookmark->GotoBookmark(m_panBookmark->NextBookmark());
        return true;
    case cmd::ID_PREV_BOOKMARK:
        if (EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS))
            m_panBookmark->GotoBookmark(m_panBookmark->PreviousBookmark());
        return true;
    case cmd::ID_REMOVE_ALL_BOOKMARKS:
        if (EnsurePaneWindow(cmd::ID_PANE_ID_BOOKMARKS) &&
            GetMessageBox().Ask("Remove all bookmarks?", wxString(), wxICON_QUESTION, {"Remove", "Cancel"}) == 0)
            m_panBookmark->RemoveAllBookmarks();
        return true;
    case cmd::ID_LEAVE_FULL_SCREEN:
        LeaveFullScreen();
        return true;
    default:
        return false;
    }
}

bool CMainFrame::OnUpdateViewCommand(wxUpdateUIEvent& event)
{
    CAppSettings* settings = GetAppSettings();
    const int id = event.GetId();
    if (id >= cmd::ID_INSERT_DATE_FIRST && id <= cmd::ID_INSERT_DATE_LAST) {
        event.SetText(DateTimeItemText(id, wxDateTime::Now()));
        event.Enable(GetActiveChildView() != nullptr);
        return true;
    }
    switch (id) {
    case cmd::ID_WRAP_NONE:
    case cmd::ID_WRAP_WORDS:
    case cmd::ID_WRAP_CHARACTERS:
        event.Check(settings->wrapFile == id - cmd::ID_WRAP_NONE);
        return true;
    case cmd::ID_CURRENT_LINE_MARKER: event.Check(settings->showcurLineHighLight); return true;
    case cmd::ID_LINE_BREAKS: event.Check(settings->showLineBreak); return true;
    case cmd::ID_OCCURRENCE_MARKER: event.Check(settings->showOccurrenceMarker); return true;
    case cmd::ID_TABS_AND_SPACES: event.Check(settings->showTabsAndSpace); return true;
    case cmd::ID_INDENT_GUIDE: event.Check(settings->showIndentGuide); return true;
    case cmd::ID_CLIPBOARD_MONITOR: event.Check(settings->clipboard); return true;
    case cmd::ID_AUTO_REFORMAT: event.Check(settings->autoReformat); return true;
    case cmd::ID_HIDE_ALL_PANES: event.Check(settings->hideAllPanes); return true;
    case cmd::ID_FULL_SCREEN: event.Enable(!m_fullScreen); return true;
    case cmd::ID_NEXT_BOOKMARK:
    case cmd::ID_REMOVE_ALL_BOOKMARKS: event.Enable(!m_bookmarkList.empty()); return true;
    case cmd::ID_PREV_BOOKMARK: event.Enable(m_bookmarkList.size() > 1); return true;
    case cmd::ID_LEAVE_FULL_SCREEN: event.Enable(m_fullScreen); return true;
    default: return false;
    }
}
