/*
 * Builds two option grid pages, one for ctags and one for FTP, from categories and items. Each
 * item either gets read and write lambdas that reach a setting through the settings object or a
 * global, or is bound straight to a CAppSettings member with AddSwitch. The restore value is what
 * the item takes on Restore to Default.
 */
#include "options/DlgOptionsCtagsFtp.h"

#include "core/AppSettings.h"

using Kind = OptionItem::Kind;

DlgOptionsCtagsGeneral::DlgOptionsCtagsGeneral() : DlgOptionsGridPage("Ctags", "ConfigCTags.html", "ctagsGeneral")
{
    const int general = AddCategory("General", "General Setting");
    OptionItem& program = AddItem(Kind::File, general, "Ctags Program Path", "Specify default location of ctags.exe",
                                  "executionPath");
    // The path is read and written through the settings' getter and setter rather than a member
    // pointer, so the item always shows the stored value at the moment the page reads it.
    program.read = [] { return FromText(GetAppSettings()->GetCtagsExecutionPath()); };
    program.write = [](const OptionItem::Value& v) { GetAppSettings()->SetCtagsExecutionPath(v.text); };
    program.restore = FromText("/usr/bin/ctags");
    OptionItem& argument = AddItem(Kind::Text, general, "Argument",
                                   "Specify default parameter for the execution of ctags.exe", "parameter");
    argument.read = [] { return FromText(GetAppSettings()->GetCtagsParameter()); };
    argument.write = [](const OptionItem::Value& v) { GetAppSettings()->SetCtagsParameter(v.text); };
    argument.restore = FromText("-R");
    // Unlike the two items above, this switch is bound directly to the CAppSettings member, with
    // true as its restore value.
    AddSwitch(general, "Auto-Show in Outline View", "Show automatically in Outline View.", "autoShow",
              &CAppSettings::autoShow, true);
    // The source folder and its history belong to the Generate Ctags File dialog;
    // they are written as the settings hold them.
    m_attributeOrder = {"sourceDir", "executionPath", "parameter", "autoShow"};
    m_extraElements = {"ctagsSourceDirHistory"};
}

DlgOptionsFtpGeneral::DlgOptionsFtpGeneral() : DlgOptionsGridPage("FTP", "ConfigFTP.html", "ftpGeneral")
{
    const int general = AddCategory("General", "FTP General Setting");
    OptionItem& reconnect = AddItem(Kind::Switch, general, "Auto-Reconnect",
                                    "Reconnect automatically to FTP server after time out.\nThis option will be "
                                    "effective after relaunch of application.",
                                    "autoReconnect");
    // The option lives in a global flag, not in the settings object; any nonzero number written
    // stores true.
    reconnect.read = [] { return FromBool(g_ftpAutoReconnect); };
    reconnect.write = [](const OptionItem::Value& v) { g_ftpAutoReconnect = v.number != 0; };
    reconnect.restore = FromBool(true);
}
