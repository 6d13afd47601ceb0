// CScintillaDoc: a document whose text lives in the editing component of its first
// editor view.
#pragma once

#include <wx/docview.h>

class CScintillaView;

class CScintillaDoc : public wxDocument {
    wxDECLARE_DYNAMIC_CLASS(CScintillaDoc);

public:
    CScintillaDoc() = default;

    // The first view of the document that hosts an editing component, else null.
    CScintillaView* GetView() const;

    bool IsModified() const override;
    void Modify(bool modified) override;
    bool DeleteContents() override;
    // Saves through the view; a failure is reported and leaves the file as it was.
    bool OnSaveDocument(const wxString& path) override;

protected:
    // Shows a failed load or save to the user.
    void ReportFileError(const wxString& message, bool saving, long icon = wxICON_ERROR) const;
};
