/*
 * Keeps a list of the open document windows in tab order and runs window and file commands on the
 * rows the user selects. CurrentRows walks the MDI client's pages into frame and label rows.
 * RebuildList rewrites only the changed middle of the list, and OnIdle calls it when the tabs'
 * generation or page count shows a change. m_rows mirrors the list control row for row, so a row
 * index is also an index into m_rows. Each command resolves the selection through SelectedFrames,
 * which drops windows that have since closed, and OnCommand rebuilds the list after any command it
 * handles.
 */
#include "mainframe/PanOpenedDoc.h"

#include "core/CommandIds.h"
#include "core/FileOperations.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "editor/AppHost.h"
#include "editor/DocEnumeration.h"
#include "editor/FrameHost.h"
#include "editor/QuilletEditorDoc.h"
#include "editor/TovView.h"
#include "ftp/RemoteDocument.h"
#include "mainframe/DocumentTabs.h"
#include "mainframe/MainFrame.h"
#include "platform/FileNames.h"

#include <wx/aui/tabmdi.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/docview.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

const int kListId = 205;

void OpenFolderWithDesktop(const wxString& folder)
{
    // The desktop opener is started asynchronously and without events, so the pane neither waits
    // for it nor hears when it ends.
    const wxString opener = "xdg-open";
    const wchar_t* argv[] = {opener.wc_str(), folder.wc_str(), nullptr};
    wxExecute(argv, wxEXEC_ASYNC | wxEXEC_NOEVENTS);
}

}  // namespace

PanOpenedDoc::PanOpenedDoc(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    // Column 0 is a narrow empty margin and column 1 holds the label; without a header the list
    // looks like a plain column of titles.
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES | wxTAB_TRAVERSAL);
    m_list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 10);
    m_list->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, 190);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &PanOpenedDoc::OnActivated, this);
    m_list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &PanOpenedDoc::OnRightClick, this);
    Bind(wxEVT_SIZE, &PanOpenedDoc::OnSize, this);
    Bind(wxEVT_IDLE, &PanOpenedDoc::OnIdle, this);
    // One range covers ID_ACTIVATE to ID_CLOSE_ALL (10173 to 10184). ID_COPY_PATH (10255) lies
    // outside that range, so it needs a binding of its own.
    Bind(wxEVT_MENU, &PanOpenedDoc::OnCommand, this, ID_ACTIVATE, ID_CLOSE_ALL);
    Bind(wxEVT_MENU, &PanOpenedDoc::OnCommand, this, ID_COPY_PATH);
    // Documents opened before the pane was made are listed at once.
    RebuildList();
}

// Only frames made by the document/view framework carry a document; any other page, and a null
// frame, gives null.
wxDocument* PanOpenedDoc::FrameDocument(wxAuiMDIChildFrame* frame)
{
    if (!frame)
        return nullptr;
    if (auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame))
        return child->GetDocument();
    return nullptr;
}

std::vector<PanOpenedDoc::Row> PanOpenedDoc::CurrentRows() const
{
    // Each call counts as one walk, which lets tests check that idle time does not walk the
    // windows needlessly.
    ++m_rowWalks;
    std::vector<Row> rows;
    CMainFrame* main = GetMainFrame();
    wxAuiMDIClientWindow* client = main ? main->GetClientWindow() : nullptr;
    if (!client)
        return rows;
    // Pages are read in tab order, so the rows follow the tabs. Pages that are not MDI child
    // frames are left out.
    for (size_t i = 0; i < client->GetPageCount(); ++i) {
        auto* frame = wxDynamicCast(client->GetPage(i), wxAuiMDIChildFrame);
        if (!frame)
            continue;
        wxString label = frame->GetTitle();
        // An untitled frame falls back to its document's file name, and stays empty when it has no
        // document.
        if (label.empty()) {
            if (wxDocument* doc = FrameDocument(frame))
                label = GetPathFileName(doc->GetFilename());
        }
        rows.push_back({frame, label});
    }
    return rows;
}

