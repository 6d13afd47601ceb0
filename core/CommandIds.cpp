/*
 * Holds the static tables that describe the main window's commands: label and help text per
 * command id, the menu bar as a flat row list, the default keys and the toolbars. Each table is
 * built on its first call and shared from then on. FindCommand looks ids up through a hash index
 * over AllCommands. CommandToWxId moves command numbers that fall in the listed ranges into a
 * block of wx ids. A global event filter, installed the first time such a number is mapped, uses
 * WxIdToCommand to turn menu and update events back to the command number.
 */
#include "core/CommandIds.h"

#include <wx/defs.h>
#include <wx/event.h>
#include <wx/eventfilter.h>

#include <algorithm>
#include <unordered_map>

using namespace cmd;

// Each row holds a command id, a menu label with '&' before its mnemonic letter, and a second
// text. The second text is split at '\n' into a sentence and a short name, and either part may be
// empty ("\nZoom In", "").
const std::vector<CommandInfo>& AllCommands()
{
    // Built once on the first call and never changed afterwards. Because of that, the pointers
    // FindCommand keeps into it stay valid.
    static const std::vector<CommandInfo> rows = {
        // File
        {ID_FILE_NEW, "&New", "Create a new document\nNew"},
        {ID_FILE_OPEN, "&Open...", "Open an existing document\nOpen"},
        {ID_FILE_OPEN_RECENT_MENU, "Open recent files", "Open recent files\nOpen"},
        {ID_FILE_CLOSE, "&Close", "Close the active document\nClose"},
        {ID_FILE_CLOSE_ALL, "&Close All", "Close all documents\nClose All"},
        {ID_FILE_SAVE, "&Save", "Save the active document\nSave"},
        {ID_FILE_SAVE_AS, "Save &As...", "Save the active document with a new name\nSave As"},
        {ID_FILE_SAVE_TO_FTP, "Save &to FTP...", "Save the active document to the FTP server\nSave to FTP"},
        {ID_FILE_SAVE_ALL, "Save A&ll", "Save all modified documents\nSave All"},
        {ID_FILE_RELOAD, "Reload from D&isk", "Read the active document again from its file\nReload"},
        {ID_FILE_RENAME, "&Rename...", "Rename the file of the active document\nRename"},
        {ID_FILE_DELETE, "&Delete", "Delete the file of the active document\nDelete"},
        {ID_FTP_PROFILE_MANAGER, "FTP Profile &Manager...", "Manage the FTP profiles\nFTP Profile Manager"},
        {ID_EXPORT_RTF, "As &RTF...", "Export the document as RTF\nExport as RTF"},
        {ID_EXPORT_HTML, "As &HTML...", "Export the document as HTML\nExport as HTML"},
        {ID_EXPORT_XML, "As &XML...", "Export the document as XML\nExport as XML"},
        {ID_ENCODING_ANSI, "&ANSI", ""},
        {ID_ENCODING_UTF8, "&UTF-8", ""},
        {ID_ENCODING_UTF8_NO_BOM, "UTF-8 &without Bom", ""},
        {ID_ENCODING_UCS2_BE, "UCS-2 &Big Endian", ""},
        {ID_ENCODING_UCS2_LE, "UCS-2 &Little Endian", ""},
        {ID_EOL_DOS, "&Dos (CR+LF)", ""},
        {ID_EOL_UNIX, "&Unix (LF)", ""},
        {ID_EOL_MAC, "&Mac (CR)", ""},
        {ID_FILE_PRINT, "&Print...", "Print the active document\nPrint"},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview"},
        {ID_FILE_PRINT_SETUP, "Print Set&up...", "Change the printer and printing options\nPrint Setup"},
        {ID_PAGE_SETUP, "Pa&ge Setup...", "Change the page margins\nPage Setup"},
        {ID_APP_EXIT, "E&xit", "Quit the application; prompts to save documents\nExit"},
        // Edit
        {ID_EDIT_UNDO, "&Undo", "Undo the last action\nUndo"},
        {ID_EDIT_REDO, "&Redo", "Redo the previously undone action\nRedo"},
        {ID_EDIT_CUT, "Cu&t", "Cut the selection and put it on the Clipboard\nCut"},
        {ID_EDIT_COPY, "&Copy", "Copy the selection and put it on the Clipboard\nCopy"},
        {ID_EDIT_PASTE, "&Paste", "Insert Clipboard contents\nPaste"},
        {ID_EDIT_CLEAR, "&Delete", "Erase the selection\nDelete"},
        {ID_COPY_RTF, "Copy to &RTF", "Copy the selection as RTF\nCopy to RTF"},
        {ID_EDIT_SELECT_ALL, "Select &All", "Select the entire document\nSelect All"},
        {ID_EDIT_SELECT_ALL_VIEW, "Select &All", "Select the entire document\nSelect All"},
        {ID_SELECT_WORD, "Select &Word", ""},
        {ID_SELECT_LINE, "Select &Line", ""},
        {ID_SELECT_BRACES, "Select to Closest B&races", ""},
        {ID_SELECT_PREV_FOLD_EDGE, "Select To &Previous Folding Edge", ""},
        {ID_SELECT_NEXT_FOLD_EDGE, "Select To Next Folding Ed&ge", ""},
        {ID_ANCHOR_MODE, "A&nchor Mode", ""},
        {ID_CLIPBOARD_MONITOR, "Clipboard &Monitor", "Record cut and copied texts\nClipboard Monitor"},
        // The frame shows the current date and time as the texts of these items.
        {35036, "Date and Time", "Insert the date\nInsert Date"},
        {35037, "Date and Time", "Insert the date and time\nInsert Date and Time"},
        {35038, "Date and Time", "Insert the short date\nInsert Short Date"},
        {35039, "Date and Time", "Insert the short date and time\nInsert Short Date and Time"},
        {35040, "Date and Time", "Insert the month and day\nInsert Month and Day"},
        {35041, "Date and Time", "Insert the time\nInsert Time"},
        // Search
        {ID_FIND, "&Find...", "Find the specified text\nFind"},
        {ID_REPLACE, "&Replace...", "Replace specific text with different text\nReplace"},
        {ID_FIND_NEXT, "Find &Next", "Repeat the last find forward\nFind Next"},
        {ID_FIND_PREVIOUS, "Find &Previous", "Repeat the last find backward\nFind Previous"},
        {ID_FIND_SELECTED_NEXT, "Find Selected N&ext", ""},
        {ID_FIND_SELECTED_PREVIOUS, "Find Selected Pre&vious", ""},
        {ID_MARK_ALL, "&Mark All", ""},
        {ID_UNMARK_ALL, "&Unmark All", ""},
        {ID_INCREMENTAL_SEARCH, "&Incremental Search", ""},
        {ID_INC_SEARCH_NEXT, "Search next", "\nSearch next"},
        {ID_INC_SEARCH_PREVIOUS, "Search previous", "\nSearch previous"},
        {ID_INC_MATCH_CASE, "Matches Case", "\nMatches Case"},
        {ID_INC_WRAP, "Wrap File", "\nWrap File"},
        {ID_GOTO_LINE, "&Go To Line", ""},
        {ID_GOTO_DEFINITION, "Go To &Definition", ""},
        {ID_GOTO_MATCHING_BRACE, "Go To Matching &Brace", ""},
        {ID_GOTO_LEFT_BRACE, "Go To &Left Matching Brace", ""},
        {ID_GOTO_RIGHT_BRACE, "Go To &Right Matching Brace", ""},
        {ID_GOTO_PREV_FOLD_EDGE, "Go To Previous Folding Edge", ""},
        {ID_GOTO_NEXT_FOLD_EDGE, "Go To Next Folding Edge", ""},
        {ID_TOGGLE_BOOKMARK, "Toggle &Bookmark", ""},
        {ID_NEXT_BOOKMARK, "Next B&ookmark", ""},
        {ID_PREV_BOOKMARK, "Prev&ious Bookmark", ""},
        {ID_REMOVE_ALL_BOOKMARKS, "Remove A&ll Bookmarks", ""},
        // View
        {ID_ALWAYS_ON_TOP, "&Always on Top", ""},
        {ID_PANE_EXPLORER, "&Explorer", "Show or hide the Explorer pane\nExplorer"},
        {ID_PANE_OPEN_FILE, "Open &File", "Show or hide the Open File pane\nOpen File"},
        {ID_PANE_OUTLINE, "&Outline", "Show or hide the Outline pane\nOutline"},
        {ID_PANE_SEARCH, "&Search", "Show or hide the Search pane\nSearch"},
        {ID_PANE_BOOKMARKS, "&Bookmarks", "Show or hide the Bookmarks pane\nBookmarks"},
        {ID_PANE_FTP, "FTP", "Show or hide the FTP pane\nFTP"},
        {ID_PANE_CLIPBOARD, "&Clipboard", "Show or hide the Clipboard Monitor pane\nClipboard"},
        {ID_WRAP_NONE, "&None", ""},
        {ID_WRAP_CHARACTERS, "Between &Characters", ""},
        {ID_WRAP_WORDS, "Between &Words", ""},
        {ID_CURRENT_LINE_MARKER, "Current Line &Marker", ""},
        {ID_LINE_NUMBER, "Line &Number", "Show or hide line numbers\nLine Number"},
        {ID_LINE_BREAKS, "Line &Breaks", "Show or hide line breaks\nLine Breaks"},
        {ID_OCCURRENCE_MARKER, "&Occurrence Marker", ""},
        {ID_TABS_AND_SPACES, "&Tabs and Spaces", "Show or hide tabs and spaces\nTabs and Spaces"},
        {ID_INDENT_GUIDE, "Indentation &Guide", "Show or hide indentation guides\nIndentation Guide"},
        {ID_TOGGLE_FOLD, "Toggle &Fold", ""},
        {ID_EXPAND_ALL, "E&xpand All", ""},
        {ID_COLLAPSE_ALL, "C&ollapse All", ""},
        {ID_ZOOM_IN, "Zoom &In", "\nZoom In"},
        {ID_ZOOM_OUT, "Zoom &Out", "\nZoom Out"},
        {ID_ZOOM_RESTORE, "&Restore Original Zoom Level", ""},
        {ID_RESTORE_TOOLBARS, "&Toolbars", "Restore the default toolbar layout\nRestore Toolbars"},
        {ID_RESTORE_PANES, "&Docking Panes", "Restore the default pane layout\nRestore Panes"},
        {ID_READ_ONLY_MODE, "&Read Only Mode", ""},
        {ID_SWITCH_HEX_VIEW, "Switch to Hex View", ""},
        // Format
        {ID_UPPER_CASE, "To &Upper Case", "\nTo Upper Case"},
        {ID_LOWER_CASE, "To &Lower Case", "\nTo Lower Case"},
        {ID_CAPITALIZE, "&Capitalize", ""},
        {ID_SENTENSIZE, "Se&ntensize", ""},
        {ID_INVERT_CASE, "In&vert Case", ""},
        {ID_INCREASE_INDENT, "&Increase Indent", "\nIncrease Indent"},
        {ID_DECREASE_INDENT, "&Decrease Indent", "\nDecrease Indent"},
        {ID_TRIM_TRAILING_SPACES, "&Trim Trailing Spaces", ""},
        {ID_TRIM_TRAILING_TABS, "&Trim Trailing Tabs", ""},
        {ID_REMOVE_BLANK_LINE, "Remove &Blank Line", ""},
        {ID_REMOVE_DUPLICATE_BLANK_LINE, "Remove &Duplicate Blank Line", ""},
        {ID_DUPLICATE_LINE, "Duplicate &Line", ""},
        {ID_DUPLICATE_SELECTION, "Duplicate &Selection", ""},
        {ID_MOVE_LINE_UP, "Move Current Line &Up", ""},
        {ID_MOVE_LINE_DOWN, "Move Current Line &Down", ""},
        {ID_TAB_TO_SPACES, "Tab to &Spaces", ""},
        {ID_SPACES_TO_TAB, "Spaces to &Tab", ""},
        {ID_SPACES_TO_LEADING_TAB, "Spaces to Le&ading Tab", ""},
        {ID_AUTO_REFORMAT, "&Auto Reformat", ""},
        {ID_REFORMAT_OPTION, "Reformat &Option...", ""},
        {ID_COMMENT, "&Comment", "Comment the selected lines or text\nComment"},
        {ID_UNCOMMENT, "&Uncomment", "Uncomment the selected lines or text\nUncomment"},
        {ID_REFORMAT, "&Reformat", "Reformat the selected lines or the document\nReformat"},
        {ID_REINDENTATION, "&Reindentation", ""},
        // Advanced
        {ID_CONFIGURATION, "&Configuration...", "Change the editor's options\nConfiguration"},
        {ID_HIGHLIGHT_SETTINGS, "&Highlight Settings...", ""},
        {ID_SHORTCUT_MAPPER, "Shortcut &Mapper...", ""},
        {ID_GENERATE_CTAGS, "&Generate Ctags File...", ""},
        {ID_SNIPPET_EDITOR, "Snippet Editor...", ""},
        {ID_CUSTOMIZE, "C&ustomize...", "Customize the toolbars\nCustomize"},
        {ID_SNIPPET_SUGGESTION, "&Snippet Suggestion", ""},
        {ID_SNIPPET_COMPLETION, "Snippet Completion", ""},
        {ID_CTAGS_SUGGESTION, "Ctags Object Suggestion", ""},
        // Window
        {ID_WINDOW_CASCADE, "&Cascade", ""},
        {ID_WINDOW_TILE_HORZ, "Tile &Horizontal", ""},
        {ID_WINDOW_TILE_VERT, "Tile &Vertical", ""},
        {ID_NEXT_WINDOW, "&Next Window", "Activate the next document window\nNext Window"},
        {ID_PREVIOUS_WINDOW, "&Previous Window", "Activate the previous document window\nPrevious Window"},
        {ID_MINIMIZE_ALL, "&Minimize All Windows", ""},
        {ID_MAXIMIZE_WINDOW, "M&aximize Window", ""},
        {ID_FULL_SCREEN, "&Full Screen Mode", "\nFull Screen Mode"},
        {ID_LEAVE_FULL_SCREEN, "Leave Full Screen Mode", ""},
        {ID_HIDE_ALL_PANES, "Hide All Panes", "\nHide All Panes"},
        // Document-tab menu
        {ID_TAB_SELECT, "Select", "Show the file in the Explorer pane\nSelect"},
        {ID_TAB_CLOSE, "Close", "Close the active document\nClose"},
        {ID_CLOSE_OTHERS, "Close Others", "Close every document but the active one\nClose Others"},
        {ID_OPEN_CONTAINING_FOLDER, "Open Containing Folder", "Open the folder of the file\nOpen Containing Folder"},
        {ID_COPY_FILE_PATH, "Copy File Path to Clipboard", "Copy the file's full path\nCopy File Path"},
        {ID_ADD_TO_FAVORITE, "Add to Favorite", "Add the file to the favourites\nAdd to Favorite"},
        // Help
        {ID_HELP_CONTENTS, "&Contents", "Show the help\nHelp"},
        {ID_SUPPORT_CENTER, "&Support Center...", "Open the support web page\nSupport Center"},
        {ID_REPORT_BUG, "&Reporting Bug...", "Open the bug report web page\nReport a Bug"},
        {ID_SEND_FEEDBACK, "S&ending Feedback...", "Open the feedback web page\nSend Feedback"},
        {ID_APP_ABOUT, "&About Quillet Editor...", "Display program information\nAbout"},
        // Address toolbar
        {ID_EDIT_FAVORITES, "Edit Favorites", "\nEdit Favorites"},
        {ID_ADD_TO_FAVORITES, "Add to Favorites", "\nAdd to Favorites"},
    };
    return rows;
}

