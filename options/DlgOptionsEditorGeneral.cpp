#include "options/DlgOptionsEditorGeneral.h"

#include "core/AppSettings.h"

namespace {

using Kind = OptionItem::Kind;
using Value = OptionItem::Value;

CAppSettings& S() { return *GetAppSettings(); }
EditorSettings& ES() { return *GetAppSettings()->GetEditorSettings(); }

}  // namespace

// Binds an item to a bool field of the settings object.
#define BOOL_FIELD(expr)                                                                           \
    item.read = [] { return FromBool(expr); };                                                     \
    item.write = [](const Value& v) { expr = v.number != 0; }
// Binds an item to an int field (a 0/1 switch of EditorSettings or a number).
#define INT_FIELD(expr)                                                                            \
    item.read = [] { return FromInt(expr); };                                                      \
    item.write = [](const Value& v) { expr = static_cast<int>(v.number); }

DlgOptionsEditorGeneral::DlgOptionsEditorGeneral() : DlgOptionsGridPage("Editor", "ConfigEditor.html", "editorGeneral")
{
    m_affectsViews = true;
    const int general = AddCategory("General", "Editor general setting");
    const int blank = AddCategory("Blank Line", "Editor general setting");
    const int eol = AddCategory("EOL Mode", "End-Of-Line mode setting");

    {
        OptionItem& item = AddItem(Kind::Switch, general, "Open Hex View for Binary File",
                                   "Open binary file in Hex mode by default.", "OpenHexViewForBinary");
        BOOL_FIELD(S().OpenHexViewForBinary);
        item.restore = FromBool(true);
    }
    {
        // A tab width of 0 would divide by zero wherever columns are computed, so
        // the item starts at 1, as the settings reader does.
        OptionItem& item = AddItem(Kind::Spin, general, "Tab Width",
                                   "Specify default number of spaces used for Tab block.", "tabWidth");
        INT_FIELD(ES().tabWidth);
        item.minimum = 1;
        item.maximum = 30;
        item.restore = FromInt(4);
    }
    {
        OptionItem& item = AddItem(Kind::Spin, general, "Indent Width",
                                   "Specify default number of spaces used for Indent block.", "indentWidth");
        INT_FIELD(ES().indentWidth);
        item.minimum = 0;
        item.maximum = 30;
        item.restore = FromInt(4);
    }
    struct EditorSwitch {
        const char* caption;
        const char* description;
        const char* attribute;
        int EditorSettings::*field;
        bool restore;
    };
    auto editorSwitch = [&](const EditorSwitch& row) {
        OptionItem& item = AddItem(Kind::Switch, general, row.caption, row.description, row.attribute);
        int EditorSettings::*field = row.field;
        item.read = [field] { return FromBool(ES().*field != 0); };
        item.write = [field](const Value& v) { ES().*field = v.number != 0 ? 1 : 0; };
        item.restore = FromBool(row.restore);
    };
    editorSwitch({"Smart Indent",
                  "Override [Tab] to jump from the line start to the position of indentation, and set proper "
                  "indentation spaces between.",
                  "smartIndent", &EditorSettings::smartIndent, true});
    editorSwitch({"Smart Home",
                  "Override [Home] by moving caret to the first non-blank characters of the line, or start of "
                  "line alternatively.",
                  "smartHome", &EditorSettings::smartHome, true});
    editorSwitch({"Smart End",
                  "Override [End] by moving caret to the end of the display line, or end of the line "
                  "alternatively.",
                  "smartEnd", &EditorSettings::smartEnd, true});
    editorSwitch({"Smart Copy and Cut",
                  "Override [Copy] or [Cut] by clipping the current line if no selection is made.", "smartCopy",
                  &EditorSettings::smartCopy, true});
    editorSwitch({"Smart Quote", "Close bracket automatically by inserting a closing pair.", "smartQuote",
                  &EditorSettings::smartQuote, true});
    {
        OptionItem& item = AddItem(Kind::Switch, general, "Search Input Word Under Cursor",
                                   "Input the word under cursor directly when the search dialog is shown.",
                                   "searhInputUnderCursor");
        BOOL_FIELD(S().searhInputUnderCursor);
        item.restore = FromBool(true);
    }
    editorSwitch({"Insert Space Instead of Tab", "Override [Tab] by inserting spaces according the Tab Width setting.",
                  "insertSpaceInsteadOfTab", &EditorSettings::insertSpaceInsteadOfTab, false});
    editorSwitch({"Backspace Un-indent",
                  "Inside indentation white space, [BACKSPACE] is overridden to unindent rather than delete a "
                  "character.",
                  "smartBackspace", &EditorSettings::smartBackspace, true});
    {
        OptionItem& item = AddItem(Kind::Switch, general, "Auto-Indentation",
                                   "Indent automatically a new line to match the indentation of the previous line",
                                   "autoIndent");
        BOOL_FIELD(S().autoIndent);
        item.restore = FromBool(true);
    }
    {
        OptionItem& item = AddItem(Kind::Switch, general, "Default Maximization",
                                   "Maximize editor area to open document.", "defaultMax");
        BOOL_FIELD(S().defaultMax);
        item.restore = FromBool(true);
    }
    {
        OptionItem& item = AddItem(Kind::Number, general, "Read Buffer for Binary File",
                                   "Specify the size of read buffer when open binary file.", "bufferSizeForBinaryRead");
        INT_FIELD(S().bufferSizeForBinaryRead);
        item.restore = FromInt(4096);
    }
    {
        OptionItem& item = AddItem(Kind::Switch, general, "Auto-Refresh",
                                   "Refresh document automatically when it is modified outside application.",
                                   "autoRefresh");
        BOOL_FIELD(S().autoRefresh);
        item.restore = FromBool(false);
    }
    {
        OptionItem& item = AddItem(Kind::Colour, general, "Highlighter Color",
                                   "Specify the color of current line highlighter.", "highlighterColor");
        item.read = [] { return FromColour(S().highlighterColor); };
        item.write = [](const Value& v) { S().highlighterColor = ToColour(v); };
        item.restore = FromColour(*wxWHITE);
    }
    {
        OptionItem& item = AddItem(Kind::Switch, general, "Selection Filling to End-of-Line",
                                   "Highlight full row when an end-of-line is selected.", "selEOLFilled");
        BOOL_FIELD(S().selEOLFilled);
        item.restore = FromBool(false);
    }
    {
        OptionItem& item = AddItem(Kind::Switch, blank, "Including Tab and Space",
                                   "Recognise as a blank line with only tabs and spaces.", "includeTabSpace");
        BOOL_FIELD(S().includeTabSpace);
        item.restore = FromBool(true);
    }
    {
        OptionItem& item =
            AddItem(Kind::Spin, blank, "Redundant Line Number",
                    "Recognise as redundant line if the continuous blank line more than that number.",
                    "duplicateLineNum");
        INT_FIELD(S().duplicateLineNum);
        item.minimum = 1;
        item.maximum = 100;
        item.restore = FromInt(1);
    }
    {
        OptionItem& item = AddItem(Kind::List, eol, "Default EOL",
                                   "Specify default End-of-Line mode of editing for this application.", "defaultEOL");
        INT_FIELD(S().defaultEOL);
        item.constraints = {{"Dos(CR+LF)", 0}, {"Unix(LF)", 2}, {"Mac(CR)", 1}};
        item.editableList = false;
        item.restore = FromInt(0);
    }
    {
        OptionItem& item = AddItem(Kind::Switch, eol, "Auto-Conversion",
                                   "Convert the inconsistent line endings according to the default setting, if "
                                   "multiple modes are found in a document.",
                                   "autoConvert");
        BOOL_FIELD(S().autoConvert);
        item.restore = FromBool(false);
    }
}

#undef BOOL_FIELD
#undef INT_FIELD
