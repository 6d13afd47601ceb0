// The language files: style.xml and custom_style.xml (names, extensions, flags and
// styles), the snippet files and keywords.xml (keyword sets and comment strings).
//
// LoadLexerStyles, LoadSnippets and LoadKeywords (declared in core/AppSettings.h)
// read the files of the program and user folders into GetAppSettings(). The
// functions here do the same work on a given settings object and given paths.
#pragma once

#include "core/AppSettings.h"

#include <wx/string.h>

#include <array>
#include <functional>
#include <thread>

// The font sizes the Highlight Settings dialog offers; a style file's size is
// kept inside them.
constexpr int kMinStyleFontSize = 1;
constexpr int kMaxStyleFontSize = 48;

namespace langdata {

// File names in the program folder (shipped) and the user folder.
extern const char* const kStyleFileName;         // "style.xml"
extern const char* const kCustomStyleFileName;   // "custom_style.xml"
extern const char* const kSnippetFileName;       // "snippet.xml"
extern const char* const kKeywordsFileName;      // "keywords.xml"

// "<user folder>/snippet2.5.2.xml": the snippets the Snippet Editor writes.
wxString UserSnippetFilePath();

// Tells the user something went wrong with one of their files. The default shows an
// error message box; tests put their own in its place (an empty function restores
// the default).
using LanguageFileReporter = std::function<void(const wxString& message)>;
void SetLanguageFileReporter(LanguageFileReporter reporter);

// Reads a style file into `settings`. `customFile` says it is the user's file: its
// entries then apply over what the shipped file gave, once per language. With a
// target, only the first entry of the target's language is read, into the target.
// A missing file changes nothing. A user file that cannot be parsed is kept aside
// as ".bad" and reported; a shipped one that cannot be parsed is ignored.
void LoadLexerStylesFrom(CAppSettings& settings, const wxString& path, bool customFile,
                         ScintillaLexer* target = nullptr);

// The same on the languages `lexers`; a user file is reported as above.
void LoadLexerStylesInto(std::array<ScintillaLexer, kLanguageCount>& lexers, const wxString& path, bool customFile,
                         ScintillaLexer* target = nullptr);

// The shipped style file and keywords.xml read on a thread of their own while
// the program starts: the constructor starts reading them into the languages of
// `settings` (what LoadLexerStylesFrom with the shipped file and then
// LoadKeywordsFrom do: neither reports anything), Wait waits until that is done.
// Until then nothing else may read or change those languages. The destructor
// waits too.
class ShippedStylesLoad {
public:
    explicit ShippedStylesLoad(CAppSettings& settings);
    ~ShippedStylesLoad();
    ShippedStylesLoad(const ShippedStylesLoad&) = delete;
    ShippedStylesLoad& operator=(const ShippedStylesLoad&) = delete;

    void Wait();

private:
    std::thread m_thread;
};

// Appends the snippets of the user's file, or of `shippedPath` when `defaults` is
// set or the user's file is missing or cannot be parsed (that one is kept aside as
// ".bad" and reported). Each language's snippets are then sorted by name, case
// ignored.
void LoadSnippetsFrom(CAppSettings& settings, const wxString& userPath, const wxString& shippedPath,
                      bool defaults);

// Appends the keyword lists and sets the comment strings of keywords.xml.
void LoadKeywordsFrom(CAppSettings& settings, const wxString& path);

// Strict readers of the files' attribute texts (false when the text is not one).
bool ParseDecimal(const char* text, int& value);
bool ParseHtmlColour(const char* text, wxColour& colour);

}  // namespace langdata
