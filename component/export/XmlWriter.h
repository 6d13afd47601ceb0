// XML rendering of a styled document: a "text" element of "line" elements, each
// holding runs of one style ("t" with the style number), blank elements ("s",
// with a count for runs when "export.xml.collapse.spaces" is 1) and the markup
// characters as elements ("g" >, "l" <, "a" &, "h" #). Runs of empty lines become
// one empty "line" when "export.xml.collapse.lines" is 1. "tabsize" (0: 4) sets
// how many blanks a TAB counts for.
#pragma once

#include "component/export/ExportStream.h"
#include "component/export/StyledDocument.h"

#include <string>

namespace exporter {

// The namespace of the format.
extern const char kXmlExportNamespace[];

// `filename` is the destination path written in the document element (escaped).
// Line ends are single LF bytes; the file writer turns them into CR LF.
std::string BuildXml(const StyledDocument& doc, const std::string& filename);
// The same into `stream`; false when the stream stopped the writer.
bool WriteXml(const StyledDocument& doc, const std::string& filename, ExportStream& stream);

}  // namespace exporter
