/*
 * Maps a ctags kind letter, in the language of a file extension, to one of the editor's kind ids,
 * and maps a kind id to its name and description. Each language row holds its extensions and its
 * "letter:kind name" pairs. GetCtagsKindIndex picks the first row whose extension text contains
 * the lowercased extension, finds the letter's pair in that row and looks up the kind name in the
 * kind table by its exact spelling. The ids run from 0 to 81 in table order, the same numbers as
 * the CTAGS_KIND_ constants in the header. Both tables are constant, so lookups share no changing
 * state.
 */
#include "languages/CtagsKinds.h"

#include <cstring>

namespace {

// Each row's id equals its position, 0 through 81, so CTAGS_KIND_CLASS (0) through
// CTAGS_KIND_UNKNOWN (81) name rows directly. Both lookups still scan the rows linearly, comparing
// ids or names.
const CtagsKindInfo kKinds[] = {
    {0, "class", "class"}, {1, "macro", "macro definition"}, {2, "enumerators", "enumerator"},
    {3, "enum", "enumeration"}, {4, "local", "local variable"}, {5, "namespace", "namespace"},
    {6, "prototype", "function prototype"}, {7, "struct", "structure name"}, {8, "typedef", "typedef"},
    {9, "union", "union name"}, {10, "variable", "variable definition"},
    {11, "externvar", "external and forward variable declaration"}, {12, "field", "field"},
    {13, "interface", "interface"}, {14, "method", "method"}, {15, "package", "package"},
    {16, "property", "property"}, {17, "event", "event"}, {18, "constant", "constant"},
    {19, "subroutine", "subroutine"}, {20, "program", "program"}, {21, "task", "task"},
    {22, "format", "format"}, {23, "label", "label"}, {24, "subroutine_declaration", "subroutine declaration"},
    {25, "module", "module"}, {26, "singleton_method", "singleton method"}, {27, "function", "function"},
    {28, "cursor", "cursor"}, {29, "procedure", "procedure"}, {30, "record", "record"},
    {31, "subtype", "subtype"}, {32, "table", "table"}, {33, "trigger", "trigger"}, {34, "index", "indexe"},
    {35, "publication", "publication"}, {36, "service", "service"}, {37, "domain", "domain"},
    {38, "view", "view"}, {39, "synonym", "synonym"}, {40, "mltable", "MobiLink Table Script"},
    {41, "mlconn", "MobiLink Conn Script"}, {42, "exception", "exception declaration"},
    {43, "functor", "functor definition"}, {44, "signature", "signature declaration"},
    {45, "value", "value binding"}, {46, "feature", "feature"}, {47, "net", "net data type"},
    {48, "port", "port"}, {49, "register", "register data type"}, {50, "type", "type"},
    {51, "constructor", "constructor"}, {52, "augroup", "autocommand group"},
    {53, "command", "user-defined command"}, {54, "map", "map"}, {55, "entity", "entity declaration"},
    {56, "component", "component declaration"}, {57, "define", "define"}, {58, "mxtag", "mxtag"},
    {59, "data", "data item"}, {60, "file", "file description"}, {61, "group", "group item"},
    {62, "paragraph", "paragraph"}, {63, "section", "section"}, {64, "block_data", "block data"},
    {65, "common", "common block"}, {66, "entry", "entry point"}, {67, "namelist", "namelist"},
    {68, "fragment", "fragment definition"}, {69, "pattern", "pattern"}, {70, "slot", "slot"},
    {71, "virtual", "virtual or rebound pattern"}, {72, "set", "set"}, {73, "chapter", "chapter"},
    {74, "subsection", "subsection"}, {75, "subsubsection", "subsubsection"}, {76, "part", "part"},
    {77, "subparagraph", "subparagraph"}, {78, "project", "project"}, {79, "target", "target"},
    {80, "group_folder", "group folder icon"}, {81, "unknown", "unknown"},
};

// Extension lists in the order they are tried, with "letter:kind name" pairs.
struct ExtensionKinds {
    // Space-separated extensions with their dots, or a bare file name such as "build.xml".
    // Matching is by substring, so the order of the rows decides which row an ambiguous extension
    // lands in.
    const char* extensions;
    // Space-separated pairs of one case-sensitive letter, a colon and a kind name from kKinds. An
    // empty string makes every letter of that language unknown.
    const char* letters;
};

// Row 0 must stay the C family: IsCFamilyExtension reads kLanguages[0] by index.
const ExtensionKinds kLanguages[] = {
    {".c .c++ .cc .cp .cpp .cxx .h .h++ .hh .hp .hpp .hxx",
     "c:class d:macro e:enumerators f:method g:enum l:local m:field n:namespace p:prototype s:struct t:typedef "
     "u:union v:variable x:externvar"},
    {".asm .s", ""},
    {".p .pas", ""},
    {".v", "c:constant e:event f:function m:module n:net p:port r:register t:task"},
    {".as .mxml", "c:class f:function m:method p:property v:variable x:mxtag"},
    {".e", "c:class f:feature l:local"},
    {".java", "c:class e:enumerators f:field g:enum i:interface l:local m:method p:package"},
    {".cs", "c:class d:macro e:enumerators f:field g:enum i:interface l:local m:method n:namespace p:property "
            "s:struct t:typedef E:event"},
    {".asp .asa", "c:class d:constant f:method s:subroutine v:field"},
    {".php .php3 .php4 .php5 .phtml", "c:class d:constant f:method v:field"},
    {".pl .pm .plx .perl", "c:constant d:subroutine_declaration f:format l:label p:package s:subroutine"},
    {".py .pyx .pxd .pxi .scons", "c:class f:method i:namespace m:method v:variable"},
    {".rb .ruby", "c:class f:method m:module F:singleton_method"},
    {".htm .html", "f:function"},
    {".js", "c:class f:function m:method p:property v:variable"},
    {".cl .clisp .el .l .lisp .lsp", "f:function"},
    {".m", "f:function"},
    {".lua", "f:function"},
    {".sh .bsh .bash .ksh .zsh", "f:function"},
    {".awk .gawk .mawk", "f:function"},
    {".sql", "c:cursor d:prototype e:event f:function i:index l:local n:synonym p:procedure r:record s:subtype "
             "t:table v:variable x:mltable y:mlconn D:domain F:field L:label P:package R:service T:trigger "
             "U:publication V:view"},
    {".mak .mk", "m:macro"},
    {".bat", "l:label v:variable"},
    {".ml .mli", "c:class e:exception f:function m:method r:field t:type v:variable C:constructor M:module"},
    {".bas .bi .bb .pb", "c:constant f:function g:enum l:label t:type v:variable"},
    {".sch .scheme .scm .sm", "f:function s:set"},
    {".y", "l:label"},
    {".rexx .rx", "s:subroutine"},
    {".cmd", "l:label s:subroutine v:variable"},
    {".vim", "a:augroup c:command f:function m:map v:variable"},
    {".vhdl .vhd", "c:constant d:prototype e:entity f:function l:local p:procedure r:record t:type C:component "
                   "P:package T:subtype"},
    {".sml .sig", "c:functor e:exception f:function r:struct s:signature t:typedef v:value"},
    {".cbl .cob", "d:data f:file g:group p:paragraph s:section P:program"},
    {".f .for .ftn .f77 .f90 .f95", "b:block_data c:common e:entry f:function i:interface k:component l:label "
                                    "m:module n:namelist p:program s:subroutine t:type v:variable L:local"},
    {".bet", "f:fragment p:pattern s:slot v:virtual"},
    {".erl .hrl", "d:macro f:function m:module r:record"},
    {".sl", "f:function n:namespace"},
    {".tcl .tk .wish .itcl", "c:class m:method p:procedure"},
    {".tex", "b:subsubsection c:chapter p:part s:section u:subsection G:subparagraph P:paragraph"},
    {".vr .vri .vrh", "c:class d:macro e:enumerators f:method g:enum l:local m:field p:program t:task "
                      "v:variable x:externvar P:prototype T:typedef"},
    {"build.xml", "p:project t:target"},
};

// Needs an exact match of both length and bytes, so "enum" finds id 3 and never the longer
// "enumerators". A name absent from kKinds gives CTAGS_KIND_UNKNOWN.
int KindByName(const char* name, size_t length) {
    for (const CtagsKindInfo& k : kKinds)
        if (std::strlen(k.name) == length && std::strncmp(k.name, name, length) == 0) return k.id;
    return CTAGS_KIND_UNKNOWN;
}

}  // namespace

