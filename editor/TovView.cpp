#include "editor/TovView.h"

#include "core/AppSettings.h"
#include "editor/DocumentPrompt.h"
#include "editor/Encoding.h"
#include "editor/FrameHost.h"
#include "editor/LongOperation.h"
#include "editor/TextFile.h"
#include "editor/TovDoc.h"
#include "platform/FileNames.h"

#include <wx/aui/tabmdi.h>
#include <wx/filename.h>
#include <wx/mdi.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

wxIMPLEMENT_DYNAMIC_CLASS(TovView, CScintillaView);

// The component's loader (SCI_CREATELOADER): a document filled off screen and
// attached in one step. The class must not have internal linkage: the compiler
// would then see that nothing implements it and drop the calls.
class ComponentLoader {
public:
    virtual int Release() = 0;
    virtual int AddData(char* data, int length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ComponentLoader() = default;
};

namespace {


const int kUtf8CodePage = 65001;

// Bookmark marker: a small green rounded square.
const char* const kBookmarkXpm[] = {
    "16 16 3 1", "  c None", ". c #2E8B57", "+ c #7CCD7C",
    "                ", "                ", "   ..........   ", "  .++++++++++.  ",
    "  .++++++++++.  ", "  .++++++++++.  ", "  .++++++++++.  ", "  .++++++++++.  ",
    "  .++++++++++.  ", "  .++++++++++.  ", "  .++++++++++.  ", "  .++++++++++.  ",
    "  .++++++++++.  ", "   ..........   ", "                ", "                "};

// Pixmap text for SCI_MARKERDEFINEPIXMAP: the XPM lines joined as one C source.
std::string XpmSource() {
    std::string s = "/* XPM */\nstatic char * bookmark[] = {\n";
    for (size_t i = 0; i < sizeof kBookmarkXpm / sizeof kBookmarkXpm[0]; ++i) {
        s += "\"";
        s += kBookmarkXpm[i];
        s += "\",\n";
    }
    s += "};\n";
    return s;
}

TovView::EolQuestion& EolQuestionHook() {
    static TovView::EolQuestion question;
    return question;
}

TovView::ButtonDownListener& ButtonDownHook() {
    static TovView::ButtonDownListener listener;
    return listener;
}

bool FileIsReadOnly(const wxString& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::perms p = fs::status(platform::PathBytes(path), ec).permissions();
    if (ec) return false;
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) == fs::perms::none;
}

}  // namespace

uint32_t DocumentModification::Now() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TovView::TovView() {
    m_lastOccurrenceTick = DocumentModification::Now();
    Bind(wxEVT_MENU, &TovView::OnCommand, this, ID_EOL_DOS, ID_EOL_MAC);
    Bind(wxEVT_MENU, &TovView::OnCommand, this, ID_ENCODING_ANSI, ID_READONLY_MODE);
    Bind(wxEVT_MENU, &TovView::OnCommand, this, ID_SELECT_ALL);
    Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateCommand, this, ID_READONLY_MODE);
    Bind(wxEVT_UPDATE_UI, &TovView::OnUpdateCommand, this, ID_ENCODING_ANSI, ID_ENCODING_UCS2_LE);
}

TovView::~TovView() = default;

void TovView::SetEolQuestion(EolQuestion question) { EolQuestionHook() = std::move(question); }

void TovView::SetButtonDownListener(ButtonDownListener listener) { ButtonDownHook() = std::move(listener); }

namespace {
TovView::FindSelectedHandler& FindSelectedHook() {
    static TovView::FindSelectedHandler handler;
    return handler;
}
}  // namespace

void TovView::SetFindSelectedHandler(FindSelectedHandler handler) { FindSelectedHook() = std::move(handler); }
const TovView::FindSelectedHandler& TovView::GetFindSelectedHandler() { return FindSelectedHook(); }

TovDoc* TovView::GetTovDoc() const { return wxDynamicCast(GetDocument(), TovDoc); }

bool TovView::OnCreate(wxDocument* doc, long flags) {
    if (!CScintillaView::OnCreate(doc, flags)) return false;
    // Every view of a document edits one text, unless the document holds raw
    // bytes for the hex view.
    if (TovDoc* tovDoc = wxDynamicCast(doc, TovDoc)) {
        if (!tovDoc->HasRawBytes()) tovDoc->ShareComponentDocument(GetCtrl());
    }
    BindPendingLine();
    return true;
}

