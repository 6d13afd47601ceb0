// Shared pieces of the FTP tests.
#pragma once

#include "core/MessageBoxes.h"

#include <vector>

namespace qtest {

// Answers every question with `answer` and records what was asked.
class AnsweringMessageBox : public IMessageBox {
public:
    AnsweringMessageBox() { SetMessageBox(this); }
    ~AnsweringMessageBox() override { SetMessageBox(nullptr); }

    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>& buttons) override
    {
        texts.push_back(text);
        lastButtons = buttons;
        return answer;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }

    int answer = 0;
    std::vector<wxString> texts;
    std::vector<wxString> lastButtons;
};

}  // namespace qtest
