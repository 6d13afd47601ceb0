// Search engine tests: real editor views of real files in a sandbox, the
// engine with the document-manager host, and a results output that keeps
// what Find in Files writes.
#pragma once

#include "search/SearchTxtUtil.h"
#include "tests/view/ViewFixture.h"

#include <string>
#include <vector>

namespace searchtest {

class RecordingOutput : public ISearchResultsOutput {
public:
    std::vector<OutputSearchLine> records;
    wxString text;
    wxString buffer;
    bool buffering = false;
    int appends = 0;   // pieces handed to the text

    void ClearSearchLines() override { records.clear(); }
    void ClearText() override { text.clear(); }
    void AppendText(const wxString& t, int) override {
        text += t;
        ++appends;
    }
    void AddSearchLine(int kind, const wxString& path, int position, int length) override {
        OutputSearchLine line;
        line.lineKind = kind;
        line.filePath = path;
        line.hitPosition = position;
        line.hitLength = length;
        records.push_back(line);
    }
    void BeginBuffer() override {
        buffer.clear();
        buffering = true;
    }
    void AppendToBuffer(const wxString& t) override {
        buffer += t;
        if (buffer.length() > 4096) {
            AppendText(buffer, 0);
            buffer.clear();
        }
    }
    void FlushBuffer() override {
        if (!buffer.empty()) AppendText(buffer, 0);
        buffer.clear();
        buffering = false;
    }
    // Lines of the text (split at CR LF).
    std::vector<wxString> Lines() const {
        std::vector<wxString> lines;
        wxString rest = text;
        for (;;) {
            const int at = rest.Find("\r\n");
            if (at == wxNOT_FOUND) {
                lines.push_back(rest);
                return lines;
            }
            lines.push_back(rest.Left(at));
            rest = rest.Mid(at + 2);
        }
    }
};

class SearchTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        engine.SetResultsPane(&output);
    }

    // Opens a file and makes its view the active one.
    CQuilletEditorView* OpenActive(const std::string& name, const std::string& bytes) {
        CQuilletEditorView* v = Open(name, bytes);
        if (v) m_manager->ActivateView(v, true);
        return v;
    }
    static std::string Selected(CQuilletEditorView* v) {
        return v->GetCtrl().GetTextRangeBytes(v->GetCtrl().GetSelectionStart(), v->GetCtrl().GetSelectionEnd());
    }
    static int SelStart(CQuilletEditorView* v) { return v->GetCtrl().GetSelectionStart(); }
    static std::string Text(CQuilletEditorView* v) { return v->GetCtrl().GetTextBytes(); }
    wxString LastReport() const { return prompt.reports.empty() ? wxString() : prompt.reports.back(); }
    wxString P(const std::string& name) const { return wxString::FromUTF8(Path(name)); }

    static SearchOptions Find(const wxString& what, int scope = SEARCH_SCOPE_DOCUMENT) {
        SearchOptions o;
        o.findWhat = what;
        o.matchCase = 1;
        o.scope = scope;
        return o;
    }

    SearchTxtUtil engine;
    RecordingOutput output;
};

}  // namespace searchtest
