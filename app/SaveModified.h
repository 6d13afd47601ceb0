// The save-before-close walk over the open documents.
//
// It works on a small view of each document (ISaveModifiedDocument) so that it does
// not depend on how documents are stored; the application adapts its documents
// to it (SaveModifiedOpenDocuments).
#pragma once

#include <wx/string.h>

#include <vector>

class wxDocument;

class ISaveModifiedDocument {
public:
    virtual ~ISaveModifiedDocument() = default;

    // False for documents that are not editor documents; those are closed at once.
    virtual bool IsEditorDocument() const = 0;
    virtual wxString GetPath() const = 0;   // empty for an untitled document
    virtual wxString GetTitle() const = 0;
    virtual bool IsModified() const = 0;
    virtual bool IsRemote() const = 0;      // opened from an FTP server

    // Asks for a file name and saves; false when that failed or was cancelled.
    virtual bool SaveAs() = 0;
    // Saves to the document's own place (through FTP for a remote document;
    // asking for a name when it has none); false on failure.
    virtual bool Save() = 0;
    // The user chose not to save it: closing it later asks nothing.
    virtual void MarkNotToSave() = 0;
    // Closes the document without asking anything.
    virtual void CloseWithoutAsking() = 0;
};

// Walks the documents about to be closed once: `documents` when given, else
// `all` (the open documents, in order); the others are left alone.
//  - a document that is not an editor document is closed;
//  - with `exceptActive`, `active` is skipped;
//  - a titled document that is modified, or unmodified local whose file is gone,
//    is noted for the Save Files dialog;
//  - an untitled modified one is asked about ("Save " / "Don't Save" /
//    "Discard All" / "Cancel"); untitled unmodified ones, and all after
//    "Discard All", are closed without a question.
// Then, when any was noted, the Save Files dialog lists those of the walk that
// are still open and need saving. False when the user cancelled (a Save As, the
// question box or the dialog), true to go on closing.
bool SaveModifiedDocuments(const std::vector<ISaveModifiedDocument*>& all, ISaveModifiedDocument* active,
                           bool exceptActive, const std::vector<ISaveModifiedDocument*>* documents = nullptr);

// The Save Files dialog over `candidates`: lists those that need attention (not
// `active` when `exceptActive`; editor documents that are modified, untitled,
// remote or whose file is gone), sorted by title; saves the checked ones in list
// order and marks the unchecked ones not to be saved. False when cancelled or a
// save failed (documents after a failed one are left alone).
bool RunSaveFilesDialog(const std::vector<ISaveModifiedDocument*>& candidates, ISaveModifiedDocument* active,
                        bool exceptActive);

// The walk over the application's open documents (every document of the document
// manager; the active one is that of the main frame's active window), each seen
// through the adapter above. `documents` (may be null) are the ones about to be
// closed: only they are walked. False when the user cancelled.
bool SaveModifiedOpenDocuments(bool exceptActive, const std::vector<wxDocument*>* documents);
