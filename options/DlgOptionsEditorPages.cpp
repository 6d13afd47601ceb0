/*
 * Builds three option grid pages for caret, code completion and reformat. Each constructor adds
 * one category and its items, mostly bound to CAppSettings members. The fill-up item goes through
 * the settings' getter and setter instead. The reformat page also overrides UpdateItemStates so
 * that one switch locks another.
 */
#include "options/DlgOptionsEditorPages.h"

#include "core/AppSettings.h"

using Kind = OptionItem::Kind;

DlgOptionsEditorCaret::DlgOptionsEditorCaret()
    : DlgOptionsGridPage("Caret", "ConfigEditor.html#Caret", "editorCaret")
{
    m_affectsViews = true;
    const int caret = AddCategory("Caret", "Caret Setting");
    OptionItem& width = AddNumber(Kind::Spin, caret, "Caret Width (pixels)",
                                  "Specify the width of caret. Valid range is 0-3 pixels.", "caretWidth",
                                  &CAppSettings::caretWidth, 2);
    // The spin limits match the 0-3 pixel range the description gives.
    width.minimum = 0;
    width.maximum = 3;
    OptionItem& period = AddNumber(Kind::Spin, caret, "Caret Blinking Period (ms)",
                                   "Specify the caret blinking period. Setting the period to 0 stops the caret blinking",
                                   "caretBlinkingPeriod", &CAppSettings::caretBlinkingPeriod, 500);
    // 0 is inside the range, and the upper limit is one second.
    period.minimum = 0;
    period.maximum = 1000;
    AddColour(caret, "Caret Color", "Specify the color of caret.", "caretColor", &CAppSettings::caretColor, *wxBLACK);
    // Fixes the order of the three attributes for this page, in the same order as its items.
    m_attributeOrder = {"caretWidth", "caretBlinkingPeriod", "caretColor"};
}

DlgOptionsAutoC::DlgOptionsAutoC() : DlgOptionsGridPage("Code Completion", "ConfigEditor.html#CodeComp", "autoc")
{
    m_affectsViews = true;
    const int completion = AddCategory("Code Completion", "Code Completion Setting");
    OptionItem& fillup = AddItem(Kind::Text, completion, "Completion Fill-up ",
                                 "Auto complete source code when one of these char is entered.", "fillup");
    // The characters are kept as one text string and read and written through the settings'
    // accessors.
    fillup.read = [] { return FromText(GetAppSettings()->GetAutocFillUp()); };
    fillup.write = [](const OptionItem::Value& v) { GetAppSettings()->SetAutocFillUp(v.text); };
    // The restore value holds four characters: space, period, opening parenthesis and opening
    // bracket.
    fillup.restore = FromText(" .([");
}

DlgOptionsReformatGeneral::DlgOptionsReformatGeneral()
    : DlgOptionsGridPage("Reformat", "ConfigEditor.html#Reformat", "reformatGeneral")
{
    const int general = AddCategory("General", "Specify actions for reformat.");
    AddSwitch(general, "Indentation", "Perform indentation on reformat.", "indentation", &CAppSettings::indentation,
              true);
    // The list stores 0 for none, 1 for tab to space and 2 for space to tab; it starts at none.
    AddNumber(Kind::List, general, "Space Tab Conversion", "Perform tab-space conversion on reformat.",
              "spaceTabConversion", &CAppSettings::spaceTabConversion, 0)
        .constraints = {{"None", 0}, {"Tab to Space", 1}, {"Space to Tab", 2}};
    AddSwitch(general, "Trim Trailing Space", "Trim trailing spaces on reformat.", "trimTrailingSpaces",
              &CAppSettings::trimTrailingSpaces, true);
    AddSwitch(general, "Trim Trailing Tab", "Trim trailing tabs on reformat.", "trimTrailingTabs",
              &CAppSettings::trimTrailingTabs, true);
    AddSwitch(general, "Remove Blank Line",
              "Remove blank lines on reformat.Blank lines properties can be set in Configuration > Editor.",
              "removeBlankLine", &CAppSettings::removeBlankLine, true);
    AddSwitch(general, "Remove Duplicated Blank Line", "Remove duplicate blank lines on reformat.",
              "removesduplicatedBlankLine", &CAppSettings::removesduplicatedBlankLine, true);
    AddSwitch(general, "Don't reindent blank lines", "Skip reindent blank line on reformat.", "skipIndentBlankLine",
              &CAppSettings::skipIndentBlankLine, false);
}

void DlgOptionsReformatGeneral::UpdateItemStates()
{
    // Items are found by their caption text, so these strings must match the captions given in the
    // constructor exactly, or the lock is silently skipped.
    OptionItem* removeBlank = FindItem("Remove Blank Line");
    OptionItem* removeDuplicated = FindItem("Remove Duplicated Blank Line");
    // The check on removeBlank->property skips the update until the grid control for the item
    // exists. While "Remove Blank Line" is on, "Remove Duplicated Blank Line" is made read-only;
    // when it is off, the lock is lifted.
    if (removeBlank && removeDuplicated && removeBlank->property)
        SetItemReadOnly(*removeDuplicated, GetItemValue(*removeBlank).number != 0);
}
