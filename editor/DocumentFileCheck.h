// The check of every open document's file on disk that runs when the program
// is activated again. The files' states are read on a worker thread, so that
// a slow or network file system never holds the window however many
// documents are open; the answers (questions, reloads) are given on the
// thread of the windows, in the documents' order, as a check of each document
// in turn would give them.
#pragma once

#include <wx/event.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

class DocumentFileCheck : public wxEvtHandler {
public:
    // `mayAnswer` is asked before each document's answer; once false, the
    // rest of the check is dropped (the program is closing).
    explicit DocumentFileCheck(std::function<bool()> mayAnswer);
    // A read still running is let go: a file system that does not answer
    // holds no one, and what it reads later is dropped.
    ~DocumentFileCheck() override;

    // Starts a check of every open document. While the files are read, a
    // second start asks for one more check after this one; while the answers
    // are given (a question open), it is ignored: closing the question gives
    // the window back the focus, which is no return to the program.
    void Start();
    // Files are being read or answered, or another check is to follow.
    bool IsRunning() const { return m_job != nullptr || m_answering || m_again; }

private:
    struct Job;
    struct Entry;

    void OnRead(const std::shared_ptr<Job>& job);

    std::function<bool()> m_mayAnswer;
    std::shared_ptr<Job> m_job;
    std::thread m_thread;
    std::vector<Entry> m_entries;
    bool m_answering = false;
    bool m_again = false;
};
