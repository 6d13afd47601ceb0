// Reading and writing settings.xml.
//
// Layout of the file (every element optional):
//   settings
//     options version          written whole by the options dialog, one child per
//                              page in the order of its page tree:
//       systemGeneral, systemDir, systemBM,
//       fileAssociation / fileAssoGroup(name) / talFileType(extension, action, enable),
//       appearanceGeneral ... appearEditor, editorGeneral, editorCaret, autoc,
//       reformatGeneral, PrintHeaders/PrintHeader, PrintFooters/PrintFooter,
//       ctagsGeneral, ctagsSourceDirHistory(number)/ctagsSourceDir(path), ftpGeneral
//     displays version / view
//     favorites version / favorite(link)
//     startupWindowPlacement
//     margins
// Each top-level element has one writer and is replaced whole by it; the others
// are kept as they are.
#include "core/AppSettings.h"
#include "core/MessageBoxes.h"

#include "core/AppSettingsTable.h"
#include "core/FileAssociationManager.h"
#include "core/Paths.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"
#include "res/ResStrings.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace {

using settings::Kind;
using settings::OptionRow;
using settings::Place;
using settings::Rule;

// Missing means no file exists at the path. Unreadable covers both a failed read and a failed
// parse. Callers treat anything other than Loaded as having no usable document.
enum class LoadStatus { Loaded, Missing, Unreadable };

// Loads an XML file for the settings. With `keepAside`, a file that cannot be
// used is kept aside (settings.xml itself; `keptAs` receives the new name); an
// import source chosen by the user is left where it is.
LoadStatus LoadSettingsDocument(const std::string& path, TiXmlDocument& doc, bool keepAside, std::string& error,
                                bool* hadBom = nullptr, std::string* keptAs = nullptr)
{
    // Cleared first so that a Missing or Unreadable result never leaves the caller's flag set to
    // true from an earlier value.
    if (hadBom)
        *hadBom = false;
    // An absent file returns before any read or keep-aside, so it is never renamed and `error` is
    // left untouched.
    if (!FileExists(platform::PathFromBytes(path)))
        return LoadStatus::Missing;
    std::string bytes;
    bool usable = platform::ReadWholeFile(path, bytes, &error);
    // The byte order mark is checked on the raw bytes, so a later save can write the file back in
    // the same format through SettingsFileFormat(hadBom).
    if (usable && hadBom)
        *hadBom = app::HasUtf8Bom(bytes);
    // Parsing runs only after a successful read. Only a parse error gets the displayed path put in
    // front of it; a read error keeps the text ReadWholeFile gave.
    if (usable && !app::ParseXmlText(bytes, doc, &error)) {
        error = "\"" + platform::DisplayPath(platform::PathFromBytes(path)).utf8_string() + "\" cannot be read: " + error;
        usable = false;
    }
    if (usable)
        return LoadStatus::Loaded;
    // Both read failures and parse failures reach this line. The file is moved aside with a ".bad"
    // suffix only when the caller asked for it.
    if (keepAside)
        platform::KeepAside(path, ".bad", keptAs);
    return LoadStatus::Unreadable;
}

std::string ToUtf8(const wxString& text)
{
    return CStringToUtf8(text);
}

// A missing attribute arrives as null and becomes an empty string, so callers can pass Attribute()
// results straight through.
wxString FromUtf8(const char* text)
{
    return text ? Utf8ToCString(text) : wxString();
}

// ---- Reading -------------------------------------------------------------------

