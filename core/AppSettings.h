// The one settings object of the editor: the 92 language records and every option
// of every subsystem with its default, and the reader and writers of settings.xml.
//
// Options are public members named after their attribute in settings.xml, so a
// reader of the file finds the member by its name ("recentFileNum" ->
// GetAppSettings()->recentFileNum).
#pragma once

#include "core/FileTypes.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

// Language ids are the editing component's lexer ids 0-91; id 1 is "General".
constexpr int kLanguageCount = 92;
constexpr int kStylesPerLanguage = 128;
constexpr int kGeneralLanguageId = 1;

inline bool IsValidLanguageId(int id) { return id >= 0 && id < kLanguageCount; }

// The colour of a style as plain red, green and blue. The settings hold two for
// each of the 92 x 128 style slots: a plain value costs no allocation when the
// settings are built or a style is reset, and a copy of a language record holds
// no reference-counted wx object, so any thread may copy one. It converts to and
// from wxColour where the colour is drawn or edited.
struct StyleColour {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;

    constexpr StyleColour() = default;
    constexpr StyleColour(unsigned char r, unsigned char g, unsigned char b) : red(r), green(g), blue(b) {}
    // An invalid wxColour stores black, as a fresh slot's foreground.
    StyleColour(const wxColour& colour) {
        if (colour.IsOk()) {
            red = colour.Red();
            green = colour.Green();
            blue = colour.Blue();
        }
    }
    operator wxColour() const { return wxColour(red, green, blue); }
    // 0x00BBGGRR, as the editing component takes colours.
    constexpr int BGR() const { return red | (green << 8) | (blue << 16); }
};

inline bool operator==(const StyleColour& a, const StyleColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const StyleColour& a, const StyleColour& b) { return !(a == b); }
inline bool operator==(const StyleColour& a, const wxColour& b) { return b.IsOk() && a == StyleColour(b); }
inline bool operator==(const wxColour& a, const StyleColour& b) { return b == a; }
inline bool operator!=(const StyleColour& a, const wxColour& b) { return !(a == b); }
inline bool operator!=(const wxColour& a, const StyleColour& b) { return !(b == a); }

// One style of a language (style number = index 0-127).
struct LexerStyle {
    bool defined = false;          // a style file defined this slot
    std::string nameUtf8;          // the name as the style file holds it
    wxString name;                 // the same, decoded for display
    StyleColour foreColor{0, 0, 0};
    StyleColour backColor{255, 255, 255};
    int fontSize = 11;             // points
    std::string fontFace = "Courier New";
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // Back to the values of a fresh slot.
    void Reset() { *this = LexerStyle(); }
};

// The 128 styles of a language, made when first written. Until then the table
// reads as 128 fresh slots without holding them: the settings object is made
// without writing 92 x 128 slots (1.7 MB) on the thread that makes it, and the
// languages no style file names never hold theirs. Reading through a const
// table never makes it, so a thread may read a table another thread does not
// write.
class LexerStyleTable {
public:
    using Array = std::array<LexerStyle, kStylesPerLanguage>;

    LexerStyleTable() = default;
    LexerStyleTable(const LexerStyleTable& other)
        : m_styles(other.m_styles ? std::make_unique<Array>(*other.m_styles) : nullptr)
    {
    }
    LexerStyleTable& operator=(const LexerStyleTable& other)
    {
        if (this != &other)
            m_styles = other.m_styles ? std::make_unique<Array>(*other.m_styles) : nullptr;
        return *this;
    }
    LexerStyleTable(LexerStyleTable&&) noexcept = default;
    LexerStyleTable& operator=(LexerStyleTable&&) noexcept = default;
    LexerStyleTable& operator=(const Array& styles)
    {
        Own() = styles;
        return *this;
    }

    operator const Array&() const { return Read(); }
    LexerStyle& operator[](size_t index) { return Own()[index]; }
    const LexerStyle& operator[](size_t index) const { return Read()[index]; }
    static constexpr size_t size() { return kStylesPerLanguage; }
    Array::iterator begin() { return Own().begin(); }
    Array::iterator end() { return Own().end(); }
    Array::const_iterator begin() const { return Read().begin(); }
    Array::const_iterator end() const { return Read().end(); }

private:
    Array& Own()
    {
        if (!m_styles)
            m_styles = std::make_unique<Array>();
        return *m_styles;
    }
    const Array& Read() const { return m_styles ? *m_styles : Fresh(); }
    static const Array& Fresh()
    {
        static const Array fresh;
        return fresh;
    }

    std::unique_ptr<Array> m_styles;
};

// One keyword set of a language.
struct KeywordList {
    int index = -1;                // the component's keyword-set number
    wxString words;                // as the file has them (blank separated)
    wxString description;
};

