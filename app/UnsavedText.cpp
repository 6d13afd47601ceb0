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

#include <wx/filename.h>

#include <wx/docview.h>

#include <vector>

int WriteUnsavedCopiesOfOpenDocuments(std::vector<std::string>* written)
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
        UnsavedRecord record;
        record.title = doc->GetUserReadableName();
        record.hexBytes = hexBytes;
        // A remote document's name is a path on its server, not here: the
        // record names the server and the path instead.
        if (doc->IsRemote())
            record.remote = doc->GetRemoteLocation();
        else
            record.path = doc->GetFilename();
        if (view && view->GetStc()) {
            record.encoding = view->GetEncoding();
            record.eol = static_cast<int>(view->Send(SCI_GETEOLMODE));
        }
        // The control's bytes as they are (its text may hold zero bytes, and
        // bytes that are no UTF-8 as a file's open gave them).
        std::string text;
        if (!hexBytes)
            text = view->GetCtrl().GetTextBytes();
        const std::string& bytes = hexBytes ? doc->GetRawBytes() : text;
        std::string file;
        if (!WriteUnsavedCopy(record, bytes, nullptr, std::string(), &file))
            ++failed;
        else if (written)
            written->push_back(file);
    }
    return failed;
}

void RemoveUnsavedCopies(const std::vector<std::string>& written)
{
    for (const std::string& file : written)
        RemoveUnsavedCopy(file);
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
// as it was opened, when it does not come back byte for byte. A control made
// read-only for a read-only file takes the text all the same and stays
// read-only: a save of it then asks for another name.
bool PutTextBack(TovDoc& doc, const std::string& text)
{
    TovView* view = doc.GetTovView();
    if (!view || !view->GetStc() || doc.HasRawBytes())
        return false;
    const bool readOnly = view->Send(SCI_GETREADONLY) != 0;
    if (readOnly)
        view->Send(SCI_SETREADONLY, 0);
    // The control's SetText empties and then adds: two steps of its own.
    view->Send(SCI_BEGINUNDOACTION);
    view->GetCtrl().SetText(text);
    view->Send(SCI_ENDUNDOACTION);
    const bool back = view->GetCtrl().GetTextBytes() == text;
    if (!back)
        view->Send(SCI_UNDO);
    if (readOnly)
        view->Send(SCI_SETREADONLY, 1);
    return back;
}

// Gives the document the encoding and line ends its text had.
void PutSaveFormBack(TovDoc& doc, const UnsavedCopy& copy)
{
    TovView* view = doc.GetTovView();
    if (!view || !view->GetStc())
        return;
    if (copy.encoding >= 0 && copy.encoding < kEncodingCount)
        view->SetEncoding(copy.encoding);
    if (copy.eol >= 0)
        view->Send(SCI_SETEOLMODE, copy.eol);
}

// The open document of the local file `path`, or null.
TovDoc* FindOpenDocument(const wxString& path)
{
    std::vector<wxDocument*> documents;
    GetAllDocuments(documents);
    for (wxDocument* document : documents) {
        auto* doc = wxDynamicCast(document, TovDoc);
        if (doc && !doc->IsRemote() && doc->GetFilename() == path)
            return doc;
    }
    return nullptr;
}

// The document's text cannot be changed because its file is read-only (the
// view follows the file's attribute), or the file cannot be written.
bool IsReadOnlyDocument(TovDoc& doc)
{
    TovView* view = doc.GetTovView();
    const wxString path = doc.GetFilename();
    return (view && view->GetStc() && view->Send(SCI_GETREADONLY) != 0) ||
           (FileExists(path) && !wxFileName(path).IsFileWritable());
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
        const bool remote = !copy.remote.empty();
        const wxString name = remote ? copy.remote : platform::DisplayPath(copy.path.empty() ? copy.title : copy.path);
        const wxString where = platform::DisplayPath(platform::PathFromBytes(copy.textFile));
        // Two copies of one file (two windows on it ended together) never go
        // one over the other: once the file's document holds other unsaved
        // text, this one comes back as a new document.
        TovDoc* open = copy.path.empty() ? nullptr : FindOpenDocument(copy.path);
        const bool taken = open && open->IsModified();
        wxString whose =
            copy.recordLost ? wxString("The editor was ended before some text was saved; the record of its document "
                                       "is lost, so it is opened as a new document.\n")
                            : wxString::Format("The editor was ended before the changes to \"%s\" were saved.\n", name);
        if (remote)
            whose += "It is a file on an FTP server: the text opens as a new document; save it there with File > "
                     "Save to FTP, or here with Save As.\n";
        else if (taken)
            whose += "That file is open with other unsaved changes, so this text opens as a new document beside it.\n";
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
        // Where the text goes: the file's own document, or a document of its
        // path when the file is gone (a save makes it again there), or else a
        // new one; `why` tells the user why not the file's own.
        wxString why;
        wxDocument* document = nullptr;
        bool ownPath = false;
        if (!copy.path.empty() && !taken) {
            if (open || FileExists(copy.path)) {
                document = app->OpenDocumentFile(copy.path);
                if (!document)
                    why = wxString::Format("\"%s\" could not be opened, so its unsaved text is in a new document; "
                                           "save it with Save As.",
                                           name);
            } else {
                ownPath = true;
            }
        }
        if (!document) {
            document = app->NewDocument();
            if (auto* doc = wxDynamicCast(document, TovDoc); doc && ownPath)
                doc->SetPathName(copy.path, false);
        }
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
        PutSaveFormBack(*doc, copy);
        doc->Modify(true);
        RemoveUnsavedCopy(copy);
        if (!copy.hexBytes && doc->GetFilename() == copy.path && !copy.path.empty() && IsReadOnlyDocument(*doc))
            why = wxString::Format("\"%s\" is read-only, so its unsaved text could not be saved into it: the text is "
                                   "back in its document, marked modified. Save it under another name with Save As.",
                                   name);
        if (!why.empty())
            GetMessageBox().Report(why, wxICON_WARNING);
    }
}
