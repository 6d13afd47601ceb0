#include "core/XmlFile.h"

#include "platform/AtomicFile.h"

#include <cstring>
#include <sys/stat.h>

namespace app {

namespace {

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Nothing the editor writes nests deeper than a few levels; a deeper file is
// refused before TinyXML's recursive parser could exhaust the stack.
constexpr int kMaxXmlDepth = 100;

// Depth of element nesting in XML text, without parsing it. Comments, CDATA,
// processing instructions, declarations and quoted attribute values are skipped.
int MaxNestingDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    size_t i = 0, n = text.size();
    auto skipPast = [&](const char* marker) {
        size_t at = text.find(marker, i);
        i = (at == std::string::npos) ? n : at + std::strlen(marker);
    };
    while (i < n) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipPast("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipPast("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipPast("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            skipPast(">");
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipPast(">");
        } else {
            // An opening tag: find its end outside quoted values.
            ++i;
            char quote = 0;
            bool selfClosing = false;
            while (i < n) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    selfClosing = i > 0 && text[i - 1] == '/';
                    ++i;
                    break;
                }
                ++i;
            }
            if (!selfClosing && ++depth > deepest)
                deepest = depth;
        }
    }
    return deepest;
}

}  // namespace

bool ParseXmlText(const std::string& text, TiXmlDocument& doc, std::string* error) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Clear();
    if (MaxNestingDepth(text) > kMaxXmlDepth) {
        if (error) *error = "the file is nested too deeply";
        return false;
    }
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (doc.Error() || !doc.RootElement()) {
        if (error) {
            *error = doc.Error() ? std::string(doc.ErrorDesc()) + " (line " + std::to_string(doc.ErrorRow()) + ")"
                                 : std::string("no root element");
        }
        return false;
    }
    return true;
}

bool HasUtf8Bom(const std::string& bytes) { return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0; }

XmlLoadResult LoadXmlFile(const std::string& path, TiXmlDocument& doc, std::string* error, bool* hadBom,
                          std::string* keptAs) {
    if (hadBom) *hadBom = false;
    if (!PathExists(path)) return XmlLoadResult::Missing;
    std::string bytes, why;
    const bool read = platform::ReadWholeFile(path, bytes, &why);
    if (read && hadBom) *hadBom = HasUtf8Bom(bytes);
    if (!read || !ParseXmlText(bytes, doc, &why)) {
        std::string kept;
        platform::KeepAside(path, ".bad", &kept);
        if (keptAs) *keptAs = kept;
        if (error) *error = "\"" + path + "\" cannot be read: " + why;
        return XmlLoadResult::Unreadable;
    }
    return XmlLoadResult::Loaded;
}

std::string XmlToText(const TiXmlDocument& doc, const XmlWriteOptions& options) {
    const char* lineEnd = options.crlf ? "\r\n" : "\n";
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak(lineEnd);
    doc.Accept(&printer);
    std::string text = printer.Str();
    const bool hasDecl = doc.FirstChild() && doc.FirstChild()->ToDeclaration();
    if (!hasDecl && options.addDeclaration) text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" + std::string(lineEnd) + text;
    if (options.bom) text = "\xEF\xBB\xBF" + text;
    return text;
}

bool SaveXmlFile(const std::string& path, const TiXmlDocument& doc, std::string* error,
                 const XmlWriteOptions& options) {
    return platform::WriteFileAtomic(path, XmlToText(doc, options), error);
}

bool SaveXmlFileWithMode(const std::string& path, const TiXmlDocument& doc, unsigned mode, std::string* error,
                         const XmlWriteOptions& options) {
    return platform::WriteFileAtomicWithMode(path, XmlToText(doc, options), mode, error);
}

}  // namespace app
