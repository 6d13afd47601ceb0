/*
 * Implements per-user file associations on a freedesktop desktop by editing three files: the
 * user's mimeapps.list, the editor's desktop entry and the editor's MIME package. Associate turns
 * an extension into a MIME type through MimeTypeFor, which creates a package type when the shared
 * database knows none. It then saves the type's current default into the backup group, names the
 * desktop entry as the default and rewrites the entry through UpdateDesktopEntry. Unassociate
 * restores or drops the default, takes the type out of the entry and removes any package type made
 * for the extension. Every call reloads the files from disk, and no state is kept between calls
 * apart from the executable and the last error.
 */
#include "core/DesktopAssociations.h"

#include "core/KeyFile.h"

#include "core/MessageBoxes.h"
#include "core/Processes.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "platform/MimeDatabase.h"

#include <tinyxml.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Group names: the first is read and written in the desktop entry, the second in mimeapps.list.
const char* const kEntryGroup = "Desktop Entry";
const char* const kDefaultsGroup = "Default Applications";
// Keys of our own in the desktop entry: the associated types and the "open with"
// switch, so that MimeType can be rebuilt from them.
const char* const kAssociatedKey = "X-QuEditor-Associated";
const char* const kOpenWithKey = "X-QuEditor-OpenWith";
// Added to the entry's MimeType, on top of the associated types, while the "open with" switch is
// on.
const char* const kAnyFileType = "application/octet-stream";
// Prefix of the types made by MimePackage::Add, followed by the cleaned extension, e.g. ".Md"
// gives "text/x-quillet-editor-md".
const char* const kOwnTypePrefix = "text/x-quillet-editor-";
const char* const kMimeNamespace = "http://www.freedesktop.org/standards/shared-mime-info";

// Conversions between wx strings and UTF-8 bytes, the encoding in which the key files and the
// package are read and written.
std::string Utf8(const wxString& text)
{
    return CStringToUtf8(text);
}

wxString Wide(const std::string& text)
{
    return Utf8ToCString(text.c_str());
}

// Reads a key file; a missing file is an empty one. False when it exists but
// cannot be read.
bool LoadKeyFile(const wxString& path, KeyFile& file, wxString& error)
{
    // The object is cleared first, so a missing file yields an empty document rather than whatever
    // the caller's object held before.
    file.Parse(std::string());
    if (!wxFileName::FileExists(path))
        return true;
    std::string bytes, why;
    if (!platform::ReadWholeFile(Utf8(path), bytes, &why)) {
        error = Wide(why);
        return false;
    }
    file.Parse(bytes);
    return true;
}

bool SaveKeyFile(const wxString& path, const KeyFile& file, wxString& error)
{
    // Creates every missing folder of the path first; the result of Mkdir itself is not checked.
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    std::string why;
    if (!platform::WriteFileAtomic(Utf8(path), file.Text(), &why)) {
        error = Wide(why);
        return false;
    }
    return true;
}

// "a;b;" <-> {a, b}
std::vector<std::string> SplitList(const std::string& value)
{
    // Each item is trimmed by KeyFile::Trim and empty items are skipped, so "a;;b;" gives {a, b}
    // and "" gives {}.
    std::vector<std::string> items;
    std::string item;
    std::istringstream in(value);
    while (std::getline(in, item, ';')) {
        item = KeyFile::Trim(item);
        if (!item.empty())
            items.push_back(item);
    }
    return items;
}

std::string JoinList(const std::vector<std::string>& items)
{
    std::string value;
    // Every item gets a trailing ';', the form key-file lists use: {a, b} gives "a;b;" and {}
    // gives an empty string.
    for (const std::string& item : items)
        value += item + ";";
    return value;
}

std::string FirstOfList(const std::string& value)
{
    // Only the first item counts as the default: "x.desktop;y.desktop;" gives "x.desktop".
    std::vector<std::string> items = SplitList(value);
    return items.empty() ? std::string() : items.front();
}

