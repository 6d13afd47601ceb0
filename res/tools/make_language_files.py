#!/usr/bin/env python3
"""Writes the shipped language files res/style.xml, res/keywords.xml and res/snippet.xml.

The languages, their extensions, keyword lists, comment strings and snippets are in
languages.py beside this script. Style numbers and names come from the packaged
component's header (wx/stc/stc.h): every style a lexer declares gets a name and a
colour chosen from the kind of text it marks.

    python3 res/tools/make_language_files.py [--stc /usr/include/wx-3.2/wx/stc/stc.h]

Run it again after editing languages.py; commit the XML it writes.
"""
import argparse
import os
import re
import sys
from xml.sax.saxutils import quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import languages  # noqa: E402

RES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
VERSION = "020502"

# Words that the style constants run together ("COMMENTLINEDOC"), longest first.
TOKENS = sorted("""
COMMENT LINE DOC KEYWORD KEYWORDS ERROR STRING EOL WORD NUMBER OPERATOR IDENTIFIER
PREPROCESSOR PREPROC CHARACTER CHAR VERBATIM REGEX GLOBAL CLASS RAW TRIPLE HASH QUOTED
USER LITERAL TASK MARKER ESCAPE SEQUENCE DEFAULT TAG UNKNOWN ATTRIBUTE DOUBLE SINGLE
OTHER ENTITY END START SCRIPT CDATA QUESTION VALUE BLOCK VARIABLE LABEL DATE CONSTANT
NESTED TYPEDEF INSTRUCTION REGISTER DIRECTIVE OPERAND EXTINSTRUCTION MATH COMMAND
SPECIAL GROUP SYMBOL TEXT TARGET SECTION KEY ASSIGNMENT PARAMETER PARAM EXTENSION
ADDED DELETED CHANGED HEADER POSITION FUNCTION BACKTICKS HERE DELIM HERE POD INTERPOLATED SUB ARRAY SCALAR LONGQUOTE BRACE BRACKET DATA FORMAT IDENT VAR
STD BASE PROCEDURE SUBROUTINE DECORATOR CONTINUATION DIRECTIVEOPERAND
EXPAND MACRO SENT SPACE INTEGER SORT PAR BOOL CONST BOOLEAN MODULE INSTANCE RESERVED
PRAGMA IMPORT DOCUMENT QUOTE DESCRIPTOR PROCEDURES FUNCTIONS OPERANDS SYMBOLS
SUBSTITUTION DELIMITER PAREN KWORD SQL  SQLPLUS PROTOTYPE EQUATE STANDARD BUILTIN INLINE
MODULES DICT PROC ARRAY PROMPT BANG BOX NAME EOL VERB STMT PORT CONNECT EXPRESSIONS
RUNTIME COMPILER DATA DEFINITION WORDS OBJECT ERR OUT IN PACKAGE ITEM MULTI CHARACTER
PICTURE REAL STRUCTURE BAD DSC HYPER LONG PRE POST VALID DEF INTEGER DIRECTIVE TABLE CAPITAL HEX BIN BINARY OCTAL FLOAT ATOM NODE CHARACTER SHEBANG UUID
STRUCTURE TYPE TYPES SPECIFIER PROPERTY PSEUDO CLASS ELEMENT MEDIA VARIABLES IMPORTANT
VENDOR EXTENDED PSEUDOELEMENT ASP ASPAT XML XC SGML PHP
SIMPLE COMPLEX MODULE NAME CALL RECORD MACRO ENUM
CONTROL EVENT HIGHLIGHT HIDDEN REFERENCE PARAMETERS COMMANDS STRINGDQ
STRINGLQ STRINGRQ WHILEDEF FOREACHDEF IFDEFINEDEF MACRODEF STRINGVAR USERDEFINED
""".split(), key=len, reverse=True)


def split_words(part):
    """Splits a run-together name into known words, or keeps it whole."""
    best = {0: []}
    for i in range(len(part)):
        if i not in best:
            continue
        for tok in TOKENS:
            if part.startswith(tok, i):
                j = i + len(tok)
                if j not in best or len(best[j]) > len(best[i]) + 1:
                    best[j] = best[i] + [tok]
        m = re.match(r"\d+", part[i:])
        if m:
            j = i + len(m.group(0))
            if j not in best or len(best[j]) > len(best[i]) + 1:
                best[j] = best[i] + [m.group(0)]
    return best.get(len(part), [part])


def readable_name(suffix):
    """"COMMENTLINEDOC" -> "Comment line doc"."""
    words = [w for part in suffix.split("_") if part for w in split_words(part)]
    text = " ".join(w.lower() for w in words)
    return text[:1].upper() + text[1:]


