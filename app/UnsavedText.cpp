#include "app/UnsavedText.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/UnsavedCopies.h"
#include "editor/AppHost.h"
#include "editor/ChildFrame.h"
#include "editor/DocEnumeration.h"
#include "editor/HexView.h"
#include "editor/QuilletEditorDoc.h"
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
        // 2: the user answered not to save it.
        if (!doc || !doc->IsModified() || doc->GetModifiedState() == 2)
            continue;
        TovView* view = doc->GetTovView();
        // Bytes in hand are the document (the hex view's): a save writes them.
        const bool hexBytes = doc->HasRawBytes();
        if (!hexBytes && (!view || !view->GetStc()))
            continue;
        // A remote document's name is a path on its server, not here.
        const wxString path = doc->IsRemote() ? wxString() : doc->GetFilename();
        // The control's bytes as they are (its text may hold zero bytes, and
        // bytes that are no UTF-8 as a file's open gave them).
        std::string text;
        if (!hexBytes)
            text = view->GetCtrl().GetTextBytes();
        const std::string& bytes = hexBytes ? doc->GetRawBytes() : text;
        if (!WriteUnsavedCopy(path, doc->GetUserReadableName(), bytes, nullptr, std::string(), hexBytes))
            ++failed;
    }
    return failed;
}

namespace {

// Puts the bytes of a copy of the hex view back into `document`, shown in the
// hex view as they were. False, with the document as it was opened, when they
// cannot be.
bool PutHexBytesBack(TovDoc& document, std::string bytes)
{
    if (wxDynamicCast(document.GetFirstView(), CHexView)) {
        document.SetRawBytes(std::move(bytes));
        document.UpdateAllViews();
        return true;
    }
    auto* doc = wxDynamicCast(&document, CQuilletEditorDoc);
    TovView* view = document.GetTovView();
    if (!doc || !view || !doc->SwitchToHexView())
        return false;
    std::string opened = std::move(doc->RawBytes());
    doc->SetRawBytes(std::move(bytes));
    ShowDocumentInHexView(doc);
    if (wxDynamicCast(document.GetFirstView(), CHexView))
        return true;
    // The text view stays: its text comes back from the file's bytes.
    doc->ClearRawBytes();
    view->LoadTextFromBytes(opened.size(), opened.data());
    doc->RestoreBookmarks(*view);
    doc->Modify(false);
    return false;
}

// Puts the text of a copy back into the document's editing control, as one step
// the user can undo back to the file as it is on disk. False, with the document
// as it was opened, when it does not come back byte for byte.
bool PutTextBack(TovDoc& doc, const std::string& text)
{
    TovView* view = doc.GetTovView();
    if (!view || !view->GetStc() || doc.HasRawBytes())
        return false;
    // The control's SetText empties and then adds: two steps of its own.
    view->Send(SCI_BEGINUNDOACTION);
    view->GetCtrl().SetText(text);
    view->Send(SCI_ENDUNDOACTION);
    if (view->GetCtrl().GetTextBytes() != text) {
        view->Send(SCI_UNDO);
        return false;
    }
    return true;
}

}  // namespace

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
    const std::string state = platform::StateFolder();
    for (const UnsavedCopy& copy : copies) {
        const wxString name = platform::DisplayPath(copy.path.empty() ? copy.title : copy.path);
        const wxString where = platform::DisplayPath(platform::PathFromBytes(copy.textFile));
        const wxString whose =
            copy.recordLost ? wxString("The editor was ended before some text was saved; the record of its document "
                                       "is lost, so it is opened as a new document.\n")
                            : wxString::Format("The editor was ended before the changes to \"%s\" were saved.\n", name);
        // Kept outside the state folder: the user is told where, and why.
        const bool elsewhere = state.empty() || copy.textFile.compare(0, state.size() + 1, state + "/") != 0;
        const wxString kept =
            elsewhere ? wxString::Format("The unsaved text is kept in \"%s\": the state folder %scould not take it.\n\n",
                                         where,
                                         state.empty() ? wxString()
                                                       : "\"" + platform::DisplayPath(platform::PathFromBytes(state)) +
                                                             "\" ")
                      : wxString::Format("The unsaved text is kept in \"%s\".\n\n", where);
        const wxString question = whose + kept + "Open that text again?";
        const int answer = GetMessageBox().Ask(question, wxString(), wxICON_WARNING, {"Restore", "Keep"});
        if (answer == 1) {
            KeepUnsavedCopy(copy);
            continue;
        }
        if (answer != 0)
            continue;
        const wxString shown = copy.recordLost ? where : name;
        std::string text, error;
        if (!ReadUnsavedText(copy, text, &error)) {
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be read: %s", shown,
                                                    platform::DisplayText(error)),
                                   wxICON_ERROR);
            continue;
        }
        wxDocument* document = !copy.path.empty() && FileExists(copy.path) ? app->OpenDocumentFile(copy.path)
                                                                           : app->NewDocument();
        auto* doc = wxDynamicCast(document, TovDoc);
        if (!doc) {
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be opened; it stays in \"%s\".",
                                                    shown, where),
                                   wxICON_ERROR);
            continue;
        }
        if (!(copy.hexBytes ? PutHexBytesBack(*doc, std::move(text)) : PutTextBack(*doc, text))) {
            // Not taken back as it was: the document is left as it was opened
            // and the copy stays.
            GetMessageBox().Report(wxString::Format("The unsaved text of \"%s\" could not be put back as it was; it "
                                                    "stays in \"%s\".",
                                                    shown, where),
                                   wxICON_ERROR);
            continue;
        }
        doc->Modify(true);
        RemoveUnsavedCopy(copy);
    }
}
