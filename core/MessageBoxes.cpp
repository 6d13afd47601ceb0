#include "core/MessageBoxes.h"

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/log.h>
#include <wx/window.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "core/Paths.h"
#include "res/ResIds.h"
#include "res/ResStrings.h"

namespace {

wxWindow* s_dialogParent = nullptr;

struct ReportBatchState {
    int depth = 0;
    std::vector<wxString> texts;
    std::set<wxString> told;  // the texts, for telling each once
    long icon = 0;
};

// A batch shows this many of its messages; a count stands for the rest (a
// hand-over of thousands of paths that do not exist must not lay out a box
// of thousands of lines).
constexpr size_t kShownReports = 10;

ReportBatchState& Batch()
{
    static ReportBatchState batch;
    return batch;
}

}  // namespace

bool IMessageBox::AskOpenFiles(const wxString&, std::vector<wxString>&, bool&)
{
    return false;
}

namespace {

// Until the program's dialogs are installed, nothing is shown: every question
// is answered as a box closed without an answer.
class NoMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override
    {
        wxLogDebug("No message box installed: %s", text);
        return -1;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }
};

IMessageBox* g_default = nullptr;
IMessageBox* g_installed = nullptr;

}  // namespace

IMessageBox& GetMessageBox()
{
    static NoMessageBox none;
    if (g_installed)
        return *g_installed;
    return g_default ? *g_default : none;
}

void SetMessageBox(IMessageBox* box) { g_installed = box; }

void SetDefaultMessageBox(IMessageBox* box) { g_default = box; }

wxWindow* GetDialogParent()
{
    if (s_dialogParent && !s_dialogParent->IsBeingDeleted())
        return s_dialogParent;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

void SetDialogParent(wxWindow* window)
{
    s_dialogParent = window;
}

void IMessageBox::Report(const wxString& text, long icon)
{
    ReportBatchState& batch = Batch();
    if (batch.depth > 0) {
        // The same text twice (one cause met by two steps) is told once.
        if (batch.told.insert(text).second)
            batch.texts.push_back(text);
        if (icon & wxICON_ERROR)
            batch.icon = wxICON_ERROR;
        else if (!batch.icon)
            batch.icon = icon;
        return;
    }
    Ask(text, wxString(), icon, {"OK"});
}

void BeginReportBatch()
{
    ++Batch().depth;
}

void EndReportBatch()
{
    ReportBatchState& batch = Batch();
    if (batch.depth == 0 || --batch.depth > 0)
        return;
    std::vector<wxString> texts;
    texts.swap(batch.texts);
    batch.told.clear();
    const long icon = batch.icon;
    batch.icon = 0;
    if (texts.empty())
        return;
    wxString joined;
    for (size_t i = 0; i < texts.size() && i < kShownReports; ++i) {
        if (!joined.empty())
            joined += "\n\n";
        joined += texts[i];
    }
    if (texts.size() > kShownReports)
        joined += wxString::Format("\n\n... and %zu more (%zu messages in all).", texts.size() - kShownReports,
                                   texts.size());
    GetMessageBox().Report(joined, icon ? icon : wxICON_WARNING);
}

bool IsReportBatchOpen()
{
    return Batch().depth > 0;
}

void DiscardReportBatch()
{
    ReportBatchState& batch = Batch();
    batch.depth = 0;
    batch.texts.clear();
    batch.told.clear();
    batch.icon = 0;
}
