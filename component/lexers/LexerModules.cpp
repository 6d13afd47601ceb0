#include "component/lexers/LexerModules.h"

#include <algorithm>

namespace lexers {
namespace {

const std::vector<const char*> kCppKeywordDescriptions = {
    "Primary keywords and identifiers", "Secondary keywords and identifiers",
    "Documentation comment keywords", "Unused", "Global classes and typedefs"};
const std::vector<const char*> kHtmlKeywordDescriptions = {
    "HTML elements and attributes", "JavaScript keywords", "VBScript keywords",
    "Python keywords", "PHP keywords", "SGML and DTD keywords"};
const std::vector<const char*> kServerKeywordDescriptions = {"Server-Side Programming keywords"};

// Lexer numbers of the packaged component.
constexpr int kPackagedCpp = 3;
constexpr int kPackagedHtml = 4;
constexpr int kPackagedXml = 5;
constexpr int kPackagedCppNoCase = 35;

}  // namespace

const std::vector<LexerModule>& AllLexerModules() {
    static const std::vector<LexerModule> modules = {
        {3, "cpp", kPackagedCpp, nullptr, FoldCFamily, kCppKeywordDescriptions, 5, {"fold"}},
        {35, "cppnocase", kPackagedCppNoCase, nullptr, FoldCFamily, kCppKeywordDescriptions, 5, {"fold"}},
        {90, "js", kPackagedCpp, nullptr, FoldCFamily, kCppKeywordDescriptions, 5, {"fold"}},
        {4, "hypertext", kPackagedHtml, nullptr, FoldHypertext, kHtmlKeywordDescriptions, 8, {"fold.html"}},
        {5, "xml", kPackagedXml, nullptr, FoldXml, kHtmlKeywordDescriptions, 8, {"fold.html"}},
        {89, "java", -1, ColouriseJava, FoldJava, kCppKeywordDescriptions, 5, {}},
        {30, "php", -1, ColourisePhpJsp, FoldPhpJsp, kServerKeywordDescriptions, 8, {}},
        {91, "jsp", -1, ColourisePhpJsp, FoldPhpJsp, kServerKeywordDescriptions, 8, {}},
    };
    return modules;
}

const LexerModule* FindLexerModule(int languageId) {
    for (const LexerModule& m : AllLexerModules())
        if (m.languageId == languageId) return &m;
    return nullptr;
}

const LexerModule* FindLexerModule(const std::string& name) {
    for (const LexerModule& m : AllLexerModules())
        if (name == m.name) return &m;
    return nullptr;
}

namespace {

int StyleBefore(DocumentSource& doc, int pos) {
    if (pos <= 0) return 0;
    char c;
    unsigned char s;
    doc.Read(pos - 1, 1, &c, &s);
    return s;
}

}  // namespace

void FoldDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                       KeywordSets& keywords, int start, int end) {
    if (!module.fold) return;
    const int length = doc.Length();
    end = std::min(end, length);
    const int line = doc.LineFromPosition(std::max(0, start));
    const int foldStart = doc.LineStart(std::max(0, line - 1));
    if (end < foldStart) return;
    Accessor styler(doc, props, end + 1);
    module.fold(foldStart, end - foldStart, StyleBefore(doc, foldStart), keywords, styler);
}

void LexDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                      KeywordSets& keywords, int start, int end) {
    const int length = doc.Length();
    end = std::min(end, length);
    start = doc.LineStart(doc.LineFromPosition(std::max(0, start)));
    if (module.colourise && end > start) {
        Accessor styler(doc, props, end + 1);
        module.colourise(start, end - start, StyleBefore(doc, start), keywords, styler);
    }
    FoldDocumentRange(module, doc, props, keywords, start, end);
}

}  // namespace lexers