void ReadRow(const OptionRow& row, const TiXmlElement& element, CAppSettings& s)
{
    // Null when the attribute is absent; each rule below decides whether that leaves the field
    // alone or overwrites it.
    const char* text = element.Attribute(row.attribute);
    switch (row.rule) {
    case Rule::Bool:
    case Rule::BoolIfPresent:
    case Rule::OneIfPresent: {
        // Under Rule::Bool an absent attribute falls through and stores false. The two IfPresent
        // rules return here and keep the current value.
        if (!text && row.rule != Rule::Bool)
            return;
        bool value;
        if (row.rule == Rule::OneIfPresent) {
            // OneIfPresent is true for any text ReadDecimal turns into 1. The other two rules need
            // the exact string "1", so "true" or " 1" reads as false.
            value = settings::ReadDecimal(text) == 1;
        } else {
            value = text && std::strcmp(text, "1") == 0;
        }
        // The row's kind picks which field it points at; an Int-kind row stores the flag as 1 or
        // 0.
        if (row.kind == Kind::Bool)
            *row.boolField(s) = value;
        else
            *row.intField(s) = value ? 1 : 0;
        return;
    }
    case Rule::IntIfPresent:
    case Rule::Int: {
        // Under Rule::Int an absent attribute is not skipped; the null text still goes to
        // ReadDecimal and through the range check.
        if (!text && row.rule == Rule::IntIfPresent)
            return;
        int value = settings::ReadDecimal(text);
        // An out-of-range value is replaced, not clamped. For example, with minValue 0, maxValue
        // 10 and text "15", the field gets defaultValue. The default itself is not checked against
        // the range.
        if (value < row.minValue || value > row.maxValue)
            value = row.defaultValue;
        *row.intField(s) = value;
        return;
    }
    case Rule::ColourIfPresent: {
        if (!text)
            return;
        wxColour colour;
        if (!settings::ParseColour(text, colour)) {
            // For colour rows defaultValue is packed as 0xRRGGBB. For example, 0x336699 gives red
            // 0x33, green 0x66 and blue 0x99.
            unsigned rgb = static_cast<unsigned>(row.defaultValue);
            colour = wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        }
        *row.colourField(s) = colour;
        return;
    }
    case Rule::TextIfPresent:
    case Rule::Text:
        // Under Rule::Text an absent attribute stores an empty string, via FromUtf8(nullptr).
        if (!text && row.rule == Rule::TextIfPresent)
            return;
        *row.textField(s) = FromUtf8(text);
        return;
    }
}

// Reads every row of `place` from the elements found by `find`, element by element
// in table order. `after` runs once an element's rows have been read.
template <typename Find, typename After>
void ReadRows(Place place, CAppSettings& s, Find find, After after)
{
    // The table is walked once. Consecutive rows that share an element name form a run: `find` is
    // called once at the start of each run and `after` once at its end. A name that appears in two
    // separate runs is looked up twice.
    const TiXmlElement* element = nullptr;
    const char* current = nullptr;
    for (const OptionRow& row : settings::GetOptionTable()) {
        if (row.place != place)
            continue;
        if (!current || std::strcmp(current, row.element) != 0) {
            if (current)
                after(current);
            current = row.element;
            element = find(row.element);
        }
        // When `find` returns null, that run's fields keep their current values, but `after` is
        // still called for it.
        if (element)
            ReadRow(row, *element, s);
    }
    if (current)
        after(current);
}

void ReadFileAssociations(const TiXmlElement& fileAssociation, CAppSettings& s, bool import)
{
    // Only an import clears the list; otherwise the groups read here are appended to whatever
    // groups are already held.
    if (import)
        s.fileAssoGroups.clear();
    FileAssociationManager* manager = GetFileAssociationManager();
    for (const TiXmlElement* groupElement = fileAssociation.FirstChildElement("fileAssoGroup"); groupElement;
         groupElement = groupElement->NextSiblingElement("fileAssoGroup")) {
        auto group = std::make_unique<TalFileAssoGroup>();
        if (const char* name = groupElement->Attribute("name"))
            group->name = FromUtf8(name);
        for (const TiXmlElement* typeElement = groupElement->FirstChildElement("talFileType"); typeElement;
             typeElement = typeElement->NextSiblingElement("talFileType")) {
            auto type = std::make_unique<TalFileType>();
            if (const char* extension = typeElement->Attribute("extension"))
                type->extension = FromUtf8(extension);
            if (const char* action = typeElement->Attribute("action"))
                type->action = FromUtf8(action);
            const int enable = settings::ReadDecimal(typeElement->Attribute("enable"));
            // A stored enable of 1 survives only if the manager reports that the extension and
            // action are associated right now. With no manager, every type loads disabled.
            type->enable = enable != 0 && manager && manager->IsAssociated(type->extension, type->action);
            group->types.push_back(std::move(type));
        }
        s.fileAssoGroups.push_back(std::move(group));
    }
}

