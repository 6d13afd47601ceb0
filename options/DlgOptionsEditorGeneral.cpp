/*
 * Fills the "Editor" options grid from two stores. Items made with AddSwitch, AddNumber and
 * AddColour are bound to CAppSettings members. The two local helper lambdas instead bind items to
 * int fields of the editor views' record, which they reach through ES() on every read and write.
 * The default end-of-line list maps its entries to the stored values 0 (Dos), 2 (Unix) and 1
 * (Mac), so the restore value 2 selects "Unix(LF)".
 */
#include "options/DlgOptionsEditorGeneral.h"

#include "core/AppSettings.h"

namespace {

using Kind = OptionItem::Kind;
using Value = OptionItem::Value;

// Dereferences the editor settings pointer each time it is called, so the item lambdas never hold
// a pointer of their own and always reach the record the settings object holds now.
EditorSettings& ES() { return *GetAppSettings()->GetEditorSettings(); }

}  // namespace

DlgOptionsEditorGeneral::DlgOptionsEditorGeneral() : DlgOptionsGridPage("Editor", "ConfigEditor.html", "editorGeneral")
{
    m_affectsViews = true;
    const int general = AddCategory("General", "Editor general setting");
    const int blank = AddCategory("Blank Line", "Editor general setting");
    const int eol = AddCategory("EOL Mode", "End-Of-Line mode setting");

    // The fields of the editor views' own record hold 0 or 1 for their switches.
    auto editorNumber = [&](Kind kind, const char* caption, const char* description, const char* attribute,
                            int EditorSettings::*field, int restore) -> OptionItem& {
        // Every item made here goes into the "General" category, whatever category the caller
        // would want; general is captured by reference, which holds only while the constructor
        // runs.
        OptionItem& item = AddItem(kind, general, caption, description, attribute);
        // Only the member pointer is captured, so the item reads the field of whatever record ES()
        // returns at that moment.
        item.read = [field] { return FromInt(ES().*field); };
        // The stored value is converted to int on the way back into the field.
        item.write = [field](const Value& v) { ES().*field = static_cast<int>(v.number); };
        item.restore = FromInt(restore);
        return item;
    };
    auto editorSwitch = [&](const char* caption, const char* description, const char* attribute,
                            int EditorSettings::*field, bool restore) {
        // The switch starts as a number item, with true mapped to 1 and false to 0. Its write
        // lambda is then replaced so that any nonzero value, say 5, is stored as 1, keeping the
        // field at 0 or 1.
        OptionItem& item = editorNumber(Kind::Switch, caption, description, attribute, field, restore ? 1 : 0);
        item.write = [field](const Value& v) { ES().*field = v.number != 0 ? 1 : 0; };
    };

    // This switch and the others added with AddSwitch are stored in CAppSettings, not in the
    // editor views' record.
    AddSwitch(general, "Open Hex View for Binary File", "Open binary file in Hex mode by default.",
              "OpenHexViewForBinary", &CAppSettings::OpenHexViewForBinary, true);
    // A tab width of 0 would divide by zero wherever columns are computed, so the
    // item starts at 1, as the settings reader does.
    OptionItem& tab = editorNumber(Kind::Spin, "Tab Width", "Specify default number of spaces used for Tab block.",
                                   "tabWidth", &EditorSettings::tabWidth, 4);
    tab.minimum = 1;
    tab.maximum = 30;
    OptionItem& indent = editorNumber(Kind::Spin, "Indent Width",
                                      "Specify default number of spaces used for Indent block.", "indentWidth",
                                      &EditorSettings::indentWidth, 4);
    // Unlike the tab width, an indent width of 0 is accepted.
    indent.minimum = 0;
    indent.maximum = 30;
    editorSwitch("Smart Indent",
                 "Override [Tab] to jump from the line start to the position of indentation, and set proper "
                 "indentation spaces between.",
                 "smartIndent", &EditorSettings::smartIndent, true);
    editorSwitch("Smart Home",
                 "Override [Home] by moving caret to the first non-blank characters of the line, or start of "
                 "line alternatively.",
                 "smartHome", &EditorSettings::smartHome, true);
    editorSwitch("Smart End",
                 "Override [End] by moving caret to the end of the display line, or end of the line alternatively.",
                 "smartEnd", &EditorSettings::smartEnd, true);
    editorSwitch("Smart Copy and Cut", "Override [Copy] or [Cut] by clipping the current line if no selection is made.",
                 "smartCopy", &EditorSettings::smartCopy, true);
    editorSwitch("Smart Quote", "Close bracket automatically by inserting a closing pair.", "smartQuote",
                 &EditorSettings::smartQuote, true);
    AddSwitch(general, "Search Input Word Under Cursor",
              "Input the word under cursor directly when the search dialog is shown.", "searhInputUnderCursor",
              &CAppSettings::searhInputUnderCursor, true);
    editorSwitch("Insert Space Instead of Tab", "Override [Tab] by inserting spaces according the Tab Width setting.",
                 "insertSpaceInsteadOfTab", &EditorSettings::insertSpaceInsteadOfTab, false);
    // Off in a fresh installation, on after Restore to Default.
    editorSwitch("Backspace Un-indent",
                 "Inside indentation white space, [BACKSPACE] is overridden to unindent rather than delete a "
                 "character.",
                 "smartBackspace", &EditorSettings::smartBackspace, true);
    AddSwitch(general, "Auto-Indentation",
              "Indent automatically a new line to match the indentation of the previous line", "autoIndent",
              &CAppSettings::autoIndent, true);
    AddSwitch(general, "Default Maximization", "Maximize editor area to open document.", "defaultMax",
              &CAppSettings::defaultMax, true);
    // A plain number item with no minimum or maximum set here; the restore value is 4096.
    AddNumber(Kind::Number, general, "Read Buffer for Binary File",
              "Specify the size of read buffer when open binary file.", "bufferSizeForBinaryRead",
              &CAppSettings::bufferSizeForBinaryRead, 4096);
    AddSwitch(general, "Auto-Refresh", "Refresh document automatically when it is modified outside application.",
              "autoRefresh", &CAppSettings::autoRefresh, false);
    // The current-line highlighter returns to white on Restore to Default.
    AddColour(general, "Highlighter Color", "Specify the color of current line highlighter.", "highlighterColor",
              &CAppSettings::highlighterColor, *wxWHITE);
    AddSwitch(general, "Selection Filling to End-of-Line", "Highlight full row when an end-of-line is selected.",
              "selEOLFilled", &CAppSettings::selEOLFilled, false);
    AddSwitch(blank, "Including Tab and Space", "Recognise as a blank line with only tabs and spaces.",
              "includeTabSpace", &CAppSettings::includeTabSpace, true);
    OptionItem& redundant =
        AddNumber(Kind::Spin, blank, "Redundant Line Number",
                  "Recognise as redundant line if the continuous blank line more than that number.",
                  "duplicateLineNum", &CAppSettings::duplicateLineNum, 1);
    // The range is 1 to 100 runs of blank lines, with 1 as the restore value.
    redundant.minimum = 1;
    redundant.maximum = 100;
    // A plain drop-down: the mode cannot be typed.
    AddNumber(Kind::List, eol, "Default EOL", "Specify default End-of-Line mode of editing for this application.",
              "defaultEOL", &CAppSettings::defaultEOL, 2)
        .constraints = {{"Dos(CR+LF)", 0}, {"Unix(LF)", 2}, {"Mac(CR)", 1}};
    AddSwitch(eol, "Auto-Conversion",
              "Convert the inconsistent line endings according to the default setting, if multiple modes are found "
              "in a document.",
              "autoConvert", &CAppSettings::autoConvert, false);
}
