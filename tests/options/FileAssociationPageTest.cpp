// The File Association page: rows per group, Add with its checks, and the desktop
// associations touched only by Apply and OK (Reload, Restore to Default, Remove
// and Cancel change the working copy alone); the System page's file-manager entry.
#include "tests/options/OptionsFixture.h"

#include "core/DesktopAssociations.h"
#include "core/FileAssociationManager.h"
#include "controls/DlgNewFileAssociation.h"
#include "options/DlgOptionsFileAssociation.h"
#include "controls/TovListBox.h"

#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <deque>
#include <map>
#include <sstream>
#include <set>

// Named, not anonymous: the fixture below holds one and is itself shared with
// the test classes gtest derives from it.
namespace file_association_test {

// Records every change asked of the desktop's store; ".fail" cannot be associated.
class RecordingAssociations : public FileAssociationManager {
public:
    bool IsAssociated(const wxString& extension, const wxString& verb) override
    {
        return associated.count({extension, verb}) > 0;
    }
    bool Associate(const wxString& extension, const wxString& verb, bool) override
    {
        calls.push_back("associate " + extension + " " + verb);
        if (extension == ".fail")
            return false;
        associated.insert({extension, verb});
        return true;
    }
    bool Unassociate(const wxString& extension) override
    {
        calls.push_back("unassociate " + extension);
        for (auto it = associated.begin(); it != associated.end();)
            it = it->first == extension ? associated.erase(it) : std::next(it);
        return true;
    }

    bool RegisterShellOpenWith(bool on) override
    {
        calls.push_back(on ? "shell on" : "shell off");
        if (refuseShell)
            return false;
        shellEntry = on;
        return true;
    }
    bool IsShellOpenWithRegistered() override { return shellEntry; }
    wxString GetLastError() const override { return refuseShell ? "permission denied" : wxString(); }

    std::set<std::pair<wxString, wxString>> associated;
    std::vector<wxString> calls;
    bool shellEntry = false;
    bool refuseShell = false;
};

}  // namespace file_association_test

using file_association_test::RecordingAssociations;

class FileAssociationTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        auto store = std::make_unique<RecordingAssociations>();
        m_store = store.get();
        m_previous = SetFileAssociationManager(std::move(store));
    }
    void TearDown() override
    {
        DlgNewFileAssociation::SetModalRunner(nullptr);
        OptionsTest::TearDown();
        SetFileAssociationManager(std::move(m_previous));
    }

    void WithPage(const std::function<int(DlgOptions&, DlgOptionsFileAssociation&)>& drive)
    {
        WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
            auto* page = dynamic_cast<DlgOptionsFileAssociation*>(dialog.FindPage("File Association"));
            if (!page) {
                ADD_FAILURE() << "no File Association page";
                return wxID_CANCEL;
            }
            return drive(dialog, *page);
        });
    }

    // The extensions typed into the New File Association dialog, in turn.
    void TypeExtensions(std::deque<wxString> typed)
    {
        // The dialog stays up after a refused text, so one run may take several.
        auto queue = std::make_shared<std::deque<wxString>>(std::move(typed));
        DlgNewFileAssociation::SetModalRunner([queue](DlgNewFileAssociation& dialog) {
            while (!queue->empty()) {
                dialog.GetEdit()->SetValue(queue->front());
                queue->pop_front();
                dialog.OnOK();
                if (dialog.GetReturnCode() == wxID_OK)
                    return static_cast<int>(wxID_OK);
            }
            return static_cast<int>(wxID_CANCEL);
        });
    }

    RecordingAssociations* m_store = nullptr;
    std::unique_ptr<FileAssociationManager> m_previous;
};