void ReadPrintItems(const TiXmlElement* parent, const char* childName, std::array<PrintHeaderItem, 3>& items)
{
    if (!parent)
        return;
    // The first element of the name, then whatever siblings follow it.
    const TiXmlElement* element = parent->FirstChildElement(childName);
    // At most three elements are read. NextSiblingElement() without a name moves to the next
    // sibling of any name. With fewer elements, the remaining items keep their values.
    for (size_t i = 0; element && i < items.size(); ++i, element = element->NextSiblingElement()) {
        PrintHeaderItem& item = items[i];
        const int align = settings::ReadDecimal(element->Attribute("align"));
        // A missing or out-of-range align falls back to the item's position: 0 for the first item,
        // 1 for the second, 2 for the third.
        item.align = (align >= 0 && align <= 2) ? align : static_cast<int>(i);
        if (const char* face = element->Attribute("fontface"))
            item.fontFace = FromUtf8(face);
        // 0 prints in the default size, as a font height of 0 does.
        if (const char* text = element->Attribute("fontsize")) {
            const int size = settings::ReadDecimal(text);
            // Sizes from 0 to 48 are kept and anything else becomes 10; an absent attribute keeps
            // the current size.
            item.fontSize = (size >= 0 && size <= 48) ? size : 10;
        }
        const char* enable = element->Attribute("enable");
        // Unlike the other attributes, a missing enable is not skipped: it turns the item off.
        item.enabled = enable && std::strcmp(enable, "1") == 0;
        if (const char* text = element->Attribute("string"))
            item.text = FromUtf8(text);
    }
}

void ReadCtagsHistory(const TiXmlElement& history, CAppSettings& s)
{
    // `number` caps how many children are visited. A value below 1 reads nothing, and surplus
    // children are ignored. A child without a path still counts toward the cap. Entries are
    // appended; the caller clears the list on import.
    const int number = settings::ReadDecimal(history.Attribute("number"));
    if (number < 1)
        return;
    const TiXmlElement* element = history.FirstChildElement("ctagsSourceDir");
    for (int i = 0; element && i < number; ++i, element = element->NextSiblingElement()) {
        if (const char* path = element->Attribute("path"))
            s.ctagsSourceDirHistory.push_back(FromUtf8(path));
    }
}

// ---- Writing -------------------------------------------------------------------

void WriteRow(const OptionRow& row, TiXmlElement& element, CAppSettings& s)
{
    // Only the kind matters when writing, so rows with IfPresent rules are always written out.
    switch (row.kind) {
    case Kind::Bool:
        element.SetAttribute(row.attribute, *row.boolField(s) ? "1" : "0");
        break;
    case Kind::Int:
        element.SetAttribute(row.attribute, *row.intField(s));
        break;
    case Kind::Colour:
        element.SetAttribute(row.attribute, ColorToHtmlHex(*row.colourField(s)));
        break;
    case Kind::Text:
        element.SetAttribute(row.attribute, ToUtf8(*row.textField(s)));
        break;
    }
}

// Adds the rows of `place` to `parent`: one child per element name (or, with
// `into`, every row goes into that element).
void WriteRows(Place place, CAppSettings& s, TiXmlElement& parent, TiXmlElement* into = nullptr)
{
    // With `into` set, `parent` is not used and every row lands in `into`. Without it, a new child
    // is opened each time the element name changes between consecutive rows.
    TiXmlElement* element = into;
    const char* current = nullptr;
    for (const OptionRow& row : settings::GetOptionTable()) {
        if (row.place != place)
            continue;
        if (!into && (!current || std::strcmp(current, row.element) != 0)) {
            current = row.element;
            element = parent.LinkEndChild(new TiXmlElement(row.element))->ToElement();
        }
        WriteRow(row, *element, s);
    }
}

