#include "component/LexerMap.h"

#include <wx/stc/stc.h>

namespace component {

namespace {

constexpr LexerMapEntry Packaged(int id) { return {LexerKind::Packaged, id, nullptr}; }
// A language served by one of our own container lexers; `fallback` is the packaged
// lexer used when no lexer of that name is registered.
constexpr LexerMapEntry Own(const char* name, int fallback) { return {LexerKind::Own, fallback, name}; }

// One row per language id. To move a language to a lexer of ours, replace its
// Packaged(...) with Own("name", <old packaged id>).
constexpr LexerMapEntry kMap[kLanguageCount] = {
    /*  0 container   */ Packaged(wxSTC_LEX_CONTAINER),
    /*  1 plain text  */ Packaged(wxSTC_LEX_NULL),
    /*  2 python      */ Packaged(wxSTC_LEX_PYTHON),
    /*  3 cpp         */ Own("cpp", wxSTC_LEX_CPP),
    /*  4 hypertext   */ Own("hypertext", wxSTC_LEX_HTML),
    /*  5 xml         */ Own("xml", wxSTC_LEX_XML),
    /*  6 perl        */ Packaged(wxSTC_LEX_PERL),
    /*  7 sql         */ Packaged(wxSTC_LEX_SQL),
    /*  8 vb          */ Packaged(wxSTC_LEX_VB),
    /*  9 props       */ Packaged(wxSTC_LEX_PROPERTIES),
    /* 10 errorlist   */ Packaged(wxSTC_LEX_ERRORLIST),
    /* 11 makefile    */ Packaged(wxSTC_LEX_MAKEFILE),
    /* 12 batch       */ Packaged(wxSTC_LEX_BATCH),
    /* 13 xcode       */ Packaged(wxSTC_LEX_NULL),  // never had a module
    /* 14 latex       */ Packaged(wxSTC_LEX_LATEX),
    /* 15 lua         */ Packaged(wxSTC_LEX_LUA),
    /* 16 diff        */ Packaged(wxSTC_LEX_DIFF),
    /* 17 conf        */ Packaged(wxSTC_LEX_CONF),
    /* 18 pascal      */ Packaged(wxSTC_LEX_PASCAL),
    /* 19 ave         */ Packaged(wxSTC_LEX_AVE),
    /* 20 ada         */ Packaged(wxSTC_LEX_ADA),
    /* 21 lisp        */ Packaged(wxSTC_LEX_LISP),
    /* 22 ruby        */ Packaged(wxSTC_LEX_RUBY),
    /* 23 eiffel      */ Packaged(wxSTC_LEX_EIFFEL),
    /* 24 eiffelkw    */ Packaged(wxSTC_LEX_EIFFELKW),
    /* 25 tcl         */ Packaged(wxSTC_LEX_TCL),
    /* 26 nncrontab   */ Packaged(wxSTC_LEX_NNCRONTAB),
    /* 27 bullant     */ Packaged(wxSTC_LEX_BULLANT),
    /* 28 vbscript    */ Packaged(wxSTC_LEX_VBSCRIPT),
    /* 29 asp         */ Packaged(wxSTC_LEX_HTML),  // ASP pages are hypertext with script
    /* 30 php         */ Own("php", wxSTC_LEX_HTML),
    /* 31 baan        */ Packaged(wxSTC_LEX_BAAN),
    /* 32 matlab      */ Packaged(wxSTC_LEX_MATLAB),
    /* 33 scriptol    */ Packaged(wxSTC_LEX_SCRIPTOL),
    /* 34 asm         */ Packaged(wxSTC_LEX_ASM),
    /* 35 cppnocase   */ Own("cppnocase", wxSTC_LEX_CPPNOCASE),
    /* 36 fortran     */ Packaged(wxSTC_LEX_FORTRAN),
    /* 37 f77         */ Packaged(wxSTC_LEX_F77),
    /* 38 css         */ Packaged(wxSTC_LEX_CSS),
    /* 39 pov         */ Packaged(wxSTC_LEX_POV),
    /* 40 lout        */ Packaged(wxSTC_LEX_LOUT),
    /* 41 escript     */ Packaged(wxSTC_LEX_ESCRIPT),
    /* 42 ps          */ Packaged(wxSTC_LEX_PS),
    /* 43 nsis        */ Packaged(wxSTC_LEX_NSIS),
    /* 44 mmixal      */ Packaged(wxSTC_LEX_MMIXAL),
    /* 45 clarion     */ Packaged(wxSTC_LEX_CLW),
    /* 46 clarionnc   */ Packaged(wxSTC_LEX_CLWNOCASE),
    /* 47 lot         */ Packaged(wxSTC_LEX_LOT),
    /* 48 yaml        */ Packaged(wxSTC_LEX_YAML),
    /* 49 tex         */ Packaged(wxSTC_LEX_TEX),
    /* 50 metapost    */ Packaged(wxSTC_LEX_METAPOST),
    /* 51 powerbasic  */ Packaged(wxSTC_LEX_POWERBASIC),
    /* 52 forth       */ Packaged(wxSTC_LEX_FORTH),
    /* 53 erlang      */ Packaged(wxSTC_LEX_ERLANG),
    /* 54 octave      */ Packaged(wxSTC_LEX_OCTAVE),
    /* 55 mssql       */ Packaged(wxSTC_LEX_MSSQL),
    /* 56 verilog     */ Packaged(wxSTC_LEX_VERILOG),
    /* 57 kix         */ Packaged(wxSTC_LEX_KIX),
    /* 58 gui4cli     */ Packaged(wxSTC_LEX_GUI4CLI),
    /* 59 specman     */ Packaged(wxSTC_LEX_SPECMAN),
    /* 60 au3         */ Packaged(wxSTC_LEX_AU3),
    /* 61 apdl        */ Packaged(wxSTC_LEX_APDL),
    /* 62 bash        */ Packaged(wxSTC_LEX_BASH),
    /* 63 asn1        */ Packaged(wxSTC_LEX_ASN1),
    /* 64 vhdl        */ Packaged(wxSTC_LEX_VHDL),
    /* 65 caml        */ Packaged(wxSTC_LEX_CAML),
    /* 66 blitzbasic  */ Packaged(wxSTC_LEX_BLITZBASIC),
    /* 67 purebasic   */ Packaged(wxSTC_LEX_PUREBASIC),
    /* 68 haskell     */ Packaged(wxSTC_LEX_HASKELL),
    /* 69 phpscript   */ Packaged(wxSTC_LEX_PHPSCRIPT),
    /* 70 tads3       */ Packaged(wxSTC_LEX_TADS3),
    /* 71 rebol       */ Packaged(wxSTC_LEX_REBOL),
    /* 72 smalltalk   */ Packaged(wxSTC_LEX_SMALLTALK),
    /* 73 flagship    */ Packaged(wxSTC_LEX_FLAGSHIP),
    /* 74 csound      */ Packaged(wxSTC_LEX_CSOUND),
    /* 75 freebasic   */ Packaged(wxSTC_LEX_FREEBASIC),
    /* 76 inno        */ Packaged(wxSTC_LEX_INNOSETUP),
    /* 77 opal        */ Packaged(wxSTC_LEX_OPAL),
    /* 78 spice       */ Packaged(wxSTC_LEX_SPICE),
    /* 79 d           */ Packaged(wxSTC_LEX_D),
    /* 80 cmake       */ Packaged(wxSTC_LEX_CMAKE),
    /* 81 gap         */ Packaged(wxSTC_LEX_GAP),
    /* 82 plm         */ Packaged(wxSTC_LEX_PLM),
    /* 83 progress    */ Packaged(wxSTC_LEX_PROGRESS),
    /* 84 abaqus      */ Packaged(wxSTC_LEX_ABAQUS),
    /* 85 asymptote   */ Packaged(wxSTC_LEX_ASYMPTOTE),
    /* 86 r           */ Packaged(wxSTC_LEX_R),
    /* 87 magik       */ Packaged(wxSTC_LEX_MAGIK),
    /* 88 powershell  */ Packaged(wxSTC_LEX_POWERSHELL),
    /* 89 java        */ Own("java", wxSTC_LEX_CPP),   // packaged 89 is mysql
    /* 90 js          */ Own("js", wxSTC_LEX_CPP),   // packaged 90 is po
    /* 91 jsp         */ Own("jsp", wxSTC_LEX_HTML),  // packaged 91 is tal
};

constexpr LexerMapEntry kPlainText = Packaged(wxSTC_LEX_NULL);

}  // namespace

const LexerMapEntry& LexerForLanguage(int languageId) {
    if (languageId < 0 || languageId >= kLanguageCount) return kPlainText;
    return kMap[languageId];
}

bool FoldsByIndentation(int languageId) {
    const LexerMapEntry& entry = LexerForLanguage(languageId);
    if (entry.kind != LexerKind::Packaged) return false;
    return entry.packagedId == wxSTC_LEX_PYTHON || entry.packagedId == wxSTC_LEX_YAML ||
           entry.packagedId == wxSTC_LEX_HASKELL;
}

}  // namespace component
