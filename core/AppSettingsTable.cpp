/*
 * Builds one table that maps each plain option of the settings file to a field of CAppSettings,
 * and supplies the two readers its rows rely on. Each row is made by a macro that stringizes the
 * member, so the attribute name is the field's name. Each row also stores a captureless lambda,
 * converted to a plain function pointer, that returns the field's address inside a given settings
 * object. GetOptionTable builds the rows once and hands out the same vector. ReadDecimal and
 * ParseColour turn attribute text into numbers and colours.
 */
#include "core/AppSettingsTable.h"

#include "core/TextConvert.h"

#include <cstdlib>
#include <cstring>

namespace settings {

namespace {

// Row builders: the element, the attribute (= the member's name) and the rule.
#define Q_BOOL(place, element, member, rule)                                                         \
    OptionRow{place, element, #member, Rule::rule, Kind::Bool,                                        \
              [](CAppSettings& s) -> bool* { return &s.member; }, nullptr, nullptr, nullptr, 0, 1, 0}
// Int rows carry their own range and default, whereas Q_BOOL rows fix them at 0, 1 and 0.
#define Q_INT(place, element, member, rule, lo, hi, def)                                             \
    OptionRow{place, element, #member, Rule::rule, Kind::Int, nullptr,                                \
              [](CAppSettings& s) -> int* { return &s.member; }, nullptr, nullptr, lo, hi, def}
// A 0/1 switch of EditorSettings, read with a boolean rule.
#define Q_EDITOR(member, rule, lo, hi, def)                                                          \
    OptionRow{Place::Options, "editorGeneral", #member, Rule::rule, Kind::Int, nullptr,               \
              [](CAppSettings& s) -> int* { return &s.editorSettings->member; }, nullptr, nullptr,    \
              lo, hi, def}
// Colours have no numeric range, so min and max are 0 and def is the only number the row keeps.
#define Q_COLOUR(place, element, member, def)                                                        \
    OptionRow{place, element, #member, Rule::ColourIfPresent, Kind::Colour, nullptr, nullptr,         \
              [](CAppSettings& s) -> wxColour* { return &s.member; }, nullptr, 0, 0, def}
// Text rows hold no numbers; the rule alone decides what a missing attribute does.
#define Q_TEXT(place, element, member, rule)                                                         \
    OptionRow{place, element, #member, Rule::rule, Kind::Text, nullptr, nullptr, nullptr,             \
              [](CAppSettings& s) -> wxString* { return &s.member; }, 0, 0, 0}
// The attribute is given apart from the field because the two need not match ("flag" names the
// flags field). INT_MIN..INT_MAX takes every value ReadDecimal can return, so a placement value is
// never swapped for the default.
#define Q_PLACEMENT(attribute, field)                                                                \
    OptionRow{Place::Placement, "startupWindowPlacement", attribute, Rule::Int, Kind::Int, nullptr,   \
              [](CAppSettings& s) -> int* { return &s.startupWindowPlacement.field; }, nullptr,       \
              nullptr, INT_MIN, INT_MAX, 0}

// Short names for the two places most rows below use.
constexpr Place O = Place::Options;
constexpr Place V = Place::View;

// Numbers are checked against each row's range by the header's rule. For example, recentFileNum
// read as "0" is below 1 and becomes 16. openFileSizeLimit tops out at INT_MAX / 1024 = 2097151
// kilobytes, and 2097151 * 1024 = 2147482624 still fits in int. bufferSizeForBinaryRead tops out
// at 64 * 1024 * 1024 = 67108864.
std::vector<OptionRow> BuildTable()
{
    // Q_EDITOR rows reach through editorSettings with ->, so that pointer must be set before any
    // of their accessors runs on a settings object. The autoReconnect row's accessor ignores its
    // argument and yields the same global for every settings object.
    return {
        Q_BOOL(O, "systemGeneral", saveLastOpenDocs, Bool),
        Q_BOOL(O, "systemGeneral", singleInstance, Bool),
        // The framework's recent-file list needs at least one slot.
        Q_INT(O, "systemGeneral", recentFileNum, IntIfPresent, 1, 16, 16),
        // Kilobytes; kept small enough that the byte count fits in 32 bits.
        Q_INT(O, "systemGeneral", openFileSizeLimit, IntIfPresent, 1, INT_MAX / 1024, 1024),
        Q_BOOL(O, "systemGeneral", openblankdoc, OneIfPresent),
        Q_BOOL(O, "systemGeneral", showcontextmenu, OneIfPresent),
        Q_TEXT(O, "systemGeneral", ignoreExtensionList, TextIfPresent),

        Q_TEXT(O, "systemDir", savepath, TextIfPresent),
        Q_TEXT(O, "systemDir", explorerpath, TextIfPresent),
        Q_BOOL(O, "systemDir", defaultexplorerpath, BoolIfPresent),

        Q_BOOL(O, "systemBM", saveBmExitApp, Bool),
        Q_BOOL(O, "systemBM", saveBmExitDoc, Bool),
        Q_BOOL(O, "systemBM", autoRemoveInvalid, Bool),

        Q_INT(O, "appearanceGeneral", commandbarTheme, IntIfPresent, 0, 4, 2),
        Q_INT(O, "appearanceGeneral", dockingTheme, IntIfPresent, 1, 10, 2),
        Q_BOOL(O, "appearanceGeneral", disableLunaColors, Bool),
        Q_BOOL(O, "appearanceGeneral", showSplashScreen, Bool),
        Q_BOOL(O, "appearanceGeneral", showFullPath, Bool),

        Q_INT(O, "appearMenu", popoupStyle, IntIfPresent, 0, 5, 4),

        Q_BOOL(O, "appearToolbar", iconAntimation, Bool),
        Q_BOOL(O, "appearToolbar", customizeToolbar, Bool),

        Q_BOOL(O, "appearPane", showFileIcon, Bool),
        Q_BOOL(O, "appearPane", themedFloatingPanes, Bool),
        Q_BOOL(O, "appearPane", showPanesIcon, Bool),
        Q_INT(O, "appearPane", transparentFloatingPanes, IntIfPresent, 0, 255, 200),

        Q_BOOL(O, "appearEditor", showCloseBtn, Bool),
        Q_BOOL(O, "appearEditor", showtitleindex, Bool),
        Q_BOOL(O, "appearEditor", showtitleicon, Bool),
        Q_BOOL(O, "appearEditor", multilineTabBar, BoolIfPresent),
        Q_INT(O, "appearEditor", tabtheme, IntIfPresent, 0, 9, 9),
        Q_COLOUR(O, "appearEditor", generalTabColor, 0xE6E6E6),
        Q_COLOUR(O, "appearEditor", readOnlyTabColor, 0xE6B4B4),
        Q_COLOUR(O, "appearEditor", remoteTabColor, 0xE6B414),

        Q_BOOL(O, "editorGeneral", OpenHexViewForBinary, Bool),
        // A tab width of 0 would divide by zero wherever columns are computed.
        Q_EDITOR(tabWidth, IntIfPresent, 1, 30, 4),
        Q_EDITOR(indentWidth, IntIfPresent, 0, 30, 4),
        Q_EDITOR(smartIndent, Bool, 0, 1, 1),
        Q_EDITOR(smartHome, Bool, 0, 1, 1),
        Q_EDITOR(smartEnd, Bool, 0, 1, 1),
        Q_EDITOR(smartCopy, Bool, 0, 1, 1),
        Q_EDITOR(smartQuote, Bool, 0, 1, 1),
        Q_BOOL(O, "editorGeneral", searhInputUnderCursor, Bool),
        Q_EDITOR(insertSpaceInsteadOfTab, Bool, 0, 1, 0),
        Q_EDITOR(smartBackspace, Bool, 0, 1, 0),
        Q_BOOL(O, "editorGeneral", autoIndent, Bool),
        Q_BOOL(O, "editorGeneral", defaultMax, Bool),
        Q_INT(O, "editorGeneral", bufferSizeForBinaryRead, IntIfPresent, 1, 64 * 1024 * 1024, 4096),
        Q_BOOL(O, "editorGeneral", autoRefresh, Bool),
        Q_BOOL(O, "editorGeneral", selEOLFilled, Bool),
        Q_BOOL(O, "editorGeneral", includeTabSpace, Bool),
        Q_INT(O, "editorGeneral", duplicateLineNum, IntIfPresent, 1, 100, 1),
        Q_INT(O, "editorGeneral", defaultEOL, IntIfPresent, 0, 2, 2),
        Q_BOOL(O, "editorGeneral", autoConvert, Bool),
        Q_COLOUR(O, "editorGeneral", highlighterColor, 0xFFFFFF),

        Q_INT(O, "editorCaret", caretWidth, IntIfPresent, 0, 3, 1),
        Q_COLOUR(O, "editorCaret", caretColor, 0x000000),
        Q_INT(O, "editorCaret", caretBlinkingPeriod, IntIfPresent, 0, 10000, 500),

        Q_TEXT(O, "ctagsGeneral", sourceDir, Text),
        Q_TEXT(O, "ctagsGeneral", executionPath, Text),
        Q_TEXT(O, "ctagsGeneral", parameter, Text),
        Q_BOOL(O, "ctagsGeneral", autoShow, Bool),

        Q_BOOL(O, "reformatGeneral", indentation, Bool),
        Q_INT(O, "reformatGeneral", spaceTabConversion, IntIfPresent, 0, 2, 0),
        Q_BOOL(O, "reformatGeneral", trimTrailingSpaces, Bool),
        Q_BOOL(O, "reformatGeneral", trimTrailingTabs, Bool),
        Q_BOOL(O, "reformatGeneral", removeBlankLine, Bool),
        Q_BOOL(O, "reformatGeneral", removesduplicatedBlankLine, Bool),
        Q_BOOL(O, "reformatGeneral", skipIndentBlankLine, Bool),

        // Not a member of the settings: the FTP subsystem's process-wide switch.
        OptionRow{O, "ftpGeneral", "autoReconnect", Rule::Bool, Kind::Bool,
                  [](CAppSettings&) -> bool* { return &g_ftpAutoReconnect; }, nullptr, nullptr, nullptr, 0, 1, 1},
        Q_TEXT(O, "ftpGeneral", ftpPasswordKey, TextIfPresent),

        Q_TEXT(O, "autoc", fillup, Text),

        // displays/view, in the order the writer puts them.
        Q_BOOL(V, "view", showTabsAndSpace, Bool),
        Q_BOOL(V, "view", showLineBreak, Bool),
        Q_BOOL(V, "view", showLineNumber, Bool),
        Q_BOOL(V, "view", showIndentGuide, Bool),
        Q_BOOL(V, "view", showcurLineHighLight, Bool),
        Q_BOOL(V, "view", showOccurrenceMarker, Bool),
        // A number: 0 none, 1 word, 2 character.
        Q_INT(V, "view", wrapFile, Int, 0, 2, 0),
        Q_BOOL(V, "view", showDetailFileView, Bool),
        Q_BOOL(V, "view", clipboard, Bool),
        Q_BOOL(V, "view", autoReformat, Bool),
        Q_BOOL(V, "view", hideAllPanes, Bool),

        Q_PLACEMENT("flag", flags),
        Q_PLACEMENT("length", length),
        Q_PLACEMENT("rcNormalPosition.bottom", rcNormalPosition.bottom),
        Q_PLACEMENT("rcNormalPosition.left", rcNormalPosition.left),
        Q_PLACEMENT("rcNormalPosition.right", rcNormalPosition.right),
        Q_PLACEMENT("rcNormalPosition.top", rcNormalPosition.top),
        Q_TEXT(Place::Placement, "startupWindowPlacement", lastVisitPath, TextIfPresent),

        // Thousandths of an inch: up to 20 inches.
        Q_INT(Place::Margins, "margins", marginLeft, IntIfPresent, 0, 20000, 150),
        Q_INT(Place::Margins, "margins", marginTop, IntIfPresent, 0, 20000, 150),
        Q_INT(Place::Margins, "margins", marginRight, IntIfPresent, 0, 20000, 150),
        Q_INT(Place::Margins, "margins", marginBottom, IntIfPresent, 0, 20000, 150),
    };
}

#undef Q_BOOL
#undef Q_INT
#undef Q_EDITOR
#undef Q_COLOUR
#undef Q_TEXT
#undef Q_PLACEMENT

// Plain ASCII comparisons, so the result does not depend on the C locale.
bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

// A function-local static: the initializer runs on the first call only, even with several threads.
// Every later call returns the same vector, so row addresses stay valid for the life of the
// process.
const std::vector<OptionRow>& GetOptionTable()
{
    static const std::vector<OptionRow> table = BuildTable();
    return table;
}

int ReadDecimal(const char* text)
{
    if (!text)
        return 0;
    // strtol skips leading white space, takes one sign and stops at the first non-digit; with no
    // end pointer the rest is ignored. On overflow it yields LONG_MAX or LONG_MIN.
    const long parsed = std::strtol(text, nullptr, 10);
    // Where long is wider than int the value is held here: "99999999999" gives INT_MAX and
    // "-99999999999" gives INT_MIN.
    if (parsed > INT_MAX)
        return INT_MAX;
    if (parsed < INT_MIN)
        return INT_MIN;
    return static_cast<int>(parsed);
}

// The whole shape is checked before converting, so HtmlHexToColor only sees '#' followed by 1 to 8
// hex digits. On false, `colour` is left as it was.
bool ParseColour(const char* text, wxColour& colour)
{
    if (!text || text[0] != '#')
        return false;
    // Counts every character after '#', so a trailing space or any other character fails the loop
    // below.
    size_t digits = std::strlen(text + 1);
    // Refuses "#" alone and any text longer than 9 characters.
    if (digits == 0 || digits > 8)
        return false;
    // i runs from text[1] to text[digits]; "#12G4" fails at 'G'.
    for (size_t i = 1; i <= digits; ++i) {
        if (!IsHexDigit(text[i]))
            return false;
    }
    // The '#' is passed along with the digits.
    colour = HtmlHexToColor(text);
    return true;
}

}  // namespace settings
