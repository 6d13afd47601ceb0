/*
 * Drives text search across a list of targets: open editor views, held by weak reference, and
 * paths of closed files; a folder target is expanded into paths only when the targets are first
 * needed. FindNext walks the targets one at a time, searching a view in place or a closed file
 * loaded as a TemporaryDocument, and opens a closed file in the editor once it holds a hit; start
 * and last-hit markers tell when the hits have come back round to the first one of the cycle.
 * Replace All changes views through the views themselves and rewrites each closed file in one
 * pass, writing it back only when every match was handled. Find in Files searches the open views
 * on the UI thread and hands files to a FindInFilesRun; its results are taken by a timer, by a
 * wake-up posted to the UI thread, or by a blocking loop.
 */
#include "search/SearchTxtUtil.h"

#include "core/Paths.h"
#include "core/TextConvert.h"
#include "editor/DocumentModification.h"
#include "editor/DocumentPrompt.h"
#include "editor/TovView.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"
#include "search/FindInFilesRun.h"
#include "search/FolderWalk.h"

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <utility>

namespace {


// A wxTimer whose every tick runs a stored callback; used here to poll a running Find in Files for
// results.
class CallbackTimer : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> callback) : m_callback(std::move(callback)) {}
    void Notify() override { m_callback(); }

private:
    std::function<void()> m_callback;
};

// Converts the search or replacement text into the byte encoding of the document it meets, so
// matching is done byte against byte.
std::string ToCodePage(const wxString& text, int codePage) {
    return WideToMultiByte(text, static_cast<unsigned>(codePage));
}

