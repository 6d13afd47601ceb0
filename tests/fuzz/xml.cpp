// XML text as every XML file of the editor is read (the common loader), and the
// nesting scan that keeps TinyXML's recursion shallow checked against TinyXML
// itself: the scan must find the depth TinyXML reaches and the errors it reports.
#include "core/XmlFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Elements only, as the scan counts them; iterative, so a deep tree cannot hurt.
int TreeDepth(const TiXmlNode& top)
{
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> stack{{&top, 0}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            const int level = depth + (child->ToElement() ? 1 : 0);
            deepest = std::max(deepest, level);
            stack.push_back({child, level});
        }
    }
    return deepest;
}

int CountElements(const TiXmlNode& node)
{
    int n = 0;
    for (const TiXmlElement* e = node.FirstChildElement(); e; e = e->NextSiblingElement()) n += 1 + CountElements(*e);
    return n;
}

// Deep enough for every shape of markup, shallow enough for TinyXML's recursion.
constexpr int kCompareLimit = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text = fuzz::Bytes(data, size);

    TiXmlDocument doc;
    std::string error;
    app::XmlErrorLocation where;
    if (app::ParseXmlText(text, doc, &error, &where)) {
        FUZZ_CHECK(doc.RootElement() != nullptr);
        FUZZ_CHECK(TreeDepth(doc) <= app::kMaxXmlNesting);
        app::XmlToText(doc);
    } else {
        FUZZ_CHECK(!error.empty());
    }

    TiXmlDocument prefix;
    app::ParseXmlPrefix(text, prefix, 40);
    FUZZ_CHECK(TreeDepth(prefix) <= 40);
    // With a bound on elements: no more than the bound, and all of them when
    // none was left out.
    TiXmlDocument bounded;
    bool leftOut = false;
    app::ParseXmlPrefix(text, bounded, 40, 5, &leftOut);
    FUZZ_CHECK(CountElements(bounded) <= 5);
    if (!leftOut) FUZZ_CHECK(CountElements(bounded) == CountElements(prefix));

    // The scan against the parser it stands in for.
    const std::string padded = app::PadXmlText(text);
    const app::XmlNestingScan scan = app::ScanXmlNesting(padded.c_str(), kCompareLimit);
    if (scan.tooDeepAt == std::string::npos && scan.tooManyAttributesAt == std::string::npos) {
        TiXmlDocument plain;
        plain.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
        FUZZ_CHECK(TreeDepth(plain) == scan.deepest);
        FUZZ_CHECK(plain.Error() == scan.failed);
    }
    return 0;
}