def style_look(suffix):
    """Colours of a style from the kind of text its name says it marks: (fc, bc, bold, italic)."""
    s = suffix.upper()
    has = lambda *ws: any(w in s for w in ws)  # noqa: E731
    if has("ERROR", "BADDIRECTIVE") or s.endswith("EOL") and has("STRING", "CHAR", "QUOTE"):
        return ("#000000", "#ffd0d0", False, False)
    if has("DELETED"):
        return ("#a00000", "#ffe8e8", False, False)
    if has("ADDED"):
        return ("#006000", "#e8ffe8", False, False)
    if has("CHANGED"):
        return ("#7f6000", "#ffffff", False, False)
    if has("COMMENT", "POD", "REM") and has("KEYWORD", "TAG"):
        return ("#3f5fbf", "#ffffff", True, False)
    if has("COMMENT", "POD"):
        if has("DOC"):
            return ("#3f5fbf", "#ffffff", False, False)
        return ("#008000", "#ffffff", False, False)
    if has("REGEX", "REGEXP"):
        return ("#8000ff", "#ffffff", False, False)
    if has("CDATA"):
        return ("#800000", "#ffffff", False, False)
    if has("STRING", "CHARACTER", "CHAR", "VERBATIM", "QUOTE", "HEREDOC", "HERE_", "BACKTICK",
           "LITERAL", "TRIPLE", "SQ", "DQ", "STR", "_Q", "_QQ", "_QX", "_QW", "_QR") or s in ("Q", "QQ", "QX", "QW", "QR"):
        return ("#a31515", "#ffffff", False, False)
    if has("NUMBER", "INTEGER", "HEX", "BINNUMBER", "FLOAT", "DATE", "NUM"):
        return ("#ff6600", "#ffffff", False, False)
    if has("PREPROC", "PRAGMA", "DIRECTIVE", "MACRO", "DEFINE", "SHEBANG", "DECORATOR", "ANNOTATION"):
        return ("#804000", "#ffffff", False, False)
    if has("TAGUNKNOWN", "ATTRIBUTEUNKNOWN", "UNKNOWN"):
        return ("#ff0000", "#ffffff", False, False)
    if has("XMLSTART", "XMLEND", "QUESTION") or s in ("ASP", "ASPAT"):
        return ("#ff0000", "#fdf8e3", False, False)
    if has("TAG", "ELEMENT", "SECTION", "HEADER", "CHAPTER", "TARGET"):
        return ("#0000ff", "#ffffff", False, False)
    if has("ATTRIBUTE", "PROPERTY", "PARAM", "ARGUMENT", "OPTION"):
        return ("#7f007f", "#ffffff", False, False)
    if has("ENTITY"):
        return ("#800080", "#ffffff", False, False)
    if has("SGML"):
        return ("#000080", "#efefff", False, False)
    if has("OPERATOR", "DELIMITER", "BRACE", "BRACKET", "PUNCT"):
        return ("#000080", "#ffffff", True, False)
    if re.search(r"(WORD|KEYWORD|KWORD|KW)([2-9])", s) or has("KEYWORD_PASCAL", "KEYWORD_USER", "SECONDARY"):
        n = re.search(r"([2-9])", s)
        level = int(n.group(1)) if n else 2
        return (["#8000ff", "#2b91af", "#800040", "#008080", "#400080", "#804040", "#0080c0"][(level - 2) % 7],
                "#ffffff", True, False)
    if has("GLOBALCLASS", "CLASS", "TYPEDEF", "TYPE", "SORT", "STRUCT"):
        return ("#2b91af", "#ffffff", True, False)
    if has("FUNCTION", "DEFNAME", "PROCEDURE", "SUBROUTINE", "CMDLET", "OPCODE", "BUILTIN", "FUNC", "COMMAND",
           "INSTRUCTION", "INSTR", "STATEMENT"):
        return ("#800040", "#ffffff", True, False)
    if has("WORD", "KEYWORD", "KWORD", "RESERVED", "KEY"):
        return ("#0000ff", "#ffffff", True, False)
    if has("VARIABLE", "VAR", "SCALAR", "ARRAY", "HASH", "SYMBOL", "REGISTER", "CONSTANT", "BOOL"):
        return ("#800080", "#ffffff", False, False)
    if has("LABEL", "UUID", "VALUE"):
        return ("#808000", "#ffffff", False, False)
    if has("IDENTIFIER", "DEFAULT", "IDENT", "TEXT", "SPACE", "CODE", "WHITE"):
        return ("#000000", "#ffffff", False, False)
    return ("#000000", "#ffffff", False, False)


def read_stc_styles(stc_path):
    """{prefix: [(number, suffix), ...]} of every style constant of the header."""
    styles = {}
    pattern = re.compile(r"#define wxSTC_([A-Z0-9]+)_([A-Z0-9_]+) (-?\d+)\s*$")
    skip = {"LEX", "CMD", "KEY", "KEYMOD", "MARK", "MARKNUM", "MARGIN", "INDIC", "STYLE", "CHARSET",
            "CARET", "CASE", "EOL", "FIND", "FOLDFLAG", "MOD", "WRAP", "WS", "SEL", "PRINT", "EDGE",
            "CACHE", "IV", "UPDATE", "VISIBLE", "TIME", "MULTIPASTE", "MULTIAUTOC", "ORDER"}
    with open(stc_path, encoding="utf-8") as f:
        for line in f:
            m = pattern.match(line)
            if m and m.group(1) not in skip:
                styles.setdefault(m.group(1), []).append((int(m.group(3)), m.group(2)))
    return styles


