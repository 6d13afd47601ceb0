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
};