namespace {

DocumentTabs* Tabs()
{
    CMainFrame* main = GetMainFrame();
    return main ? dynamic_cast<DocumentTabs*>(main->GetClientWindow()) : nullptr;
}

}  // namespace

void PanOpenedDoc::RebuildList()
{
    if (DocumentTabs* tabs = Tabs()) {
        // The tabs' generation and page count are recorded first, so OnIdle can tell later whether
        // anything changed since this rebuild.
        m_listedGeneration = tabs->GetTabsGeneration();
        m_listedPages = tabs->GetPageCount();
        m_listed = true;
    } else {
        m_listed = false;
    }
    std::vector<Row> rows = CurrentRows();
    // Only the rows between the part that stays at the start and the part that
    // stays at the end are written again: a window opened adds one row, a
    // window closed removes one, whatever the number of windows.
    auto same = [](const Row& a, const Row& b) { return a.frame == b.frame && a.label == b.label; };
    // The rows shared at the start are counted first, and then the rows shared at the end within
    // what is left. For example, old [A,B,C] and new [A,C] give head 1 and tail 1, so only B is
    // deleted and nothing is inserted.
    size_t head = 0;
    while (head < rows.size() && head < m_rows.size() && same(rows[head], m_rows[head]))
        ++head;
    size_t tail = 0;
    while (tail < rows.size() - head && tail < m_rows.size() - head &&
           same(rows[rows.size() - 1 - tail], m_rows[m_rows.size() - 1 - tail]))
        ++tail;
    // Both lists are the same, so the control, and the selection with it, are left alone.
    if (head == rows.size() && head == m_rows.size())
        return;
    // The windows selected before stay selected.
    std::vector<wxAuiMDIChildFrame*> selected;
    // Only the rows that are about to be deleted are scanned. Their selection is remembered by
    // frame and set again on the reinserted rows. Starting after head-1 begins at row head, or at
    // the first row when head is 0.
    for (long i = m_list->GetNextItem(static_cast<long>(head) - 1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
         i >= 0 && static_cast<size_t>(i) < m_rows.size() - tail;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        selected.push_back(m_rows[static_cast<size_t>(i)].frame);
    m_list->Freeze();
    // Rows are deleted from the highest index down, so each index still names the same row when
    // its turn comes.
    for (size_t i = m_rows.size() - tail; i-- > head;)
        m_list->DeleteItem(static_cast<long>(i));
    for (size_t i = head; i < rows.size() - tail; ++i) {
        const long row = m_list->InsertItem(static_cast<long>(i), wxString());
        m_list->SetItem(row, 1, rows[i].label);
        if (std::find(selected.begin(), selected.end(), rows[i].frame) != selected.end())
            m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    m_list->Thaw();
    // m_rows has to match the control row for row once the control holds the new rows, because
    // every handler indexes m_rows by list row.
    m_rows.swap(rows);
}

void PanOpenedDoc::OnIdle(wxIdleEvent& event)
{
    // Skipped first, so other idle handlers still run whether or not the list changes.
    event.Skip();
    // Windows opened, closed or renamed since the last rebuild: no row may
    // outlive its window. The tabs tell whether any was, without a walk over
    // every window at every idle moment.
    if (DocumentTabs* tabs = Tabs(); m_listed && tabs && tabs->GetTabsGeneration() == m_listedGeneration &&
                                     tabs->GetPageCount() == m_listedPages)
        return;
    // When a change is signalled, the rows are compared by frame and label before rebuilding,
    // because a signal does not always mean the rows differ.
    const std::vector<Row> now = CurrentRows();
    const bool same = now.size() == m_rows.size() &&
                      std::equal(now.begin(), now.end(), m_rows.begin(), [](const Row& a, const Row& b) {
                          return a.frame == b.frame && a.label == b.label;
                      });
    if (!same)
        RebuildList();
}

void PanOpenedDoc::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // 10 is the fixed width of the margin column, so the label column fills the rest of the client
    // width.
    const int width = GetClientSize().GetWidth() - 10;
    if (width > 0)
        m_list->SetColumnWidth(1, width);
}

wxArrayString PanOpenedDoc::GetListedTitles() const
{
    wxArrayString titles;
    for (long i = 0; i < m_list->GetItemCount(); ++i)
        titles.push_back(m_list->GetItemText(i, 1));
    return titles;
}

void PanOpenedDoc::SelectRows(const std::vector<long>& rows)
{
    for (long i = 0; i < m_list->GetItemCount(); ++i) {
        const bool on = std::find(rows.begin(), rows.end(), i) != rows.end();
        // Each row is set on or off, so rows left out of `rows` lose any earlier selection.
        m_list->SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }
}

std::vector<wxAuiMDIChildFrame*> PanOpenedDoc::SelectedFrames() const
{
    // The open windows are walked once, and every selected row is checked against that snapshot.
    const std::vector<Row> open = CurrentRows();
    std::vector<wxAuiMDIChildFrame*> frames;
    for (long i = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = m_list->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        // A selected row beyond m_rows is skipped, so an index the list has and m_rows lacks is
        // never read.
        if (i >= static_cast<long>(m_rows.size()))
            continue;
        wxAuiMDIChildFrame* frame = m_rows[static_cast<size_t>(i)].frame;
        // Only a window that is still open is used.
        if (std::any_of(open.begin(), open.end(), [frame](const Row& r) { return r.frame == frame; }))
            frames.push_back(frame);
    }
    return frames;
}

wxDocument* PanOpenedDoc::FindDocument(const wxString& path, bool activate)
{
    // An empty path returns null at once, so untitled documents, whose file name is empty, are
    // never matched.
    if (path.empty())
        return nullptr;
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        auto* tov = wxDynamicCast(doc, TovDoc);
        // Remote documents are found by their server and remote path only.
        if (tov && tov->IsRemote())
            continue;
        if (doc->GetFilename() == path) {
            if (activate)
                ActivateDocumentFrame(doc);
            return doc;
        }
    }
    return nullptr;
}

wxDocument* PanOpenedDoc::FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath,
                                             bool activate)
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        if (IsRemoteDocumentOf(doc, server, remotePath)) {
            if (activate)
                ActivateDocumentFrame(doc);
            return doc;
        }
    }
    return nullptr;
}

