// String-table ids shared across the program.
//
// The texts live in the row files under res/strings/ (one per subsystem). Ids that
// only one subsystem uses may also be declared in that subsystem's own header; keep
// the number unique across all row files (the string-table test checks it).
#pragma once

// Framework texts
constexpr unsigned IDS_APP_TITLE = 57344;               // "Quillet Editor"
constexpr unsigned IDS_SAVE_AS_TITLE = 61441;           // "Save As"
constexpr unsigned IDS_INVALID_FILENAME = 61696;
constexpr unsigned IDS_FAILED_TO_OPEN_DOC = 61697;
constexpr unsigned IDS_FAILED_TO_SAVE_DOC = 61698;
constexpr unsigned IDS_FAILED_TO_CREATE_DOC = 61700;

// Button captions and questions used by several subsystems
constexpr unsigned IDS_BTN_SAVE = 32801;                // "Save " (trailing blank kept)
constexpr unsigned IDS_SAVE_FILE_PROMPT = 32804;        // "Save file: "
constexpr unsigned IDS_BTN_DONT_SAVE = 32808;
constexpr unsigned IDS_BTN_DISCARD_ALL = 32809;
constexpr unsigned IDS_SELECT_FOLDER = 32810;
constexpr unsigned IDS_CLIPBOARD_SET_FAILED = 32811;
constexpr unsigned IDS_BTN_RECONNECT = 32812;
constexpr unsigned IDS_BTN_CONVERT = 32813;
constexpr unsigned IDS_BTN_REASSIGN = 32814;
constexpr unsigned IDS_BTN_OVERRIDE = 32815;
constexpr unsigned IDS_BTN_RESET = 32816;
constexpr unsigned IDS_TOGGLE_BOOKMARK = 32817;
constexpr unsigned IDS_TOGGLE_LINE_NUMBER = 32818;
constexpr unsigned IDS_BTN_DELETE = 32820;
constexpr unsigned IDS_RIGHTS_NOTICE = 32832;
constexpr unsigned IDS_BTN_OVERWRITE = 32833;
constexpr unsigned IDS_BTN_CANCEL = 36187;
constexpr unsigned IDS_BTN_CONTINUE = 36196;
constexpr unsigned IDS_BTN_RELOAD = 10232;
constexpr unsigned IDS_BTN_CLEAR = 10243;
constexpr unsigned IDS_BTN_DISCONNECT = 10244;
constexpr unsigned IDS_BTN_RESTORE = 10249;
constexpr unsigned IDS_BTN_REMOVE = 10250;
constexpr unsigned IDS_MAKER_NAME = 10200;
constexpr unsigned IDS_INVALID_PATH = 10261;

// About box
constexpr unsigned IDS_ABOUT_BUILD = 10204;             // "Build"
constexpr unsigned IDS_ABOUT_OS = 32827;                // "OS:"
constexpr unsigned IDS_ABOUT_ENV_PATH = 32828;          // "Environment Path:"
constexpr unsigned IDS_ABOUT_INSTALL_PATH = 32829;      // "Installation Path:"
constexpr unsigned IDS_ABOUT_LOCALE = 32830;            // "System locale:"

// Settings file
constexpr unsigned IDS_SETTINGS_LOAD_FAILED = 10270;    // "%1" cause, "%2" file
constexpr unsigned IDS_SETTINGS_KEPT_AS = 10271;        // "%1" the kept copy
constexpr unsigned IDS_SETTINGS_SAVE_FAILED = 10272;    // "%1" cause

// Editor
constexpr unsigned IDS_PRINT_HEADER = 130;              // "%1 - Printed on %2"
constexpr unsigned IDS_PRINT_FOOTER = 131;              // "Page %1"
constexpr unsigned IDS_STATUS_LINE_COL_POS = 35047;     // "ln %ld, col %ld, pos %ld"
constexpr unsigned IDS_STATUS_FOLD_LEVEL = 35048;       // "lv %d"
constexpr unsigned IDS_GOTO_LINE_PROMPT = 36098;        // "Please enter line number:(1 - %d)"
constexpr unsigned IDS_SEARCH_NOT_FOUND = 36203;
constexpr unsigned IDS_SEARCH_PASSED_END = 36204;

// Search
constexpr unsigned IDS_BTN_REPLACE_ALL = 36202;

// Options
constexpr unsigned IDS_RESET_KEYS_QUESTION = 9392;
constexpr unsigned IDS_SHORTCUT_ASSIGNED_QUESTION = 9393;