// Returns nullptr for an id with no row. The index is built on the first call. emplace keeps the
// first row when an id repeats, so a later row with the same id is never found.
const CommandInfo* FindCommand(int id)
{
    static const std::unordered_map<int, const CommandInfo*> index = [] {
        std::unordered_map<int, const CommandInfo*> m;
        for (const auto& row : AllCommands())
            m.emplace(row.id, &row);
        return m;
    }();
    auto it = index.find(id);
    return it == index.end() ? nullptr : it->second;
}

namespace {

// Builders for MenuRow values. Only Item can carry its own label, and nullptr means none was
// given. Sep and Popup use id 0, only Popup carries a title, and End closes the latest Popup.
MenuRow Item(int id, const char* text = nullptr) { return {MenuRowKind::Item, id, text}; }
MenuRow Check(int id) { return {MenuRowKind::CheckItem, id, nullptr}; }
MenuRow Radio(int id) { return {MenuRowKind::RadioItem, id, nullptr}; }
MenuRow Sep() { return {MenuRowKind::Separator, 0, nullptr}; }
MenuRow Popup(const char* title) { return {MenuRowKind::Popup, 0, title}; }
MenuRow End() { return {MenuRowKind::EndPopup, 0, nullptr}; }

}  // namespace

// The menu bar as one flat list. Each Popup opens a submenu that runs to its matching End, and
// popups nest (Open Recent inside File), so every Popup must keep exactly one End after its items.
// A popup with nothing between Popup and End is left empty here.
const std::vector<MenuRow>& MainMenuRows()
{
    // Rows with their own text: ID_FILE_MRU_FIRST and ID_FAVORITE_FIRST carry fixed labels.
    // ID_FILE_CLOSE_ALL appears twice, under File with no text of its own and under Window as
    // "Close A&ll Files".
    static const std::vector<MenuRow> rows = {
        Popup("&File"),
            Item(ID_FILE_NEW), Item(ID_FILE_OPEN),
            Popup("Open R&ecent"), Item(ID_FILE_MRU_FIRST, "Recent File"), End(),
            Item(ID_FILE_CLOSE), Item(ID_FILE_CLOSE_ALL),
            Popup("&Favorites"), Item(ID_FAVORITE_FIRST, "(Favorite Files/Paths)"), End(),
            Sep(),
            Item(ID_FILE_SAVE), Item(ID_FILE_SAVE_AS), Item(ID_FILE_SAVE_TO_FTP), Item(ID_FILE_SAVE_ALL),
            Sep(),
            Item(ID_FILE_RELOAD), Item(ID_FILE_RENAME), Item(ID_FILE_DELETE),
            Sep(),
            Item(ID_FTP_PROFILE_MANAGER),
            Sep(),
            Popup("&Export"), Item(ID_EXPORT_RTF), Item(ID_EXPORT_HTML), Item(ID_EXPORT_XML), End(),
            Popup("Con&vert Encoding"),
                Radio(ID_ENCODING_ANSI), Radio(ID_ENCODING_UTF8), Radio(ID_ENCODING_UTF8_NO_BOM),
                Radio(ID_ENCODING_UCS2_BE), Radio(ID_ENCODING_UCS2_LE),
            End(),
            Popup("Con&vert EOL Format"), Radio(ID_EOL_DOS), Radio(ID_EOL_UNIX), Radio(ID_EOL_MAC), End(),
            Sep(),
            Item(ID_FILE_PRINT), Item(ID_FILE_PRINT_PREVIEW), Item(ID_FILE_PRINT_SETUP), Item(ID_PAGE_SETUP),
            Sep(),
            Item(ID_APP_EXIT),
        End(),
        Popup("&Edit"),
            Item(ID_EDIT_UNDO), Item(ID_EDIT_REDO),
            Sep(),
            Item(ID_EDIT_CUT), Item(ID_EDIT_COPY), Item(ID_EDIT_PASTE), Item(ID_EDIT_CLEAR), Item(ID_COPY_RTF),
            Sep(),
            Item(ID_EDIT_SELECT_ALL), Item(ID_SELECT_WORD), Item(ID_SELECT_LINE), Item(ID_SELECT_BRACES),
            Item(ID_SELECT_PREV_FOLD_EDGE), Item(ID_SELECT_NEXT_FOLD_EDGE), Check(ID_ANCHOR_MODE),
            Sep(),
            Check(ID_CLIPBOARD_MONITOR),
            Popup("Insert Date/&Time"),
                Item(35036), Item(35037), Item(35038), Item(35039), Item(35040), Item(35041),
            End(),
        End(),
        Popup("&Search"),
            Item(ID_FIND), Item(ID_REPLACE), Item(ID_FIND_NEXT), Item(ID_FIND_PREVIOUS),
            Item(ID_FIND_SELECTED_NEXT), Item(ID_FIND_SELECTED_PREVIOUS),
            Sep(),
            Item(ID_MARK_ALL), Item(ID_UNMARK_ALL), Item(ID_INCREMENTAL_SEARCH),
            Sep(),
            Item(ID_GOTO_LINE), Item(ID_GOTO_DEFINITION), Item(ID_GOTO_MATCHING_BRACE),
            Item(ID_GOTO_LEFT_BRACE), Item(ID_GOTO_RIGHT_BRACE),
            Item(ID_GOTO_PREV_FOLD_EDGE), Item(ID_GOTO_NEXT_FOLD_EDGE),
            Sep(),
            Item(ID_TOGGLE_BOOKMARK), Item(ID_NEXT_BOOKMARK), Item(ID_PREV_BOOKMARK), Item(ID_REMOVE_ALL_BOOKMARKS),
        End(),
        Popup("&View"),
            Check(ID_ALWAYS_ON_TOP),
            Sep(),
            Check(ID_PANE_EXPLORER), Check(ID_PANE_OPEN_FILE), Check(ID_PANE_OUTLINE), Check(ID_PANE_SEARCH),
            Check(ID_PANE_BOOKMARKS), Check(ID_PANE_FTP), Check(ID_PANE_CLIPBOARD),
            Sep(),
            Popup("&Word Wrap"), Radio(ID_WRAP_NONE), Radio(ID_WRAP_WORDS), Radio(ID_WRAP_CHARACTERS), End(),
            Check(ID_CURRENT_LINE_MARKER), Check(ID_LINE_NUMBER), Check(ID_LINE_BREAKS),
            Check(ID_OCCURRENCE_MARKER), Check(ID_TABS_AND_SPACES), Check(ID_INDENT_GUIDE),
            Sep(),
            Item(ID_TOGGLE_FOLD), Item(ID_EXPAND_ALL), Item(ID_COLLAPSE_ALL),
            Sep(),
            Item(ID_ZOOM_IN), Item(ID_ZOOM_OUT), Item(ID_ZOOM_RESTORE),
            Sep(),
            // Filled with a check item per toolbar.
            Popup("T&oolbars"), End(),
            Popup("Restore Default &Layout"), Item(ID_RESTORE_TOOLBARS), Item(ID_RESTORE_PANES), End(),
            Sep(),
            Check(ID_READ_ONLY_MODE), Item(ID_SWITCH_HEX_VIEW),
        End(),
        Popup("F&ormat"),
            Item(ID_UPPER_CASE), Item(ID_LOWER_CASE), Item(ID_CAPITALIZE), Item(ID_SENTENSIZE), Item(ID_INVERT_CASE),
            Sep(),
            Item(ID_INCREASE_INDENT), Item(ID_DECREASE_INDENT),
            Item(ID_REINDENTATION),
            Sep(),
            Item(ID_COMMENT), Item(ID_UNCOMMENT),
            Sep(),
            Item(ID_TRIM_TRAILING_SPACES), Item(ID_TRIM_TRAILING_TABS), Item(ID_REMOVE_BLANK_LINE),
            Item(ID_REMOVE_DUPLICATE_BLANK_LINE),
            Sep(),
            Item(ID_DUPLICATE_LINE), Item(ID_DUPLICATE_SELECTION), Item(ID_MOVE_LINE_UP), Item(ID_MOVE_LINE_DOWN),
            Sep(),
            Item(ID_TAB_TO_SPACES), Item(ID_SPACES_TO_TAB), Item(ID_SPACES_TO_LEADING_TAB),
            Sep(),
            Item(ID_REFORMAT), Check(ID_AUTO_REFORMAT), Item(ID_REFORMAT_OPTION),
        End(),
        // Filled with the enabled languages once the language files are read.
        Popup("&Language"),
        End(),
        Popup("&Advanced"),
            Item(ID_CONFIGURATION), Item(ID_HIGHLIGHT_SETTINGS), Item(ID_SHORTCUT_MAPPER),
            Item(ID_GENERATE_CTAGS), Item(ID_SNIPPET_EDITOR), Item(ID_CUSTOMIZE),
            Sep(),
            Item(ID_SNIPPET_SUGGESTION), Item(ID_CTAGS_SUGGESTION),
        End(),
        // Document windows are tabs: cascading and tiling have no meaning here.
        Popup("&Window"),
            Item(ID_NEXT_WINDOW), Item(ID_PREVIOUS_WINDOW), Item(ID_MINIMIZE_ALL), Item(ID_MAXIMIZE_WINDOW),
            Item(ID_FILE_CLOSE_ALL, "Close A&ll Files"),
            Sep(),
            Item(ID_FULL_SCREEN), Check(ID_HIDE_ALL_PANES),
        End(),
        Popup("&Help"),
            Item(ID_HELP_CONTENTS), Item(ID_SUPPORT_CENTER), Item(ID_REPORT_BUG), Item(ID_SEND_FEEDBACK),
            Sep(),
            Item(ID_APP_ABOUT),
        End(),
    };
    return rows;
}

