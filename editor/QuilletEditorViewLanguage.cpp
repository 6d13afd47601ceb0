// The editor view's language: lexer, fold set-up, keyword sets and styles from
// the language records of the settings, and the rest of the control's set-up.
#include "editor/QuilletEditorView.h"

#include "core/AppSettings.h"
#include "editor/ChildFrame.h"
#include "core/Paths.h"
#include "component/LexerMap.h"
#include "component/lexers/StcLexerHost.h"
#include "editor/ViewBookmarks.h"
#include "core/CommandIds.h"

#include <wx/fontenum.h>
#include <wx/settings.h>

#include <map>
#include <string>

namespace {

enum : int {
    kIdleStylingAll = 3,
    SCK_NEXT = 307, SCK_PRIOR = 306, STYLE_DEFAULT = 32, kStyleLineNumber = 33,
    kStyleBraceLight = 34, kStyleBraceBad = 35, kStyleCallTip = 38,
    SC_MARK_BOXPLUS = wxSTC_MARK_BOXPLUS, SC_MARK_BOXMINUS = wxSTC_MARK_BOXMINUS, SC_MARK_VLINE = wxSTC_MARK_VLINE,
    SC_MARK_LCORNER = wxSTC_MARK_LCORNER, SC_MARK_BOXPLUSCONNECTED = wxSTC_MARK_BOXPLUSCONNECTED,
    SC_MARK_BOXMINUSCONNECTED = wxSTC_MARK_BOXMINUSCONNECTED, SC_MARK_TCORNER = wxSTC_MARK_TCORNER,
    SC_MARK_BACKGROUND = wxSTC_MARK_BACKGROUND,
};

constexpr int kWhite = 0xFFFFFF;
constexpr int kScriptBack = 0xF0F0F0;

int ColourValue(const wxColour& c) {
    return c.Red() | (c.Green() << 8) | (c.Blue() << 16);
}

int ColourValue(StyleColour c) { return c.BGR(); }

// The language's own default style.
int BaseStyle(int languageId) {
    switch (languageId) {
    case 91: return 56;   // jsp
    case 30: return 118;  // php
    case 29: return 81;   // asp
    default: return 0;
    }
}

// A face the system has, else the system's monospace face; looked up once per
// face.
std::string AvailableFace(const std::string& face) {
    static std::map<std::string, std::string> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    std::string result = face;
    if (face.empty() || !wxFontEnumerator::IsValidFacename(wxString::FromUTF8(face))) {
        wxFont mono(wxFontInfo().Family(wxFONTFAMILY_TELETYPE));
        wxString name = mono.IsOk() ? mono.GetFaceName() : wxString();
        if (name.empty()) name = wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT).GetFaceName();
        if (name.empty()) name = "Monospace";
        result = name.utf8_string();
    }
    known.emplace(face, result);
    return result;
}

const ScintillaLexer* Record(int languageId) {
    CAppSettings* settings = GetAppSettings();
    return settings ? settings->GetLexer(languageId) : nullptr;
}

}  // namespace

int FindLanguageByExtension(const wxString& extension) {
    CAppSettings* settings = GetAppSettings();
    return settings ? settings->FindLanguageByExtension(extension) : kGeneralLanguageId;
}

void CQuilletEditorView::BindLanguageCommands() {
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = event.GetId() - cmd::ID_LANGUAGE_FIRST;
        if (IsValidLanguageId(id) && GetStc()) ApplyLanguage(id);
    }, cmd::ID_LANGUAGE_FIRST, cmd::ID_LANGUAGE_LAST);
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Check(event.GetId() - cmd::ID_LANGUAGE_FIRST == m_languageId);
    }, cmd::ID_LANGUAGE_FIRST, cmd::ID_LANGUAGE_LAST);
}

