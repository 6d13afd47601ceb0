#include "component/export/XmlWriter.h"

#include "component/export/Utf8.h"

#include <cstdio>

namespace exporter {

const char kXmlExportNamespace[] = "urn:quillet-editor:styled-text:1.0";

namespace {

std::string Format(const char* fmt, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

// Text for an attribute value in apostrophes.
std::string EscapeAttribute(const std::string& text) { return EscapeMarkup(text, "&apos;"); }

}  // namespace

std::string BuildXml(const StyledDocument& doc, const std::string& filename) {
    ExportStream stream;
    WriteXml(doc, filename, stream);
    return std::move(stream.out);
}

bool WriteXml(const StyledDocument& doc, const std::string& filename, ExportStream& stream) {
    int tabSize = doc.PropertyInt("tabsize", 0);
    if (tabSize <= 0) tabSize = 4;
    const bool collapseSpaces = doc.PropertyInt("export.xml.collapse.spaces", 1) == 1;
    const bool collapseLines = doc.PropertyInt("export.xml.collapse.lines", 1) == 1;
    const int length = doc.Length();

    std::string& out = stream.out;
    out += "<?xml version='1.0' encoding='utf-8'?>\n";
    out += std::string("<document xmlns='") + kXmlExportNamespace + "'";
    out += " filename='" + EscapeAttribute(filename) + "'";
    out += " type='unknown'";
    out += " version='1.0'";
    out += ">\n";
    out += "<data comment='This element is reserved for future usage.'/>\n";
    out += "<text>\n";

    int current = -1;
    int pending = -1;
    int lineNumber = 1;
    int column = 0;
    int blanks = 0;
    int emptyLines = 0;
    bool inRun = false;
    bool inLine = false;
    for (int i = 0; i < length; ++i) {
        if (!stream.Piece(i)) return false;
        const char ch = doc.CharAt(i);
        const int style = doc.StyleAt(i);
        if (style != current) {
            current = style;
            pending = style;
        }
        if (ch == ' ') {
            ++blanks;
        } else if (ch == '\t') {
            const int ts = tabSize - (column % tabSize);
            column += ts - 1;
            blanks += ts;
        } else if (ch == '\f') {
            // a page break carries nothing in this format
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && doc.CharAt(i + 1) == '\n') ++i;
            if (inRun) {
                out += "</t>";
                inRun = false;
            }
            column = -1;
            if (inLine) {
                out += "</line>\n";
                inLine = false;
            } else if (collapseLines) {
                ++emptyLines;
            } else {
                out += Format("<line n='%d'/>\n", lineNumber);
            }
            ++lineNumber;
            current = -1;
            // The blank count is kept: blanks that end a line are written before
            // the first visible character of a later line.
        } else {
            if (collapseLines && emptyLines > 0) out += "<line/>\n";
            emptyLines = 0;
            if (!inLine) {
                out += Format("<line n='%d'>", lineNumber);
                inLine = true;
            }
            if (pending >= 0 && inRun) out += "</t>";
            if (collapseSpaces) {
                if (blanks == 1) out += "<s/>";
                else if (blanks > 1) out += Format("<s n='%d'/>", blanks);
            } else {
                for (int k = 0; k < blanks; ++k) out += "<s/>";
            }
            blanks = 0;
            if (pending >= 0) {
                out += Format("<t n='%d'>", pending);
                pending = -1;
                inRun = true;
            }
            switch (ch) {
            case '>': out += "<g/>"; break;
            case '<': out += "<l/>"; break;
            case '&': out += "<a/>"; break;
            case '#': out += "<h/>"; break;
            default: {
                size_t len = 1;
                const uint32_t cp = doc.DecodeAt(i, len);
                AppendUtf8(out, IsLegalXmlChar(cp) ? cp : 0xFFFD);
                i += static_cast<int>(len) - 1;
                break;
            }
            }
        }
        ++column;
    }
    if (inRun) out += "</t>";
    if (inLine) out += "</line>\n";
    out += "</text>\n";
    out += "</document>\n";
    return stream.Finish();
}

}  // namespace exporter
