// Included after the wx headers into every file of the tree (the precompiled
// headers, or -include where there are none).
//
// wx's wxDynamicCast checks its argument's type with a static_cast to the
// target class before asking wx's class information; for an object of another
// class that static_cast is already undefined behaviour (the undefined-
// behaviour sanitizer reports every one). The language's own dynamic_cast
// gives the same answer for every class with its own wx class information, and
// the right one for the classes without.
#pragma once

#include <wx/object.h>

#include <type_traits>

#undef wxDynamicCast
#define wxDynamicCast(obj, className)                                                                  \
    dynamic_cast<className*>(                                                                          \
        const_cast<std::remove_const_t<std::remove_pointer_t<std::decay_t<decltype(obj)>>>*>(obj))
