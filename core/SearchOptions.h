// SearchOptions: one search request (what to find, what to put in its place,
// where and how to match), handed by value between the main window, the find
// and replace pages, the search engine and the editor views.
#pragma once

#include <wx/string.h>

// Scope codes.
enum : int {
    SEARCH_SCOPE_WORKSPACE = 0,
    SEARCH_SCOPE_PROJECT = 1,
    SEARCH_SCOPE_METHOD = 2,
    SEARCH_SCOPE_OPEN_DOCUMENTS = 3,
    SEARCH_SCOPE_DOCUMENT = 4,
    SEARCH_SCOPE_SELECTION = 5,
    SEARCH_SCOPE_FOLDER = 8,
};

struct SearchOptions {
    wxString findWhat;
    wxString replaceWith;
    wxString lookIn;              // folder of a folder search (scope 8)
    int includeSubfolders = 0;
    int wholeWord = 0;
    int matchCase = 0;
    int regularExpression = 0;
    int wrapAround = 0;
    int searchBackward = 0;
    int scope = SEARCH_SCOPE_DOCUMENT;
    wxString fileTypes = "*.*;";
    int selectionStart = -1;      // byte positions in the component's text; -1 none
    int selectionEnd = -1;
    int singleQuote = 0;
    int stringOnly = 0;
    int tabWidth = 4;

    // Equal when everything but the stored range and the tab width is equal;
    // texts compare exactly (case counts).
    bool operator==(const SearchOptions& other) const {
        return includeSubfolders == other.includeSubfolders && wholeWord == other.wholeWord &&
               matchCase == other.matchCase && regularExpression == other.regularExpression &&
               wrapAround == other.wrapAround && searchBackward == other.searchBackward && scope == other.scope &&
               singleQuote == other.singleQuote && stringOnly == other.stringOnly && findWhat == other.findWhat &&
               replaceWith == other.replaceWith && lookIn == other.lookIn && fileTypes == other.fileTypes;
    }
    bool operator!=(const SearchOptions& other) const { return !(*this == other); }

    // The text a look-in list shows for a scope: "Current Document" and the
    // like, the folder path `lookIn` for a folder search, empty for an unused code.
    static wxString ScopeText(int scope, const wxString& lookIn = wxString()) {
        switch (scope) {
        case SEARCH_SCOPE_WORKSPACE: return "Current Workspace";
        case SEARCH_SCOPE_PROJECT: return "Current Project";
        case SEARCH_SCOPE_METHOD: return "Current Method";
        case SEARCH_SCOPE_OPEN_DOCUMENTS: return "Opened Documents";
        case SEARCH_SCOPE_DOCUMENT: return "Current Document";
        case SEARCH_SCOPE_SELECTION: return "Current Selection";
        case SEARCH_SCOPE_FOLDER: return lookIn;
        default: return wxString();
        }
    }

    // A file-type list as the engine keeps it: lower case, ending in exactly
    // one ";" ("*.CPP; *.h" -> "*.cpp; *.h;"), so that the same list handed
    // over twice, however written, compares equal.
    static wxString NormalizeFileTypes(const wxString& types) {
        wxString t = types.Lower();
        t.Trim(true);
        while (t.EndsWith(";;")) t.RemoveLast();
        if (!t.EndsWith(";")) t += ";";
        return t;
    }
};
