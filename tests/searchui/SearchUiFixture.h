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
    static std::string Selected(CQuilletEditorView* v)
    {
        return v->GetCtrl().GetTextRangeBytes(v->GetCtrl().GetSelectionStart(), v->GetCtrl().GetSelectionEnd());
    }
    static int SelStart(CQuilletEditorView* v) { return v->GetCtrl().GetSelectionStart(); }
    static std::string Text(CQuilletEditorView* v) { return v->GetCtrl().GetTextBytes(); }
    // Lines of the Search pane's text.
    std::vector<wxString> PaneLines() const
    {
        const wxArrayString parts = wxSplit(Frame()->m_panOutputSearch->GetOutputEdit()->GetValue(), '\n', '\0');
        return std::vector<wxString>(parts.begin(), parts.end());
    }
    // Edits after a search carry a later tick than the search's records.
    static void NextTick() { std::this_thread::sleep_for(std::chrono::milliseconds(3)); }
};
