/*
 * Reads and writes the FTP profile and connection-history records of the user accounts XML file,
 * one section per call. Loading parses the whole file, finds the section chosen by `history` and
 * turns each child element into a profile through ReadProfile, which decrypts a stored password.
 * Saving loads the current file again so that the other section and the rest of the root survive.
 * It then empties only the chosen section, refills it through WriteFtpProfileElement and writes
 * the document back with owner-only mode.
 */
#include "ftp/ProfileStore.h"

#include "core/AppSettings.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "ftp/PasswordCipher.h"

#include <tinyxml.h>

namespace {

// Element names for the two kinds of record. Loading takes every child of the section whatever its
// name, so RecordName matters only when writing.
const char* SectionName(bool history) { return history ? "ftpHistoryConnections" : "ftpProfiles"; }
const char* RecordName(bool history) { return history ? "ftpHistoryConnection" : "ftpProfile"; }

// An absent attribute gives an empty string instead of passing a null pointer to the UTF-8
// conversion.
wxString Utf8ToCStringOrEmpty(const char* text)
{
    return text ? Utf8ToCString(text) : wxString();
}

// With an `error` out-parameter the text goes to the caller and nothing is shown; without one the
// user sees an error box.
void Report(const wxString& text, wxString* error)
{
    if (error)
        *error = text;
    else
        GetMessageBox().Report(text, wxICON_ERROR);
}

// Optional attributes leave the profile's defaults. savePassword changes only when the attribute
// exists, and a password is decrypted only when its attribute exists, so a record written with
// saving off loads with no password. lastWorkingDir is read only for history records, as the
// writer writes it only for them.
TalFtpProfile ReadProfile(const TiXmlElement* element, bool history)
{
    TalFtpProfile profile;
    profile.SetProfileName(Utf8ToCStringOrEmpty(element->Attribute("profileName")));
    profile.SetHostName(Utf8ToCStringOrEmpty(element->Attribute("hostName")));
    profile.SetPort(ReadDecimalInt(element->Attribute("port")));
    profile.SetUserName(Utf8ToCStringOrEmpty(element->Attribute("userName")));
    if (const char* save = element->Attribute("savePassword"))
        profile.savePassword = ReadDecimalInt(save) != 0;
    if (const char* password = element->Attribute("password"))
        profile.SetPassword(DecryptPassword(password));
    profile.SetDefaultRemotePath(Utf8ToCStringOrEmpty(element->Attribute("defaultRemotePath")));
    profile.passiveMode = ReadDecimalInt(element->Attribute("isPassiveMode")) != 0;
    if (history)
        profile.SetLastWorkingDir(Utf8ToCStringOrEmpty(element->Attribute("lastWorkingDir")));
    return profile;
}

}  // namespace

void WriteFtpProfileElement(const TalFtpProfile& profile, TiXmlElement* parent, bool history)
{
    // Built on the stack; InsertEndChild copies it into `parent`, so the tree owns the copy.
    TiXmlElement element(RecordName(history));
    element.SetAttribute("profileName", CStringToUtf8(profile.GetProfileName()));
    element.SetAttribute("hostName", CStringToUtf8(profile.GetHostName()));
    element.SetAttribute("port", CStringToUtf8(profile.port));
    element.SetAttribute("userName", CStringToUtf8(profile.GetUserName()));
    element.SetAttribute("savePassword", profile.savePassword ? "1" : "0");
    // The password attribute is written only when saving is on and the password is non-empty;
    // otherwise it is left out and no password comes back on load.
    if (profile.savePassword && !profile.GetPassword().empty())
        element.SetAttribute("password", EncryptPassword(profile.GetPassword()));
    element.SetAttribute("defaultRemotePath", CStringToUtf8(profile.GetDefaultRemotePath()));
    element.SetAttribute("isPassiveMode", profile.passiveMode ? "1" : "0");
    if (history)
        element.SetAttribute("lastWorkingDir", CStringToUtf8(profile.GetLastWorkingDir()));
    parent->InsertEndChild(element);
}

bool LoadFtpProfiles(TalFtpProfileArray& profiles, bool history, wxString* error)
{
    TiXmlDocument doc;
    std::string why, keptAs;
    switch (app::LoadXmlFile(CStringToUtf8(GetUserAccountsPath()), doc, &why, nullptr, &keptAs)) {
    case app::XmlLoadResult::Missing:
        return false;
    case app::XmlLoadResult::Unreadable: {
        // The name it was actually kept under: ".1.bad" and on when older copies
        // are kept already.
        const wxString kept = Utf8ToCString(keptAs.substr(keptAs.rfind('/') + 1).c_str());
        Report(Utf8ToCString(why.c_str()) +
                   (kept.empty() ? wxString("\nNo FTP profile was loaded from it.")
                                 : "\nIt has been kept as \"" + kept + "\"; no FTP profile was loaded from it."),
               error);
        return false;
    }
    case app::XmlLoadResult::Loaded:
        break;
    }

    // The list is cleared only after a successful load, so a missing or unreadable file leaves the
    // caller's profiles as they were. A loaded file without the root or the section gives an empty
    // list and true.
    profiles.clear();
    const TiXmlElement* root = doc.FirstChildElement("userAccounts");
    const TiXmlElement* section = root ? root->FirstChildElement(SectionName(history)) : nullptr;
    if (!section)
        return true;
    // Every child element is a record, whatever its name (hand-edited files).
    for (const TiXmlElement* element = section->FirstChildElement(); element; element = element->NextSiblingElement())
        profiles.push_back(ReadProfile(element, history));
    return true;
}

bool SaveFtpProfiles(const TalFtpProfileArray& profiles, bool history, wxString* error)
{
    std::string path = CStringToUtf8(GetUserAccountsPath());
    TiXmlDocument doc;
    std::string why;
    bool hadBom = false;
    // hadBom tells whether the existing file began with a byte order mark, so the rewrite keeps
    // the same format.
    if (app::LoadXmlFile(path, doc, &why, &hadBom) != app::XmlLoadResult::Loaded) {
        // Missing, or unreadable and now kept aside: start a new file.
        doc.Clear();
        GetAppDataFolder(true);
    }

    TiXmlElement* root = doc.FirstChildElement("userAccounts");
    if (!root) {
        TiXmlElement fresh("userAccounts");
        fresh.SetAttribute("format", "1.0");
        root = doc.InsertEndChild(fresh)->ToElement();
    }
    TiXmlElement* section = root->FirstChildElement(SectionName(history));
    if (!section) {
        TiXmlElement fresh(SectionName(history));
        section = root->InsertEndChild(fresh)->ToElement();
    }
    // Only this section's children are dropped; the other section and anything else under the root
    // stay as loaded. The version attribute is rewritten on every save.
    section->Clear();
    section->SetAttribute("version", CStringToUtf8(GetSettingsVersion()));
    for (const TalFtpProfile& profile : profiles)
        WriteFtpProfileElement(profile, section, history);

    std::string cause;
    // Like the settings files: a declaration the file has stays, none is added.
    if (!app::SaveXmlFileWithMode(path, doc, 0600, &cause, app::SettingsFileFormat(hadBom))) {
        wxString text = "Failed to save ftp profiles to disk.";
        if (error)
            *error = text + "\n" + Utf8ToCString(cause.c_str());
        else
            GetMessageBox().Report(text, wxICON_ERROR);
        return false;
    }
    return true;
}
