#include "editor/DocumentFileCheck.h"

#include "editor/DocEnumeration.h"
#include "editor/QuilletEditorDoc.h"

#include <wx/weakref.h>

#include <atomic>
#include <mutex>
#include <string>

// What the worker reads. It holds nothing of the toolkit, so that it may
// outlive the check that started it.
struct DocumentFileCheck::Job {
    std::vector<std::string> paths;
    std::vector<DiskStamp> known;  // what each document last loaded or saved
    std::vector<DiskStamp> seen;   // and last looked at
    // The files found other than their documents know them, with their state.
    std::vector<std::pair<size_t, DiskStamp>> changed;
    std::atomic<bool> cancelled{false};
    std::mutex mutex;
    DocumentFileCheck* owner = nullptr;  // under `mutex`; cleared when the check goes
    bool finished = false;               // under `mutex`
    // Under `mutex`: the check looked for the results before they were ready
    // and waits for the worker to post them.
    bool awaited = false;

    void Run(const std::shared_ptr<Job>& self)
    {
        for (size_t i = 0; i < paths.size() && !cancelled; ++i) {
            const DiskStamp now = ReadDiskStampAt(paths[i]);
            // A file as its document last saw it needs no answer: only the
            // others go back, so that the answers cost nothing with
            // thousands of documents unchanged.
            if (!(now.exists && now == seen[i] && now.SameContent(known[i])))
                changed.emplace_back(i, now);
        }
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        if (DocumentFileCheck* check = owner; check && awaited)
            check->CallAfter([check, self] { check->OnRead(self); });
    }
};

// A document followed by a weak reference, which its end clears: a document
// closed while its file is read is skipped.
struct DocumentFileCheck::Entry {
    wxWeakRef<CQuilletEditorDoc> doc;
    CQuilletEditorDoc::FileCheck check;
};

DocumentFileCheck::DocumentFileCheck(std::function<bool()> mayAnswer) : m_mayAnswer(std::move(mayAnswer)) {}

DocumentFileCheck::~DocumentFileCheck()
{
    bool finished = true;
    if (m_job) {
        std::lock_guard<std::mutex> lock(m_job->mutex);
        m_job->owner = nullptr;
        m_job->cancelled = true;
        finished = m_job->finished;
    }
    if (m_thread.joinable()) {
        if (finished)
            m_thread.join();
        else
            m_thread.detach();
    }
}

void DocumentFileCheck::Start()
{
    if (m_answering || !m_mayAnswer())
        return;
    if (m_job) {
        m_again = true;
        return;
    }
    std::vector<wxDocument*> docs;
    GetAllDocuments(docs);
    m_entries.clear();
    m_entries.reserve(docs.size());
    for (wxDocument* doc : docs) {
        auto* editorDoc = wxDynamicCast(doc, CQuilletEditorDoc);
        Entry entry;
        if (editorDoc && editorDoc->PrepareFileCheck(entry.check)) {
            entry.doc = editorDoc;
            m_entries.push_back(std::move(entry));
        }
    }
    if (m_entries.empty())
        return;
    auto job = std::make_shared<Job>();
    job->paths.reserve(m_entries.size());
    job->known.reserve(m_entries.size());
    job->seen.reserve(m_entries.size());
    for (Entry& entry : m_entries) {
        job->paths.push_back(std::move(entry.check.pathBytes));
        job->known.push_back(entry.check.known);
        job->seen.push_back(entry.check.seen);
    }
    job->owner = this;
    m_job = job;
    m_thread = std::thread([job] { job->Run(job); });
    // The results are looked for with the events already waiting: local
    // files are read by then, and a post from the worker would cost the
    // window one more round of its event loop.
    CallAfter([this, job] {
        {
            std::lock_guard<std::mutex> lock(job->mutex);
            if (!job->finished) {
                job->awaited = true;
                return;
            }
        }
        OnRead(job);
    });
}

void DocumentFileCheck::OnRead(const std::shared_ptr<Job>& job)
{
    if (job != m_job)
        return;
    m_thread.join();  // it has finished: only its return is left
    m_job.reset();
    std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    // A question asked on the way runs the event loop: the window (and this
    // check with it) may be closed before it returns.
    wxWeakRef<DocumentFileCheck> self(this);
    m_answering = true;
    for (auto& [index, now] : job->changed) {
        if (!m_mayAnswer()) {
            m_again = false;
            break;
        }
        Entry& entry = entries[index];
        entry.check.pathBytes = std::move(job->paths[index]);
        if (CQuilletEditorDoc* doc = entry.doc.get())
            doc->FinishFileCheck(entry.check, now);
        if (!self)
            return;
    }
    m_answering = false;
    if (m_again) {
        m_again = false;
        Start();
    }
}