struct Snippet {
    wxString name;                 // shown in lists and menus
    wxString text;                 // inserted
    wxString abbreviation;         // typed and completed
};

// One language; the record at index N describes the component's lexer N.
struct ScintillaLexer {
    ScintillaLexer() = default;
    ScintillaLexer(const ScintillaLexer& other);             // deep copy of the snippets
    ScintillaLexer& operator=(const ScintillaLexer& other);
    ScintillaLexer(ScintillaLexer&&) = default;
    ScintillaLexer& operator=(ScintillaLexer&&) = default;

    bool loaded = false;           // a LexerType entry of a style file was applied
    bool shown = true;             // "mm": offered in the language lists
    bool aa = true;                // kept for the highlight settings
    wxString name;
    LexerStyleTable styles;
    std::vector<KeywordList> keywordLists;
    wxString lineComment;
    wxString blockCommentStart;
    wxString blockCommentEnd;
    int lexerId = -1;              // equals the record's index once loaded
    int styleBits = 5;
    bool customized = false;       // the user changed this language's styles
    std::vector<wxString> extensions;   // as the style file has them (".cpp")
    std::vector<std::unique_ptr<Snippet>> snippets;   // sorted by name, case ignored
    wxString ctagsLanguage;        // forced language for ctags; empty: none

    // True when `extension` is in the list. A leading dot on either side is
    // ignored, so ".cpp" and "cpp" match both spellings; case matters.
    bool HasExtension(const wxString& extension) const;
};

// Editor switches handed to every editor view. The switches hold 0 or 1.
struct EditorSettings {
    int tabWidth = 4;
    int indentWidth = 4;
    int insertSpaceInsteadOfTab = 0;
    int smartBackspace = 0;        // backspace unindents
    int smartHome = 1;
    int smartIndent = 1;
    int smartEnd = 1;
    int smartCopy = 1;             // copy and cut take the line when nothing is selected
    int smartQuote = 1;
};

// One of the three print headers or footers: left (0), middle (1), right (2).
struct PrintHeaderItem {
    explicit PrintHeaderItem(int alignment = 0) : align(alignment) {}

    bool enabled = false;
    wxString text;                 // may hold the placeholders printing replaces
    int fontSize = 10;
    wxString fontFace = "Courier New";
    int align;                     // 0 left, 1 centre, 2 right
};

// Where the main frame stood when it was last closed, as stored in settings.xml
// (the fields of a Windows window placement).
struct WindowPlacement {
    int length = 44;
    int flags = 2;                 // restore to maximised
    int showCmd = 1;               // normal
    int minX = -1, minY = -1;      // minimised position (not stored in the file)
    int maxX = -1, maxY = -1;      // maximised position (not stored in the file)
    struct Rect {
        int left, top, right, bottom;
    } rcNormalPosition{50, 50, 1050, 850};
};

class CAppSettings {
public:
    CAppSettings();
    ~CAppSettings();
    CAppSettings(const CAppSettings&) = delete;
    CAppSettings& operator=(const CAppSettings&) = delete;

    // ---- Languages -------------------------------------------------------
    std::array<ScintillaLexer, kLanguageCount> lexers;

    ScintillaLexer* GetLexer(int id) { return IsValidLanguageId(id) ? &lexers[id] : nullptr; }

    // The language of a file extension (with or without its dot): the first loaded
    // language, by id, whose extension list holds it; that id when the language is
    // shown, else the general language (1). 1 when none matches. This is the one
    // match of a file's extension against the language lists.
    int FindLanguageByExtension(const wxString& extension) const;

    // ---- startupWindowPlacement -------------------------------------------
    wxString lastVisitPath;
    WindowPlacement startupWindowPlacement;

    // ---- displays / view ----------------------------------------------------
    bool showTabsAndSpace = false;
    bool showLineBreak = false;
    bool showLineNumber = false;
    bool showIndentGuide = false;
    bool showcurLineHighLight = true;
    bool showOccurrenceMarker = false;
    int wrapFile = 0;              // 0 none, 1 word, 2 character
    bool showDetailFileView = false;
    bool clipboard = false;
    bool autoReformat = false;
    bool hideAllPanes = true;

    // ---- favorites ----------------------------------------------------------
    std::vector<wxString> favorites;
    // Appends `path` unless the list holds the same text (case-sensitive).
    void AddFavorite(const wxString& path);

    // ---- systemGeneral --------------------------------------------------------
    bool saveLastOpenDocs = false;
    bool singleInstance = false;
    int recentFileNum = 16;
    wxString ignoreExtensionList;
    int openFileSizeLimit = 1024;  // KB
    bool openblankdoc = true;
    bool showcontextmenu = true;

