// What the dialog tests share: a hidden parent frame, a message box that records
// every report, and a modal loop replaced by the test's own answer.
#pragma once

#include "controls/TovDialog.h"
#include "core/MessageBoxes.h"
#include "tests/support/TestSupport.h"

#include <wx/frame.h>

#include <functional>
#include <vector>

class RecordingMessageBox : public IMessageBox {
public:
    int Ask(const wxString& text, const wxString&, long, const std::vector<wxString>&) override
    {
        reports.push_back(text);
        return 0;
    }
    bool AskRename(const wxString&, bool, wxString&) override { return false; }
    int ChooseFilesToSave(const std::vector<wxString>&, const std::vector<wxString>&, std::vector<bool>&) override
    {
        return wxID_CANCEL;
    }
    std::vector<wxString> reports;
};

class DialogFixture : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "parent");
        SetMessageBox(&m_box);
    }
    void TearDown() override
    {
        TovDialog::SetDialogRunner({});
        SetMessageBox(nullptr);
        m_frame->Destroy();
        qtest::PumpEvents();
        SandboxTest::TearDown();
    }
    // Every modal run of a TovDialog calls `answer` with the created dialog.
    template <typename Dialog>
    void AnswerWith(std::function<int(Dialog&)> answer)
    {
        TovDialog::SetDialogRunner([answer](TovDialog& dialog) {
            auto* typed = dynamic_cast<Dialog*>(&dialog);
            return typed ? answer(*typed) : wxID_CANCEL;
        });
    }

    wxFrame* m_frame = nullptr;
    RecordingMessageBox m_box;
};
