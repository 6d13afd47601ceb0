// The "Print" page: the three print headers and the three print footers, each
// switched on or off with its text, font face and font size.
#pragma once

#include "options/DlgOptionsBase.h"

class DlgOptionsPrintHeaderFooter : public DlgOptionsGridPage {
public:
    DlgOptionsPrintHeaderFooter();
};
