#include "component/lexers/StcLexerHost.h"

#include "component/LineFoldData.h"
#include "component/ScintillaCtrl.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace lexers {
namespace {

std::map<wxStyledTextCtrl*, std::unique_ptr<StcLexerHost>>& Hosts() {
    static std::map<wxStyledTextCtrl*, std::unique_ptr<StcLexerHost>> hosts;
    return hosts;
}

// Properties our colourisers and folders read.
const char* const kPropertyNames[] = {
    "fold", "fold.html", "fold.comment", "fold.compact", "fold.at.else", "fold.preprocessor",
    "fold.import", "fold.innerclass", "fold.method", "fold.html.preprocessor",
    "styling.within.preprocessor", "asp.default.language", "html.tags.case.sensitive",
};

// While colouring and folding, fold-level and line-state changes are not
// reported to the control's handlers: a report per line costs more than the
// lexing itself on a large file, and a line-state change would also reach the
// handlers of text changes. The component reports a level change also as a
// marker change (the fold margin's symbols), so both kinds are held back. It
// still applies each change itself (expanding a line that loses its header,
// redrawing the margin and the text).
class QuietFoldChanges {
public:
    explicit QuietFoldChanges(wxStyledTextCtrl& stc) : m_stc(stc), m_mask(stc.GetModEventMask()) {
        m_stc.SetModEventMask(m_mask & ~(wxSTC_MOD_CHANGEFOLD | wxSTC_MOD_CHANGEMARKER | wxSTC_MOD_CHANGELINESTATE));
    }
    ~QuietFoldChanges() { m_stc.SetModEventMask(m_mask); }
    QuietFoldChanges(const QuietFoldChanges&) = delete;
    QuietFoldChanges& operator=(const QuietFoldChanges&) = delete;

private:
    wxStyledTextCtrl& m_stc;
    int m_mask;
};

// A property of the control as the component keeps it, without the wide-string
// round trip of wxStyledTextCtrl::GetProperty (the host reads them on every
// paint and after every edit at the top of the document).
std::string RawProperty(wxStyledTextCtrl& stc, const char* name) {
    const wxUIntPtr key = reinterpret_cast<wxUIntPtr>(name);
    const int length = static_cast<int>(stc.SendMsg(SCI_GETPROPERTY, key, 0));
    if (length <= 0) return std::string();
    std::string value(static_cast<size_t>(length) + 1, '\0');
    stc.SendMsg(SCI_GETPROPERTY, key, reinterpret_cast<wxIntPtr>(&value[0]));
    value.resize(static_cast<size_t>(length));
    return value;
}

// An event type nobody binds, used only to make wx tidy a handler table.
wxEventType QuietTidyEvent() {
    static const wxEventType type = wxNewEventType();
    return type;
}

}  // namespace

StcDocumentSource::StcDocumentSource(wxStyledTextCtrl& stc) : m_stc(stc) {
    if (CScintillaCtrl* ctrl = CScintillaCtrl::FromControl(&stc)) m_shared = &ctrl->FoldData();
}

int StcDocumentSource::GetFoldStartPos(int line) {
    return m_shared ? m_shared->GetFoldStartPos(line) : m_fold.GetFoldStartPos(line);
}

int StcDocumentSource::SetFoldStartPos(int line, int pos) {
    return m_shared ? m_shared->SetFoldStartPos(line, pos, Lines()) : m_fold.SetFoldStartPos(line, pos);
}

int StcDocumentSource::GetFoldEndPos(int line, int depth) {
    return m_shared ? m_shared->GetFoldEndPos(line, depth) : m_fold.GetFoldEndPos(line, depth);
}

int StcDocumentSource::SetFoldEndPos(int line, int pos, int depth) {
    return m_shared ? m_shared->SetFoldEndPos(line, pos, depth, Lines())
                    : m_fold.SetFoldEndPos(line, pos, depth);
}

int StcDocumentSource::SetFoldKind(int line, int kind) {
    return m_shared ? m_shared->SetFoldKind(line, kind, Lines()) : m_fold.SetFoldKind(line, kind);
}

int StcDocumentSource::GetFoldKind(int line) {
    return m_shared ? m_shared->GetFoldKind(line) : m_fold.GetFoldKind(line);
}

std::vector<std::pair<int, int>> StcDocumentSource::FoldEnds(int line) {
    if (!m_shared) return m_fold.FoldEnds(line);
    std::vector<std::pair<int, int>> out;
    if (const auto* ends = m_shared->GetFoldEnds(line))
        for (const auto& node : *ends) out.emplace_back(node.key, node.value);
    return out;
}