// ---------------------------------------------------------------------------
// Loading and saving

namespace {

wxString OpeningCaption(const wxString& path) {
    return wxString::Format("Opening %s...", wxFileName(path).GetFullName());
}

}  // namespace

bool TovView::CanLoadAsText(const wxString&, const char*, size_t, int) { return true; }

void TovView::ApplyReadOnlyAttribute(const wxString& path) {
    TovDoc* doc = GetTovDoc();
    if (GetUseReadOnlyAttribute() && !(doc && doc->IsRemote())) Send(SCI_SETREADONLY, FileIsReadOnly(path) ? 1 : 0);
}

void TovView::EndLoad() {
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
    Send(SCI_SETSAVEPOINT);
    Send(SCI_GOTOPOS, 0);
}

// First load of a fresh view: the text is built in a component document off
// screen and attached whole, which is many times faster than adding it to a
// shown control block by block, and gives the same text, undo state and save point.
bool TovView::LoadIntoNewDocument(const wxString& path, wxString* error, bool& refused) {
    const std::string file(platform::PathBytes(path));
    std::error_code ec;
    uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) size = 0;
    ComponentLoader* loader = nullptr;
    bool loaderFailed = false;
    bool firstLoad = !m_ready;
    TextLoadInfo info;
    std::string why;
    auto check = [&](const char* block, size_t length, int code) {
        if (firstLoad && !CanLoadAsText(path, block, length, code)) return false;
        size_t estimate = size;
        if (code == kEncodingUcs2BigEndian || code == kEncodingUcs2LittleEndian) estimate = size / 2 * 3;
        if (estimate > 0x7FFFFFF0u) estimate = 0x7FFFFFF0u;
        loader = reinterpret_cast<ComponentLoader*>(Send(SCI_CREATELOADER, estimate));
        return true;
    };
    // The file's bytes read so far measure the progress (the text may be longer
    // or shorter once decoded).
    LongOperation progress(OpeningCaption(path), true);
    m_loadCancelled = false;
    // A line the component could not lay out without the window stopping to
    // answer ends the read: the document takes the file's bytes instead.
    TovDoc* const tovDoc = GetTovDoc();
    LineLengthWatch lines(kLongestTextLine);
    bool overlong = false;
    auto sink = [&](const char* utf8, size_t length) {
        if (!loader || length > 0x7FFFFFFFu) return false;
        if (!progress.Step(info.fileSize, size)) {
            m_loadCancelled = true;
            return false;
        }
        if (tovDoc && !lines.Feed(utf8, length)) {
            overlong = true;
            return false;
        }
        if (loader->AddData(const_cast<char*>(utf8), static_cast<int>(length)) != 0) {
            loaderFailed = true;
            return false;
        }
        return true;
    };
    bool ok = ReadTextFile(file, sink, info, &why, check);
    if (info.refused) {
        refused = true;
        m_encoding = info.encoding;
        return true;
    }
    if (overlong) {
        loader->Release();
        m_encoding = info.encoding;
        std::string bytes;
        if (!ReadFileBytes(file, size, progress, bytes, error)) return false;
        tovDoc->SetRawBytes(std::move(bytes));
        tovDoc->SetOverlongLine(true);
        Send(SCI_SETREADONLY, 1);
        refused = true;
        return true;
    }
    if (!ok || !loader) {
        // A cancelled open drops what was read; the view keeps its empty text.
        if (loader) loader->Release();
        if (error) *error = m_loadCancelled ? wxString() : loaderFailed ? "Not enough memory to open \"" + platform::DisplayPath(path) + "\"." : platform::DisplayText(why);
        return false;
    }
    m_encoding = info.encoding;
    m_oddByte = info.oddByte;

    // Per-document settings of the old document that the new one must keep.
    const int eolMode = static_cast<int>(Send(SCI_GETEOLMODE));
    const int tabWidth = static_cast<int>(Send(SCI_GETTABWIDTH));
    const int indent = static_cast<int>(Send(SCI_GETINDENT));
    const int useTabs = static_cast<int>(Send(SCI_GETUSETABS));
    const int tabIndents = static_cast<int>(Send(SCI_GETTABINDENTS));
    const int backspaceUnindents = static_cast<int>(Send(SCI_GETBACKSPACEUNINDENTS));
    const int lexer = static_cast<int>(Send(SCI_GETLEXER));

    void* document = loader->ConvertToDocument();
    Send(SCI_CANCEL);
    Send(SCI_SETDOCPOINTER, 0, reinterpret_cast<sptr_t>(document));
    Send(SCI_RELEASEDOCUMENT, 0, reinterpret_cast<sptr_t>(document));  // the view holds it now
    if (TovDoc* doc = GetTovDoc()) doc->SetComponentDocument(document);
    m_freshlyLoaded = true;

    GetCtrl().SetCodePage(kUtf8CodePage);
    Send(SCI_SETEOLMODE, eolMode);
    Send(SCI_SETTABWIDTH, tabWidth);
    Send(SCI_SETINDENT, indent);
    Send(SCI_SETUSETABS, useTabs);
    Send(SCI_SETTABINDENTS, tabIndents);
    Send(SCI_SETBACKSPACEUNINDENTS, backspaceUnindents);
    if (lexer != 0) Send(SCI_SETLEXER, lexer);
    OnComponentDocumentReplaced();

    ApplyReadOnlyAttribute(path);
    EndLoad();
    return true;
}

