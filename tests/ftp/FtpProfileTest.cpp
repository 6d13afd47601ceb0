// The FTP profile record, the password cipher and the profile store.
#include "FtpTestSupport.h"

#include "core/AppSettings.h"
#include "core/Paths.h"
#include "ftp/FtpProfile.h"
#include "ftp/PasswordCipher.h"
#include "ftp/ProfileStore.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using qtest::SandboxTest;

// A fresh profile saves its password, uses active mode and keeps its port as text, empty until one
// is set.
TEST(FtpProfile, DefaultsPortTextAndDeepCopies)
{
    TalFtpProfile profile;
    EXPECT_TRUE(profile.savePassword);
    EXPECT_FALSE(profile.passiveMode);
    EXPECT_EQ(profile.port, "");

    // SetPort writes the number as decimal text, except 0, which gives the empty text; a negative
    // number or 65535 is written as it stands, with no range check.
    struct {
        int port;
        const char* text;
    } ports[] = {{21, "21"}, {0, ""}, {-5, "-5"}, {65535, "65535"}};
    for (const auto& row : ports) {
        profile.SetPort(row.port);
        EXPECT_EQ(profile.port, row.text) << row.port;
    }

    // The constructor takes the port as a number and stores it as text, like SetPort; the last
    // working folder starts empty.
    TalFtpProfile original("host", "user", "pw", 2121, true, "/pub", false, "name");
    EXPECT_EQ(original.port, "2121");
    EXPECT_EQ(original.GetLastWorkingDir(), "");
    // Changing the copy's password leaves the original's, so a copy shares no password with what
    // it was made from.
    TalFtpProfile copy = original;
    copy.SetPassword("other");
    EXPECT_EQ(original.GetPassword(), "pw");
}