void WritePrintItems(TiXmlElement& options, const char* listName, const char* itemName,
                     const std::array<PrintHeaderItem, 3>& items)
{
    // All three items are always written, in array order, which is the order ReadPrintItems reads
    // them back.
    TiXmlElement* list = options.LinkEndChild(new TiXmlElement(listName))->ToElement();
    for (const PrintHeaderItem& item : items) {
        TiXmlElement* element = list->LinkEndChild(new TiXmlElement(itemName))->ToElement();
        element->SetAttribute("enable", item.enabled ? "1" : "0");
        element->SetAttribute("align", item.align);
        element->SetAttribute("string", ToUtf8(item.text));
        element->SetAttribute("fontface", ToUtf8(item.fontFace));
        element->SetAttribute("fontsize", item.fontSize);
    }
}

std::unique_ptr<TiXmlElement> BuildDisplays(CAppSettings& s)
{
    auto displays = std::make_unique<TiXmlElement>("displays");
    displays->SetAttribute("version", ToUtf8(GetSettingsVersion()));
    TiXmlElement* view = displays->LinkEndChild(new TiXmlElement("view"))->ToElement();
    // `view` is given as `into`, so the displays element passed as parent is not written to
    // directly.
    WriteRows(Place::View, s, *displays, view);
    return displays;
}

std::unique_ptr<TiXmlElement> BuildFavorites(const CAppSettings& s)
{
    auto favorites = std::make_unique<TiXmlElement>("favorites");
    favorites->SetAttribute("version", ToUtf8(GetSettingsVersion()));
    // Each link is taken by value, so trimming changes only what is written, not s.favorites.
    // Links that are blank after trimming are dropped.
    for (wxString link : s.favorites) {
        link.Trim(true).Trim(false);
        if (link.empty())
            continue;
        TiXmlElement* favorite = favorites->LinkEndChild(new TiXmlElement("favorite"))->ToElement();
        favorite->SetAttribute("link", ToUtf8(link));
    }
    return favorites;
}

std::unique_ptr<TiXmlElement> BuildPlacement(CAppSettings& s)
{
    auto placement = std::make_unique<TiXmlElement>("startupWindowPlacement");
    placement->SetAttribute("version", ToUtf8(GetSettingsVersion()));
    WriteRows(Place::Placement, s, *placement, placement.get());
    return placement;
}

std::unique_ptr<TiXmlElement> BuildMargins(CAppSettings& s)
{
    auto margins = std::make_unique<TiXmlElement>("margins");
    // Unlike displays, favorites and placement, this element gets no version attribute.
    WriteRows(Place::Margins, s, *margins, margins.get());
    return margins;
}

// Replaces the top-level elements of the given names in settings.xml and writes
// the file once.
bool SaveSettingsElements(const std::vector<const TiXmlElement*>& elements, wxString* error)
{
    std::string path = platform::PathBytes(GetSettingsFilePath());
    TiXmlDocument doc;
    std::string why;
    // An unreadable file is kept aside as ".bad" before it could be overwritten.
    bool hadBom = false;
    // A partly parsed document is discarded, and the BOM flag is reset, so a replacement file is
    // written as SettingsFileFormat(false).
    if (LoadSettingsDocument(path, doc, true, why, &hadBom) != LoadStatus::Loaded) {
        doc.Clear();
        hadBom = false;
    }
    // The first "settings" element of the document, so that a file whose first
    // element is something else gains one root, not one more on every save.
    TiXmlElement* root = doc.FirstChildElement("settings");
    if (!root)
        root = doc.LinkEndChild(new TiXmlElement("settings"))->ToElement();

    for (const TiXmlElement* element : elements) {
        // Every existing child with this name is removed, so duplicates collapse into one. `next`
        // is taken before RemoveChild, because TinyXML deletes the removed node.
        for (TiXmlElement* old = root->FirstChildElement(element->Value()); old;) {
            TiXmlElement* next = old->NextSiblingElement(element->Value());
            root->RemoveChild(old);
            old = next;
        }
        // InsertEndChild copies the element, so the callers keep ownership of their own. A
        // replaced element moves to the end of the root, after the elements it did not replace.
        root->InsertEndChild(*element);
    }

    GetAppDataFolder(true);
    // The BOM state of the file that was read decides the written format, so a file that had one
    // keeps it.
    if (!app::SaveXmlFile(path, doc, &why, app::SettingsFileFormat(hadBom))) {
        if (error)
            *error = platform::DisplayText(why);
        return false;
    }
    return true;
}

