// The FTP pane in a hidden frame over a real server on 127.0.0.1, with its
// questions answered by the test.
#pragma once

#include "tests/support/FtpTestServer.h"
#include "FtpTestSupport.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovDoc.h"
#include "editor/TovView.h"
#include "core/CommandIds.h"
#include "controls/TovListBox.h"
#include "ftp/FtpPaneHost.h"
#include "ftp/FtpSession.h"
#include "ftp/PanFTP.h"
#include "ftp/ProfileStore.h"
#include "ftp/RemoteDocument.h"
#include "tests/support/TestSupport.h"
#include "platform/KeyInput.h"

#include <wx/docview.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/timer.h>

#include <functional>

#include <filesystem>
#include <thread>

namespace qtest {

// Stands in for the pane's host in tests. Every status line, title, caption and prompt the pane
// sends is appended to the public fields below, and each question is answered from a field the
// test sets before the call. Document lookups and the remote template go on to the default host,
// so documents the pane opens are found as they would be outside the tests.
class RecordingHost : public IFtpPaneHost {
public:
    void SetStatusText(const wxString& text) override { status.push_back(text); }
    void ClearStatusText() override
    {
        // An empty entry is added only after a non-empty one, so status.back() reads "" after a
        // clear and repeated clears add nothing; with no status yet, nothing is added.
        if (!status.empty() && !status.back().empty())
            status.push_back(wxString());
    }
    void SetPaneTitle(wxWindow*, const wxString& text) override { title = text; }
    void ShowPane(wxWindow*) override { ++panesShown; }
    bool AskText(const wxString& caption, const wxString& prompt, bool password, wxString& text) override
    {
        // Caption, prompt and the password flag are recorded before the answer, so they are there
        // even when the box is cancelled.
        captions.push_back(caption);
        prompts.push_back(prompt);
        passwordPrompt = password;
        // With answerPassword false every box is cancelled, whether it asks for a password or not,
        // and `text` is left as the pane filled it.
        if (!answerPassword)
            return false;
        if (password)
            text = typedPassword;
        else if (!typedText.empty())
            text = typedText;
        return true;
    }
    bool AskName(const wxString& caption, wxString& name) override
    {
        // Answers are taken from the front, so names {"made", "new.txt", "a.txt"} answer three
        // calls in that order; the caption is recorded even when the queue is empty and the call
        // cancels.
        nameCaptions.push_back(caption);
        if (names.empty())
            return false;
        name = names.front();
        names.erase(names.begin());
        return true;
    }
    bool AskPermissions(const wxString&, wxString& text) override
    {
        // The text the pane offers is kept before it is replaced, so a test can see the mode the
        // pane read from its list.
        shownPermissions = text;
        if (permissions.empty())
            return false;
        text = permissions;
        return true;
    }
    wxString AskSavePath(const wxString&) override { return savePath; }
    wxDocument* FindDocument(const wxString& path, bool activate) override
    {
        return GetDefaultFtpPaneHost().FindDocument(path, activate);
    }
    wxDocument* FindRemoteDocument(const TalFtpProfile& server, const wxString& remotePath, bool activate) override
    {
        return GetDefaultFtpPaneHost().FindRemoteDocument(server, remotePath, activate);
    }
    void DocumentsChanged() override { ++documentChanges; }
    wxDocTemplate* GetRemoteTemplate() override { return GetDefaultFtpPaneHost().GetRemoteTemplate(); }

