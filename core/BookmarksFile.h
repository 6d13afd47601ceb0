// bookmarks.xml in the user data folder: the bookmark list kept from one run to
// the next.
//
//   <project version="020502">
//       <target name="bookmarks">
//           <bookmark name="bookmark 1" filelocation="/path/file.c" line="12" />
//       </target>
//       <nextBMIndex nextIndex="1" />
//   </project>
//
// `line` is 1-based. Other `target` elements and other children of `project`
// belong to nobody here and are kept as they are.
#pragma once

#include <wx/string.h>

class BookmarkList;
class TiXmlElement;

// "<user data folder>/bookmarks.xml".
wxString GetBookmarksFilePath();

// Appends the bookmarks of the file to `list` (unbound: no view, no marker) and
// sets the list's next number. A missing file loads nothing. A file that cannot be
// read is kept aside as "bookmarks.xml.bad" and reported: into `error` when given,
// else in a message box; the result is then false.
bool LoadBookmarks(BookmarkList& list, wxString* error = nullptr);

// Writes the list and its next number, keeping what else the file holds. The file
// is replaced atomically; on failure the old file stays, the result is false and
// the cause goes to `error` when given, else to a message box.
bool SaveBookmarks(const BookmarkList& list, wxString* error = nullptr);

// A new `target` element named "bookmarks" with one `bookmark` per record, head to
// tail. The caller owns it.
TiXmlElement* BuildBookmarksTargetElement(const BookmarkList& list);
