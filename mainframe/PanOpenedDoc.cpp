#include "mainframe/PanOpenedDoc.h"

#include "editor/DocEnumeration.h"
#include "core/Paths.h"
#include "mainframe/MainFrame.h"

#include <wx/docview.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

PanOpenedDoc::PanOpenedDoc(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxCLIP_CHILDREN)
{
    m_list = new wxListBox(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    m_list->Bind(wxEVT_LISTBOX, &PanOpenedDoc::OnListSelect, this);
}

wxDocument* PanOpenedDoc::FindDocument(const wxString& path, bool activate)
{
    const bool onDisk = FileExists(path);
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        bool same = onDisk ? doc->GetFilename() == path
                           : (doc->GetFilename() == path || doc->GetTitle() == path);
        if (same) {
            if (activate)
                ActivateDocumentFrame(doc);
            return doc;
        }
    }
    return nullptr;
}

void PanOpenedDoc::RebuildList()
{
    m_rows.clear();
    wxArrayString titles;
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        m_rows.push_back(doc);
        titles.push_back(doc->GetUserReadableName());
    }
    m_list->Set(titles);
}

wxArrayString PanOpenedDoc::GetListedTitles() const
{
    return m_list->GetStrings();
}

void PanOpenedDoc::OnListSelect(wxCommandEvent& event)
{
    int row = event.GetSelection();
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    // The row may be stale when a document closed since the last rebuild.
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    for (wxDocument* doc : docs) {
        if (doc == m_rows[row]) {
            ActivateDocumentFrame(doc);
            return;
        }
    }
}