void CQuilletEditorView::OnInitialUpdate() {
    if (!GetStc()) return;
    wxDocument* doc = GetDocument();
    ApplyLanguage(FindLanguageByExtension(doc ? GetPathExtension(doc->GetFilename()) : wxString()));
    TovView::OnInitialUpdate();
    Send(SCI_STYLESETSIZE, kStyleCallTip, 10);
    HoldRarelyShownFonts();
    Send(SCI_SETPARENTSCROLLBARS, 1);
    if (auto* frame = dynamic_cast<CChildFrame*>(GetFrame())) frame->LayOutPendingBars();

    // Keys the application's accelerators use.
    const int ctrl = 2 << 16, ctrlShift = 3 << 16;
    for (int mods : {ctrl, ctrlShift})
        for (int c = '0'; c <= '9'; ++c) Send(SCI_CLEARCMDKEY, c | mods);
    for (int mods : {ctrl, ctrlShift})
        for (int c = 'A'; c <= 'Z'; ++c) Send(SCI_CLEARCMDKEY, c | mods);
    Send(SCI_CLEARCMDKEY, '[' | ctrl);
    Send(SCI_CLEARCMDKEY, '[' | ctrlShift);
    Send(SCI_CLEARCMDKEY, ']' | ctrl);
    Send(SCI_CLEARCMDKEY, ']' | ctrlShift);
    const int alt = 4 << 16, altShift = 5 << 16;
    Send(SCI_ASSIGNCMDKEY, SCK_PRIOR | alt, SCI_PARAUP);
    Send(SCI_ASSIGNCMDKEY, SCK_PRIOR | altShift, SCI_PARAUPEXTEND);
    Send(SCI_ASSIGNCMDKEY, SCK_NEXT | alt, SCI_PARADOWN);
    Send(SCI_ASSIGNCMDKEY, SCK_NEXT | altShift, SCI_PARADOWNEXTEND);

    ApplyCaretSettings();
    if (CAppSettings* settings = GetAppSettings()) {
        Send(SCI_SETCARETLINEVISIBLE, settings->showcurLineHighLight ? 1 : 0);
        // A new view shows what the View menu's switches say, like the open ones.
        Send(SCI_SETVIEWWS, settings->showTabsAndSpace ? 1 : 0);
        Send(SCI_SETVIEWEOL, settings->showLineBreak ? 1 : 0);
        Send(SCI_SETINDENTATIONGUIDES, settings->showIndentGuide ? 3 : 0);
        Send(SCI_SETCARETLINEBACK, ColourValue(settings->highlighterColor));
        Send(SCI_SETCARETLINEBACKALPHA, 50);
    }
    Send(SCI_SETUSERFLAG, 1);
    // Bookmarks of this file, kept on their lines while lines come and go.
    if (BookmarkList* list = editor::GetBookmarkListForViews()) editor::ReattachBookmarks(*this, *list);
    Send(SCI_USEPOPUP, 0);
    Send(SCI_SETHOTSPOTACTIVEFORE, 1, 0xFF0000);
    for (int style : {11, 61, 46}) Send(SCI_STYLESETHOTSPOT, style, 1);
    Send(SCI_SETSCROLLWIDTHTRACKING, 1);
    BindCodeAssistanceToControl();
    if (CAppSettings* settings = GetAppSettings(); settings && settings->autoShow) RefreshOutline();
}

