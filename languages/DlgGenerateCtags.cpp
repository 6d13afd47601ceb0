/*
 * A dialog that runs ctags over a source folder and installs the resulting tags file. The
 * constructor fills its fields from the application settings and lays out its controls in dialog
 * units. On Generate, OnOK checks the program path and the folder, then stores the fields through
 * SaveCtagsSettings, which also updates the folder history and rewrites the ctags elements of the
 * settings file. It then runs the program from those settings, writing to a per-process ".part"
 * file. A successful run replaces the tags file and reloads it for the project's documents, and
 * every outcome is written to the read-only output box.
 */
#include "languages/DlgGenerateCtags.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "core/Processes.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "languages/TagsFileCache.h"
#include "platform/FileSystem.h"
#include "platform/FileNames.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// ctags over a large tree takes its time; a hung program does not hang the editor.
constexpr int kGenerateTimeLimitMs = 10 * 60 * 1000;
// When the history already holds this many folders, the entry at index kHistoryLimit - 1 is
// removed from both the history and the combo box before the new folder is added.
constexpr size_t kHistoryLimit = 9;

// Gives the UTF-8 bytes that the TinyXML attribute setter takes.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// A relative program path is taken from the executable's folder, not from the current directory.
wxString ResolveProgram(const wxString& text) { return ResolveRelativePath(text, GetExecutableFolder()); }


}  // namespace


// Shows the dialog modally through the shared RunModal helper.
int DlgGenerateCtags::DoModal() { return RunModal(*this); }