bool TovView::ReadFileBytes(const std::string& file, uintmax_t size, LongOperation& progress, std::string& bytes,
                            wxString* error) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        if (error) *error = wxString::Format("Cannot read \"%s\": %s", platform::DisplayText(file), std::strerror(errno));
        return false;
    }
    bytes.reserve(size);
    std::vector<char> block(kReadBlockSize);
    for (size_t n; (n = std::fread(block.data(), 1, block.size(), in.get())) > 0;) {
        bytes.append(block.data(), n);
        if (!progress.Step(bytes.size(), size)) {
            m_loadCancelled = true;
            if (error) error->clear();
            return false;
        }
    }
    if (std::ferror(in.get())) {
        if (error) *error = wxString::Format("Cannot read \"%s\".", platform::DisplayText(file));
        return false;
    }
    return true;
}

void TovView::OnComponentDocumentReplaced() {}

void TovView::ClearContents() {
    if (!GetStc()) return;
    Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_CLEARALL);
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
}

bool TovView::LoadFile(const wxString& path, wxString* error) {
    if (!GetStc()) return false;
    TovDoc* doc = GetTovDoc();
    bool shared = false;
    if (doc) {
        for (wxView* v : doc->GetViewsVector())
            if (v != this && wxDynamicCast(v, CScintillaView)) shared = true;
    }
    if (!m_ready && !shared && Send(SCI_GETLENGTH) == 0) {
        bool refused = false;
        return LoadIntoNewDocument(path, error, refused);
    }

    // A reload: read everything first; the text is replaced only when the read
    // succeeded.
    std::string text;
    TextLoadInfo info;
    std::string why;
    bool firstLoad = !m_ready;
    auto check = [&](const char* block, size_t length, int code) {
        return !firstLoad || CanLoadAsText(path, block, length, code);
    };
    std::error_code sizeError;
    const uintmax_t size = std::filesystem::file_size(platform::PathBytes(path), sizeError);
    // Until the whole file is read, the document is untouched: a cancel here
    // leaves it as it was. The read counts for the first half of the progress,
    // putting the text in for the second.
    LongOperation progress(wxString::Format("Reloading %s...", wxFileName(path).GetFullName()), true);
    m_loadCancelled = false;
    if (!sizeError) text.reserve(size);
    // A line too long to lay out is not taken into a text that has none: the
    // document keeps its text (one whose user chose to see such a line as
    // text takes it).
    LineLengthWatch lines(kLongestTextLine);
    const bool watchLines = doc && !doc->HasOverlongLine();
    bool overlong = false;
    bool ok = ReadTextFile(platform::PathBytes(path), [&](const char* p, size_t n) {
        if (!progress.Step(info.fileSize, sizeError ? 0 : 2 * size)) {
            m_loadCancelled = true;
            return false;
        }
        if (watchLines && !lines.Feed(p, n)) {
            overlong = true;
            return false;
        }
        text.append(p, n);
        return true;
    }, info, &why, check);
    if (!ok) {
        if (error) {
            *error = m_loadCancelled ? wxString() : platform::DisplayText(why);
            if (overlong)
                *error = wxString::Format("The file \"%s\" now has a line longer than %zu KB, and was not read "
                                          "again: shown as text, such a line keeps the window from answering while "
                                          "it is laid out.\nClose the document and open the file again to see it "
                                          "as bytes.",
                                          platform::DisplayPath(path), kLongestTextLine / 1024);
        }
        return false;
    }
    m_encoding = info.encoding;
    if (info.refused) return true;
    m_oddByte = info.oddByte;
    progress.EndCancellable();
    Send(SCI_CANCEL);
    Send(SCI_SETREADONLY, 0);
    Send(SCI_SETUNDOCOLLECTION, 0);
    Send(SCI_CLEARALL);
    const size_t kBlock = 1 << 20;
    for (size_t at = 0; at < text.size(); at += kBlock) {
        progress.Step(text.size() + at, 2 * text.size());
        size_t n = std::min(kBlock, text.size() - at);
        Send(SCI_ADDTEXT, n, reinterpret_cast<sptr_t>(text.data() + at));
    }
    GetCtrl().SetCodePage(kUtf8CodePage);
    ApplyReadOnlyAttribute(path);
    EndLoad();
    return true;
}