def style_entries(stc, prefixes):
    """[(number, suffix, label)]: a prefix "HJ=JavaScript" labels its styles' names."""
    seen = {}
    for prefix in prefixes:
        key, _, label = prefix.partition("=")
        for number, suffix in stc.get(key, []):
            if 0 <= number <= 127 and not (32 <= number <= 39) and number not in seen:
                seen[number] = (suffix, label)
    return [(number, suffix, label) for number, (suffix, label) in sorted(seen.items())]


def general_styles():
    """The plain-text language: its styles 32-39 serve every language."""
    return [
        (0, "Default", "#000000", "#ffffff", False, False),
        (32, "Default style", "#000000", "#ffffff", False, False),
        (33, "Line number margin", "#808080", "#f0f0f0", False, False),
        (34, "Brace highlight", "#ff0000", "#c8ffc8", True, False),
        (35, "Bad brace", "#ffffff", "#ff4040", True, False),
        (36, "Visible white space", "#c0c0c0", "#ffffff", False, False),
        (37, "Indent guide", "#c0c0c0", "#ffffff", False, False),
        (38, "Call tip", "#000000", "#ffffe1", False, False),
    ]


def attr(name, value):
    return f" {name}={quoteattr(value)}"


def style_xml(number, name, fc, bc, bold, italic):
    return (f'        <WordsStyle{attr("n", name)} sid="{number}" fc="{fc}" bc="{bc}"'
            f' b="{int(bold)}" i="{int(italic)}" u="0" />\n')


def write_style_xml(stc, path):
    out = [f'<?xml version="1.0" encoding="UTF-8" ?>\n<LexerStyles version="{VERSION}">\n']
    for lang in languages.LANGUAGES:
        head = (f'    <LexerType lid="{lang.lid}"' + attr("n", lang.name) + f' sb="{lang.sb}"'
                + attr("ext", " ".join(lang.ext)) + (attr("tp", lang.tp) if lang.tp else "")
                + ' mm="1" aa="1">\n')
        out.append(head)
        if lang.lid == 1:
            for row in general_styles():
                out.append(style_xml(*row))
        else:
            entries = style_entries(stc, lang.styles)
            if not entries:
                raise SystemExit(f"no styles for {lang.name} ({lang.styles})")
            for number, suffix, label in entries:
                name = readable_name(suffix)
                if label:
                    name = f"{label} {name[:1].lower()}{name[1:]}"
                out.append(style_xml(number, name, *style_look(suffix)))
        out.append("    </LexerType>\n")
    out.append("</LexerStyles>\n")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


def wrap_words(words):
    """One blank between words, each word once, in the order given."""
    return " ".join(dict.fromkeys(words.split()))


def write_keywords_xml(path):
    out = ['<?xml version="1.0" encoding="UTF-8" ?>\n<keywords>\n']
    for lang in languages.LANGUAGES:
        comments = "".join(attr(k, v) for k, v in (("cl", lang.cl), ("cs", lang.cs), ("ce", lang.ce)) if v)
        if not comments and not lang.keywords:
            continue
        out.append(f'    <Lang id="{lang.lid}"{comments}>\n')
        for index, desc, words in lang.keywords:
            words = wrap_words(words)
            out.append(f'        <wordlist index="{index}"{attr("desc", desc)}>'
                       f"{escape_text(words)}</wordlist>\n")
        out.append("    </Lang>\n")
    out.append("</keywords>\n")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


def escape_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def encode_snippet(text):
    """The snippet file's text escape (the editor's EncodeSnippetText)."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\n":
            out.append("\\n")
        elif ch == ">" and "".join(out).endswith("]]"):
            out.append("\\>")
        else:
            out.append(ch)
    return "".join(out)


def write_snippet_xml(path):
    out = [f'<?xml version="1.0" encoding="UTF-8" ?>\n<Snippets version="{VERSION}" escape="1">\n']
    for lid, snippets in sorted(languages.SNIPPETS.items()):
        out.append(f'    <Lexer lid="{lid}">\n')
        for name, abbr, text in snippets:
            text = text.replace("\n", "\r\n")
            out.append(f'        <Snippet{attr("name", name)}{attr("abbr", abbr)}>'
                       f"<![CDATA[{encode_snippet(text)}]]></Snippet>\n")
        out.append("    </Lexer>\n")
    out.append("</Snippets>\n")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(out))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stc", default="/usr/include/wx-3.2/wx/stc/stc.h")
    parser.add_argument("--out", default=RES)
    args = parser.parse_args()
    stc = read_stc_styles(args.stc)
    write_style_xml(stc, os.path.join(args.out, "style.xml"))
    write_keywords_xml(os.path.join(args.out, "keywords.xml"))
    write_snippet_xml(os.path.join(args.out, "snippet.xml"))


if __name__ == "__main__":
    main()
