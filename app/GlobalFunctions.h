// The global helpers every subsystem uses, in one include.
#pragma once

#include "app/Paths.h"
#include "app/TextConvert.h"
#include "res/ResStrings.h"