void StcDocumentSource::FinishLineFold(int line, int start, bool dropEnds, int kind) {
    if (!m_shared) {
        DocumentSource::FinishLineFold(line, start, dropEnds, kind);
        return;
    }
    const int lines = Lines();
    if (start != m_shared->GetFoldStartPos(line)) m_shared->SetFoldStartPos(line, start, lines);
    if (dropEnds) m_shared->SetFoldEndPos(line, -1, 0, lines);
    if (kind != m_shared->GetFoldKind(line)) m_shared->SetFoldKind(line, kind, lines);
}

void StcDocumentSource::BeginRun() {
    if (m_runDepth++ > 0) return;
    m_doc = ComponentDocumentOf(m_stc);
    m_runLines = m_stc.GetLineCount();
}

void StcDocumentSource::EndRun() {
    if (m_runDepth > 0 && --m_runDepth == 0) {
        m_doc = nullptr;
        m_runLines = -1;
    }
}

int StcDocumentSource::Lines() { return m_runLines >= 0 ? m_runLines : m_stc.GetLineCount(); }

void StcDocumentSource::Read(int start, int len, char* chars, unsigned char* styles) {
    if (m_doc) {
        ReadChars(start, len, chars);
        ReadStyles(start, len, styles);
        return;
    }
    wxMemoryBuffer buf = m_stc.GetStyledText(start, start + len);
    const unsigned char* p = static_cast<const unsigned char*>(buf.GetData());
    const int n = std::min<int>(len, static_cast<int>(buf.GetDataLen() / 2));
    for (int i = 0; i < n; ++i) {
        chars[i] = static_cast<char>(p[2 * i]);
        styles[i] = p[2 * i + 1];
    }
    for (int i = n; i < len; ++i) {
        chars[i] = ' ';
        styles[i] = 0;
    }
}

void StcDocumentSource::ReadChars(int start, int len, char* chars) {
    if (!m_doc) {
        DocumentSource::ReadChars(start, len, chars);
        return;
    }
    const int n = std::max(0, std::min(len, m_doc->Length() - start));
    if (n > 0) m_doc->GetCharRange(chars, start, n);
    std::fill(chars + std::max(n, 0), chars + len, ' ');
}

void StcDocumentSource::ReadStyles(int start, int len, unsigned char* styles) {
    if (!m_doc) {
        DocumentSource::ReadStyles(start, len, styles);
        return;
    }
    ComponentDocument* const doc = m_doc;
    const int n = std::max(0, std::min(len, doc->Length() - start));
    for (int i = 0; i < n; ++i) styles[i] = static_cast<unsigned char>(doc->StyleAt(start + i));
    std::fill(styles + n, styles + len, 0);
}

void StcDocumentSource::SetStyles(int start, int len, const unsigned char* styles) {
    m_stc.StartStyling(start);
    m_stc.SetStyleBytes(len, reinterpret_cast<char*>(const_cast<unsigned char*>(styles)));
}

int StcDocumentSource::LineCount() { return Lines(); }

int StcDocumentSource::LineStart(int line) {
    if (line < 0) return 0;
    if (m_doc) return m_doc->LineStart(line);  // the document's length past the last line
    if (line >= m_stc.GetLineCount()) return m_stc.GetLength();
    return m_stc.PositionFromLine(line);
}

// Through the document, a changed level repaints the fold margin once (as for
// the component's own folders); the control's message would repaint it twice.
void StcDocumentSource::SetLevel(int line, int level) {
    if (m_doc)
        m_doc->SetLevel(line, level);
    else
        m_stc.SetFoldLevel(line, level);
}

void StcDocumentSource::SetLineState(int line, int state) {
    if (m_doc)
        m_doc->SetLineState(line, state);
    else
        m_stc.SetLineState(line, state);
}

// ---------------------------------------------------------------------------

StcLexerHost* StcLexerHost::Find(wxStyledTextCtrl& stc) {
    auto it = Hosts().find(&stc);
    return it == Hosts().end() ? nullptr : it->second.get();
}

StcLexerHost::StcLexerHost(wxStyledTextCtrl& stc, const LexerModule& module)
    : m_stc(stc), m_module(module), m_source(stc), m_words(9) {
    for (WordList& w : m_words) m_wordPtrs.push_back(&w);
}

StcLexerHost::~StcLexerHost() { Unbind(); }

