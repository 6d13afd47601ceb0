// What the system clipboard holds, answered without asking the clipboard's
// owner each time.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Whether the system clipboard offers text. The answer is kept up to date from
// the system's notice of every change of the clipboard (the first call starts
// listening and asks once, without waiting), so calling this on every idle
// update costs nothing. Where the display sends no such notices the clipboard
// is asked on every call. UI thread only.
bool ClipboardHasText();

// Makes this program the owner of the primary selection (the text a middle
// click pastes elsewhere) with the UTF-8 text `text` gives, made only when
// another program asks for it: a selection of many megabytes costs nothing
// until it is pasted. UI thread only.
void OfferPrimaryText(std::function<std::string()> text);

}  // namespace platform
