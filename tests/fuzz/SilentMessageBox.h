// Questions and reports of the readers under fuzzing are answered without a
// window: every question is closed, every report dropped.
#pragma once

#include "core/MessageBoxes.h"

namespace fuzz {

class SilentMessageBox : public IMessageBox {
public:
    int Ask(const wxString&, const wxString&, long, const std::vector<wxString>&) override { return -1; }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }
    bool AskOpenFiles(const wxString&, std::vector<wxString>&, bool&) override { return false; }
};

inline void InstallSilentMessageBox()
{
    static SilentMessageBox box;
    SetMessageBox(&box);
}

}  // namespace fuzz
