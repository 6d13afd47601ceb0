// Command ids, menus, toolbars and default shortcuts of the main window, kept as
// data: the frame builds its menu bar, toolbars and accelerator table from these
// tables in one loop each, and the shortcut mapper reads the same rows.
//
// The numbers are the editor's historical command ids; stored shortcut profiles
// and the layout file refer to them, so they never change. Every layer reads
// this one table.
//
// wx takes menu item, tool and accelerator ids below 0x7fff only, and many
// command numbers lie above that. Whatever hands a command to wx as an item id
// passes it through CommandToWxId; the menu and update events of such an item
// get their command number back before any handler sees them (an event filter
// does that), so handlers, Bind calls and event ids all speak command numbers.
#pragma once

#include <wx/string.h>

#include <vector>

namespace cmd {

// File
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN_FRAMEWORK = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_OPEN = 10186;
constexpr int ID_FILE_OPEN_RECENT_MENU = 134;
constexpr int ID_FILE_MRU_FIRST = 36131;
constexpr int ID_FILE_MRU_LAST = 36146;
constexpr int ID_FILE_CLOSE_ALL = 10068;
constexpr int ID_FAVORITE_FIRST = 12000;
constexpr int ID_FAVORITE_LAST = 12999;
constexpr int ID_FILE_SAVE_TO_FTP = 10266;
constexpr int ID_FILE_SAVE_ALL = 213;
constexpr int ID_FILE_RELOAD = 10074;
constexpr int ID_FILE_RENAME = 10072;
constexpr int ID_FILE_DELETE = 10073;
constexpr int ID_FTP_PROFILE_MANAGER = 40002;
constexpr int ID_EXPORT_RTF = 10142;
constexpr int ID_EXPORT_HTML = 10143;
constexpr int ID_EXPORT_XML = 10144;
constexpr int ID_ENCODING_ANSI = 35054;
constexpr int ID_ENCODING_UTF8 = 35055;
constexpr int ID_ENCODING_UTF8_NO_BOM = 35056;
constexpr int ID_ENCODING_UCS2_BE = 35057;
constexpr int ID_ENCODING_UCS2_LE = 35058;
constexpr int ID_EOL_DOS = 35031;
constexpr int ID_EOL_UNIX = 35032;
constexpr int ID_EOL_MAC = 35033;
constexpr int ID_PAGE_SETUP = 10101;
constexpr int ID_APP_EXIT = 57665;

// Edit
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_CLEAR = 57632;
constexpr int ID_EDIT_SELECT_ALL = 57642;
constexpr int ID_EDIT_SELECT_ALL_VIEW = 35026;
constexpr int ID_COPY_RTF = 36209;
constexpr int ID_CLIPBOARD_MONITOR = 40003;
constexpr int ID_INSERT_DATE_FIRST = 35036;
constexpr int ID_INSERT_DATE_LAST = 35041;
constexpr int ID_SELECT_WORD = 35018;
constexpr int ID_SELECT_LINE = 35019;
constexpr int ID_SELECT_BRACES = 35020;
constexpr int ID_SELECT_PREV_FOLD_EDGE = 35021;
constexpr int ID_SELECT_NEXT_FOLD_EDGE = 35022;
constexpr int ID_ANCHOR_MODE = 36114;

// Search
constexpr int ID_FIND = 10046;
constexpr int ID_REPLACE = 10045;
constexpr int ID_FIND_NEXT = 10047;
constexpr int ID_FIND_PREVIOUS = 10049;
constexpr int ID_FIND_SELECTED_NEXT = 10050;
constexpr int ID_FIND_SELECTED_PREVIOUS = 10052;
constexpr int ID_MARK_ALL = 10053;
constexpr int ID_UNMARK_ALL = 10054;
constexpr int ID_INCREMENTAL_SEARCH = 10105;
constexpr int ID_INC_SEARCH_NEXT = 10064;
constexpr int ID_INC_SEARCH_PREVIOUS = 10066;
constexpr int ID_INC_MATCH_CASE = 10096;
constexpr int ID_INC_WRAP = 10097;
constexpr int ID_INC_SEARCH_BOX = 10205;
constexpr int ID_GOTO_LINE = 10098;
constexpr int ID_GOTO_DEFINITION = 10113;
constexpr int ID_GOTO_MATCHING_BRACE = 35068;
constexpr int ID_GOTO_LEFT_BRACE = 35070;
constexpr int ID_GOTO_RIGHT_BRACE = 35071;
constexpr int ID_GOTO_PREV_FOLD_EDGE = 35072;
constexpr int ID_GOTO_NEXT_FOLD_EDGE = 35073;
constexpr int ID_TOGGLE_BOOKMARK = 36172;
constexpr int ID_NEXT_BOOKMARK = 10263;
constexpr int ID_PREV_BOOKMARK = 10264;
constexpr int ID_REMOVE_ALL_BOOKMARKS = 10265;

// View
constexpr int ID_ALWAYS_ON_TOP = 10057;
constexpr int ID_PANE_EXPLORER = 10084;
constexpr int ID_PANE_OPEN_FILE = 10023;
constexpr int ID_PANE_OUTLINE = 10111;
constexpr int ID_PANE_SEARCH = 10038;
constexpr int ID_PANE_BOOKMARKS = 10041;
constexpr int ID_PANE_FTP = 10122;
constexpr int ID_PANE_CLIPBOARD = 10228;
constexpr int ID_WRAP_NONE = 36206;
constexpr int ID_WRAP_WORDS = 36207;
constexpr int ID_WRAP_CHARACTERS = 36208;
constexpr int ID_CURRENT_LINE_MARKER = 10091;
constexpr int ID_LINE_NUMBER = 35027;
constexpr int ID_TABS_AND_SPACES = 35028;
constexpr int ID_LINE_BREAKS = 35029;
constexpr int ID_INDENT_GUIDE = 35035;
constexpr int ID_OCCURRENCE_MARKER = 35061;
constexpr int ID_RESTORE_TOOLBARS = 10099;
constexpr int ID_RESTORE_PANES = 10100;
constexpr int ID_READ_ONLY_MODE = 35059;
constexpr int ID_SWITCH_HEX_VIEW = 10093;
constexpr int ID_ZOOM_IN = 35049;
constexpr int ID_ZOOM_OUT = 35050;
constexpr int ID_ZOOM_RESTORE = 35051;
constexpr int ID_TOGGLE_FOLD = 35023;
constexpr int ID_EXPAND_ALL = 35024;
constexpr int ID_COLLAPSE_ALL = 35025;

// Format
constexpr int ID_UPPER_CASE = 35004;
constexpr int ID_LOWER_CASE = 35005;
constexpr int ID_CAPITALIZE = 35006;
constexpr int ID_SENTENSIZE = 35017;
constexpr int ID_INVERT_CASE = 35011;
constexpr int ID_INCREASE_INDENT = 35007;
constexpr int ID_DECREASE_INDENT = 35008;
constexpr int ID_TRIM_TRAILING_SPACES = 35009;
constexpr int ID_TRIM_TRAILING_TABS = 35010;
constexpr int ID_REMOVE_BLANK_LINE = 36103;
constexpr int ID_REMOVE_DUPLICATE_BLANK_LINE = 35065;
constexpr int ID_DUPLICATE_LINE = 35066;
constexpr int ID_DUPLICATE_SELECTION = 35067;
constexpr int ID_MOVE_LINE_UP = 35012;
constexpr int ID_MOVE_LINE_DOWN = 35013;
constexpr int ID_TAB_TO_SPACES = 35014;
constexpr int ID_SPACES_TO_TAB = 35015;
constexpr int ID_SPACES_TO_LEADING_TAB = 35016;
constexpr int ID_AUTO_REFORMAT = 10152;
constexpr int ID_REFORMAT_OPTION = 10153;
constexpr int ID_COMMENT = 10138;
constexpr int ID_UNCOMMENT = 10139;
constexpr int ID_REFORMAT = 10150;
constexpr int ID_REINDENTATION = 35064;

// Language and Advanced
constexpr int ID_LANGUAGE_FIRST = 300;
constexpr int ID_LANGUAGE_LAST = 392;
constexpr int ID_LANGUAGE_CONTROL = 10024;
constexpr int ID_SNIPPET_CONTROL = 10158;
constexpr int ID_SNIPPET_SUGGESTION = 10229;
constexpr int ID_SNIPPET_COMPLETION = 40000;
constexpr int ID_CTAGS_SUGGESTION = 10102;
constexpr int ID_CONFIGURATION = 10033;
// A command the frame accepts and ignores.
constexpr int ID_FRAME_IGNORED = 10032;
constexpr int ID_HIGHLIGHT_SETTINGS = 10088;
constexpr int ID_SHORTCUT_MAPPER = 10094;
constexpr int ID_GENERATE_CTAGS = 10112;
constexpr int ID_SNIPPET_EDITOR = 40007;
constexpr int ID_CUSTOMIZE = 35001;
// View > Toolbars: one check item per toolbar, in the frame's order; and the
// toolbars' drop-down "Add or Remove Buttons" items, one per default button.
constexpr int ID_TOOLBAR_TOGGLE_FIRST = 15000;
constexpr int ID_TOOLBAR_TOGGLE_LAST = 15099;
constexpr int ID_TOOLBAR_BUTTON_FIRST = 15100;
constexpr int ID_TOOLBAR_BUTTON_LAST = 15199;

// Window
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_WINDOW_TILE_VERT = 57652;
constexpr int ID_NEXT_WINDOW = 10061;
constexpr int ID_PREVIOUS_WINDOW = 10062;
constexpr int ID_MINIMIZE_ALL = 10067;
constexpr int ID_MAXIMIZE_WINDOW = 10103;
constexpr int ID_FULL_SCREEN = 10055;
constexpr int ID_LEAVE_FULL_SCREEN = 10056;
constexpr int ID_HIDE_ALL_PANES = 40004;

// Document-tab menu
constexpr int ID_TAB_SELECT = 40006;
constexpr int ID_TAB_CLOSE = 10069;
constexpr int ID_CLOSE_OTHERS = 10070;
constexpr int ID_OPEN_CONTAINING_FOLDER = 10075;
constexpr int ID_COPY_FILE_PATH = 10256;
constexpr int ID_ADD_TO_FAVORITE = 10259;

// Help
constexpr int ID_HELP_CONTENTS = 10104;
constexpr int ID_SUPPORT_CENTER = 10107;
constexpr int ID_REPORT_BUG = 10109;
constexpr int ID_SEND_FEEDBACK = 10110;
constexpr int ID_APP_ABOUT = 57664;

// Address toolbar
constexpr int ID_EDIT_FAVORITES = 10157;
constexpr int ID_ADD_TO_FAVORITES = 10262;
constexpr int ID_ADDRESS_COMBO = 10012;

// Status-bar panes (framework ids where the framework has one)
constexpr int ID_SEPARATOR = 0;
constexpr int ID_INDICATOR_VIEW = 10166;
constexpr int ID_INDICATOR_ENCODING = 35053;
constexpr int ID_INDICATOR_EOL = 35043;
constexpr int ID_INDICATOR_FOLD_LEVEL = 35046;
constexpr int ID_INDICATOR_POSITION = 35045;
constexpr int ID_INDICATOR_ZOOM = 35042;
constexpr int ID_INDICATOR_OVR = 59140;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_READ_ONLY = 35044;
constexpr int ID_STATUS_BAR = 59393;

// Explorer pane: its toolbar and the commands of its file list (pane-local;
// they reach wx through CommandToWxId like every other command)
constexpr int ID_EXPLORER_REFRESH = 10076;
constexpr int ID_EXPLORER_SHOW_HIDDEN = 10077;
constexpr int ID_EXPLORER_DETAIL_VIEW = 10078;
constexpr int ID_EXPLORER_FILTER = 10206;
constexpr int ID_FILES_OPEN = 10168;
constexpr int ID_FILES_SHELL_EXECUTE = 10169;
constexpr int ID_FILES_DELETE = 10170;
constexpr int ID_FILES_RENAME = 10171;
constexpr int ID_FILES_PROPERTIES = 10172;
constexpr int ID_FILES_COPY = 10187;
constexpr int ID_FILES_CUT = 10191;
constexpr int ID_FILES_PASTE = 10192;
constexpr int ID_FILES_OPEN_FOLDER = 10075;
constexpr int ID_FILES_COPY_PATH = 10256;
constexpr int ID_FILES_ADD_FAVORITE = 10259;

// Docking panes
constexpr int ID_PANE_ID_EXPLORER = 210;
constexpr int ID_PANE_ID_OPEN_FILE = 204;
constexpr int ID_PANE_ID_BOOKMARKS = 36089;
constexpr int ID_PANE_ID_SEARCH = 206;
constexpr int ID_PANE_ID_OUTLINE = 236;
constexpr int ID_PANE_ID_FTP = 238;
constexpr int ID_PANE_ID_CLIPBOARD = 241;

// FTP pane: its toolbar, list and location combo
constexpr int ID_FTP_PANE_PROFILE_MANAGER = 10123;
constexpr int ID_FTP_DISCONNECT = 10124;
constexpr int ID_FTP_REFRESH = 10125;
constexpr int ID_FTP_CREATE_DIRECTORY = 10126;
constexpr int ID_FTP_CREATE_FILE = 10127;
constexpr int ID_FTP_OPEN = 10128;
constexpr int ID_FTP_DOWNLOAD = 10129;
constexpr int ID_FTP_RENAME = 10130;
constexpr int ID_FTP_DELETE = 10132;
constexpr int ID_FTP_CHANGE_PERMISSIONS = 10133;
constexpr int ID_FTP_SHOW_HIDDEN = 10135;
constexpr int ID_FTP_MOVE = 10136;
constexpr int ID_FTP_LOCATION_COMBO = 10141;
constexpr int ID_FTP_HISTORY = 10155;
constexpr int ID_FTP_DEFAULT_PATH = 10156;
constexpr int ID_FTP_LIST = 239;
constexpr int ID_FTP_HISTORY_FIRST = 11000;
constexpr int ID_FTP_HISTORY_LAST = 11999;

// Toolbars
constexpr int ID_TOOLBAR_FILE = 219;
constexpr int ID_TOOLBAR_EDIT = 220;
constexpr int ID_TOOLBAR_VIEW = 221;
constexpr int ID_TOOLBAR_FORMAT = 222;
constexpr int ID_TOOLBAR_WINDOW = 223;
constexpr int ID_TOOLBAR_SEARCH = 224;
constexpr int ID_TOOLBAR_ADDRESS = 225;

// The frame's timer and private messages
constexpr int ID_FRAME_TIMER = 99000;
constexpr int UWM_CHECK_FILE_CHANGES = 10300;

// Code assistance: the outline's Refresh and the Insert Snippet items (one per
// snippet of the current language, at most 30)
constexpr int ID_REFRESH_OUTLINE = 10114;
// The Outline pane's own toolbar commands
constexpr int ID_OUTLINE_SORT_BY_NAME = 10116;
constexpr int ID_OUTLINE_SORT_BY_SOURCE = 10117;
constexpr int ID_OUTLINE_EXPAND_ALL = 10118;
constexpr int ID_OUTLINE_COLLAPSE_ALL = 10119;
constexpr int ID_OUTLINE_CLASSIFIED_VIEW = 10120;
constexpr int ID_OUTLINE_REFRESH_XML = 10154;
constexpr int ID_OUTLINE_EXPAND_ALL_XML = 10189;
constexpr int ID_OUTLINE_COLLAPSE_ALL_XML = 10190;
constexpr int ID_OUTLINE_SORT_BY_TYPE = 10230;
constexpr int ID_INSERT_SNIPPET_FIRST = 10270;
constexpr int ID_INSERT_SNIPPET_LAST = 10299;
// The items of the Advanced menu's Insert Snippet sub-menu, one per snippet of
// every listed language.
constexpr int ID_SNIPPET_ITEM_FIRST = 13000;
constexpr int ID_SNIPPET_ITEM_LAST = 14999;

}  // namespace cmd

