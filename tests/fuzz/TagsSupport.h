// The tags reader as the tags-file cache drives it: the file loaded, then every
// line split into its fields.
#pragma once

#include "languages/CtagsFile.h"
#include "tests/fuzz/FuzzSupport.h"

#include <wx/log.h>

namespace fuzz {

inline void ReadTags(const std::string& name)
{
    wxLog::EnableLogging(false);
    CtagsFile tags{NullableString(name.c_str())};
    if (!tags.Load())
        return;
    for (TagEntry& entry : tags) {
        FUZZ_CHECK(entry.name != nullptr);
        TagLineFields fields;
        if (entry.GetFields(fields)) {
            FUZZ_CHECK(fields.name && fields.scope);
            TagKindName(fields.kind);
        }
        // A second ask gives what the first one kept.
        TagLineFields again;
        entry.GetFields(again);
        FUZZ_CHECK(again.line == fields.line && again.kind == fields.kind);
    }
}

}  // namespace fuzz
