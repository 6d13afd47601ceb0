/*
 * Renders a styled document as an XHTML page: a head with one CSS rule per defined style, then the
 * text walked character by character, each run of one style wrapped in a span of its class. Markup
 * characters are escaped and other characters re-encoded as UTF-8, and blanks and tabs become
 * non-breaking spaces on the styled page. At each line end every open span is closed before the
 * next line's fold spans are arranged. The stream is asked at each character whether to go on, so
 * a file stream can hand off blocks while the page is built.
 */
#include "component/export/HtmlWriter.h"

#include "component/export/Utf8.h"

#include <cstdio>

namespace exporter {

namespace {

std::string Format(const char* fmt, int a) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a);
    return buf;
}

std::string Format(const char* fmt, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Escaped text for element content and attribute values.
std::string Escape(const std::string& text) { return EscapeMarkup(text, "&#39;"); }

// A face name inside a quoted CSS string within the style element: only the
// characters that could end the string, the rule or the element are dropped.
std::string CssFontName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Control characters below 0x20 are dropped too, so "A;B{x}" becomes "ABx".
        if (c == '\'' || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == ';' ||
            c == '{' || c == '}' || static_cast<unsigned char>(c) < 0x20) {
            continue;
        }
        out += c;
    }
    return out;
}

// A header at line L calls toggle(L+1): the script finds the body span "ln"+(L+1), then decrements
// the id to reach the header's own "hd"+L and "bt"+L spans, hiding or showing the body and
// swapping the "- " and "+ " marker.
const char kFoldScript[] =
    "<script language=\"JavaScript\" type=\"text/javascript\">\n"
    "<!--\n"
    "function symbol(id, sym) {\n"
    "  if (id.textContent == undefined) {\n"
    "    id.innerText = sym;\n"
    "  } else {\n"
    "    id.textContent = sym;\n"
    "  }\n"
    "}\n"
    "function toggle(id) {\n"
    "  var thislayer = document.getElementById('ln' + id);\n"
    "  id -= 1;\n"
    "  var togline = document.getElementById('hd' + id);\n"
    "  var togsym = document.getElementById('bt' + id);\n"
    "  if (thislayer.style.display == 'none') {\n"
    "    thislayer.style.display = 'block';\n"
    "    togline.style.textDecoration = 'none';\n"
    "    symbol(togsym, '- ');\n"
    "  } else {\n"
    "    thislayer.style.display = 'none';\n"
    "    togline.style.textDecoration = 'underline';\n"
    "    symbol(togsym, '+ ');\n"
    "  }\n"
    "}\n"
    "//-->\n"
    "</script>\n";

// Depth is the low twelve bits less 1024, so 0x0400 gives depth 0 and 0x2402 gives depth 2;
// IsHeader tests the 0x2000 bit alone.
int Depth(int levelWord) { return (levelWord & 0xFFF) - 1024; }
bool IsHeader(int levelWord) { return (levelWord & 0x2000) != 0; }

}  // namespace

// A stream without a writer never stops Piece, so the whole page stays in stream.out.
std::string BuildHtml(const StyledDocument& doc, const std::string& title) {
    ExportStream stream;
    WriteHtml(doc, title, stream);
    return std::move(stream.out);
}