// One command: its menu text (with "&" mnemonic) and the prompt shown in the
// status bar while the item is highlighted ("prompt\ntooltip"; either part may be
// empty).
struct CommandInfo {
    int id;
    const char* text;
    const char* prompt;
};

enum class MenuRowKind { Item, CheckItem, RadioItem, Separator, Popup, EndPopup };

// One row of a menu: a pop-up opens with Popup and closes with EndPopup.
struct MenuRow {
    MenuRowKind kind;
    int id;            // command id of an item; 0 otherwise
    const char* text;  // pop-up title, or an item text overriding the command table
};

// One default shortcut: wx modifier flags and a wx key code.
struct AcceleratorRow {
    int id;
    int flags;
    int key;
};

// One toolbar: its name (the layout file and the View > Toolbars list use it),
// its id and its commands in order; 0 is a separator, negative ids are the
// controls the frame supplies (combo boxes, the "Location:" label).
struct ToolbarDef {
    const char* name;
    int id;
    std::vector<int> commands;
};

constexpr int TOOL_LABEL_LOCATION = -1;
constexpr int TOOL_ADDRESS_COMBO = -2;
constexpr int TOOL_INC_SEARCH_COMBO = -3;

const std::vector<CommandInfo>& AllCommands();
const CommandInfo* FindCommand(int id);
const std::vector<MenuRow>& MainMenuRows();
const std::vector<AcceleratorRow>& DefaultAccelerators();
const std::vector<ToolbarDef>& MainToolbars();

// "Ctrl+Shift+F3" for a shortcut row, in the form wx menus understand.
wxString AcceleratorText(const AcceleratorRow& row);

// The wx item id of a command: the command number itself when wx accepts it,
// else its place in the block of ids kept for the higher commands. The first
// call installs the event filter that turns those ids back into commands.
int CommandToWxId(int command);
// The command of a wx item id; any id outside the kept block is returned as is.
int WxIdToCommand(int wxId);
// The block of wx ids given to the higher commands; no command number lies in it.
constexpr int kFirstMappedWxId = 0x6000;
constexpr int kLastMappedWxId = 0x7ffe;
// An id wx made up for a window created without one: it names no command.
constexpr bool IsMadeUpWindowId(int id) { return id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST; }
