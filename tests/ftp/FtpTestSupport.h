// Shared pieces of the FTP tests.
#pragma once

#include "core/MessageBoxes.h"
#include "ftp/FtpConnection.h"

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

// Lowers the bounds of the FTP layer for one test and puts them back after it.
class ScopedFtpLimits {
public:
    ScopedFtpLimits() : m_saved(GetFtpLimits()) {}
    ~ScopedFtpLimits() { GetFtpLimits() = m_saved; }
    FtpLimits* operator->() { return &GetFtpLimits(); }

private:
    FtpLimits m_saved;
};

}  // namespace qtest
