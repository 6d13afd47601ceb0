/*
 * Reads and writes history.xml, the record of the documents open at the last close. LoadHistory
 * reads the file and, once it loads, reopens each openedDoc entry in order and then the activeDoc
 * entry, moving each caret to its saved line. Missing and whitespace-only files count as empty; an
 * unparsable one is reported and loading stops. SaveHistory first reads the old file so that an
 * unparsable one is kept aside, and notes whether it started with a UTF-8 byte order mark. It then
 * writes either an empty file or a fresh project element in the same format. Both report failures
 * through Report.
 */
#include "app/SessionHistory.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "app/QuilletEditorApp.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "platform/AtomicFile.h"

#include <tinyxml.h>
#include <wx/docview.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Report(const wxString& text, wxString* error)
{
    if (error)
        *error = text;
    else
        GetMessageBox().Report(text, wxICON_ERROR);
}

// Documents from an FTP server are left out of the file.
bool IsRemoteDocument(const wxDocument* doc)
{
    const auto* tov = wxDynamicCast(doc, TovDoc);
    return tov && tov->IsRemote();
}

// history.xml as read: missing and empty files hold nothing (an empty file is
// what a close with the option off writes). An unparsable file is kept aside.
app::XmlLoadResult ReadHistoryFile(const std::string& path, TiXmlDocument& doc, std::string* why,
                                   std::string* keptAs = nullptr)
{
    // When the bytes cannot be read, LoadXmlFile makes the call on the result, so a missing file
    // and a read failure keep its classification.
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes))
        return app::LoadXmlFile(path, doc, why, nullptr, keptAs);
    // Example: a file of just "\r\n" is treated as Missing without being parsed, like the empty
    // file written with the option off.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
        return app::XmlLoadResult::Missing;
    return app::LoadXmlFile(path, doc, why, nullptr, keptAs);
}

// Moves the caret of the document's first view to the 0-based line of `element`.
void RestoreLine(wxDocument* doc, const TiXmlElement& element)
{
    const char* lineNo = element.Attribute("lineNo");
    if (!lineNo || !doc)
        return;
    wxView* first = doc->GetFirstView();
    auto* view = wxDynamicCast(first, TovView);
    if (!view)
        return;
    // A value strtol cannot parse gives 0, which moves the caret to the first line; very large
    // values are clamped so the int cast cannot overflow.
    long line = std::strtol(lineNo, nullptr, 10);
    if (line > INT_MAX)
        line = INT_MAX;
    // A negative line leaves the caret where opening put it; a line past the end
    // is clamped by the editing component.
    if (line >= 0)
        view->GotoLine(static_cast<int>(line));
}

wxDocument* OpenEntry(const HistoryDocumentOpener& open, const TiXmlElement& element)
{
    const char* path = element.Attribute("path");
    if (!path)
        return nullptr;
    const wxString name = Utf8ToCString(path);
    // Empty or vanished paths are filtered out here, so `open` is only ever called for files that
    // exist.
    if (name.empty() || !FileExists(name))
        return nullptr;
    wxDocument* doc = open(name);
    // RestoreLine returns at once when `open` gave null.
    RestoreLine(doc, element);
    return doc;
}

}  // namespace

wxString GetHistoryFilePath()
{
    return GetAppDataFolder(false) + "/history.xml";
}

