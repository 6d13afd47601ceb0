// Where the writers put what they write: kept whole in `out`, or handed on in
// blocks (to a file) as the writer goes through the document, so that an export
// never holds more than a block of its output.
#pragma once

#include <functional>
#include <string>

namespace exporter {

class ExportStream {
public:
    // Keeps the whole output in `out`.
    ExportStream() = default;
    // Hands `out` to `write` whenever it holds a block, then tells `progress`
    // the document position the writer has reached. Either stops the writer by
    // returning false.
    ExportStream(std::function<bool(const std::string& block)> write, std::function<bool(int position)> progress)
        : m_write(std::move(write)), m_progress(std::move(progress)) {}

    static constexpr size_t kBlockBytes = 256 * 1024;

    // What the writer wrote since the last block was handed on.
    std::string out;

    // Called by the writers after each piece of the document; false when the
    // writing is to stop.
    bool Piece(int position) { return !m_write || out.size() < kBlockBytes || Flush(position); }
    // Hands on the rest after the writer has finished.
    bool Finish() { return !m_write || out.empty() || Flush(-1); }

private:
    bool Flush(int position) {
        if (!m_write(out)) return false;
        out.clear();
        return position < 0 || !m_progress || m_progress(position);
    }

    std::function<bool(const std::string& block)> m_write;
    std::function<bool(int position)> m_progress;
};

}  // namespace exporter
