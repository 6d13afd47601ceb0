/*
 * Defines the three System option pages. Each constructor lists its settings as grid items bound
 * to CAppSettings members, each with a default value. The overrides then act around the base
 * page's apply cycle. The general page keeps the shell context-menu switch in step with what
 * FileAssociationManager reports, and refreshes the host's file list when the ignored extensions
 * change. The directories page decides, before the base class applies the values, whether Explorer
 * View must be re-rooted.
 */
#include "options/DlgOptionsSystem.h"

#include "core/AppSettings.h"
#include "core/FileAssociationManager.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "options/OptionsHost.h"

using Kind = OptionItem::Kind;

namespace {
// Positions of the general page's settings in Items() and in the flags that OnApplied receives.
// They follow the order in which the constructor adds its seven settings, so adding or moving a
// setting there means updating these too.
enum SystemItem { kRemember, kSingle, kBlank, kRecent, kIgnore, kLargeFile, kContextMenu };
}

DlgOptionsSystemGeneral::DlgOptionsSystemGeneral()
    : DlgOptionsGridPage("System", "ConfigSystem.html", "systemGeneral")
{
    const int general = AddCategory("General", "General setting on application and system level");
    AddSwitch(general, "Remember Open Documents",
              "Remember open documents in current session, to be shown in next startup.", "saveLastOpenDocs",
              &CAppSettings::saveLastOpenDocs, false);
    AddSwitch(general, "Single Instance",
              "Start only one instance simultaneously.\nThis option will be effective after relaunch of application.",
              "singleInstance", &CAppSettings::singleInstance, false);
    AddSwitch(general, "Initial Blank Document", "Create blank document in a clean startup.", "openblankdoc",
              &CAppSettings::openblankdoc, true);
    // The recent-file list keeps at least one entry, as the settings reader does.
    OptionItem& recent = AddNumber(Kind::Spin, general, "Recent History Num",
                                   "Set maximum number (0-16) of recent file history.", "recentFileNum",
                                   &CAppSettings::recentFileNum, 16);
    // The 16 passed to AddNumber is the default, which is also the top of this range.
    recent.minimum = 1;
    recent.maximum = 16;
    AddString(Kind::Text, general, "Extensions to be Ignored ",
              "Specify extensions (separated by comma) to be hidden in Explorer View.\nSample: ini,cvs,tmp",
              "ignoreExtensionList", &CAppSettings::ignoreExtensionList, wxString());
    // A limit of 0 kilobytes is no limit the reader accepts.
    OptionItem& large = AddNumber(Kind::Spin, general, "Show Prompt for Large File",
                                  "Show warning when open file which size exceeds specified file size in (kbyte).",
                                  "openFileSizeLimit", &CAppSettings::openFileSizeLimit, 1024);
    // The range is 1 to 10000 kilobytes, with 1024 as the default.
    large.minimum = 1;
    large.maximum = 10000;
    AddSwitch(general, "Show Shell Context Menu",
              "Show shell context menu in Windows Explorer. (Requires the rights to change the desktop's "
              "\"open with\" entries.)",
              "showcontextmenu", &CAppSettings::showcontextmenu, true);
    // The attribute names are in their own order, which differs from the row order: openblankdoc
    // comes after openFileSizeLimit here.
    m_attributeOrder = {"saveLastOpenDocs", "singleInstance", "recentFileNum", "ignoreExtensionList",
                        "openFileSizeLimit", "openblankdoc", "showcontextmenu"};
}

bool DlgOptionsSystemGeneral::Create(wxWindow* parent, const wxRect& rect)
{
    if (!DlgOptionsGridPage::Create(parent, rect))
        return false;
    // The entry may exist although the setting is off (made by an earlier run).
    FileAssociationManager* manager = GetFileAssociationManager();
    OptionItem& item = Items()[kContextMenu];
    // Only an off switch is raised to match a registered entry, and both its reference value and
    // its shown value become on. With no manager, the switch keeps the stored setting.
    if (manager && manager->IsShellOpenWithRegistered() && GetItemValue(item).number == 0) {
        item.reference = FromBool(true);
        SetItemValue(item, item.reference);
    }
    return true;
}

void DlgOptionsSystemGeneral::OnApplied(const std::vector<bool>& modified)
{
    // modified holds one flag per item, indexed by the SystemItem positions. A changed ignore list
    // needs the host's file list rebuilt so that files are hidden or shown.
    if (modified[kIgnore]) {
        if (IOptionsHost* host = GetOptionsHost())
            host->RefreshFileList();
    }
    if (modified[kContextMenu]) {
        FileAssociationManager* manager = GetFileAssociationManager();
        const bool on = GetAppSettings()->showcontextmenu;
        // Registration follows the saved setting. On failure, the manager's last error is
        // reported, and the switch is still set to the real state below.
        if (manager && !manager->RegisterShellOpenWith(on))
            GetMessageBox().Report("Error in writing registry: " + manager->GetLastError(), wxICON_ERROR);
        // The switch shows what the desktop really holds; the setting keeps the choice.
        if (manager)
            SetItemValue(Items()[kContextMenu], FromBool(manager->IsShellOpenWithRegistered()));
    }
}