bool TovView::EncodeDocument(std::string& bytes, wxString* error) {
    // A document that holds raw bytes has no text: the bytes are its content.
    if (TovDoc* doc = GetTovDoc(); doc && doc->HasRawBytes()) {
        bytes = doc->GetRawBytes();
        return true;
    }
    const int length = static_cast<int>(Send(SCI_GETLENGTH));
    const char* text = length > 0 ? GetCtrl().GetCharacterPointer() : "";
    TextSaveResult r = EncodeText(text, static_cast<size_t>(length), m_encoding, m_oddByte, bytes);
    if (!r.ok && error) {
        int line = 0, column = 0;
        OffsetToLineColumn(text, static_cast<size_t>(length), r.badOffset, line, column);
        *error = wxString::Format("The character at line %d, column %d cannot be stored as %s.", line, column,
                                  EncodingName(m_encoding));
    }
    return r.ok;
}

bool TovView::SaveFile(const wxString& path, wxString* error) {
    if (!GetStc()) return false;
    if (TovDoc* doc = GetTovDoc(); doc && doc->HasRawBytes()) return doc->SaveRawBytes(path, error);
    const int length = static_cast<int>(Send(SCI_GETLENGTH));
    // The component's own bytes: a wide-string copy would lose any byte that is
    // not UTF-8.
    const char* text = length > 0 ? GetCtrl().GetCharacterPointer() : "";
    TextSaveResult r = WriteTextFile(platform::PathBytes(path), text, static_cast<size_t>(length), m_encoding, m_oddByte);
    if (!r.ok && error) {
        *error = platform::DisplayText(r.error);
        if (r.unencodable) *error += "\nThe file was not changed. Choose another encoding (File > Convert Encoding) and save again.";
    }
    return r.ok;
}

void TovView::LoadTextFromBytes(size_t length, const char* bytes) {
    std::string text;
    TextLoadInfo info;
    DecodeTextBytes(bytes, length, [&](const char* p, size_t n) {
        text.append(p, n);
        return true;
    }, info);
    m_encoding = info.encoding;
    m_oddByte = info.oddByte;
    Send(SCI_CANCEL);
    Send(SCI_SETUNDOCOLLECTION, 0);
    GetCtrl().SetCodePage(kUtf8CodePage);
    Send(SCI_CLEARALL);
    if (!text.empty()) Send(SCI_ADDTEXT, text.size(), reinterpret_cast<sptr_t>(text.data()));
    Send(SCI_SETUNDOCOLLECTION, 1);
    Send(SCI_EMPTYUNDOBUFFER);
}

// ---------------------------------------------------------------------------
// Initial update

