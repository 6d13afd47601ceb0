// Where Find in Files writes its results: the Search pane implements this, tests
// may install their own. The engine never includes the pane itself.
#pragma once

#include <wx/string.h>

#include <cstdint>

// One line of the results text: record k describes line k.
struct OutputSearchLine {
    enum : int { kHeader = 0, kHit = 1 };
    int lineKind = kHeader;
    wxString filePath;        // file of the hit; empty for headers
    int hitPosition = 0;      // byte position of the hit in the file's document
    int hitLength = 0;        // byte length of the hit
    uint32_t tickCount = 0;   // DocumentModification::Now() when the record was made
};

class ISearchResultsOutput {
public:
    virtual ~ISearchResultsOutput() = default;

    // Deletes every line record.
    virtual void ClearSearchLines() = 0;
    // Empties the text and its protected prefix (the records stay).
    virtual void ClearText() = 0;
    // Appends text in a style: 1 green (banner, summary), 2 navy, 3 maroon,
    // anything else black (hit lines use 0).
    virtual void AppendText(const wxString& text, int style) = 0;
    // Appends a record (kind 0 header, 1 hit) stamped with the current tick.
    virtual void AddSearchLine(int kind, const wxString& path, int position, int length) = 0;
    // Starts an empty output buffer; result lines are collected there and
    // handed to AppendText in pieces of a little over 4096 characters.
    virtual void BeginBuffer() = 0;
    // Adds text to the buffer; when the buffer then holds more than 4096
    // characters it is appended in style 0 and emptied.
    virtual void AppendToBuffer(const wxString& text) = 0;
    // Appends what is left in the buffer in style 0 and drops the buffer.
    virtual void FlushBuffer() = 0;
};
