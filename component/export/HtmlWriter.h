// XHTML 1.0 Transitional rendering of a styled document: one CSS class per defined
// style (".S<n>", the default style as "span"), the text in spans of those classes.
//
// Properties: "export.html.wysiwyg" (default 1: a styled page with non-breaking
// blanks and "<br />" at line ends; 0: a preformatted block), "export.html.tabs"
// (without wysiwyg, 1 keeps TAB bytes), "export.html.folding" (1: fold headers can
// be clicked to collapse their bodies).
#pragma once

#include "component/export/ExportStream.h"
#include "component/export/StyledDocument.h"

#include <string>

namespace exporter {

// `title` is the destination path shown as the page title (escaped here).
// Line ends are single LF bytes; the file writer turns them into CR LF.
std::string BuildHtml(const StyledDocument& doc, const std::string& title);
// The same into `stream`; false when the stream stopped the writer.
bool WriteHtml(const StyledDocument& doc, const std::string& title, ExportStream& stream);

}  // namespace exporter
