#include "app/SaveModified.h"

#include <algorithm>
#include <set>

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "res/ResStrings.h"

namespace {

bool NeedsSaving(const ISaveModifiedDocument& doc)
{
    if (doc.IsModified())
        return true;
    // An unmodified local document whose file was deleted would be lost on close.
    return !doc.IsRemote() && !doc.GetPath().empty() && !FileExists(doc.GetPath());
}

wxString RowText(const ISaveModifiedDocument& doc)
{
    return doc.IsRemote() ? doc.GetTitle() + " (remote file)" : doc.GetTitle();
}

}  // namespace

bool RunSaveFilesDialog(const std::vector<ISaveModifiedDocument*>& candidates, ISaveModifiedDocument* active,
                        bool exceptActive)
{
    std::vector<ISaveModifiedDocument*> rows;
    for (ISaveModifiedDocument* doc : candidates) {
        if (!doc || (exceptActive && doc == active) || !doc->IsEditorDocument())
            continue;
        // Unchanged documents whose file is on disk need nothing.
        if (!doc->IsModified() && !doc->IsRemote() && !doc->GetPath().empty() && FileExists(doc->GetPath()))
            continue;
        rows.push_back(doc);
    }
    if (rows.empty())
        return true;
    std::stable_sort(rows.begin(), rows.end(), [](const ISaveModifiedDocument* a, const ISaveModifiedDocument* b) {
        return RowText(*a).CmpNoCase(RowText(*b)) < 0;
    });
    std::vector<wxString> titles, paths;
    for (ISaveModifiedDocument* doc : rows) {
        titles.push_back(RowText(*doc));
        paths.push_back(doc->GetPath());
    }
    std::vector<bool> checked(rows.size(), true);
    if (GetMessageBox().ChooseFilesToSave(titles, paths, checked) != wxID_OK)
        return false;
    for (size_t i = 0; i < rows.size(); ++i) {
        ISaveModifiedDocument* doc = rows[i];
        if (i < checked.size() && checked[i]) {
            if (!doc->Save())
                return false;
        } else {
            doc->MarkNotToSave();
        }
    }
    return true;
}

bool SaveModifiedDocuments(const std::vector<ISaveModifiedDocument*>& all, ISaveModifiedDocument* active,
                           bool exceptActive, const std::vector<ISaveModifiedDocument*>* documents)
{
    std::set<ISaveModifiedDocument*> closed;
    bool anyNoted = false;
    bool discardAll = false;
    auto close = [&closed](ISaveModifiedDocument* doc) {
        closed.insert(doc);
        doc->CloseWithoutAsking();
    };

    // A copy: closing documents must not disturb the walk.
    const std::vector<ISaveModifiedDocument*> walk = all;
    for (ISaveModifiedDocument* doc : walk) {
        if (!doc)
            continue;
        if (!doc->IsEditorDocument()) {
            close(doc);
            continue;
        }
        if (exceptActive && doc == active)
            continue;
        if (!doc->GetPath().empty()) {
            if (NeedsSaving(*doc))
                anyNoted = true;
            continue;
        }
        if (discardAll || !doc->IsModified()) {
            close(doc);
            continue;
        }
        wxString question = LoadResString(IDS_SAVE_FILE_PROMPT) + doc->GetTitle() + "?";
        int answer = GetMessageBox().Ask(question, wxString(), wxICON_QUESTION,
                                         {LoadResString(IDS_BTN_SAVE), LoadResString(IDS_BTN_DONT_SAVE),
                                          LoadResString(IDS_BTN_DISCARD_ALL)});
        switch (answer) {
        case 0:
            if (!doc->SaveAs())
                return false;
            break;
        case 1:
            close(doc);
            break;
        case 2:
            discardAll = true;
            close(doc);
            break;
        default:
            // The box was closed without an answer: stop, nothing more is lost.
            return false;
        }
    }

    if (anyNoted) {
        std::vector<ISaveModifiedDocument*> candidates;
        for (ISaveModifiedDocument* doc : documents ? *documents : all) {
            if (doc && !closed.count(doc))
                candidates.push_back(doc);
        }
        if (!RunSaveFilesDialog(candidates, active, exceptActive))
            return false;
    }
    return true;
}
