/*
 * Builds the process's single settings object on first use and supplies the helpers around it:
 * deep copies of language records, matching a file extension to a language, favourites, the
 * settings version text, colour darkening and the default file-association groups. GetAppSettings
 * creates the object lazily behind a file-local pointer, and FreeAppSettings drops it so that the
 * next call builds a fresh one with every default.
 */
#include "core/AppSettings.h"

#include "core/Paths.h"

#include "core/FileTypes.h"

#include <algorithm>

bool g_ftpAutoReconnect = true;

namespace {

// Null until the first GetAppSettings call, and null again after FreeAppSettings.
std::unique_ptr<CAppSettings> g_settings;

wxString WithoutLeadingDot(const wxString& extension)
{
    return extension.StartsWith(".") ? extension.Mid(1) : extension;
}

}  // namespace

// ---- ScintillaLexer ---------------------------------------------------------------

ScintillaLexer::ScintillaLexer(const ScintillaLexer& other)
{
    *this = other;
}

// Snippets are held through unique_ptr, so each one is copied into its own allocation and the two
// records share none. The self-assignment check matters because the clear below would otherwise
// empty the source list before it is copied.
ScintillaLexer& ScintillaLexer::operator=(const ScintillaLexer& other)
{
    if (this == &other)
        return *this;
    loaded = other.loaded;
    shown = other.shown;
    aa = other.aa;
    name = other.name;
    styles = other.styles;
    keywordLists = other.keywordLists;
    lineComment = other.lineComment;
    blockCommentStart = other.blockCommentStart;
    blockCommentEnd = other.blockCommentEnd;
    lexerId = other.lexerId;
    styleBits = other.styleBits;
    customized = other.customized;
    extensions = other.extensions;
    snippets.clear();
    snippets.reserve(other.snippets.size());
    for (const auto& snippet : other.snippets)
        snippets.push_back(std::make_unique<Snippet>(*snippet));
    ctagsLanguage = other.ctagsLanguage;
    return *this;
}

bool ScintillaLexer::HasExtension(const wxString& extension) const
{
    wxString wanted = WithoutLeadingDot(extension);
    // An empty extension or a lone "." matches nothing, even a list entry that is itself empty.
    if (wanted.empty())
        return false;
    for (const wxString& own : extensions) {
        if (WithoutLeadingDot(own) == wanted)
            return true;
    }
    return false;
}

// ---- CAppSettings -------------------------------------------------------------------

CAppSettings::CAppSettings()
    : editorSettings(std::make_unique<EditorSettings>())
{
    savepath = GetMyDocumentsAppFolder();
}

CAppSettings::~CAppSettings() = default;

int CAppSettings::FindLanguageByExtension(const wxString& extension) const
{
    // A file name may carry several dots ("a.tar.gz" gives ".gz"); only the
    // leading one of the extension is dropped.
    if (WithoutLeadingDot(extension).empty())
        return kGeneralLanguageId;
    // Ids are scanned in order, so when two loaded languages list the same extension the lower id
    // wins. A match on a hidden language still ends the scan and gives the general id; later
    // languages are not tried.
    for (int id = 0; id < kLanguageCount; ++id) {
        const ScintillaLexer& lexer = lexers[id];
        if (!lexer.loaded)
            continue;
        if (lexer.HasExtension(extension))
            return lexer.shown ? id : kGeneralLanguageId;
    }
    return kGeneralLanguageId;
}

void CAppSettings::AddFavorite(const wxString& path)
{
    // A linear search with an exact text comparison, so "/a" and "/A" are both kept.
    if (std::find(favorites.begin(), favorites.end(), path) == favorites.end())
        favorites.push_back(path);
}

wxString CAppSettings::GetInitialDialogFolder(const wxString& activeDocumentFolder) const
{
    return ChooseDialogFolder(GetMyDocumentsAppFolder(), activeDocumentFolder);
}

CAppSettings* GetAppSettings()
{
    if (!g_settings)
        g_settings = std::make_unique<CAppSettings>();
    return g_settings.get();
}

void FreeAppSettings()
{
    g_settings.reset();
}

wxString GetSettingsVersion()
{
    // Each part zero-padded to two characters ("2" -> "02"), built by hand so the
    // text does not depend on how a C library pads strings.
    static const char* const parts[] = {"2", "5", "2"};
    wxString version;
    for (const char* part : parts) {
        wxString piece(part);
        while (piece.length() < 2)
            piece.Prepend("0");
        version += piece;
    }
    return version;
}

wxColour DarkenColor(const wxColour& colour)
{
    // For example, 240 gives 215, 100 gives 80 and 10 gives 0; every channel from 235 to 255 ends
    // at 215.
    auto darken = [](int channel) {
        if (channel > 235)
            return 215;
        return channel < 20 ? 0 : channel - 20;
    };
    return wxColour(darken(colour.Red()), darken(colour.Green()), darken(colour.Blue()));
}

// ---- Default file-association groups ---------------------------------------------

namespace {

struct DefaultGroup {
    const char* name;
    const char* extensions;
};

const DefaultGroup kDefaultGroups[] = {
    {"General", ".txt .ini .log .dat .bin .hex"},
    {"Web", ".asp .css .html .htm .js .jsp .kml .php .phtml .xml .xsd .xsl .xsml .wsdl"},
    {"Programming", ".bsh .cc .cpp .cxx .h .hpp .hxx .inc .MAGIK .pas .pl .plx .pm .py .pyw .rb .rbw .sh .sql .vb"},
    {"Script", ".vbs .ps"},
    {"Customize", ""},
};

}  // namespace

void AddFileTypes(TalFileAssoGroup& group, const wxString& extensions)
{
    wxString rest = extensions;
    // AfterFirst returns an empty string when no blank is left, so the loop always ends. For ".txt
    // .ini" the pieces are ".txt", ".ini" and then an empty one. A double blank also yields an
    // empty piece and stops the loop early, and an empty list such as "Customize" adds no type.
    while (true) {
        wxString piece = rest.BeforeFirst(' ');
        rest = rest.AfterFirst(' ');
        piece.Trim(true).Trim(false);
        if (piece.empty())
            break;
        group.AddType(piece, "Open", false);
    }
}

std::vector<std::unique_ptr<TalFileAssoGroup>> DefaultFileAssociationGroups()
{
    std::vector<std::unique_ptr<TalFileAssoGroup>> groups;
    // Each table row becomes one group, in table order.
    for (const DefaultGroup& row : kDefaultGroups) {
        auto group = std::make_unique<TalFileAssoGroup>();
        group->name = row.name;
        AddFileTypes(*group, row.extensions);
        groups.push_back(std::move(group));
    }
    return groups;
}

void AddDefaultFileAssociations(CAppSettings* settings)
{
    if (!settings)
        settings = GetAppSettings();
    // The assignment destroys the previous groups, so any pointer kept into them dangles after
    // this call.
    settings->fileAssoGroups = DefaultFileAssociationGroups();
}
