/*
 * Holds the table of the editor's own lexer modules, found by language id or by name, and drives
 * the colouring and folding of a document range with one of them. LexDocumentRange moves the range
 * start back to its line start, colours from the style left just before it, then folds with the
 * same Accessor. FoldDocumentRange runs only the folding step. Both fold from the line before the
 * first touched line.
 */
#include "component/lexers/LexerModules.h"

#include <algorithm>

namespace lexers {
namespace {

// One description per keyword set, in set order; the cpp, cppnocase, js and java modules all share
// this list.
const std::vector<const char*> kCppKeywordDescriptions = {
    "Primary keywords and identifiers", "Secondary keywords and identifiers",
    "Documentation comment keywords", "Unused", "Global classes and typedefs"};
const std::vector<const char*> kHtmlKeywordDescriptions = {
    "HTML elements and attributes", "JavaScript keywords", "VBScript keywords",
    "Python keywords", "PHP keywords", "SGML and DTD keywords"};
const std::vector<const char*> kServerKeywordDescriptions = {"Server-Side Programming keywords"};

// Lexer numbers of the packaged component.
constexpr int kPackagedCpp = 3;
// Modules with a null colourise colour through these packaged lexers; the java, php and jsp
// entries carry -1 and colour with their own functions.
constexpr int kPackagedHtml = 4;
constexpr int kPackagedXml = 5;
constexpr int kPackagedCppNoCase = 35;

}  // namespace

const std::vector<LexerModule>& AllLexerModules() {
    // A function-local static is built once, on the first call, so the pointers that
    // FindLexerModule returns stay valid for the rest of the program.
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
    // A linear scan where the first match wins; each id in the table is distinct.
    for (const LexerModule& m : AllLexerModules())
        if (m.languageId == languageId) return &m;
    return nullptr;
}

const LexerModule* FindLexerModule(const std::string& name) {
    // Exact, case-sensitive comparison of the name against each module's name.
    for (const LexerModule& m : AllLexerModules())
        if (name == m.name) return &m;
    return nullptr;
}

namespace {

// Gives the style of the character just before pos, or 0 at the document start; LexDocumentRange
// passes it to the colouriser as its initial style.
int StyleBefore(DocumentSource& doc, int pos) {
    if (pos <= 0) return 0;
    char c;
    unsigned char s;
    doc.Read(pos - 1, 1, &c, &s);
    return s;
}

}  // namespace

namespace {

// Folds the lines covering [start, end) from the line before start's.
void FoldWith(const LexerModule& module, DocumentSource& doc, KeywordSets& keywords, Accessor& styler, int start,
              int end) {
    const int line = doc.LineFromPosition(std::max(0, start));
    const int foldStart = doc.LineStart(std::max(0, line - 1));
    if (end < foldStart) return;
    module.fold(foldStart, end - foldStart, styler.StyleAt(foldStart - 1), keywords, styler);
}

}  // namespace

void FoldDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                       KeywordSets& keywords, int start, int end) {
    if (!module.fold) return;
    end = std::min(end, doc.Length());
    Accessor styler(doc, props, end + 1);
    FoldWith(module, doc, keywords, styler, start, end);
}

void LexDocumentRange(const LexerModule& module, DocumentSource& doc, const PropertySet& props,
                      KeywordSets& keywords, int start, int end) {
    const int length = doc.Length();
    end = std::min(end, length);
    // Colouring starts on a line boundary, so the colouriser never begins partway through a token
    // on that line.
    start = doc.LineStart(doc.LineFromPosition(std::max(0, start)));
    // One accessor for both: the folder reads the styles just made from memory.
    Accessor styler(doc, props, end + 1);
    // When there is no colourise function or the range is empty, colouring is skipped, but folding
    // still runs below.
    if (module.colourise && end > start) {
        module.colourise(start, end - start, StyleBefore(doc, start), keywords, styler);
        styler.Flush();
    }
    if (module.fold) FoldWith(module, doc, keywords, styler, start, end);
}

}  // namespace lexers