TEST(FtpProfile, SameServerComparesHostEffectivePortAndUser)
{
    // Every profile made here gets the same password, so the rows differ only in host, port text
    // and user.
    auto make = [](const char* host, const char* port, const char* user) {
        TalFtpProfile p;
        p.SetHostName(host);
        p.port = port;
        p.SetUserName(user);
        p.SetPassword("differs");
        return p;
    };
    // An empty port counts as port 21, and host names are compared byte for byte, so "FTP.X" is
    // not "ftp.x".
    struct {
        TalFtpProfile a, b;
        bool same;
        const char* why;
    } rows[] = {
        {make("ftp.x", "", "joe"), make("ftp.x", "21", "joe"), true, "no port is port 21"},
        {make("ftp.x", "2121", "joe"), make("ftp.x", "2121", "joe"), true, "equal"},
        {make("ftp.x", "2121", "joe"), make("ftp.x", "21", "joe"), false, "another port is another server"},
        {make("ftp.x", "", "joe"), make("FTP.X", "", "joe"), false, "host compared exactly"},
        {make("ftp.x", "", "joe"), make("ftp.x", "", "ann"), false, "user differs"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.a.IsSameServer(row.b), row.same) << row.why;
}

// The expected texts were computed apart from this code: MD5 of the default pass
// phrase as the RC4 key over the UTF-8 bytes (a small Python script, checked with
// the RC4 test vector Key/"Plaintext" -> BBF316E8D940AF0AD3).
TEST(PasswordCipher, StoredFormatRoundTripAndLenientReading)
{
    // With the setting left alone, the pass phrase is this default, which the expected texts below
    // rest on.
    EXPECT_EQ(GetPasswordPassPhrase(), "Ortolan Quillet Accounts");
    // Each byte of the UTF-8 text gives two upper-case hex digits: "secret" is 6 bytes and 12
    // digits, "x" is 1 byte and 2 digits, and the text with two two-byte letters is 11 bytes and
    // 22 digits.
    EXPECT_EQ(EncryptPassword("secret"), "F2A68152B5B6");
    EXPECT_EQ(EncryptPassword("x"), "F9");
    EXPECT_EQ(EncryptPassword(wxString::FromUTF8("p\xC3\xA4ss w\xC3\xB6rd")), "F1523AA7AE56A853DC12F3");
    EXPECT_EQ(DecryptPassword("F2A68152B5B6"), "secret");
    // Reading takes hex digits in either case, and an unpaired last digit is dropped, not taken as
    // a failure.
    EXPECT_EQ(DecryptPassword("f2a68152b5b6"), "secret") << "lower-case digits";
    EXPECT_EQ(DecryptPassword("F2A68152B5B6A"), "secret") << "an odd last digit is ignored";
    EXPECT_EQ(EncryptPassword(""), "");
    EXPECT_EQ(DecryptPassword(""), "");

    // The texts include three-byte and four-byte UTF-8 characters; the stored length is counted in
    // UTF-8 bytes, not in characters.
    for (const char* utf8 : {"a", "pass word!", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xF0\x9F\x94\x91 key"}) {
        wxString password = wxString::FromUTF8(utf8);
        std::string stored = EncryptPassword(password);
        EXPECT_EQ(stored.size(), 2 * std::string(utf8).size());
        EXPECT_EQ(stored, EncryptPassword(password)) << "the same text every time";
        EXPECT_EQ(DecryptPassword(stored), password);
    }
}

// The pass phrase is read from ftpPasswordKey on each call, so changing the setting changes the
// stored text at once.
TEST(PasswordCipher, PassPhraseComesFromTheSetting)
{
    wxString saved = GetAppSettings()->ftpPasswordKey;
    GetAppSettings()->ftpPasswordKey = "Another Pass Phrase Here";
    std::string stored = EncryptPassword("secret");
    EXPECT_NE(stored, "F2A68152B5B6");
    EXPECT_EQ(DecryptPassword(stored), "secret");
    // The checks above are EXPECTs and do not leave the test early, so the default phrase is
    // always put back for the tests that follow.
    GetAppSettings()->ftpPasswordKey = saved;
}

class ProfileStoreTest : public SandboxTest {};

TEST_F(ProfileStoreTest, ProfilesAndHistorySurviveSaveAndLoadInPrivateFiles)
{
    // The saved profile has a non-ASCII password and name, to check that UTF-8 survives both the
    // cipher and the file.
    TalFtpProfile saved("ftp.example.org", "joe", wxString::FromUTF8("p\xC3\xA4ss"), 2121, true, "/pub", true,
                        wxString::FromUTF8("Caf\xC3\xA9 server"));
    // Port 0 is stored as empty text, and savePassword is false, so this password must not reach
    // the file.
    TalFtpProfile unsaved("other", "ann", "hidden", 0, false, "", false, "Other");
    TalFtpProfileArray profiles = {saved, unsaved};
    // The history entry is a copy with a working folder, which only the history section keeps.
    TalFtpProfile visit = saved;
    visit.SetLastWorkingDir("/pub/src");
    TalFtpProfileArray history = {visit};

    // The second argument picks the section: false for the profiles, true for the history, as the
    // loads below show.
    ASSERT_TRUE(SaveFtpProfiles(profiles, false));
    ASSERT_TRUE(SaveFtpProfiles(history, true));

    // The accounts file is readable by its owner only, and the app data folder by its owner only.
    struct stat st;
    ASSERT_EQ(stat(GetUserAccountsPath().utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(GetAppDataFolder().utf8_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string text = ReadFile(GetUserAccountsPath().utf8_string());
    // The password's UTF-8 bytes must not appear in the file; only its cipher text may.
    EXPECT_EQ(text.find("p\xC3\xA4ss"), std::string::npos) << "no password in the clear";
    EXPECT_EQ(text.find("hidden"), std::string::npos) << "an unsaved password is not written";

    TalFtpProfileArray loaded, loadedHistory;
    ASSERT_TRUE(LoadFtpProfiles(loaded, false));
    ASSERT_TRUE(LoadFtpProfiles(loadedHistory, true));
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].GetProfileName(), saved.GetProfileName());
    EXPECT_EQ(loaded[0].GetHostName(), "ftp.example.org");
    EXPECT_EQ(loaded[0].GetUserName(), "joe");
    EXPECT_EQ(loaded[0].GetPassword(), saved.GetPassword());
    EXPECT_EQ(loaded[0].port, "2121");
    EXPECT_TRUE(loaded[0].passiveMode);
    EXPECT_EQ(loaded[0].GetDefaultRemotePath(), "/pub");
    // The profiles section drops the working folder even for a profile that had one.
    EXPECT_EQ(loaded[0].GetLastWorkingDir(), "") << "profiles keep no working folder";
    EXPECT_FALSE(loaded[1].savePassword);
    EXPECT_EQ(loaded[1].GetPassword(), "");
    EXPECT_EQ(loaded[1].port, "");
    ASSERT_EQ(loadedHistory.size(), 1u);
    EXPECT_EQ(loadedHistory[0].GetLastWorkingDir(), "/pub/src");

    // Saving one section leaves the other as it was.
    ASSERT_TRUE(SaveFtpProfiles({}, false));
    // Saving an empty profile list empties that section only; the history saved earlier still
    // loads with its one entry.
    ASSERT_TRUE(LoadFtpProfiles(loaded, false));
    EXPECT_TRUE(loaded.empty());
    ASSERT_TRUE(LoadFtpProfiles(loadedHistory, true));
    EXPECT_EQ(loadedHistory.size(), 1u);
}

// The accounts file may be a symbolic link, as to a dotfiles folder.
TEST_F(ProfileStoreTest, AccountsKeptBehindALinkAreWrittenThroughIt)
{
    const std::string target = WriteFile("dotfiles/accounts.xml", "<userAccounts format=\"1.0\"/>");
    // The link is made inside the app data folder, so that folder is made first, as in the other
    // tests that write into it by hand.
    GetAppDataFolder(true);
    std::filesystem::create_symlink(target, GetUserAccountsPath().utf8_string());
    ASSERT_TRUE(SaveFtpProfiles({TalFtpProfile("ftp.example.org", "joe", "pw", 21, false, "/", true, "p")}, false));
    // After the save the path is still a link, the target holds the new profile, and the target,
    // not a new file, gets mode 0600.
    EXPECT_TRUE(std::filesystem::is_symlink(GetUserAccountsPath().utf8_string()));
    EXPECT_NE(ReadFile(target).find("ftp.example.org"), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A file written by hand with the stored password format, odd ports and attributes left out.
TEST_F(ProfileStoreTest, ReadsAHandWrittenFileWithTheStoredPasswordFormat)
{
    GetAppDataFolder(true);
    WriteFile(GetUserAccountsPath().utf8_string(),
              "<?xml version=\"1.0\" ?>\n"
              "<userAccounts format=\"1.0\">\n"
              "  <ftpProfiles version=\"020502\">\n"
              "    <ftpProfile profileName=\"Work\" hostName=\"h\" port=\" 0021x\" userName=\"joe\"\n"
              "                password=\"F2A68152B5B6\" defaultRemotePath=\"/w\" isPassiveMode=\"1\"/>\n"
              "    <renamedByHand profileName=\"Bare\" port=\"abc\" savePassword=\"0\"/>\n"
              "  </ftpProfiles>\n"
              "</userAccounts>\n");
    TalFtpProfileArray loaded;
    ASSERT_TRUE(LoadFtpProfiles(loaded, false));
    // The second entry is read although its element has another name, so every child element of
    // the section is taken as a profile.
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].GetPassword(), "secret");
    EXPECT_TRUE(loaded[0].savePassword) << "a missing savePassword means saved";
    // The port " 0021x" gives "21": blanks and leading zeros are skipped and the text after the
    // number is ignored; "abc" gives no number and so the empty port.
    EXPECT_EQ(loaded[0].port, "21") << "leading blanks and zeros, trailing text";
    EXPECT_TRUE(loaded[0].passiveMode);
    EXPECT_EQ(loaded[1].GetProfileName(), "Bare");
    EXPECT_EQ(loaded[1].port, "");
    EXPECT_FALSE(loaded[1].savePassword);
    EXPECT_FALSE(loaded[1].passiveMode);

    TalFtpProfileArray history;
    // A file with no history section loads without error and gives an empty history.
    EXPECT_TRUE(LoadFtpProfiles(history, true));
    EXPECT_TRUE(history.empty());
}

TEST_F(ProfileStoreTest, AnUnreadableFileIsKeptAsideAndNeverOverwritten)
{
    GetAppDataFolder(true);
    const std::string path = GetUserAccountsPath().utf8_string();
    // Broken XML: the element is never closed.
    WriteFile(path, "<userAccounts><ftpProfiles><ftpProfile hostName=\"h\"");
    qtest::AnsweringMessageBox box;
    // The array starts with one entry, so that a failed load can be seen to leave it untouched.
    TalFtpProfileArray loaded = {TalFtpProfile()};
    EXPECT_FALSE(LoadFtpProfiles(loaded, false));
    EXPECT_EQ(loaded.size(), 1u) << "the array is left as it was";
    // One message is shown, and it names the file the broken one was moved to.
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_NE(box.texts[0].find("user_accounts.xml.bad"), wxString::npos);
    EXPECT_TRUE(Exists(path + ".bad"));

    TalFtpProfile profile;
    profile.SetHostName("new");
    // After the broken file is moved aside, the next save writes a new file and leaves the .bad
    // copy byte for byte as it was.
    ASSERT_TRUE(SaveFtpProfiles({profile}, false));
    EXPECT_EQ(ReadFile(path + ".bad"), "<userAccounts><ftpProfiles><ftpProfile hostName=\"h\"");
    ASSERT_TRUE(LoadFtpProfiles(loaded, false));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].GetHostName(), "new");

    // Broken again with the older copy still kept: the message names the file
    // actually written.
    WriteFile(path, "<userAccounts>");
    box.texts.clear();
    EXPECT_FALSE(LoadFtpProfiles(loaded, false));
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_NE(box.texts[0].find("\"user_accounts.xml.1.bad\""), wxString::npos) << box.texts[0];
    EXPECT_EQ(ReadFile(path + ".1.bad"), "<userAccounts>");
}

TEST_F(ProfileStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    // A good file is saved first, so there is an old file for the failed save to keep.
    ASSERT_TRUE(SaveFtpProfiles({TalFtpProfile()}, false));
    const std::string path = GetUserAccountsPath().utf8_string();
    std::string before = ReadFile(path);
    qtest::AnsweringMessageBox box;
    {
        // The limit holds only inside this block and makes the write of a file longer than it
        // fail; the long host name makes sure the file is longer.
        qtest::ScopedFileSizeLimit limit(16);
        TalFtpProfile profile;
        profile.SetHostName("a-host-name-long-enough-to-pass-the-limit");
        EXPECT_FALSE(SaveFtpProfiles({profile}, false));
    }
    ASSERT_EQ(box.texts.size(), 1u);
    EXPECT_EQ(box.texts[0], "Failed to save ftp profiles to disk.");
    // The failed save leaves the file that was there before, byte for byte.
    EXPECT_EQ(ReadFile(path), before);
}

}  // namespace
