/*
 * Reads the shipped and user language files into the per-language ScintillaLexer array: styles,
 * snippets and keywords. A shipped file that is missing or malformed is skipped without a message.
 * A broken user file is kept aside by app::LoadXmlFile and reported with the parser's row and
 * column. Entries are walked as sibling elements, and each numeric or colour attribute is parsed
 * strictly, so a bad value skips its entry or leaves the field as it was. ShippedStylesLoad reads
 * the shipped style and keyword files on its own thread, and Wait must return before those lexers
 * are used.
 */
#include "core/LanguageFiles.h"

#include "core/MessageBoxes.h"
#include "core/Paths.h"
#include "core/SnippetText.h"
#include "core/TextConvert.h"
#include "core/XmlFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileNames.h"

#include <wx/msgdlg.h>
#include <wx/stc/stc.h>

#include <tinyxml.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace langdata {

const char* const kStyleFileName = "style.xml";
const char* const kCustomStyleFileName = "custom_style.xml";
const char* const kSnippetFileName = "snippet.xml";
const char* const kKeywordsFileName = "keywords.xml";

namespace {

LanguageFileReporter& Reporter()
{
    // Built on first use; while it holds no function, Report uses the message box.
    static LanguageFileReporter reporter;
    return reporter;
}

void Report(const wxString& message)
{
    // A reporter set by SetLanguageFileReporter takes every message instead of the message box.
    if (Reporter()) {
        Reporter()(message);
        return;
    }
    GetMessageBox().Report(message, wxICON_ERROR);
}

std::string ToPath(const wxString& path) { return CStringToUtf8(path); }

// Reads a shipped file: a broken one is ignored (it is ours, and the program
// folder is not the user's to have files renamed in).
bool LoadShippedXml(const wxString& path, TiXmlDocument& doc)
{
    std::string bytes;
    // A missing file is never opened; either failure returns false with no message.
    if (!wxFileExists(path) || !platform::ReadWholeFile(ToPath(path), bytes))
        return false;
    return app::ParseXmlText(bytes, doc);
}

// Where the parser stopped in a kept-aside file, counted from 1, for the message.
void ParseErrorPosition(const wxString& keptPath, wxString& description, int& row, int& column)
{
    std::string bytes;
    row = column = 0;
    // When the kept file cannot be read, row and column stay 0 and the description is the one from
    // the load.
    if (!platform::ReadWholeFile(ToPath(keptPath), bytes))
        return;
    TiXmlDocument doc;
    std::string why;
    app::XmlErrorLocation where;
    // If the kept copy parses now, description and position are left as they are.
    if (app::ParseXmlText(bytes, doc, &why, &where))
        return;
    if (doc.Error())
        description = Utf8ToCString(doc.ErrorDesc());
    else if (where.row > 0)
        description = Utf8ToCString(why.c_str());
    else
        description = "No root element.";
    row = where.row;
    column = where.column;
}

// The user's file `path` could not be parsed and was kept as `keptAs`.
void ReportUnreadableUserFile(const wxString& what, const wxString& path, const wxString& keptAs,
                              const std::string& loadError, const wxString& fallback)
{
    wxString description = Utf8ToCString(loadError.c_str());
    int row = 0, column = 0;
    ParseErrorPosition(keptAs, description, row, column);
    wxString message = wxString::Format("Error occurs while loading %s.\nDescription: %s\nLocation: %s\nline%d, col %d",
                                        what, description, platform::DisplayPath(path), row, column);
    // keptAs may not exist when keeping the file aside failed; the message then gives only the
    // fallback.
    if (wxFileExists(keptAs))
        message += wxString::Format("\n\nThe file was kept as \"%s\"; %s", platform::DisplayPath(keptAs), fallback);
    else
        message += wxString::Format("\n\n%s", fallback);
    Report(message);
}

// Loads a file of the user's folder; false when it is missing or unreadable (then
// kept aside and reported).
bool LoadUserXml(const wxString& path, TiXmlDocument& doc, const wxString& what, const wxString& fallback)
{
    std::string error, keptAs;
    // Missing is not an error: the caller falls back without a message.
    switch (app::LoadXmlFile(ToPath(path), doc, &error, nullptr, &keptAs)) {
    case app::XmlLoadResult::Loaded: return true;
    case app::XmlLoadResult::Missing: return false;
    case app::XmlLoadResult::Unreadable: break;
    }
    ReportUnreadableUserFile(what, path, Utf8ToCString(keptAs.c_str()), error, fallback);
    return false;
}

// Only exactly "1" is on; "true" or " 1" are off.
bool IsOn(const char* text) { return text && std::strcmp(text, "1") == 0; }

void ReadStyle(const TiXmlElement& entry, LexerStyle& style)
{
    // Reset first, so attributes missing from this entry do not keep values from an earlier read;
    // the three flags are always rewritten.
    style.Reset();
    wxColour colour;
    if (ParseHtmlColour(entry.Attribute("fc"), colour))
        style.foreColor = colour;
    if (ParseHtmlColour(entry.Attribute("bc"), colour))
        style.backColor = colour;
    int size = 0;
    if (ParseDecimal(entry.Attribute("fs"), size))
        style.fontSize = std::clamp(size, kMinStyleFontSize, kMaxStyleFontSize);
    if (const char* face = entry.Attribute("ff"))
        style.fontFace = face;
    if (const char* name = entry.Attribute("n")) {
        style.nameUtf8 = name;
        style.name = Utf8ToCString(name);
    }
    style.bold = IsOn(entry.Attribute("b"));
    style.italic = IsOn(entry.Attribute("i"));
    style.underline = IsOn(entry.Attribute("u"));
    style.defined = true;
}

void ReadLanguage(const TiXmlElement& entry, int lid, ScintillaLexer& lexer)
{
    // lid has already been matched to this lexer by LoadLexerStylesInto.
    lexer.lexerId = lid;
    lexer.loaded = true;
    // Each attribute is applied only when present, so a custom entry changes just what it names
    // over the shipped values.
    if (const char* mm = entry.Attribute("mm"))
        lexer.shown = IsOn(mm);
    if (const char* aa = entry.Attribute("aa"))
        lexer.aa = IsOn(aa);
    if (const char* customized = entry.Attribute("customized"))
        lexer.customized = IsOn(customized);
    if (const char* name = entry.Attribute("n"))
        lexer.name = Utf8ToCString(name);
    int bits = 0;
    if (ParseDecimal(entry.Attribute("sb"), bits))
        lexer.styleBits = bits;
    if (const char* tp = entry.Attribute("tp"))
        lexer.ctagsLanguage = Utf8ToCString(tp);
    if (const char* ext = entry.Attribute("ext")) {
        // The writer ends the list with a blank; empty pieces carry nothing.
        lexer.extensions.clear();
        wxString list = Utf8ToCString(ext);
        // Example: "cpp h " splits into "cpp", "h" and "", and the empty piece is dropped; escape
        // '\0' means no character escapes a separator.
        for (const wxString& piece : wxSplit(list, ' ', '\0')) {
            wxString extension = piece;
            extension.Trim(true).Trim(false);
            if (!extension.empty())
                lexer.extensions.push_back(extension);
        }
    }
    for (const TiXmlElement* style = entry.FirstChildElement("WordsStyle"); style;
         style = style->NextSiblingElement()) {
        int sid = -1;
        // A sid that is not a number or lies outside 0 to kStylesPerLanguage-1 skips only that
        // style.
        if (!ParseDecimal(style->Attribute("sid"), sid) || sid < 0 || sid >= kStylesPerLanguage)
            continue;
        ReadStyle(*style, lexer.styles[sid]);
    }
}

// First, then every following sibling element whatever its name (the files' walk).
const TiXmlElement* NextEntry(const TiXmlElement* entry) { return entry->NextSiblingElement(); }

bool NameLess(const std::unique_ptr<Snippet>& a, const std::unique_ptr<Snippet>& b)
{
    // Case-insensitive, so "abc" and "Abc" compare equal and stable_sort keeps their file order.
    return a->name.CmpNoCase(b->name) < 0;
}

void ReadSnippets(CAppSettings& settings, const TiXmlElement& root)
{
    SnippetTextForm form = SnippetTextFormOf(root);
    // Marks the languages that had a Lexer element, so only their lists are sorted.
    std::bitset<kLanguageCount> touched;
    for (const TiXmlElement* entry = root.FirstChildElement("Lexer"); entry; entry = NextEntry(entry)) {
        int lid = -1;
        // An invalid lid skips the whole Lexer element.
        if (!ParseDecimal(entry->Attribute("lid"), lid) || !IsValidLanguageId(lid))
            continue;
        ScintillaLexer& lexer = settings.lexers[lid];
        for (const TiXmlElement* item = entry->FirstChildElement("Snippet"); item; item = NextEntry(item)) {
            const char* name = item->Attribute("name");
            const TiXmlNode* first = item->FirstChild();
            const TiXmlText* text = first ? first->ToText() : nullptr;
            // A Snippet needs a name and a text node as its first child; an empty element or one
            // starting with another node is skipped.
            if (!name || !text)
                continue;
            auto snippet = std::make_unique<Snippet>();
            snippet->name = Utf8ToCString(name);
            const char* abbr = item->Attribute("abbr");
            // Without abbr the name serves as the abbreviation.
            snippet->abbreviation = abbr ? Utf8ToCString(abbr) : snippet->name;
            snippet->text = DecodeSnippetText(text->ValueStr(), form);
            // Appended to what the lexer already holds; the list is not cleared first.
            lexer.snippets.push_back(std::move(snippet));
        }
        // Set even when no Snippet of the element was usable.
        touched.set(lid);
    }
    for (int lid = 0; lid < kLanguageCount; ++lid) {
        if (touched.test(lid)) {
            auto& snippets = settings.lexers[lid].snippets;
            // Sorting after every entry is read also merges two Lexer elements with the same lid
            // into one order.
            std::stable_sort(snippets.begin(), snippets.end(), NameLess);
        }
    }
}

}  // namespace

