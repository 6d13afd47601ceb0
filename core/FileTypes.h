// File-type records of the file-association options, kept in named groups.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

// One file extension that the editor opens through one shell verb.
class TalFileType {
public:
    TalFileType() = default;
    virtual ~TalFileType() = default;

    void CopyFrom(const TalFileType& source);

    wxString action = "Open";
    wxString extension;  // with its leading dot, as the user wrote it (".txt")
    bool enable = false;
};

// A named list of file types ("General", "Web", ...); owns its types.
class TalFileAssoGroup {
public:
    TalFileAssoGroup() = default;
    virtual ~TalFileAssoGroup() = default;
    TalFileAssoGroup(const TalFileAssoGroup&) = delete;
    TalFileAssoGroup& operator=(const TalFileAssoGroup&) = delete;

    // Deep copy: this group's types are replaced by copies of the source's.
    void CopyFrom(const TalFileAssoGroup& source);
    // Unassociates every type of the group that is associated now; changes neither
    // the group nor its enable flags.
    void RemoveAssociations() const;

    TalFileType* AddType(const wxString& extension, const wxString& action = "Open", bool enable = false);

    wxString name;
    std::vector<std::unique_ptr<TalFileType>> types;
};