    std::vector<wxString> status;
    std::vector<wxString> captions;
    std::vector<wxString> prompts;
    wxString title;
    int panesShown = 0;
    bool passwordPrompt = false;
    bool answerPassword = true;
    wxString typedPassword = "secret";
    wxString typedText;  // the input box's answer; empty: the text it was given
    int documentChanges = 0;
    std::vector<wxString> names;  // answers of AskName, in order; none left: cancel
    std::vector<wxString> nameCaptions;
    wxString permissions;         // answer of AskPermissions; empty: cancel
    wxString shownPermissions;
    wxString savePath;            // answer of AskSavePath
};

// Becomes the document prompt for as long as it lives. Every message asked or reported is appended
// to `reports`, every question is answered with `answer` (wxID_NO unless a test changes it), and
// no save path is ever given.
class RecordingDocumentPrompt : public IDocumentPrompt {
public:
    RecordingDocumentPrompt() { SetDocumentPrompt(this); }
    // Cleared on destruction so no prompt is left pointing at a destroyed object; as a fixture
    // member it is built before SetUp and destroyed after TearDown.
    ~RecordingDocumentPrompt() override { SetDocumentPrompt(nullptr); }
    int Ask(const wxString& message, const wxString&, long, const wxString&, const wxString&) override
    {
        reports.push_back(message);
        return answer;
    }
    void Report(const wxString& message, const wxString&, long) override { reports.push_back(message); }
    wxString AskSavePath(const wxString&, const wxString&, const wxString&) override { return wxString(); }
    std::vector<wxString> reports;
    int answer = wxID_NO;
};

// Each test gets a sandbox with a served tree under m_root, a fresh document manager, and a pane
// in a frame that stays hidden unless a test shows it. No server runs until a test calls
// StartServer, so files a test writes before that are in the first listing. The pane's questions
// go to m_host, m_box and m_prompt.
class FtpPaneFixture : public qtest::SandboxTest {
protected:
    void SetUp() override
    {
        SandboxTest::SetUp();
        m_root = Path("served");
        std::filesystem::create_directories(m_root + "/pub/empty");
        std::filesystem::create_directories(m_root + "/pub/docs");
        // notes.txt is 11 + 12 = 23 bytes, the size the listing tests expect in its row.
        WriteFile("served/pub/notes.txt", "first line\nsecond line\n");
        WriteFile("served/pub/a.txt", "a");
        m_manager = qtest::NewEditorDocManager();
        m_frame = new wxFrame(nullptr, wxID_ANY, "FTP test");
        m_pane = new PanFTP(m_frame, wxID_ANY);
        m_pane->SetHost(&m_host);
        g_ftpAutoReconnect = true;
    }

    void TearDown() override
    {
        if (m_manager) {
            for (wxDocument* doc : m_manager->GetDocumentsVector()) {
                // Documents are marked unmodified before their views go, so closing them asks no
                // save question that would hold up the test's end.
                doc->Modify(false);
                doc->DeleteAllViews();
            }
        }
        // wxWidgets defers a top-level window's Destroy; pumping events lets the frame and pane go
        // before the document manager and then the server are deleted.
        m_frame->Destroy();
        qtest::PumpEvents();
        delete m_manager;
        m_server.reset();
        SandboxTest::TearDown();
    }

    bool StartServer(const std::vector<std::string>& options = {})
    {
        m_server = std::make_unique<qtest::FtpTestServer>(m_root, options);
        // A server that could not start is recorded as a failure with its reason, and false is
        // returned so the caller's ASSERT stops the test.
        if (!m_server->Started())
            ADD_FAILURE() << m_server->Failure();
        return m_server->Started();
    }

    TalFtpProfile Profile(const wxString& name, bool savePassword = true)
    {
        // Needs a started suite server for its port. Without savePassword the password is empty,
        // so connecting asks for it through m_host.
        TalFtpProfile profile("127.0.0.1", "tester", savePassword ? "secret" : "", m_server->Port(), true, "/pub",
                              savePassword, name);
        return profile;
    }

    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        wxListCtrl* list = m_pane->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            rows.push_back(list->GetItemText(i, 0) + (list->GetItemData(i) ? "/" : ""));
        return rows;
    }

