/*
 * Runs ctags over one document's temporary copy into a tags file of its own in the tags temporary
 * folder, then loads that file into the document's DocumentTags reference. documentPath is cleared
 * before anything else. It is set only when the copy exists, ctags printed nothing and the file
 * loaded, so a failure never leaves it naming a document.
 */
#include "languages/DocumentTags.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "core/Processes.h"
#include "core/TempFolder.h"

#include <wx/filefn.h>

wxString GetDocumentTagsPath(const wxString& documentPath) {
    const wxString folder = GetTagsTempFolder();
    if (folder.empty()) return wxString();
    return folder + GetTempNamePrefix(documentPath) + GetPathTitle(documentPath) + ".ctags";
}

std::vector<wxString> BuildDocumentCtagsCommand(const wxString& program, const wxString& language,
                                                const wxString& tagsPath, const wxString& copyPath) {
    std::vector<wxString> args{program};
    if (!language.empty()) args.push_back("--language-force=" + language);
    // "-f" must come straight before the tags path it names; "--sort=no" keeps the tags in source
    // order.
    for (const char* option : {"--fields=+n", "--sort=no", "-f"}) args.push_back(option);
    args.push_back(tagsPath);
    args.push_back(copyPath);
    return args;
}

bool GenerateDocumentTags(DocumentTags& tags, const wxString& documentPath, const wxString& language) {
    tags.documentPath.clear();
    if (documentPath.empty()) return false;
    const wxString copyPath = GetTempCopyPath(documentPath);
    if (copyPath.empty() || !wxFileExists(copyPath)) return false;
    const wxString tagsPath = GetDocumentTagsPath(documentPath);
    if (tagsPath.empty()) return false;
    // Used only when no settings are available; either path then goes through ResolveProgramPath
    // with the program's folder.
    wxString program = "/usr/bin/ctags";
    if (CAppSettings* settings = GetAppSettings()) program = settings->GetCtagsExecutionPath();
    program = ResolveProgramPath(program, GetExecutableFolder());
    // Anything ctags writes is a warning or an error: the tags are not taken.
    if (!RunProcessAndCaptureOutput(BuildDocumentCtagsCommand(program, language, tagsPath, copyPath)).empty())
        return false;
    // The run has just rewritten the file: it is probed again even when the
    // last probe was moments ago.
    if (!ReloadTagsFile(tagsPath, tags.ref)) return false;
    tags.documentPath = documentPath;
    return true;
}