// Each row is a command id, wx accelerator flags and a key. Printable keys are an uppercase ASCII
// letter or a punctuation character, and other keys are a WXK_ code. AcceleratorText turns a row
// into the text the menu shows.
const std::vector<AcceleratorRow>& DefaultAccelerators()
{
    // 47 keys for 42 commands; where a command has several keys the menu shows
    // the first.
    static const std::vector<AcceleratorRow> rows = {
        {ID_APP_EXIT, wxACCEL_ALT, WXK_F4},
        {ID_SNIPPET_SUGGESTION, wxACCEL_ALT, '.'},
        {ID_CTAGS_SUGGESTION, wxACCEL_ALT, '/'},
        {ID_EDIT_COPY, wxACCEL_CTRL, 'C'},
        {ID_EDIT_COPY, wxACCEL_CTRL, WXK_INSERT},
        {ID_EDIT_CUT, wxACCEL_CTRL, 'X'},
        {ID_EDIT_CUT, wxACCEL_SHIFT, WXK_DELETE},
        {ID_EDIT_PASTE, wxACCEL_CTRL, 'V'},
        {ID_EDIT_PASTE, wxACCEL_SHIFT, WXK_INSERT},
        {ID_EDIT_REDO, wxACCEL_CTRL, 'Y'},
        {ID_EDIT_UNDO, wxACCEL_CTRL, 'Z'},
        {ID_EDIT_UNDO, wxACCEL_ALT, WXK_BACK},
        {ID_FILE_CLOSE, wxACCEL_CTRL, WXK_F4},
        {ID_FILE_CLOSE, wxACCEL_CTRL, 'W'},
        {ID_FILE_OPEN, wxACCEL_CTRL, 'O'},
        {ID_FILE_NEW, wxACCEL_CTRL, 'N'},
        {ID_FILE_PRINT, wxACCEL_CTRL, 'P'},
        {ID_FILE_SAVE, wxACCEL_CTRL, 'S'},
        {ID_FILE_SAVE_ALL, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'},
        {ID_HELP_CONTENTS, wxACCEL_NORMAL, WXK_F1},
        {ID_FIND, wxACCEL_CTRL, 'F'},
        {ID_FIND_NEXT, wxACCEL_NORMAL, WXK_F3},
        {ID_FIND_PREVIOUS, wxACCEL_SHIFT, WXK_F3},
        {ID_FIND_SELECTED_NEXT, wxACCEL_CTRL, WXK_F3},
        {ID_FIND_SELECTED_PREVIOUS, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F3},
        {ID_GOTO_LEFT_BRACE, wxACCEL_CTRL, '['},
        {ID_GOTO_MATCHING_BRACE, wxACCEL_CTRL, 'B'},
        {ID_GOTO_RIGHT_BRACE, wxACCEL_CTRL, ']'},
        {ID_GOTO_DEFINITION, wxACCEL_ALT, WXK_RETURN},
        {ID_GOTO_LINE, wxACCEL_CTRL, 'G'},
        {ID_INCREMENTAL_SEARCH, wxACCEL_CTRL, 'I'},
        {ID_NEXT_BOOKMARK, wxACCEL_NORMAL, WXK_F2},
        {ID_PREV_BOOKMARK, wxACCEL_SHIFT, WXK_F2},
        {ID_REPLACE, wxACCEL_CTRL, 'R'},
        {ID_TOGGLE_BOOKMARK, wxACCEL_CTRL, WXK_F2},
        {ID_LEAVE_FULL_SCREEN, wxACCEL_NORMAL, WXK_ESCAPE},
        {ID_FILE_CLOSE_ALL, wxACCEL_CTRL | wxACCEL_SHIFT, WXK_F4},
        {ID_ANCHOR_MODE, wxACCEL_CTRL | wxACCEL_SHIFT, 'A'},
        {ID_EDIT_SELECT_ALL_VIEW, wxACCEL_CTRL, 'A'},
        {ID_SELECT_BRACES, wxACCEL_CTRL | wxACCEL_SHIFT, 'B'},
        {ID_ZOOM_IN, wxACCEL_CTRL, '='},
        {ID_ZOOM_OUT, wxACCEL_CTRL, '-'},
        {ID_SNIPPET_COMPLETION, wxACCEL_SHIFT, WXK_RETURN},
        {ID_GOTO_NEXT_FOLD_EDGE, wxACCEL_CTRL, '.'},
        {ID_GOTO_PREV_FOLD_EDGE, wxACCEL_CTRL, ','},
        {ID_SELECT_NEXT_FOLD_EDGE, wxACCEL_CTRL | wxACCEL_SHIFT, '.'},
        {ID_SELECT_PREV_FOLD_EDGE, wxACCEL_CTRL | wxACCEL_SHIFT, ','},
    };
    return rows;
}

// One entry per toolbar: its title, its own window id, and the ids of its tools in the order
// listed. The Search and Address bars mix TOOL_ ids in with command ids.
const std::vector<ToolbarDef>& MainToolbars()
{
    static const std::vector<ToolbarDef> bars = {
        {"File", ID_TOOLBAR_FILE,
         {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_ALL, ID_FILE_CLOSE, 0, ID_FILE_PRINT}},
        {"Edit", ID_TOOLBAR_EDIT, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_EDIT_UNDO, ID_EDIT_REDO}},
        {"Search", ID_TOOLBAR_SEARCH,
         {ID_FIND, ID_REPLACE, ID_FIND_NEXT, ID_FIND_PREVIOUS, 0, TOOL_INC_SEARCH_COMBO, ID_INC_SEARCH_PREVIOUS,
          ID_INC_SEARCH_NEXT,
          ID_INC_MATCH_CASE, ID_INC_WRAP}},
        {"View", ID_TOOLBAR_VIEW,
         {ID_LINE_NUMBER, ID_TABS_AND_SPACES, ID_LINE_BREAKS, ID_INDENT_GUIDE, 0, ID_ZOOM_IN, ID_ZOOM_OUT}},
        {"Format", ID_TOOLBAR_FORMAT, {ID_UPPER_CASE, ID_LOWER_CASE, 0, ID_INCREASE_INDENT, ID_DECREASE_INDENT}},
        {"Window", ID_TOOLBAR_WINDOW, {ID_PREVIOUS_WINDOW, ID_NEXT_WINDOW, 0, ID_FULL_SCREEN, ID_HIDE_ALL_PANES}},
        {"Address", ID_TOOLBAR_ADDRESS,
         {ID_EDIT_FAVORITES, ID_ADD_TO_FAVORITES, TOOL_LABEL_LOCATION, TOOL_ADDRESS_COMBO}},
    };
    return bars;
}

