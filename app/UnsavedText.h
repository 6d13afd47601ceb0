// Unsaved text kept across an end of the editor that nobody could answer.
#pragma once

#include <string>
#include <vector>

// Writes a copy (core/UnsavedCopies.h) of every open document with changes the
// user has not declined to save, untitled ones included: the bytes of its
// editing control, or those of its hex view, with what a save of it needs (its
// file or FTP location, encoding, line ends). Returns how many could not be
// written; the text files of those written are added to `written`.
int WriteUnsavedCopiesOfOpenDocuments(std::vector<std::string>* written = nullptr);
// Removes the copies whose text files WriteUnsavedCopiesOfOpenDocuments gave.
void RemoveUnsavedCopies(const std::vector<std::string>& written);

// Offers each copy left by an earlier end: "Restore" opens its file again with
// the kept bytes in it as they were, in the hex view for those of the hex view,
// in the recorded encoding and line ends, modified, and removes the copy once
// its text is in the document; "Keep" leaves it where it is, named in the
// question, and it is not offered again. A file that is gone comes back as a
// document of that path (a save writes it there); an untitled one, a copy whose
// record was lost, one of an FTP file (named in the question) and one whose file
// is open with other unsaved changes or cannot take it (read-only, unreadable:
// told why) come back as a new document. A copy kept outside the state folder
// says so.
void OfferUnsavedCopies();