void ResetGroupsToDefault(CAppSettings& s)
{
    AddDefaultFileAssociations(&s);
}

}  // namespace

// ---- Public ------------------------------------------------------------------------

wxString GetSettingsFilePath()
{
    // Built from GetAppDataFolder(false); settings.xml sits directly inside that folder.
    return GetAppDataFolder(false) + "/settings.xml";
}

wxString FormatSettingsUnreadableMessage(const wxString& path, const wxString& keptAs, const wxString& cause)
{
    // The cause is passed before the path. The kept-as line is added only when KeepAside reported
    // a new name.
    wxString text = FormatMessageString(LoadResString(IDS_SETTINGS_LOAD_FAILED), cause, path);
    if (!keptAs.empty())
        text += "\n" + FormatMessageString(LoadResString(IDS_SETTINGS_KEPT_AS), keptAs);
    return text;
}

wxString FormatSettingsWriteFailedMessage(const wxString& cause)
{
    return FormatMessageString(LoadResString(IDS_SETTINGS_SAVE_FAILED), cause);
}

SettingsLoadResult LoadSettings(CAppSettings* s, const wxString& path, bool import)
{
    SettingsLoadResult result;
    // A null settings object means the application's shared settings. An empty path means
    // settings.xml rather than an import source.
    if (!s)
        s = GetAppSettings();
    const bool userFile = path.empty();
    std::string filePath = platform::PathBytes(userFile ? GetSettingsFilePath() : path);

    TiXmlDocument doc;
    std::string why, keptAs;
    // settings.xml itself is kept aside when unreadable; a file chosen for import
    // belongs to the user and stays where it is.
    LoadStatus status = LoadSettingsDocument(filePath, doc, userFile, why, nullptr, &keptAs);
    bool readAssociations = false;

    // A loaded file with no settings element gives a null root. Then nothing is read and
    // result.loaded stays false, yet no message is set and no default file is written, since
    // status is Loaded.
    const TiXmlElement* root = status == LoadStatus::Loaded ? doc.FirstChildElement("settings") : nullptr;
    if (status == LoadStatus::Unreadable) {
        // For an import source nothing is kept aside, so keptAs stays empty and this stays false.
        result.keptAsBad = !keptAs.empty();
        const wxString shown = platform::DisplayPath(platform::PathFromBytes(filePath));
        result.message = FormatSettingsUnreadableMessage(shown, platform::DisplayPath(platform::PathFromBytes(keptAs)),
                                                         platform::DisplayText(why));
    }

    if (root) {
        result.loaded = true;
        // The path is captured before any row is read, so a value changed by the imported options
        // can be spotted below.
        const wxString ctagsBefore = s->executionPath;
        if (const TiXmlElement* options = root->FirstChildElement("options")) {
            if (const TiXmlElement* fileAssociation = options->FirstChildElement("fileAssociation")) {
                // Associations are read before the table rows, and setting readAssociations here
                // prevents the default groups being added afterwards.
                ReadFileAssociations(*fileAssociation, *s, import);
                readAssociations = true;
            }
            auto find = [&](const char* name) { return options->FirstChildElement(name); };
            // The file manager's "open with" entry follows the option as read.
            auto after = [&](const char* name) {
                if (std::strcmp(name, "systemGeneral") == 0 && options->FirstChildElement(name)) {
                    if (FileAssociationManager* manager = GetFileAssociationManager())
                        manager->RegisterShellOpenWith(s->showcontextmenu);
                }
            };
            ReadRows(Place::Options, *s, find, after);
            ReadPrintItems(options->FirstChildElement("PrintHeaders"), "PrintHeader", s->printHeaders);
            ReadPrintItems(options->FirstChildElement("PrintFooters"), "PrintFooter", s->printFooters);
            if (const TiXmlElement* history = options->FirstChildElement("ctagsSourceDirHistory")) {
                // An imported history replaces the one in use rather than doubling it.
                if (import)
                    s->ctagsSourceDirHistory.clear();
                ReadCtagsHistory(*history, *s);
            }
        }
        // The ctags program is started without a question at the next run: one
        // named by a file from elsewhere is taken only when the user agrees.
        if (import && !s->executionPath.empty() && s->executionPath != ctagsBefore) {
            // The field is restored before asking, so any answer other than the first button keeps
            // the previous program.
            const wxString imported = s->executionPath;
            s->executionPath = ctagsBefore;
            const wxString question = wxString::Format(
                "The imported settings name this program as the ctags program:\n\n%s\n\n"
                "The editor runs it without asking whenever it builds a symbol list. Use this program?",
                imported);
            // Button 0 is "Use This Program"; the second button names the current program, or
            // "None" when there is none.
            if (GetMessageBox().Ask(question, wxString(), wxICON_WARNING,
                                    {"&Use This Program", "&Keep " + (ctagsBefore.empty() ? wxString("None")
                                                                                           : ctagsBefore)}) == 0)
                s->executionPath = imported;
        }
        const TiXmlElement* displays = root->FirstChildElement("displays");
        const TiXmlElement* view = displays ? displays->FirstChildElement("view") : nullptr;
        // The lambda ignores the name, so every View row reads from the single view element, which
        // is the layout BuildDisplays writes.
        ReadRows(Place::View, *s, [&](const char*) { return view; }, [](const char*) {});

        // An import skips favorites and the window placement; displays and margins are still taken
        // from the imported file.
        if (!import) {
            if (const TiXmlElement* favorites = root->FirstChildElement("favorites")) {
                // After the first favorite, siblings of any name are visited. Those without a link
                // attribute are skipped, and links are appended untrimmed.
                for (const TiXmlElement* favorite = favorites->FirstChildElement("favorite"); favorite;
                     favorite = favorite->NextSiblingElement()) {
                    if (const char* link = favorite->Attribute("link"))
                        s->favorites.push_back(FromUtf8(link));
                }
            }
            ReadRows(Place::Placement, *s, [&](const char* name) { return root->FirstChildElement(name); },
                     [](const char*) {});
        }
        ReadRows(Place::Margins, *s, [&](const char* name) { return root->FirstChildElement(name); },
                 [](const char*) {});
    }

    // Default groups are added whenever no fileAssociation element was read, including when the
    // file is missing or unreadable.
    if (!readAssociations)
        ResetGroupsToDefault(*s);

    // A first run (or a run after the file was kept aside) starts a complete file,
    // so every option is there for the user to find.
    if (userFile && !import && status != LoadStatus::Loaded) {
        // A failed write is reported both in writeError and in the message, after a blank line if
        // an unreadable-file message is already there.
        wxString error;
        if (s->SaveAllSettings(&error)) {
            result.wroteDefaults = true;
        } else {
            result.writeError = error;
            if (!result.message.empty())
                result.message += "\n\n";
            result.message += FormatSettingsWriteFailedMessage(error);
        }
    }
    return result;
}