// Builds every control itself and places it in dialog units, so the layout scales with the dialog
// font; the anchors decide which edges each control follows when the dialog is resized.
DlgGenerateCtags::DlgGenerateCtags(wxWindow* parent) : TovDialog(parent, IDD, "Generate Ctags File") {
    SetHelpTopic("Ctags.html");
    SetClientSizeDlu(245, 150);
    CAppSettings* settings = GetAppSettings();

    auto* sourceLabel = new wxStaticText(this, IDC_SOURCE_LABEL, "Source Code Directory");
    auto* programLabel = new wxStaticText(this, IDC_PROGRAM_LABEL, "Ctags Program Path");
    auto* argumentLabel = new wxStaticText(this, IDC_ARGUMENT_LABEL, "Argument");
    wxArrayString history;
    for (const wxString& dir : settings->ctagsSourceDirHistory) history.Add(dir);
    m_source = new wxComboBox(this, IDC_SOURCE_DIR, settings->GetCtagsSourceDir(), wxDefaultPosition, wxDefaultSize,
                              history, wxCB_DROPDOWN);
    m_source->SetValue(settings->GetCtagsSourceDir());
    // Exactly as wide as its label: with the theme's padding the label would
    // not fit the narrow button at all.
    auto* browse = new wxButton(this, IDC_BROWSE, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The program and argument fields start from the stored settings and are written back only by
    // SaveCtagsSettings.
    m_program = new wxTextCtrl(this, IDC_PROGRAM, settings->GetCtagsExecutionPath());
    m_argument = new wxTextCtrl(this, IDC_ARGUMENT, settings->GetCtagsParameter());
    // A read-only log for the program's output and the status lines that AppendOutput adds.
    m_output = new wxTextCtrl(this, IDC_OUTPUT, wxString(), wxDefaultPosition, wxDefaultSize,
                              wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    auto* rule = new CSeparator(this, IDC_SEPARATOR, wxString());
    auto* generate = new wxButton(this, wxID_OK, "Generate");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    // Enter in any field starts a run.
    generate->SetDefault();

    // `stay` controls keep their place; `widen` controls stretch with the right edge.
    const int stay = ANCHOR_LEFT | ANCHOR_TOP;
    const int widen = ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT;
    PlaceControlDlu(sourceLabel, 6, 10, 75, 14, stay);
    PlaceControlDlu(programLabel, 6, 28, 75, 14, stay);
    PlaceControlDlu(argumentLabel, 6, 46, 75, 14, stay);
    PlaceControlDlu(m_source, 85, 8, 139, 14, widen);
    PlaceControlDlu(browse, 224, 7, 15, 14, ANCHOR_TOP | ANCHOR_RIGHT);
    PlaceControlDlu(m_program, 85, 26, 154, 14, widen);
    PlaceControlDlu(m_argument, 85, 44, 154, 14, widen);
    // The output box takes up any growth in both width and height; the rule and buttons below it
    // follow the bottom edge.
    PlaceControlDlu(m_output, 6, 62, 233, 65, ANCHOR_LEFT | ANCHOR_TOP | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(rule, 6, 129, 233, 1, ANCHOR_LEFT | ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(generate, 137, 132, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    PlaceControlDlu(close, 191, 132, 50, 14, ANCHOR_RIGHT | ANCHOR_BOTTOM);
    m_source->SetFocus();

    // OnOK never skips the event, so the default OK handling does not run and the dialog stays
    // open after a run; Close uses the default wxID_CANCEL handling.
    Bind(wxEVT_BUTTON, &DlgGenerateCtags::OnOK, this, wxID_OK);
    Bind(wxEVT_BUTTON, &DlgGenerateCtags::OnBrowse, this, IDC_BROWSE);
}

// Example: program "ctags", argument "-R --fields=+n" and path "tags.42.part" give {"ctags", "-R",
// "--fields=+n", "-f", "tags.42.part"}. The output option always comes after the user's arguments.
std::vector<wxString> DlgGenerateCtags::BuildCommand(const wxString& program, const wxString& argument,
                                                     const wxString& tagsPath) {
    std::vector<wxString> args{program};
    for (const wxString& a : SplitCommandLine(argument)) args.push_back(a);
    args.push_back("-f");
    args.push_back(tagsPath);
    return args;
}

// Skips empty text, then scrolls so that the newest output stays in view.
void DlgGenerateCtags::AppendOutput(const wxString& text) {
    if (text.empty()) return;
    m_output->AppendText(text);
    m_output->ShowPosition(m_output->GetLastPosition());
}

// Starts at the nearest folder that exists on the way up from the app's documents folder.
void DlgGenerateCtags::OnBrowse(wxCommandEvent&) {
    wxDirDialog dialog(this, "Select Location", GetNearestExistingFolder(GetMyDocumentsAppFolder()),
                       wxDD_DEFAULT_STYLE | wxDD_NEW_DIR_BUTTON);
    if (dialog.ShowModal() == wxID_OK) m_source->SetValue(platform::ChosenFolderPath(dialog));
}

void DlgGenerateCtags::OnOK(wxCommandEvent&) {
    m_output->Clear();
    wxBusyCursor wait;
    // Checks the field's value after the same relative-path resolution that the run applies.
    const wxString program = ResolveProgram(m_program->GetValue());
    if (program.empty() || !wxFileExists(program)) {
        AppendOutput("Invalid Ctags Program Path.");
        return;
    }
    const wxString folder = m_source->GetValue();
    // An empty folder passes this check; it is then handed to the process as an empty working
    // folder.
    if (!folder.empty() && !FileExists(folder)) {
        AppendOutput("Source Code Directory doesn't exist.");
        return;
    }
    // Must happen before the run: the command is built from the settings, not from the fields, so
    // saving first makes the run use what the user typed.
    SaveCtagsSettings();

    // ctags writes beside the tags file; the result replaces the old file only
    // when the run succeeded, so a failed run never costs the user the old tags.
    const wxString tagsPath = GetTagsFilePath();
    GetAppDataFolder(true);
    // The process id keeps the part files of separate editor processes apart; for a tags path
    // "tags" and process 42 it is "tags.42.part".
    const wxString partPath = wxString::Format("%s.%lu.part", tagsPath, static_cast<unsigned long>(wxGetProcessId()));
    {
        // Removing a leftover part file from an earlier run must not pop up an error if that
        // fails.
        wxLogNull quiet;
        if (wxFileExists(partPath)) wxRemoveFile(partPath);
    }
    CAppSettings* settings = GetAppSettings();
    platform::ProcessOptions options;
    // ctags runs inside the source folder; merged errors make its complaints appear in the output
    // box along with its normal output.
    options.workingFolder = platform::PathBytes(folder);
    options.mergeErrors = true;
    options.timeoutMs = kGenerateTimeLimitMs;
    const platform::ProcessResult run =
        RunProgram(BuildCommand(ResolveProgram(settings->GetCtagsExecutionPath()), settings->GetCtagsParameter(),
                                partPath),
                   options);
    // The raw output bytes are decoded as UTF-8 before display.
    AppendOutput(Utf8BufferToCString(run.output.data(), run.output.size()));

    bool replaced = false;
    // Replaces only after a run that started, finished in time, exited with 0 and left a part
    // file. Anything else, including a rename that fails, leaves the old tags file untouched.
    if (run.started && !run.timedOut && run.exitCode == 0 && wxFileExists(partPath)) {
        std::string error;
        replaced = platform::RenamePath(platform::PathBytes(partPath), platform::PathBytes(tagsPath), true, nullptr, &error);
        if (!replaced) AppendOutput(platform::DisplayText(error) + "\n");
    }
    // A part file is never left behind unless its rename succeeded.
    if (!replaced) {
        wxLogNull quiet;
        if (wxFileExists(partPath)) wxRemoveFile(partPath);
    }
    if (run.timedOut) AppendOutput("ctags did not finish in time and was stopped.\n");

    // Documents that use the global tags see the new file at once; without any,
    // the first document created loads it.
    ProjectTags& project = GetProjectTags();
    if (replaced && project.ref.file) ReloadTagsFile(tagsPath, project.ref);

    // The final status line is "Command execution failed." when the program did not start,
    // otherwise it reports whether the tags file was replaced.
    if (!run.started)
        AppendOutput("Command execution failed.\n\n");
    else if (!replaced)
        AppendOutput("Fail to generate Ctags file.");
    else
        AppendOutput("Ctags file generated.\n\n");
}

// Returns false and writes nothing when all three fields equal the stored settings; otherwise it
// updates the settings, the history and the settings file, and returns true even if that file
// could not be read.
bool DlgGenerateCtags::SaveCtagsSettings() {
    CAppSettings* settings = GetAppSettings();
    const wxString folder = m_source->GetValue();
    const wxString program = m_program->GetValue();
    const wxString argument = m_argument->GetValue();
    if (folder == settings->GetCtagsSourceDir() && program == settings->GetCtagsExecutionPath() &&
        argument == settings->GetCtagsParameter())
        return false;
    settings->SetCtagsSourceDir(folder);
    settings->SetCtagsExecutionPath(program);
    settings->SetCtagsParameter(argument);

    std::vector<wxString>& history = settings->ctagsSourceDirHistory;
    // A folder already in the history is not added again, so it keeps its place.
    if (std::find(history.begin(), history.end(), folder) == history.end()) {
        if (history.size() >= kHistoryLimit) {
            const wxString dropped = history[kHistoryLimit - 1];
            history.erase(history.begin() + (kHistoryLimit - 1));
            const int at = m_source->FindString(dropped, true);
            if (at != wxNOT_FOUND) m_source->Delete(static_cast<unsigned int>(at));
        }
        history.push_back(folder);
        // The combo box lists the newest folder at the top, while the history vector appends it at
        // the end.
        m_source->Insert(folder, 0);
        m_source->SetValue(folder);
    }

    const std::string path = platform::PathBytes(GetSettingsFilePath());
    // Yields the <options> element under <settings>, or null when the file does not load or lacks
    // either element.
    auto load = [&](TiXmlDocument& doc) -> TiXmlElement* {
        if (app::LoadXmlFile(path, doc) != app::XmlLoadResult::Loaded) return nullptr;
        TiXmlElement* root = doc.FirstChildElement("settings");
        return root ? root->FirstChildElement("options") : nullptr;
    };
    TiXmlDocument doc;
    TiXmlElement* options = load(doc);
    // With no usable options element, an empty one is saved first and the file is read again; if
    // it still cannot be read, the settings file is left unchanged.
    if (!options) {
        SaveSettingsElement(TiXmlElement("options"));
        doc.Clear();
        options = load(doc);
        if (!options) return true;
    }
    doc.FirstChildElement("settings")->SetAttribute("version", Utf8(GetSettingsVersion()));
    // Removes every existing copy of both elements before appending, so repeated saves never pile
    // up duplicates and the file's other options stay as they were.
    for (const char* name : {"ctagsGeneral", "ctagsSourceDirHistory"})
        while (TiXmlElement* old = options->FirstChildElement(name)) options->RemoveChild(old);
    settings->AppendOptionsChild(*options, "ctagsGeneral");
    settings->AppendOptionsChild(*options, "ctagsSourceDirHistory");
    app::SaveXmlFile(path, doc);
    return true;
}