// Builds the text with the modifiers always in the order Ctrl, Alt, Shift, then the key. For
// example, {wxACCEL_CTRL | wxACCEL_SHIFT, 'S'} gives "Ctrl+Shift+S". wxACCEL_NORMAL adds no
// prefix, so {wxACCEL_NORMAL, WXK_F3} gives "F3".
wxString AcceleratorText(const AcceleratorRow& row)
{
    wxString text;
    if (row.flags & wxACCEL_CTRL)
        text += "Ctrl+";
    if (row.flags & wxACCEL_ALT)
        text += "Alt+";
    if (row.flags & wxACCEL_SHIFT)
        text += "Shift+";
    switch (row.key) {
    // F1 to F4 are the only function keys in the default rows. wx numbers WXK_F1 onward one after
    // another, so for WXK_F3 the format gets WXK_F3 - WXK_F1 + 1 = 3.
    case WXK_F1: case WXK_F2: case WXK_F3: case WXK_F4:
        text += wxString::Format("F%d", row.key - WXK_F1 + 1);
        break;
    case WXK_INSERT: text += "Ins"; break;
    case WXK_DELETE: text += "Del"; break;
    case WXK_BACK: text += "Back"; break;
    case WXK_RETURN: text += "Enter"; break;
    case WXK_ESCAPE: text += "Esc"; break;
    // Any other key is shown as the character with that code: {wxACCEL_CTRL, '='} gives "Ctrl+=".
    default: text += wxUniChar(row.key); break;
    }
    return text;
}

