/*
 * Builds TinyXML documents from the lexer settings, one for custom styles and one for snippets.
 * Each builder fills a fresh document, which is either turned into text with no byte-order mark or
 * saved over the existing file with the mark that file had. The Save*File functions use the global
 * settings and user folder and show a failure in a message box. The langdata functions take
 * settings and path and only return the reason.
 */
#include "core/LanguageFileWriters.h"

#include "core/LanguageFiles.h"
#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/SnippetText.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "platform/FileNames.h"

#include <tinyxml.h>

namespace langdata {

namespace {

constexpr const char* kDefaultFace = "Courier New";
constexpr int kDefaultSize = 11;

const char* Flag(bool on) { return on ? "1" : "0"; }

void BuildCustomStyles(const CAppSettings& settings, TiXmlDocument& doc)
{
    // TinyXML owns nodes linked with LinkEndChild, so these raw elements are freed with the
    // document.
    auto* root = new TiXmlElement("LexerStyles");
    root->SetAttribute("version", CStringToUtf8(GetSettingsVersion()));
    doc.LinkEndChild(root);
    for (int lid = 0; lid < kLanguageCount; ++lid) {
        const ScintillaLexer& lexer = settings.lexers[lid];
        // Only loaded lexers that the user customised or hid are written; the others come from the
        // shipped style file.
        if (!lexer.loaded || !(lexer.customized || !lexer.shown))
            continue;
        auto* entry = new TiXmlElement("LexerType");
        // A lexer with a negative id of its own is written under its array index.
        entry->SetAttribute("lid", lexer.lexerId >= 0 ? lexer.lexerId : lid);
        entry->SetAttribute("sb", lexer.styleBits);
        entry->SetAttribute("mm", Flag(lexer.shown));
        entry->SetAttribute("customized", Flag(lexer.customized));
        entry->SetAttribute("aa", Flag(lexer.aa));
        wxString extensions;
        for (const wxString& extension : lexer.extensions)
            extensions += extension + " ";
        entry->SetAttribute("ext", CStringToUtf8(extensions));
        entry->SetAttribute("n", CStringToUtf8(lexer.name));
        // Only styles marked defined are written, with their slot index as sid.
        for (int sid = 0; sid < kStylesPerLanguage; ++sid) {
            const LexerStyle& style = lexer.styles[sid];
            if (!style.defined)
                continue;
            auto* item = new TiXmlElement("WordsStyle");
            item->SetAttribute("n", style.nameUtf8);
            item->SetAttribute("sid", sid);
            item->SetAttribute("fc", ColorToHtmlHex(style.foreColor));
            item->SetAttribute("bc", ColorToHtmlHex(style.backColor));
            item->SetAttribute("b", Flag(style.bold));
            item->SetAttribute("i", Flag(style.italic));
            item->SetAttribute("u", Flag(style.underline));
            // Face and size are written only when they differ from kDefaultFace and kDefaultSize.
            if (style.fontFace != kDefaultFace)
                item->SetAttribute("ff", style.fontFace);
            if (style.fontSize != kDefaultSize)
                item->SetAttribute("fs", style.fontSize);
            entry->LinkEndChild(item);
        }
        root->LinkEndChild(entry);
    }
}

void BuildSnippets(const CAppSettings& settings, TiXmlDocument& doc)
{
    auto* root = new TiXmlElement("Snippets");
    root->SetAttribute("version", CStringToUtf8(GetSettingsVersion()));
    // The root records the text form, which the reader hands to DecodeSnippetText through
    // SnippetTextFormOf.
    MarkSnippetTextForm(*root);
    doc.LinkEndChild(root);
    for (int lid = 0; lid < kLanguageCount; ++lid) {
        const ScintillaLexer& lexer = settings.lexers[lid];
        // Languages without snippets get no Lexer element, and here lid is always the array index.
        if (lexer.snippets.empty())
            continue;
        auto* entry = new TiXmlElement("Lexer");
        entry->SetAttribute("lid", lid);
        for (const auto& snippet : lexer.snippets) {
            // Null entries in the list are skipped.
            if (!snippet)
                continue;
            auto* item = new TiXmlElement("Snippet");
            item->SetAttribute("name", CStringToUtf8(snippet->name));
            item->SetAttribute("abbr", CStringToUtf8(snippet->abbreviation));
            auto* text = new TiXmlText(EncodeSnippetText(snippet->text));
            // CDATA keeps the encoded text as it is, with no entity escaping.
            text->SetCDATA(true);
            item->LinkEndChild(text);
            entry->LinkEndChild(item);
        }
        root->LinkEndChild(entry);
    }
}

// Both files: no declaration, CR LF line ends, the old file's byte-order mark.
app::XmlWriteOptions FileFormat(bool bom) { return app::XmlWriteOptions{false, true, bom}; }

// Learns whether the old file had a byte-order mark; a file that cannot be parsed
// is kept aside so that the new one does not silently replace it.
bool OldFileHadBom(const wxString& path)
{
    TiXmlDocument old;
    bool bom = false;
    // A missing or unparsable file leaves bom false, so the new file gets no mark.
    app::LoadXmlFile(CStringToUtf8(path), old, nullptr, &bom);
    return bom;
}

bool Write(const wxString& path, const TiXmlDocument& doc, wxString* error)
{
    // The old file is read before the save replaces it.
    bool bom = OldFileHadBom(path);
    std::string why;
    if (app::SaveXmlFile(CStringToUtf8(path), doc, &why, FileFormat(bom)))
        return true;
    if (error)
        *error = Utf8ToCString(why.c_str());
    return false;
}

}  // namespace

std::string CustomStylesText(const CAppSettings& settings)
{
    TiXmlDocument doc;
    BuildCustomStyles(settings, doc);
    return app::XmlToText(doc, FileFormat(false));
}

std::string SnippetsText(const CAppSettings& settings)
{
    TiXmlDocument doc;
    BuildSnippets(settings, doc);
    return app::XmlToText(doc, FileFormat(false));
}

bool SaveCustomStylesTo(const CAppSettings& settings, const wxString& path, wxString* error)
{
    TiXmlDocument doc;
    BuildCustomStyles(settings, doc);
    return Write(path, doc, error);
}

bool SaveSnippetsTo(const CAppSettings& settings, const wxString& path, wxString* error)
{
    TiXmlDocument doc;
    BuildSnippets(settings, doc);
    return Write(path, doc, error);
}

wxString CustomStyleFilePath()
{
    // With false the folder is only located, not created.
    return GetAppDataFolder(false) + "/" + kCustomStyleFileName;
}

}  // namespace langdata

namespace {

// Returns false so the save functions can return its result directly.
bool ReportFailure(const wxString& what, const wxString& path, const wxString& why)
{
    GetMessageBox().Report(wxString::Format("The %s could not be saved to \"%s\".\n%s", what, platform::DisplayPath(path), why),
                           wxICON_ERROR);
    return false;
}

}  // namespace

bool SaveCustomStyleFile()
{
    // Creates the user folder first so the save has somewhere to write.
    GetAppDataFolder(true);
    wxString path = langdata::CustomStyleFilePath();
    wxString why;
    if (langdata::SaveCustomStylesTo(*GetAppSettings(), path, &why))
        return true;
    return ReportFailure("highlight settings", path, why);
}

bool SaveUserSnippetFile()
{
    GetAppDataFolder(true);
    wxString path = langdata::UserSnippetFilePath();
    wxString why;
    if (langdata::SaveSnippetsTo(*GetAppSettings(), path, &why))
        return true;
    return ReportFailure("snippets", path, why);
}
