// What the toolkit's theme drawing depends on, for pictures kept between runs.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The theme in force, in one line: theme and icon theme names, the dark
// variant, a theme forced through the environment. Cheap enough to ask before
// every drawing; it changes when the user switches themes.
std::string ThemeIdentity();

// What else changes the theme's pictures without changing its names: the
// toolkit's version, the user's own style sheet, and the files of the named
// icons at `size` pixels (a theme package update changes them). One line; empty
// parts are left out.
std::string ThemeFilesStamp(const std::vector<std::string>& iconNames, int size);

}  // namespace platform