namespace {

// The ranges of command numbers above wx's limit, each laid into the block of
// mapped ids after the one before it.
struct MappedRange {
    // Inclusive bounds: a range covers last - first + 1 command numbers, which is 2233 for the
    // first range.
    int first;
    int last;
};

// Both conversions walk this array in order and add each range's size to a running base. A
// command's wx id therefore depends on the sizes of all the ranges before it, and inserting or
// resizing a range shifts every later mapped id. The six ranges take 2233, 2000, 1001, 400, 1000
// and 100 ids, 6734 in all from kFirstMappedWxId on.
constexpr MappedRange kMappedRanges[] = {
    {32767, 34999},
    {35000, 36999},
    {40000, 40999},
    {57600, 57999},
    {59000, 59999},
    {99000, 99099},
};

// Menu and update events of items with mapped ids carry their command number
// from the moment they are first processed.
class CommandIdFilter : public wxEventFilter {
public:
    // wx calls a global filter for every event before any handler sees it. Only menu and update-UI
    // events are touched. Their id is rewritten to the command number, so code that handles them
    // sees the command number instead of the wx id. Event_Skip lets processing go on as usual.
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
            const int command = WxIdToCommand(event.GetId());
            // Ids outside the mapped block come back unchanged from WxIdToCommand, and their
            // events are left as they are.
            if (command != event.GetId())
                event.SetId(command);
        }
        return Event_Skip;
    }
};