bool Contains(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::string LowerAscii(std::string text)
{
    // Only ASCII letters are lowered; bytes from 0x80 up, which belong to UTF-8 sequences, pass
    // unchanged, so multibyte characters stay intact.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(c < 0x80 ? std::tolower(c) : c); });
    return text;
}

// Keeps the type's current default in the backup group, once: a default saved
// earlier stays. The editor itself is never saved as the previous default.
bool BackupPreviousHandler(KeyFile& apps, const std::string& backupGroup, const std::string& type)
{
    std::optional<std::string> current = apps.Get(kDefaultsGroup, type);
    // The whole list is copied, e.g. "a.desktop;b.desktop;", but only its first item is compared
    // with the editor's id; the return value tells whether a backup was written.
    if (!current || current->empty() || FirstOfList(*current) == CStringToUtf8(DesktopAssociations::DesktopEntryId()) ||
        apps.Get(backupGroup, type))
        return false;
    apps.Set(backupGroup, type, *current);
    return true;
}

// Puts a saved default back and drops the backup; false when none was saved.
bool RestoreBackup(KeyFile& apps, const std::string& backupGroup, const std::string& type)
{
    std::optional<std::string> saved = apps.Get(backupGroup, type);
    if (!saved || saved->empty())
        return false;
    // The saved list replaces whatever default is current, and the backup key is dropped so that a
    // later association saves afresh.
    apps.Set(kDefaultsGroup, type, *saved);
    apps.Remove(backupGroup, type);
    return true;
}

// The editor's own MIME package: the types it made for unknown extensions.
class MimePackage {
public:
    // On success m_doc holds a mime-info root; no file, or a file whose root is something else,
    // gives a fresh empty root in the shared-mime-info namespace. After a false return m_doc is
    // empty and has no root, so Add and Empty must not be called.
    bool Load(wxString& error)
    {
        std::string why;
        m_doc.Clear();
        switch (app::LoadXmlFile(Utf8(DesktopAssociations::MimePackagePath()), m_doc, &why)) {
        case app::XmlLoadResult::Loaded:
            if (m_doc.FirstChildElement("mime-info"))
                return true;
            // A document without a mime-info root is discarded, so the next Save overwrites it
            // with the editor's types alone.
            m_doc.Clear();
            break;
        case app::XmlLoadResult::Missing:
            break;
        case app::XmlLoadResult::Unreadable:
            error = Wide(why);
            return false;
        }
        auto* info = new TiXmlElement("mime-info");
        info->SetAttribute("xmlns", kMimeNamespace);
        m_doc.LinkEndChild(info);
        return true;
    }

    // The type whose glob is "*<extension>", letters compared without case.
    std::string Find(const std::string& extension) const
    {
        // Empty both when no glob matches and when the matching element has no type attribute.
        if (TiXmlElement* type = FindElement(extension))
            return type->Attribute("type") ? type->Attribute("type") : "";
        return std::string();
    }

    // Needs a loaded root and an extension with its leading dot; it does not look for an existing
    // type, so MimeTypeFor calls it only after Find came up empty.
    std::string Add(const std::string& extension)
    {
        std::string name = kOwnTypePrefix;
        // Characters other than ASCII letters, digits, '+', '-' and '.' become '-', e.g. ".A_b"
        // gives "text/x-quillet-editor-a-b"; each byte of a multibyte character becomes one '-'.
        for (unsigned char c : LowerAscii(extension.substr(1)))
            name += (std::isalnum(c) || c == '+' || c == '-' || c == '.') && c < 0x80 ? static_cast<char>(c) : '-';
        auto* type = new TiXmlElement("mime-type");
        type->SetAttribute("type", name);
        auto* comment = new TiXmlElement("comment");
        // The comment reads e.g. "md file", and the type is declared a subclass of text/plain.
        comment->LinkEndChild(new TiXmlText(extension.substr(1) + " file"));
        type->LinkEndChild(comment);
        auto* parent = new TiXmlElement("sub-class-of");
        parent->SetAttribute("type", "text/plain");
        type->LinkEndChild(parent);
        auto* glob = new TiXmlElement("glob");
        // The glob keeps the extension's own case, e.g. "*.Md"; FindElement lowers both sides, so
        // a lookup with ".md" still finds it.
        glob->SetAttribute("pattern", "*" + extension);
        type->LinkEndChild(glob);
        m_doc.FirstChildElement("mime-info")->LinkEndChild(type);
        return name;
    }

    // Removes the type made for the extension; true when there was one.
    bool Remove(const std::string& extension)
    {
        // Only the first matching type is removed, and TinyXML's RemoveChild deletes the detached
        // element.
        TiXmlElement* type = FindElement(extension);
        if (!type)
            return false;
        type->Parent()->RemoveChild(type);
        return true;
    }

    // Requires the root a successful Load leaves; true once no mime-type element remains.
    bool Empty() const { return !m_doc.FirstChildElement("mime-info")->FirstChildElement("mime-type"); }

    bool Save(wxString& error)
    {
        const wxString path = DesktopAssociations::MimePackagePath();
        // An empty package is removed rather than written out with no types; a package file that
        // is already absent counts as success.
        if (Empty()) {
            if (wxFileName::FileExists(path) && !wxRemoveFile(path)) {
                error = "\"" + path + "\" cannot be removed";
                return false;
            }
        } else {
            wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            std::string why;
            if (!app::SaveXmlFile(Utf8(path), m_doc, &why)) {
                error = Wide(why);
                return false;
            }
        }
        // The database caches (globs2 among them) are rebuilt when the tool is
        // installed; without it the package itself is read.
        wxString mimeFolder = wxFileName(path).GetPath();
        // GetPath gives ".../mime/packages"; cutting at the last '/' leaves ".../mime", the folder
        // the database tool is given.
        mimeFolder = mimeFolder.BeforeLast('/');
        platform::ProcessOptions options;
        options.timeoutMs = 30000;
        // RunProgram's result is ignored, so Save succeeds once the package is written or removed,
        // even when the tool fails or runs past the 30-second limit.
        RunProgram({"update-mime-database", mimeFolder}, options);
        return true;
    }

private:
    // Compares the whole pattern after lowering: ".TXT" matches glob "*.txt" but not "*.txt.bak";
    // every glob of every mime-type is checked and the first hit wins. The element is returned
    // mutable so that Remove can detach it.
    TiXmlElement* FindElement(const std::string& extension) const
    {
        const TiXmlElement* info = m_doc.FirstChildElement("mime-info");
        if (!info)
            return nullptr;
        const std::string pattern = LowerAscii("*" + extension);
        for (const TiXmlElement* type = info->FirstChildElement("mime-type"); type;
             type = type->NextSiblingElement("mime-type")) {
            for (const TiXmlElement* glob = type->FirstChildElement("glob"); glob;
                 glob = glob->NextSiblingElement("glob")) {
                const char* value = glob->Attribute("pattern");
                if (value && LowerAscii(value) == pattern)
                    return const_cast<TiXmlElement*>(type);
            }
        }
        return nullptr;
    }

    // Rebuilt by each Load; each MimePackage object serves a single operation in the callers
    // below.
    TiXmlDocument m_doc;
};

}  // namespace

