// The real application and main frame, driven through the frame's menu commands,
// the Search dialog's controls and the Search pane.
#pragma once

#include "tests/frame/FrameFixture.h"

#include "mainframe/ControlComboBoxIncSearch.h"
#include "search/PanOutputSearch.h"
#include "search/SearchTxtUtil.h"
#include "search/TovDlgFindBase.h"
#include "search/TovDlgFindText.h"
#include "search/TovDlgReplace.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <thread>

class SearchUiTest : public FrameTest {
protected:
    // The command as a menu, toolbar button or shortcut sends it to the main frame.
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(command);
        qtest::PumpEvents();
    }
    CQuilletEditorView* OpenView(const std::string& name, const std::string& bytes)
    {
        return EditorOf(Open(WriteFile(name, bytes)));
    }
    TovDlgFindBase* Dialog() const { return Frame()->GetFindDialog(); }
    DlgFindText* FindPage() const { return Dialog() ? dynamic_cast<DlgFindText*>(Dialog()->GetPage(0)) : nullptr; }
    DlgReplace* ReplacePage() const { return Dialog() ? dynamic_cast<DlgReplace*>(Dialog()->GetPage(1)) : nullptr; }
    // The Replace tab, opened by its command and filled in for a folder.
    DlgReplace* ReplaceInFolder(const char* what, const char* with, const std::string& folder)
    {
        Command(cmd::ID_REPLACE);
        DlgReplace* page = ReplacePage();
        if (!page)
            return nullptr;
        page->FindWhatBox()->ChangeValue(what);
        page->ReplaceWithBox()->ChangeValue(with);
        page->OnFindWhatChanged();
        page->LookInBox()->ChangeValue(wxString::FromUTF8(folder));
        page->OnLookInKillFocus();
        return page;
    }
    static std::string Selected(CQuilletEditorView* v)
    {
        return v->GetCtrl().GetTextRangeBytes(v->GetCtrl().GetSelectionStart(), v->GetCtrl().GetSelectionEnd());
    }
    static int SelStart(CQuilletEditorView* v) { return v->GetCtrl().GetSelectionStart(); }
    static std::string Text(CQuilletEditorView* v) { return v->GetCtrl().GetTextBytes(); }
    PanOutputSearch* Pane() const { return Frame()->m_panOutputSearch; }
    // The rows of the Search pane.
    std::vector<wxString> PaneLines() const
    {
        std::vector<wxString> rows;
        for (long row = 0; Pane() && row < Pane()->GetRowCount(); ++row)
            rows.push_back(Pane()->GetRowText(row));
        return rows;
    }
    // Find All on the Find page, until the pane says the search is done.
    void FindAll(DlgFindText* page)
    {
        page->OnFindAll();
        ASSERT_NE(Pane(), nullptr);
        ASSERT_TRUE(qtest::PumpUntil([this] { return !Pane()->IsSearchRunning(); }));
        qtest::PumpEvents();
    }
    // A real double-click (through the X server) on a row of the pane.
    void DoubleClickRow(long row)
    {
        SearchResultsList* list = Pane()->GetResultsList();
        list->EnsureVisible(row);
        qtest::PumpEvents();
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        const wxPoint at = list->ClientToScreen(wxPoint(rect.x + 40, rect.y + rect.height / 2));
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        qtest::PumpUntil([] { return false; }, 0.1);
        mouse.MouseDblClick();
        qtest::PumpUntil([] { return false; }, 0.3);
    }
    // Edits after a search carry a later tick than the search's records.
    static void NextTick() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};
