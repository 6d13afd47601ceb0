// Unsaved text kept across an end of the editor that nobody could answer.
#pragma once

// Writes a copy (core/UnsavedCopies.h) of every open document with changes the
// user has not declined to save, untitled ones included: the bytes of its
// editing control, or those of its hex view. Returns how many could not be
// written.
int WriteUnsavedCopiesOfOpenDocuments();

// Offers each copy left by an earlier end: "Restore" opens its file again (or a
// new document for an untitled one, a file that is gone or a copy whose record
// was lost) with the kept bytes in it as they were, in the hex view for those of
// the hex view, modified, and removes the copy; "Keep" leaves it where it is,
// named in the question, and it is not offered again. A copy kept outside the
// state folder says so.
void OfferUnsavedCopies();
