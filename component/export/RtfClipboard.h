// Rich Text Format on the clipboard.
//
// Copy as RTF puts only RTF on the clipboard, under two format names: "text/rtf"
// (what other programs on this desktop ask for) and "Rich Text Format" (the
// Windows name, which some programs use). Paste falls back to that RTF, converted
// to plain text, when the clipboard holds no text.
#pragma once

#include <cstdint>
#include <string>

class CScintillaCtrl;

namespace exporter {

extern const char kRtfMimeFormat[];      // "text/rtf"
extern const char kRtfWindowsFormat[];   // "Rich Text Format"

// Copies the selection of `ctrl` as RTF. With an empty selection nothing happens
// and the clipboard keeps what it held. Returns whether RTF was placed.
// `strayBytes` (256 entries, see StyledDocument) gives the character of each
// byte that starts no UTF-8 character.
bool CopyRtf(CScintillaCtrl& ctrl, const uint32_t* strayBytes = nullptr);

// Places RTF bytes on the clipboard under both format names.
bool PutRtfOnClipboard(const std::string& rtf);

// Whether the clipboard offers RTF under either name.
bool ClipboardHasRtf();

// The RTF bytes on the clipboard (without a trailing NUL); false when there are none.
bool GetClipboardRtf(std::string& rtf);

// Inserts the plain text of the clipboard's RTF in place of the selection, as one
// undo step, converting line ends when the control converts them on paste.
// Returns whether the clipboard held RTF (an empty text inserts nothing).
bool PasteRtf(CScintillaCtrl& ctrl);

// The component's paste with the RTF fallback: text formats first (the component's
// own paste), RTF converted to text when the clipboard offers no text.
void PasteWithRtfFallback(CScintillaCtrl& ctrl);

// The component's paste test, also true when the clipboard offers only RTF
// (false in a read-only document).
bool CanPasteWithRtf(CScintillaCtrl& ctrl);

}  // namespace exporter