wxString UserSnippetFilePath()
{
    // The user's snippet file has this fixed name, different from the shipped kSnippetFileName.
    return GetAppDataFolder(false) + "/snippet2.5.2.xml";
}

void SetLanguageFileReporter(LanguageFileReporter reporter)
{
    Reporter() = std::move(reporter);
}

bool ParseDecimal(const char* text, int& value)
{
    if (!text)
        return false;
    // Whitespace is allowed before and after; an empty or blank string is not a number.
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (!*text)
        return false;
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    // end == text catches "abc"; ERANGE and the range test reject values that do not fit an int,
    // such as "3000000000" with a 64-bit long.
    if (end == text || errno == ERANGE || number < INT32_MIN || number > INT32_MAX)
        return false;
    while (std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // Anything but whitespace after the digits, as in "12px", rejects the whole value.
    if (*end)
        return false;
    value = static_cast<int>(number);
    return true;
}

bool ParseHtmlColour(const char* text, wxColour& colour)
{
    // "#" and up to six hexadecimal digits, read as 0xRRGGBB.
    if (!text || text[0] != '#')
        return false;
    size_t digits = 0;
    unsigned long rgb = 0;
    for (const char* p = text + 1; *p; ++p) {
        // Example: "#FF8000" gives rgb 0xFF8000, so red 255, green 128, blue 0. Fewer digits fill
        // from the low end: "#80" gives 0x000080, blue 128. A seventh digit or a non-hex character
        // rejects the value.
        if (!std::isxdigit(static_cast<unsigned char>(*p)) || ++digits > 6)
            return false;
        rgb = rgb * 16 + (std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (std::tolower(*p) - 'a' + 10));
    }
    // "#" alone is not a colour.
    if (digits == 0)
        return false;
    colour.Set((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
}

void LoadLexerStylesFrom(CAppSettings& settings, const wxString& path, bool customFile, ScintillaLexer* target)
{
    LoadLexerStylesInto(settings.lexers, path, customFile, target);
}

void LoadLexerStylesInto(std::array<ScintillaLexer, kLanguageCount>& lexers, const wxString& path, bool customFile,
                         ScintillaLexer* target)
{
    TiXmlDocument doc;
    // A broken user file is kept aside and reported; a broken shipped file is skipped without a
    // message.
    bool loaded = customFile
        ? LoadUserXml(path, doc, "styles", "the default styles are used.")
        : LoadShippedXml(path, doc);
    if (!loaded)
        return;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "LexerStyles")
        return;

    // A user entry applies once per language. Whether the shipped file shows the
    // language does not matter: the user may have switched it on.
    std::bitset<kLanguageCount> fromUser;
    for (const TiXmlElement* entry = root->FirstChildElement("LexerType"); entry; entry = NextEntry(entry)) {
        int lid = -1;
        if (!ParseDecimal(entry->Attribute("lid"), lid))
            continue;
        ScintillaLexer* lexer = nullptr;
        if (target) {
            // With a target, only the entry whose lid equals target->lexerId is read, into target,
            // and the loop ends after it; that lid need not be a valid array index.
            if (lid != target->lexerId)
                continue;
            lexer = target;
        } else {
            if (!IsValidLanguageId(lid))
                continue;
            lexer = &lexers[lid];
        }
        // In the custom file the first entry per language wins; in the shipped file a later entry
        // with the same lid reads over an earlier one.
        if (customFile && IsValidLanguageId(lid)) {
            if (fromUser.test(lid))
                continue;
            fromUser.set(lid);
        }
        ReadLanguage(*entry, lid, *lexer);
        if (target)
            break;
    }
}

ShippedStylesLoad::ShippedStylesLoad(CAppSettings& settings)
{
    // The parser's whitespace switch is global: set here, before the thread
    // starts, so that no parse on either thread writes it while the other reads.
    TiXmlBase::SetCondenseWhiteSpace(false);
    const wxString folder = GetProgramFolder();
    const wxString styles = folder + kStyleFileName;
    const wxString keywords = folder + kKeywordsFileName;
    // The thread reaches settings through this pointer, so Wait or the destructor must run before
    // settings is read or goes away.
    CAppSettings* target = &settings;
    // The paths are copied into the lambda; only settings is shared with the caller.
    m_thread = std::thread([target, styles, keywords] {
        // Styles are read before keywords, both from shipped files, so this thread shows no
        // messages.
        LoadLexerStylesInto(target->lexers, styles, false, nullptr);
        LoadKeywordsFrom(*target, keywords);
    });
}

ShippedStylesLoad::~ShippedStylesLoad()
{
    Wait();
}

void ShippedStylesLoad::Wait()
{
    // joinable is false after the first join, so Wait may be called more than once and the
    // destructor after it.
    if (m_thread.joinable())
        m_thread.join();
}

void LoadSnippetsFrom(CAppSettings& settings, const wxString& userPath, const wxString& shippedPath, bool defaults)
{
    TiXmlDocument doc;
    bool loaded = false;
    // With defaults set, the user file is not read even when it exists.
    if (!defaults)
        loaded = LoadUserXml(userPath, doc, "snippets", "the default snippets are used.");
    // A missing or broken user file falls back to the shipped file.
    if (!loaded)
        loaded = LoadShippedXml(shippedPath, doc);
    if (!loaded)
        return;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "Snippets")
        return;
    // ReadSnippets appends to each lexer's existing list.
    ReadSnippets(settings, *root);
}

void LoadKeywordsFrom(CAppSettings& settings, const wxString& path)
{
    TiXmlDocument doc;
    if (!LoadShippedXml(path, doc))
        return;
    const TiXmlElement* root = doc.RootElement();
    if (!root || root->ValueStr() != "keywords")
        return;
    for (const TiXmlElement* entry = root->FirstChildElement("Lang"); entry; entry = NextEntry(entry)) {
        int id = -1;
        if (!ParseDecimal(entry->Attribute("id"), id) || !IsValidLanguageId(id))
            continue;
        ScintillaLexer& lexer = settings.lexers[id];
        // The comment markers are overwritten only when present.
        if (const char* cl = entry->Attribute("cl"))
            lexer.lineComment = Utf8ToCString(cl);
        if (const char* cs = entry->Attribute("cs"))
            lexer.blockCommentStart = Utf8ToCString(cs);
        if (const char* ce = entry->Attribute("ce"))
            lexer.blockCommentEnd = Utf8ToCString(ce);
        for (const TiXmlElement* list = entry->FirstChildElement("wordlist"); list; list = NextEntry(list)) {
            KeywordList keywords;
            // Without an index attribute the list keeps KeywordList's default index.
            if (const char* indexText = list->Attribute("index")) {
                int index = -1;
                // The component has keyword sets 0 to wxSTC_KEYWORDSET_MAX.
                if (!ParseDecimal(indexText, index) || index < -1 || index > wxSTC_KEYWORDSET_MAX)
                    continue;
                // -1 is accepted besides 0 to wxSTC_KEYWORDSET_MAX; a list whose index is out of
                // range or not a number is skipped.
                keywords.index = index;
            }
            if (const char* words = list->GetText())
                keywords.words = Utf8ToCString(words);
            if (const char* desc = list->Attribute("desc"))
                keywords.description = Utf8ToCString(desc);
            // Lists are appended in file order.
            lexer.keywordLists.push_back(std::move(keywords));
        }
    }
}

}  // namespace langdata

void LoadLexerStyles(bool customFile, ScintillaLexer* target)
{
    // GetProgramFolder is joined with no separator, while the user folder gets "/" added.
    wxString path = customFile ? GetAppDataFolder(false) + "/" + langdata::kCustomStyleFileName
                               : GetProgramFolder() + langdata::kStyleFileName;
    langdata::LoadLexerStylesFrom(*GetAppSettings(), path, customFile, target);
}

void LoadSnippets(bool defaults)
{
    // Creates the user folder before its snippet path is used.
    GetAppDataFolder(true);
    langdata::LoadSnippetsFrom(*GetAppSettings(), langdata::UserSnippetFilePath(),
                               GetProgramFolder() + langdata::kSnippetFileName, defaults);
}

void LoadKeywords()
{
    langdata::LoadKeywordsFrom(*GetAppSettings(), GetProgramFolder() + langdata::kKeywordsFileName);
}
