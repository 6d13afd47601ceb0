/*
 * Moves RTF between the editor control and the clipboard through wxWidgets. Copy reads the
 * selection as document ranges, renders them with the RTF writer and stores the bytes,
 * NUL-terminated, under both format names. Paste takes the first name whose data can be read, cuts
 * it at the first NUL, turns it into plain text and inserts that as one undo step. Each function
 * takes its own ClipboardLock and releases it before returning, so the locks are never nested.
 */
#include "component/export/RtfClipboard.h"

#include "component/ScintillaCtrl.h"

#include "component/export/RtfWriter.h"
#include "component/export/StyledDocument.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>

namespace exporter {

const char kRtfMimeFormat[] = "text/rtf";
const char kRtfWindowsFormat[] = "Rich Text Format";

namespace {



// Locks the clipboard for the scope; Open fails while another user has it.
class ClipboardLock {
public:
    // Open is tried only when the global clipboard exists, and the destructor closes only what
    // this lock opened.
    ClipboardLock() : m_open(wxTheClipboard && wxTheClipboard->Open()) {}
    ~ClipboardLock() {
        if (m_open) wxTheClipboard->Close();
    }
    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

bool ClipboardHasText() {
    ClipboardLock lock;
    return lock.IsOpen() && (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT));
}

std::string ConvertLineEnds(const std::string& text, int eolMode) {
    // Modes 0 and 1 give CR LF and CR, any other LF; each CR LF, lone CR or lone LF becomes one
    // such end, so "a\r\nb\nc" in mode 1 becomes "a\rb\rc".
    const char* eol = eolMode == 0 ? "\r\n" : eolMode == 1 ? "\r" : "\n";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += eol;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

bool PutRtfOnClipboard(const std::string& rtf) {
    ClipboardLock lock;
    if (!lock.IsOpen()) return false;
    // The data ends with one NUL byte, as RTF readers of the Windows format expect.
    std::string data = rtf;
    data += '\0';
    auto* composite = new wxDataObjectComposite;
    // The same bytes go under each name, so a reader asking for either gets them.
    for (const char* name : {kRtfMimeFormat, kRtfWindowsFormat}) {
        auto* part = new wxCustomDataObject(wxDataFormat(name));
        part->SetData(data.size(), data.data());
        composite->Add(part);
    }
    return wxTheClipboard->SetData(composite);
}

bool CopyRtf(CScintillaCtrl& ctrl, const uint32_t* strayBytes) {
    std::vector<RtfRange> ranges;
    const bool rectangular = ctrl.Call(SCI_SELECTIONISRECTANGLE) != 0;
    if (rectangular) {
        const int count = static_cast<int>(ctrl.Call(SCI_GETSELECTIONS));
        for (int i = 0; i < count; ++i) {
            ranges.push_back({static_cast<int>(ctrl.Call(SCI_GETSELECTIONNSTART, static_cast<uptr_t>(i))),
                              static_cast<int>(ctrl.Call(SCI_GETSELECTIONNEND, static_cast<uptr_t>(i)))});
        }
        // Rows are sorted by start so the RTF follows document order; each row then ends with a
        // paragraph mark.
        std::sort(ranges.begin(), ranges.end(),
                  [](const RtfRange& a, const RtfRange& b) { return a.start < b.start; });
    } else {
        const int caret = static_cast<int>(ctrl.Call(SCI_GETCURRENTPOS));
        const int anchor = static_cast<int>(ctrl.Call(SCI_GETANCHOR));
        ranges.push_back({std::min(caret, anchor), std::max(caret, anchor)});
    }
    bool empty = true;
    // Nothing is copied only when every range is empty; one non-empty row is enough.
    for (const RtfRange& r : ranges) empty = empty && r.start == r.end;
    // Nothing selected: the clipboard keeps what it holds.
    if (empty) return false;
    StyledDocument doc = ReadStyledDocument(ctrl);
    doc.strayBytes = strayBytes;
    return PutRtfOnClipboard(BuildRtfSelection(doc, ranges, rectangular));
}

bool ClipboardHasRtf() {
    ClipboardLock lock;
    if (!lock.IsOpen()) return false;
    return wxTheClipboard->IsSupported(wxDataFormat(kRtfMimeFormat)) ||
           wxTheClipboard->IsSupported(wxDataFormat(kRtfWindowsFormat));
}

bool GetClipboardRtf(std::string& rtf) {
    ClipboardLock lock;
    if (!lock.IsOpen()) return false;
    for (const char* name : {kRtfMimeFormat, kRtfWindowsFormat}) {
        wxDataFormat format(name);
        if (!wxTheClipboard->IsSupported(format)) continue;
        wxCustomDataObject data(format);
        if (!wxTheClipboard->GetData(data)) continue;
        rtf.assign(static_cast<const char*>(data.GetData()), data.GetSize());
        // Cutting at the first NUL drops the terminator that PutRtfOnClipboard adds.
        const size_t nul = rtf.find('\0');
        if (nul != std::string::npos) rtf.resize(nul);
        return true;
    }
    return false;
}

bool PasteRtf(CScintillaCtrl& ctrl) {
    std::string rtf;
    if (!GetClipboardRtf(rtf)) return false;
    std::string text;
    RtfToText(rtf.c_str(), text);
    if (text.empty()) return true;
    if (ctrl.Call(SCI_GETPASTECONVERTENDINGS) != 0) text = ConvertLineEnds(text, ctrl.GetEOLMode());
    ctrl.Call(SCI_BEGINUNDOACTION);
    ctrl.ReplaceSel(wxString::FromUTF8(text.data(), text.size()));
    ctrl.Call(SCI_ENDUNDOACTION);
    return true;
}

void PasteWithRtfFallback(CScintillaCtrl& ctrl) {
    if (ctrl.Call(SCI_GETREADONLY) != 0) return;
    // The RTF path is tried only when no text format is offered; if it fails, the component's own
    // paste still runs.
    if (!ClipboardHasText() && PasteRtf(ctrl)) return;
    ctrl.Call(SCI_PASTE);
}

bool CanPasteWithRtf(CScintillaCtrl& ctrl) {
    if (ctrl.Call(SCI_CANPASTE) != 0) return true;
    return ctrl.Call(SCI_GETREADONLY) == 0 && ClipboardHasRtf();
}

}  // namespace exporter
