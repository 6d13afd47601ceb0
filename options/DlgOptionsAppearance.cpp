/*
 * Declares the Appearance pages of the configuration dialog on DlgOptionsGridPage. Each
 * constructor adds one category and binds items to CAppSettings members, each with a label, a help
 * text, an XML attribute name and a default. For list items the constraints give each label its
 * stored number. The OnApplied overrides hand the changes on to the options host, and do nothing
 * when there is none. m_attributeOrder, where set, lists attribute names in an order of their own,
 * and may name attributes that have no item.
 */
#include "options/DlgOptionsAppearance.h"

#include "core/AppSettings.h"
#include "options/OptionsHost.h"

using Kind = OptionItem::Kind;

// The themes, the menu animation, the Luna colours, the themed floating panes and
// the tab bar's theme and rows only change the look of the Windows toolkit: they
// are stored and read, and change nothing here.

DlgOptionsAppearanceGeneral::DlgOptionsAppearanceGeneral()
    : DlgOptionsGridPage("Appearance", "ConfigApp.html", "appearanceGeneral")
{
    const int general = AddCategory("General", "General Setting");
    // The stored value is the number beside each label, so the default 2 is "Office 2003 Theme".
    AddNumber(Kind::List, general, "Command Bar Theme", "Set command bar theme", "commandbarTheme",
              &CAppSettings::commandbarTheme, 2)
        .constraints = {{"Office 2000 Theme", 0}, {"Office XP Theme", 1}, {"Office 2003 Theme", 2},
                        {"Naive Windows XP", 3}, {"Whidbey", 4}};
    // The stored numbers are not consecutive, 0 and 4 do not appear, and the default 2 is "Office
    // 2003 theme".
    AddNumber(Kind::List, general, "Docking Theme", "Set docking theme style.", "dockingTheme",
              &CAppSettings::dockingTheme, 2)
        .constraints = {{"Visual Studio .NET style theme", 1}, {"Office 2003 theme", 2}, {"XP Theme", 3},
                        {"Visio style theme", 5}, {"Whidbey theme", 6}, {"Shortcut Bar 2003 theme", 7},
                        {"Explorer theme", 8}, {"Visual Studio 2005 theme", 9}, {"Office 2007 theme", 10}};
    AddSwitch(general, "Disable Luna Colors",
              "Disable the luna (Blue, Olive and Green) colors for Office 2003 theme for Windows XP and later "
              "operating systems.",
              "disableLunaColors", &CAppSettings::disableLunaColors, true);
    AddSwitch(general, "Show Splash Screen", "Show splash screen during application startup.", "showSplashScreen",
              &CAppSettings::showSplashScreen, false);
    AddSwitch(general, "Show Full Path Caption", "Show absolute file path in caption.", "showFullPath",
              &CAppSettings::showFullPath, false);
    // The same five attributes the items above bind, in the order they were added.
    m_attributeOrder = {"commandbarTheme", "dockingTheme", "disableLunaColors", "showSplashScreen", "showFullPath"};
}

void DlgOptionsAppearanceGeneral::OnApplied(const std::vector<bool>&)
{
    // Refreshes the frame title after any apply of this page, whatever changed.
    if (IOptionsHost* host = GetOptionsHost())
        host->RefreshFrameTitle();
}

DlgOptionsAppearanceMenu::DlgOptionsAppearanceMenu()
    : DlgOptionsGridPage("Menu", "ConfigApp.html#Menu", "appearMenu")
{
    const int menu = AddCategory("Menu", "Menu Setting");
    // The default 4 is "Fade-in"; the attribute name is spelt "popoupStyle" here and in the
    // member.
    AddNumber(Kind::List, menu, "Popup Style", "Specify default popup style of application main menu.", "popoupStyle",
              &CAppSettings::popoupStyle, 4)
        .constraints = {{"Windows default", 0}, {"Random", 1}, {"Unfold top to bottom", 2},
                        {"Slide in from left", 3}, {"Fade-in", 4}, {"No animation", 5}};
}

DlgOptionsAppearanceToolbar::DlgOptionsAppearanceToolbar()
    : DlgOptionsGridPage("Toolbar", "ConfigApp.html#Toolbar", "appearToolbar")
{
    const int toolbar = AddCategory("Toolbar", "Toolbar Setting");
    AddSwitch(toolbar, "Icon Animation", "Enable animation on toolbar icon.", "iconAntimation",
              &CAppSettings::iconAntimation, true);
    AddSwitch(toolbar, "Toolbar Customization", "Enable customisation of tool bars", "customizeToolbar",
              &CAppSettings::customizeToolbar, true);
}

