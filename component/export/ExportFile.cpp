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
    return std::string();
}

bool ExportToFile(const StyledDocument& doc, ExportFormat format, const std::string& path, std::string* error) {
    if (path.empty()) {
        if (error) *error = "No file name was given.";
        return false;
    }
    return platform::WriteFileAtomic(path, RenderExport(doc, format, path), error);
}

bool ExportToFile(CScintillaCtrl& ctrl, ExportFormat format, const std::string& path, std::string* error) {
    return ExportToFile(ReadStyledDocument(ctrl), format, path, error);
}

void InstallComponentHandlers() {
    const std::pair<int, ExportFormat> exports[] = {
        {SCI_EXPORTRTF, ExportFormat::Rtf}, {SCI_EXPORTHTML, ExportFormat::Html}, {SCI_EXPORTXML, ExportFormat::Xml}};
    for (const auto& e : exports) {
        const ExportFormat format = e.second;
        CScintillaCtrl::SetExtensionHandler(e.first, [format](CScintillaCtrl& ctrl, uptr_t wParam, sptr_t) -> sptr_t {
            const char* path = reinterpret_cast<const char*>(wParam);
            if (!path) return 0;
            return ExportToFile(ctrl, format, path) ? 1 : 0;
        });
    }
    CScintillaCtrl::SetExtensionHandler(SCI_COPYRTF, [](CScintillaCtrl& ctrl, uptr_t, sptr_t) -> sptr_t {
        return CopyRtf(ctrl) ? 1 : 0;
    });
}

}  // namespace exporter