void PanOpenedDoc::OnActivated(wxListEvent& event)
{
    const long row = event.GetIndex();
    // An activation outside the known rows does nothing.
    if (row < 0 || row >= static_cast<long>(m_rows.size()))
        return;
    wxAuiMDIChildFrame* frame = m_rows[static_cast<size_t>(row)].frame;
    // The frame pointer is only used after it is found among the open windows, because the row may
    // outlive a window that has closed.
    for (const Row& open : CurrentRows()) {
        if (open.frame == frame) {
            frame->Activate();
            return;
        }
    }
}

void PanOpenedDoc::OnRightClick(wxListEvent& event)
{
    // There is no menu for a click beside the rows, or when none of the selected rows still has an
    // open window.
    if (event.GetIndex() < 0 || SelectedFrames().empty())
        return;
    wxMenu menu;
    menu.Append(CommandToWxId(ID_ACTIVATE), "Activate");
    menu.AppendSeparator();
    menu.Append(CommandToWxId(ID_CLOSE), "Close");
    menu.Append(CommandToWxId(ID_CLOSE_OTHERS), "Close Others");
    menu.Append(CommandToWxId(ID_SAVE), "Save");
    menu.Append(CommandToWxId(ID_SAVE_AS), "Save As");
    menu.Append(CommandToWxId(ID_RENAME), "Rename");
    menu.Append(CommandToWxId(ID_DELETE), "Delete");
    menu.AppendSeparator();
    menu.Append(CommandToWxId(ID_PRINT), "Print");
    menu.Append(CommandToWxId(ID_PRINT_PREVIEW), "Print Preview");
    menu.AppendSeparator();
    menu.Append(CommandToWxId(ID_OPEN_FOLDER), "Open Containing Folder");
    menu.Append(CommandToWxId(ID_COPY_PATH), "Copy File Path to Clipboard");
    menu.AppendSeparator();
    menu.Append(CommandToWxId(ID_SAVE_ALL), "Save All");
    menu.Append(CommandToWxId(ID_CLOSE_ALL), "Close All");
    PopupMenu(&menu);
}

