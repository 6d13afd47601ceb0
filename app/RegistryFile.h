// The configuration file that stands for the registry key (shortcut profile,
// recent-file lists): a wxFileConfig whose file is replaced the safe way.
#pragma once

#include <wx/fileconf.h>

#include <string>

class RegistryFile : public wxFileConfig {
public:
    // Reads `path` (see AdoptOrphan) for application `appName` of vendor `vendor`.
    RegistryFile(const wxString& appName, const wxString& vendor, const wxString& path);
    ~RegistryFile() override;

    // Writes the file through the atomic writer (a temporary file in its folder,
    // flushed to disk, renamed over it, the folder flushed), and only when its
    // text differs from what the file holds. False on failure, with the cause
    // logged as an error.
    bool Flush(bool currentOnly = false) override;

    // When `path` is missing but a complete temporary file of an interrupted
    // write of it is there (ours, ".<name>.quillet-XXXXXX", or one of the
    // toolkit's own, "<name without extension>XXXXXX"), the newest of them
    // becomes the file. True when one was taken.
    static bool AdoptOrphan(const wxString& path);

private:
    std::string m_path;
    std::string m_written;  // the file's text as last read or written
};
