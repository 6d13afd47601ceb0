// Placeholders of collapsed folds.
//
// In placeholder mode a collapsed fold is shown on its header line by a short
// text that stands for the hidden lines ("...", "Comment", "imports" ...),
// chosen by the fold kind that the folder recorded for the header. The packaged
// component cannot lay a header line out with the closing text of the fold, so
// the placeholder is its fold display text: a boxed text after the header's
// own text, drawn in style 39. The lines below the header stay hidden by the
// component's folding, and caret moves and edits across them follow it.
#pragma once

#include <string>

class CScintillaCtrl;

namespace component {

// Text of a fold kind: kinds 39, 129-133, 137 and 138 have a slot of their
// own; any other kind (0 included), and 137/138 while they have no text, show
// the text of kind 39.
std::string PlaceholderText(const CScintillaCtrl& ctrl, int kind);

// A collapsed fold header seen in placeholder mode.
struct PlaceholderFold {
    int header = -1;
    int kind = 0;
    int foldStart = 0;      // first hidden character (the opening character)
    int last = -1;          // last line of the fold, the closing line included
    int foldEnd = -1;       // closing character; -1 when the folder recorded none
    std::string text;       // the placeholder shown for it
};

// True when `line` is a collapsed fold header and placeholder mode is on; the
// fold's values go to `fold`.
bool GetPlaceholderFold(CScintillaCtrl& ctrl, int line, PlaceholderFold& fold);

// Brings the shown placeholders of lines first..last (last -1: to the end of
// the document) up to date: with placeholder mode off no placeholder is drawn;
// with it on every visible collapsed header shows the text of its fold kind.
// Fold states and hidden lines are left as they are. Run after a fold toggle,
// a change of the mode and a change of a text.
void UpdatePlaceholders(CScintillaCtrl& ctrl, int first = 0, int last = -1);

// The text the component was last given for `line` while it was a collapsed
// header in placeholder mode, or empty when it shows none now.
std::string ShownPlaceholder(CScintillaCtrl& ctrl, int line);

}  // namespace component
