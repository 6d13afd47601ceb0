/*
 * Tests TalFileType defaults, TalFileAssoGroup's deep copy and its RemoveAssociations, which talks
 * to whatever FileAssociationManager is installed. Each test installs a RecordingManager through
 * SetFileAssociationManager, keeps a raw pointer to read its log, and TearDown puts the previous
 * manager back. The recorder logs each call with its arguments and answers IsAssociated from a set
 * of extensions.
 */
#include "core/FileAssociationManager.h"
#include "core/FileTypes.h"
#include "tests/support/TestSupport.h"

#include <set>
#include <vector>

namespace {

// Records every call; answers IsAssociated from a set of associated extensions.
class RecordingManager : public FileAssociationManager {
public:
    // Extensions for which IsAssociated answers true; all others answer false.
    std::set<wxString> associated;
    std::vector<wxString> calls;

    bool IsAssociated(const wxString& extension, const wxString& verb) override
    {
        calls.push_back("IsAssociated " + extension + " " + verb);
        return associated.count(extension) > 0;
    }
    bool Associate(const wxString& extension, const wxString& verb, bool) override
    {
        calls.push_back("Associate " + extension + " " + verb);
        return true;
    }
    bool Unassociate(const wxString& extension) override
    {
        calls.push_back("Unassociate " + extension);
        return true;
    }
};

class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is kept so tests can read the call log after ownership has moved into
        // the setter.
        auto manager = std::make_unique<RecordingManager>();
        m_manager = manager.get();
        m_previous = SetFileAssociationManager(std::move(manager));
    }
    // Putting the previous manager back keeps the recorder out of later tests.
    void TearDown() override { SetFileAssociationManager(std::move(m_previous)); }

    RecordingManager* m_manager = nullptr;
    std::unique_ptr<FileAssociationManager> m_previous;
};

}  // namespace

TEST_F(FileTypesTest, DefaultsAndDeepCopy)
{
    TalFileType type;
    EXPECT_EQ(type.action, "Open");
    EXPECT_TRUE(type.extension.empty());
    EXPECT_FALSE(type.enable);

    auto source = std::make_unique<TalFileAssoGroup>();
    source->name = "Web";
    source->AddType(".html", "Open", true);
    source->AddType(".css", "Edit", false);

    TalFileAssoGroup copy;
    copy.name = "old";
    copy.AddType(".old");
    // CopyFrom replaces both name and types, so ".old" is gone. The source is reset before the
    // checks, so they read only the copy's own records.
    copy.CopyFrom(*source);
    source.reset();  // the copy shares no record with its source

    EXPECT_EQ(copy.name, "Web");
    ASSERT_EQ(copy.types.size(), 2u);
    EXPECT_EQ(copy.types[0]->extension, ".html");
    EXPECT_TRUE(copy.types[0]->enable);
    EXPECT_EQ(copy.types[1]->extension, ".css");
    EXPECT_EQ(copy.types[1]->action, "Edit");
    EXPECT_FALSE(copy.types[1]->enable);

    TalFileAssoGroup empty;
    // Copying an empty group clears both the name and the types.
    copy.CopyFrom(empty);
    EXPECT_TRUE(copy.types.empty());
    EXPECT_TRUE(copy.name.empty());
}

TEST_F(FileTypesTest, RemoveAssociationsUnassociatesOnlyAssociatedTypes)
{
    TalFileAssoGroup group;
    group.AddType(".txt", "Open", true);
    group.AddType(".ini", "Edit", true);
    group.AddType(".log", "Open", false);
    m_manager->associated = {".ini"};

    group.RemoveAssociations();
    // Every type is asked about in order, with its action as the verb, whether enabled or not;
    // only the associated ".ini" is unassociated.
    EXPECT_EQ(m_manager->calls, (std::vector<wxString>{"IsAssociated .txt Open", "IsAssociated .ini Edit",
                                                      "Unassociate .ini", "IsAssociated .log Open"}));
    // The group and its flags are left as they were.
    EXPECT_TRUE(group.types[0]->enable);
    EXPECT_TRUE(group.types[1]->enable);

    m_manager->calls.clear();
    m_manager->associated.clear();
    group.RemoveAssociations();
    // With nothing associated, only questions are asked and nothing is unassociated.
    for (const wxString& call : m_manager->calls)
        EXPECT_TRUE(call.StartsWith("IsAssociated")) << call;
}
