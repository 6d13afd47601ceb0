// The save-before-close walk over the application's open documents: the adapter
// between the framework's documents and SaveModifiedDocuments (app/SaveModified.h).
#pragma once

#include <vector>

class wxDocument;

// Asks about the open documents before they are closed (all of them, or leaving
// the active one alone with `exceptActive`); `documents`, when given, is the list
// the Save Files dialog looks at. False when the user cancelled.
bool SaveModifiedWxDocuments(bool exceptActive, const std::vector<wxDocument*>* documents);