void TovView::OnInitialUpdate() {
    if (!GetStc()) return;
    Send(SCI_SETMARGINWIDTHN, 0, 32);
    Send(SCI_SETMARGINSENSITIVEN, 0, 0);
    Send(SCI_SETMARGINTYPEN, 0, 1 /* SC_MARGIN_NUMBER */);
    if (CAppSettings* settings = GetAppSettings()) m_lineNumbersShown = settings->showLineNumber;
    UpdateLineNumberMargin();
    if (GetDocument()) {
        Send(SCI_SETMARGINWIDTHN, 1, 16);
        Send(SCI_SETMARGINSENSITIVEN, 1, 1);
        Send(SCI_SETMARGINTYPEN, 1, 0 /* SC_MARGIN_SYMBOL */);
        Send(SCI_SETMARGINMASKN, 1, 0xAAAAAA);
    }
    Send(SCI_SETMARGINWIDTHN, 2, 11);
    Send(SCI_SETMARGINSENSITIVEN, 2, 1);
    Send(SCI_SETMARGINTYPEN, 2, 0);
    Send(SCI_SETMARGINMASKN, 2, static_cast<sptr_t>(0xFF400000u));
    Send(SCI_SETFOLDFLAGS, 16);
    static const std::string xpm = XpmSource();
    Send(SCI_MARKERDEFINEPIXMAP, 1, reinterpret_cast<sptr_t>(xpm.c_str()));
    Send(SCI_INDICSETFORE, 8, 0x00FFFF);
    Send(SCI_INDICSETSTYLE, 8, 7 /* INDIC_ROUNDBOX */);
    if (CAppSettings* settings = GetAppSettings()) Send(SCI_SETWRAPMODE, settings->wrapFile);
    if (CAppSettings* settings = GetAppSettings()) {
        if (settings->GetEditorSettings()) ApplyEditorSettings(*settings->GetEditorSettings());
        if (settings->showOccurrenceMarker) m_lastOccurrenceText.clear();
        else ClearOccurrenceMarks();
    }
    m_ready = true;
    // A document that is not a file yet starts with the line ends of the setting;
    // a loaded one takes those of its text.
    wxDocument* doc = GetDocument();
    const bool onDisk = doc && !doc->GetFilename().empty() && wxFileExists(doc->GetFilename());
    if (!onDisk && Send(SCI_GETLENGTH) == 0) {
        CAppSettings* settings = GetAppSettings();
        Send(SCI_SETEOLMODE, settings ? settings->defaultEOL : kEolLf);
    }
    DetectEolMode();
}

// ---------------------------------------------------------------------------
// Encoding and end-of-line commands

void TovView::ConvertEncoding(int code) {
    if (code < 0 || code >= kEncodingCount || code == m_encoding || !GetStc()) return;
    if (Send(SCI_GETREADONLY) || !GetTovDoc()) return;
    if (m_encoding == kEncodingAnsi || code == kEncodingAnsi) {
        if (code == kEncodingAnsi) {
            // The text stays as it is; only characters the code page cannot hold
            // would be lost, so they stop the conversion before anything changes.
            const int length = static_cast<int>(Send(SCI_GETLENGTH));
            const char* text = length > 0 ? GetCtrl().GetCharacterPointer() : "";
            long long bad;
            {
                LongOperation progress("Checking the text for ANSI...", true);
                bad = FindUnencodable(text, static_cast<size_t>(length), kEncodingAnsi);
            }
            if (bad == kUnencodableCancelled) return;
            if (bad >= 0) {
                int line = 0, column = 0;
                OffsetToLineColumn(text, static_cast<size_t>(length), static_cast<uint64_t>(bad), line, column);
                GetDocumentPrompt().Report(
                    wxString::Format("The document cannot be converted to ANSI: the character at line %d, column %d "
                                     "has no place in code page %d. The document was not changed.",
                                     line, column, AnsiCodePage::Process().Number()),
                    "Warning", wxICON_WARNING);
                return;
            }
        }
        if (GetDocumentPrompt().Ask("The undo buffer will be cleared. Do you wish to continue?", "Warning",
                                    wxYES_NO | wxICON_WARNING, "Continue", "Cancel") != wxID_YES)
            return;
        const int caret = static_cast<int>(Send(SCI_GETCURRENTPOS));
        Send(SCI_EMPTYUNDOBUFFER);
        Send(SCI_SETSEL, caret, caret);
    }
    m_encoding = code;
    if (code != kEncodingUcs2BigEndian && code != kEncodingUcs2LittleEndian) m_oddByte = -1;
    if (TovDoc* doc = GetTovDoc()) doc->SetModified(1);
}

void TovView::ConvertEolMode(int mode) {
    if (!GetStc() || Send(SCI_GETREADONLY)) return;
    if (!ConvertAllLineEnds(mode)) return;
    Send(SCI_SETEOLMODE, mode);
}

