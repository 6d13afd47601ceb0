#include "component/lexers/Lexers.h"

#include "component/lexers/StyleContext.h"

namespace lexers {

void ColourisePhpJsp(int startPos, int length, int initStyle, KeywordSets&, Accessor& styler) {
    styler.StartAt(startPos);
    styler.ColourTo(startPos + length - 1, initStyle);
}

void ClassifyJspWord(int, int, WordList&, Accessor&) {}

}  // namespace lexers
