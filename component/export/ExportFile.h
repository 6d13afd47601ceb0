// Writing a document to an RTF, HTML or XML file.
//
// The file is written whole through the atomic writer, so a failed write leaves an
// older file of that name as it was and is reported. Line ends in the file are
// CR LF. Marks in the document (Mark All, occurrence marks) are left alone.
#pragma once

#include "component/export/StyledDocument.h"

#include <string>

class CScintillaCtrl;

namespace exporter {

enum class ExportFormat { Rtf, Html, Xml };

// The bytes of the export file of `doc` for `path` (LF already turned into CR LF).
std::string RenderExport(const StyledDocument& doc, ExportFormat format, const std::string& path);

// Writes the export of `doc` to `path` (a full path). On failure returns false
// and puts a readable cause, naming the file, into `error`.
bool ExportToFile(const StyledDocument& doc, ExportFormat format, const std::string& path,
                  std::string* error = nullptr);

// Colours the whole document of `ctrl` and writes its export to `path`.
bool ExportToFile(CScintillaCtrl& ctrl, ExportFormat format, const std::string& path,
                  std::string* error = nullptr);

// Lets the control wrapper answer its export and copy-as-RTF messages with the
// writers here: the export messages take the destination path as UTF-8 text in
// wParam and answer 1 when the file was written, 0 when it was not; the copy
// message answers 1 when RTF was placed on the clipboard. Called once at start-up.
void InstallComponentHandlers();

}  // namespace exporter
