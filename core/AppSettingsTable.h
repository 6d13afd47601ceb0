// The table of the plain options of settings.xml: one row per attribute, with the
// element that carries it, how the reader takes it, where it lives in CAppSettings
// and its valid range. The reader, the writer and the round-trip test all walk it.
//
// Options that are lists or records (file-association groups, print headers and
// footers, the ctags folder history, favourites) are read and written by their own
// code beside the table.
#pragma once

#include "core/AppSettings.h"

#include <climits>
#include <vector>

namespace settings {

// Where the element of a row lies in the file.
enum class Place {
    Options,     // settings/options/<element>
    View,        // settings/displays/view
    Placement,   // settings/startupWindowPlacement
    Margins      // settings/margins
};

// How the reader takes an attribute.
enum class Rule {
    Bool,          // true exactly when the text is "1"; missing gives false
    BoolIfPresent, // as Bool, but a missing attribute leaves the option as it is
    OneIfPresent,  // when present: true when the decimal value is 1
    IntIfPresent,  // when present: the decimal value
    Int,           // the decimal value; missing gives 0
    ColourIfPresent,
    TextIfPresent,
    Text           // missing gives the empty text
};

enum class Kind { Bool, Int, Colour, Text };

struct OptionRow {
    Place place;
    const char* element;
    const char* attribute;
    Rule rule;
    Kind kind;
    // Exactly one of these is set, matching `kind`. (Int also serves the 0/1
    // switches of EditorSettings, read with a Bool rule.)
    bool* (*boolField)(CAppSettings&);
    int* (*intField)(CAppSettings&);
    wxColour* (*colourField)(CAppSettings&);
    wxString* (*textField)(CAppSettings&);
    // Numbers outside [minValue, maxValue] fall back to defaultValue (a text without
    // digits reads as 0, see ReadDecimal); for colours defaultValue is 0xRRGGBB used
    // when the text is no colour.
    int minValue;
    int maxValue;
    int defaultValue;
};

// Every row, in the order the reader takes them.
const std::vector<OptionRow>& GetOptionTable();

// A number as the C library reads it (atoi): leading white space, an optional sign,
// then the digits up to the first other character; the rest is ignored ("  +12abc"
// is 12) and a text without digits is 0, as is a null text. A value beyond the
// range of int is held at its limit.
int ReadDecimal(const char* text);

// "#" followed by hexadecimal digits (0xRRGGBB); false for anything else.
bool ParseColour(const char* text, wxColour& colour);

}  // namespace settings