// A regular-expression text that matches `bytes` literally.
std::string QuoteForRegex(const std::string& bytes) {
    std::string out;
    // Each input byte gives at most two output bytes.
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        // Letters, digits, underscore, space and every byte from 0x80 up pass unchanged, so the
        // bytes of a multibyte character are never separated by an escape; every other byte gets a
        // backslash, e.g. a.b becomes a\.b.
        const bool plain = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           c == '_' || c == ' ';
        if (!plain) out += '\\';
        out += ch;
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Options and state

SearchTxtUtil::SearchTxtUtil() = default;

// The timer goes first, then the run token, then the run, so no tick can reach a run being
// destroyed, and a posted wake-up holding a weak copy of the token finds it expired. The click
// listener is cleared only if this object installed it.
SearchTxtUtil::~SearchTxtUtil() {
    m_runTimer.reset();
    m_runToken.reset();
    m_run.reset();
    if (m_listeningForClicks) TovView::SetButtonDownListener(TovView::ButtonDownListener());
}

// From now on any mouse press in an editor view forgets the cycle and the stored range, so the
// next Find Next starts afresh from the caret. The listener captures this; the destructor removes
// it.
void SearchTxtUtil::ListenForViewClicks() {
    m_listeningForClicks = true;
    TovView::SetButtonDownListener([this](TovView&) { ForgetCycleAndRange(); });
}

// An installed host wins; otherwise a DocManagerSearchHost is made on first use and kept for later
// calls.
ISearchHost& SearchTxtUtil::GetHost() {
    if (m_host) return *m_host;
    if (!m_defaultHost) m_defaultHost = std::make_unique<DocManagerSearchHost>();
    return *m_defaultHost;
}

void SearchTxtUtil::SetOptions(SearchOptions options) {
    // File types are normalized before the comparison, so the stored options and the new ones are
    // compared in the same form.
    options.fileTypes = SearchOptions::NormalizeFileTypes(options.fileTypes);
    if (options == m_searchOptions) {
        // The same search goes on. A stored range that a click in the text
        // forgot is taken from the caller again, and the tab width is always
        // the editor's current one; neither starts a new cycle.
        if (m_searchOptions.selectionStart == -1 && m_searchOptions.selectionEnd == -1) {
            m_searchOptions.selectionStart = options.selectionStart;
            m_searchOptions.selectionEnd = options.selectionEnd;
        }
        m_searchOptions.tabWidth = options.tabWidth;
        return;
    }
    // Any other change of options begins a new search: the markers are cleared and the target
    // index returns to 0.
    ResetSearchState();
    m_searchOptions = options;
}

// Forgets the cycle's first hit and the last selected hit but keeps the target index, so the next
// hit found starts a new cycle where the search stands.
void SearchTxtUtil::ClearMarkers() {
    m_startView = nullptr;
    m_startPos = -1;
    m_lastHitView = nullptr;
    m_lastHitEnd = -1;
}

void SearchTxtUtil::ResetSearchState() {
    ClearMarkers();
    m_targetIndex = 0;
}

// Besides the cycle, the stored range is dropped (-1 meaning none), so later searches cover the
// whole document.
void SearchTxtUtil::ForgetCycleAndRange() {
    ClearMarkers();
    m_searchOptions.selectionStart = -1;
    m_searchOptions.selectionEnd = -1;
}

// A cycle is under way only when both a start view and a start position are known.
bool SearchTxtUtil::HasStart() const { return m_startView.get() != nullptr && m_startPos != -1; }

// Records a new cycle start when the search text differs from the last one or when no start is
// set; otherwise the existing start stays.
void SearchTxtUtil::SetLastHit(int position, TovView* view, const wxString& text) {
    if (text != m_lastText || (m_startPos == -1 && !m_startView.get())) {
        m_startPos = position;
        m_startView = view;
        m_lastText = text;
    }
}

// Moves the text to the front of the history, removing any earlier copy, and trims the history to
// kFindHistorySize entries; empty text is ignored.
void SearchTxtUtil::AddFindHistory(const wxString& text) {
    if (text.empty()) return;
    m_findHistory.erase(std::remove(m_findHistory.begin(), m_findHistory.end(), text), m_findHistory.end());
    m_findHistory.insert(m_findHistory.begin(), text);
    if (m_findHistory.size() > static_cast<size_t>(kFindHistorySize)) m_findHistory.resize(kFindHistorySize);
}

void SearchTxtUtil::Message(const wxString& text) { GetDocumentPrompt().Report(text, wxString(), wxICON_INFORMATION); }

// ---------------------------------------------------------------------------
// Targets

void SearchTxtUtil::ClearTargets() {
    m_views.clear();
    m_files.clear();
    m_pendingFolder.reset();
    m_targetIndex = 0;
}

// types is a list of *.ext; items, and a *.*; item admits every file. The extension keeps its
// leading dot and is lowercased, e.g. a/B.TXT gives .txt and matches *.txt;. A file without an
// extension passes only through *.*;.
bool SearchTxtUtil::PassesFileTypes(const wxString& path, const wxString& types) {
    if (types.Find("*.*;") != wxNOT_FOUND) return true;
    const wxString extension = GetPathExtension(path).Lower();
    if (extension.empty()) return false;
    return types.Find("*" + extension + ";") != wxNOT_FOUND;
}

bool SearchTxtUtil::PassesFileTypes(const wxString& path) const {
    return PassesFileTypes(path, m_searchOptions.fileTypes);
}

void SearchTxtUtil::AddViewTarget(wxView* window) {
    auto* view = dynamic_cast<TovView*>(window);
    if (!view || !view->GetDocument()) return;
    if (!PassesFileTypes(view->GetDocument()->GetFilename())) return;
    // Outside folder scope the active editor view goes to the front, so the search begins in the
    // document the user is in; other views keep the order in which they were added.
    if (m_searchOptions.scope != SEARCH_SCOPE_FOLDER && view == GetHost().GetActiveEditorView())
        m_views.insert(m_views.begin(), wxWeakRef<TovView>(view));
    else
        m_views.emplace_back(view);
}

void SearchTxtUtil::AddOpenedDocuments(const std::vector<wxView*>& views) {
    // Unlike AddViewTarget, keeps the given order and does not move the active view to the front.
    for (wxView* window : views) {
        auto* view = dynamic_cast<TovView*>(window);
        if (view && view->GetDocument() && PassesFileTypes(view->GetDocument()->GetFilename()))
            m_views.emplace_back(view);
    }
}

void SearchTxtUtil::AddFileTarget(const wxString& path) {
    // A path open in an editor is searched through its view, so the text as it stands in the
    // editor is what is searched. .lnk files are skipped, and every other path becomes a
    // closed-file target.
    if (TovView* view = GetHost().FindEditorViewByPath(path)) {
        AddViewTarget(view);
        return;
    }
    if (GetPathExtension(path).Lower() == ".lnk") return;
    m_files.push_back(path);
}

void SearchTxtUtil::CollectFolderFiles(const wxString& folder, bool includeSubfolders) {
    // Walks the folder (into subfolders when asked), turns each byte path back into a wxString and
    // adds the ones that pass the file types; returning true keeps the walk going.
    FolderWalk(platform::PathBytes(folder), includeSubfolders).Run([this](const std::string& path) {
        const wxString file = platform::PathFromBytes(path);
        if (PassesFileTypes(file)) AddFileTarget(file);
        return true;
    });
}

void SearchTxtUtil::SetFolderTarget(const wxString& folder, bool includeSubfolders) {
    // Only remembers the folder; ExpandFolderTarget walks it when the targets are first asked for.
    m_pendingFolder = PendingFolder{folder, includeSubfolders};
}

void SearchTxtUtil::ExpandFolderTarget() {
    if (!m_pendingFolder) return;
    const PendingFolder folder = *m_pendingFolder;
    // The pending folder is cleared before the walk, so it is expanded once.
    m_pendingFolder.reset();
    CollectFolderFiles(folder.folder, folder.includeSubfolders);
}

std::vector<TovView*> SearchTxtUtil::GetViewTargets() const {
    std::vector<TovView*> views;
    // Views whose windows are gone, leaving the weak reference null, are left out.
    for (const auto& v : m_views)
        if (v.get()) views.push_back(v.get());
    return views;
}

int SearchTxtUtil::ViewIndexOf(int targetIndex) const {
    const int v = static_cast<int>(m_views.size());
    const int f = static_cast<int>(m_files.size());
    // Going forward, target indices put the views first and the files after them; going backward,
    // the files come first. E.g. with 2 views and 3 files, index 1 is view 1 forward; backward,
    // indices 0-2 are the files and index 4 is view 1.
    const int i = m_searchOptions.searchBackward ? targetIndex - f : targetIndex;
    return i >= 0 && i < v ? i : -1;
}

bool SearchTxtUtil::GetTarget(int index, Target& target) {
    // The folder is expanded first, so indices count its files too.
    ExpandFolderTarget();
    target = Target();
    for (;;) {
        const int v = static_cast<int>(m_views.size());
        const int f = static_cast<int>(m_files.size());
        if (index < 0 || index >= v + f) return false;
        const int vi = ViewIndexOf(index);
        if (vi >= 0) {
            TovView* view = m_views[static_cast<size_t>(vi)].get();
            // A view without an editor control is erased on the spot and the same index is tried
            // again; the later targets shift down by one.
            if (!view || !view->GetStc()) {
                m_views.erase(m_views.begin() + vi);
                continue;
            }
            target.view = view;
            target.document = std::make_unique<ViewSearchDocument>(*view);
            return true;
        }
        // Backward the files take indices 0..f-1; forward they follow the v views. The file is
        // loaded into a fresh TemporaryDocument and created is set.
        const int fi = m_searchOptions.searchBackward ? index : index - v;
        auto document = std::make_unique<TemporaryDocument>();
        PrepareTemporaryDocument(*document, m_files[static_cast<size_t>(fi)], m_searchOptions.tabWidth);
        target.document = std::move(document);
        target.created = true;
        return true;
    }
}

// Uses the same index mapping as GetTarget but neither loads nor drops anything. An unsaved view
// gives its user-readable name, and a view that is gone gives an empty string.
wxString SearchTxtUtil::GetTargetPath(int index) {
    ExpandFolderTarget();
    const int v = static_cast<int>(m_views.size());
    const int f = static_cast<int>(m_files.size());
    if (index < 0 || index >= v + f) return wxString();
    const int vi = ViewIndexOf(index);
    if (vi >= 0) {
        TovView* view = m_views[static_cast<size_t>(vi)].get();
        if (!view || !view->GetDocument()) return wxString();
        const wxString path = view->GetDocument()->GetFilename();
        return path.empty() ? view->GetDocument()->GetUserReadableName() : path;
    }
    return m_files[static_cast<size_t>(m_searchOptions.searchBackward ? index : index - v)];
}

// ---------------------------------------------------------------------------
// Document search

int SearchTxtUtil::FindInDocument(SearchDocument* document, const SearchOptions& options, int* length, TovView* view,
                                  int start, int codePage, bool keepStart) {
    int dummy = 0;
    // Callers may pass null for length.
    if (!length) length = &dummy;
    *length = 0;
    if (!document) return -1;
    int s = -1, e = -1;
    // The view's live selection is what FindInRange compares with the stored range; without a
    // view, s and e stay -1.
    if (view && view->GetStc()) {
        s = view->GetCtrl().GetSelectionStart();
        e = view->GetCtrl().GetSelectionEnd();
    }
    return FindInRange(document, options, ToCodePage(options.findWhat, codePage), length, s, e, start, keepStart);
}

int SearchTxtUtil::FindInRange(SearchDocument* document, const SearchOptions& options, const std::string& find,
                               int* length, int s, int e, int start, bool keepStart) {
    *length = 0;
    const int docLength = document->GetLength();
    const bool backward = options.searchBackward != 0;
    int from = 0, to = 0;
    // Selection scope: while the live selection still equals the stored range, no hit has been
    // selected yet and the whole range is searched. Once a hit is selected, the search continues
    // past it, after its end going forward and before its start going backward, up to the edge of
    // the range.
    if (options.scope == SEARCH_SCOPE_SELECTION) {
        const int lo = std::min(options.selectionStart, options.selectionEnd);
        const int hi = std::max(options.selectionStart, options.selectionEnd);
        if (s == lo && e == hi) {
            // The stored range is still the selection: no match selected yet.
            if (keepStart) {
                // keepStart, which CollectHits uses, lets a start already inside the range move
                // the search on; without it the search restarts at the range edge.
                from = backward ? (start < 0 ? e : std::min(start, e)) : std::max(start, s);
                to = backward ? s : e;
            } else {
                from = backward ? e : s;
                to = backward ? s : e;
            }
        } else {
            from = backward ? (start < 0 ? s : std::min(start, s)) : std::max(start, e);
            to = backward ? lo : hi;
        }
    } else if (backward) {
        // Backward with no start, the search runs from the stored range end (or the document end)
        // down to the range start (or 0). A start at either edge of a non-empty selection steps
        // back to the selection start, so the selected hit is not found again.
        if (start == -1)
            from = options.selectionEnd != -1 ? options.selectionEnd : docLength;
        else
            from = (s != e && (start == s || start == e)) ? s : start;
        to = options.selectionStart != -1 ? options.selectionStart : 0;
    } else {
        if (start == -1) {
            from = options.selectionStart != -1 ? options.selectionStart : 0;
        } else if (s != e && (start == s || start == e)) {
            from = e;
        } else {
            from = start;
            if (from >= docLength && options.stringOnly) return -1;
        }
        to = options.selectionEnd != -1 ? options.selectionEnd : docLength;
    }
    // Clamping keeps stored positions that lie outside the text within it.
    from = std::clamp(from, 0, docLength);
    to = std::clamp(to, 0, docLength);
    // A range that lies the wrong way round is empty, never a search the other way.
    if (backward ? from < to : from > to) return -1;

    if (find.empty()) return -1;
    const bool matchCase = options.matchCase == 1;
    const bool wholeWord = options.wholeWord == 1;
    if (!options.stringOnly)
        return document->FindText(from, to, find, matchCase, wholeWord, false, options.regularExpression == 1, length);

    // Only occurrences inside a quoted string of their line count. A line is a
    // candidate when it has a quote, the text and a quote in this order; the
    // text itself is matched literally.
    const std::string quote = options.singleQuote ? "'" : "\"";
    // The find text is quoted with QuoteForRegex so characters such as . or + in it match
    // themselves; the quotes, the .* and the [\\.]* around it are pattern syntax.
    const std::string pattern = quote + ".*[\\\\.]*" + QuoteForRegex(find) + ".*[\\\\.]*" + quote;
    // Forward the first pass takes the whole line of `from`; backward too, with
    // later passes going on from the line start the last one returned.
    int lineBound = backward ? document->LineEnd(document->LineFromPosition(from))
                             : document->LineStart(document->LineFromPosition(from));
    if (backward) lineBound = std::max(lineBound, from);
    // Each pass finds the next candidate line and lets FindInString check the occurrences on it.
    // On a miss FindInString moves position to the next line start (forward) or to this line's
    // start (backward), and the loop ends when that does not move past the last bound.
    for (;;) {
        if (backward ? lineBound <= to : lineBound >= to) return -1;
        int patternLength = 0;
        int position = document->FindText(lineBound, to, pattern, matchCase, wholeWord, false, true, &patternLength);
        if (position < 0) return -1;
        if (FindInString(from, &position, *document, options, find, length)) return position;
        // Not in a string on that line: go on from the next line (forward) or
        // from that line's start (backward).
        if (backward) {
            if (position >= lineBound) return -1;
            lineBound = position;
            from = std::min(from, position);
        } else {
            if (position <= lineBound) return -1;
            lineBound = position;
            from = std::max(from, position);
            if (from >= docLength) return -1;
        }
    }
}

bool SearchTxtUtil::FindOccurrenceInString(int from, int* position, SearchDocument& document,
                                           const SearchOptions& options, int codePage, int* length) {
    // Entry point that converts the find text to the document's code page first.
    return FindInString(from, position, document, options, ToCodePage(options.findWhat, codePage), length);
}

// Decides whether an occurrence of find on position's line lies inside quotes: walking from the
// line start, an occurrence counts when an odd number of unescaped quotes comes before it. E.g. on
// the line x "ab" ab, the ab at 3 follows one quote and counts, while the ab at 8 follows two
// quotes and does not.
bool SearchTxtUtil::FindInString(int from, int* position, SearchDocument& document, const SearchOptions& options,
                                 const std::string& find, int* length) {
    *length = 0;
    const bool backward = options.searchBackward != 0;
    const int line = document.LineFromPosition(*position);
    const int ls = document.LineStart(line);
    const int le = document.LineEnd(line);
    const char quote = options.singleQuote ? '\'' : '"';
    const int findLength = static_cast<int>(find.size());

    // Occurrences on the line that lie on the searched side of `from`, in
    // text order; the quote count walks the line once from its start.
    int walk = 0;     // unescaped quotes met
    int k = ls;       // where the walk stands
    int found = -1;
    int w = document.FindText(ls, le, find, options.matchCase == 1, options.wholeWord == 1, false, false, length);
    while (w >= 0) {
        // Backward, an occurrence must end at or before from; once one does not, no later one on
        // the line can, so the loop stops.
        const bool inRange = backward ? w + findLength <= from : w >= from;
        if (backward && !inRange) break;
        // k only moves forward, so the line is walked once across all occurrences. A backslash
        // skips itself and the next byte, so \" is not counted as a quote; when that skip carries
        // k past w, the check k == w rejects an occurrence that starts on an escaped byte.
        while (k < w) {
            const int c = document.CharAt(k);
            if (c == '\\') {
                k += 2;
                continue;
            }
            if (c == quote) ++walk;
            ++k;
        }
        if (inRange && k == w && (walk % 2) == 1) {
            found = w;
            if (!backward) break;   // forward: the first one; backward: the last one
        }
        // The next search begins after this occurrence, so overlapping occurrences are not tried.
        w = document.FindText(w + std::max(1, findLength), le, find, options.matchCase == 1,
                              options.wholeWord == 1, false, false, length);
    }
    if (found >= 0) {
        *position = found;
        *length = findLength;
        return true;
    }
    *length = 0;
    *position = backward ? ls : document.LineStart(line + 1);
    return false;
}

// ---------------------------------------------------------------------------
// Find Next, Mark All, Replace

void SearchTxtUtil::SelectHit(TovView& view, int position, int length) {
    // SCI_SETSEL puts the anchor at the hit start and the caret at its end, so m_lastHitEnd equals
    // the caret afterwards; FindNext compares the two to see whether the user has moved since. The
    // hit becomes the cycle's start only when no cycle is under way.
    view.GotoLine(view.GetCtrl().LineFromPosition(position));
    view.GetCtrl().SendMessage(SCI_SETSEL, static_cast<uptr_t>(position), position + length);
    view.EnsureLineVisible(position + length);
    if (!HasStart()) {
        m_startView = &view;
        m_startPos = std::min(position, position + length);
    }
    m_lastHitView = &view;
    m_lastHitEnd = position + length;
}

void SearchTxtUtil::FindNext() {
    ExpandFolderTarget();
    if (m_views.empty() && m_files.empty()) {
        Message("No available document found");
        return;
    }
    const SearchOptions& o = m_searchOptions;
    const bool backward = o.searchBackward != 0;
    const bool continuing = HasStart();
    // entryIndex lets a search that does not wrap return to the target where it began once the
    // cycle is complete.
    const int entryIndex = m_targetIndex;
    const int scope = o.scope;
    const bool singleDocument =
        scope == SEARCH_SCOPE_METHOD || scope == SEARCH_SCOPE_DOCUMENT || scope == SEARCH_SCOPE_SELECTION;
    // count is read afresh on each use because dropping and opening files change both lists.
    auto count = [this]() { return static_cast<int>(m_views.size() + m_files.size()); };

    Target target;
    // An index left stale by shrinking lists falls back to the first target.
    if (!GetTarget(m_targetIndex, target)) {
        m_targetIndex = 0;
        if (!GetTarget(0, target)) {
            Message("No available document found");
            return;
        }
    }
    if (continuing && target.view &&
        (target.view != m_lastHitView.get() || target.view->GetCtrl().GetCurrentPos() != m_lastHitEnd))
        ClearMarkers();   // the user moved on: a new cycle starts at the next hit

    int length = 0;
    int position = -1;
    {
        // A view is searched from its caret, a closed file from its start (-1). Closed files use
        // m_codePage, views their own code page.
        const int start = target.view ? target.view->GetCtrl().GetCurrentPos() : -1;
        const int codePage = target.view ? target.view->GetCodePage() : m_codePage;
        position = FindInDocument(target.document.get(), o, &length, target.view, start, codePage, false);
    }
    bool lastWasView = target.view != nullptr;
    TovView* hitView = target.view;
    // The document is released at once, so a closed file's text is not kept between targets.
    target.document.reset();

    // Single-document scopes never move to another target. Without wrapAround, a search that is
    // continuing stops and puts the stored range back as the selection; with it, the same target
    // is searched again from the range's first edge.
    if (position < 0 && singleDocument) {
        if (continuing && !o.wrapAround) {
            ClearMarkers();
            Message("No more match found");
            if ((scope == SEARCH_SCOPE_SELECTION || scope == SEARCH_SCOPE_METHOD) && hitView)
                hitView->GetCtrl().SendMessage(SCI_SETSEL, static_cast<uptr_t>(o.selectionStart), o.selectionEnd);
            return;
        }
        if (o.wrapAround && GetTarget(m_targetIndex, target)) {
            if (target.view)
                target.view->GetCtrl().SendMessage(SCI_SETSEL, static_cast<uptr_t>(o.selectionStart), o.selectionEnd);
            // Wrapping restarts at the near edge of the range: its lower end going forward, its
            // upper end going backward. A stored range of -1,-1 gives -1, which FindInRange treats
            // outside selection scope as no start.
            const int from = backward ? std::max(o.selectionStart, o.selectionEnd)
                                      : std::min(o.selectionStart, o.selectionEnd);
            const int codePage = target.view ? target.view->GetCodePage() : m_codePage;
            position = FindInDocument(target.document.get(), o, &length, target.view, from, codePage, false);
            hitView = target.view;
            lastWasView = target.view != nullptr;
            target.document.reset();
        }
        if (position < 0) {
            ResetSearchState();
            Message("No match found");
            return;
        }
    }

    // Other scopes: on through the targets until a hit or the end of the cycle.
    // Every target is searched at most once more than the one searched first.
    int budget = count() + 1;
    for (;;) {
        if (position >= 0) {
            if (!hitView) {
                // A hit in a closed file: shown in an editor window from now on.
                const int fi = backward ? m_targetIndex : m_targetIndex - static_cast<int>(m_views.size());
                const wxString path = m_files[static_cast<size_t>(fi)];
                TovView* opened = PassesFileTypes(path) ? GetHost().OpenDocumentFile(path) : nullptr;
                if (opened) {
                    // The opened file moves from the file list to the view list at a place that
                    // keeps the index pointing at it. Backward, views come after the files, so the
                    // index becomes the new file count, which is the first view; forward, the file
                    // becomes the last view.
                    m_files.erase(m_files.begin() + fi);
                    if (backward) {
                        m_views.insert(m_views.begin(), wxWeakRef<TovView>(opened));
                        m_targetIndex = static_cast<int>(m_files.size());
                    } else {
                        m_views.emplace_back(opened);
                        m_targetIndex = static_cast<int>(m_views.size()) - 1;
                    }
                    hitView = opened;
                } else {
                    // Could not be shown: dropped below like a file without a
                    // hit, so Find Next cannot stick on it.
                    lastWasView = false;
                    position = -1;
                }
            }
            if (hitView) {
                // A hit equal to the cycle's start means every hit has been visited. Without
                // wrapAround the index returns to where this call began and nothing is selected;
                // with it the state resets and the hit is selected as the start of a new cycle.
                if (hitView == m_startView.get() && position == m_startPos) {
                    // Back at the cycle's first hit.
                    const int hitIndex = m_targetIndex;
                    Message("No more match found");
                    ResetSearchState();
                    if (!o.wrapAround) {
                        m_targetIndex = entryIndex;
                        return;
                    }
                    m_targetIndex = hitIndex;
                }
                hitView->ActivateParentFrame();
                SelectHit(*hitView, position, length);
                return;
            }
        }
        // Stops for single-document scopes, when the budget runs out, or when no target is left.
        if (singleDocument || --budget <= 0 || count() == 0) break;

        bool lastTarget = false;
        // After a view, the index moves one target on and wraps around at either end. On a first
        // pass, coming back to index 0 marks the next target as the last one to try.
        if (lastWasView) {
            if (backward)
                m_targetIndex = m_targetIndex - 1 < 0 ? count() - 1 : m_targetIndex - 1;
            else
                m_targetIndex = m_targetIndex + 1 >= count() ? 0 : m_targetIndex + 1;
            if (!continuing && m_targetIndex == 0) lastTarget = true;
        } else if (position < 0) {
            // A closed file without a hit is dropped; the next target takes its
            // index (forward) or the one below it comes next (backward).
            const int fi = backward ? m_targetIndex : m_targetIndex - static_cast<int>(m_views.size());
            if (fi >= 0 && fi < static_cast<int>(m_files.size())) m_files.erase(m_files.begin() + fi);
            if (count() == 0) break;
            if (backward) m_targetIndex = m_targetIndex - 1 < 0 ? count() - 1 : m_targetIndex - 1;
            // Forward, the erase has already brought the next target to this index; past the end
            // it wraps to 0.
            if (m_targetIndex >= count()) m_targetIndex = 0;
            if (!continuing && m_targetIndex == 0 && !backward && m_files.empty()) lastTarget = true;
        }
        if (!GetTarget(m_targetIndex, target)) break;
        const int codePage = target.view ? target.view->GetCodePage() : m_codePage;
        position = FindInDocument(target.document.get(), o, &length, target.view, -1, codePage, false);
        lastWasView = target.view != nullptr;
        hitView = target.view;
        target.document.reset();
        // On the last target of a first pass a miss ends the search, and a closed file there is
        // dropped like the others.
        if (position < 0 && lastTarget) {
            if (!lastWasView) {
                const int fi = backward ? m_targetIndex : m_targetIndex - static_cast<int>(m_views.size());
                if (fi >= 0 && fi < static_cast<int>(m_files.size())) m_files.erase(m_files.begin() + fi);
            }
            break;
        }
    }
    // Nothing was found in the whole cycle, so the state resets and the next Find Next starts a
    // fresh cycle.
    ResetSearchState();
    Message("No match found");
}

void SearchTxtUtil::MarkAll(bool useOptions) {
    // The active view does the marking itself; without an active editor view nothing happens.
    if (TovView* view = GetHost().GetActiveEditorView()) view->MarkAll(m_searchOptions, useOptions);
}

void SearchTxtUtil::ReplaceSelectionOrFindNext() {
    if (TovView* view = GetHost().GetActiveEditorView()) {
        // ReplaceOne works on a copy of the options and reports whether it selected the next hit;
        // its updated range is copied back. Otherwise FindNext moves on, and it does so too when
        // there is no active editor view.
        SearchOptions options = m_searchOptions;
        const bool selectedNext = view->ReplaceOne(options);
        // The stored range follows the replacement.
        m_searchOptions.selectionStart = options.selectionStart;
        m_searchOptions.selectionEnd = options.selectionEnd;
        if (selectedNext) return;
    }
    FindNext();
}

// ---------------------------------------------------------------------------
// Replace All and Find in Files

namespace {

// A few of `names`, quoted, and how many more there are.
wxString NameSome(const std::vector<wxString>& names) {
    // Lists at most ten names, one per line; e.g. twelve names give ten lines and then "... and 2
    // more".
    const size_t shown = 10;
    wxString text;
    for (size_t i = 0; i < names.size() && i < shown; ++i) text += "\n\"" + names[i] + "\"";
    if (names.size() > shown) text += wxString::Format("\n... and %zu more", names.size() - shown);
    return text;
}

}  // namespace

// Builds the replaced text forward from position 0 over the whole document, whatever the stored
// direction and range; the unchanged stretches between matches are copied from the original text.
// Returns how many matches were replaced and adds the failed expansions to skippedFailures.
int SearchTxtUtil::ReplaceInTemporaryDocument(TemporaryDocument& document, int& skippedFailures) {
    SearchOptions o = m_searchOptions;
    o.searchBackward = 0;
    o.selectionStart = -1;
    o.selectionEnd = -1;
    document.SetReadOnly(false);
    const std::string replacement = ToCodePage(o.replaceWith, m_codePage);
    const std::string find = ToCodePage(o.findWhat, m_codePage);
    // Regular-expression replacements are expanded per match against the searcher's last match.
    // String-only hits come from a literal search, so there the replacement goes in as written.
    const bool substitute = o.regularExpression > 0 && !o.stringOnly;
    // The new text is built in one pass over the text as it was read.
    const std::string& text = document.Text();
    const component::ByteSource src = document.GetByteSource();
    const int length = static_cast<int>(text.size());
    std::string out;
    int copied = 0;
    int count = 0;
    int pos = 0;
    std::string expanded;
    // pos <= length lets an empty match at the very end still be found.
    while (pos <= length) {
        int matchLength = 0;
        const int p = FindInRange(&document, o, find, &matchLength, -1, -1, pos, false);
        if (p < 0) break;
        const std::string* insert = &replacement;
        bool ok = true;
        if (substitute) {
            ok = document.SubstituteByPosition(replacement, expanded);
            insert = &expanded;
        }
        if (ok) {
            out.append(text, static_cast<size_t>(copied), static_cast<size_t>(p - copied));
            out += *insert;
            copied = p + matchLength;
            ++count;
        } else {
            ++skippedFailures;   // left as it is; the search goes on after it
        }
        int next = p + matchLength;
        // An empty match moves on by one character through PositionAfter so the loop always
        // advances; at the end of the text it stops.
        if (matchLength == 0) {
            if (next >= length) break;
            next = component::PositionAfter(src, next);
        }
        pos = next;
    }
    // A document without replacements keeps its text, and ReplaceAllTargets then does not write it
    // back.
    if (count > 0) {
        out.append(text, static_cast<size_t>(copied), std::string::npos);
        document.SetText(std::move(out));
    }
    return count;
}

// Replaces in every view target through the view and in every closed file through a
// TemporaryDocument written back in place, and collects the views and files left unchanged into
// one report. The count returned includes a file's replacements only once the file is written.
int SearchTxtUtil::ReplaceAllTargets(const wxString& progressText, bool quiet) {
    ExpandFolderTarget();
    // Replace All always runs forward; this also changes the stored options for later searches.
    m_searchOptions.searchBackward = 0;
    int count = 0;
    wxString notWritten;
    wxString readOnlyViews;
    // Searches a too costly regular expression stopped before their end.
    wxString stopReason;
    std::vector<wxString> stoppedViews, stoppedFiles;
    for (TovView* view : GetViewTargets()) {
        if (!view->GetStc()) continue;
        ViewSearchDocument document(*view);
        if (document.IsReadOnly()) {
            // Left alone; named in the report when it holds a match.
            SearchOptions whole = m_searchOptions;
            // Outside selection scope the whole document is checked for a match.
            if (whole.scope != SEARCH_SCOPE_SELECTION) whole.selectionStart = whole.selectionEnd = -1;
            int length = 0;
            // No view is passed, so the view's selection plays no part in this check.
            if (FindInDocument(&document, whole, &length, nullptr, -1, view->GetCodePage(), false) >= 0) {
                wxDocument* doc = view->GetDocument();
                const wxString name = doc ? (doc->GetFilename().empty() ? doc->GetUserReadableName()
                                                                        : platform::DisplayPath(doc->GetFilename()))
                                          : wxString();
                readOnlyViews += "\n\"" + name + "\"";
            }
            continue;
        }
        count += view->ReplaceAllInView(m_searchOptions, progressText);
        const component::DocumentSearch& searcher = view->GetCtrl().GetDocumentSearch();
        // A view stopped by the step limit keeps the replacements made before that point; only the
        // first reason found goes into the report.
        if (searcher.LastSearchHitLimit()) {
            if (stopReason.empty()) stopReason = wxString::FromUTF8(searcher.LastError());
            wxDocument* doc = view->GetDocument();
            stoppedViews.push_back(doc ? (doc->GetFilename().empty() ? doc->GetUserReadableName() : doc->GetFilename())
                                       : wxString());
        }
    }
    const std::vector<wxString> files = m_files;
    for (const wxString& path : files) {
        TemporaryDocument document;
        PrepareTemporaryDocument(document, path, m_searchOptions.tabWidth);
        int failures = 0;
        const int replaced = ReplaceInTemporaryDocument(document, failures);
        const component::DocumentSearch& searcher = document.GetSearcher();
        if (searcher.LastSearchHitLimit()) {
            // Half replaced is not written: the file stays as it was.
            if (stopReason.empty()) stopReason = wxString::FromUTF8(searcher.LastError());
            stoppedFiles.push_back(path);
            continue;
        }
        if (replaced == 0) continue;
        wxString error;
        // The file's own mode decides, not whether this process may write it:
        // run as root, access() allows any file, also one its owner made
        // read-only.
        platform::FileState state;
        if (platform::ReadFileState(platform::PathBytes(path), state) && !state.writable)
            error = "\"" + platform::DisplayPath(path) + "\" is read-only";
        else if (WriteDocumentToFile(document, path, &error))
            count += replaced;
        if (!error.empty()) notWritten += "\n" + error;
    }
    if (!quiet) {
        wxString message = wxString::Format("%d occurrence(s) replaced.", count);
        if (!readOnlyViews.empty()) message += "\n\nThese documents are read-only and were left unchanged:" + readOnlyViews;
        if (!notWritten.empty()) message += "\n\nThese files were left unchanged:" + notWritten;
        if (!stoppedFiles.empty())
            message += "\n\n" + stopReason + " These files were left unchanged:" + NameSome(stoppedFiles);
        if (!stoppedViews.empty())
            message += "\n\n" + stopReason + " The matches after that point were not replaced in:" +
                       NameSome(stoppedViews);
        // The report becomes a warning when anything was left unchanged or stopped early.
        const bool warn = !notWritten.empty() || !readOnlyViews.empty() || !stopReason.empty();
        GetDocumentPrompt().Report(message, wxString(), warn ? wxICON_WARNING : wxICON_INFORMATION);
    }
    return count;
}

// ---------------------------------------------------------------------------
// Find in Files

namespace {

// Longest hit line kept whole; a longer one is kept as a stretch around its
// first hit (a minified file can hold megabytes on one line).
const int kLongestKeptLine = 1024;
// A hit on a long line keeps up to kKeptBeforeHit bytes before it and about kLongestKeptLine bytes
// in all.
const int kKeptBeforeHit = 256;

// Moves pos back to the start of the UTF-8 character it lies in.
int CharacterStart(const component::ByteSource& src, int pos) {
    int k = 0;
    while (pos > 0 && k < 3 && (src.At(pos) & 0xC0) == 0x80) {
        --pos;
        ++k;
    }
    return pos;
}

}  // namespace

// Finds every hit from start onward, within the range set by selStart and selEnd, and appends each
// with its line, column and line text to hits. It stops on cancel or when nothing more matches and
// returns how many hits it added. Lines and columns are worked out step by step, so hits met in
// order on one line cost no rescan.
int SearchTxtUtil::CollectHits(SearchDocument& document, const SearchOptions& options, const std::string& find,
                               int selStart, int selEnd, int start, SearchFileHits& hits,
                               const std::atomic<bool>* cancel) {
    const int docLength = document.GetLength();
    const int tabWidth = std::max(1, document.GetTabWidth());
    int found = 0;
    int lastLine = -1, lastPos = 0, lastColumn = 0, lastLs = 0, lastLe = 0;
    for (;;) {
        // Cancel is checked between hits, so a cancel waits at most for one search.
        if (cancel && cancel->load(std::memory_order_relaxed)) break;
        int length = 0;
        // keepStart makes a selection-scope search move past each hit instead of restarting at the
        // range edge.
        const int p = FindInRange(&document, options, find, &length, selStart, selEnd, start, true);
        if (p < 0) break;
        const component::ByteSource src = document.GetByteSource();
        SearchHit hit;
        hit.position = p;
        hit.length = length;
        hit.line = document.LineFromPosition(p);
        int ls = lastLs, le = lastLe;
        // E.g. if the last hit at byte 10 had column 10, a hit at byte 14 on the same line only
        // counts bytes 10 to 13 onward from that column.
        if (hit.line == lastLine && p >= lastPos) {
            // Further along the same line: count on from the last hit.
            hit.column = component::AdvanceColumn(lastColumn, src.data + lastPos, static_cast<std::size_t>(p - lastPos),
                                                  tabWidth, src.IsUtf8());
        } else if (p > 0 && src.At(p - 1) == '\r' && src.At(p) == '\n') {
            // Between the CR and the LF of a line end: the line the CR ends.
            hit.column = document.GetColumn(p);
            ls = document.LineStart(hit.line);
            le = document.LineEnd(hit.line);
        } else {
            // The line around the hit, found from the hit itself (lines end at
            // LF, CR LF or CR), and its column counted as the document counts
            // it: a tab to its next stop, a UTF-8 character once.
            const char* d = src.data;
            ls = p;
            while (ls > 0 && d[ls - 1] != '\n' && d[ls - 1] != '\r') --ls;
            const void* nextLf = p < docLength ? std::memchr(d + p, '\n', static_cast<size_t>(docLength - p)) : nullptr;
            le = nextLf ? static_cast<int>(static_cast<const char*>(nextLf) - d) : docLength;
            // The line ends at the first CR before the next LF, which covers both CR LF and a lone
            // CR.
            if (const void* cr = le > p ? std::memchr(d + p, '\r', static_cast<size_t>(le - p)) : nullptr)
                le = static_cast<int>(static_cast<const char*>(cr) - d);
            hit.column = component::AdvanceColumn(0, d + ls, static_cast<std::size_t>(p - ls), tabWidth, src.IsUtf8());
        }
        if (le - ls > kLongestKeptLine) {
            // Each hit of a very long line keeps the stretch around itself.
            hit.textOffset = static_cast<uint32_t>(hits.text.size());
            // E.g. a hit at 5000 on a 10000-byte line that starts at 0 keeps bytes 4744 to 5768,
            // or up to the hit's end when that lies further; each edge moves back to a character
            // start and gets "..." when it cuts the line.
            const int from = CharacterStart(src, std::max(ls, p - kKeptBeforeHit));
            const int to = CharacterStart(src, std::min(le, std::max(from + kLongestKeptLine, p + length)));
            if (from > ls) hits.text += "...";
            hits.text.append(src.data + from, static_cast<size_t>(to - from));
            if (to < le) hits.text += "...";
            hit.textLength = static_cast<uint32_t>(hits.text.size()) - hit.textOffset;
        } else if (hit.line == lastLine && !hits.hits.empty()) {
            // The line is kept once for all its hits.
            hit.textOffset = hits.hits.back().textOffset;
            hit.textLength = hits.hits.back().textLength;
        } else {
            hit.textOffset = static_cast<uint32_t>(hits.text.size());
            hits.text.append(src.data + ls, static_cast<size_t>(le - ls));
            hit.textLength = static_cast<uint32_t>(le - ls);
        }
        // These values feed the same-line shortcut and the shared line text of the next hit.
        lastLs = ls;
        lastLe = le;
        lastLine = hit.line;
        lastPos = p;
        lastColumn = hit.column;
        hits.hits.push_back(hit);
        ++found;
        int next = p + length;
        // An empty match moves on one character so the loop advances; at the end of the text it
        // stops.
        if (length == 0) {
            if (next >= docLength) break;
            next = component::PositionAfter(src, next);
        }
        start = next;
    }
    return found;
}

// Cancels any run in progress, starts the pane's new results and searches the open views at once,
// then starts a FindInFilesRun over the closed files and the folder. m_runToken is a fresh token
// whose weak copies guard the Cancel and wake-up callbacks, so callbacks left from an ended or
// replaced run do nothing.
void SearchTxtUtil::StartFindInFiles() {
    if (!m_resultsPane) return;
    CancelFindInFiles();
    ISearchResultsOutput& pane = *m_resultsPane;
    m_searchOptions.searchBackward = 0;
    m_runBegan = std::chrono::steady_clock::now();
    m_runHits = 0;
    m_runStoppedEarly.clear();
    m_runStopReason.clear();
    m_runToken = std::make_shared<char>(0);
    pane.BeginSearchResults(">Find in Files", [this, token = std::weak_ptr<char>(m_runToken)] {
        if (token.lock()) CancelFindInFiles();
    });

    // The folder's files that are open are searched in their views, with
    // their text as it is now, like any other view target.
    std::unordered_set<std::string> openPaths;
    std::vector<TovView*> views = GetViewTargets();
    if (m_pendingFolder) {
        wxString root = m_pendingFolder->folder;
        // The trailing slash keeps a sibling such as /a/bc from matching the root /a/b.
        if (!root.EndsWith("/")) root += "/";
        for (TovView* view : GetHost().GetAllEditorViews()) {
            wxDocument* doc = view->GetDocument();
            if (!doc || doc->GetFilename().empty()) continue;
            const wxString path = doc->GetFilename();
            // Every open file's path is recorded, inside the folder or not, and handed to the run
            // as paths to skip, so no file is searched twice.
            openPaths.insert(platform::PathBytes(path));
            if (!path.StartsWith(root)) continue;
            const wxString inside = path.Mid(root.length());
            // Without subfolders only direct children, with no further slash, are taken.
            if (inside.empty() || (!m_pendingFolder->includeSubfolders && inside.Find('/') != wxNOT_FOUND)) continue;
            platform::FileState state;
            // An open file that cannot be found on disk, or that fails the file types, is left
            // out.
            if (!platform::ReadFileState(platform::PathBytes(path), state) || !PassesFileTypes(path)) continue;
            views.push_back(view);
        }
    }

    // Open views: searched here, in their own text.
    m_runViews = static_cast<long>(views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        TovView* view = views[i];
        ViewSearchDocument document(*view);
        auto hits = std::make_unique<SearchFileHits>();
        // Stamps when this view was searched.
        hits->tickCount = DocumentModification::Now();
        // The view's selection matters only to a search in the selection.
        const bool inSelection = m_searchOptions.scope == SEARCH_SCOPE_SELECTION;
        const int selStart = inSelection ? view->GetCtrl().GetSelectionStart() : -1;
        const int selEnd = inSelection ? view->GetCtrl().GetSelectionEnd() : -1;
        const std::string find = ToCodePage(m_searchOptions.findWhat, view->GetCodePage());
        CollectHits(document, m_searchOptions, find, selStart, selEnd, m_searchOptions.selectionStart, *hits);
        wxDocument* doc = view->GetDocument();
        const wxString path = doc && !doc->GetFilename().empty() ? doc->GetFilename()
                              : doc                              ? doc->GetUserReadableName()
                                                                 : wxString();
        const component::DocumentSearch& searcher = document.GetSearcher();
        if (searcher.LastSearchHitLimit()) {
            if (m_runStopReason.empty()) m_runStopReason = wxString::FromUTF8(searcher.LastError());
            m_runStoppedEarly.push_back(path);
        }
        if (!hits->hits.empty()) {
            hits->path = path;
            m_runHits += static_cast<long>(hits->hits.size());
            pane.AddSearchHits(std::move(hits));
        }
        // The stored range applies to the first view only; later views, and the run over the
        // files, search whole texts.
        m_searchOptions.selectionStart = -1;
        m_searchOptions.selectionEnd = -1;
    }

    // With nothing else to search, progress and summary are given at once.
    if (m_files.empty() && !m_pendingFolder) {
        pane.ShowSearchProgress(static_cast<long>(views.size()), m_runHits);
        EndFindInFiles(false);
        return;
    }
    FindInFilesRun::Setup setup;
    setup.options = m_searchOptions;
    setup.files = m_files;
    if (m_pendingFolder) {
        setup.folder = m_pendingFolder->folder;
        setup.includeSubfolders = m_pendingFolder->includeSubfolders;
        setup.skip = std::move(openPaths);
    }
    setup.threads = m_searchThreads;
    // Without a wx application there is neither wake-up nor timer; FindInFiles then waits for the
    // results itself.
    std::function<void()> wake;
    if (wxTheApp) {
        wake = [this, token = std::weak_ptr<char>(m_runToken)] {
            // On a worker thread: the results are taken on the UI thread.
            wxTheApp->CallAfter([this, token] {
                if (token.lock()) TakeFindInFilesResults();
            });
        };
    }
    m_run = std::make_unique<FindInFilesRun>(std::move(setup), std::move(wake));
    m_run->Start();
    if (wxTheApp) {
        if (!m_runTimer) m_runTimer = std::make_unique<CallbackTimer>([this] { TakeFindInFilesResults(); });
        // Besides the wake-ups, results are polled every 100 ms.
        m_runTimer->Start(100);
    }
}

// Passes finished file results to the pane in order, notes the files stopped early, and updates
// progress with the open views included; ends the search once the run reports it has finished.
void SearchTxtUtil::TakeFindInFilesResults() {
    if (!m_run || !m_resultsPane) return;
    std::vector<std::unique_ptr<SearchFileHits>> ready;
    const FindInFilesRun::Progress progress = m_run->TakeReady(ready);
    for (auto& hits : ready) {
        if (!hits->stoppedEarly.empty()) {
            if (m_runStopReason.empty()) m_runStopReason = hits->stoppedEarly;
            m_runStoppedEarly.push_back(hits->path);
        }
        if (hits->hits.empty()) continue;
        m_runHits += static_cast<long>(hits->hits.size());
        m_resultsPane->AddSearchHits(std::move(hits));
    }
    m_resultsPane->ShowSearchProgress(progress.filesSearched + m_runViews, m_runHits);
    if (progress.finished) EndFindInFiles(m_run->IsCancelled());
}

// Stops the timer and drops the run and its token, so pending wake-ups become no-ops, then writes
// the summary with the elapsed time in whole seconds.
void SearchTxtUtil::EndFindInFiles(bool cancelled) {
    const long seconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_runBegan).count());
    if (m_runTimer) m_runTimer->Stop();   // (this may be its own tick)
    m_run.reset();
    m_runToken.reset();
    wxString summary =
        cancelled ? wxString::Format("%ld occurrence(s) have been found. Cancelled after %ld sec(s)", m_runHits, seconds)
                  : wxString::Format("%ld occurrence(s) have been found. Completed in %ld sec(s)", m_runHits, seconds);
    if (!m_runStoppedEarly.empty()) {
        // On the summary's own line: the rows above stay one per hit.
        wxString names;
        // At most ten names, followed by how many more there are.
        for (size_t i = 0; i < m_runStoppedEarly.size() && i < 10; ++i)
            names += (i ? ", \"" : " \"") + platform::DisplayPath(m_runStoppedEarly[i]) + "\"";
        if (m_runStoppedEarly.size() > 10) names += wxString::Format(" and %zu more", m_runStoppedEarly.size() - 10);
        summary += ". " + m_runStopReason + " Stopped early in:" + names + ".";
    }
    if (m_resultsPane) m_resultsPane->EndSearchResults(summary);
}

// Results found before the cancel are still taken; when taking them did not end the run, it is
// ended here as cancelled.
void SearchTxtUtil::CancelFindInFiles() {
    if (!m_run) return;
    m_run->Cancel();
    TakeFindInFilesResults();
    if (m_run) EndFindInFiles(true);
}

// Blocking form: runs the whole search on this thread and returns the hit count; it returns 0 when
// there is no results pane.
int SearchTxtUtil::FindInFiles() {
    if (!m_resultsPane) return 0;
    StartFindInFiles();
    // No wake-ups from here on: the results are taken on this thread.
    while (m_run) {
        m_run->WaitForResults();
        TakeFindInFilesResults();
    }
    return static_cast<int>(m_runHits);
}