// The lines are converted a slice at a time. In a slice, each run of changed
// lines is put in with one replacement, which costs the component one change
// instead of one per line. A replacement deletes and re-inserts the lines after
// the first of its run, and text put in at the start of a line takes that
// line's markers along; so a line before a marked line, and an empty marked
// line, only get their line end touched: one character inserted or deleted
// beside the other half of a "\r\n" (a lone "\r" becomes "\n" through
// "\r\n"). No change adds or removes a line, so line numbers stay put.
// A new line end must not join the one beside it into a "\r\n": a "\n" put
// after a lone "\r" of the line before, a "\r" put before a "\n" of the line
// after. So conversion to "\n" runs from the top, where the line before is
// done, and the others from the bottom, where the line after is done.
// All changes form one undo action; a cancel undoes it, which leaves the text
// as it was.
bool TovView::ConvertAllLineEnds(int mode) {
    const char* eol = mode == kEolCrLf ? "\r\n" : mode == kEolCr ? "\r" : "\n";
    const int eolLength = static_cast<int>(std::strlen(eol));
    const int lines = static_cast<int>(Send(SCI_GETLINECOUNT));
    const int kSliceLines = 1 << 15;
    const bool downwards = mode == kEolLf;
    LongOperation progress("Converting line ends...", true);
    bool changed = false;
    bool cancelled = false;
    CScintillaCtrl& ctrl = GetCtrl();

    // A line end changed alone, at `end`, of kind `have`; returns the change
    // of length.
    auto touchLineEnd = [&](int end, int have) {
        auto insert = [&](int at, const char* text) { Send(SCI_INSERTTEXT, at, reinterpret_cast<sptr_t>(text)); };
        auto erase = [&](int at) { Send(SCI_DELETERANGE, at, 1); };
        if (have == kEolCrLf) {
            erase(mode == kEolLf ? end : end + 1);
            return -1;
        }
        if (mode == kEolCrLf) {
            insert(have == kEolLf ? end : end + 1, have == kEolLf ? "\r" : "\n");
            return 1;
        }
        if (have == kEolLf) {  // to "\r"
            insert(end, "\r");
            erase(end + 1);
        } else {  // "\r" to "\n"
            insert(end + 1, "\n");
            erase(end);
        }
        return 0;
    };
    struct Edit {
        int start, end;           // the text replaced, as the slice stood
        size_t outStart, outEnd;  // its new text (a run)
        int alone;                // kind of the line end changed alone, or -1
    };
    std::vector<Edit> edits;
    std::string out;
    const int slices = lines > 1 ? (lines - 2) / kSliceLines + 1 : 0;
    Send(SCI_BEGINUNDOACTION);
    for (int n = 0; n < slices; ++n) {
        if (!progress.Step(static_cast<std::uint64_t>(n), static_cast<std::uint64_t>(slices))) {
            cancelled = true;
            break;
        }
        const int index = downwards ? n : slices - 1 - n;
        const int first = index * kSliceLines;
        const int last = std::min(lines - 2, first + kSliceLines - 1);
        const int from = static_cast<int>(Send(SCI_POSITIONFROMLINE, first));
        const int to = static_cast<int>(Send(SCI_POSITIONFROMLINE, last + 1));
        const char* data = ctrl.GetRangePointer(from, to - from) - from;  // indexed by position
        edits.clear();
        out.clear();
        int runStart = -1, copied = 0;
        auto endRun = [&] {
            if (runStart >= 0) {
                const size_t outStart = edits.empty() ? 0 : edits.back().outEnd;
                edits.push_back({runStart, copied, outStart, out.size(), -1});
            }
            runStart = -1;
        };
        int marked = static_cast<int>(Send(SCI_MARKERNEXT, first + 1, -1));
        for (int line = first; line <= last; ++line) {
            const int end = static_cast<int>(Send(SCI_GETLINEENDPOSITION, line));
            const int next = static_cast<int>(Send(SCI_POSITIONFROMLINE, line + 1));
            const int have = next - end == 2 ? kEolCrLf : data[end] == '\r' ? kEolCr : kEolLf;
            while (marked >= 0 && marked <= line) {
                // A marked line lies between the run and this line: the run ends.
                endRun();
                marked = static_cast<int>(Send(SCI_MARKERNEXT, marked + 1, -1));
            }
            if (have == mode) continue;
            changed = true;
            const bool emptyMarked = runStart < 0 && end == static_cast<int>(Send(SCI_POSITIONFROMLINE, line)) &&
                                     Send(SCI_MARKERGET, line) != 0;
            if (marked == line + 1 || emptyMarked) {
                endRun();
                const size_t outAt = edits.empty() ? 0 : edits.back().outEnd;
                edits.push_back({end, next, outAt, outAt, have});
                continue;
            }
            if (runStart < 0) {
                runStart = end;
            } else {
                out.append(data + copied, static_cast<size_t>(end - copied));
            }
            out.append(eol, static_cast<size_t>(eolLength));
            copied = next;
        }
        endRun();
        // Downwards each edit moves the ones after it by its change of length;
        // upwards nothing before an edit moves.
        auto apply = [&](const Edit& e, int shift) {
            if (e.alone >= 0) return touchLineEnd(e.start + shift, e.alone);
            ctrl.BulkReplace(e.start + shift, e.end + shift, out.data() + e.outStart, e.outEnd - e.outStart);
            return static_cast<int>(e.outEnd - e.outStart) - (e.end - e.start);
        };
        if (downwards) {
            int shift = 0;
            for (const Edit& e : edits) shift += apply(e, shift);
        } else {
            for (auto e = edits.rbegin(); e != edits.rend(); ++e) apply(*e, 0);
        }
    }
    Send(SCI_ENDUNDOACTION);
    if (cancelled && changed) Send(SCI_UNDO);
    return !cancelled;
}

