// What the layers below the application object ask of it: opening and creating
// documents, the save question before documents close, the About box and the
// session file. The application object implements IAppHost and registers itself
// for its life; GetAppHost() is null without one (tests of single parts).
#pragma once

#include <wx/string.h>

#include <vector>

class wxDocument;
class wxFileHistory;

class IAppHost {
public:
    virtual ~IAppHost() = default;

    // Opens `path`, or activates it when it is already open; null when it could
    // not be opened.
    virtual wxDocument* OpenDocumentFile(const wxString& path) = 0;
    // A new untitled document in a new tab.
    virtual wxDocument* NewDocument() = 0;
    // Asks about modified documents before they are closed; false when the user
    // cancelled. `documents` (may be null) narrows the list the Save Files dialog
    // shows.
    virtual bool SaveModifiedDocuments(bool exceptActive, const std::vector<wxDocument*>* documents) = 0;
    virtual void OnAppAbout() = 0;
    // Writes the session file (the open documents); false on failure.
    virtual bool SaveSession() = 0;
    // The application's own recent-file list (the Open Recent menu), or null
    // before start-up has made it.
    virtual wxFileHistory* GetRecentFileList() const = 0;
};

IAppHost* GetAppHost();
void SetAppHost(IAppHost* app);
