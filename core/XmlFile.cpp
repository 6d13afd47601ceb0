#include "core/XmlFile.h"

#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <unordered_set>
#include <vector>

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

// The nodes that hold no elements, read by TinyXML itself. One of each serves
// the whole scan, so their strings keep their room from node to node.
struct LeafReader {
    TiXmlDeclaration declaration;
    TiXmlComment comment;
    TiXmlText cdata{""};
    TiXmlText text{""};
    TiXmlUnknown unknown;
    TiXmlAttribute attribute;
    std::string name;
    std::unordered_set<std::string> attributes;  // of the element being read
    bool tooManyAttributes = false;              // the last start tag had more than kMaxXmlAttributes

    LeafReader() { cdata.SetCDATA(true); }

    // Where the parser goes on after the node at `p`.
    const char* Leaf(NodeKind kind, const char* p) {
        switch (kind) {
        case NodeKind::Declaration: return declaration.Parse(p, nullptr, kEncoding);
        case NodeKind::Comment: return comment.Parse(p, nullptr, kEncoding);
        case NodeKind::CData: return cdata.Parse(p, nullptr, kEncoding);
        default: return unknown.Parse(p, nullptr, kEncoding);
        }
    }

    const char* Text(const char* p) {
        text.SetCDATA(false);
        return text.Parse(p, nullptr, kEncoding);
    }

    // Reads an element's start tag at `p` (TiXmlElement::Parse up to its content)
    // into `name`. Returns where the parser goes on (null on an error); `empty`
    // tells a tag closed by "/>".
    const char* StartTag(const char* p, bool& empty) {
        p = SkipWhiteSpace(p);
        if (!p || !*p || *p != '<') return nullptr;
        p = TinyXmlLexer::ReadName(SkipWhiteSpace(p + 1), &name, kEncoding);
        if (!p || !*p) return nullptr;
        attributes.clear();
        tooManyAttributes = false;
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
            if (attributes.size() >= static_cast<size_t>(kMaxXmlAttributes)) {
                tooManyAttributes = true;
                return nullptr;
            }
            p = attribute.Parse(p, nullptr, kEncoding);
            // A name given twice is an error, as for TinyXML.
            if (!p || !*p || !attributes.insert(attribute.NameTStr()).second)
                return nullptr;
        }
        return nullptr;
    }
};

}  // namespace

XmlNestingScan ScanXmlNesting(const char* text, int limit, int elementLimit) {
    XmlNestingScan scan;
    int elements = 0;
    // The end tags of the open elements, innermost last: the parser's recursion.
    std::vector<std::string> open;
    auto fail = [&scan]() {
        scan.failed = true;
        return scan;
    };
    LeafReader reader;
    const char* p = SkipWhiteSpace(text);
    if (!p) return fail();
    bool anyNode = false;
    while (p && *p) {
        const NodeKind kind = Identify(p);
        if (kind == NodeKind::None) break;
        anyNode = true;
        if (kind != NodeKind::Element) {
            p = SkipWhiteSpace(reader.Leaf(kind, p));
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
            if (elementLimit >= 0 && elements >= elementLimit) {
                scan.tooManyElementsAt = static_cast<size_t>(SkipWhiteSpace(p) - text);
                return scan;
            }
            ++elements;
            bool empty = false;
            const char* start = SkipWhiteSpace(p);
            p = reader.StartTag(p, empty);
            if (reader.tooManyAttributes) {
                scan.tooManyAttributesAt = static_cast<size_t>(start - text);
                return scan;
            }
            if (!p) return fail();
            if (!empty) open.push_back("</" + reader.name);
            // The content of the innermost open element (TiXmlElement::ReadValue),
            // until a child element starts or the element ends.
            bool child = false;
            while (!open.empty() && !child) {
                const char* withWhiteSpace = p;
                p = SkipWhiteSpace(p);
                while (p && *p) {
                    if (*p != '<') {
                        p = reader.Text(TiXmlBase::IsWhiteSpaceCondensed() ? p : withWhiteSpace);
                    } else if (Starts(p, "</")) {
                        break;
                    } else {
                        const NodeKind inner = Identify(p);
                        if (inner == NodeKind::None) return fail();
                        if (inner == NodeKind::Element) {
                            child = true;
                            break;
                        }
                        p = reader.Leaf(inner, p);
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
    // Written only when it differs: the shipped styles are parsed on a thread of
    // their own while the program starts.
    if (TiXmlBase::IsWhiteSpaceCondensed())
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
    if (scan.tooManyAttributesAt != std::string::npos) {
        if (error) *error = "an element has too many attributes";
        if (where) *where = LocationOf(padded, scan.tooManyAttributesAt);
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

void ParseXmlPrefix(const std::string& text, TiXmlDocument& doc, int maxDepth, int maxElements, bool* elementsLeftOut) {
    doc.Clear();
    if (elementsLeftOut) *elementsLeftOut = false;
    std::string padded = PadXmlText(text);
    for (;;) {
        const XmlNestingScan scan = ScanXmlNesting(padded.c_str(), maxDepth, maxElements);
        const size_t cut = std::min({scan.tooDeepAt, scan.tooManyAttributesAt, scan.tooManyElementsAt});
        if (cut == std::string::npos) break;
        if (cut == scan.tooManyElementsAt && elementsLeftOut) *elementsLeftOut = true;
        // What the parser reads of the part before that element never goes
        // deeper; scanned again all the same.
        padded.resize(cut);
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