void PanOpenedDoc::OnCommand(wxCommandEvent& event)
{
    // The selection is resolved once before the switch, so every case works on the same windows
    // that are still open.
    const std::vector<wxAuiMDIChildFrame*> frames = SelectedFrames();
    CMainFrame* main = GetMainFrame();
    IAppHost* app = GetAppHost();
    switch (event.GetId()) {
    case ID_ACTIVATE:
        if (!frames.empty())
            frames.front()->Activate();
        break;
    case ID_CLOSE:
        for (wxAuiMDIChildFrame* frame : frames)
            frame->Close();
        break;
    case ID_CLOSE_OTHERS:
        CloseOthers();
        break;
    case ID_SAVE:
        for (wxAuiMDIChildFrame* frame : frames) {
            // Documents of the editor's TovDoc type save through DoFileSave; any other document
            // uses the framework's Save.
            if (auto* tov = wxDynamicCast(FrameDocument(frame), TovDoc))
                tov->DoFileSave();
            else if (wxDocument* doc = FrameDocument(frame))
                doc->Save();
        }
        break;
    case ID_SAVE_AS:
        if (!frames.empty()) {
            // Only the first selected window is used, and only when its document is a
            // CQuilletEditorDoc.
            if (auto* doc = wxDynamicCast(FrameDocument(frames.front()), CQuilletEditorDoc))
                doc->SaveAs(true);
        }
        break;
    case ID_RENAME:
        RenameFirst();
        break;
    case ID_DELETE:
        DeleteSelected();
        break;
    case ID_PRINT:
    case ID_PRINT_PREVIEW:
        if (!frames.empty() && wxDynamicCast(FrameDocument(frames.front()), TovDoc)) {
            // The window is activated first, then the print or preview command is sent to its own
            // event handler, so that window's document is the one printed.
            frames.front()->Activate();
            wxCommandEvent print(wxEVT_MENU,
                                 event.GetId() == ID_PRINT ? cmd::ID_FILE_PRINT : cmd::ID_FILE_PRINT_PREVIEW);
            frames.front()->GetEventHandler()->ProcessEvent(print);
        }
        break;
    case ID_OPEN_FOLDER:
        for (wxAuiMDIChildFrame* frame : frames) {
            if (wxDocument* doc = FrameDocument(frame); doc && !doc->GetFilename().empty())
                OpenFolderWithDesktop(GetPathFolder(doc->GetFilename()));
        }
        break;
    case ID_COPY_PATH:
        CopyPaths();
        break;
    case ID_SAVE_ALL:
        if (main)
            main->SaveAll();
        break;
    case ID_CLOSE_ALL:
        // The documents close only when the app host agrees after asking to save modified ones;
        // without an app host they close at once.
        if (main && (!app || app->SaveModifiedDocuments(false, nullptr)))
            main->CloseAllDocuments();
        break;
    default:
        // Commands that are not the pane's own pass on and do not rebuild the list.
        event.Skip();
        return;
    }
    // The list is rebuilt at once after a command that may have closed or renamed windows, rather
    // than waiting for the next idle time.
    RebuildList();
}

