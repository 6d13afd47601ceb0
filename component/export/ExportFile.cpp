/*
 * Turns a styled document into RTF, HTML or XML file bytes with CR LF line ends and writes them
 * through an atomic file. One path renders a StyledDocument in memory and writes the whole string.
 * The other colours a control's document, reads it in pieces and streams each writer block
 * straight into the file, reporting progress and allowing a stop. InstallComponentHandlers
 * connects the control's export and copy-as-RTF messages to these paths.
 */
#include "component/export/ExportFile.h"

#include "component/ScintillaCtrl.h"
#include "component/export/HtmlWriter.h"
#include "component/export/RtfClipboard.h"
#include "component/export/RtfWriter.h"
#include "component/export/XmlWriter.h"
#include "platform/AtomicFile.h"

namespace exporter {

namespace {

// The export formats are text files with CR LF line ends; the writers produce LF.
std::string ToCrLf(const std::string& text) {
    std::string out;
    // A CR is placed before each LF; the reserve allows for one line end per 16 bytes without
    // reallocating.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

std::string RenderExport(const StyledDocument& doc, ExportFormat format, const std::string& path) {
    switch (format) {
    case ExportFormat::Rtf: return ToCrLf(BuildRtfDocument(doc));
    case ExportFormat::Html: return ToCrLf(BuildHtml(doc, path));
    case ExportFormat::Xml: return ToCrLf(BuildXml(doc, path));
    }
    // Reached only by a value outside the three enumerators.
    return std::string();
}

bool ExportToFile(const StyledDocument& doc, ExportFormat format, const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "No file name was given.";
        return false;
    }
    return platform::WriteFileAtomic(path, RenderExport(doc, format, path), error);
}

bool ExportToFile(CScintillaCtrl& ctrl, ExportFormat format, const std::string& path, std::string* error,
                  ExportRun* run) {
    if (path.empty()) {
        if (error) *error = "No file name was given.";
        return false;
    }
    ExportRun defaults;
    if (!run) run = &defaults;
    run->stopped = false;
    const std::uint64_t length = static_cast<std::uint64_t>(ctrl.Call(SCI_GETLENGTH));
    // Colouring counts for the first half of the work, writing for the second.
    auto step = [run, length](std::uint64_t done) {
        // Total is twice the length; example with length 1000: colouring at 400 reports 400/2000,
        // writing at position 300 reports 1300/2000.
        if (!run->progress || run->progress(done, 2 * length)) return true;
        run->stopped = true;
        return false;
    };
    if (!ColourDocument(ctrl, [&](int done, int) { return step(static_cast<std::uint64_t>(done)); })) return false;
    // The document is read after colouring so that the styles it holds are complete.
    const StyledDocument doc = ReadStyledDocumentInPieces(ctrl, run->pieceBytes);
    platform::AtomicFileWriter file;
    if (!file.Open(path, error)) return false;
    bool writeFailed = false;
    std::string crlf;
    ExportStream stream(
        [&](const std::string& block) {
            // Reuses one buffer per block; any write failure also stops the writer.
            crlf = ToCrLf(block);
            if (file.Write(crlf.data(), crlf.size(), error)) return true;
            writeFailed = true;
            return false;
        },
        [&](int position) { return step(length + static_cast<std::uint64_t>(position)); });
    bool written = false;
    switch (format) {
    case ExportFormat::Rtf: written = WriteRtfDocument(doc, stream); break;
    case ExportFormat::Html: written = WriteHtml(doc, path, stream); break;
    case ExportFormat::Xml: written = WriteXml(doc, path, stream); break;
    }
    // A writer stopped by a failed write or by the user leaves the old file.
    if (!written || writeFailed || run->stopped) {
        file.Abort();
        return false;
    }
    return file.Commit(error);
}

void InstallComponentHandlers() {
    const std::pair<int, ExportFormat> exports[] = {
        {SCI_EXPORTRTF, ExportFormat::Rtf}, {SCI_EXPORTHTML, ExportFormat::Html}, {SCI_EXPORTXML, ExportFormat::Xml}};
    for (const auto& e : exports) {
        const ExportFormat format = e.second;
        CScintillaCtrl::SetExtensionHandler(e.first, [format](CScintillaCtrl& ctrl, uptr_t wParam, sptr_t) -> sptr_t {
            const char* path = reinterpret_cast<const char*>(wParam);
            // A null path answers 0 without attempting an export.
            if (!path) return 0;
            return ExportToFile(ctrl, format, path) ? 1 : 0;
        });
    }
    // lParam: the characters of bytes that start no UTF-8 character (256
    // entries), or 0.
    CScintillaCtrl::SetExtensionHandler(SCI_COPYRTF, [](CScintillaCtrl& ctrl, uptr_t, sptr_t lParam) -> sptr_t {
        return CopyRtf(ctrl, reinterpret_cast<const uint32_t*>(lParam)) ? 1 : 0;
    });
}

}  // namespace exporter
