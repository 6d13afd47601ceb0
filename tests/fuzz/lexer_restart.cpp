// Our colourisers and folders on any text: styling restarted at the start of
// a later line, with what the lines before it hold (styles, levels, line
// states, fold data), gives what one pass over the whole text gives, as the
// editor restyles from the line of an edit or from where it stopped; and every
// fold level word and fold end holds levels the editing component takes.
//
// The first byte picks the module and the second its fold switches. Where we
// colour, the rest is the text; where the packaged lexer colours and only the
// folder is ours, the rest is pairs of a character and its style.
#include "component/lexers/LexerModules.h"
#include "component/lexers/MemoryDocument.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>

using namespace lexers;

namespace {

struct Snapshot {
    std::vector<unsigned char> styles;
    std::vector<int> levels, lineStates, starts, kinds;
    std::vector<std::vector<std::pair<int, int>>> ends;

    bool operator==(const Snapshot& o) const
    {
        return styles == o.styles && levels == o.levels && lineStates == o.lineStates && starts == o.starts &&
               kinds == o.kinds && ends == o.ends;
    }
};

Snapshot Take(MemoryDocument& doc)
{
    Snapshot s;
    s.styles = doc.Styles();
    for (int line = 0; line < doc.LineCount(); ++line) {
        s.levels.push_back(doc.GetLevel(line));
        s.lineStates.push_back(doc.GetLineState(line));
        s.starts.push_back(doc.GetFoldStartPos(line));
        s.kinds.push_back(doc.GetFoldKind(line));
        s.ends.push_back(doc.FoldEnds(line));
    }
    return s;
}

// The first line where two snapshots differ, for the report.
int FirstDifference(MemoryDocument& doc, const Snapshot& a, const Snapshot& b)
{
    for (int line = 0; line < doc.LineCount(); ++line) {
        const int start = doc.LineStart(line);
        const int end = line + 1 < doc.LineCount() ? doc.LineStart(line + 1) : doc.Length();
        if (!std::equal(a.styles.begin() + start, a.styles.begin() + end, b.styles.begin() + start) ||
            a.levels[line] != b.levels[line] || a.lineStates[line] != b.lineStates[line] ||
            a.starts[line] != b.starts[line] || a.kinds[line] != b.kinds[line] || a.ends[line] != b.ends[line])
            return line;
    }
    return -1;
}

// Both levels of a word, the line's own and the one at its end (upper 16 bits),
// lie from the base to the top, and no bit beyond the flags is set.
bool LevelInRange(int level)
{
    const int own = level & 0xFFFF;
    const int atEnd = level >> 16;
    return level >= 0 && (own & ~(kFoldLevelNumberMask | kFoldLevelWhiteFlag | kFoldLevelHeaderFlag)) == 0 &&
           (own & kFoldLevelNumberMask) >= kFoldLevelBase && atEnd >= kFoldLevelBase && atEnd <= kFoldLevelTop;
}

// A fold end is keyed by the depth after it closes: from 0 to the top.
bool FoldEndsInRange(const std::vector<std::pair<int, int>>& ends)
{
    for (const auto& [depth, pos] : ends) {
        if (depth < 0 || depth > kFoldLevelTop - kFoldLevelBase)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const std::vector<LexerModule>& modules = AllLexerModules();
    const LexerModule& module = modules[data[0] % modules.size()];
    const uint8_t switches = data[1];
    data += 2;
    size -= 2;

    std::string text;
    std::vector<unsigned char> styles;
    if (module.colourise) {
        text = fuzz::Bytes(data, size);
    } else {
        const int styleMask = (1 << module.styleBits) - 1;
        for (size_t i = 0; i + 1 < size; i += 2) {
            text.push_back(static_cast<char>(data[i]));
            styles.push_back(static_cast<unsigned char>(data[i + 1] & styleMask));
        }
    }

    PropertySet props;
    props.Set("fold", "1");
    props.Set("fold.html", "1");
    props.Set("fold.compact", switches & 1 ? "1" : "0");
    props.Set("fold.comment", switches & 2 ? "1" : "0");
    props.Set("fold.at.else", switches & 4 ? "1" : "0");
    props.Set("fold.import", switches & 8 ? "1" : "0");
    props.Set("fold.innerclass", switches & 16 ? "1" : "0");
    props.Set("fold.method", switches & 32 ? "1" : "0");
    std::vector<WordList> lists(9);
    lists[0].Set("if else for return class import int void function echo php jsp page null string def print");
    lists[1].Set("void main");
    lists[2].Set("param return inheritDoc");
    KeywordSets keywords;
    for (WordList& list : lists)
        keywords.push_back(&list);

    MemoryDocument doc(text);
    if (!module.colourise)
        doc.MutableStyles() = styles;
    const int length = doc.Length();
    // Twice: Java learns the class names of the text in the first pass, and
    // they count wherever they stand from then on.
    LexDocumentRange(module, doc, props, keywords, 0, length);
    LexDocumentRange(module, doc, props, keywords, 0, length);
    const Snapshot whole = Take(doc);
    for (int line = 0; line < doc.LineCount(); ++line) {
        FUZZ_CHECK(LevelInRange(whole.levels[line]));
        FUZZ_CHECK(FoldEndsInRange(whole.ends[line]));
    }

    // Restarts at up to 64 lines spread over the text.
    const int lines = doc.LineCount();
    const int stride = std::max(1, lines / 64);
    for (int line = 1; line < lines; line += stride) {
        const int start = doc.LineStart(line);
        // An empty last line is never styled on its own: nothing asks for it.
        if (start >= length)
            break;
        // What the lines from there hold is to be made again: make it wrong.
        if (module.colourise) {
            for (int p = start; p < length; ++p)
                doc.MutableStyles()[p] = static_cast<unsigned char>(doc.Styles()[p] ^ 0x5A);
        }
        for (int l = line; l < lines && doc.LineStart(l) < length; ++l) {
            doc.SetLevel(l, kFoldLevelBase + 7 + (7 << 16));
            // Line states are the colouriser's; where the packaged one colours,
            // they are its own.
            if (l > line && module.colourise)
                doc.SetLineState(l, 0x5A5A5A5A);
            doc.SetFoldStartPos(l, 3);
            doc.SetFoldKind(l, 77);
        }
        LexDocumentRange(module, doc, props, keywords, start, length);
        const Snapshot again = Take(doc);
        if (!(again == whole)) {
            const int at = FirstDifference(doc, whole, again);
            std::fprintf(stderr, "%s: restarted at line %d, line %d differs: level %X/%X, line state %X/%X, "
                         "fold start %d/%d, kind %d/%d, %zu/%zu fold ends\n",
                         module.name, line, at, whole.levels[at], again.levels[at], whole.lineStates[at],
                         again.lineStates[at], whole.starts[at], again.starts[at], whole.kinds[at], again.kinds[at],
                         whole.ends[at].size(), again.ends[at].size());
            FUZZ_CHECK(again == whole);
        }
    }
    return 0;
}