void CQuilletEditorView::ApplyLanguage(int languageId) {
    wxStyledTextCtrl* stc = GetStc();
    if (!stc) return;
    if (!IsValidLanguageId(languageId)) languageId = kGeneralLanguageId;
    m_languageId = languageId;
    const ScintillaLexer* record = Record(languageId);

    // A document just read has no styles or fold levels to clear; clearing
    // would walk every byte of it.
    if (!TakeFreshlyLoaded() || Send(SCI_GETENDSTYLED) != 0) Send(SCI_CLEARDOCUMENTSTYLE);
    // Our own modules run through a host that keeps keywords and properties;
    // the rest is the packaged lexer alone.
    const component::LexerMapEntry& entry = component::LexerForLanguage(languageId);
    lexers::StcLexerHost* host = nullptr;
    if (entry.kind == component::LexerKind::Own && entry.ownName)
        host = lexers::AttachLexerByName(*stc, entry.ownName);
    if (!host) host = lexers::AttachLexer(*stc, languageId);
    if (!host) {
        lexers::DetachLexer(*stc);
        Send(SCI_SETLEXER, entry.packagedId);
    }
    if (record) Send(SCI_SETSTYLEBITS, record->styleBits);

    static const char* const kFoldProperties[][2] = {
        {"fold", "1"}, {"fold.compact", "0"}, {"fold.comment", "1"}, {"fold.import", "1"},
        {"fold.at.else", "1"}, {"fold.innerclass", "1"}, {"fold.method", "1"}, {"fold.html", "1"},
        {"fold.html.preprocessor", "1"},
        // The packaged C lexer would draw inactive preprocessor branches in styles
        // 64-87, which no language of ours defines.
        {"lexer.cpp.track.preprocessor", "0"},
    };
    for (const auto& p : kFoldProperties) {
        if (host)
            host->SetProperty(p[0], p[1]);
        else
            Send(SCI_SETPROPERTY, reinterpret_cast<uptr_t>(p[0]), reinterpret_cast<sptr_t>(p[1]));
    }

    Send(SCI_SETMARGINWIDTHN, 2, 11);
    Send(SCI_SETMARGINSENSITIVEN, 2, 1);
    Send(SCI_SETMARGINTYPEN, 2, 0);
    Send(SCI_SETMARGINMASKN, 2, static_cast<sptr_t>(0xFF400000u));
    Send(SCI_SETFOLDFLAGS, 16);
    static const int kMarkers[][3] = {
        {31, SC_MARK_BOXMINUS, 0xFF0000},          {30, SC_MARK_BOXPLUS, 0},
        {29, SC_MARK_VLINE, 0},                    {28, SC_MARK_LCORNER, 0},
        {25, SC_MARK_BOXPLUSCONNECTED, 0},         {26, SC_MARK_BOXMINUSCONNECTED, 0},
        {27, SC_MARK_TCORNER, 0},
    };
    for (const auto& m : kMarkers) {
        Send(SCI_MARKERDEFINE, m[0], m[1]);
        Send(SCI_MARKERSETFORE, m[0], kWhite);
        Send(SCI_MARKERSETBACK, m[0], m[2]);
    }

    if (record) {
        for (const KeywordList& list : record->keywordLists) {
            if (list.index < 0) continue;
            if (host)
                host->SetKeyWords(list.index, list.words.utf8_string());
            else
                GetCtrl().SetKeyWords(list.index, list.words);
        }
    }

    ApplyLanguageStyles(languageId);
    ApplyPredefinedStyles();
    ApplyDefaultStyle(languageId);
    // Left alone, the fold margin takes the desktop theme's button colours: a
    // dark stripe between the light number margin and the page under a dark
    // theme. It takes the number margin's ground checkered with the page's.
    Send(SCI_SETFOLDMARGINCOLOUR, 1, Send(SCI_STYLEGETBACK, kStyleLineNumber));
    Send(SCI_SETFOLDMARGINHICOLOUR, 1, Send(SCI_STYLEGETBACK, STYLE_DEFAULT));

    // Colour and fold on demand: the component styles what it paints, and the
    // rest of the document in idle time, a slice at a time (with our folder
    // following each styled range). Whatever needs styles further on (export,
    // printing, fold commands, brace matching) styles up to where it reads.
    Send(SCI_SETIDLESTYLING, kIdleStylingAll);
    Send(SCI_STARTSTYLING, 0, 0);   // every style is to be made anew, from the start
    StopIdleStylingWhenDone();
    Send(SCI_MARKERDEFINE, 8, SC_MARK_BACKGROUND);
    Send(SCI_MARKERSETFORE, 8, kWhite);
    Send(SCI_MARKERSETBACK, 8, kScriptBack);
    ApplyScriptBackground(languageId);
    // A view still being set up holds them at the end of its set-up.
    if (IsReady()) HoldRarelyShownFonts();
}

void CQuilletEditorView::HoldRarelyShownFonts() {
    // A blank or freshly opened document shows neither a highlighted brace nor a
    // call tip: their bold and smaller fonts are loaded when first shown.
    GetCtrl().HoldRarelyShownFonts({kStyleBraceLight, kStyleBraceBad, kStyleCallTip});
}

void CQuilletEditorView::StopIdleStylingWhenDone() {
    wxStyledTextCtrl* stc = GetStc();
    if (!stc || m_idleStylingWatched) return;
    m_idleStylingWatched = true;
    stc->Bind(wxEVT_IDLE, [stc](wxIdleEvent& event) {
        event.Skip();
        if (stc->GetIdleStyling() != wxSTC_IDLESTYLING_NONE && stc->GetEndStyled() >= stc->GetLength())
            stc->SetIdleStyling(wxSTC_IDLESTYLING_NONE);
    });
}

