// Unsaved text kept across an end of the editor that nobody could answer.
#pragma once

// Writes a copy (core/UnsavedCopies.h) of the text of every open document with
// changes the user has not declined to save, untitled ones included. Returns how
// many could not be written.
int WriteUnsavedCopiesOfOpenDocuments();

// Offers each copy left by an earlier end: "Restore" opens its file again (or a
// new document for an untitled one or a file that is gone) with the kept text in
// it, modified, and removes the copy; "Keep" leaves it where it is, named in the
// question, and it is not offered again.
void OfferUnsavedCopies();