void DlgOptionsAppearanceToolbar::OnApplied(const std::vector<bool>&)
{
    // Hands on the current value of the setting, whether or not it changed.
    if (IOptionsHost* host = GetOptionsHost())
        host->ApplyToolbarCustomization(GetAppSettings()->customizeToolbar);
}

DlgOptionsAppearancePane::DlgOptionsAppearancePane()
    : DlgOptionsGridPage("View", "ConfigApp.html#View", "appearPane")
{
    const int view = AddCategory("View", "Specify details on View.");
    AddSwitch(view, "Views Icon", "Show icon for Views.", "showPanesIcon", &CAppSettings::showPanesIcon, true);
    AddSwitch(view, "Show System Icon In File View", "Show system icon in file view.", "showFileIcon",
              &CAppSettings::showFileIcon, true);
    AddSwitch(view, "Themed Floating Panes", "Enable themed floating views.", "themedFloatingPanes",
              &CAppSettings::themedFloatingPanes, true);
    // A spin item held to the range 0 through 255 by the two lines below, with 200 as the default.
    OptionItem& opacity = AddNumber(Kind::Spin, view, "Transparent Floating Panes",
                                    "Specify opacity (0-255) of floating panes without focus.",
                                    "transparentFloatingPanes", &CAppSettings::transparentFloatingPanes, 200);
    opacity.minimum = 0;
    opacity.maximum = 255;
}

void DlgOptionsAppearancePane::OnApplied(const std::vector<bool>& modified)
{
    // Only what changed is handed on.
    if (!modified.empty() && modified[0]) {
        if (IOptionsHost* host = GetOptionsHost())
            host->ApplyPaneIcons();
    }
    // Flags are checked by position, and a vector shorter than two counts the missing position as
    // unchanged.
    if (modified.size() > 1 && modified[1]) {
        if (IOptionsHost* host = GetOptionsHost())
            host->RefreshFileList();
    }
}

DlgOptionsAppearanceEditor::DlgOptionsAppearanceEditor()
    : DlgOptionsGridPage("Editor", "ConfigApp.html#Editor", "appearEditor")
{
    const int editor = AddCategory("Editor", "Editor appearance setting");
    // The default 9 is "Visual Studio 2005".
    AddNumber(Kind::List, editor, "Tab Bar Theme", "Specify editor tab bar theme.", "tabtheme",
              &CAppSettings::tabtheme, 9)
        .constraints = {{"Office 2000", 0}, {"Office 2000 Selected", 1}, {"Office 2000 Flat", 2},
                        {"Office 2003", 3}, {"State Button", 4}, {"Visual Studio", 5}, {"Flat", 6},
                        {"Excel", 7}, {"Visio", 8}, {"Visual Studio 2005", 9}};
    AddSwitch(editor, "Multiline Tab Bar", "Enable multiline MDI tab bar.", "multilineTabBar",
              &CAppSettings::multilineTabBar, false);
    AddSwitch(editor, "Title Icon",
              "Show icon beside document tab title.\nRequire program restart to make setting effective.",
              "showtitleicon", &CAppSettings::showtitleicon, false);
    AddColour(editor, "General Tab Color", "Specify the color of tab for general document.", "generalTabColor",
              &CAppSettings::generalTabColor, wxColour(230, 230, 230));
    AddColour(editor, "Read-Only Tab Color", "Specify the color of tab for read-only document.", "readOnlyTabColor",
              &CAppSettings::readOnlyTabColor, wxColour(230, 180, 180));
    AddColour(editor, "Remote Tab Color", "Specify the color of tab for remote document.", "remoteTabColor",
              &CAppSettings::remoteTabColor, wxColour(230, 180, 20));
    // The close-button and tab-number switches have no items; they are written
    // with the element as the settings hold them.
    m_attributeOrder = {"showtitleicon", "multilineTabBar", "tabtheme", "generalTabColor", "readOnlyTabColor",
                        "remoteTabColor", "showCloseBtn", "showtitleindex"};
}

void DlgOptionsAppearanceEditor::OnApplied(const std::vector<bool>&)
{
    // Hands on the tab settings after any apply of this page, whatever changed.
    if (IOptionsHost* host = GetOptionsHost())
        host->ApplyTabSettings();
}
