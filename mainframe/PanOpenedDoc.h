// The Open File pane: the list of the open documents, in tab order.
#pragma once

#include <wx/panel.h>

#include <vector>

class wxDocument;
class wxListBox;

class PanOpenedDoc : public wxPanel {
public:
    PanOpenedDoc(wxWindow* parent, wxWindowID id);

    // The open document whose path is `path` (compared exactly, case counts), or
    // whose title is `path` when no such file exists on disk (an untitled or
    // remote document); with `activate`, its window comes to the front. Null when
    // none is open.
    wxDocument* FindDocument(const wxString& path, bool activate);

    // Lists the documents of the open document windows again.
    void RebuildList();

    // The texts the list shows, in order.
    wxArrayString GetListedTitles() const;

private:
    void OnListSelect(wxCommandEvent& event);

    wxListBox* m_list;
    std::vector<wxDocument*> m_rows;
};