bool LoadHistory(const HistoryDocumentOpener& open, wxString* error)
{
    TiXmlDocument doc;
    std::string why, keptAs;
    // `keptAs` receives the name the unparsable file was kept under; only its file name part goes
    // into the report.
    switch (ReadHistoryFile(CStringToUtf8(GetHistoryFilePath()), doc, &why, &keptAs)) {
    case app::XmlLoadResult::Missing:
        return true;
    case app::XmlLoadResult::Unreadable:
        Report(Utf8ToCString(why.c_str()) + "\nIt has been kept as \"" +
                   GetPathFileName(Utf8ToCString(keptAs.c_str())) +
                   "\"; the documents of the last session were not reopened.",
               error);
        return false;
    case app::XmlLoadResult::Loaded:
        break;
    }

    // A file without a project element holds nothing to reopen and still counts as success.
    const TiXmlElement* project = doc.FirstChildElement("project");
    if (!project)
        return true;
    if (const TiXmlElement* opened = project->FirstChildElement("openedDocuments")) {
        for (const TiXmlElement* entry = opened->FirstChildElement("openedDoc"); entry;
             entry = entry->NextSiblingElement("openedDoc"))
            OpenEntry(open, *entry);
    }
    // Opened again after all others, the active document comes to the front.
    if (const TiXmlElement* active = project->FirstChildElement("activeDoc"))
        OpenEntry(open, *active);
    return true;
}

void LoadHistory()
{
    CQuilletEditorApp* app = GetQuilletApp();
    if (!app)
        return;
    LoadHistory([app](const wxString& path) { return app->OpenDocumentFile(path); });
}

TiXmlElement* BuildOpenedDocumentsElement()
{
    auto* opened = new TiXmlElement("openedDocuments");
    std::vector<wxView*> views;
    GetAllEditorViews(views);
    for (wxView* view : views) {
        wxDocument* doc = view->GetDocument();
        if (!doc || IsRemoteDocument(doc))
            continue;
        // One entry is written per editor view, so a document shown in two views appears twice.
        // The stack element is copied into `opened`.
        TiXmlElement entry("openedDoc");
        entry.SetAttribute("path", CStringToUtf8(doc->GetFilename()).c_str());
        if (auto* tov = wxDynamicCast(view, TovView))
            entry.SetAttribute("lineNo", tov->GetCurrentLine());
        opened->InsertEndChild(entry);
    }
    return opened;
}

bool SaveHistory(wxString* error)
{
    GetAppDataFolder(true);
    const std::string path = CStringToUtf8(GetHistoryFilePath());

    // Nothing of the old content is kept, but a file that cannot be read is kept
    // aside before it is replaced.
    bool hadBom = false;
    {
        TiXmlDocument old;
        // The read is done only so that an unparsable file is kept aside; its result and parsed
        // content are discarded.
        ReadHistoryFile(path, old, nullptr);
        std::string bytes;
        // The BOM flag is passed to SessionFileFormat, so the rewritten file keeps the old file's
        // choice about the mark.
        hadBom = platform::ReadWholeFile(path, bytes) && app::HasUtf8Bom(bytes);
    }

    std::string why;
    bool written;
    if (!GetAppSettings()->saveLastOpenDocs) {
        // The zero-byte file is later read back as Missing, so the next start reopens nothing.
        written = platform::WriteFileAtomic(path, std::string(), &why);
    } else {
        TiXmlDocument doc;
        auto* project = new TiXmlElement("project");
        project->LinkEndChild(BuildOpenedDocumentsElement());
        // The active entry takes its path and caret line from the active child view, which may
        // differ from the line saved for the same document's other views.
        wxView* activeView = GetActiveChildView();
        wxDocument* activeDoc = activeView ? activeView->GetDocument() : nullptr;
        if (activeDoc && !IsRemoteDocument(activeDoc)) {
            auto* active = new TiXmlElement("activeDoc");
            active->SetAttribute("path", CStringToUtf8(activeDoc->GetFilename()).c_str());
            if (auto* tov = wxDynamicCast(activeView, TovView))
                active->SetAttribute("lineNo", tov->GetCurrentLine());
            project->LinkEndChild(active);
        }
        doc.LinkEndChild(project);
        written = app::SaveXmlFile(path, doc, &why, app::SessionFileFormat(hadBom));
    }
    // Report writes the cause into `error` when a string is given, else shows it in a message box;
    // either way the result is false.
    if (!written)
        Report("The list of open documents could not be saved: " + Utf8ToCString(why.c_str()), error);
    return written;
}
