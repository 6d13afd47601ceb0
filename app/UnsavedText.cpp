#include "app/UnsavedText.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/UnsavedCopies.h"
#include "editor/AppHost.h"
#include "editor/DocEnumeration.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "platform/FileNames.h"

#include <wx/docview.h>

#include <vector>

int WriteUnsavedCopiesOfOpenDocuments()
{
    std::vector<wxDocument*> documents;
    GetAllDocuments(documents);
    int failed = 0;
    for (wxDocument* document : documents) {
        auto* doc = wxDynamicCast(document, TovDoc);
        TovView* view = doc ? doc->GetTovView() : nullptr;
        // 2: the user answered not to save it.
        if (!view || !view->GetStc() || !doc->IsModified() || doc->GetModifiedState() == 2)
            continue;
        // A remote document's name is a path on its server, not here.
        const wxString path = doc->IsRemote() ? wxString() : doc->GetFilename();
        // The control's bytes as they are (its text may hold zero bytes).
        const std::string text = view->GetCtrl().GetTextBytes();
        if (!WriteUnsavedCopy(path, doc->GetUserReadableName(), text))
            ++failed;
    }
    return failed;
}

void OfferUnsavedCopies()
{
    IAppHost* app = GetAppHost();
    if (!app)
        return;
    std::vector<std::string> damaged;
    const std::vector<UnsavedCopy> copies = FindUnsavedCopies(false, std::string(), &damaged);
    if (!damaged.empty()) {
        wxString list;
        for (const std::string& file : damaged)
            list += "\n\"" + platform::DisplayPath(platform::PathFromBytes(file)) + "\"";
        GetMessageBox().Report(
            (damaged.size() == 1 ? wxString("A copy of unsaved text is damaged (its record or its text), so it cannot "
                                             "be put back as it was. Its text is kept in:\n")
                                 : wxString("Some copies of unsaved text are damaged (their records or their texts), "
                                             "so they cannot be put back as they were. Their text is kept in:\n")) +
                list,
            wxICON_WARNING);
    }
    for (const UnsavedCopy& copy : copies) {
        const wxString name = platform::DisplayPath(copy.path.empty() ? copy.title : copy.path);
        const wxString where = platform::DisplayPath(platform::PathFromBytes(copy.textFile));
        const wxString question = wxString::Format(
            "The editor was ended before the changes to \"%s\" were saved.\n"
            "The unsaved text is kept in \"%s\".\n\n"
            "Open that text again?",
            name, where);
        const int answer = GetMessageBox().Ask(question, wxString(), wxICON_WARNING, {"Restore", "Keep"});
        if (answer == 1) {
            KeepUnsavedCopy(copy);
            continue;
        }
        if (answer != 0)
            continue;
        std::string text, error;
        if (!ReadUnsavedText(copy, text, &error)) {
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be read: %s", name,
                                                    wxString::FromUTF8(error.c_str())),
                                   wxICON_ERROR);
            continue;
        }
        wxDocument* document = !copy.path.empty() && FileExists(copy.path) ? app->OpenDocumentFile(copy.path)
                                                                           : app->NewDocument();
        auto* doc = wxDynamicCast(document, TovDoc);
        TovView* view = doc ? doc->GetTovView() : nullptr;
        if (!view || !view->GetStc()) {
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be opened; it stays in \"%s\".",
                                                    name, where),
                                   wxICON_ERROR);
            continue;
        }
        // One step the user can undo, back to the file as it is on disk (the
        // control's SetText empties and then adds: two steps of its own).
        view->Send(SCI_BEGINUNDOACTION);
        view->GetCtrl().SetText(text);
        view->Send(SCI_ENDUNDOACTION);
        if (view->GetCtrl().GetTextBytes() != text) {
            // Not taken back as it was: the document is left as it was opened
            // and the copy stays.
            view->Send(SCI_UNDO);
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be put back as it was; it "
                                                    "stays in \"%s\".",
                                                    name, where),
                                   wxICON_ERROR);
            continue;
        }
        doc->Modify(true);
        RemoveUnsavedCopy(copy);
    }
}
