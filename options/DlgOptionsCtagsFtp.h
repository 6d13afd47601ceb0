// The "Ctags" page (the ctags program and the Outline view) and the "FTP" page.
#pragma once

#include "options/DlgOptionsBase.h"

class DlgOptionsCtagsGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsCtagsGeneral();
};

class DlgOptionsFtpGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsFtpGeneral();
};