void TovView::DetectEolMode() {
    wxDocument* doc = GetDocument();
    if (!doc || !GetStc() || doc->GetFilename().empty() || !wxFileExists(doc->GetFilename())) return;
    const int lines = static_cast<int>(Send(SCI_GETLINECOUNT));
    const int scanned = std::min(lines, 100);
    // The first 100 lines and the line end of the last of them.
    int end = scanned < lines ? static_cast<int>(Send(SCI_POSITIONFROMLINE, scanned)) : static_cast<int>(Send(SCI_GETLENGTH));
    const char* text = end > 0 ? GetCtrl().GetRangePointer(0, end) : "";
    const int mode = SingleEolMode(ScanLineEnds(text, static_cast<size_t>(end), scanned));
    if (mode >= 0) {
        Send(SCI_SETEOLMODE, mode);
        return;
    }
    CAppSettings* settings = GetAppSettings();
    const int defaultEol = settings ? settings->defaultEOL : kEolLf;
    if (lines <= 1) {
        Send(SCI_SETEOLMODE, defaultEol);
    } else if (settings && settings->autoConvert) {
        Send(SCI_SETEOLMODE, defaultEol);
        ConvertAllLineEnds(defaultEol);
    } else {
        int chosen = defaultEol;
        bool convert = false;
        if (EolQuestionHook()) {
            if (!EolQuestionHook()(*this, chosen, convert)) return;
        }
        Send(SCI_SETEOLMODE, chosen);
        if (convert) ConvertAllLineEnds(chosen);
    }
}

// ---------------------------------------------------------------------------
// Navigation

void TovView::GotoLine(int line) {
    if (line >= 0 && GetStc()) Send(SCI_GOTOLINE, line);
}

int TovView::GetCurrentLine() { return static_cast<int>(Send(SCI_LINEFROMPOSITION, Send(SCI_GETCURRENTPOS))); }

int TovView::GetCodePage() { return static_cast<int>(Send(SCI_GETCODEPAGE)); }

void TovView::GotoLineVisible(int line) {
    Send(SCI_ENSUREVISIBLEENFORCEPOLICY, line);
    Send(SCI_GOTOLINE, line);
}

int TovView::MapTrackedPosition(int p, uint32_t tick) const {
    // Later changes in log order; an undo step cancels the change just before it.
    std::vector<const DocumentModification*> later;
    for (const DocumentModification& m : m_editLog) {
        if (static_cast<int32_t>(m.tick - tick) <= 0) continue;
        if ((m.type & DocumentModification::kUndo) && !later.empty() && !(later.back()->type & DocumentModification::kUndo)) {
            later.pop_back();
            continue;
        }
        later.push_back(&m);
    }
    for (const DocumentModification* m : later) {
        if (p == -1) break;
        if (m->position > p) continue;
        if (m->type & DocumentModification::kInsert) {
            p += m->length;
        } else if (m->type & DocumentModification::kDelete) {
            if (m->position + m->length > p)
                p = -1;
            else
                p -= m->length;
        }
    }
    return p;
}

void TovView::GotoTrackedPosition(int position, uint32_t tick) {
    Send(SCI_GOTOPOS, static_cast<uptr_t>(std::max(0, MapTrackedPosition(position, tick))));
}

