// One recorded change of a view's text, kept so that a position noted earlier
// (a search hit) can be followed through later edits.
#pragma once

#include <cstdint>

struct DocumentModification {
    // Modification bits of the component: 1 text inserted, 2 text deleted, 0x20 undo step.
    enum : uint32_t { kInsert = 0x01, kDelete = 0x02, kUndo = 0x20 };

    uint32_t type = 0;
    int32_t position = 0;
    int32_t length = 0;
    uint32_t tick = 0;

    // Milliseconds of a monotonic clock, the time base of `tick`. Callers that
    // remember a position together with the time use this clock too.
    static uint32_t Now();
};