bool SaveSettingsElement(const TiXmlElement& element, wxString* error)
{
    return SaveSettingsElements({&element}, error);
}

// This order sets the order of the children inside options. The vector is built once and shared by
// every caller.
const std::vector<std::string>& GetOptionsElementNames()
{
    // The options dialog's page tree: System, Directories, Bookmark, File
    // Association; Appearance, Menu, Toolbar, View, Editor; Editor, Caret, Code
    // Completion, Reformat; Print; Ctags; FTP.
    static const std::vector<std::string> names = {
        "systemGeneral", "systemDir", "systemBM", "fileAssociation",
        "appearanceGeneral", "appearMenu", "appearToolbar", "appearPane", "appearEditor",
        "editorGeneral", "editorCaret", "autoc", "reformatGeneral",
        "PrintHeaders", "PrintFooters",
        "ctagsGeneral", "ctagsSourceDirHistory",
        "ftpGeneral",
    };
    return names;
}

// Four names have their own writers. Every other name writes the Options-place table rows whose
// element matches. The result is false when no row matches, and then nothing is appended.
bool CAppSettings::AppendOptionsChild(TiXmlElement& options, const std::string& name) const
{
    // The rows hand out writable fields; writing only reads through them.
    CAppSettings& s = const_cast<CAppSettings&>(*this);
    if (name == "fileAssociation") {
        TiXmlElement* fileAssociation = options.LinkEndChild(new TiXmlElement("fileAssociation"))->ToElement();
        for (const auto& group : fileAssoGroups) {
            TiXmlElement* groupElement = fileAssociation->LinkEndChild(new TiXmlElement("fileAssoGroup"))->ToElement();
            groupElement->SetAttribute("name", ToUtf8(group->name));
            for (const auto& type : group->types) {
                TiXmlElement* typeElement = groupElement->LinkEndChild(new TiXmlElement("talFileType"))->ToElement();
                typeElement->SetAttribute("extension", ToUtf8(type->extension));
                typeElement->SetAttribute("action", ToUtf8(type->action));
                typeElement->SetAttribute("enable", type->enable ? "1" : "0");
            }
        }
        return true;
    }
    if (name == "PrintHeaders") {
        WritePrintItems(options, "PrintHeaders", "PrintHeader", printHeaders);
        return true;
    }
    if (name == "PrintFooters") {
        WritePrintItems(options, "PrintFooters", "PrintFooter", printFooters);
        return true;
    }
    if (name == "ctagsSourceDirHistory") {
        // The history keeps the nine most recent folders.
        const size_t count = std::min<size_t>(ctagsSourceDirHistory.size(), 9);
        TiXmlElement* history = options.LinkEndChild(new TiXmlElement("ctagsSourceDirHistory"))->ToElement();
        // `number` equals the count written, which ReadCtagsHistory then uses as its cap.
        history->SetAttribute("number", static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            const wxString& dir = ctagsSourceDirHistory[i];
            TiXmlElement* element = history->LinkEndChild(new TiXmlElement("ctagsSourceDir"))->ToElement();
            element->SetAttribute("path", ToUtf8(dir));
        }
        return true;
    }
    TiXmlElement* element = nullptr;
    // Unlike WriteRows, all matching rows share one element, even when separated in the table.
    for (const OptionRow& row : settings::GetOptionTable()) {
        if (row.place != Place::Options || name != row.element)
            continue;
        if (!element)
            element = options.LinkEndChild(new TiXmlElement(row.element))->ToElement();
        WriteRow(row, *element, s);
    }
    return element != nullptr;
}