void TovView::ActivateParentFrame() {
    wxWindow* w = GetStc() ? GetStc()->GetParent() : nullptr;
    for (int level = 0; w && level < 3; ++level, w = w->GetParent()) {
        if (auto* child = wxDynamicCast(w, wxMDIChildFrame)) {
            child->Activate();
            return;
        }
        // A tab of the main frame.
        if (auto* tab = wxDynamicCast(w, wxAuiMDIChildFrame)) {
            tab->Activate();
            return;
        }
        if (auto* frame = wxDynamicCast(w, wxFrame)) {
            if (frame->IsKindOf(wxCLASSINFO(wxDocChildFrame))) {
                frame->Raise();
                return;
            }
        }
    }
}

void TovView::OnReadOnlyMode() {
    if (!GetStc()) return;
    Send(SCI_SETREADONLY, Send(SCI_GETREADONLY) ? 0 : 1);
}

void TovView::SelectAll() {
    if (GetStc()) Send(SCI_SELECTALL);
}

// ---------------------------------------------------------------------------
// Notifications

void TovView::OnModified(wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    if (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) m_caretColumns.TextChanged(event.GetPosition());
    if (!m_ready) return;
    if (!(type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) return;
    DocumentModification m;
    m.type = static_cast<uint32_t>(type) & (DocumentModification::kInsert | DocumentModification::kDelete | DocumentModification::kUndo);
    m.position = event.GetPosition();
    m.length = event.GetLength();
    m.tick = DocumentModification::Now();
    m_editLog.push_back(m);
    if (m_anchorMode) {
        m_anchorMode = false;
        Send(SCI_SETANCHORMODE, 0);
    }
    m_lastCaretPosition = -1;
    if (TovDoc* doc = GetTovDoc()) doc->SetModified(1);
    if (event.GetLinesAdded() != 0 && m_lineNumbersShown) UpdateLineNumberMargin();
}

void TovView::OnSavePointReached(wxStyledTextEvent&) {
    if (TovDoc* doc = GetTovDoc()) doc->SetModified(0);
}

void TovView::OnButtonDown(wxStyledTextEvent&) {
    if (ButtonDownHook()) ButtonDownHook()(*this);
    m_pendingClosers.clear();
}

// ---------------------------------------------------------------------------
// Commands

void TovView::OnCommand(wxCommandEvent& event) {
    switch (event.GetId()) {
    case ID_EOL_DOS: ConvertEolMode(kEolCrLf); break;
    case ID_EOL_UNIX: ConvertEolMode(kEolLf); break;
    case ID_EOL_MAC: ConvertEolMode(kEolCr); break;
    case ID_ENCODING_ANSI: ConvertEncoding(kEncodingAnsi); break;
    case ID_ENCODING_UTF8: ConvertEncoding(kEncodingUtf8); break;
    case ID_ENCODING_UTF8_NOBOM: ConvertEncoding(kEncodingUtf8NoMark); break;
    case ID_ENCODING_UCS2_BE: ConvertEncoding(kEncodingUcs2BigEndian); break;
    case ID_ENCODING_UCS2_LE: ConvertEncoding(kEncodingUcs2LittleEndian); break;
    case ID_READONLY_MODE: OnReadOnlyMode(); break;
    case ID_SELECT_ALL: SelectAll(); break;
    default: event.Skip(); break;
    }
}

void TovView::OnUpdateCommand(wxUpdateUIEvent& event) {
    // Enabled as well as checked: a menu item keeps the state the last update
    // gave it, and with no document the frame greys these items.
    event.Enable(true);
    switch (event.GetId()) {
    case ID_READONLY_MODE: event.Check(GetStc() && Send(SCI_GETREADONLY) != 0); break;
    case ID_ENCODING_ANSI: event.Check(m_encoding == kEncodingAnsi); break;
    case ID_ENCODING_UTF8: event.Check(m_encoding == kEncodingUtf8); break;
    case ID_ENCODING_UTF8_NOBOM: event.Check(m_encoding == kEncodingUtf8NoMark); break;
    case ID_ENCODING_UCS2_BE: event.Check(m_encoding == kEncodingUcs2BigEndian); break;
    case ID_ENCODING_UCS2_LE: event.Check(m_encoding == kEncodingUcs2LittleEndian); break;
    default: break;
    }
}
