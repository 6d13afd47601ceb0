// The one pair of load and save helpers around TinyXML for every XML file the
// editor reads and writes (settings, styles, snippets, session files, accounts).
#pragma once

#include <string>
#include <tinyxml.h>

namespace app {

enum class XmlLoadResult {
    Loaded,     // parsed
    Missing,    // no such file: the caller uses its defaults
    Unreadable  // exists but cannot be read or parsed; it has been kept aside
};

// Loads `path` into `doc`, keeping white space in text nodes. A file that exists
// but cannot be parsed is kept aside (`path + ".bad"`, or a numbered name when an
// older copy is kept already, see platform::KeepAside), so a later save never
// overwrites it; `error` says why and `keptAs` receives the name it was kept as
// (empty when it could not be renamed). `hadBom` tells whether the file began
// with a UTF-8 byte-order mark.
XmlLoadResult LoadXmlFile(const std::string& path, TiXmlDocument& doc, std::string* error = nullptr,
                          bool* hadBom = nullptr, std::string* keptAs = nullptr);

// True when the bytes begin with a UTF-8 byte-order mark.
bool HasUtf8Bom(const std::string& bytes);

// How a document is printed. Nested elements are always indented by four blanks.
struct XmlWriteOptions {
    bool addDeclaration = true;  // an XML declaration first when the document has none
    bool crlf = false;           // CR LF line ends instead of LF
    bool bom = false;            // a UTF-8 byte-order mark first
};

// The editor's own settings and session files: no declaration added (one the
// document holds is kept), a byte-order mark only when the file read before had
// one. The session files (history, bookmarks) have CR LF line ends, settings.xml LF.
inline XmlWriteOptions SettingsFileFormat(bool bom) { return XmlWriteOptions{false, false, bom}; }
inline XmlWriteOptions SessionFileFormat(bool bom) { return XmlWriteOptions{false, true, bom}; }

// Where a parse stopped, counted from 1 (0 when not known).
struct XmlErrorLocation {
    int row = 0;
    int column = 0;
};

// Parses XML text (no file involved); false with a cause (and, with `where`, the
// place) on a parse error. A text nested deeper than kMaxXmlNesting, or with an
// element of more than kMaxXmlAttributes attributes, is refused before TinyXML
// sees it.
bool ParseXmlText(const std::string& text, TiXmlDocument& doc, std::string* error = nullptr,
                  XmlErrorLocation* where = nullptr);

// Parses the part of a text that lies within `maxDepth` levels of elements: the
// text is cut before the first element that would lie deeper (or carries more
// than kMaxXmlAttributes attributes). Whatever TinyXML
// read of the cut text stays in `doc`, also when it reports an error (the Outline
// pane shows what it can of any file). With `maxElements` (not negative) the text
// is also cut before the element that would be one too many; `elementsLeftOut`
// then tells whether any was.
void ParseXmlPrefix(const std::string& text, TiXmlDocument& doc, int maxDepth, int maxElements = -1,
                    bool* elementsLeftOut = nullptr);

// TinyXML's parser recurses once per level of elements; nothing the editor reads
// nests deeper than a few levels.
constexpr int kMaxXmlNesting = 100;

// TinyXML looks a new attribute up in the element's list of attributes, so an
// element with n of them costs n*n; the editor's own elements carry a few dozen.
// An element with more is refused (ParseXmlText) or cut away (ParseXmlPrefix)
// before TinyXML sees it.
constexpr int kMaxXmlAttributes = 1000;

// TinyXML steps over a whole UTF-8 sequence at once and so reads up to three
// bytes past the terminating zero when a text ends inside a character. The text
// it is given is cut at its first zero byte and followed by this many zero bytes.
constexpr size_t kXmlTextPadding = 16;
std::string PadXmlText(const std::string& text);

// How deep TinyXML's parser (in UTF-8 mode, with the white-space setting in force)
// recurses on a padded text, found without recursing: the same pieces of TinyXML
// read every leaf (text, comment, declaration, unknown, attribute) and only the
// nesting of elements is followed here, as the parser follows it.
struct XmlNestingScan {
    int deepest = 0;                      // levels of elements reached
    size_t tooDeepAt = std::string::npos; // offset of the first element deeper than the limit
    // Offset of the first element with more than kMaxXmlAttributes attributes.
    size_t tooManyAttributesAt = std::string::npos;
    // Offset of the first element past `elementLimit` elements (when it is not negative).
    size_t tooManyElementsAt = std::string::npos;
    bool failed = false;                  // TinyXML would report an error (or finds no node)
};
XmlNestingScan ScanXmlNesting(const char* padded, int limit, int elementLimit = -1);

// Serialises `doc` (by default LF line ends, an XML declaration when the document
// has none) and writes it atomically. False with a readable cause on failure; the
// old file then stays as it was.
bool SaveXmlFile(const std::string& path, const TiXmlDocument& doc, std::string* error = nullptr,
                 const XmlWriteOptions& options = XmlWriteOptions());
// The same, giving the file exactly `mode` (0600 for a file that holds secrets).
bool SaveXmlFileWithMode(const std::string& path, const TiXmlDocument& doc, unsigned mode,
                         std::string* error = nullptr, const XmlWriteOptions& options = XmlWriteOptions());

// The text SaveXmlFile would write.
std::string XmlToText(const TiXmlDocument& doc, const XmlWriteOptions& options = XmlWriteOptions());

}  // namespace app
