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
    std::vector<OutputSearchLine> records;   // one per row but the summary
    std::vector<wxString> rows;              // the rows' texts, the summary last
    std::vector<wxString> files;             // the files in the order they came
    bool running = false;
    int progressCalls = 0;

    void BeginSearchResults(const wxString& banner, std::function<void()>) override {
        records.assign(1, OutputSearchLine());
        rows.assign(1, banner);
        files.clear();
        running = true;
    }
    void AddSearchHits(std::unique_ptr<SearchFileHits> hits) override {
        files.push_back(hits->path);
        for (const SearchHit& hit : hits->hits) {
            OutputSearchLine line;
            line.lineKind = OutputSearchLine::kHit;
            line.filePath = hits->path;
            line.hitPosition = hit.position;
            line.hitLength = hit.length;
            line.tickCount = hits->tickCount;
            records.push_back(line);
            rows.push_back(FormatSearchHitRow(*hits, hit));
        }
    }
    void ShowSearchProgress(long, long) override { ++progressCalls; }
    void EndSearchResults(const wxString& summary) override {
        rows.push_back(summary);
        running = false;
    }
    const std::vector<wxString>& Lines() const { return rows; }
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
