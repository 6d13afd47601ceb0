// The configuration dialog and the shortcut mapper driven through the main
// frame's menu commands on a running application.
#pragma once

#include "tests/mainframe/AppFixture.h"

#include "core/AppSettings.h"
#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorView.h"
#include "core/CommandIds.h"
#include "options/DlgKeyMapper.h"
#include "options/DlgOptions.h"

#include <tinyxml.h>

#include <wx/button.h>

#include <functional>

// Language ids of the records the option tests look at.
constexpr int kPython = 2;
constexpr int kCpp = 3;

class OptionsTest : public AppTest {
protected:
    // Hands `event` to the handlers of `source`, as the control itself would.
    static void Send(wxWindow* source, wxEvent& event)
    {
        event.SetEventObject(source);
        source->GetEventHandler()->ProcessEvent(event);
    }
    // Clicks the dialog's button with this label.
    static void Press(wxWindow* dialog, const wxString& label)
    {
        for (wxWindow* child : dialog->GetChildren()) {
            if (auto* button = wxDynamicCast(child, wxButton); button && button->GetLabel() == label) {
                wxCommandEvent event(wxEVT_BUTTON, button->GetId());
                Send(button, event);
                return;
            }
        }
        ADD_FAILURE() << "no button " << label;
    }

    // Clicks the frame's menu item `command` and drives the modal dialog it
    // opens, parented to the frame, with `drive` instead of a modal loop.
    template <class Dialog>
    void RunFromMenu(int command, const std::function<int(Dialog&)>& drive)
    {
        bool ran = false;
        Dialog::SetModalRunner([&](Dialog& dialog) {
            ran = true;
            EXPECT_EQ(dialog.GetParent(), Frame());
            return drive(dialog);
        });
        // The menu item's own id, as a click on it sends.
        EXPECT_NE(Frame()->GetMenuBar()->FindItem(CommandToWxId(command)), nullptr);
        wxCommandEvent click(wxEVT_MENU, CommandToWxId(command));
        click.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(click);
        Dialog::SetModalRunner(nullptr);
        ASSERT_TRUE(ran) << "the command opened no dialog";
    }

    void SetUp() override
    {
        AppTest::SetUp();
        WriteSettings("hideAllPanes=\"1\"", "openblankdoc=\"0\"");
        ASSERT_TRUE(Start());
    }
    void TearDown() override
    {
        DlgOptions::SetModalRunner(nullptr);
        DlgOptions::SetFileChooser(nullptr);
        DlgKeyMapper::SetModalRunner(nullptr);
        DlgKeyAssign::SetModalRunner(nullptr);
        AppTest::TearDown();
        // The process-wide switch outlives the settings object.
        g_ftpAutoReconnect = true;
    }

    // Runs a menu command of the frame.
    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(Frame());
        Frame()->ProcessWindowEvent(event);
    }

    // Opens the configuration dialog through `command` and runs `drive` on it while
    // it is up; `drive` answers how the dialog ends.
    void WithOptions(int command, const std::function<int(DlgOptions&)>& drive)
    {
        bool ran = false;
        DlgOptions::SetModalRunner([&](DlgOptions& dialog) {
            ran = true;
            return drive(dialog);
        });
        Command(command);
        DlgOptions::SetModalRunner(nullptr);
        ASSERT_TRUE(ran) << "the command opened no dialog";
    }

    static DlgOptionsGridPage* EditorPage(DlgOptions& dialog)
    {
        for (DlgOptionsBase* page : dialog.GetOptionPages()) {
            if (auto* grid = dynamic_cast<DlgOptionsGridPage*>(page); grid && grid->FindItem("Tab Width"))
                return grid;
        }
        return nullptr;
    }

    // A button of the dialog pressed as the user does.
    static void Press(wxWindow* dialog, wxButton* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        (void)dialog;
    }
    static void PressId(wxWindow* dialog, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(event);
    }

    CQuilletEditorView* OpenView(const std::string& name, const std::string& text)
    {
        wxDocument* doc = m_app->OpenDocumentFile(wxString::FromUTF8(WriteFile(name, text)));
        qtest::PumpEvents();
        return doc ? wxDynamicCast(doc->GetFirstView(), CQuilletEditorView) : nullptr;
    }

    // The `options` element of settings.xml as it is on disk.
    std::string SettingsText() const { return ReadFile(UserFile("settings.xml")); }
    bool LoadSettingsDocument(TiXmlDocument& doc) const
    {
        doc.Parse(SettingsText().c_str());
        return !doc.Error();
    }
};