void StcLexerHost::Bind() {
    m_stc.Bind(wxEVT_STC_STYLENEEDED, &StcLexerHost::OnStyleNeeded, this);
    m_stc.Bind(wxEVT_STC_MODIFIED, &StcLexerHost::OnModified, this);
    m_stc.Bind(wxEVT_STC_PAINTED, &StcLexerHost::OnPainted, this);
    m_stc.Bind(wxEVT_DESTROY, &StcLexerHost::OnDestroy, this);
}

void StcLexerHost::Unbind() {
    m_stc.Unbind(wxEVT_STC_STYLENEEDED, &StcLexerHost::OnStyleNeeded, this);
    m_stc.Unbind(wxEVT_STC_MODIFIED, &StcLexerHost::OnModified, this);
    m_stc.Unbind(wxEVT_STC_PAINTED, &StcLexerHost::OnPainted, this);
    m_stc.Unbind(wxEVT_DESTROY, &StcLexerHost::OnDestroy, this);
    // wx only marks unbound entries and drops them at the end of the next
    // dispatch; when that dispatch is nested inside another one on the same
    // control (a notification raised by a notification handler), the outer
    // loop runs past the shortened table. Dispatch an event nobody handles
    // now, while nothing is dispatching, so the table is tidied at once.
    if (!m_stc.IsBeingDeleted()) {
        wxCommandEvent tidy(QuietTidyEvent());
        static_cast<wxEvtHandler&>(m_stc).ProcessEventLocally(tidy);
    }
}

void StcLexerHost::SetKeyWords(int set, const std::string& words) {
    if (set < 0 || set >= static_cast<int>(m_words.size())) return;
    m_words[set].Set(words);
    if (m_module.packagedLexer >= 0) m_stc.SetKeyWords(set, wxString::FromUTF8(words));
    // Everything must be coloured again with the new words.
    m_foldedTo = 0;
    m_stc.StartStyling(0);
    m_stc.Refresh(false);
}

void StcLexerHost::SetProperty(const std::string& name, const std::string& value) {
    auto it = std::find_if(m_ownProps.begin(), m_ownProps.end(), [&](const auto& p) { return p.first == name; });
    if (it != m_ownProps.end())
        it->second = value;
    else
        m_ownProps.emplace_back(name, value);
    const auto& switches = m_module.packagedFoldSwitches;
    const bool isSwitch = std::any_of(switches.begin(), switches.end(), [&](const char* s) { return name == s; });
    if (!isSwitch) m_stc.SetProperty(wxString::FromUTF8(name), wxString::FromUTF8(value));
    m_foldedTo = 0;
    m_stc.StartStyling(0);
    m_stc.Refresh(false);
}

// Someone may have turned the packaged lexer's own folding back on through the
// control: take the value as ours and switch it off again, then fold anew.
void StcLexerHost::EnforceFoldSwitches() {
    for (const char* name : m_module.packagedFoldSwitches) {
        const std::string value = RawProperty(m_stc, name);
        if (value.empty() || value == "0") continue;
        auto it = std::find_if(m_ownProps.begin(), m_ownProps.end(), [&](const auto& p) { return p.first == name; });
        if (it != m_ownProps.end())
            it->second = value;
        else
            m_ownProps.emplace_back(name, value);
        m_stc.SetProperty(name, "0");
        m_foldedTo = 0;
    }
}

void StcLexerHost::RefreshProperties() {
    // The set is built again only when a value differs from the last reading.
    std::vector<std::pair<std::string, std::string>> values;
    values.reserve(std::size(kPropertyNames) + m_ownProps.size());
    for (const char* name : kPropertyNames) {
        std::string v = RawProperty(m_stc, name);
        if (!v.empty()) values.emplace_back(name, std::move(v));
    }
    values.insert(values.end(), m_ownProps.begin(), m_ownProps.end());
    if (m_propsRead && values == m_propValues) return;
    m_props = PropertySet();
    for (const auto& p : values) m_props.Set(p.first, p.second);
    m_propValues = std::move(values);
    m_propsRead = true;
}

void StcLexerHost::ColouriseTo(int pos) {
    const int length = m_stc.GetLength();
    if (pos < 0 || pos > length) pos = length;
    const int start = m_stc.PositionFromLine(m_stc.LineFromPosition(m_stc.GetEndStyled()));
    // Whole lines, so that line states are complete.
    const int lastLine = m_stc.LineFromPosition(pos);
    const int end = pos == m_stc.PositionFromLine(lastLine) ? pos : m_source.LineStart(lastLine + 1);
    if (end <= start && length > 0) return;
    RefreshProperties();
    QuietFoldChanges quiet(m_stc);
    DocumentRun run(m_source);
    LexDocumentRange(m_module, m_source, m_props, m_wordPtrs, start, end);
    // An empty document still counts as styled.
    if (end == start) {
        m_stc.StartStyling(end);
        m_stc.SetStyling(0, 0);
    }
}