void CQuilletEditorView::ApplyStyle(int style, const LexerStyle* record) {
    if (!record || style < 0 || style >= kStylesPerLanguage) return;
    Send(SCI_STYLESETFORE, style, ColourValue(record->foreColor));
    Send(SCI_STYLESETBACK, style, ColourValue(record->backColor));
    if (record->fontSize >= 1) Send(SCI_STYLESETSIZE, style, record->fontSize);
    const std::string face = AvailableFace(record->fontFace);
    Send(SCI_STYLESETFONT, style, reinterpret_cast<sptr_t>(face.c_str()));
    Send(SCI_STYLESETBOLD, style, record->bold ? 1 : 0);
    Send(SCI_STYLESETITALIC, style, record->italic ? 1 : 0);
    Send(SCI_STYLESETUNDERLINE, style, record->underline ? 1 : 0);
    Send(SCI_STYLESETDEFINED, style, record->defined ? 1 : 0);
}

void CQuilletEditorView::ApplyLanguageStyles(int languageId) {
    const ScintillaLexer* record = Record(languageId);
    const ScintillaLexer* general = Record(kGeneralLanguageId);
    if (!record || !record->loaded) return;
    const LexerStyle& base = record->styles[BaseStyle(languageId)];
    for (int style = 0; style < kStylesPerLanguage; ++style) {
        if (style >= 32 && style <= 39) continue;
        const LexerStyle& own = record->styles[style];
        if (!own.defined) {
            ApplyStyle(style, &record->styles[32]);
            continue;
        }
        if (ColourValue(own.backColor) != kWhite) {
            ApplyStyle(style, &own);
            continue;
        }
        // A white background takes the language's base background, or the
        // general language's default one (the record itself stays white).
        LexerStyle copy = own;
        if (ColourValue(base.backColor) != kWhite)
            copy.backColor = base.backColor;
        else if (general)
            copy.backColor = general->styles[32].backColor;
        ApplyStyle(style, &copy);
    }
}

void CQuilletEditorView::ApplyPredefinedStyles() {
    const ScintillaLexer* general = Record(kGeneralLanguageId);
    if (!general) return;
    for (int style = 32; style <= 39; ++style) {
        const LexerStyle& own = general->styles[style];
        ApplyStyle(style, own.defined ? &own : &general->styles[32]);
    }
    const LexerStyle& space = general->styles[36];
    if (space.defined) {
        const int back = ColourValue(space.backColor);
        Send(SCI_SETWHITESPACEBACK, back != kWhite ? 1 : 0, back);
        Send(SCI_SETWHITESPACEFORE, 1, ColourValue(space.foreColor));
    }
}

void CQuilletEditorView::ApplyDefaultStyle(int languageId) {
    if (languageId == kGeneralLanguageId) return;
    const ScintillaLexer* record = Record(languageId);
    const ScintillaLexer* general = Record(kGeneralLanguageId);
    if (!record) return;
    LexerStyle copy = record->styles[BaseStyle(languageId)];
    if (ColourValue(copy.backColor) == kWhite && general) copy.backColor = general->styles[32].backColor;
    ApplyStyle(STYLE_DEFAULT, &copy);
}

void CQuilletEditorView::ApplyScriptBackground(int languageId) {
    if (languageId == 4) {
        const ScintillaLexer* record = Record(languageId);
        if (record) {
            LexerStyle copy = record->styles[0];
            copy.backColor = wxColour(0xF0, 0xF0, 0xF0);
            for (int style : {18, 15, 16}) ApplyStyle(style, &copy);
        }
        for (int style = 40; style < kStylesPerLanguage; ++style) Send(SCI_STYLESETBACK, style, kScriptBack);
    } else if (languageId == 29 || languageId == 30 || languageId == 91) {
        for (int style = 0; style <= 31; ++style) Send(SCI_STYLESETBACK, style, kScriptBack);
    }
}

void CQuilletEditorView::ApplyCaretSettings() {
    CAppSettings* settings = GetAppSettings();
    if (!settings || !GetStc()) return;
    Send(SCI_SETCARETFORE, ColourValue(settings->caretColor));
    Send(SCI_SETCARETWIDTH, settings->caretWidth);
    Send(SCI_SETCARETPERIOD, settings->caretBlinkingPeriod);
    Send(SCI_SETCARETLINEBACK, ColourValue(settings->highlighterColor));
    Send(SCI_SETSELEOLFILLED, settings->selEOLFilled ? 1 : 0);
    GetCtrl().AutoCSetFillUps(settings->GetAutocFillUp());
}
