#include "core/XmlFile.h"

#include "platform/AtomicFile.h"

#include <cstring>
#include <unordered_set>
#include <vector>
#include <sys/stat.h>

namespace app {

namespace {

bool PathExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

constexpr TiXmlEncoding kEncoding = TIXML_ENCODING_UTF8;

// TinyXML's own lexical helpers, so that the scan steps over names, white space
// and markers exactly as the parser does.
struct TinyXmlLexer : TiXmlBase {
    using TiXmlBase::IsAlpha;
    using TiXmlBase::ReadName;
    using TiXmlBase::SkipWhiteSpace;
    using TiXmlBase::StringEqual;
};

const char* SkipWhiteSpace(const char* p) { return TinyXmlLexer::SkipWhiteSpace(p, kEncoding); }
bool Starts(const char* p, const char* marker, bool ignoreCase = false) {
    return TinyXmlLexer::StringEqual(p, marker, ignoreCase, kEncoding);
}

enum class NodeKind { None, Declaration, Comment, CData, Unknown, Element };

// What TinyXML makes of the markup at `p` (TiXmlNode::Identify).
NodeKind Identify(const char* p) {
    p = SkipWhiteSpace(p);
    if (!p || !*p || *p != '<') return NodeKind::None;
    if (Starts(p, "<?xml", true)) return NodeKind::Declaration;
    if (Starts(p, "<!--")) return NodeKind::Comment;
    if (Starts(p, "<![CDATA[")) return NodeKind::CData;
    if (Starts(p, "<!")) return NodeKind::Unknown;
    if (TinyXmlLexer::IsAlpha(static_cast<unsigned char>(p[1]), kEncoding) || p[1] == '_') return NodeKind::Element;
    return NodeKind::Unknown;
}

// A node that holds no elements, read by TinyXML itself; where the parser goes on.
const char* ParseLeaf(NodeKind kind, const char* p) {
    switch (kind) {
    case NodeKind::Declaration: {
        TiXmlDeclaration node;
        return node.Parse(p, nullptr, kEncoding);
    }
    case NodeKind::Comment: {
        TiXmlComment node;
        return node.Parse(p, nullptr, kEncoding);
    }
    case NodeKind::CData: {
        TiXmlText node("");
        node.SetCDATA(true);
        return node.Parse(p, nullptr, kEncoding);
    }
    default: {
        TiXmlUnknown node;
        return node.Parse(p, nullptr, kEncoding);
    }
    }
}

// Reads an element's start tag at `p` (TiXmlElement::Parse up to its content).
// Returns where the parser goes on (null on an error); `name` receives the name
// and `empty` tells a tag closed by "/>".
const char* ReadStartTag(const char* p, std::string& name, bool& empty) {
    p = SkipWhiteSpace(p);
    if (!p || !*p || *p != '<') return nullptr;
    p = TinyXmlLexer::ReadName(SkipWhiteSpace(p + 1), &name, kEncoding);
    if (!p || !*p) return nullptr;
    std::unordered_set<std::string> attributes;
    while (p && *p) {
        p = SkipWhiteSpace(p);
        if (!p || !*p) return nullptr;
        if (*p == '/') {
            ++p;
            if (*p != '>') return nullptr;
            empty = true;
            return p + 1;
        }
        if (*p == '>') {
            empty = false;
            return p + 1;
        }
        TiXmlAttribute attribute;
        p = attribute.Parse(p, nullptr, kEncoding);
        if (!p || !*p || !attributes.insert(attribute.NameTStr()).second) return nullptr;
    }
    return nullptr;
}

}  // namespace

XmlNestingScan ScanXmlNesting(const char* text, int limit) {
    XmlNestingScan scan;
    // The end tags of the open elements, innermost last: the parser's recursion.
    std::vector<std::string> open;
    auto fail = [&scan]() {
        scan.failed = true;
        return scan;
    };
    const char* p = SkipWhiteSpace(text);
    if (!p) return fail();
    bool anyNode = false;
    while (p && *p) {
        const NodeKind kind = Identify(p);
        if (kind == NodeKind::None) break;
        anyNode = true;
        if (kind != NodeKind::Element) {
            p = SkipWhiteSpace(ParseLeaf(kind, p));
            continue;
        }
        // An element: its whole tree, level by level.
        for (;;) {
            // `p` is at the start tag of an element inside the open ones.
            if (static_cast<int>(open.size()) + 1 > scan.deepest) scan.deepest = static_cast<int>(open.size()) + 1;
            if (scan.deepest > limit) {
                scan.tooDeepAt = static_cast<size_t>(SkipWhiteSpace(p) - text);
                return scan;
            }
            std::string name;
            bool empty = false;
            p = ReadStartTag(p, name, empty);
            if (!p) return fail();
            if (!empty) open.push_back("</" + name);
            // The content of the innermost open element (TiXmlElement::ReadValue),
            // until a child element starts or the element ends.
            bool child = false;
            while (!open.empty() && !child) {
                const char* withWhiteSpace = p;
                p = SkipWhiteSpace(p);
                while (p && *p) {
                    if (*p != '<') {
                        TiXmlText node("");
                        p = node.Parse(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace, nullptr, kEncoding);
                    } else if (Starts(p, "</")) {
                        break;
                    } else {
                        const NodeKind inner = Identify(p);
                        if (inner == NodeKind::None) return fail();
                        if (inner == NodeKind::Element) {
                            child = true;
                            break;
                        }
                        p = ParseLeaf(inner, p);
                    }
                    withWhiteSpace = p;
                    p = SkipWhiteSpace(p);
                }
                if (child) break;
                // The end tag: "</name", blanks, ">".
                if (!p || !*p || !Starts(p, open.back().c_str())) return fail();
                p = SkipWhiteSpace(p + open.back().size());
                if (!p || *p != '>') return fail();
                ++p;
                open.pop_back();
            }
            if (!child) break;
        }
        p = SkipWhiteSpace(p);
    }
    if (!anyNode) return fail();
    return scan;
}

std::string PadXmlText(const std::string& text) {
    std::string padded(text.c_str());
    padded.append(kXmlTextPadding, '\0');
    return padded;
}

namespace {

// Row and column (from 1, in characters) of an offset, counted as TinyXML counts
// them: CR, LF and CR LF end a line.
XmlErrorLocation LocationOf(const std::string& text, size_t offset) {
    XmlErrorLocation where{1, 1};
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < offset && text[i + 1] == '\n') ++i;
            ++where.row;
            where.column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++where.column;
        }
    }
    return where;
}

}  // namespace