bool WriteHtml(const StyledDocument& doc, const std::string& title, ExportStream& stream) {
    const bool wysiwyg = doc.PropertyInt("export.html.wysiwyg", 1) != 0;
    const bool tabs = doc.PropertyInt("export.html.tabs", 0) != 0;
    const bool folding = doc.PropertyInt("export.html.folding", 0) != 0;
    const int tabWidth = doc.EffectiveTabWidth();
    const int length = doc.Length();

    std::string& out = stream.out;
    out += "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";
    out += "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
    out += "<head>\n";
    out += "<title>" + Escape(title) + "</title>\n";
    out += "<meta name=\"Generator\" content=\"Quillet Editor\" />\n";
    // The component holds UTF-8, and every character the page carries is written as such.
    out += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n";
    if (folding) out += kFoldScript;
    out += "<style type=\"text/css\">\n";
    // The default style becomes the bare span selector, so every classed span inherits it; an
    // undefined style gets no rule.
    for (int s = 0; s <= kStyleDefault; ++s) {
        const ExportStyle& st = doc.style[s];
        if (!st.defined) continue;
        out += s == kStyleDefault ? std::string("span {\n") : Format(".S%0d {\n", s);
        if (st.italic) out += "\tfont-style: italic;\n";
        if (st.bold) out += "\tfont-weight: bold;\n";
        // The generic family stands in where the reader lacks the named font.
        if (st.fontCreated && !st.font.empty()) out += "\tfont-family: '" + CssFontName(st.font) + "', monospace;\n";
        // A colour of 0 counts as unset: only the default style then falls back to black, and the
        // others inherit.
        if (st.fore != 0) {
            out += "\tcolor: " + ColourText(st.fore) + ";\n";
        } else if (s == kStyleDefault) {
            out += "\tcolor: #000000;\n";
        }
        if (st.back != 0) {
            out += "\tbackground: " + ColourText(st.back) + ";\n";
            out += "\ttext-decoration: inherit;\n";
        }
        if (wysiwyg && st.size != 0) out += Format("\tfont-size: %0dpt;\n", st.size);
        out += "}\n";
    }
    out += "</style>\n";
    out += "</head>\n";
    out += "<body bgcolor=\"" + ColourText(doc.style[0].back) + "\">\n";

    int level = Depth(doc.FoldLevel(0));
    int current = doc.StyleAt(0);
    bool styleOpen = false;
    bool foldOpen = false;
    // Fold bodies open, innermost last: a line may close several at once.
    int bodiesOpen = 0;
    out += wysiwyg ? "<span>" : "<pre>";
    // A header line gets a clickable span that foldOpen closes at the line end; any other line
    // gets two blanks so its text lines up with the "- " marker.
    auto openFoldHeader = [&](int line) {
        if (IsHeader(doc.FoldLevel(line))) {
            out += Format("<span id=\"hd%d\" onclick=\"toggle('%d')\">", line, line + 1);
            out += Format("<span id=\"bt%d\">- </span>", line);
            foldOpen = true;
        } else {
            out += "&nbsp; ";
        }
    };
    auto openStyle = [&](int style) {
        // An invisible style gets no span, but its text is still written within the enclosing
        // style.
        if (doc.style[style].visible) {
            out += Format("<span class=\"S%0d\">", style);
            styleOpen = true;
        }
    };
    auto closeStyle = [&]() {
        if (styleOpen) {
            out += "</span>";
            styleOpen = false;
        }
    };
    if (folding) openFoldHeader(0);
    openStyle(current);

    int column = 0;
    // The line that follows the line ends met so far.
    int nextLine = 0;
    for (int i = 0; i < length; ++i) {
        if (!stream.Piece(i)) return false;
        const char ch = doc.CharAt(i);
        const int style = doc.StyleAt(i);
        // On a line end the new style is opened only after the break, so no style span crosses a
        // line break or a fold span.
        if (style != current) {
            closeStyle();
            if (ch != '\r' && ch != '\n') {
                openStyle(style);
                current = style;
            }
        }
        if (ch == ' ') {
            if (wysiwyg) {
                // A run of blanks is written at once: the first is a plain space unless it starts
                // the line, the rest non-breaking, so "a   b" gives "a &nbsp;&nbsp;b". The loop
                // stops past the run, hence the step back before the for-loop's increment.
                char prev = column == 0 ? ' ' : '\0';
                while (i < length && doc.CharAt(i) == ' ') {
                    out += prev == ' ' ? "&nbsp;" : " ";
                    prev = ' ';
                    ++i;
                    ++column;
                }
                --i;
            } else {
                out += ' ';
                ++column;
            }
        } else if (ch == '\t') {
            // With width 4 at column 6, n is 2, written as "&nbsp; " on the styled page; a kept
            // TAB byte advances the column by one only.
            const int n = tabWidth - (column % tabWidth);
            if (wysiwyg) {
                for (int k = 0; k < n; ++k) out += k % 2 == 0 ? "&nbsp;" : " ";
                column += n;
            } else if (tabs) {
                out += '\t';
                ++column;
            } else {
                out.append(static_cast<size_t>(n), ' ');
                column += n;
            }
        } else if (ch == '\r' || ch == '\n') {
            closeStyle();
            if (foldOpen) {
                out += "</span>";
                foldOpen = false;
            }
            if (ch == '\r' && doc.CharAt(i + 1) == '\n') ++i;
            column = 0;
            if (wysiwyg) out += "<br />";
            current = doc.StyleAt(i + 1);
            ++nextLine;
            if (folding) {
                const int line = nextLine;
                const int newLevel = Depth(doc.FoldLevel(line));
                for (int k = newLevel; k < level && bodiesOpen > 0; ++k, --bodiesOpen) out += "</span>";
                out += '\n';
                if (newLevel > level) {
                    // One body per level; only the outermost is toggled by its header.
                    out += Format("<span id=\"ln%d\">", line);
                    ++bodiesOpen;
                    for (int k = level + 1; k < newLevel; ++k, ++bodiesOpen) out += "<span>";
                }
                openFoldHeader(line);
                level = newLevel;
            } else {
                out += '\n';
            }
            // Another line end next would only close the style again, so it is not reopened.
            const char next = doc.CharAt(i + 1);
            if (next != '\r' && next != '\n') openStyle(current);
        } else if (ch == '<') {
            out += "&lt;";
            ++column;
        } else if (ch == '>') {
            out += "&gt;";
            ++column;
        } else if (ch == '&') {
            out += "&amp;";
            ++column;
        } else if (ch == '\f') {
            // A page break, which the page cannot hold as text: left out, as in the XML export.
        } else {
            // A character of len bytes is decoded; one that XML forbids becomes U+FFFD, and the
            // column grows by the cells the character takes.
            size_t len = 1;
            uint32_t cp = doc.DecodeAt(i, len);
            AppendUtf8(out, IsLegalXmlChar(cp) ? cp : 0xFFFD);
            i += static_cast<int>(len) - 1;
            column += CharacterCells(cp);
        }
    }
    // Spans are closed in reverse order of opening: style, header, open bodies, then the wrapper.
    closeStyle();
    if (foldOpen) out += "</span>";
    for (; bodiesOpen > 0; --bodiesOpen) out += "</span>";
    out += wysiwyg ? "</span>" : "</pre>";
    out += "\n</body>\n</html>\n";
    return stream.Finish();
}

}  // namespace exporter