DlgOptionsSystemDirectories::DlgOptionsSystemDirectories()
    : DlgOptionsGridPage("Directories", "ConfigSystem.html#Directories", "systemDir")
{
    const int directories = AddCategory("Directories", "Directories Setting");
    const int root = AddCategory("Explorer Root Path", "Specify the path as the root in Explorer View.");
    OptionItem& save = AddString(Kind::Folder, directories, "Default Save Path",
                                 "Specify the default saving path for new file.", "savepath", &CAppSettings::savepath,
                                 wxString());
    // The save path is read and written through the settings' accessors rather than directly
    // through the member given to AddString.
    save.read = [] { return FromText(GetAppSettings()->GetSavePath()); };
    save.write = [](const OptionItem::Value& v) { GetAppSettings()->SetSavePath(v.text); };
    AddSwitch(root, "Use Default Root Path", "Apply default root path (Desktop) in Explorer View.",
              "defaultexplorerpath", &CAppSettings::defaultexplorerpath, true);
    OptionItem& custom = AddString(Kind::Folder, root, "Customised Explorer Root Path",
                                   "Specify root path for Explorer View.\nDefault root path will be applied if "
                                   "customised path is invalid.",
                                   "explorerpath", &CAppSettings::explorerpath, wxString());
    custom.read = [] { return FromText(GetAppSettings()->GetExplorerPath()); };
    custom.write = [](const OptionItem::Value& v) { GetAppSettings()->SetExplorerPath(v.text); };
    m_attributeOrder = {"savepath", "explorerpath", "defaultexplorerpath"};
}

void DlgOptionsSystemDirectories::ApplySettings()
{
    CAppSettings* settings = GetAppSettings();
    // Both values are read from the grid before the base class writes them, because the comparison
    // needs the settings as they were.
    const bool useDefault = GetItemValue(*FindItem("Use Default Root Path")).number != 0;
    const wxString custom = GetItemValue(*FindItem("Customised Explorer Root Path")).text;
    bool reroot = false;
    // Re-root when the switch changes. When the custom path was in use and still is, re-root only
    // if that path changed. Example: switch off before and after with an edited path gives a
    // re-root; switch on before and after with an edited path gives none, since the default root
    // stays in use.
    if (useDefault != settings->defaultexplorerpath)
        reroot = true;
    else if (!settings->defaultexplorerpath)
        reroot = custom != settings->GetExplorerPath();
    DlgOptionsGridPage::ApplySettings();
    if (reroot) {
        if (IOptionsHost* host = GetOptionsHost())
            host->ShowExplorerStartFolder();
    }
}

void DlgOptionsSystemDirectories::RestoreDefaults()
{
    // The base restores each item's default first. The save path is then overwritten with a folder
    // computed at this point rather than with a fixed default.
    DlgOptionsGridPage::RestoreDefaults();
    // The default save folder is the application's documents folder (made when missing).
    SetItemValue(*FindItem("Default Save Path"), FromText(GetMyDocumentsAppFolder()));
}

void DlgOptionsSystemDirectories::UpdateItemStates()
{
    OptionItem* useDefault = FindItem("Use Default Root Path");
    OptionItem* custom = FindItem("Customised Explorer Root Path");
    // Does nothing unless both items are found and the switch has a grid property.
    if (useDefault && custom && useDefault->property)
        SetItemReadOnly(*custom, GetItemValue(*useDefault).number != 0);
}

// Three switches, all on by default, with no overrides of the base page's behaviour.
DlgOptionsSystemBookmark::DlgOptionsSystemBookmark()
    : DlgOptionsGridPage("Bookmark", "ConfigSystem.html#Bookmark", "systemBM")
{
    const int bookmark = AddCategory("Bookmark", "Bookmark Setting");
    AddSwitch(bookmark, "Save Bookmark on Application Close", "Save all bookmark information on application close",
              "saveBmExitApp", &CAppSettings::saveBmExitApp, true);
    AddSwitch(bookmark, "Save Bookmark on Document Close",
              "Save all bookmark information of the document on its close", "saveBmExitDoc",
              &CAppSettings::saveBmExitDoc, true);
    AddSwitch(bookmark, "Auto-Removal on Invalid Bookmark",
              "Remove automatically any invalid bookmark on application startup", "autoRemoveInvalid",
              &CAppSettings::autoRemoveInvalid, true);
}
