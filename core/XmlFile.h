// The one pair of load and save helpers around TinyXML for every XML file the
// editor reads and writes (settings, styles, snippets, session files, accounts).
#pragma once

#include <string>
#include <tinyxml.h>

namespace app {

enum class XmlLoadResult {
    Loaded,     // parsed
    Missing,    // no such file: the caller uses its defaults
    Unreadable  // exists but cannot be read or parsed; it has been kept aside as "<name>.bad"
};

// Loads `path` into `doc`, keeping white space in text nodes. A file that exists
// but cannot be parsed is renamed to `path + ".bad"` (so a later save never
// overwrites it) and `error` says why.
XmlLoadResult LoadXmlFile(const std::string& path, TiXmlDocument& doc, std::string* error = nullptr);

// Parses XML text (no file involved); false with a cause on a parse error.
bool ParseXmlText(const std::string& text, TiXmlDocument& doc, std::string* error = nullptr);

// Serialises `doc` (LF line ends, an XML declaration when the document has none)
// and writes it atomically. False with a readable cause on failure; the old file
// then stays as it was.
bool SaveXmlFile(const std::string& path, const TiXmlDocument& doc, std::string* error = nullptr);

// The text SaveXmlFile would write.
std::string XmlToText(const TiXmlDocument& doc);

}  // namespace app