    void SelectRow(const wxString& name)
    {
        wxListCtrl* list = m_pane->GetList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            list->SetItemState(i, list->GetItemText(i, 0) == name ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    }

    void Open(const wxString& name)
    {
        SelectRow(name);
        wxCommandEvent open(wxEVT_MENU, cmd::ID_FTP_OPEN);
        // The handler is called directly with the pane's Open command, as a menu choice would
        // reach it.
        m_pane->OnOpen(open);
    }

    // Keys pressed in the focused location combo, handed to the toolkit as the
    // keyboard hands them; the events are processed until `done` holds (at most
    // two seconds).
    void PressInCombo(const std::function<void(TovFtpLocationCombo*)>& keys, const std::function<bool()>& done)
    {
        if (!m_frame->IsShown()) {
            // The frame is sized and shown once, before the first keys, so the combo can take the
            // focus the keys need.
            m_frame->SetSize(600, 400);
            m_frame->Show();
        }
        TovFtpLocationCombo* combo = m_pane->GetLocationCombo();
        combo->SetFocus();
        qtest::PumpEvents();
        keys(combo);
        // 200 rounds of 10 ms bound the wait to about two seconds; a `done` that never holds just
        // returns, and the caller's checks fail.
        for (int i = 0; i < 200 && !done(); ++i) {
            qtest::PumpEvents();
            wxMilliSleep(10);
        }
    }
    // Text typed over the location combo's text, then Enter.
    void TypeIntoCombo(const wxString& text, const std::function<bool()>& done)
    {
        // The existing text is selected first so the typed text replaces it rather than being
        // added to it.
        m_pane->GetLocationCombo()->SelectAll();
        PressInCombo(
            [&](TovFtpLocationCombo* combo) {
                platform::SendText(combo, text);
                platform::SendKeyPress(combo, WXK_RETURN);
            },
            done);
    }

    // Only the suite server keeps a log; with none, the log is empty.
    std::string Log() const { return m_server ? m_server->Log() : std::string(); }

    wxString LastReport() const { return m_prompt.reports.empty() ? wxString() : m_prompt.reports.back(); }

    // The upload temporaries (".name.XXXXXX.part") anywhere under a folder.
    static std::vector<std::string> PartFiles(const std::string& folder)
    {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            // Any file name containing ".part" counts, at any depth under `folder`.
            if (entry.path().filename().string().find(".part") != std::string::npos)
                found.push_back(entry.path().string());
        }
        return found;
    }

    // Saves the document, pressing Cancel in the progress window as soon as
    // part of the upload has reached its temporary; what the save returned.
    bool SaveCancelledOnceTheUploadArrives(TovDoc* doc)
    {
        return SaveCancelledWhen(doc, [&] {
            // True once a temporary exists and holds at least one byte, so the cancel falls in the
            // middle of the upload rather than before it starts.
            return !PartFiles(m_root).empty() && std::filesystem::file_size(PartFiles(m_root)[0]) > 0;
        });
    }

    // Saves the document, pressing Cancel in the progress window as soon as
    // `when` holds; what the save returned.
    bool SaveCancelledWhen(TovDoc* doc, const std::function<bool()>& when)
    {
        // A zero delay makes the progress window appear at once so the timer can find its Cancel
        // button; the usual 300 is restored after the save.
        FtpSession::SetProgressDelay(0);
        wxTimer cancel;
        // The timer fires every 20 ms from within the save's own event processing. The click goes
        // to the button's handler as a real click would, and the timer stops after one click.
        cancel.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const bool arrived = when();
            wxDialog* progress = FtpSession::GetProgressWindow();
            if (arrived && progress) {
                if (auto* button = wxDynamicCast(progress->FindWindow(wxID_CANCEL), wxButton)) {
                    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                    click.SetEventObject(button);
                    button->GetEventHandler()->ProcessEvent(click);
                    cancel.Stop();
                }
            }
        });
        cancel.Start(20);
        const bool saved = doc->DoFileSave();
        cancel.Stop();
        FtpSession::SetProgressDelay(300);
        return saved;
    }

    void DropLinkOnServer()
    {
        // SITE QDROP asks the suite server to drop the link. The log is polled up to 100 times at
        // 50 ms (five seconds) for "(dropped)", and a further 50 ms pass before the test goes on.
        ASSERT_TRUE(m_pane->GetConnection()->SendCommands({"SITE QDROP"}));
        for (int i = 0; i < 100 && m_server->Log().find("(dropped)") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::string m_root;
    std::unique_ptr<qtest::FtpTestServer> m_server;
    wxDocManager* m_manager = nullptr;
    wxFrame* m_frame = nullptr;
    PanFTP* m_pane = nullptr;
    RecordingHost m_host;
    // Message boxes the pane shows are recorded in m_box.texts and answered with m_box.answer.
    qtest::AnsweringMessageBox m_box;
    RecordingDocumentPrompt m_prompt;
};

}  // namespace qtest