// One argument of an Exec line: in double quotes, with `"`, `` ` ``, `$` and `\`
// escaped by a backslash, then every backslash doubled again for the key file's
// own string escapes; "%" is written "%%" so that no field code is formed.
std::string QuoteDesktopExecArgument(const std::string& argument)
{
    // The backslashes added in the first pass are doubled in the second, so the order matters:
    // "/opt/a b$" becomes "/opt/a b\$" in quotes, then "/opt/a b\\$"; "50%" becomes "50%%" in
    // quotes, since only the second pass touches '%'.
    std::string quoted = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += "\"";
    std::string escaped;
    for (char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

bool FitsDesktopEntryLine(const std::string& text)
{
    // The zero byte is looked for on its own because a string literal ends at one and
    // find_first_of would never see it.
    return text.find_first_of("\r\n") == std::string::npos && text.find('\0') == std::string::npos;
}

DesktopAssociations::DesktopAssociations(const wxString& executable) : m_executable(executable)
{
    // With no executable given, the running program's path is used, and GetCommand and the Exec
    // checks compare against that path.
    if (m_executable.empty())
        m_executable = wxStandardPaths::Get().GetExecutablePath();
}

wxString DesktopAssociations::DesktopEntryId()
{
    return "quillet_editor.desktop";
}

wxString DesktopAssociations::DesktopEntryPath()
{
    // The entry's file name is also its desktop id, the value mimeapps.list names as the default.
    return Wide(platform::UserDataHome()) + "/applications/" + DesktopEntryId();
}

wxString DesktopAssociations::MimeAppsListPath()
{
    return Wide(platform::UserConfigHome()) + "/mimeapps.list";
}

wxString DesktopAssociations::MimePackagePath()
{
    return Wide(platform::UserDataHome()) + "/mime/packages/quillet-editor.xml";
}

bool DesktopAssociations::IsValidExtension(const wxString& extension)
{
    // Needs a leading dot and at least one more character; the loop also checks the dot. Control
    // characters, space, DEL and characters such as '/', '*', ';', '=', quotes, '$' and '%' are
    // refused, while characters above ASCII pass. For example ".txt" passes, while ".", ". md" and
    // ".a;b" fail.
    if (extension.length() < 2 || extension[0] != '.')
        return false;
    for (wxUniChar c : extension) {
        if (c < 0x21 || c == 0x7F || wxString("/\\*?[]:;=\"'<>|&$`%#").Find(c) != wxNOT_FOUND)
            return false;
    }
    return true;
}

wxString DesktopAssociations::GetCommand() const
{
    // "%F" is the field code for a list of files; the quoting doubled any '%' in the path, so this
    // is the only field code. The Exec checks in IsAssociated and IsShellOpenWithRegistered
    // compare with this exact string.
    return Wide(QuoteDesktopExecArgument(Utf8(m_executable)) + " %F");
}

wxString DesktopAssociations::BackupGroup() const
{
    // Without a ProgID the group is "QuEditor.File_Backup", and with ProgID "X" it is "X_Backup";
    // changing the ProgID between Associate and Unassociate makes them use different groups.
    return (GetProgId().empty() ? wxString("QuEditor.File") : GetProgId()) + "_Backup";
}

bool DesktopAssociations::Fail(const wxString& text, bool show)
{
    // Records the text, shows it only when asked and returns false, so callers can write "return
    // Fail(...)".
    m_lastError = text;
    if (show)
        GetMessageBox().Report(text, wxICON_ERROR);
    return false;
}

wxString DesktopAssociations::MimeTypeFor(const wxString& extension, bool create)
{
    // Lookup order: the shared database, then the editor's package, then, only with create, a new
    // package type saved before it is returned. An invalid extension or a database and package
    // miss without create give an empty result without setting the last error; package failures
    // set it.
    if (!IsValidExtension(extension))
        return wxString();
    const std::string ext = Utf8(extension);
    std::string type = platform::MimeTypeForExtension(ext);
    if (!type.empty())
        return Wide(type);

    MimePackage package;
    wxString error;
    if (!package.Load(error)) {
        m_lastError = error;
        return wxString();
    }
    type = package.Find(ext);
    if (!type.empty() || !create)
        return Wide(type);
    type = package.Add(ext);
    if (!package.Save(error)) {
        m_lastError = error;
        return wxString();
    }
    return Wide(type);
}

wxString DesktopAssociations::AssociationName(const wxString& extension)
{
    // Uses the lookup without create, so asking for a name never writes the package; extensions
    // the database maps to one type share that type as their name.
    const wxString type = MimeTypeFor(extension, false);
    return type.empty() ? extension : type;
}

bool DesktopAssociations::IsAssociated(const wxString& extension, const wxString& verb)
{
    (void)verb;
    // Three things must hold: mimeapps.list names the editor first for the type, the entry's Exec
    // equals GetCommand, and the entry's MimeType lists the type. An unreadable file counts as not
    // associated and sets no last error.
    const wxString type = MimeTypeFor(extension, false);
    if (type.empty())
        return false;
    KeyFile apps, entry;
    wxString error;
    if (!LoadKeyFile(MimeAppsListPath(), apps, error) || !LoadKeyFile(DesktopEntryPath(), entry, error))
        return false;
    std::optional<std::string> current = apps.Get(kDefaultsGroup, Utf8(type));
    if (!current || FirstOfList(*current) != Utf8(DesktopEntryId()))
        return false;
    // The entry must run this executable: after the program moved, the
    // association no longer counts until it is made again.
    std::optional<std::string> exec = entry.Get(kEntryGroup, "Exec");
    std::optional<std::string> types = entry.Get(kEntryGroup, "MimeType");
    return exec && *exec == Utf8(GetCommand()) && types && Contains(SplitList(*types), Utf8(type));
}

bool DesktopAssociations::RegisterFileClass(const wxString& mimeType)
{
    // -1 keeps the stored "open with" switch.
    return UpdateDesktopEntry(mimeType, wxString(), -1);
}

bool DesktopAssociations::UpdateDesktopEntry(const wxString& addType, const wxString& removeType, int openWith)
{
    // A line break in the program's path would end the Exec line and turn the
    // rest of the path into lines of their own.
    if (!FitsDesktopEntryLine(Utf8(m_executable)))
        return Fail("The desktop entry is not written: the program's path \"" + m_executable +
                        "\" holds a line break, which a desktop entry cannot carry.",
                    false);
    KeyFile entry;
    wxString error;
    if (!LoadKeyFile(DesktopEntryPath(), entry, error))
        return Fail("\"" + DesktopEntryPath() + "\" cannot be read: " + error, false);
    // The associated types are read from the editor's own key rather than from MimeType, which
    // keeps the type added for "open with" apart from them; adding a listed type or removing an
    // unlisted one changes nothing.
    std::vector<std::string> associated = SplitList(entry.Get(kEntryGroup, kAssociatedKey).value_or(""));
    if (!addType.empty() && !Contains(associated, Utf8(addType)))
        associated.push_back(Utf8(addType));
    if (!removeType.empty())
        associated.erase(std::remove(associated.begin(), associated.end(), Utf8(removeType)), associated.end());
    // With -1 the stored switch counts only when it is exactly "true", and a missing key gives
    // off.
    const bool anyFile = openWith < 0 ? entry.Get(kEntryGroup, kOpenWithKey).value_or("") == "true" : openWith > 0;

    // With no associations and the switch off, the entry is deleted instead of written empty; an
    // entry already absent is success.
    if (associated.empty() && !anyFile) {
        if (wxFileName::FileExists(DesktopEntryPath()) && !wxRemoveFile(DesktopEntryPath()))
            return Fail("\"" + DesktopEntryPath() + "\" cannot be removed", false);
        return true;
    }

    std::vector<std::string> types = associated;
    if (anyFile && !Contains(types, kAnyFileType))
        types.push_back(kAnyFileType);
    // Falls back to a fixed text when start-up set no description.
    const wxString description = GetDescription().empty() ? wxString("Quillet Editor File") : GetDescription();

    // The entry is the editor's own: it is written whole each time, with the
    // running executable.
    KeyFile fresh;
    fresh.Set(kEntryGroup, "Type", "Application");
    fresh.Set(kEntryGroup, "Version", "1.0");
    fresh.Set(kEntryGroup, "Name", "Quillet Editor");
    fresh.Set(kEntryGroup, "GenericName", "Text Editor");
    fresh.Set(kEntryGroup, "Comment", Utf8(description));
    fresh.Set(kEntryGroup, "Exec", Utf8(GetCommand()));
    fresh.Set(kEntryGroup, "Icon", "accessories-text-editor");
    fresh.Set(kEntryGroup, "Terminal", "false");
    fresh.Set(kEntryGroup, "Categories", "Utility;TextEditor;Development;");
    // For example one association with the switch on gives "text/x-a;application/octet-stream;".
    fresh.Set(kEntryGroup, "MimeType", JoinList(types));
    fresh.Set(kEntryGroup, kAssociatedKey, JoinList(associated));
    // The switch is stored so that a later call with -1 keeps it.
    fresh.Set(kEntryGroup, kOpenWithKey, anyFile ? "true" : "false");
    if (!SaveKeyFile(DesktopEntryPath(), fresh, error))
        return Fail(error, false);
    return true;
}

bool DesktopAssociations::Associate(const wxString& extension, const wxString& verb, bool backup)
{
    (void)verb;
    // Cleared first so that a message from an earlier call is not reported with this one.
    m_lastError.clear();
    if (!IsValidExtension(extension))
        return Fail("\"" + extension + "\" is not a file extension that can be associated.", true);
    // With create, an unknown extension gets its package type here, saved before mimeapps.list is
    // touched.
    const wxString type = MimeTypeFor(extension, true);
    if (type.empty())
        return Fail("No file type could be made for \"" + extension + "\": " + m_lastError, true);

    KeyFile apps;
    wxString error;
    if (!LoadKeyFile(MimeAppsListPath(), apps, error))
        return Fail("\"" + MimeAppsListPath() + "\" cannot be read: " + error, true);

    // The handler being replaced is kept once (the first one saved stays), whether
    // or not a backup was asked for: without it, removing the association could
    // not give the file type back to its program.
    (void)backup;
    const std::string key = Utf8(type);
    BackupPreviousHandler(apps, Utf8(BackupGroup()), key);
    // The editor alone becomes the default, replacing the whole list, e.g.
    // "quillet_editor.desktop;".
    apps.Set(kDefaultsGroup, key, Utf8(DesktopEntryId()) + ";");

    // The entry is written before mimeapps.list; when writing it fails, the list on disk stays as
    // it was and the backup made above is discarded with the in-memory copy.
    if (!RegisterFileClass(type))
        return Fail(m_lastError, true);
    if (!SaveKeyFile(MimeAppsListPath(), apps, error))
        return Fail(error, true);
    return true;
}

bool DesktopAssociations::Unassociate(const wxString& extension)
{
    m_lastError.clear();
    const wxString type = MimeTypeFor(extension, false);
    // An extension without a type, invalid or unknown to both the database and the package, counts
    // as never associated, and nothing is written.
    if (type.empty())
        return true;
    const std::string key = Utf8(type);

    KeyFile apps;
    wxString error;
    if (!LoadKeyFile(MimeAppsListPath(), apps, error))
        return Fail("\"" + MimeAppsListPath() + "\" cannot be read: " + error, true);
    std::optional<std::string> current = apps.Get(kDefaultsGroup, key);
    if (current && FirstOfList(*current) == Utf8(DesktopEntryId())) {
        // Without a saved default the user's entry goes and the system's default
        // applies again.
        if (!RestoreBackup(apps, Utf8(BackupGroup()), key))
            apps.Remove(kDefaultsGroup, key);
    }
    // A backup is of no use once another program took the type over.
    apps.Remove(Utf8(BackupGroup()), key);
    apps.RemoveGroupIfEmpty(Utf8(BackupGroup()));
    if (!SaveKeyFile(MimeAppsListPath(), apps, error))
        return Fail(error, true);

    // -1 keeps the "open with" switch, so removing the last association leaves the entry in place
    // while the switch is on.
    if (!UpdateDesktopEntry(wxString(), type, -1))
        return Fail(m_lastError, true);

    // A type the editor made only for this association goes with it.
    MimePackage package;
    // A package that cannot be loaded, or has no type for the extension, still lets the call
    // succeed; only a failed save after a removal fails it.
    if (package.Load(error) && package.Remove(Utf8(extension)) && !package.Save(error))
        return Fail(error, true);
    return true;
}

bool DesktopAssociations::RegisterShellOpenWith(bool add, bool showErrors)
{
    m_lastError.clear();
    // Turning on does nothing when the entry already offers itself for every file with this
    // executable; turning off does nothing when there is no entry file.
    if (add ? IsShellOpenWithRegistered() : !wxFileName::FileExists(DesktopEntryPath()))
        return true;
    // The associated types are kept; turning off with none left deletes the entry.
    if (!UpdateDesktopEntry(wxString(), wxString(), add ? 1 : 0))
        return Fail("Error in writing the desktop entry: " + m_lastError, showErrors);
    return true;
}

bool DesktopAssociations::IsShellOpenWithRegistered()
{
    KeyFile entry;
    wxString error;
    if (!LoadKeyFile(DesktopEntryPath(), entry, error))
        return false;
    std::optional<std::string> exec = entry.Get(kEntryGroup, "Exec");
    std::optional<std::string> types = entry.Get(kEntryGroup, "MimeType");
    // An entry whose Exec names another path reads as unregistered, so RegisterShellOpenWith(true)
    // rewrites it with this executable.
    return exec && *exec == Utf8(GetCommand()) && entry.Get(kEntryGroup, kOpenWithKey).value_or("") == "true" &&
           types && Contains(SplitList(*types), kAnyFileType);
}