bool ParseXmlText(const std::string& text, TiXmlDocument& doc, std::string* error, XmlErrorLocation* where) {
    TiXmlBase::SetCondenseWhiteSpace(false);
    doc.Clear();
    if (where) *where = XmlErrorLocation();
    const std::string padded = PadXmlText(text);
    const XmlNestingScan scan = ScanXmlNesting(padded.c_str(), kMaxXmlNesting);
    if (scan.tooDeepAt != std::string::npos) {
        if (error) *error = "the file is nested too deeply";
        if (where) *where = LocationOf(padded, scan.tooDeepAt);
        return false;
    }
    doc.Parse(padded.c_str(), nullptr, kEncoding);
    if (doc.Error() || !doc.RootElement()) {
        if (error) {
            *error = doc.Error() ? std::string(doc.ErrorDesc()) + " (line " + std::to_string(doc.ErrorRow()) + ")"
                                 : std::string("no root element");
        }
        if (where && doc.Error()) *where = XmlErrorLocation{doc.ErrorRow(), doc.ErrorCol()};
        return false;
    }
    return true;
}

void ParseXmlPrefix(const std::string& text, TiXmlDocument& doc, int maxDepth) {
    doc.Clear();
    std::string padded = PadXmlText(text);
    for (;;) {
        const XmlNestingScan scan = ScanXmlNesting(padded.c_str(), maxDepth);
        if (scan.tooDeepAt == std::string::npos) break;
        // What the parser reads of the part before that element never goes
        // deeper; scanned again all the same.
        padded.resize(scan.tooDeepAt);
        padded.append(kXmlTextPadding, '\0');
    }
    doc.Parse(padded.c_str(), nullptr, kEncoding);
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
