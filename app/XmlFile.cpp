/*
 * Loads, parses, prints and saves XML documents through TinyXML. LoadXmlFile reads a file's bytes
 * and hands them to ParseXmlText, telling a missing file from an unreadable one. SaveXmlFile
 * writes what XmlToText prints through the atomic file writer.
 */
#include "app/XmlFile.h"

#include "platform/AtomicFile.h"

#include <sys/stat.h>

namespace app {

namespace {

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

bool ParseXmlText(const std::string& text, TiXmlDocument& doc, std::string* error) {
    // A static TinyXML setting: kept off so whitespace in text nodes survives a load and save, and
    // it holds for every later parse too.
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Clear();
    doc.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // A parse without error but without a root element fails as well, with "no root element" as
    // its reason.
    if (doc.Error() || !doc.RootElement()) {
        if (error) {
            *error = doc.Error() ? std::string(doc.ErrorDesc()) + " (line " + std::to_string(doc.ErrorRow()) + ")"
                                 : std::string("no root element");
        }
        return false;
    }
    return true;
}

XmlLoadResult LoadXmlFile(const std::string& path, TiXmlDocument& doc, std::string* error) {
    // When stat fails, the result is Missing and the file is not passed to KeepAside.
    if (!PathExists(path)) return XmlLoadResult::Missing;
    std::string bytes, why;
    if (!platform::ReadWholeFile(path, bytes, &why) || !ParseXmlText(bytes, doc, &why)) {
        // Read and parse failures share this path: the file goes to KeepAside before Unreadable is
        // returned.
        platform::KeepAside(path);
        if (error) *error = "\"" + path + "\" cannot be read: " + why;
        return XmlLoadResult::Unreadable;
    }
    return XmlLoadResult::Loaded;
}

std::string XmlToText(const TiXmlDocument& doc) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    std::string text = printer.Str();
    // A declaration already first in the document is kept as printed; otherwise a UTF-8 one is
    // prepended.
    bool hasDecl = doc.FirstChild() && doc.FirstChild()->ToDeclaration();
    if (!hasDecl) text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + text;
    return text;
}

bool SaveXmlFile(const std::string& path, const TiXmlDocument& doc, std::string* error) {
    return platform::WriteFileAtomic(path, XmlToText(doc), error);
}

}  // namespace app
