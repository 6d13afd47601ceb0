// A message-box double: records every question and answers from a script.
#pragma once

#include "core/MessageBoxes.h"

#include <deque>
#include <vector>

struct AskedQuestion {
    wxString text;
    std::vector<wxString> buttons;
};

class ScriptedMessageBox : public IMessageBox {
public:
    ScriptedMessageBox() { SetMessageBox(this); }
    ~ScriptedMessageBox() override { SetMessageBox(nullptr); }

    // Answers for Ask, in order (button index, -1 = closed); once used up, -1.
    std::deque<int> answers;
    std::vector<AskedQuestion> asked;
    // The rename dialog: the name typed, or cancel when empty.
    wxString renameTo;
    std::vector<wxString> renameAsked;
    // The Save Files dialog: rows shown, and how to answer.
    std::vector<wxString> saveRows;
    int saveResult = wxID_OK;
    std::vector<bool> saveChecks;  // empty: leave all checked

    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>& buttons) override
    {
        asked.push_back({text, buttons});
        if (answers.empty())
            return -1;
        int a = answers.front();
        answers.pop_front();
        return a;
    }

    bool AskRename(const wxString& fullPath, bool, wxString& newFullPath) override
    {
        renameAsked.push_back(fullPath);
        if (renameTo.empty())
            return false;
        newFullPath = fullPath.BeforeLast('/') + "/" + renameTo;
        return true;
    }

    int ChooseFilesToSave(const std::vector<wxString>& titles, const std::vector<wxString>&,
                          std::vector<bool>& checked) override
    {
        saveRows = titles;
        if (!saveChecks.empty())
            checked = saveChecks;
        return saveResult;
    }
};
