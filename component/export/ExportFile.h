// Writing a document to an RTF, HTML or XML file.
//
// The file is written through the atomic writer, so a failed or stopped write
// leaves an older file of that name as it was (and no temporary file) and is
// reported. A document is read from the component and written a piece at a
// time, so an export holds little more than the open document. Line ends in
// the file are CR LF. Marks in the document (Mark All, occurrence marks) are
// left alone.
#pragma once

#include "component/export/StyledDocument.h"

#include <cstdint>
#include <functional>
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

// How an export of a component's document runs.
struct ExportRun {
    // Told how far the work is (colouring, then writing); returning false stops
    // the export, which then leaves the file as it was.
    std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
    int pieceBytes = kDocumentPieceBytes;   // the part of the document read at once
    bool stopped = false;                   // set when `progress` stopped the export
};

// Colours the whole document of `ctrl` and writes its export to `path`. False
// when it failed (with the cause in `error`) or was stopped (`run->stopped`,
// nothing in `error`).
bool ExportToFile(CScintillaCtrl& ctrl, ExportFormat format, const std::string& path,
                  std::string* error = nullptr, ExportRun* run = nullptr);

// Lets the control wrapper answer its export and copy-as-RTF messages with the
// writers here: the export messages take the destination path as UTF-8 text in
// wParam and answer 1 when the file was written, 0 when it was not; the copy
// message answers 1 when RTF was placed on the clipboard. Called once at start-up.
void InstallComponentHandlers();

}  // namespace exporter
