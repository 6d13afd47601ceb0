// The "Editor" page: tab and indent widths, the smart editing keys, hex view for
// binary files, the current-line colour, the blank-line rules and the default
// end-of-line mode.
#pragma once

#include "options/DlgOptionsBase.h"

class DlgOptionsEditorGeneral : public DlgOptionsGridPage {
public:
    DlgOptionsEditorGeneral();
};