// Linear scan by id; because ids equal row positions, any id from 0 to 81 finds its own row.
const CtagsKindInfo& GetCtagsKindInfo(int kind) {
    for (const CtagsKindInfo& k : kKinds)
        if (k.id == kind) return k;
    return kKinds[0];
}

const char* GetCtagsKindDescription(int kind) { return GetCtagsKindInfo(kind).description; }

// Example: extension ".CPP" and letter 'f' are lowered to ".cpp", which is found in row 0; the
// pair "f:method" resolves "method" to 14 (CTAGS_KIND_METHOD).
int GetCtagsKindIndex(const wxString& extension, char letter) {
    // Lowercased before the search because every extension list is written in lower case.
    const std::string ext = extension.Lower().ToStdString(wxConvUTF8);
    for (const ExtensionKinds& language : kLanguages) {
        // strstr matches anywhere in the list text, not only whole words. An empty extension is
        // found in the first row.
        if (std::strstr(language.extensions, ext.c_str()) == nullptr) continue;
        // Walks the pairs one space-delimited token at a time; `end` stops at the next space or at
        // the string's end.
        for (const char* p = language.letters; *p;) {
            const char* end = p;
            while (*end && *end != ' ') ++end;
            // Letters are case-sensitive: in the ".cs" row, 'e' gives enumerators (2) and 'E'
            // gives event (17). Tokens shorter than three characters cannot hold a letter, a colon
            // and a name, so they are skipped.
            if (end - p >= 3 && p[0] == letter && p[1] == ':') return KindByName(p + 2, static_cast<size_t>(end - p - 2));
            // Steps over the separating space, or stays on the terminating NUL so that the loop
            // ends.
            p = *end ? end + 1 : end;
        }
        // Once a row has matched, a letter missing from it gives unknown; later rows are not
        // tried.
        return CTAGS_KIND_UNKNOWN;
    }
    return CTAGS_KIND_UNKNOWN;
}

bool IsCFamilyExtension(const wxString& extension) {
    // Unlike GetCtagsKindIndex, this does not lowercase the extension, so ".CPP" is not found in
    // the lowercase list.
    return std::strstr(kLanguages[0].extensions, extension.ToStdString(wxConvUTF8).c_str()) != nullptr;
}