    // ---- systemDir ------------------------------------------------------------
    wxString savepath;             // the documents folder of the application
    bool defaultexplorerpath = true;
    wxString explorerpath;

    // ---- systemBM -------------------------------------------------------------
    bool saveBmExitApp = true;
    bool saveBmExitDoc = true;
    bool autoRemoveInvalid = true;

    // ---- appearanceGeneral ----------------------------------------------------
    int commandbarTheme = 2;
    int dockingTheme = 2;
    bool disableLunaColors = true;
    bool showSplashScreen = false;
    bool showFullPath = false;

    // ---- appearMenu / appearToolbar / appearPane --------------------------------
    int popoupStyle = 4;
    bool iconAntimation = true;
    bool customizeToolbar = true;
    bool showPanesIcon = true;
    bool showFileIcon = true;
    bool themedFloatingPanes = true;
    int transparentFloatingPanes = 200;

    // ---- appearEditor ---------------------------------------------------------
    bool showCloseBtn = true;
    bool showtitleindex = true;
    bool showtitleicon = false;
    int tabtheme = 9;
    bool multilineTabBar = false;
    wxColour generalTabColor{230, 230, 230};
    wxColour readOnlyTabColor{230, 180, 180};
    wxColour remoteTabColor{230, 180, 20};

    // ---- editorGeneral ----------------------------------------------------------
    std::unique_ptr<EditorSettings> editorSettings;
    EditorSettings* GetEditorSettings() { return editorSettings.get(); }
    bool OpenHexViewForBinary = true;
    bool searhInputUnderCursor = true;
    bool autoIndent = true;
    bool defaultMax = true;
    int bufferSizeForBinaryRead = 4096;
    bool autoRefresh = false;
    bool selEOLFilled = false;
    bool includeTabSpace = true;
    int duplicateLineNum = 1;
    int defaultEOL = 2;            // 0 CR LF, 1 CR, 2 LF (LF on this system)
    bool autoConvert = false;
    wxColour highlighterColor{255, 255, 255};

    // ---- editorCaret ------------------------------------------------------------
    int caretWidth = 1;
    wxColour caretColor{0, 0, 0};
    int caretBlinkingPeriod = 500; // ms

    // ---- PrintHeaders / PrintFooters / margins ----------------------------------
    std::array<PrintHeaderItem, 3> printHeaders{PrintHeaderItem(0), PrintHeaderItem(1), PrintHeaderItem(2)};
    std::array<PrintHeaderItem, 3> printFooters{PrintHeaderItem(0), PrintHeaderItem(1), PrintHeaderItem(2)};
    static constexpr int kDefaultMargin = 150;  // thousandths of an inch
    int marginLeft = kDefaultMargin;           // thousandths of an inch
    int marginTop = kDefaultMargin;
    int marginRight = kDefaultMargin;
    int marginBottom = kDefaultMargin;

    // ---- auto-completion list (memory only) ---------------------------------------
    int autoCListHeight = 190;     // pixels
    int autoCListWidth = 200;

    // ---- autoc --------------------------------------------------------------------
    wxString fillup = " .([";

    // ---- ctagsGeneral / ctagsSourceDirHistory --------------------------------------
    wxString sourceDir;
    wxString executionPath = "/usr/bin/ctags";
    wxString parameter = "-R";
    std::vector<wxString> ctagsSourceDirHistory;
    bool autoShow = true;

    // ---- reformatGeneral ---------------------------------------------------------
    bool indentation = true;
    int spaceTabConversion = 0;    // 0-2
    bool trimTrailingSpaces = true;
    bool trimTrailingTabs = true;
    bool removeBlankLine = true;
    bool removesduplicatedBlankLine = true;
    bool skipIndentBlankLine = false;

    // ---- ftpGeneral ------------------------------------------------------------------
    // The pass phrase whose MD5 digest is the RC4 key of the saved FTP passwords in
    // user_accounts.xml. Changing it makes passwords saved before unreadable.
    wxString ftpPasswordKey = "Ortolan Quillet Accounts";

    // ---- fileAssociation ------------------------------------------------------------
    std::vector<std::unique_ptr<TalFileAssoGroup>> fileAssoGroups;

    // ---- Accessors ----------------------------------------------------------------
    wxString GetSavePath() const { return savepath; }
    void SetSavePath(const wxString& path) { savepath = path; }
    wxString GetExplorerPath() const { return explorerpath; }
    void SetExplorerPath(const wxString& path) { explorerpath = path; }
    wxString GetIgnoreExtensionList() const { return ignoreExtensionList; }
    void SetIgnoreExtensionList(const wxString& list) { ignoreExtensionList = list; }
    wxString GetAutocFillUp() const { return fillup; }
    void SetAutocFillUp(const wxString& text) { fillup = text; }
    wxString GetCtagsSourceDir() const { return sourceDir; }
    void SetCtagsSourceDir(const wxString& dir) { sourceDir = dir; }
    wxString GetCtagsExecutionPath() const { return executionPath; }
    void SetCtagsExecutionPath(const wxString& path) { executionPath = path; }
    wxString GetCtagsParameter() const { return parameter; }
    void SetCtagsParameter(const wxString& text) { parameter = text; }

