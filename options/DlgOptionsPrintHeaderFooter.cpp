/*
 * Builds the Print options page. For each of the three header lines and the three footer lines it
 * adds an on/off switch, and under that switch it adds text, font face and font size items. Each
 * item's read and write lambdas reach the settings arrays through HeaderLines or FooterLines at
 * call time, indexed by the line number, so the page keeps no copy of the values.
 */
#include "options/DlgOptionsPrintHeaderFooter.h"

#include "core/AppSettings.h"

#include <wx/fontenum.h>

#include <array>

using Kind = OptionItem::Kind;

namespace {

using Lines = std::array<PrintHeaderItem, 3>;

// Both accessors return the live arrays inside the application settings. The lambdas call them on
// every read and write instead of holding a reference.
Lines& HeaderLines() { return GetAppSettings()->printHeaders; }
Lines& FooterLines() { return GetAppSettings()->printFooters; }

}  // namespace

DlgOptionsPrintHeaderFooter::DlgOptionsPrintHeaderFooter() : DlgOptionsGridPage("Print", "ConfigPrint.html", "")
{
    const int header = AddCategory("Header", "Print Header Setting");
    const int footer = AddCategory("Footer", "Print Footer Setting");
    const std::vector<wxString> placeholders = {"Page %P", "Filepath: %f", "File name: %n", "Date: %c", "Time: %X"};
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    const std::vector<wxString> fonts(faces.begin(), faces.end());
    // Captions by line index: 0 is Left, 1 is Center, 2 is Right.
    static const char* const captions[] = {"Left", "Center", "Right"};

    for (int part = 0; part < 2; ++part) {
        // A captureless accessor held as a plain function pointer and copied into every lambda.
        // Part 0 picks the header array and part 1 the footer array.
        Lines& (*lines)() = part == 0 ? HeaderLines : FooterLines;
        const wxString prefix = part == 0 ? "header" : "footer";
        for (int i = 0; i < 3; ++i) {
            // The item count taken before the switch is added, stored as the parent of the three
            // items that follow it. This hangs each text, font and size item under its own line's
            // switch.
            const int parent = static_cast<int>(Items().size());
            OptionItem& line = AddItem(Kind::Switch, part == 0 ? header : footer, captions[i],
                                       wxString(captions[i]) + (part == 0 ? " header setting" : " footer setting"),
                                       std::string());
            // The switches are named header0 to header2 and footer0 to footer2, from the prefix
            // and the line index.
            line.name = wxString::Format("%s%d", prefix, i);
            line.read = [lines, i] { return FromBool(lines()[i].enabled); };
            line.write = [lines, i](const OptionItem::Value& v) { lines()[i].enabled = v.number != 0; };
            line.restore = FromBool(false);

            OptionItem& text = AddItem(Kind::EditList, part == 0 ? header : footer, "Text", "Specify header text.",
                                       std::string());
            text.name = "text";
            text.parent = parent;
            text.choices = placeholders;
            text.read = [lines, i] { return FromText(lines()[i].text); };
            text.write = [lines, i](const OptionItem::Value& v) { lines()[i].text = v.text; };
            text.restore = FromText(wxString());

            OptionItem& font = AddItem(Kind::EditList, part == 0 ? header : footer, "Font",
                                       "Specify header font face", std::string());
            font.name = "font";
            font.parent = parent;
            font.choices = fonts;
            font.read = [lines, i] { return FromText(lines()[i].fontFace); };
            font.write = [lines, i](const OptionItem::Value& v) { lines()[i].fontFace = v.text; };
            font.restore = FromText("Courier New");

            // The reader takes sizes from 0 (printed in the default size) to 48.
            OptionItem& size = AddItem(Kind::Spin, part == 0 ? header : footer, "Font Size",
                                       "Specify header font size", std::string());
            size.name = "size";
            size.parent = parent;
            size.minimum = 0;
            size.maximum = 48;
            size.read = [lines, i] { return FromInt(lines()[i].fontSize); };
            size.write = [lines, i](const OptionItem::Value& v) { lines()[i].fontSize = static_cast<int>(v.number); };
            size.restore = FromInt(10);
        }
    }
    m_extraElements = {"PrintHeaders", "PrintFooters"};
}
