// The configuration file that stands for the registry key (shortcut profile,
// recent-file lists): a wxFileConfig whose file is replaced the safe way.
#pragma once

#include <wx/fileconf.h>

#include <memory>
#include <string>
#include <vector>

// What reading the file found wrong: the first few causes, and how many there
// were in all, for a message that stays short whatever the file holds.
struct RegistryProblems {
    static constexpr size_t kShown = 5;
    // Causes longer than this are cut (the toolkit's messages quote the line).
    static constexpr size_t kShownLength = 200;

    std::vector<wxString> shown;
    size_t count = 0;

    void Add(const wxString& cause);
    bool empty() const { return count == 0; }
    // The causes shown, one a line, then how many more there were.
    wxString Text() const;
};

class RegistryFile : public wxFileConfig {
public:
    // Reads `path` (see AdoptOrphan) for application `appName` of vendor `vendor`.
    RegistryFile(const wxString& appName, const wxString& vendor, const wxString& path);
    ~RegistryFile() override;

    // Reads `path` as the constructor does, once its bytes have been checked:
    // a file larger than any the editor writes, or with a line the reader
    // would skip, is never handed to the toolkit's reader, and null is
    // returned. What is wrong (also what the toolkit's reader reports) goes
    // into `problems`. A missing file is an empty one.
    static std::unique_ptr<RegistryFile> Open(const wxString& appName, const wxString& vendor, const wxString& path,
                                              RegistryProblems& problems);

    // The checks of Open on the file's bytes.
    static void CheckText(const std::string& bytes, RegistryProblems& problems);

    // Writes the file through the atomic writer (a temporary file in its folder,
    // flushed to disk, renamed over it, the folder flushed), and only when its
    // text differs from what the file holds. False on failure, with the cause
    // in LastError(): nothing is logged, its owner tells the user.
    bool Flush(bool currentOnly = false) override;
    const wxString& LastError() const { return m_error; }

    // When `path` is missing but a complete temporary file of an interrupted
    // write of it is there (ours, ".<name>.quillet-XXXXXX", or one of the
    // toolkit's own, "<name without extension>XXXXXX"), the newest of them
    // becomes the file. True when one was taken.
    static bool AdoptOrphan(const wxString& path);

private:
    std::string m_path;
    std::string m_written;  // the file's text as last read or written
    wxString m_error;       // the cause of the last failed Flush
};