    // Start folder of the open and import dialogs: the application's documents
    // folder when it exists, else the active document's folder (when the caller
    // knows one), else the home folder.
    wxString GetInitialDialogFolder(const wxString& activeDocumentFolder = wxString()) const;

    // ---- settings.xml -------------------------------------------------------------
    // Writes displays, favorites, startupWindowPlacement and margins, each through
    // SaveSettingsElement. False, with a cause naming the file, when a write failed
    // (the old file is then unchanged).
    bool SaveViewSettings(wxString* error = nullptr);

    // The whole `options` element as the options dialog stores it, built from the
    // current values (every sub-element the reader reads, in the order of
    // GetOptionsElementNames).
    std::unique_ptr<TiXmlElement> BuildOptionsElement() const;
    // Appends the child `name` of `options`, built from the current values; false
    // (nothing appended) for a name that is no child of `options`.
    bool AppendOptionsChild(TiXmlElement& options, const std::string& name) const;

    // Writes every option: the `options` element and the elements of SaveViewSettings.
    bool SaveAllSettings(wxString* error = nullptr);
};

// The settings object; created with every default on the first call.
CAppSettings* GetAppSettings();
// Deletes the settings object (application exit); a later GetAppSettings builds a
// fresh one.
void FreeAppSettings();

// The children of the `options` element in the order they are written: the order
// of the options dialog's page tree.
const std::vector<std::string>& GetOptionsElementNames();

// The FTP reconnect switch: one process-wide value beside the settings object, on
// at start, set by the settings reader from ftpGeneral/autoReconnect.
extern bool g_ftpAutoReconnect;

// "020502": the version parts 2, 5 and 2, each zero-padded to two characters.
wxString GetSettingsVersion();

// Each of red, green and blue lowered by 20 (not below 0); a channel above 235
// becomes 215.
wxColour DarkenColor(const wxColour& colour);

// The default groups "General", "Web", "Programming", "Script" and "Customize".
std::vector<std::unique_ptr<TalFileAssoGroup>> DefaultFileAssociationGroups();
// Deletes every group and appends the default groups "General", "Web",
// "Programming", "Script" and "Customize".
void AddDefaultFileAssociations(CAppSettings* settings = nullptr);
// Appends one type (action "Open", not enabled, built in) per blank-separated
// extension; an empty piece ends the list.
void AddFileTypes(TalFileAssoGroup& group, const wxString& extensions);

// Path of settings.xml in the user data folder.
wxString GetSettingsFilePath();

struct SettingsLoadResult {
    bool loaded = false;           // a file was read
    bool keptAsBad = false;        // the file could not be parsed and was kept aside (".bad")
    wxString message;              // to show the user once; empty when there is nothing to say
    bool wroteDefaults = false;    // first run: a complete settings.xml was written
    wxString writeError;           // why writing the defaults failed, when it did
};

// Reads settings.xml (empty path) or the given file into `settings`. Import mode
// keeps the favourites and the window placement and replaces the file-association
// groups when the file has them. Never fails: what cannot be read keeps its
// default. On a first run (no settings.xml) a complete file with the defaults is
// written.
SettingsLoadResult LoadSettings(CAppSettings* settings, const wxString& path = wxString(), bool import = false);

// Replaces every top-level element of `element`'s name in settings.xml by a copy
// of `element` (appended last) and writes the file atomically. False, with a cause,
// when the file could not be written; the old file is then unchanged.
bool SaveSettingsElement(const TiXmlElement& element, wxString* error = nullptr);

// The text told to the user when settings.xml could not be read (`path` the file,
// `keptAs` where it was kept, `cause` the parser's reason).
// `keptAs` empty: the file was left where it is (an import source).
wxString FormatSettingsUnreadableMessage(const wxString& path, const wxString& keptAs, const wxString& cause);
// The text told to the user when settings.xml could not be written.
wxString FormatSettingsWriteFailedMessage(const wxString& cause);

// Language data files
// Read style.xml (customFile false, program folder) or custom_style.xml (user
// folder) into the language records; with a target, only that language.
void LoadLexerStyles(bool customFile, ScintillaLexer* target);
// The user's snippet file, or the shipped snippet.xml when it is missing or when
// `defaults` is set.
void LoadSnippets(bool defaults);
// keywords.xml of the program folder.
void LoadKeywords();