TEST_F(FileAssociationTest, WorkingCopyChangesReachTheDesktopOnlyThroughOk)
{
    // Edits followed by Reload, Restore to Default and Cancel change nothing.
    WithPage([&](DlgOptions& dialog, DlgOptionsFileAssociation& page) -> int {
        EXPECT_EQ(page.GetGroupList()->GetStringSelection(), "Customize");  // sorted by name
        page.SelectGroup("General");
        EXPECT_EQ(page.GetExtensionList()->GetItemCount(), 6);
        page.SetRowChecked(page.FindRow(".txt"), true);
        TypeExtensions({".TXT", "md", ".md"});
        m_box.questions.clear();
        page.OnAdd();
        EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Duplicated extension.", "Invalid extension."}));
        const int md = page.FindRow(".md");
        if (md < 0) {
            ADD_FAILURE() << ".md was not added";
            return wxID_CANCEL;
        }
        EXPECT_FALSE(page.GetExtensionList()->IsItemChecked(md));
        EXPECT_EQ(page.GetRowAction(md), "Open");
        // Every row carries its own drop-down of the actions.
        EXPECT_EQ(page.GetExtensionList()->GetComboCount(),
                  static_cast<size_t>(page.GetExtensionList()->GetItemCount()));
        page.SelectRow(page.FindRow(".log"));
        page.OnRemove();
        EXPECT_EQ(page.FindRow(".log"), -1);

        page.ReloadFromSaved();
        EXPECT_EQ(page.FindRow(".md"), -1);
        EXPECT_GE(page.FindRow(".log"), 0);
        page.CheckAll(true);
        page.RestoreDefaults();
        page.CheckAll(true);
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
    EXPECT_TRUE(m_store->calls.empty());

    // OK associates what is checked, with its action; a failure is saved as off.
    WithPage([&](DlgOptions& dialog, DlgOptionsFileAssociation& page) -> int {
        page.SelectGroup("General");
        page.SetRowChecked(page.FindRow(".txt"), true);
        page.SetRowAction(page.FindRow(".ini"), "Edit");
        // Picked in the row's drop-down: the row is marked and keeps "Edit".
        EXPECT_EQ(page.GetExtensionList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED),
                  page.FindRow(".ini"));
        EXPECT_EQ(page.GetRowAction(page.FindRow(".ini")), "Edit");
        page.SetRowChecked(page.FindRow(".ini"), true);
        page.SelectGroup("Customize");
        TypeExtensions({".fail"});
        page.OnAdd();
        page.SetRowChecked(page.FindRow(".fail"), true);
        PressId(&dialog, wxID_OK);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(m_store->calls,
              (std::vector<wxString>{"associate .txt Open", "associate .ini Edit", "associate .fail Open"}));
    TiXmlDocument doc;
    ASSERT_TRUE(LoadSettingsDocument(doc));
    std::map<std::string, std::string> enabled;
    const TiXmlElement* associations = doc.FirstChildElement("settings")->FirstChildElement("options")->FirstChildElement(
        "fileAssociation");
    ASSERT_NE(associations, nullptr);
    for (const TiXmlElement* group = associations->FirstChildElement("fileAssoGroup"); group;
         group = group->NextSiblingElement("fileAssoGroup")) {
        for (const TiXmlElement* type = group->FirstChildElement("talFileType"); type;
             type = type->NextSiblingElement("talFileType"))
            enabled[type->Attribute("extension")] = std::string(type->Attribute("action")) + type->Attribute("enable");
    }
    EXPECT_EQ(enabled[".txt"], "Open1");
    EXPECT_EQ(enabled[".ini"], "Edit1");
    EXPECT_EQ(enabled[".fail"], "Open0");
    EXPECT_EQ(enabled[".log"], "Open0");

    // The next start reads the groups back, checked where the desktop agrees.
    Exit();
    ASSERT_TRUE(Start());
    std::map<wxString, wxString> read;
    for (const auto& group : GetAppSettings()->fileAssoGroups) {
        for (const auto& type : group->types)
            read[type->extension] = type->action + (type->enable ? "1" : "0");
    }
    EXPECT_EQ(read[".ini"], "Edit1");
    EXPECT_EQ(read[".fail"], "Open0");

    // Removing an associated type waits for Apply.
    m_store->calls.clear();
    WithPage([&](DlgOptions& dialog, DlgOptionsFileAssociation& page) -> int {
        page.SelectGroup("General");
        page.SelectRow(page.FindRow(".txt"));
        page.OnRemove();
        EXPECT_TRUE(m_store->calls.empty());
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_EQ(m_store->calls, (std::vector<wxString>{"unassociate .txt"}));
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
    EXPECT_EQ(m_store->calls.size(), 1u);
}

TEST_F(FileAssociationTest, TheShellEntrySwitchShowsWhatTheDesktopHolds)
{
    m_store->shellEntry = true;
    GetAppSettings()->showcontextmenu = false;
    WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
        auto* page = dynamic_cast<DlgOptionsGridPage*>(dialog.FindPage("System"));
        OptionItem* entry = page->FindItem("Show Shell Context Menu");
        // The entry exists, so the switch is on although the setting is off.
        EXPECT_EQ(page->GetItemValue(*entry).number, 1);

        // A refused change is reported and the switch shows the entry still there.
        m_store->refuseShell = true;
        page->SetItemValue(*entry, DlgOptionsGridPage::FromBool(false));
        m_box.questions.clear();
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_EQ(m_box.questions, (std::vector<wxString>{"Error in writing registry: permission denied"}));
        EXPECT_EQ(page->GetItemValue(*entry).number, 1);
        EXPECT_FALSE(GetAppSettings()->showcontextmenu);

        m_store->refuseShell = false;
        page->SetItemValue(*entry, DlgOptionsGridPage::FromBool(false));
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_FALSE(m_store->shellEntry);
        EXPECT_EQ(page->GetItemValue(*entry).number, 0);
        // Applying again without a change leaves the desktop alone.
        m_store->calls.clear();
        Press(&dialog, dialog.GetApplyButton());
        EXPECT_TRUE(m_store->calls.empty());
        PressId(&dialog, wxID_CANCEL);
        return dialog.GetReturnCode();
    });
}

// On the desktop one MIME type stands for several extensions (".cc", ".cpp" and
// ".cxx" are all C++ source): a type is associated while any checked row asks
// for it, whichever rows come after it, and the page and settings.xml then show
// every row the type covers as associated. Driven through the real desktop
// store and the installed MIME database, each case after the one before.
TEST_F(OptionsTest, RowsThatShareAMimeTypeAreAssociatedWhileAnyOfThemIsChecked)
{
    auto store = std::make_unique<DesktopAssociations>();
    DesktopAssociations* desktop = store.get();
    std::unique_ptr<FileAssociationManager> previous = SetFileAssociationManager(std::move(store));
    const wxString cpp = desktop->MimeTypeFor(".cpp", false);
    ASSERT_FALSE(cpp.empty()) << "no MIME database";
    ASSERT_EQ(desktop->MimeTypeFor(".cxx", false), cpp);
    ASSERT_EQ(desktop->MimeTypeFor(".hpp", false), desktop->MimeTypeFor(".hxx", false));

    // The types mimeapps.list names the editor's entry the default of.
    auto defaults = [&] {
        std::set<wxString> types;
        std::istringstream in(ReadFile(DesktopAssociations::MimeAppsListPath().utf8_string()));
        bool inDefaults = false;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] == '[')
                inDefaults = line == "[Default Applications]";
            else if (inDefaults && line.find("=quillet_editor.desktop") != std::string::npos)
                types.insert(wxString::FromUTF8(line.substr(0, line.find('='))));
        }
        return types;
    };
    // The types the desktop entry offers to open.
    auto offered = [&] {
        std::set<wxString> types;
        std::istringstream in(ReadFile(DesktopAssociations::DesktopEntryPath().utf8_string()));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("MimeType=", 0) == 0) {
                for (const wxString& type : wxSplit(wxString::FromUTF8(line.substr(9)), ';'))
                    if (!type.empty() && type != "application/octet-stream")
                        types.insert(type);
            }
        }
        return types;
    };
    // The `enable` attribute settings.xml holds for each extension of Programming.
    auto stored = [&] {
        std::map<wxString, bool> enabled;
        TiXmlDocument doc;
        if (!LoadSettingsDocument(doc))
            return enabled;
        TiXmlHandle options = TiXmlHandle(&doc).FirstChildElement("settings").FirstChildElement("options");
        for (const TiXmlElement* group = options.FirstChildElement("fileAssociation").FirstChildElement(
                 "fileAssoGroup").ToElement();
             group; group = group->NextSiblingElement("fileAssoGroup")) {
            if (std::string(group->Attribute("name")) != "Programming")
                continue;
            for (const TiXmlElement* type = group->FirstChildElement("talFileType"); type;
                 type = type->NextSiblingElement("talFileType"))
                enabled[wxString::FromUTF8(type->Attribute("extension"))] = std::string(type->Attribute("enable")) == "1";
        }
        return enabled;
    };

    struct Case {
        std::vector<wxString> checked;
        std::vector<wxString> associated;  // the extensions whose types come out associated
    };
    const Case cases[] = {
        {{".cpp"}, {".cpp"}},
        {{".hpp"}, {".hpp"}},
        {{".h"}, {".h"}},
        {{".hxx"}, {".hxx"}},
        {{".cc", ".cpp", ".cxx"}, {".cpp"}},
        {{".cxx", ".hpp"}, {".cpp", ".hpp"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::set<wxString> types;
        for (const wxString& extension : c.associated)
            types.insert(desktop->MimeTypeFor(extension, false));
        std::string name;
        for (const wxString& extension : c.checked)
            name += extension.utf8_string() + " ";
        SCOPED_TRACE("checked: " + name);
        WithOptions(cmd::ID_CONFIGURATION, [&](DlgOptions& dialog) -> int {
            auto* page = dynamic_cast<DlgOptionsFileAssociation*>(dialog.FindPage("File Association"));
            if (!page) {
                ADD_FAILURE() << "no File Association page";
                return wxID_CANCEL;
            }
            page->SelectGroup("Programming");
            page->CheckAll(false);
            for (const wxString& extension : c.checked)
                page->SetRowChecked(page->FindRow(extension), true);
            Press(&dialog, dialog.GetApplyButton());
            EXPECT_EQ(defaults(), types);
            EXPECT_EQ(offered(), types);
            // Every row shows whether its type is now the editor's.
            for (int row = 0; row < page->GetExtensionList()->GetItemCount(); ++row) {
                const wxString extension = page->GetExtensionList()->GetItemText(row);
                EXPECT_EQ(page->GetExtensionList()->IsItemChecked(row),
                          types.count(desktop->MimeTypeFor(extension, false)) > 0)
                    << extension;
            }
            PressId(&dialog, wxID_OK);
            return dialog.GetReturnCode();
        });
        EXPECT_EQ(defaults(), types);
        for (const auto& [extension, enabled] : stored())
            EXPECT_EQ(enabled, types.count(desktop->MimeTypeFor(extension, false)) > 0) << extension;
    }
    SetFileAssociationManager(std::move(previous));
}
