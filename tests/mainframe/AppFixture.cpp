/*
 * Runs the editor's real application object inside a test, with a scripted message box and
 * document prompt installed before start-up and removed only after shut-down. Start and Exit build
 * and destroy that object while keeping the test binary's own object as the global application
 * instance. ProcessTrash points at a Trash folder only when the user data folder is the test's
 * own, and deletes it on destruction.
 */
#include "tests/mainframe/AppFixture.h"

#include "editor/DocEnumeration.h"
#include "core/Paths.h"
#include "editor/DocumentPrompt.h"

#include <glib.h>

#include <filesystem>

namespace fs = std::filesystem;

ProcessTrash::ProcessTrash()
{
    const fs::path dataHome = g_get_user_data_dir();
    // Only the test binary's own data folder, never the user's trash.
    if (dataHome != fs::path(qtest::ProcessDataFolder()))
        return;
    // m_cleanup is set only here, so the destructor deletes nothing outside a sandbox.
    m_cleanup = (dataHome / "Trash").string();
    m_files = m_cleanup + "/files/";
}

ProcessTrash::~ProcessTrash()
{
    // The error_code overload keeps a missing folder from throwing inside a destructor.
    std::error_code ec;
    if (!m_cleanup.empty())
        fs::remove_all(m_cleanup, ec);
}

void AppTest::SetUp()
{
    SandboxTest::SetUp();
    SetMessageBox(&m_box);
    SetDocumentPrompt(&m_prompt);
}

void AppTest::TearDown()
{
    // Exit runs while m_box is still installed, since closing the frame may ask questions.
    if (m_app)
        Exit();
    SetMessageBox(nullptr);
    SetDocumentPrompt(nullptr);
    SandboxTest::TearDown();
}

void AppTest::WriteSettings(const std::string& viewAttributes, const std::string& systemAttributes)
{
    // With empty systemAttributes no options element is written, only the view line.
    std::string xml = "<settings>\n";
    if (!systemAttributes.empty())
        xml += "  <options><systemGeneral " + systemAttributes + " /></options>\n";
    xml += "  <displays><view " + viewAttributes + " /></displays>\n</settings>\n";
    WriteFile(UserFile("settings.xml"), xml);
}

bool AppTest::Start(const std::vector<wxString>& args)
{
    // The test binary's own application object stays wxTheApp.
    wxAppConsole* testApp = wxAppConsole::GetInstance();
    m_app = new CQuilletEditorApp;
    // The instance is read before construction and put back after it, so wxTheApp stays the test's
    // object.
    wxAppConsole::SetInstance(testApp);
    wxArrayString list;
    for (const auto& a : args)
        list.push_back(a);
    m_app->SetCommandLine(list);
    bool ok = m_app->InitInstance();
    // Events queued during start-up run before the caller checks the frame.
    qtest::PumpEvents();
    return ok;
}

bool AppTest::StartShownWithPanes()
{
    WriteSettings("hideAllPanes=\"0\"", "openblankdoc=\"0\"");
    if (!Start())
        return false;
    Frame()->SetSize(1000, 760);
    Frame()->Show();
    return true;
}

bool AppTest::CloseFrame()
{
    if (CMainFrame* frame = Frame())
        frame->Close();
    qtest::PumpEvents();
    return Frame() == nullptr;
}

void AppTest::Exit()
{
    if (Frame()) {
        m_box.answer = 1;  // "Don't Save" for anything still modified
        CloseFrame();
        // The close was refused or left the frame alive, so Destroy forces it.
        if (CMainFrame* frame = Frame()) {
            frame->Destroy();
            qtest::PumpEvents();
        }
    }
    m_app->ExitInstance();
    wxAppConsole* testApp = wxAppConsole::GetInstance();
    delete m_app;
    // Restored again in case deleting the app object cleared the global instance.
    wxAppConsole::SetInstance(testApp);
    m_app = nullptr;
}

std::vector<wxDocument*> AppTest::Documents() const
{
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    return docs;
}

std::string AppTest::UserFile(const std::string& name) const
{
    return (GetAppDataFolder(false) + "/" + name).utf8_string();
}
