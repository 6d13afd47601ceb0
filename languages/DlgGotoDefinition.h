// The chooser shown when a name has several definitions: one row per definition
// (path, source line, line number); the caller reads the chosen row afterwards.
#pragma once

#include "languages/TagsFileCache.h"
#include "controls/TovDialog.h"

#include <vector>

class wxListCtrl;
class wxListEvent;

class DlgGotoDefinition : public TovDialog {
public:
    enum { IDD = 237, IDC_LIST = 1082 };

    // The rows stay owned by the caller.
    DlgGotoDefinition(wxWindow* parent, const std::vector<TagDefinition*>& definitions);

    wxListCtrl* GetList() const { return m_list; }

    // The chosen row, -1 when nothing was chosen.
    int selectedIndex = -1;

private:
    void OnOK(wxCommandEvent& event);
    void OnDblClkList(wxListEvent& event);
    void TakeSelection();

    std::vector<TagDefinition*> m_definitions;
    wxListCtrl* m_list = nullptr;
};
