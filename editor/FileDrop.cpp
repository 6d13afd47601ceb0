/*
 * Files dropped on an editor control go to one process-wide handler, kept in a function-local
 * static that SetFileDropHandler replaces and HandleDroppedFiles calls. InstallEditorDropTarget
 * gives the control a drop target that prefers file names; any other drag is passed to the
 * control's own enter, over, leave and text-drop handling.
 */
#include "editor/FileDrop.h"

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/stc/stc.h>

namespace editor {
namespace {

std::function<void(const wxArrayString&)>& Handler()
{
    // A function-local static is built on first use, so setting the handler never depends on
    // static initialisation order.
    static std::function<void(const wxArrayString&)> handler;
    return handler;
}

// Files or text, whichever the drag carries.
class EditorDropTarget : public wxDropTarget {
public:
    explicit EditorDropTarget(wxStyledTextCtrl* stc) : m_stc(stc)
    {
        m_files = new wxFileDataObject;
        m_text = new wxTextDataObject;
        auto* both = new wxDataObjectComposite;
        // True marks file names as the preferred format when a drag carries both.
        both->Add(m_files, true);
        both->Add(m_text);
        SetDataObject(both);
    }

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return m_stc->DoDragEnter(x, y, def); }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override
    {
        return m_stc->DoDragOver(x, y, def);
    }
    void OnLeave() override { m_stc->DoDragLeave(); }

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override
    {
        if (!GetData())
            return wxDragNone;
        auto* composite = static_cast<wxDataObjectComposite*>(GetDataObject());
        if (composite->GetReceivedFormat() == wxDF_FILENAME) {
            // The paths are copied into the lambda because it runs after this handler has
            // returned.
            const wxArrayString paths = m_files->GetFilenames();
            // Opened once the drag has ended.
            m_stc->CallAfter([paths] { HandleDroppedFiles(paths); });
            return wxDragCopy;
        }
        return m_stc->DoDropText(x, y, m_text->GetText()) ? def : wxDragNone;
    }

private:
    wxStyledTextCtrl* m_stc;
    wxFileDataObject* m_files;
    wxTextDataObject* m_text;
};

}  // namespace

void SetFileDropHandler(std::function<void(const wxArrayString&)> handler)
{
    Handler() = std::move(handler);
}

bool HandleDroppedFiles(const wxArrayString& paths)
{
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (!Handler())
        return false;
    Handler()(paths);
    return true;
}

void InstallEditorDropTarget(wxStyledTextCtrl* stc)
{
    if (stc)
        stc->SetDropTarget(new EditorDropTarget(stc));
}

}  // namespace editor
