// The global helpers every subsystem uses, in one include.
#pragma once

#include "core/Paths.h"
#include "core/TextConvert.h"
#include "res/ResStrings.h"