void PanOpenedDoc::CloseOthers()
{
    const std::vector<wxAuiMDIChildFrame*> selected = SelectedFrames();
    if (selected.empty())
        return;
    std::vector<wxDocument*> others;
    const std::vector<Row> rows = CurrentRows();
    // Rows are walked from the last tab to the first. A document with several windows that are not
    // selected is collected only once.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (std::find(selected.begin(), selected.end(), it->frame) != selected.end())
            continue;
        wxDocument* doc = FrameDocument(it->frame);
        if (doc && std::find(others.begin(), others.end(), doc) == others.end())
            others.push_back(doc);
    }
    if (others.empty())
        return;
    IAppHost* app = GetAppHost();
    // When the app host's save question is cancelled, nothing is closed.
    if (app && !app->SaveModifiedDocuments(false, &others))
        return;
    // The question may have closed some of them already.
    std::vector<wxDocument*> open;
    GetAllDocuments(open);
    for (wxDocument* doc : others) {
        if (std::find(open.begin(), open.end(), doc) != open.end())
            doc->GetDocumentManager()->CloseDocument(doc, true);
    }
}

void PanOpenedDoc::RenameFirst()
{
    const std::vector<wxAuiMDIChildFrame*> frames = SelectedFrames();
    // Only the first selected row is renamed, and only a local TovDoc that has a file name.
    auto* doc = frames.empty() ? nullptr : wxDynamicCast(FrameDocument(frames.front()), TovDoc);
    if (!doc || doc->IsRemote() || doc->GetFilename().empty())
        return;
    wxString renamed = RenameFileWithDialog(doc->GetFilename());
    // Spaces at both ends are trimmed. An empty name, as from a cancelled dialog, or an unchanged
    // name does nothing.
    renamed.Trim(true).Trim(false);
    if (renamed.empty() || renamed == doc->GetFilename())
        return;
    // The bookmarks of the document's view are moved to the new path, so they still belong to the
    // renamed file.
    doc->SetPathName(renamed, true);
    if (TovView* view = doc->GetTovView(); view && GetBookmarkPane())
        GetBookmarkPane()->UpdateBookmarkPaths(view, renamed);
}

void PanOpenedDoc::DeleteSelected()
{
    std::vector<std::pair<wxDocument*, wxString>> files;
    for (wxAuiMDIChildFrame* frame : SelectedFrames()) {
        auto* doc = wxDynamicCast(FrameDocument(frame), TovDoc);
        // Only local documents whose file exists on disk are collected; remote and untitled ones
        // are skipped.
        if (doc && !doc->IsRemote() && !doc->GetFilename().empty() && wxFileExists(doc->GetFilename()))
            files.emplace_back(doc, doc->GetFilename());
    }
    if (files.empty())
        return;
    // Confirmation is asked here only when more than one file goes to the trash.
    if (files.size() > 1 && !ConfirmRecycleItems(files.size()))
        return;
    // The documents stay open with their text as it is; the file's absence is
    // the user's own doing, not an outside change to warn about.
    for (const auto& [doc, path] : files) {
        // A file that fails to go to the trash is skipped, and its document is not told.
        if (!RecycleFile(path, files.size() > 1))
            continue;
        std::vector<wxDocument*> open;
        // The documents are listed again after each file, and a document that is no longer open is
        // not touched.
        GetAllDocuments(open);
        if (std::find(open.begin(), open.end(), doc) == open.end())
            continue;
        if (auto* editorDoc = wxDynamicCast(doc, CQuilletEditorDoc))
            editorDoc->FileMovedToTrash();
    }
}

void PanOpenedDoc::CopyPaths()
{
    wxString path;
    bool any = false;
    for (wxAuiMDIChildFrame* frame : SelectedFrames()) {
        wxDocument* doc = FrameDocument(frame);
        auto* tov = wxDynamicCast(doc, TovDoc);
        // A row whose document is not a TovDoc yields an empty string. A remote path is used as it
        // stands, and a local one goes through platform::PathForPasting.
        path = !tov ? wxString() : tov->IsRemote() ? tov->GetFilename() : platform::PathForPasting(tov->GetFilename());
        any = true;
    }
    // Nothing happens when no row is selected or the clipboard cannot be opened.
    if (!any || !wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    const bool ok = wxTheClipboard->SetData(new wxTextDataObject(path));
    wxTheClipboard->Close();
    if (!ok)
        GetMessageBox().Report("Error in accessing the clipboard", wxICON_ERROR);
}