std::unique_ptr<TiXmlElement> CAppSettings::BuildOptionsElement() const
{
    auto options = std::make_unique<TiXmlElement>("options");
    options->SetAttribute("version", ToUtf8(GetSettingsVersion()));
    // The return value is ignored; a name that matches no row simply adds no child.
    for (const std::string& name : GetOptionsElementNames())
        AppendOptionsChild(*options, name);
    return options;
}

// Replaces displays, favorites, placement and margins in one write, and leaves any options element
// in the file as it is.
bool CAppSettings::SaveViewSettings(wxString* error)
{
    auto displays = BuildDisplays(*this);
    auto favoritesElement = BuildFavorites(*this);
    auto placement = BuildPlacement(*this);
    auto margins = BuildMargins(*this);
    return SaveSettingsElements({displays.get(), favoritesElement.get(), placement.get(), margins.get()}, error);
}

// Writes all five top-level elements, replacing each of them whole in a single save.
bool CAppSettings::SaveAllSettings(wxString* error)
{
    auto options = BuildOptionsElement();
    auto displays = BuildDisplays(*this);
    auto favoritesElement = BuildFavorites(*this);
    auto placement = BuildPlacement(*this);
    auto margins = BuildMargins(*this);
    return SaveSettingsElements(
        {options.get(), displays.get(), favoritesElement.get(), placement.get(), margins.get()}, error);
}