// Called by CommandToWxId each time a mapped id is handed out. The static's initializer runs only
// on the first call, so at most one filter exists, and none is installed while no command number
// needs mapping.
void InstallCommandIdFilter()
{
    // Installed once for the life of the process and never removed.
    static const bool installed = [] {
        // The filter is created with new and handed to wx; nothing here keeps a pointer to it.
        wxEvtHandler::AddFilter(new CommandIdFilter);
        return true;
    }();
    (void)installed;
}

}  // namespace

// Returns the command unchanged when no range holds it. For example, 35036 is not in 32767..34999,
// so base grows by 2233; it lies in 35000..36999, giving kFirstMappedWxId + 2233 + 36.
int CommandToWxId(int command)
{
    int base = kFirstMappedWxId;
    for (const MappedRange& range : kMappedRanges) {
        if (command >= range.first && command <= range.last) {
            InstallCommandIdFilter();
            return base + (command - range.first);
        }
        // Moves past the block this range takes before the next range is tested.
        base += range.last - range.first + 1;
    }
    return command;
}

// The inverse of CommandToWxId; a wx id outside the mapped block is returned as it is. For
// example, kFirstMappedWxId + 2269 is not below base + 2233, so base moves to kFirstMappedWxId +
// 2233. The id is below that base + 2000, giving 35000 + 36 = 35036.
int WxIdToCommand(int wxId)
{
    if (wxId < kFirstMappedWxId || wxId > kLastMappedWxId)
        return wxId;
    int base = kFirstMappedWxId;
    for (const MappedRange& range : kMappedRanges) {
        const int size = range.last - range.first + 1;
        // The ranges are tried in the same order as in CommandToWxId, so the first block whose end
        // lies beyond the id holds it.
        if (wxId < base + size)
            return range.first + (wxId - base);
        base += size;
    }
    // Reached by an id that passes the guard but lies past the blocks of all ranges; it is
    // returned unchanged.
    return wxId;
}