void StcLexerHost::FoldStyledLines() {
    if (m_folding) return;
    const int endStyled = m_stc.GetEndStyled();
    const int end = endStyled >= m_stc.GetLength()
                        ? m_stc.GetLength()
                        : m_stc.PositionFromLine(m_stc.LineFromPosition(endStyled));
    if (end <= m_foldedTo && !(end == 0 && m_foldedTo == 0 && m_stc.GetLength() == 0)) return;
    m_folding = true;
    // The packaged colouriser styles in many small steps and this runs after
    // each. A property that our folders read is one the packaged lexer reads
    // too: changing it makes the packaged lexer style again from the start, so
    // reading them when folding starts from there is enough.
    if (!m_propsRead || m_foldedTo == 0) RefreshProperties();
    {
        QuietFoldChanges quiet(m_stc);
        DocumentRun run(m_source);
        FoldDocumentRange(m_module, m_source, m_props, m_wordPtrs, m_foldedTo, end);
    }
    m_foldedTo = std::max(end, 1);
    m_folding = false;
}

void StcLexerHost::StyleTo(int pos) {
    if (m_module.packagedLexer < 0) {
        ColouriseTo(pos);
        return;
    }
    EnforceFoldSwitches();
    const int start = m_stc.PositionFromLine(m_stc.LineFromPosition(m_stc.GetEndStyled()));
    // The colouriser reports each small step it styles; fold once at the end
    // instead of after every step.
    m_colourising = true;
    m_stc.Colourise(start, pos);
    m_colourising = false;
    FoldStyledLines();
}

void StcLexerHost::OnStyleNeeded(wxStyledTextEvent& event) {
    if (m_module.packagedLexer < 0) ColouriseTo(event.GetPosition());
    event.Skip();
}

void StcLexerHost::OnModified(wxStyledTextEvent& event) {
    const int type = event.GetModificationType();
    if (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT)) {
        const int lineStart = m_stc.PositionFromLine(m_stc.LineFromPosition(event.GetPosition()));
        m_foldedTo = std::min(m_foldedTo, lineStart);
    } else if ((type & wxSTC_MOD_CHANGESTYLE) && m_module.packagedLexer >= 0 && !m_folding) {
        const int lineStart = m_stc.PositionFromLine(m_stc.LineFromPosition(event.GetPosition()));
        m_foldedTo = std::min(m_foldedTo, lineStart);
        if (!m_colourising) FoldStyledLines();
    }
    event.Skip();
}

void StcLexerHost::OnPainted(wxStyledTextEvent& event) {
    if (m_module.packagedLexer >= 0) {
        EnforceFoldSwitches();
        FoldStyledLines();
    }
    event.Skip();
}

void StcLexerHost::OnDestroy(wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == &m_stc) {
        // Deletes this host: nothing may touch members afterwards.
        Hosts().erase(&m_stc);
    }
}

StcLexerHost* AttachModule(wxStyledTextCtrl& stc, const LexerModule& module) {
    DetachLexer(stc);
    std::unique_ptr<StcLexerHost> host(new StcLexerHost(stc, module));
    if (module.packagedLexer >= 0) {
        stc.SetLexer(module.packagedLexer);
        for (const char* name : module.packagedFoldSwitches) stc.SetProperty(name, "0");
    } else {
        stc.SetLexer(wxSTC_LEX_CONTAINER);
    }
    host->Bind();
    StcLexerHost* raw = host.get();
    Hosts()[&stc] = std::move(host);
    stc.StartStyling(0);
    stc.Refresh(false);
    return raw;
}

StcLexerHost* AttachLexer(wxStyledTextCtrl& stc, int languageId) {
    const LexerModule* module = FindLexerModule(languageId);
    return module ? AttachModule(stc, *module) : nullptr;
}

StcLexerHost* AttachLexerByName(wxStyledTextCtrl& stc, const std::string& name) {
    const LexerModule* module = FindLexerModule(name);
    return module ? AttachModule(stc, *module) : nullptr;
}

void DetachLexer(wxStyledTextCtrl& stc) { Hosts().erase(&stc); }

}  // namespace lexers
